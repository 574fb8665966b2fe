/*
 * Holds the state behind the weighing list: the production lines, the lots of the chosen line and
 * date, the parameter records and the state of the two buttons. show() must run first, since it
 * sets the terminal name, line and date that search() reads. Changing line or date runs search(),
 * which reloads the lots, keeps the current lot where possible, recomputes the buttons and emits
 * stateChanged(); selectLot() recomputes them without a new query. Closing and releasing a lot
 * write through the server routines in transactions and then search again, so the list shows the
 * stored result.
 */
#include "WeighingList.h"

#include "ConsultasEstacao.h"
#include "DatabaseRoutines.h"
#include "Dialect.h"
#include "ErpServerRoutines.h"
#include "ModuleError.h"
#include "OperatorUi.h"
#include "Query.h"
#include "TDataModule_Library.h"
#include "TFMXAutenticacao.h"
#include "TFMXEcoTrace.h"
#include "TRegistros.h"
#include "Transaction.h"
#include "tRizuvediDuv.h"

namespace {

// ORDER BY 4 means the fourth column, CAMPO_ORDEM, so a column inserted before it changes the
// sorting. Lines of the current company get 1 and come first, which matters because show() selects
// row 0.
const char *const empresaSql = R"(SELECT /*PRG#3281*/ LP.ID_LINHA_PRODUCAO, LP.CODIGO_EMPRESA, LP.DESCRICAO,
       CASE WHEN LP.CODIGO_EMPRESA = {empresa_atual} THEN 1 ELSE 2 END AS CAMPO_ORDEM,
       LP.CODIGO_ALMOXARIFADO_PRODUCAO, LP.ID_ENDERECO_ALMOXARIFADO, LP.UTILIZA_PLANO_ARMAZENAGEM
  FROM ZEPRA_PCP.LINHA_PRODUCAO LP
  JOIN ZEPRA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = LP.CODIGO_EMPRESA
 WHERE LP.ATIVA = 1
 ORDER BY 4, LP.DESCRICAO)";

