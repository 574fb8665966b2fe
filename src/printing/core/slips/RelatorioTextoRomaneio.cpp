/*
 * Prints the text lot report, either piece by piece while carcasses are weighed or whole on
 * request. The methods gather bytes in m_peca, and entrega() hands them to m_porta, which sends
 * them at once or keeps them while a whole print is open. Line count, column, single-weighing
 * number and carcass range live in the station's EstadoEstacao and carry over from one call to the
 * next, so the totals continue the page the carcass lines began. iniciaLote chooses the port and
 * has to run before the first piece; ImprimeCabecalho restarts the counters.
 */
#include "RelatorioTextoRomaneio.h"

#include "ConsultasEstacao.h"
#include "ContextoEstacao.h"
#include "ControlesEstacao.h"
#include "DatabaseRoutines.h"
#include "EstacaoTela.h"
#include "EstadoEstacao.h"
#include "ListaLotesEstacao.h"
#include "LoteRomaneio.h"
#include "ModuleError.h"
#include "OperatorUi.h"
#include "PrincipalPesagem.h"
#include "TDataModule_Library.h"
#include "TextoRomaneio.h"

#include <QScopeGuard>

namespace T = TextoRomaneio;
using Forma = LayoutTextoRomaneio::Forma;

namespace {

const QString mascaraPeso = QStringLiteral("########0.0");

} // namespace

RelatorioTextoRomaneio::RelatorioTextoRomaneio(ContextoEstacao &contexto, ConsultasRomaneio &consultas)
    : m_contexto(contexto), m_consultas(consultas), m_carcacas(std::make_unique<PrincipalPesagem>(contexto.dataModule))
{
    // A working set of the report's own: reprinting walks its rows without moving the record being
    // weighed in the context's principal.
    m_carcacas->setReadOnly(true);
}

// Defined here, where PrincipalPesagem is a complete type, as deleting m_carcacas needs.
RelatorioTextoRomaneio::~RelatorioTextoRomaneio() = default;

bool RelatorioTextoRomaneio::imprime() const
{
    // Only the value 1 allows printing; a null or missing permission converts to 0 and prints
    // nothing.
    return m_contexto.consultas.Q_Veri_Permissao.value(QStringLiteral("IMPRIMIR_PESAGEM_CARCACA")).toInt() == 1;
}

int RelatorioTextoRomaneio::parametro(const QString &coluna) const
{
    return m_contexto.consultas.Q_Parametro.value(coluna).toInt();
}

LayoutTextoRomaneio RelatorioTextoRomaneio::layout() const
{
    // Built anew from the station's state at each call, so a changed layout name takes effect with
    // the next piece.
    return LayoutTextoRomaneio(m_contexto.estado.layout_pesagem);
}

void RelatorioTextoRomaneio::entrega()
{
    m_porta.setPorta(m_contexto.estado.portaImpressora);
    // m_peca is emptied before the delivery: if escreve throws, the failed text does not lead the
    // next piece.
    const QByteArray peca = std::exchange(m_peca, QByteArray());
    m_porta.escreve(peca);
}

// Sets up printing for a lot: the port later pieces go to, and imprime_total = 1, without which
// SubTotal leaves out its line of pieces and weight.
void RelatorioTextoRomaneio::iniciaLote()
{
    EstadoEstacao &e = m_contexto.estado;
    e.portaImpressora = PortaRomaneio::portaRelatorio(
        m_contexto.consultas.Q_Parametro.value(QStringLiteral("PORTA_IMPRESSAO_ROMANEIO_ABATE")).toString());
    e.imprime_total = 1;
}

// --- Header -----------------------------------------------------------------

