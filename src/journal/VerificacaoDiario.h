#pragma once

#include "AchadoDiario.h"
#include "EntradaDiario.h"

#include <QDate>
#include <QList>
#include <QString>

class TDataModule_Library;

// Checks the weighing journal against itself and against the carcass rows:
// walks every chain recomputing each entry's hash and link, checks each
// chain's head and the baseline's digest, then replays the entries made
// since the seal over the baseline and compares the outcome, carcass by
// carcass, with zepra_pec.carcaca_pesagem as it is now (the columns of
// ValoresCarcaca).  Read only.
class VerificacaoDiario
{
public:
    struct Filtro {
        QString estacao;   // only this station's chain and carcasses (empty: all)
        QDate desde;       // only entries from this day and carcasses of lots from it (null: all)
    };

    explicit VerificacaoDiario(TDataModule_Library &dataModule) : m_dataModule(dataModule) {}

    QList<AchadoDiario> verifica(const Filtro &filtro = {});

    // An entry as stored, with the hash stored beside it.
    struct EntradaGravada {
        EntradaDiario entrada;
        QString hash;
    };
    // Every entry of a chain (all chains when empty), in chain order.
    QList<EntradaGravada> entradas(const QString &estacao = QString());

private:
    TDataModule_Library &m_dataModule;
};
