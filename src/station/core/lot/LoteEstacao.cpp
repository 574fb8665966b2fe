/*
 * Moves the station from one lot to another and totals the lot being left. The click handlers for
 * choosing, typing or advancing first ask recusaMudanca(); a change then prints what the settings
 * call for, moves the weighing list, closes the data sets and opens the weighing again. The
 * current lot lives in ListaLotesEstacao, and gravaDataFim() and pegaTotal() take their key from
 * it when they run, so the order of writing, printing and moving decides which lot is meant.
 * EstadoEstacao carries the flags shared between these steps, such as totalizou_lote.
 */
#include "LoteEstacao.h"

#include "ConexoesEstacao.h"
#include "ConsultasEstacao.h"
#include "ContextoEstacao.h"
#include "ControlesEstacao.h"
#include "DatabaseRoutines.h"
#include "ErpServerRoutines.h"
#include "EstacaoTela.h"
#include "EstadoEstacao.h"
#include "ListaLotesEstacao.h"
#include "OperatorUi.h"
#include "PrincipalPesagem.h"
#include "Query.h"
#include "TDataModule_Library.h"
#include "Transaction.h"

namespace {

// The heads of a lot: the quantities of the received items of its purchase
// order and rural property that stand in its pens.
const char *const cabecasDoLote = R"((SELECT COALESCE(SUM(IR.QUANTIDADE), 0)
     FROM zepra_pec.item_recebimento_gado IR
     JOIN zepra_pec.recebimento_gado R ON R.ID_RECEBIMENTO_GADO = IR.ID_RECEBIMENTO_GADO
    WHERE R.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO
      AND (OC.ID_PROPRIEDADE_RURAL IS NULL OR R.ID_PROPRIEDADE_RURAL = OC.ID_PROPRIEDADE_RURAL)
      AND IR.ID_ITEM_RECEBIMENTO_GADO IN (SELECT LC.ID_ITEM_RECEBIMENTO_GADO FROM zepra_pec.lote_abate_curral LC
                                           WHERE LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE)))";

const char *const pesadasDoLote =
    "(SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem CP WHERE CP.ID_LOTE_ABATE = L.ID_LOTE_ABATE)";

// Heads by the lot's own pen quantities; cabecasDoLote adds up received items instead, so the two
// counts can differ for one lot. COALESCE turns a lot without pens into 0 heads, not null.
const char *const cabecasDoCurral =
    "(SELECT COALESCE(SUM(LC.QUANTIDADE), 0) FROM zepra_pec.lote_abate_curral LC WHERE LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE)";

// The inserted text refers to the alias L and, for {CABECAS_LOTE}, also OC, so a statement using
// these marks must define them. Other marks such as {data:L.DATA} stay in the text.
QString comSubconsultas(const char *sql)
{
    return QString::fromUtf8(sql)
        .replace(QStringLiteral("{CABECAS_LOTE}"), QString::fromUtf8(cabecasDoLote))
        .replace(QStringLiteral("{PESADAS}"), QString::fromUtf8(pesadasDoLote))
        .replace(QStringLiteral("{CABECAS_CURRAL}"), QString::fromUtf8(cabecasDoCurral));
}

const QString layoutFita = QStringLiteral("LAYOUT_F");

} // namespace

LoteEstacao::LoteEstacao(ContextoEstacao &contexto) : m_contexto(contexto)
{
    TDataModule_Library &dm = contexto.dataModule;
    m_selecionaLote = std::make_unique<Query>(dm, selecionaLoteSql());
    m_proximoLote = std::make_unique<Query>(dm, proximoLoteSql());
    m_listaLotes = std::make_unique<Query>(dm, listaLotesSql());
    m_sequencia = std::make_unique<Query>(dm, sequenciaLoteSql());
    m_pegaTotal = std::make_unique<Query>(dm, pegaTotalSql());
    m_dataFim = std::make_unique<Query>(dm, dataFimSql());
    m_loteDaEspecie = std::make_unique<Query>(
        dm, QStringLiteral("SELECT /*PRG# 7184*/ L.ID_ORDEM_COMPRA_GADO, OC.ID_PROPRIEDADE_RURAL\n"
                           "  FROM zepra_pec.lote_abate L\n"
                           "  JOIN zepra_pec.ordem_compra_gado OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
                           " WHERE L.ID_LOTE_ABATE = :ID_LOTE_ABATE"));
}

