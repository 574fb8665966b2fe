#pragma once

#include <QString>
#include <QVariant>

// One inconsistency the verifier found: in a chain (an entry changed, a
// link broken, an entry missing), in the baseline, or between the journal
// and the carcass rows as they are now (a value changed, a row deleted, a
// row that no entry accounts for).
struct AchadoDiario
{
    enum class Tipo {
        EntradaAlterada,   // the entry's hash is not the hash of its fields
        LigacaoQuebrada,   // the entry does not follow the hash of the one before it
        EntradaAusente,    // a sequence number of the chain is missing
        BaseAlterada,      // the baseline rows are not those the seal digested
        LinhaAlterada,     // a journalled value of a carcass row was changed afterwards
        LinhaApagada,      // a journalled carcass row is gone
        LinhaSemEntrada,   // a carcass row no entry (nor the baseline) accounts for
    };

    Tipo tipo;
    QString estacao;       // the chain, where the finding is in one
    qlonglong sequencia = 0;
    QVariant idCarcacaPesagem;
    int banda = 0;         // 1 or 2 where the finding is about one side
    QString campo;         // the changed column
    QString antes;         // the value journalled (or sealed)
    QString agora;         // the value stored now

    static QString nome(Tipo tipo);
    // One line for the operator.
    QString texto() const;
};