// One row per lot of the company, date and line (0: every line).  The pens,
// receipt items, receipts, owners, properties and species must exist.
// The display texts of the server (pens, property, city, species: %1 to %4)
// are columns of the statement, so the grid sorts by what it shows; the
// times as text are filled in after reading.  The grid's columns carry
// quoted names, which a title click orders by on every database.
const char *const lotesSql = R"(SELECT /*PRG# 7183*/
       L.ID_LOTE_ABATE AS "Lote",
       SUBSTR(%1, 1, 40) AS "Curral",
       OC.ID_ORDEM_COMPRA_GADO AS "Ordem Compra",
       L.OBSERVACOES,
       COALESCE(D.SIGLA, '') || ' - ' || COALESCE(D.DESCRICAO, '') AS DESCRICAO_DESTINO,
       OC.ID_ENTIDADE_PROPRIETARIO AS "Código Pecuarista",
       OC.ID_PROPRIEDADE_RURAL, OC.TIPO_ABATE, OC.ID_ENTIDADE_ACESSOR,
       %2 AS "Propriedade Rural",
       %3 AS "Cidade",
       MAX(CI.UF) OVER () AS UF,
       SUBSTR(E.NOME, 1, 30) AS RAZAO_SOCIAL_EMPRESA,
       CAST(NULL AS VARCHAR(5)) AS HORA_INICIO,
       CAST(NULL AS VARCHAR(5)) AS HORA_FIM,
       L.DATA_INICIO, L.DATA_FIM,
       P.NOME AS "Pecuarista",
       SUBSTR(%4, 1, 200) AS "Espécie",
       (SELECT COALESCE(SUM(LC.QUANTIDADE), 0) FROM ZEPRA_PEC.LOTE_ABATE_CURRAL LC
          JOIN ZEPRA_PEC.ITEM_RECEBIMENTO_GADO RI ON RI.ID_ITEM_RECEBIMENTO_GADO = LC.ID_ITEM_RECEBIMENTO_GADO
          JOIN ZEPRA_PEC.RECEBIMENTO_GADO CR ON CR.ID_RECEBIMENTO_GADO = RI.ID_RECEBIMENTO_GADO
         WHERE LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE
           AND CR.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO) AS "Cabeças",
       L.SEQUENCIA AS "Sequência",
       L.DATA AS DATA_ABATE,
       (SELECT COUNT(*) FROM ZEPRA_PEC.CARCACA_PESAGEM CP WHERE CP.ID_LOTE_ABATE = L.ID_LOTE_ABATE) AS "Pesadas",
       CASE WHEN POC.EXIBICAO_ASSESSOR_RECEBIMENTO = 'R' THEN A.NOME ELSE A.NOME_FANTASIA END AS "Assessor_Pecuario",
       L.QTDE_GRAXA_BOI, L.QTDE_GRAXA_VACA, L.DATA_ENCERRAMENTO, L.USUARIO_ENCERRAMENTO, L.NUMERO_LOTE AS "NUMERO_LOTE",
       L.RASTREADO, L.ID_ESPECIE_GRAXA_MACHO, L.ID_ESPECIE_GRAXA_FEMEA,
       CASE WHEN EXISTS (SELECT 1 FROM ZEPRA_PEC.ACERTO_LOTE AL
                           JOIN ZEPRA_PEC.ACERTO AC ON AC.ID_ACERTO = AL.ID_ACERTO
                          WHERE AL.ID_LOTE_ABATE = L.ID_LOTE_ABATE AND AC.ENCERRADO = 1 AND AC.CANCELADO = 0)
            THEN 1 ELSE 0 END AS ACERTO_ENCERRADO,
       (SELECT COUNT(*) FROM ZEPRA_PEC.REGISTRO_ABATE RA
         WHERE RA.ID_LOTE_ABATE = L.ID_LOTE_ABATE AND {data:RA.DATA_ABATE} = {data:L.DATA}) AS LIDOS_RASTREABILIDADE,
       SUBSTR(OC.OBSERVACAO, 1, 60) AS "OBSERVACAO_OC",
       EGM.DESCRICAO AS DESC_ESPECIE_GRAXA_MACHO,
       EGF.DESCRICAO AS DESC_ESPECIE_GRAXA_FEMEA,
       OC.ID_LINHA_PRODUCAO
  FROM ZEPRA_PEC.LOTE_ABATE L
  JOIN ZEPRA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO
  JOIN ZEPRA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = OC.CODIGO_EMPRESA
  JOIN ZEPRA_VEN.ENTIDADE P ON P.ID_ENTIDADE = OC.ID_ENTIDADE_PROPRIETARIO
  LEFT JOIN ZEPRA_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = OC.ID_PROPRIEDADE_RURAL
  LEFT JOIN ZEPRA_FIN.CIDADE CI ON CI.ID_CIDADE = PR.ID_CIDADE
  LEFT JOIN ZEPRA_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = L.ID_DESTINO_ABATE
  LEFT JOIN ZEPRA_VEN.ENTIDADE A ON A.ID_ENTIDADE = OC.ID_ENTIDADE_ACESSOR
  LEFT JOIN ZEPRA_PEC.PARAMETRO_ORDEM_COMPRA POC ON POC.CODIGO_EMPRESA = OC.CODIGO_EMPRESA
  LEFT JOIN ZEPRA_PEC.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = OC.CODIGO_EMPRESA
  LEFT JOIN ZEPRA_PEC.ESPECIE_GADO EGM ON EGM.ID_ESPECIE_GADO = L.ID_ESPECIE_GRAXA_MACHO
  LEFT JOIN ZEPRA_PEC.ESPECIE_GADO EGF ON EGF.ID_ESPECIE_GADO = L.ID_ESPECIE_GRAXA_FEMEA
 WHERE OC.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND {data:L.DATA} = :DATA_ABATE
   AND (OC.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO OR :TODAS_LINHAS = 1)
   AND (COALESCE(PAR.FECHAMENTO_ESCALA_ABATE, 0) <> 1 OR L.DATA_FECHAMENTO IS NOT NULL)
   AND EXISTS (SELECT 1
                 FROM ZEPRA_PEC.LOTE_ABATE_CURRAL LC
                 JOIN ZEPRA_PEC.ITEM_RECEBIMENTO_GADO IR ON IR.ID_ITEM_RECEBIMENTO_GADO = LC.ID_ITEM_RECEBIMENTO_GADO
                 JOIN ZEPRA_PEC.RECEBIMENTO_GADO R ON R.ID_RECEBIMENTO_GADO = IR.ID_RECEBIMENTO_GADO
                 JOIN ZEPRA_VEN.ENTIDADE RP ON RP.ID_ENTIDADE = R.ID_ENTIDADE_PROPRIETARIO
                 JOIN ZEPRA_PEC.PROPRIEDADE_RURAL RPR ON RPR.ID_PROPRIEDADE_RURAL = R.ID_PROPRIEDADE_RURAL
                 JOIN ZEPRA_PEC.ESPECIE_GADO EG ON EG.ID_ESPECIE_GADO = IR.ID_ESPECIE_GADO
                WHERE LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE)
