#pragma once

#include "Transaction.h"

#include <QVariant>

class TDataModule_Library;

// The unit that stores a new carcass of a lot: begun with the intent to
// write and holding the lot's lock, so that the side numbers read here stay
// the lot's highest until the unit ends.
class NumeracaoLote
{
public:
    NumeracaoLote(TDataModule_Library &dataModule, const QVariant &idLoteAbate);

    // The larger of the lot's highest side-1 and side-2 numbers (0 when none).
    double ultimoNumero() const { return m_ultimo; }
    void commit() { m_unidade.commit(); }

private:
    Transaction m_unidade;
    double m_ultimo = 0;
};