LoteEstacao::~LoteEstacao() = default;

// Counts the other open lots of the day with more received heads than weighings: 40 received and
// 39 weighed counts, 40 and 40 is left out.
QString LoteEstacao::selecionaLoteSql()
{
    return comSubconsultas(R"(SELECT /*PRG# 7184*/ COUNT(DISTINCT L.ID_LOTE_ABATE) AS quantidade
  FROM zepra_pec.lote_abate L
  JOIN zepra_pec.ordem_compra_gado OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO
 WHERE OC.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND {data:L.DATA} = :DATA_ABATE
   AND L.DATA_ENCERRAMENTO IS NULL
   AND L.ID_LOTE_ABATE <> :ID_LOTE_ABATE
   AND {CABECAS_LOTE} > {PESADAS})");
}

QString LoteEstacao::proximoLoteSql()
{
    return QStringLiteral(R"(SELECT /*PRG# 7184*/ L.ID_LOTE_ABATE, L.SEQUENCIA
  FROM zepra_pec.lote_abate L
  JOIN zepra_pec.ordem_compra_gado OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO
 WHERE OC.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND {data:L.DATA} = :DATA_ABATE
   AND L.SEQUENCIA > :SEQUENCIA
 ORDER BY L.SEQUENCIA)");
}

// The columns are relied on elsewhere: LotePorSequencia() reads the sequence from column 0 and the
// key from "Código", and calculaEspecie() writes "Espécie". Fully weighed lots are listed too, as
// the weighings are shown but not filtered.
QString LoteEstacao::listaLotesSql()
{
    // "Espécie" is the server's species text of the lot, filled per row.
    return comSubconsultas(R"(SELECT /*PRG# 7184*/ DISTINCT L.SEQUENCIA AS "Sequência", L.NUMERO_LOTE AS "Lote",
       OC.ID_ENTIDADE_PROPRIETARIO AS "Pecuarista", SUBSTR(P.NOME, 1, 30) AS "Nome",
       CAST(NULL AS VARCHAR(15)) AS "Espécie", {CABECAS_CURRAL} AS "Cabeças", {PESADAS} AS "Pesadas",
       L.ID_LOTE_ABATE AS "Código"
  FROM zepra_pec.lote_abate L
  JOIN zepra_pec.ordem_compra_gado OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO
  LEFT JOIN zepra_ven.entidade P ON P.ID_ENTIDADE = OC.ID_ENTIDADE_PROPRIETARIO
 WHERE OC.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND {data:L.DATA} = :DATA_ABATE
   AND L.DATA_ENCERRAMENTO IS NULL
   AND L.ID_LOTE_ABATE <> :ID_LOTE_ABATE
 ORDER BY 1)");
}

// Unlike listaLotesSql(), this returns closed lots and the current one as well, so that
// ValidaSequenciaLote() can name the reason for refusing a sequence.
QString LoteEstacao::sequenciaLoteSql()
{
    return comSubconsultas(R"(SELECT /*PRG# 7184*/ L.ID_LOTE_ABATE, L.DATA_ENCERRAMENTO, {CABECAS_CURRAL} AS CABECAS,
       {PESADAS} AS PESADAS
  FROM zepra_pec.lote_abate L
  JOIN zepra_pec.ordem_compra_gado OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO
 WHERE OC.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND {data:L.DATA} = :DATA_ABATE
   AND L.SEQUENCIA = :SEQUENCIA
 ORDER BY L.ID_LOTE_ABATE)");
}

QString LoteEstacao::pegaTotalSql()
{
    return QStringLiteral("SELECT /*PRG# 7184*/ MIN(ID_CARCACA_PESAGEM) AS PRIMEIRA_CABECA,\n"
                          "       MAX(ID_CARCACA_PESAGEM) AS ULTIMA_CABECA\n"
                          "  FROM zepra_pec.carcaca_pesagem WHERE ID_LOTE_ABATE = :ID_LOTE_ABATE");
}