/* Clausula WHERE */
/* Clausula ORDER BY */
 ORDER BY L.SEQUENCIA, L.ID_LOTE_ABATE)";

// Only the rendering columns of the lot are written back.
const char *const lotesModifySql = R"(UPDATE ZEPRA_PEC.LOTE_ABATE
   SET QTDE_GRAXA_BOI = :QTDE_GRAXA_BOI, QTDE_GRAXA_VACA = :QTDE_GRAXA_VACA,
       ID_ESPECIE_GRAXA_MACHO = :ID_ESPECIE_GRAXA_MACHO, ID_ESPECIE_GRAXA_FEMEA = :ID_ESPECIE_GRAXA_FEMEA
 WHERE ID_LOTE_ABATE = :OLD_LOTE)";

// The code below reads three of these columns by name: UTILIZA_DESCLASSIFICACAO_BANDA,
// VALIDA_CLASSIF_FINAL_BANDA and UTILIZA_END_CLASS_FINAL. If one were dropped or renamed,
// recordValue() would give an invalid value that toInt() turns into 0, and the check would change
// without an error.
const char *const parametroSql = R"(SELECT /*PRG# 7183*/ EXIBIR_MEDIA_PESAGEM_CARCACA AS MEDIA, TARA_PESAGEM_CARCACA, CODIGO_ALMOXARIFADO_PADRAO,
       CODIGO_TIPO_MOVIMENTACAO, UTILIZA_END_CLASS_FINAL, GRAVA_DADOS_PORTA, IMPRIME_ROMANEIO_FINAL,
       AGUARDA_ESTABILIZACAO, ETQ_ABATE_SEM_RASTREABILIDADE, PORTA_IMPRESSAO_ETQ_ABATE, ID_LAYOUT_ETQ_ABATE,
       PORTA_IMPRESSAO_ROMANEIO_ABATE, UTILIZA_DESCLASSIFICACAO_BANDA, VALIDA_CLASSIF_FINAL_BANDA
  FROM ZEPRA_PEC.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// Inner join: a station row without a scale model is not found.
const char *const parametroBalancaSql = R"(SELECT /*PRG# 7183*/ P.*, B.NOME_MODELO_BALANCA, B.ROTINA
  FROM ZEPRA_PCP.PARAMETRO_BALANCA P
  JOIN ZEPRA_PCP.BALANCA B ON B.ID_BALANCA = P.ID_BALANCA
 WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND UPPER(TRIM(P.ESTACAO)) = UPPER(TRIM(:ESTACAO)))";

// Each slaughter record yields two rows, one per NR_LADO. ORDER BY 2, 4 sorts by NR_SEQUENCIAL and
// then NR_LADO, so sequences 1 and 2 come out as 1/1, 1/2, 2/1, 2/2. Both halves filter by the
// same lot, under separate parameter names that must both be bound.
const char *const solicitaCodigoBarrasSql = R"(SELECT /*PRG# 7183*/ {data:L.DATA} AS DT_ABATE, RA.SEQUENCIA_ABATE AS NR_SEQUENCIAL,
       L.NUMERO_LOTE AS NR_LOTE_ABATE, 1 AS NR_LADO, RA.ID_REGISTRO_ABATE, RA.ID_CARCACA_PESAGEM
  FROM ZEPRA_PEC.REGISTRO_ABATE RA JOIN ZEPRA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = RA.ID_LOTE_ABATE
 WHERE RA.ID_LOTE_ABATE = :id_lote_abate_1
UNION ALL
SELECT {data:L.DATA} AS DT_ABATE, RA.SEQUENCIA_ABATE AS NR_SEQUENCIAL,
       L.NUMERO_LOTE AS NR_LOTE_ABATE, 2 AS NR_LADO, RA.ID_REGISTRO_ABATE, RA.ID_CARCACA_PESAGEM
  FROM ZEPRA_PEC.REGISTRO_ABATE RA JOIN ZEPRA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = RA.ID_LOTE_ABATE
 WHERE RA.ID_LOTE_ABATE = :id_lote_abate_2
 ORDER BY 2, 4)";

// Executes the query and keeps its first row only. Without a row the record has no fields at all,
// so its callers read it through recordValue().
QSqlRecord firstRecord(Query &query)
{
    query.exec();
    return query.next() ? query.record() : QSqlRecord();
}

