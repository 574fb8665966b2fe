/*
 * Builds and runs the three register queries of the sequence control. The statements are put
 * together from shared fragments, so the list of next animals and the count of pending ones apply
 * the same joins, day range and queue filter. Each open method binds the parameters and opens its
 * data set, whose rows callers then read from the public members. The lot's next animal has its
 * own statement, limited by lot and not by date, and counts as found only when its classification
 * is complete.
 */
#include "ConsultasSequencia.h"

#include "TDataModule_Library.h"

namespace {

// The register rows of one slaughter date of the company's lots, with the
// production line of each lot's purchase order (a lot whose order has no
// line is left out).
QString registrosDoDia(const QString &campos)
{
    // The inner joins also drop a lot without a purchase order. Callers append their own WHERE
    // clause, so the text must end after the joins.
    return QStringLiteral(
               "  SELECT %1\n"
               "  FROM zepra_pec.registro_abate R\n"
               "  INNER JOIN zepra_pec.lote_abate L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE\n"
               "  INNER JOIN zepra_pec.ordem_compra_gado OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
               "  INNER JOIN zepra_pcp.linha_producao LP ON LP.ID_LINHA_PRODUCAO = OC.ID_LINHA_PRODUCAO\n")
        .arg(campos);
}

QString colunas(const QString &ordem, const QString &dataClassificacao)
{
    // %1 is the date and %2 the order, the reverse of the parameter order. The UNION ALL branches
    // all take their columns from here, which keeps their number and order equal.
    return QStringLiteral(
               "R.SEQUENCIA_ABATE AS sequencia_abate, COALESCE(R.SEQUENCIA_CLASSIFICACAO, 0) AS sequencia_classificacao,\n"
               "    %1 AS data_classificacao, %2 AS ordem, R.ID_LOTE_ABATE AS id_lote_abate, L.SEQUENCIA AS sequencia,\n"
               "    OC.ID_LINHA_PRODUCAO AS linha_producao_registro_abate, LP.DESCRICAO AS descricao_linha_registro_abate")
        .arg(dataClassificacao, ordem);
}

// The rows waiting for the scale: classified, no carcass yet, in the
// station's queue (DIF or not).
const QString aguardando = QStringLiteral(
    "    AND R.CLASSIFICADO = 1 AND R.ID_CARCACA_PESAGEM IS NULL\n"
    "    AND COALESCE(R.CLASSIFICADO_DIF, 0) = :classificado_dif\n");

// The upper bound is exclusive, so a register row with a time of day still falls on its date.
const QString doDia = QStringLiteral(
    "  WHERE R.DATA_ABATE >= :data_abate AND R.DATA_ABATE < {dias::data_abate,1}\n"
    "    AND OC.CODIGO_EMPRESA = :codigo_empresa\n");

// The outer COALESCE covers a company without a parameter row as well as a NULL setting; both
// count as 0.
const QString classificaBandas = QStringLiteral(
    "COALESCE((SELECT P.UTILIZA_DESCLASSIFICACAO_BANDA FROM zepra_pec.parametros P\n"
    "              WHERE P.CODIGO_EMPRESA = :codigo_empresa), 0)");

} // namespace

ConsultasSequencia::ConsultasSequencia(TDataModule_Library &dm)
    : Q_ProxRegistroAbate(dm, QStringLiteral("Q_ProxRegistroAbate"), proxRegistroAbateSql()),
      Q_RegistrosPendentes(dm, QStringLiteral("Q_RegistrosPendentes"), registrosPendentesSql()),
      Q_DadosRegistro(dm, QStringLiteral("Q_DadosRegistro"), dadosRegistroSql())
{
}

