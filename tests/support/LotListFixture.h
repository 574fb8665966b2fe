#pragma once

#include "DatabaseTest.h"

#include <QDate>

// A company with one line, a purchase order and lots of a day, each with a
// pen of heads, for the weighing list's tests.
class LotListFixture : public DatabaseTest
{
protected:
    static const QDate hoje;
    static const QDate ontem;

    void SetUp() override;

    // A lot of `heads` heads (in pen "C<id>", receipt item `item`) with
    // `weighed` weighing records.
    void lote(int id, const QDate &dia, int heads, int weighed, int rendering = 0, bool closed = false, int sequencia = 0,
              int item = 1);
};