// A missing field and an empty record both give an invalid QVariant, which isNull() reports as
// null and toInt() as 0. The checks on the parameter and employee records rely on that default.
QVariant recordValue(const QSqlRecord &record, const QString &field)
{
    const int index = record.indexOf(field);
    return index < 0 ? QVariant() : record.value(index);
}

// A lot's start or end as the list shows it: the current moment while
// there is none, for the date as for the time of day.
QDateTime momento(const QVariant &value, const QDateTime &agora)
{
    return value.isNull() ? agora : Dialect::toDateTime(value);
}

} // namespace

WeighingList::WeighingList(TDataModule_Library &dataBase, QObject *parent)
    : QObject(parent), m_dataBase(dataBase), m_empresa(dataBase), m_lotes(dataBase),
      m_rizuvediDUV(std::make_unique<tRizuvediDuv>(dataBase)), UltimaTag(QStringLiteral("0000000000000"))
{
    // The constructor only prepares the two datasets; nothing is read until show() opens them.
    m_empresa.setSql(QString::fromUtf8(empresaSql));
    m_empresa.setReadOnly(true);
    ErpServerRoutines &routines = m_dataBase.routines();
    // The four texts go into one arg() call, which replaces %1 to %4 in a single pass, so a
    // percent sign inside an inserted SQL fragment is not taken for a placeholder. The fragments
    // refer to the aliases L and OC of the statement, which therefore cannot be renamed on their
    // own.
    m_lotes.setSql(QString::fromUtf8(lotesSql)
                       .arg(routines.curraisSql(QStringLiteral("L.ID_LOTE_ABATE")),
                            routines.propriedadeRuralLoteCidadeSql(QStringLiteral("L.ID_LOTE_ABATE")),
                            routines.propriedadeRuralLoteSql(QStringLiteral("L.ID_LOTE_ABATE")),
                            routines.especieGadoSql(QStringLiteral("OC.ID_ORDEM_COMPRA_GADO"),
                                                    QStringLiteral("L.ID_LOTE_ABATE"))));
    m_lotes.setModifySql(QString::fromUtf8(lotesModifySql));
    // The update statement identifies the row by :OLD_LOTE, while the dataset's column is called
    // Lote; this pairs the two names.
    m_lotes.setUpdateParameterField(QStringLiteral("LOTE"), QStringLiteral("Lote"));
    // Lines of companies the user may not use are left out.
    m_empresa.setOnFilterRecord([this](const QSqlRecord &linha) {
        // Only an answer of exactly 1 keeps the line. A record without a company code is asked
        // about as company 0.
        return m_dataBase.routines().permissaoEmpresa(recordValue(linha, QStringLiteral("CODIGO_EMPRESA")).toInt()) == 1;
    });
    // The callback captures this, which holds because the dataset is a member and does not outlive
    // the list.
    m_lotes.setOnCalcFields([this](QSqlRecord &lote) { calculaLote(lote); });
}

// Fills the two time columns, which the statement delivers as empty text, and turns the start and
// end dates into display text. A start at five past seven in the evening gives 19:05.
void WeighingList::calculaLote(QSqlRecord &lote) const
{
    // Taken once, so that a lot with neither start nor end shows the same moment for both.
    const QDateTime agora = QDateTime::currentDateTime();
    const QDateTime inicio = momento(recordValue(lote, QStringLiteral("DATA_INICIO")), agora);
    const QDateTime fim = momento(recordValue(lote, QStringLiteral("DATA_FIM")), agora);
    lote.setValue(QStringLiteral("HORA_INICIO"), inicio.toString(QStringLiteral("HH:mm")));
    lote.setValue(QStringLiteral("HORA_FIM"), fim.toString(QStringLiteral("HH:mm")));
    // From here on DATA_INICIO and DATA_FIM hold text, so both moments must have been read before
    // this point. DATA_ABATE is left as delivered, because encerrar() and liberar() convert it
    // back to a date and time.
    lote.setValue(QStringLiteral("DATA_INICIO"), inicio.toString(QStringLiteral("dd/MM/yyyy")));
    lote.setValue(QStringLiteral("DATA_FIM"), fim.toString(QStringLiteral("dd/MM/yyyy")));
}

// Defined here and not in the header because the unique_ptr needs the complete type tRizuvediDuv
// to delete it.
WeighingList::~WeighingList() = default;

