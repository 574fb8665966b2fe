#pragma once

#include "ConsultasRomaneio.h"
#include "ConsultasRomaneioPagina.h"
#include "RelatoriosPagina.h"
#include "RomaneioLayoutA.h"
#include "RomaneioLayoutJ.h"

#include <QDateTime>

#include <functional>

struct ContextoEstacao;

// The page forms of the lot weighing report at the station, for the
// weighing list's current lot: "LAYOUT_A" (RelatorioLayoutA, to the
// report port's folder or the default printer) and "LAYOUT_J"
// (RelatorioLayoutJ, one raw job to the default printer, only for an
// operator whose IMPRIMIR_PESAGEM_CARCACA is 1; "LAYOUT_A" prints whenever
// the station asks, which it does only where the operator may print or
// the company prints the report at the end).  Where a report goes is
// DestinoRomaneioPagina's decision.
class RelatoriosPaginaEstacao : public RelatoriosPagina
{
public:
    explicit RelatoriosPaginaEstacao(ContextoEstacao &contexto);

    void imprimeLayoutA() override;
    void imprimeLayoutJ() override;

    // What each report shows, read now.
    RomaneioLayoutA romaneioLayoutA();
    RomaneioLayoutJ romaneioLayoutJ();

    // Where the last report went (a file or a CUPS queue); for the log and tests.
    const QString &ultimoDestino() const { return m_ultimoDestino; }

    // The clock of the reports' date and time of issue (the database
    // server's, DataHoraServidor, unless set).
    void setRelogio(std::function<QDateTime()> relogio) { m_relogio = std::move(relogio); }

private:
    bool operadorImprime() const;

    ContextoEstacao &m_contexto;
    ConsultasRomaneioPagina m_pagina;
    ConsultasRomaneio m_romaneio;
    QString m_ultimoDestino;
    std::function<QDateTime()> m_relogio;
};