void RelatorioTextoRomaneio::ImprimeCabecalho()
{
    if (!imprime())
        return;
    EstadoEstacao &e = m_contexto.estado;
    // Both counters restart with each header, so the first single weighing after it takes number 0
    // and the page count begins at the first carcass line.
    e.sequencia_unica = 0;
    e.qde_linha = 0;
    const LoteRomaneio lote = LoteRomaneio::daLista(m_contexto.lista);
    const LayoutTextoRomaneio forma = layout();
    // Adds to m_peca directly and not through linha(), so header lines neither count in qde_linha
    // nor cause a page step.
    const auto linhaCabecalho = [this](const QString &texto) { m_peca += T::bytes(texto) + T::fimLinha; };
    if (forma.forma() == Forma::E) {
        const QString regua = T::regua(u'-', 40);
        const QString dupla = T::regua(u'=', 40);
        linhaCabecalho(regua);
        linhaCabecalho(QString());
        linhaCabecalho(dupla);
        linhaCabecalho(QStringLiteral("EXTRATO DE ABATE    ") + T::esquerda(lote.razaoSocialEmpresa, 20));
        linhaCabecalho(dupla);
        // At most 9 + 12 + 2 + 10 + 1 + 6 = 40 columns, which is why the user name is cut to 12.
        // left() does not pad, so a shorter name moves the date to the left.
        linhaCabecalho(QStringLiteral("usuario: ") + UsuarioAtual().left(12) + QStringLiteral("  ")
                       + T::esquerda(lote.dataInicio, 10) + QStringLiteral(" ") + T::esquerda(lote.horaInicio, 6));
        linhaCabecalho(T::regua(u' ', 28) + QStringLiteral("LOTE  :") + T::esquerda(lote.numeroLote, 4));
        linhaCabecalho(QStringLiteral("PRODUTOR : ") + T::esquerda(lote.pecuarista, 29));
        linhaCabecalho(QStringLiteral("PROPRIEDADE: ") + T::esquerda(lote.propriedadeRural, 27));
        linhaCabecalho(QStringLiteral("CIDADE: ") + T::esquerda(lote.cidade, 21) + QStringLiteral("UF:") + T::esquerda(lote.uf, 4));
        linhaCabecalho(QString());
        linhaCabecalho(QStringLiteral("QUANTIDADE : ") + T::esquerda(lote.cabecas, 20));
        linhaCabecalho(QStringLiteral("GENERO     : ") + T::esquerda(lote.especie, 25));
        linhaCabecalho(regua);
    } else {
        if (forma.forma() == Forma::K)
            m_peca += T::tituloNegrito(lote.razaoSocialEmpresa, true);
        linhaCabecalho(QString());
        linhaCabecalho(QStringLiteral("PECUARISTA : ") + T::esquerda(lote.pecuarista, 48) + QStringLiteral("LOTE  : ")
                       + T::esquerda(lote.numeroLote, 9));
        linhaCabecalho(QStringLiteral("PROPRIEDADE: ") + T::esquerda(lote.propriedadeRural, 20) + QStringLiteral("CIDADE: ")
                       + T::esquerda(lote.cidade, 27) + QStringLiteral("UF:") + T::regua(u' ', 2) + T::esquerda(lote.uf, 4));
        linhaCabecalho(QStringLiteral("QUANTIDADE : ") + T::esquerda(lote.cabecas, 20) + QStringLiteral("DATA ")
                       + T::esquerda(lote.dataInicio, 23) + QStringLiteral("HORA ") + T::esquerda(lote.horaInicio, 10));
        linhaCabecalho(QStringLiteral("GENERO     : ") + T::esquerda(lote.especie, 40));
        if (forma.forma() != Forma::K)
            linhaCabecalho(QStringLiteral("DESTINO    : ") + T::esquerda(lote.descricaoDestino, 40));
        linhaCabecalho(QStringLiteral("OBS        : ") + T::esquerda(lote.observacoes, 40));
        linhaCabecalho(T::regua(u'-', forma.larguraRegua()));
    }
    entrega();
}

// --- Carcass lines ------------------------------------------------------------