// Loads the list for today and tells whether the weighing may be used with the company's settings.
// On false the operator has already seen the reason, and the list is filled all the same.
bool WeighingList::show()
{
    // Must come before search(), which looks up the scale parameters by this terminal name.
    ComputerName = NomeTerminal();
    m_empresa.open();
    // With no permitted line, linhaValue() stays invalid and the searches run for company 0.
    if (!m_empresa.isEmpty())
        m_empresa.setCurrentRow(0);
    m_dataAbate = QDate::currentDate();
    search();
    // Reads the company of the current line, so the line must be selected by now.
    openParametro();
    // Refuses one combination: disqualification by side switched on while the check of the animal
    // as a whole is off. A company without a parameter row reads as 0 and 0 and passes.
    if (recordValue(m_parametro, QStringLiteral("UTILIZA_DESCLASSIFICACAO_BANDA")).toInt() == 1
        && recordValue(m_parametro, QStringLiteral("VALIDA_CLASSIF_FINAL_BANDA")).toInt() == 0) {
        OperatorUi::current().message(
            QStringLiteral("Operação não permitida! O sistema está configurado para utilizar Desclassificação de "
                           "Animais por Banda e o Parâmetro \"Garantir a Classificação do Animal como um Todo\" está "
                           "desativado!"),
            QStringLiteral("Informação"), OperatorUi::Icon::Information);
        return false;
    }
    return true;
}

void WeighingList::selectLine(int row)
{
    // This reloads the lots and the scale parameters but not m_parametro, which prepareOpenLot()
    // reads again for the new line's company.
    m_empresa.setCurrentRow(row);
    search();
}

void WeighingList::setDataAbate(const QDate &date)
{
    // Setting the same date again does not query the database or emit stateChanged().
    if (date == m_dataAbate)
        return;
    m_dataAbate = date;
    search();
}

QVariant WeighingList::linhaValue(const QString &field) const
{
    return m_empresa.isEmpty() ? QVariant() : m_empresa.value(field);
}

int WeighingList::utilizaRastreabilidade() const
{
    return LeConfiguracao(QStringLiteral("UTILIZA_RASTREABILIDADE")).toInt();
}

// Reloads the lots for the current line and date and rebuilds everything that depends on them.
// Other methods call it after each change of line, date or lot status.
void WeighingList::search()
{
    // Must be read before open() replaces the rows, or there would be no lot to return to.
    const QVariant remembered = currentLot();
    m_lotes.setParam(QStringLiteral("CODIGO_EMPRESA"), linhaValue(QStringLiteral("CODIGO_EMPRESA")).toInt());
    m_lotes.setParam(QStringLiteral("DATA_ABATE"), m_dataAbate);
    const double linha = linhaValue(QStringLiteral("ID_LINHA_PRODUCAO")).toDouble();
    m_lotes.setParam(QStringLiteral("ID_LINHA_PRODUCAO"), linha);
    m_lotes.setParam(QStringLiteral("TODAS_LINHAS"), linha == 0 ? 1 : 0);
    m_lotes.open();
    if (!m_lotes.isEmpty()) {
        // Row 0 is the fallback when no lot was current before or the remembered one is no longer
        // in the result.
        int row = 0;
        // An invalid remembered value ends the loop before its first pass; otherwise it would
        // compare as lot 0.
        for (int i = 0; remembered.isValid() && i < m_lotes.recordCount(); ++i) {
            if (m_lotes.value(i, m_lotes.fieldIndex(QStringLiteral("Lote"))).toDouble() == remembered.toDouble()) {
                row = i;
                break;
            }
        }
        m_lotes.setCurrentRow(row);
    }

    // Kept in a member so that selectLot() judges lots by the same setting until the next search.
    m_utilizaRastreabilidade = utilizaRastreabilidade();
    const int u = m_utilizaRastreabilidade;
    if (m_lotes.isEmpty()) {
        // Without lots nothing can be opened, while the close button stays enabled; encerrar()
        // answers that case with a message of its own.
        m_detalhesEnabled = false;
        m_closeButton = {LotListRules::captionEncerrar(), true};
    } else {
        const LotListRules::LotFigures lot = figures(m_lotes.currentRow());
        m_detalhesEnabled = LotListRules::openable(lot, u);
        m_closeButton = LotListRules::closeButtonAfterSearch(lot);
    }
    // The employee record is refreshed with each search, and liberar() takes the release
    // permission from it.
    openFuncionario();
    m_nomeEstacao = ComputerName;
    openParametroBalanca();
    // Emitted last, so that a slot reading the list finds lots, buttons and scale parameters
    // already matching.
    Q_EMIT stateChanged();
}

