#pragma once

#include "OperatorUi.h"

// The operator of a benchmark: reads nothing, answers No, and keeps the
// last message (a benchmark that met one reports it as its error).
class OperadorMudo final : public OperatorUi
{
public:
    void warn(const QString &, const QString &) override {}
    void message(const QString &texto, const QString &, Icon) override { ultima = texto; }
    bool ask(const QString &, const QString &) override { return false; }
    void showError(const std::exception &) override {}

    QString ultima;
};