QString LoteEstacao::dataFimSql()
{
    return QStringLiteral("UPDATE /*PRG# 7184*/ zepra_pec.lote_abate SET DATA_FIM = :DATA_FIM\n"
                          " WHERE ID_LOTE_ABATE = :ID_LOTE_ABATE");
}

// The keys must match the parameter names of selecionaLoteSql() and listaLotesSql(). When the list
// has no lot, ID_LOTE_ABATE is null, and as a comparison with null holds for no row, both
// statements then find nothing.
QVariantMap LoteEstacao::valoresLista() const
{
    const ListaLotesEstacao &lista = m_contexto.lista;
    return {{QStringLiteral("CODIGO_EMPRESA"), lista.codigoEmpresa()},
            {QStringLiteral("DATA_ABATE"), lista.dataAbate()},
            {QStringLiteral("ID_LOTE_ABATE"), lista.lote()}};
}

// An absent row or a null column gives 0, but Q_Parametro must be open: value() throws ModuleError
// for a field it does not know.
int LoteEstacao::parametro(const QString &coluna) const
{
    return m_contexto.consultas.Q_Parametro.value(coluna).toInt();
}

int LoteEstacao::imprimirPesagemCarcaca() const
{
    return m_contexto.consultas.Q_Veri_Permissao.value(QStringLiteral("IMPRIMIR_PESAGEM_CARCACA")).toInt();
}

void LoteEstacao::erro(const QString &texto) const
{
    OperatorUi::current().message(texto, QStringLiteral("Erro"), OperatorUi::Icon::Error);
}

// Returns true after telling the operator why, so callers simply stop. The first test covers a
// carcass still on the scale, the second a first half already weighed and held in principal, which
// fechaLote() would close.
bool LoteEstacao::recusaMudanca()
{
    if (m_contexto.estado.pesoBruto > 0) {
        erro(QStringLiteral("É Necessário Retirar a Carcaça da Balança para efetuar a mudança do lote!"));
        return true;
    }
    const PrincipalPesagem &principal = m_contexto.principal;
    if (principal.isOpen() && !principal.isEmpty() && principal.value(QStringLiteral("Peso")).toDouble() > 0) {
        erro(QStringLiteral("É Necessário Estornar a Pesagem da Primeira Banda para efetuar a mudança do lote!"));
        return true;
    }
    return false;
}

void LoteEstacao::bSelecionaLoteClick()
{
    if (!recusaMudanca())
        EscolheLote(0);
}

void LoteEstacao::bDigitarLoteClick()
{
    if (recusaMudanca())
        return;
    bool ok = false;
    const QString resposta =
        m_contexto.tela.pedeTexto(QStringLiteral("Informe a Sequência do Abate"), QStringLiteral("Sequência"), &ok);
    if (!ok || resposta.trimmed().isEmpty())
        return;
    int sequencia = 0;
    if (ValidaSequenciaLote(resposta, &sequencia))
        EscolheLote(sequencia);
}

bool LoteEstacao::ValidaSequenciaLote(const QString &texto, int *sequencia)
{
    bool numero = false;
    // toInt() refuses letters and also numbers beyond the int range: " 12 " gives 12 after
    // trimming, while "12a" and "3000000000" get the same message.
    const int valor = texto.trimmed().toInt(&numero);
    if (!numero) {
        erro(QStringLiteral("Atenção! A Sequência informada é inválida, digite somente números!"));
        return false;
    }
    const ListaLotesEstacao &lista = m_contexto.lista;
    Query &q = *m_sequencia;
    q.bind(QStringLiteral("CODIGO_EMPRESA"), lista.codigoEmpresa())
        .bind(QStringLiteral("DATA_ABATE"), lista.dataAbate())
        .bind(QStringLiteral("SEQUENCIA"), valor)
        .exec();
    // When several lots share the sequence, the first row, with the lowest ID_LOTE_ABATE, is the
    // one checked. The tests run from wrong day to current, closed and finished lot, and the first
    // that applies gives the message.
    if (!q.next()) {
        erro(QStringLiteral("Atenção! A sequência informada não pertence a esta data de abate!"));
        return false;
    }
    if (q.value(QStringLiteral("ID_LOTE_ABATE")).toDouble() == lista.lote().toDouble()) {
        erro(QStringLiteral("Atenção! A sequência informada ja está sendo pesada!"));
        return false;
    }
    if (!q.isNull(QStringLiteral("DATA_ENCERRAMENTO"))) {
        erro(QStringLiteral("Atenção! Está sequência está com o Abate encerrado!"));
        return false;
    }
    // With 40 heads, 39 weighings pass and 40 are refused. A lot without pen quantities has 0
    // heads and is refused even with 0 weighings.
    if (q.value(QStringLiteral("PESADAS")).toDouble() >= q.value(QStringLiteral("CABECAS")).toDouble()) {
        erro(QStringLiteral("Atenção! Todas as cabeças desta Sequência foram pesadas!"));
        return false;
    }
    *sequencia = valor;
    return true;
}