void RelatorioTextoRomaneio::peca1(const LinhaCarcacaRomaneio &linha)
{
    EstadoEstacao &e = m_contexto.estado;
    const LayoutTextoRomaneio forma = layout();
    e.coluna = e.coluna == 1 ? 2 : 1;
    if (forma.duasPorLinha()) {
        if (e.coluna == 2) {
            m_peca += T::fimLinha;
            if (++e.qde_linha > 58) {
                m_peca += QByteArray("\f") + T::fimLinha;
                e.qde_linha = 1;
            }
        }
    } else if (++e.qde_linha > 54) {
        // One carcass a line allows 54 lines; the 55th comes after the break and counts as 1.
        // "LAYOUT_E" gets a rule of 40 dashes where the others get a form feed.
        m_peca += (forma.forma() == Forma::E ? T::bytes(T::regua(u'-', 40)) : QByteArray("\f")) + T::fimLinha;
        e.qde_linha = 1;
    }
    // The running number advances only for single weighings, so two-sided carcasses between them
    // leave no gap: after a header they print 0, 1, 2 and so on.
    const double numero = linha.unica ? e.sequencia_unica++ : linha.numero1;
    m_peca += T::bytes(forma.peca1(linha, numero));
}

void RelatorioTextoRomaneio::peca2(const LinhaCarcacaRomaneio &linha)
{
    const LayoutTextoRomaneio forma = layout();
    m_peca += T::bytes(forma.peca2(linha));
    // With two carcasses a line the line end comes from peca1, when it moves to a new line.
    if (!forma.duasPorLinha())
        m_peca += T::fimLinha;
}

// Prints the carcasses of the lot that were stored but not printed before the current one, so that
// the report catches up after a failure. Called ahead of the current line, never between its two
// pieces.
void RelatorioTextoRomaneio::imprimeAnteriores()
{
    PrincipalPesagem &atual = m_contexto.principal;
    const QVariant lote = m_contexto.lista.lote();
    const qlonglong id = atual.value(QStringLiteral("ID_CARCACA_PESAGEM")).toLongLong();
    // The limit is the number before the current one: at carcass 8 it is 7. At carcass 1, or with
    // no number, qMax keeps it at 0.
    const int limite = int(atual.value(QStringLiteral("Número Carcaça1")).toDouble()) - 1;
    QList<qlonglong> ids = m_consultas.VerificaQtdeCabecasNImpressas(lote, qMax(limite, 0));
    // The current carcass is printed by the caller, so it must not appear here as well.
    ids.removeAll(id);
    if (ids.isEmpty())
        return;
    m_carcacas->filtraCarcacas(ids);
    // The filter goes also when a line fails: the next report reads the
    // whole lot again.
    const auto semFiltro = qScopeGuard([this] {
        m_carcacas->close();
        m_carcacas->retiraFiltro();
    });
    // Opened after the filter is set, so the set holds just the pending carcasses; the guard above
    // closes it before the filter is taken off.
    m_carcacas->abre(lote, m_contexto.lista.nomeEstacao());
    for (int row = 0; row < m_carcacas->recordCount(); ++row) {
        m_carcacas->setCurrentRow(row);
        const LinhaCarcacaRomaneio linha = LinhaCarcacaRomaneio::doRegistro(*m_carcacas, m_consultas);
        // ImprimePesosCarcaca1_1 and ImprimePesosCarcaca2_1: the whole line,
        // then the carcass counts as printed.
        peca1(linha);
        entrega();
        m_consultas.marcaImpresso(1, lote, m_carcacas->value(QStringLiteral("ID_CARCACA_PESAGEM")));
        peca2(linha);
        entrega();
    }
}

void RelatorioTextoRomaneio::ImprimePesosCarcaca1()
{
    if (!imprime())
        return;
    PrincipalPesagem &atual = m_contexto.principal;
    // Read before printing, so the handler below can name this carcass whichever line failed, an
    // earlier pending one included.
    const QVariant id = atual.value(QStringLiteral("ID_CARCACA_PESAGEM"));
    try {
        imprimeAnteriores();
        peca1(LinhaCarcacaRomaneio::doRegistro(atual, m_consultas));
        entrega();
    } catch (const ModuleError &erro) {
        // Drops text that was built but not delivered, for instance when a query threw after peca1
        // had begun; otherwise it would lead the next piece.
        m_peca.clear();
        // The stored side and the record kept in edit for side 2 both say
        // the line is still to print.
        m_consultas.marcaImpresso(0, m_contexto.lista.lote(), id);
        if (atual.state() == CachedUpdateDataSet::State::Edit)
            atual.setValue(QStringLiteral("IMPRESSO"), 0);
        // The error ends here as a message, so a printer failure does not break off the weighing
        // step that called this. Exceptions other than ModuleError still pass through.
        OperatorUi::current().message(QString::fromUtf8(erro.what()), QStringLiteral("Erro"), OperatorUi::Icon::Error);
    }
}

