/*
 * Routes the station's report calls to the tape slips or to the text report, which share one set
 * of queries. Only the full report chooses by the weighing layout; the step-by-step methods go
 * straight to their printer whatever the layout, which leaves that choice to the caller. Labels
 * are handled by the base class.
 */
#include "ImpressaoRomaneioEstacao.h"

#include "ConsultasEstacao.h"
#include "ConsultasRomaneio.h"
#include "ContextoEstacao.h"
#include "EstadoEstacao.h"
#include "FitasRomaneio.h"
#include "RelatoriosPagina.h"
#include "RelatorioTextoRomaneio.h"

// The queries are created first because both printers keep a reference to them; the members'
// declaration order ensures this, and also that the queries are destroyed last.
ImpressaoRomaneioEstacao::ImpressaoRomaneioEstacao(ContextoEstacao &contexto, EtapaEstacao &etapa)
    : ImpressaoEtiquetasEstacao(contexto), m_contexto(contexto),
      m_consultas(std::make_unique<ConsultasRomaneio>(contexto.dataModule)),
      m_fitas(std::make_unique<FitasRomaneio>(contexto, etapa, *m_consultas)),
      m_relatorio(std::make_unique<RelatorioTextoRomaneio>(contexto, *m_consultas))
{
}

// Defined here because the unique_ptr members need complete types to delete, and the header only
// declares them.
ImpressaoRomaneioEstacao::~ImpressaoRomaneioEstacao() = default;

void ImpressaoRomaneioEstacao::imprimirRomaneio()
{
    const QString &layout = m_contexto.estado.layout_pesagem;
    // The page reports print only for an operator who prints.
    const bool paginas =
        m_paginas && m_contexto.consultas.Q_Veri_Permissao.value(QStringLiteral("IMPRIMIR_PESAGEM_CARCACA")).toInt() == 1;
    if (layout == QLatin1String("LAYOUT_F")) {
        m_fitas->ImprimeRomaneioFita2();
    } else if (layout == QLatin1String("LAYOUT_A")) {
        if (paginas)
            m_paginas->imprimeLayoutA();
    } else if (layout == QLatin1String("LAYOUT_J")) {
        if (paginas)
            m_paginas->imprimeLayoutJ();
    } else {
        // Any layout name not matched above ends here, an unknown one included.
        m_relatorio->imprimeRomaneio();
    }
}

void ImpressaoRomaneioEstacao::reimprimeRomaneio()
{
    // A reprint takes the same route, so it follows the layout and permission in force now.
    imprimirRomaneio();
}

void ImpressaoRomaneioEstacao::reiniciaRomaneio()
{
    m_relatorio->iniciaLote();
}

void ImpressaoRomaneioEstacao::SubTotal(bool totalGeral)
{
    m_relatorio->SubTotal(totalGeral);
}

void ImpressaoRomaneioEstacao::ImprimeTotalizacao()
{
    m_relatorio->ImprimeTotalizacao();
}

void ImpressaoRomaneioEstacao::ImprimeCabecalho()
{
    m_relatorio->ImprimeCabecalho();
}

void ImpressaoRomaneioEstacao::ImprimePesosCarcaca1()
{
    m_relatorio->ImprimePesosCarcaca1();
}

void ImpressaoRomaneioEstacao::ImprimePesosCarcaca2()
{
    m_relatorio->ImprimePesosCarcaca2();
}

void ImpressaoRomaneioEstacao::ImprimeCabecalhoFita1()
{
    m_fitas->ImprimeCabecalhoFita1();
}

void ImpressaoRomaneioEstacao::ImprimeCabecalhoLoteFita1()
{
    m_fitas->ImprimeCabecalhoLoteFita1();
}

void ImpressaoRomaneioEstacao::ImprimePesosCarcaca1Fita1()
{
    m_fitas->ImprimePesosCarcaca1Fita1();
}

void ImpressaoRomaneioEstacao::ImprimePesosCarcaca2Fita1()
{
    m_fitas->ImprimePesosCarcaca2Fita1();
}

void ImpressaoRomaneioEstacao::subTotalFita1()
{
    m_fitas->ImprimeSubTotalFita1();
}

void ImpressaoRomaneioEstacao::iniciaExtratoFita2()
{
    m_fitas->iniciaExtratoFita2();
}