// Searches the same rows the search window offers, so the current lot and closed lots are never
// found. A null result tells EscolheLote() that there is nothing to change to.
QVariant LoteEstacao::LotePorSequencia(int sequencia)
{
    Query &q = *m_listaLotes;
    const QVariantMap valores = valoresLista();
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    while (q.next())
        if (q.value(0).toInt() == sequencia)
            return q.value(QStringLiteral("Código"));
    return {};
}

void LoteEstacao::calculaEspecie(QSqlRecord &linha)
{
    const QVariant lote = linha.value(QStringLiteral("Código"));
    Query &q = *m_loteDaEspecie;
    q.bind(QStringLiteral("ID_LOTE_ABATE"), lote).exec();
    QVariant ordem, propriedade;
    if (q.next()) {
        ordem = q.value(0);
        propriedade = q.value(1);
    }
    const QString especie = m_contexto.dataModule.routines().especieGado(ordem, propriedade, lote.toDouble());
    linha.setValue(QStringLiteral("Espécie"), especie.left(15));
}

QString LoteEstacao::mensagemLoteForaDaLista()
{
    return QStringLiteral("Lote não disponível na lista de pesagem desta linha de produção.");
}

// A positive sequence is looked up directly; 0 opens the search window. False is returned only
// when the list does not show the lot; when no lot was chosen or found, the result is true with
// the lot unchanged. Nothing is printed, cleared or moved before these checks pass.
bool LoteEstacao::EscolheLote(int sequencia, Origem origem)
{
    EstadoEstacao &estado = m_contexto.estado;
    EstacaoTela &tela = m_contexto.tela;
    estado.pausa_leitura = true;
    // The scale is read again after the choice, also when it failed.
    struct Retoma {
        EstadoEstacao &estado;
        ~Retoma() { estado.pausa_leitura = false; }
    } retoma{estado};

    QVariant escolhido;
    if (sequencia > 0)
        escolhido = LotePorSequencia(sequencia);
    else
        escolhido = tela.pesquisa(listaLotesSql(), valoresLista(), [this](QSqlRecord &linha) { calculaEspecie(linha); },
                                  8, QStringLiteral("Sequência"), 125);
    if (escolhido.isNull())
        return true;
    if (!m_contexto.lista.mostraLote(escolhido)) {
        // A repeated refusal from Origem::Registro is silent for the same lot, so the operator is
        // not told again at each attempt. Other origins give the message each time, and an
        // accepted lot clears the memory.
        const bool jaAvisado = origem == Origem::Registro && m_loteForaDaLista.isValid()
            && m_loteForaDaLista.toDouble() == escolhido.toDouble();
        if (origem == Origem::Registro)
            m_loteForaDaLista = escolhido;
        if (!jaAvisado)
            erro(mensagemLoteForaDaLista());
        return false;
    }
    m_loteForaDaLista = QVariant();

    const PrincipalPesagem &principal = m_contexto.principal;
    // The first weight is taken here because fechaLote() closes principal further down; it decides
    // below whether weighing resumes at the second half.
    const double peso1 = principal.isOpen() && !principal.isEmpty() ? principal.value(QStringLiteral("Peso")).toDouble() : 0;
    if (!estado.arquivo_balanca.isEmpty())
        m_contexto.servicos.aquisicao->desligaArquivo();
    else
        estado.pausa_leitura = true;
    // Printing goes before moveParaLote(), so the subtotal and tape branches run while the lot
    // being left is still current and principal is not yet closed.
    imprimeAoSair(escolhido);

    m_contexto.lista.moveParaLote(escolhido);
    tela.escreve(ControlesEstacao::NumeroCarcaca1, QString());
    tela.escreve(ControlesEstacao::Peso1, QString());
    fechaLote(false);

    tela.habilita(ControlesEstacao::AbrirPesagem, true);
    m_contexto.servicos.abertura->abrePesagem();
    estado.Nova_Pesagem = false;
    tela.foca(ControlesEstacao::Peso1);
    if (peso1 > 0) {
        estado.leu_peso1 = true;
        tela.foca(ControlesEstacao::Peso2);
    }
    atualizaSelecaoLote();
    return true;
}

