#pragma once

#include "CarcacaRomaneio.h"
#include "LinhaRomaneioJ.h"

#include <QList>
#include <QVariant>

#include <memory>

class Query;
class TDataModule_Library;

// The statements of the page forms of the lot weighing report: the carcasses of "LAYOUT_A" for the station's terminal
// (Q_Principal_LayoutA) with their sums (Q_ResumoRomaneioAbate), and the
// carcass lines of "LAYOUT_J" in slaughter order.  The lot's totals and
// its summaries by species are the station's report statements
// (ConsultasRomaneio; the lot's totals over all species, Q_TotalLayoutA,
// are its Q_Totalizacao for species 0).  Each reads what it needs in one
// statement, prepared once, and hands it over as plain data.
class ConsultasRomaneioPagina
{
public:
    explicit ConsultasRomaneioPagina(TDataModule_Library &dataModule);
    ~ConsultasRomaneioPagina();
    ConsultasRomaneioPagina(const ConsultasRomaneioPagina &) = delete;
    ConsultasRomaneioPagina &operator=(const ConsultasRomaneioPagina &) = delete;

    // The lot's carcasses weighed at the terminal, by side-1 number.
    QList<CarcacaRomaneio> Q_Principal_LayoutA(const QVariant &idLoteAbate, const QString &nomeTerminal);

    // The sums of those carcasses: both sides, the totals and the count.
    struct Somas
    {
        double banda1 = 0;
        double banda2 = 0;
        double total = 0;
        int quantidade = 0;
    };
    Somas Q_ResumoRomaneioAbate(const QVariant &idLoteAbate, const QString &nomeTerminal);

    // Every carcass of the lot, in the order of the slaughter register
    // (carcasses without a register row last, by side-1 number).
    QList<LinhaRomaneioJ> Q_DetalheLayoutJ(const QVariant &idLoteAbate);

private:
    std::unique_ptr<Query> m_principal;
    std::unique_ptr<Query> m_resumo;
    std::unique_ptr<Query> m_detalheJ;
};