void RelatorioTextoRomaneio::ImprimePesosCarcaca2()
{
    if (!imprime())
        return;
    PrincipalPesagem &atual = m_contexto.principal;
    try {
        // Pending carcasses are not printed here: piece 1 has left the line open, and other text
        // would come between its two halves.
        peca2(LinhaCarcacaRomaneio::doRegistro(atual, m_consultas));
        entrega();
    } catch (const ModuleError &erro) {
        m_peca.clear();
        // The mark belongs to the carcass and not to the piece, so a failed second half makes the
        // whole carcass count as unprinted.
        m_consultas.marcaImpresso(0, m_contexto.lista.lote(), atual.value(QStringLiteral("ID_CARCACA_PESAGEM")));
        OperatorUi::current().message(QString::fromUtf8(erro.what()), QStringLiteral("Erro"), OperatorUi::Icon::Error);
    }
}

// --- Totals -------------------------------------------------------------------

void RelatorioTextoRomaneio::passoPagina()
{
    // Page step of the totals, run after each line. qde_linha still holds the carcass lines, so
    // with 50 of them on the page the seventh total line brings it to 57, feeds the paper and
    // restarts the count at 0.
    EstadoEstacao &e = m_contexto.estado;
    if (e.qde_linha < 57)
        return;
    for (int i = 0; i < 3; ++i)
        m_peca += QByteArray("\n") + T::fimLinha;
    e.qde_linha = 0;
}

void RelatorioTextoRomaneio::linha(const QString &texto)
{
    // Total lines go through here or titulo(), not straight into m_peca, because the page step
    // depends on each one being counted.
    m_peca += T::bytes(texto) + T::fimLinha;
    ++m_contexto.estado.qde_linha;
    passoPagina();
}

void RelatorioTextoRomaneio::titulo(const QString &texto, bool centrado)
{
    m_peca += T::tituloNegrito(texto, centrado);
    ++m_contexto.estado.qde_linha;
    passoPagina();
}

// One block of the per-species totals, 15 + 8 + 15 + 15 = 53 columns wide. An empty list still
// prints the heading and the rule.
void RelatorioTextoRomaneio::tabela(const QString &cabeca, const QList<ConsultasRomaneio::Linha> &linhas)
{
    const LayoutTextoRomaneio forma = layout();
    linha(T::esquerda(cabeca, 15) + T::direita(QStringLiteral("QTD."), 8) + T::direita(QStringLiteral("PESO"), 15)
          + T::direita(QStringLiteral("MEDIA"), 15));
    linha(T::regua(u'-', 74));
    for (const ConsultasRomaneio::Linha &l : linhas)
        linha(T::esquerda(l.descricao, 15) + forma.figura(QStringLiteral("0000"), l.quantidade, 8)
              + forma.figura(mascaraPeso, l.peso, 15) + forma.figura(mascaraPeso, l.media, 15));
}