// The band setting opens one of the two waiting branches: 0 takes the classified rows by
// DATA_CLASSIFICACAO, 1 only those with band B classified, by DATA_CLASS_BANDA_B. The first branch
// needs a carcass id and the others a NULL one, so UNION ALL repeats no row. With a null
// :id_carcaca_pesagem the first branch is empty and the list starts with the waiting animals. S is
// a single row with 0 for missing values; sequenciaEsperada reads a highest weighed of 0 as
// nothing weighed.
QString ConsultasSequencia::proxRegistroAbateSql()
{
    // The highest weighed sequence of the lot in this queue and the lot's
    // first sequence, computed once and joined to every row.
    return QStringLiteral(
               "SELECT /*PRG# 7184*/ X.*, S.ultima_sequencia_abate_pesada, S.primeira_sequencia_lote\n"
               "FROM (\n"
               "%1"
               "  WHERE R.ID_CARCACA_PESAGEM = :id_carcaca_pesagem\n"
               "  UNION ALL\n"
               "%2%3%4"
               "    AND %5 = 0\n"
               "  UNION ALL\n"
               "%6%3%4"
               "    AND %5 = 1 AND R.CLASSIFICADO_BANDA_B = 1\n"
               ") X\n"
               "CROSS JOIN (SELECT\n"
               "    COALESCE((SELECT MAX(W.SEQUENCIA_ABATE) FROM zepra_pec.registro_abate W\n"
               "              WHERE W.ID_LOTE_ABATE = :id_lote_abate AND W.ID_CARCACA_PESAGEM IS NOT NULL\n"
               "                AND COALESCE(W.CLASSIFICADO_DIF, 0) = :classificado_dif), 0) AS ultima_sequencia_abate_pesada,\n"
               "    COALESCE((SELECT MIN(F.SEQUENCIA_ABATE) FROM zepra_pec.registro_abate F\n"
               "              WHERE F.ID_LOTE_ABATE = :id_lote_abate), 0) AS primeira_sequencia_lote\n"
               "  {dual}) S\n"
               "ORDER BY X.ordem, X.data_classificacao, X.sequencia_classificacao")
        .arg(registrosDoDia(colunas(QStringLiteral("0"), QStringLiteral("R.DATA_CLASSIFICACAO"))),
             registrosDoDia(colunas(QStringLiteral("1"), QStringLiteral("R.DATA_CLASSIFICACAO"))), doDia, aguardando,
             classificaBandas, registrosDoDia(colunas(QStringLiteral("1"), QStringLiteral("R.DATA_CLASS_BANDA_B"))));
}

QString ConsultasSequencia::registrosPendentesSql()
{
    // Must select the same animals as the ordem 1 rows of proxRegistroAbateSql. One condition
    // replaces the two branches: with setting 0 each classified row counts, with 1 only those with
    // band B classified.
    return QStringLiteral("SELECT /*PRG# 7184*/ COUNT(*) AS quantidade\n"
                          "FROM (\n%1%2%3"
                          "    AND (%4 = 0 OR R.CLASSIFICADO_BANDA_B = 1)\n"
                          ") X")
        .arg(registrosDoDia(QStringLiteral("R.ID_REGISTRO_ABATE")), doDia, aguardando, classificaBandas);
}