// Does nothing unless IMPRIMIR_PESAGEM_CARCACA is 1. The tape layout is tested before
// IMPRIME_ROMANEIO_FINAL, so it wins when both are set. An invalid loteEscolhido, as
// SpeedButton8Click() passes, leaves the list where it is.
void LoteEstacao::imprimeAoSair(const QVariant &loteEscolhido)
{
    if (imprimirPesagemCarcaca() != 1)
        return;
    ImpressaoEstacao &impressao = *m_contexto.servicos.impressao;
    if (m_contexto.estado.layout_pesagem == layoutFita) {
        impressao.subTotalFita1();
        impressao.iniciaExtratoFita2();
    } else if (parametro(QStringLiteral("IMPRIME_ROMANEIO_FINAL")) != 0) {
        // The reprint concerns the chosen lot when one was chosen.
        if (loteEscolhido.isValid())
            m_contexto.lista.moveParaLote(loteEscolhido);
        impressao.imprimirRomaneio();
    } else {
        impressao.SubTotal(false);
        impressao.ImprimeTotalizacao();
    }
}

void LoteEstacao::fechaLote(bool todosOsCampos)
{
    EstacaoTela &tela = m_contexto.tela;
    if (todosOsCampos)
        for (const QString &campo : {ControlesEstacao::NumeroCarcaca1, ControlesEstacao::Peso1,
                                     ControlesEstacao::NumeroCarcaca2, ControlesEstacao::Peso2})
            tela.escreve(campo, QString());
    m_contexto.principal.close();
    m_contexto.fechaResumos();
    regraSeletores();
    m_contexto.AtualizaGrids();
}

// Acts only when MODO_CLASSIFICACAO_FINAL is above 0: the selectors then lose their read-only
// state and are disabled as a whole.
void LoteEstacao::regraSeletores()
{
    if (parametro(QStringLiteral("MODO_CLASSIFICACAO_FINAL")) <= 0)
        return;
    EstacaoTela &tela = m_contexto.tela;
    QStringList seletores = {ControlesEstacao::Especie, ControlesEstacao::Destino, ControlesEstacao::Qualidade,
                             ControlesEstacao::TipificacaoCarcaca};
    if (tela.visivel(ControlesEstacao::Enderecamento))
        seletores << ControlesEstacao::Enderecamento;
    for (const QString &seletor : std::as_const(seletores)) {
        tela.somenteLeitura(seletor, false);
        tela.habilita(seletor, false);
    }
}

void LoteEstacao::SpeedButton8Click()
{
    if (recusaMudanca())
        return;
    // The list is asked and not the database, because atualizaProximoLote() enables the button
    // from all later lots of the day, while the list may hold fewer.
    if (!m_contexto.lista.temProximoLote()) {
        erro(mensagemLoteForaDaLista());
        return;
    }
    EstadoEstacao &estado = m_contexto.estado;
    EstacaoTela &tela = m_contexto.tela;
    if (!estado.arquivo_balanca.isEmpty())
        m_contexto.servicos.aquisicao->desligaArquivo();
    else
        estado.pausa_leitura = true;
    imprimeAoSair(QVariant());

    tela.escreve(ControlesEstacao::NumeroCarcaca1, QString());
    tela.escreve(ControlesEstacao::Peso1, QString());
    m_contexto.lista.proximoLote();
    fechaLote(false);
    tela.habilita(ControlesEstacao::AbrirPesagem, true);
    m_contexto.servicos.abertura->abrePesagem();
    atualizaProximoLote();
}