void RelatorioTextoRomaneio::SubTotal(bool totalGeral)
{
    if (!imprime())
        return;
    ContextoEstacao &x = m_contexto;
    EstadoEstacao &e = x.estado;
    // Done before any query or delivery, so an exception further down does not leave the control
    // disabled.
    x.tela.habilita(ControlesEstacao::AbrirPesagem, true);
    const LayoutTextoRomaneio forma = layout();
    const Forma f = forma.forma();
    const QVariant lote = x.lista.lote();
    const int regua = forma.larguraRegua();

    linha(QString());
    linha(T::regua(u'-', regua));
    if (e.imprime_total == 1) {
        // Species 0 asks for the total over all species; the loop below passes real ids. The range
        // comes from the station's state and has to be set before this call.
        const ConsultasRomaneio::Total t = m_consultas.Totalizacao(lote, 0, e.primeira_cabeca, e.ultima_cabeca);
        // Pieces are carcass sides, two per animal: 30 animals give 60. Only B, C, D and E print
        // this line; A, K and Outra go straight to the title.
        const QString pecas = T::numero(QStringLiteral("00000"), t.quantidade * 2);
        if (f == Forma::B || f == Forma::C || f == Forma::D) {
            linha(QStringLiteral("Total Pecas: ") + pecas + forma.figura(mascaraPeso, t.totalFinal, 15)
                  + QStringLiteral("  Kg")
                  + QStringLiteral("    Media: ") + forma.figura(T::mascaraSimples, t.media, 8) + QStringLiteral(" Kg")
                  + forma.figura(T::mascaraSimples, t.mediaArroba, 8) + QStringLiteral(" @"));
        } else if (f == Forma::E) {
            linha(QStringLiteral("PECAS: ") + pecas);
            linha(QStringLiteral("PESO: ") + forma.figura(T::mascaraSimples, t.totalFinal, 7) + QStringLiteral(" Kg")
                  + QStringLiteral(" (MEDIA ") + forma.figura(T::mascaraSimples, t.media, 6) + QStringLiteral(" Kg")
                  + forma.figura(T::mascaraSimples, t.mediaArroba, 4) + QStringLiteral(" @)"));
        }
    }
    linha(QString());
    if (f == Forma::E)
        linha(QStringLiteral("RESUMO"));
    else
        titulo(f == Forma::D || totalGeral ? QStringLiteral("TOTAL GERAL") : QStringLiteral("TOTALIZACAO DE LOTE"), true);

    // The lot subtotal goes species by species for A, B, C, K and Outra; the grand total does so
    // only for A and C. D and E print their own summary in both cases, which leaves the last
    // branch to the grand total of B, K and Outra.
    const bool porEspecie = (!totalGeral && f != Forma::D && f != Forma::E) || (totalGeral && (f == Forma::A || f == Forma::C));
    if (porEspecie) {
        for (const ConsultasRomaneio::Especie &especie : m_consultas.TotalEspecie(lote, e.primeira_cabeca, e.ultima_cabeca)) {
            // Same carcass range as the list of species, so the animals of the blocks belong to
            // the same part of the lot.
            const ConsultasRomaneio::Total t = m_consultas.Totalizacao(lote, especie.id, e.primeira_cabeca, e.ultima_cabeca);
            linha(QString());
            titulo(especie.descricao, false);
            linha(T::regua(u'-', 74));
            linha(QStringLiteral("QUANT. DE ANIMAIS : ") + forma.figura(QStringLiteral("00000"), t.quantidade, 7)
                  + QStringLiteral(" TOTAL :") + forma.figura(mascaraPeso, t.totalFinal, 10) + QStringLiteral(" Kg")
                  + QStringLiteral(" MEDIA :")
                  + forma.figura(mascaraPeso, t.media, 10) + QStringLiteral(" Kg"));
            linha(QString());
            tabela(QStringLiteral("CLASSIFICACAO"),
                   m_consultas.CalcTotalClassif(lote, especie.id, e.primeira_cabeca, e.ultima_cabeca));
            tabela(QStringLiteral("TIPIFICACAO"),
                   m_consultas.TotalTipificacao(lote, especie.id, e.primeira_cabeca, e.ultima_cabeca));
            tabela(QStringLiteral("QUALIDADE"), m_consultas.TotalQualidade(lote, especie.id, e.primeira_cabeca, e.ultima_cabeca));
        }
    } else if (f == Forma::E) {
        // E and D share this query and differ only in the columns they print; E leaves out
        // typification and quality to stay within 8 + 8 + 2 + 6 + 8 + 8 = 40.
        const ConsultasRomaneio::Resumo r = m_consultas.TotalLayout_D(lote, e.primeira_cabeca, e.ultima_cabeca);
        linha(T::regua(u'=', 40));
        linha(T::esquerda(QStringLiteral("GENERO"), 8) + T::esquerda(QStringLiteral("CLASS"), 8) + QStringLiteral("DT")
              + T::direita(QStringLiteral("QTDE"), 6) + T::direita(QStringLiteral("PESO"), 8) + T::direita(QStringLiteral("MED"), 8));
        linha(T::regua(u'=', 40));
        for (const ConsultasRomaneio::Linha &l : r.linhas)
            linha(T::esquerda(l.especie, 8) + T::esquerda(l.classificacao, 8) + QStringLiteral("  ")
                  + forma.figura(QStringLiteral("0000"), l.quantidade, 6) + forma.figura(mascaraPeso, l.peso, 8)
                  + forma.figura(mascaraPeso, l.media, 8));
        linha(T::regua(u'=', 40));
        // The 18 blanks span the first three columns (8 + 8 + 2), so the totals stand under QTDE
        // and PESO.
        linha(T::regua(u' ', 18) + forma.figura(QStringLiteral("0000"), r.quantidadeTotal, 6)
              + forma.figura(QStringLiteral("###,##0.0"), r.pesoTotal, 8));
        linha(T::regua(u'-', 40));
    } else if (f == Forma::D) {
        const ConsultasRomaneio::Resumo r = m_consultas.TotalLayout_D(lote, e.primeira_cabeca, e.ultima_cabeca);
        // 15 + 15 + 12 + 10 + 6 + 10 + 10 = 78 columns, inside the rule of 80. The widths here and
        // in the rows below must change together.
        linha(T::esquerda(QStringLiteral("ESPECIE"), 15) + T::esquerda(QStringLiteral("CLASSIFICACAO"), 15)
              + T::esquerda(QStringLiteral("TIPIFICACAO"), 12) + T::esquerda(QStringLiteral("QUALIDADE"), 10)
              + T::direita(QStringLiteral("QTD."), 6) + T::direita(QStringLiteral("PESO"), 10) + T::direita(QStringLiteral("MEDIA"), 10));
        linha(T::regua(u'-', 80));
        for (const ConsultasRomaneio::Linha &l : r.linhas)
            linha(T::esquerda(l.especie, 15) + T::esquerda(l.classificacao, 15) + T::esquerda(l.descricao, 12)
                  + T::esquerda(l.qualidade, 10) + forma.figura(QStringLiteral("0000"), l.quantidade, 6)
                  + forma.figura(mascaraPeso, l.peso, 10) + forma.figura(mascaraPeso, l.media, 10));
    } else {
        // Without the quality column the widths add up to 72, inside the rule of 74.
        linha(T::esquerda(QStringLiteral("ESPECIE"), 15) + T::esquerda(QStringLiteral("CLASSIFICACAO"), 15)
              + T::esquerda(QStringLiteral("TIPIFICACAO"), 12) + T::direita(QStringLiteral("QTD."), 6)
              + T::direita(QStringLiteral("PESO"), 12) + T::direita(QStringLiteral("MEDIA"), 12));
        linha(T::regua(u'-', 74));
        for (const ConsultasRomaneio::Linha &l : m_consultas.TotalTodos(lote, e.primeira_cabeca, e.ultima_cabeca))
            linha(T::esquerda(l.especie, 15) + T::esquerda(l.classificacao, 15) + T::esquerda(l.descricao, 12)
                  + forma.figura(QStringLiteral("0000"), l.quantidade, 6) + forma.figura(mascaraPeso, l.peso, 12)
                  + forma.figura(mascaraPeso, l.media, 12));
    }
    // The whole subtotal leaves as one piece; if a query above throws, none of it has been
    // delivered.
    entrega();
}

