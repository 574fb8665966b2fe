/*
 * Gathers what the two page forms of the lot weighing report show for the station list's current
 * lot, then renders and delivers them. Each print method fills a plain structure from the list,
 * the session and the queries, passes it to its layout class and keeps in m_ultimoDestino where
 * the result went. The figures are read afresh for each report, so they follow the data at the
 * moment of printing.
 */
#include "RelatoriosPaginaEstacao.h"

#include "ConsultasEstacao.h"
#include "ContextoEstacao.h"
#include "DatabaseRoutines.h"
#include "Dialect.h"
#include "DestinoRomaneioPagina.h"
#include "ListaLotesEstacao.h"
#include "RelatorioLayoutA.h"
#include "RelatorioLayoutJ.h"
#include "TDataModule_Library.h"

// The context is kept by reference and must outlive this object.
RelatoriosPaginaEstacao::RelatoriosPaginaEstacao(ContextoEstacao &contexto)
    : m_contexto(contexto), m_pagina(contexto.dataModule), m_romaneio(contexto.dataModule), m_relogio(&DataHoraServidor)
{
}

bool RelatoriosPaginaEstacao::operadorImprime() const
{
    // A null or non-numeric value converts to 0, so it counts as no permission.
    return m_contexto.consultas.Q_Veri_Permissao.value(QStringLiteral("IMPRIMIR_PESAGEM_CARCACA")).toInt() == 1;
}

RomaneioLayoutA RelatoriosPaginaEstacao::romaneioLayoutA()
{
    const QVariant lote = m_contexto.lista.lote();
    const QString terminal = m_contexto.lista.nomeEstacao();
    RomaneioLayoutA r;
    r.lote = LoteRomaneio::daLista(m_contexto.lista);
    r.logotipo = LogotipoEmpresa();
    r.usuario = UsuarioAtual();
    r.emissao = m_relogio();
    r.carcacas = m_pagina.Q_Principal_LayoutA(lote, terminal);
    const ConsultasRomaneioPagina::Somas somas = m_pagina.Q_ResumoRomaneioAbate(lote, terminal);
    r.somaBanda1 = somas.banda1;
    r.somaBanda2 = somas.banda2;
    r.somaTotal = somas.total;
    r.quantidade = somas.quantidade;
    // The range has to come before the totals, which are bounded by it; a lot without carcasses
    // has null ends and totals of zero.
    const ConsultasRomaneio::Faixa faixa = m_romaneio.PegaTotal(lote);
    r.totalLote = m_romaneio.Totalizacao(lote, 0, faixa.primeira, faixa.ultima);
    // Each species gets four queries limited to its id, where the lot total above passed 0 for all
    // species.
    for (const ConsultasRomaneio::Especie &e : m_romaneio.TotalEspecie(lote, faixa.primeira, faixa.ultima)) {
        ResumoGeneroRomaneio s;
        s.descricao = e.descricao;
        s.totais = m_romaneio.Totalizacao(lote, e.id, faixa.primeira, faixa.ultima);
        s.classificacoes = m_romaneio.CalcTotalClassif(lote, e.id, faixa.primeira, faixa.ultima);
        s.tipificacoes = m_romaneio.TotalTipificacao(lote, e.id, faixa.primeira, faixa.ultima);
        s.qualidades = m_romaneio.TotalQualidade(lote, e.id, faixa.primeira, faixa.ultima);
        r.especies << s;
    }
    return r;
}

RomaneioLayoutJ RelatoriosPaginaEstacao::romaneioLayoutJ()
{
    const QVariant lote = m_contexto.lista.lote();
    const ListaLotesEstacao &lista = m_contexto.lista;
    RomaneioLayoutJ r;
    r.lote = LoteRomaneio::daLista(lista);
    const QVariant abate = lista.campoLote(QStringLiteral("DATA_ABATE"));
    // A null slaughter date stays an invalid QDate.
    r.dataAbate = abate.isNull() ? QDate() : Dialect::toDateTime(abate).date();
    r.comprador = lista.campoLote(QStringLiteral("Assessor_Pecuario")).toString().trimmed();
    r.contrato = lista.campoLote(QStringLiteral("Ordem Compra")).toString().trimmed();
    r.usuario = UsuarioAtual();
    r.impressoEm = m_relogio();
    r.linhas = m_pagina.Q_DetalheLayoutJ(lote);
    return r;
}

void RelatoriosPaginaEstacao::imprimeLayoutA()
{
    const QString porta = m_contexto.consultas.Q_Parametro.value(QStringLiteral("PORTA_IMPRESSAO_ROMANEIO_ABATE")).toString();
    const RomaneioLayoutA r = romaneioLayoutA();
    m_ultimoDestino = DestinoRomaneioPagina::entregaPdf(porta, RelatorioLayoutA::pdf(r), r.lote.id);
}

void RelatoriosPaginaEstacao::imprimeLayoutJ()
{
    // Without the permission no report is built or sent, and m_ultimoDestino keeps the previous
    // report's destination.
    if (!operadorImprime())
        return;
    m_ultimoDestino = DestinoRomaneioPagina::entregaMatricial(RelatorioLayoutJ::documento(romaneioLayoutJ()));
}