// Stamps the list's current lot with the server's time, so it must run before proximoLote().
void LoteEstacao::gravaDataFim()
{
    Transaction unidade(m_contexto.dataModule);
    m_dataFim->bind(QStringLiteral("DATA_FIM"), DataHoraServidor())
        .bind(QStringLiteral("ID_LOTE_ABATE"), m_contexto.lista.lote())
        .exec();
    unidade.commit();
}

void LoteEstacao::pegaTotal()
{
    Query &q = *m_pegaTotal;
    q.bind(QStringLiteral("ID_LOTE_ABATE"), m_contexto.lista.lote()).exec();
    // An aggregate without GROUP BY returns one row even for a lot without weighings; both columns
    // are then null, and so are the two keys in estado.
    const bool linha = q.next();
    m_contexto.estado.primeira_cabeca = linha ? q.value(QStringLiteral("PRIMEIRA_CABECA")) : QVariant();
    m_contexto.estado.ultima_cabeca = linha ? q.value(QStringLiteral("ULTIMA_CABECA")) : QVariant();
}

// The end time, the first and last keys and the printing are all done while the lot is still
// current. Unlike SpeedButton8Click(), this closes the scale, clears all four fields and only
// enables AbrirPesagem instead of opening the weighing. On the last row proximoLote() stays where
// it is, and the fields are cleared all the same.
void LoteEstacao::SpeedButton4Click()
{
    gravaDataFim();
    PrincipalPesagem &principal = m_contexto.principal;
    if (principal.isOpen())
        principal.cancel();
    pegaTotal();

    ImpressaoEstacao &impressao = *m_contexto.servicos.impressao;
    if (m_contexto.estado.layout_pesagem != layoutFita) {
        impressao.SubTotal(true);
        impressao.ImprimeTotalizacao();
    } else {
        impressao.subTotalFita1();
        impressao.iniciaExtratoFita2();
    }
    // Keeps totalizaAoFechar() from offering to total again.
    m_contexto.estado.totalizou_lote = true;

    m_contexto.conexoes.fechaBalanca();
    m_contexto.lista.proximoLote();
    fechaLote(true);
    m_contexto.tela.habilita(ControlesEstacao::AbrirPesagem, true);
}

// The question comes only when printing is on, the lot was not totalled, neither the tape layout
// nor the final romaneio is in use and ativarBalanca is set. After a no, no end time is written
// and nothing is printed.
void LoteEstacao::totalizaAoFechar()
{
    const EstadoEstacao &estado = m_contexto.estado;
    if (imprimirPesagemCarcaca() != 1 || estado.totalizou_lote || estado.layout_pesagem == layoutFita
        || parametro(QStringLiteral("IMPRIME_ROMANEIO_FINAL")) != 0 || !estado.ativarBalanca)
        return;
    if (!OperatorUi::current().ask(QStringLiteral("Deseja Totalizar o Lote?"), QStringLiteral("Confirmação")))
        return;
    gravaDataFim();
    ImpressaoEstacao &impressao = *m_contexto.servicos.impressao;
    impressao.SubTotal(false);
    impressao.ImprimeTotalizacao();
    m_contexto.conexoes.fechaBalanca();
}

void LoteEstacao::atualizaSelecaoLote()
{
    Query &q = *m_selecionaLote;
    const QVariantMap valores = valoresLista();
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    const bool outros = q.next() && q.value(0).toInt() > 0;
    m_contexto.tela.habilita(ControlesEstacao::SelecionaLote, outros);
    m_contexto.tela.habilita(ControlesEstacao::DigitarLote, outros);
}

// One later row is enough: at sequence 5, a lot with sequence 7 enables the button, so gaps in the
// numbering do not matter. Closed and fully weighed lots count as well.
void LoteEstacao::atualizaProximoLote()
{
    const ListaLotesEstacao &lista = m_contexto.lista;
    Query &q = *m_proximoLote;
    q.bind(QStringLiteral("CODIGO_EMPRESA"), lista.codigoEmpresa())
        .bind(QStringLiteral("DATA_ABATE"), lista.dataAbate())
        .bind(QStringLiteral("SEQUENCIA"), lista.sequencia())
        .exec();
    m_contexto.tela.habilita(ControlesEstacao::ProximoLote, q.next());
}