void RelatorioTextoRomaneio::ImprimeTotalizacao()
{
    if (!imprime())
        return;
    const EstadoEstacao &e = m_contexto.estado;
    const QVariant lote = m_contexto.lista.lote();
    // With a single species this summary would only repeat the subtotal, and with none there is
    // nothing to sum up, so it needs at least two.
    if (m_consultas.TotalEspecie(lote, e.primeira_cabeca, e.ultima_cabeca).size() <= 1)
        return;
    const LayoutTextoRomaneio forma = layout();
    const ConsultasRomaneio::Total t = m_consultas.Totalizacao(lote, 0, e.primeira_cabeca, e.ultima_cabeca);
    if (forma.forma() == Forma::E) {
        linha(T::regua(u'-', 40));
        // This form counts pieces, two per animal, while the other branch prints the number of
        // animals: 30 animals show as 60 here and 30 there.
        linha(QStringLiteral("PECAS : ") + T::numero(QStringLiteral("00000"), t.quantidade * 2));
        linha(QStringLiteral("PESO : ") + forma.figura(T::mascaraSimples, t.totalFinal, 7) + QStringLiteral(" Kg")
              + QStringLiteral(" (MEDIA: ") + forma.figura(T::mascaraSimples, t.media, 6) + QStringLiteral("Kg ")
              + forma.figura(T::mascaraSimples, t.mediaArroba, 4) + QStringLiteral("@)"));
    } else {
        titulo(QStringLiteral("RESUMO"), false);
        linha(T::regua(u'-', forma.larguraRegua()));
        linha(QStringLiteral("QUANT. DE ANIMAIS : ") + forma.figura(QStringLiteral("00000"), t.quantidade, 7)
              + QStringLiteral(" TOTAL :") + T::numero(mascaraPeso, t.totalFinal) + QStringLiteral(" Kg")
              + QStringLiteral(" MEDIA :") + T::numero(mascaraPeso, t.media));
    }
    entrega();
}