// Makes a row current and recomputes the buttons from the figures already loaded, without a query.
void WeighingList::selectLot(int row)
{
    // A row outside the list is ignored: the current row stays and no signal goes out.
    if (row < 0 || row >= m_lotes.recordCount())
        return;
    m_lotes.setCurrentRow(row);
    // The same UTILIZA_RASTREABILIDADE the last search read.
    const LotListRules::LotFigures lot = figures(row);
    m_detalhesEnabled = LotListRules::openable(lot, m_utilizaRastreabilidade);
    m_closeButton = LotListRules::closeButtonOnScroll(lot, m_utilizaRastreabilidade);
    Q_EMIT stateChanged();
}

// Brings the buttons back in line with the current row after the rows have changed places.
void WeighingList::lotsReordered()
{
    if (m_lotes.isEmpty()) {
        m_detalhesEnabled = false;
        m_closeButton = {LotListRules::captionEncerrar(), true};
        Q_EMIT stateChanged();
        return;
    }
    // A current row of -1 becomes 0, because selectLot() would ignore a negative row and send no
    // signal.
    selectLot(qMax(0, m_lotes.currentRow()));
}

// Collects what LotListRules needs from any row, without moving the current row, so colour() can
// be asked for each row while another one is selected.
LotListRules::LotFigures WeighingList::figures(int row) const
{
    // The field names contain accented letters, so they are decoded as UTF-8; this source file
    // must stay in that encoding for the names to match the statement.
    auto value = [&](const char *field) { return m_lotes.value(row, m_lotes.fieldIndex(QString::fromUtf8(field))); };
    LotListRules::LotFigures lot;
    lot.cabecas = value("Cabeças").toInt();
    lot.pesadas = value("Pesadas").toInt();
    lot.graxaBoi = value("QTDE_GRAXA_BOI").toInt();
    lot.graxaVaca = value("QTDE_GRAXA_VACA").toInt();
    // A lot counts as closed once it has a closing date; the closing user plays no part.
    lot.encerrado = !value("DATA_ENCERRAMENTO").isNull();
    lot.rastreado = value("RASTREADO").toInt();
    lot.lidosRastreabilidade = value("LIDOS_RASTREABILIDADE").toInt();
    lot.acertoEncerrado = value("ACERTO_ENCERRADO").toInt();
    return lot;
}

const QList<WeighingList::GridColumn> &WeighingList::gridColumns()
{
    // Each pair is a field of the lots statement and its title. The column titled Lote shows
    // NUMERO_LOTE, whereas the field named Lote carries ID_LOTE_ABATE, the id that currentLot()
    // returns and the routines work with.
    static const QList<GridColumn> columns = {
        {QStringLiteral("NUMERO_LOTE"), QStringLiteral("Lote")},
        {QStringLiteral("Curral"), QStringLiteral("Local")},
        {QStringLiteral("Ordem Compra"), QStringLiteral("O. Compra")},
        {QStringLiteral("Assessor_Pecuario"), QStringLiteral("Assessor Pecuário")},
        {QStringLiteral("Pecuarista"), QStringLiteral("Pecuarista")},
        {QStringLiteral("Espécie"), QStringLiteral("Espécie")},
        {QStringLiteral("Cabeças"), QStringLiteral("Cabeças")},
        {QStringLiteral("Pesadas"), QStringLiteral("Pesadas")},
        {QStringLiteral("Sequência"), QStringLiteral("Sequência")},
        {QStringLiteral("OBSERVACAO_OC"), QStringLiteral("Observação O.C")},
    };
    return columns;
}

LotListRules::LotColour WeighingList::colour(int row) const
{
    return LotListRules::colour(figures(row));
}

// The id of the current lot, or an invalid value if the dataset is closed, empty or without a
// current row. The closed case matters in the first search(), which calls this before it opens the
// lots.
QVariant WeighingList::currentLot() const
{
    if (!m_lotes.isOpen() || m_lotes.isEmpty() || m_lotes.currentRow() < 0)
        return {};
    return m_lotes.value(QStringLiteral("Lote"));
}

void WeighingList::openParametro()
{
    Query q(m_dataBase, QString::fromUtf8(parametroSql));
    q.bind(QStringLiteral("CODIGO_EMPRESA"), linhaValue(QStringLiteral("CODIGO_EMPRESA")).toInt());
    m_parametro = firstRecord(q);
}

