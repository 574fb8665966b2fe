#pragma once

#include "TF_Erro.h"

#include <QPlainTextEdit>

#include <QStringList>

// The error form that records what it would show instead of waiting for a click.
class RecordingErrorForm : public TF_Erro
{
public:
    QStringList shown;

protected:
    void showModal() override { shown << Memo1->toPlainText(); }
};