// --- "&Imprimir Romaneio" -------------------------------------------------------

void RelatorioTextoRomaneio::imprimeRomaneio()
{
    if (!imprime())
        return;
    ContextoEstacao &x = m_contexto;
    EstadoEstacao &e = x.estado;
    const QVariant lote = x.lista.lote();
    const bool final = parametro(QStringLiteral("IMPRIME_ROMANEIO_FINAL")) != 0;
    const int todas = m_consultas.QuantidadeCarcacas(lote);
    // A final report takes the whole lot without asking; otherwise the operator gives the number
    // of carcasses.
    e.qde_cabeca = final ? todas : x.tela.pedeQuantidadeCabecas(e);
    // An empty lot or a count of 0 stops here, before the reprint flag, the port or the working
    // set is touched.
    if (e.qde_cabeca <= 0)
        return;
    e.reimpressao = 1;
    // Runs on every way out from here on, exceptions included: it ends the reprint, drops
    // undelivered text and frees the working set for the next print. After a successful fecha()
    // the descarta() finds nothing left to drop.
    struct Fim {
        RelatorioTextoRomaneio &r;
        ~Fim()
        {
            r.m_contexto.estado.reimpressao = 0;
            r.m_porta.descarta();
            r.m_peca.clear();
            r.m_carcacas->close();
            r.m_carcacas->retiraFiltro();
        }
    } fim{*this};

    // Every carcass of the lot needs no list of keys.
    if (e.qde_cabeca < todas)
        m_carcacas->filtraCarcacas(m_consultas.VerificaQtdeCabecas(lote, e.qde_cabeca));
    m_carcacas->abre(lote, x.lista.nomeEstacao());
    e.coluna = 0;
    m_porta.setPorta(e.portaImpressora);
    // From here to fecha() each entrega() only adds to the port's buffer, so a failure while the
    // report is being built sends no part of it to the printer.
    m_porta.abre();
    ImprimeCabecalho();
    for (int row = 0; row < m_carcacas->recordCount(); ++row) {
        m_carcacas->setCurrentRow(row);
        const LinhaCarcacaRomaneio linha = LinhaCarcacaRomaneio::doRegistro(*m_carcacas, m_consultas);
        peca1(linha);
        peca2(linha);
    }
    // The carcass lines have gathered in m_peca over the whole loop; they are handed over before
    // the totals are built.
    entrega();
    if (final) {
        // SubTotal and ImprimeTotalizacao take their range from the state, so it is set to the
        // lot's full range first. The range stays there after the print.
        const ConsultasRomaneio::Faixa faixa = m_consultas.PegaTotal(lote);
        e.primeira_cabeca = faixa.primeira;
        e.ultima_cabeca = faixa.ultima;
        SubTotal(false);
        ImprimeTotalizacao();
    }
    m_porta.fecha();
    // Reached only when the delivery did not throw, so the flag tells of a report that was handed
    // over.
    e.romaneio = true;
}