void WeighingList::openParametroBalanca()
{
    Query q(m_dataBase, QString::fromUtf8(parametroBalancaSql));
    q.bind(QStringLiteral("CODIGO_EMPRESA"), linhaValue(QStringLiteral("CODIGO_EMPRESA")).toInt());
    q.bind(QStringLiteral("ESTACAO"), ComputerName);
    // No match for company and terminal leaves an empty record, which replaces the one from the
    // previous line.
    m_parametroBalanca = firstRecord(q);
}

void WeighingList::openFuncionario()
{
    Query q(m_dataBase, QStringLiteral("SELECT /*PRG# 7183*/ * FROM ZEPRA_RH.FUNCIONARIO WHERE {do_usuario:USERNAME}"));
    m_funcionario = firstRecord(q);
}

int WeighingList::VerificaEstacaoDIF() const
{
    // Gives 0 when the terminal has no scale record.
    return recordValue(m_parametroBalanca, QStringLiteral("TERMINAL_DIF")).toInt();
}

// Only the existence of the ECOTRACE row counts; its id is not read. encerrar() requests bar codes
// only when this is true.
bool WeighingList::testaMetodo()
{
    Query q(m_dataBase, QStringLiteral("select /*PRG# 7183*/ id_integracao_api from zepra_mat.integracao_api where nome = 'ECOTRACE'"));
    q.exec();
    return q.next();
}

