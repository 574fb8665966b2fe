#pragma once

#include "EntradaDiario.h"

#include <QHash>
#include <QString>

class TDataModule_Library;

// The journal's baseline: the carcass rows that exist when the journal
// starts (history, seeded weighings) are copied into
// zepra_pec.diario_pesagem_base and a seal entry, appended to a chain of
// its own, holds their count and digest.  The verifier compares rows with
// the baseline and with what the stations journalled after the seal (the
// entries past the chain heads the seal recorded).
// Sealing again takes the rows as they are then as the new baseline.
class SeloDiario
{
public:
    // The chain of the seal entries (no station is named so).
    static QString estacao() { return QStringLiteral("(selo)"); }

    explicit SeloDiario(TDataModule_Library &dataModule) : m_dataModule(dataModule) {}

    // Seals the current rows in one unit; returns the seal entry.
    EntradaDiario sela();

    // "linhas=N resumo=HEX" of the baseline table as it is now; a seal's
    // DADOS is that, the separator and the heads of the chains it covers
    // ("ESTACAO01:41,ESTACAO02:7").
    static QString descricaoBase(TDataModule_Library &dataModule);
    static QString separadorCabecas() { return QStringLiteral(" cabecas="); }
    // The heads a seal's DADOS names: station -> last sequence covered.
    static QHash<QString, qlonglong> cabecas(const QString &dados);

private:
    TDataModule_Library &m_dataModule;
};