QString ConsultasSequencia::dadosRegistroSql()
{
    // The outer joins keep an animal whose classification ids are missing or unknown, and COMPLETO
    // marks it 0. With species, typification and carcass typification found but no quality, the
    // row is returned with COMPLETO 0.
    return QStringLiteral(
        "SELECT /*PRG# 7184*/ R.ID_REGISTRO_ABATE, R.SEQUENCIA_ABATE, R.ID_ESPECIE, R.ID_TIPIFICACAO, R.ID_TIPIFICACAO_B,\n"
        "  R.ID_TIPIFICACAO_CARCACA, R.ID_QUALIDADE, R.ID_RACA, R.ID_IDADE, R.ID_DESTINO_ABATE, R.ID_OCORRENCIA_ABATE,\n"
        "  R.ID_ENDERECO_ALMOXARIFADO, R.ID_ENDERECO_ALMOXARIFADO_B, EA.CODIGO_ALMOXARIFADO,\n"
        "  CASE WHEN E.ID_ESPECIE_GADO IS NULL OR T.ID_TIPIFICACAO_GADO IS NULL OR TC.ID_TIPIFICACAO_CARCACA IS NULL\n"
        "         OR Q.ID_QUALIDADE_CARCACA IS NULL THEN 0 ELSE 1 END AS COMPLETO\n"
        "FROM zepra_pec.registro_abate R\n"
        "LEFT JOIN zepra_pec.especie_gado E ON E.ID_ESPECIE_GADO = R.ID_ESPECIE\n"
        "LEFT JOIN zepra_pec.tipificacao_gado T ON T.ID_TIPIFICACAO_GADO = R.ID_TIPIFICACAO\n"
        "LEFT JOIN zepra_pec.tipificacao_carcaca TC ON TC.ID_TIPIFICACAO_CARCACA = R.ID_TIPIFICACAO_CARCACA\n"
        "LEFT JOIN zepra_pec.qualidade_carcaca Q ON Q.ID_QUALIDADE_CARCACA = R.ID_QUALIDADE\n"
        "LEFT JOIN zepra_mat.endereco_almoxarifado EA ON EA.ID_ENDERECO_ALMOXARIFADO = R.ID_ENDERECO_ALMOXARIFADO\n"
        "WHERE R.ID_LOTE_ABATE = :id_lote_abate\n"
        "  AND R.CLASSIFICADO = 1 AND R.ID_CARCACA_PESAGEM IS NULL\n"
        "  AND COALESCE(R.CLASSIFICADO_DIF, 0) = :classificado_dif\n"
        "ORDER BY R.DATA_CLASSIFICACAO, R.SEQUENCIA_CLASSIFICACAO, R.SEQUENCIA_ABATE");
}

void ConsultasSequencia::abreProxRegistroAbate(const QDate &dataAbate, const QVariant &idLoteAbate, int codigoEmpresa,
                                               const QVariant &idCarcacaPesagem, int classificadoDif)
{
    Q_ProxRegistroAbate.bind(QStringLiteral("data_abate"), dataAbate.startOfDay())
        .bind(QStringLiteral("id_lote_abate"), idLoteAbate)
        .bind(QStringLiteral("codigo_empresa"), codigoEmpresa)
        .bind(QStringLiteral("id_carcaca_pesagem"), idCarcacaPesagem)
        .bind(QStringLiteral("classificado_dif"), classificadoDif)
        .open();
}

int ConsultasSequencia::registrosPendentes(const QDate &dataAbate, int codigoEmpresa, int classificadoDif)
{
    Q_RegistrosPendentes.bind(QStringLiteral("data_abate"), dataAbate.startOfDay())
        .bind(QStringLiteral("codigo_empresa"), codigoEmpresa)
        .bind(QStringLiteral("classificado_dif"), classificadoDif)
        .open();
    // COUNT gives a row even when nothing is waiting, so the result is then 0. Animals of the
    // company's other lots count too.
    return Q_RegistrosPendentes.value(QStringLiteral("quantidade")).toInt();
}

bool ConsultasSequencia::abreDadosRegistro(const QVariant &idLoteAbate, int classificadoDif)
{
    Q_DadosRegistro.bind(QStringLiteral("id_lote_abate"), idLoteAbate)
        .bind(QStringLiteral("classificado_dif"), classificadoDif)
        .open();
    return dadosRegistroCompletos();
}

bool ConsultasSequencia::dadosRegistroCompletos() const
{
    // The row test comes first because an empty result has no value to read. Only the current row
    // is judged: if it is incomplete the answer is false, even when a later animal is complete.
    return Q_DadosRegistro.currentRow() >= 0 && Q_DadosRegistro.value(QStringLiteral("COMPLETO")).toInt() == 1;
}