// Checks that the current lot can be opened at the station; it selects nothing and opens no
// screen. Where a setting is the obstacle the operator gets a message, but a lot that is not
// openable is refused silently.
bool WeighingList::prepareOpenLot()
{
    if (!m_detalhesEnabled || currentLot().isNull())
        return false;
    // Read again here because a change of line may have brought another company since show().
    openParametro();
    const QVariant almoxarifado = linhaValue(QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO"));
    // A null and an empty text both count as no warehouse.
    if (almoxarifado.isNull() || almoxarifado.toString().isEmpty()) {
        OperatorUi::current().message(
            QStringLiteral("É necessário informar o Almoxarifado de Produção no Cadastro de Linha de Produção! "),
            QStringLiteral("Erro"), OperatorUi::Icon::Error);
        return false;
    }
    // The address check applies when the setting is 0, which is also how a missing parameter row
    // reads.
    if (recordValue(m_parametro, QStringLiteral("UTILIZA_END_CLASS_FINAL")).toInt() == 0) {
        // The station's address list for the production warehouse and the date.
        ConsultasEstacao consultas(m_dataBase);
        consultas.abreEnderecamentos(almoxarifado, m_dataAbate, 0);
        // One address is enough to go on; with none, the message names the warehouse.
        if (consultas.Q_Enderecamento.isEmpty()) {
            OperatorUi::current().message(
                QStringLiteral("É necessário cadastrar o Endereçamento para o Almoxarifado %1 e informar a Capacidade "
                               "para cada Câmara pertencente ao Endereço!")
                    .arg(almoxarifado.toString()),
                QStringLiteral("Aviso"), OperatorUi::Icon::Warning);
            return false;
        }
    }
    return true;
}

void WeighingList::closeOrRelease()
{
    // The caption decides the action, so the button does what it shows. Both captions must come
    // from the LotListRules functions, since a differently written close caption would lead to
    // liberar().
    if (m_closeButton.caption == LotListRules::captionEncerrar())
        encerrar();
    else
        liberar();
}

// Sends the lot's slaughter records, two rows per animal, to the service whose host and port are
// configured for the company.
void WeighingList::solicitaCodigoBarras(double lote, int empresa)
{
    TFMXAutenticacao credenciais(m_dataBase, 0, QStringLiteral("ECOTRACE"), empresa);
    // The port goes through toInt() and back to text, so the client receives plain digits, and a
    // value that does not convert arrives as 0.
    TFMXEcoTrace cliente(credenciais.HOST(), QString::number(credenciais.PORTA().toInt()));
    cliente.setDataBaseNameLog(&m_dataBase);
    cliente.setCodigoEmpresaAutenticacao(empresa);
    Query q(m_dataBase, QString::fromUtf8(solicitaCodigoBarrasSql));
    // The two halves of the UNION have their own parameter, and both take the same lot.
    q.bind(QStringLiteral("id_lote_abate_1"), lote).bind(QStringLiteral("id_lote_abate_2"), lote).exec();
    cliente.SolicitaCodigoBarrasEcotraceMETODO(lerRegistros(q));
}

// Closes the current lot after a confirmation. The question comes first, so with an empty list the
// operator is asked and then told that there is no data.
void WeighingList::encerrar()
{
    if (!OperatorUi::current().ask(QStringLiteral("Deseja Encerrar o Lote?"), QStringLiteral("Confirmação")))
        return;
    if (currentLot().isNull()) {
        OperatorUi::current().message(QStringLiteral("Verifique se a Grid Existe Dados, e Encerre o Lote Novamente"),
                                      QStringLiteral("Aviso"), OperatorUi::Icon::Warning);
        return;
    }
    // Lot, company and date are copied before the work starts, so each step below receives the
    // same values.
    const double lote = currentLot().toDouble();
    const int empresa = linhaValue(QStringLiteral("CODIGO_EMPRESA")).toInt();
    const QDateTime dataAbate = Dialect::toDateTime(m_lotes.value(QStringLiteral("DATA_ABATE")));
    {
        // The optional bar code request, the closing and the integration share one transaction. If
        // a step throws, commit() is not reached and neither is the search() below.
        Transaction unit(m_dataBase);
        if (testaMetodo())
            solicitaCodigoBarras(lote, empresa);
        m_dataBase.routines().encerrarPesagem(lote, empresa);
        m_rizuvediDUV->integrarPesagensAbate(lote, dataAbate, tOperacao::tInsere);
        unit.commit();
    }
    search();
}

// Reopens a closed lot. The checks run from permission to billing to the operator's confirmation
// and then to the lot's origin, and nothing is written until all of them have passed.
void WeighingList::liberar()
{
    // A user without an employee record reads as 0 and is refused too.
    if (recordValue(m_funcionario, QStringLiteral("PERMITE_LIBERAR_PES_CARCACA")).toInt() != 1) {
        OperatorUi::current().message(QStringLiteral("Usuário não tem permissão para liberação de pesagem!"),
                                      QStringLiteral("Informação"), OperatorUi::Icon::Information);
        return;
    }
    if (currentLot().isNull())
        return;
    const double lote = currentLot().toDouble();
    // These two columns are not part of the lots statement, so they are read now, which also shows
    // a billing release made since the last search.
    Query lot(m_dataBase, QStringLiteral("SELECT /*PRG# 7183*/ DATA_LIBERACAO_FAT, ID_LOTE_ABATE_INTEGRA FROM ZEPRA_PEC.LOTE_ABATE "
                                         "WHERE ID_LOTE_ABATE = :ID_LOTE_ABATE"));
    const QSqlRecord row = firstRecord(lot.bind(QStringLiteral("ID_LOTE_ABATE"), lote));
    // A date here means that the lot has gone to billing, and the release stops before the
    // operator is asked.
    if (!recordValue(row, QStringLiteral("DATA_LIBERACAO_FAT")).isNull()) {
        OperatorUi::current().message(
            QStringLiteral("Atenção!\nEste Lote já foi liberado para o Faturamento, portanto não pode ser alterado.\n"
                           "Para alterá-lo, é preciso Desfazer a Liberação da Ordem de Compra para o Faturamento."),
            QStringLiteral("Atenção"), OperatorUi::Icon::Warning);
        return;
    }
    if (!OperatorUi::current().ask(QStringLiteral("Deseja liberar essa pesagem?"), QStringLiteral("Confirmação")))
        return;
    // This refusal is an exception and not a message, so the caller has to handle ModuleError.
    if (!recordValue(row, QStringLiteral("ID_LOTE_ABATE_INTEGRA")).isNull())
        throw ModuleError(QStringLiteral("Atenção! Não é possível reabrir o Lote pois o mesmo foi originado da API de Integração."));
    const int empresa = linhaValue(QStringLiteral("CODIGO_EMPRESA")).toInt();
    const QDateTime dataAbate = Dialect::toDateTime(m_lotes.value(QStringLiteral("DATA_ABATE")));
    {
        // The release block commits on its own: a failure of the report
        // afterwards does not undo the release.
        Transaction unit(m_dataBase);
        m_dataBase.routines().liberarPesagem(lote, empresa);
        unit.commit();
    }
    {
        Transaction unit(m_dataBase);
        // The counterpart of the tInsere call in encerrar(), with the same lot and date.
        m_rizuvediDUV->integrarPesagensAbate(lote, dataAbate, tOperacao::tDelete);
        unit.commit();
    }
    // The reload picks up the stored state, so colour and buttons follow the release.
    search();
}
