/*
 * Loads one lot's totals with a single statement and keeps weighed and remaining heads as copies
 * in memory. abre sets the copies from the database, avancaMeiaCabeca shifts them, and the next
 * abre replaces them.
 */
#include "TotaisLote.h"

#include "TrechosResumo.h"

TotaisLote::TotaisLote(TDataModule_Library &dataModule)
    : Q_Total(dataModule, QStringLiteral("Q_Total"), totalSql())
{
}

// T is an aggregate without GROUP BY, so an existing lot gets its row even before its first
// carcass. With 40 heads, 10.5 weighed and 2 for rendering, 27.5 remain. The averages divide by
// carcass rows, not by heads, and the test for zero weight avoids dividing by zero rows. The
// leading space in " Total Peso" belongs to the column name.
QString TotaisLote::totalSql()
{
    const QString graxaria = QStringLiteral("(COALESCE(L.QTDE_GRAXA_BOI, 0) + COALESCE(L.QTDE_GRAXA_VACA, 0))");
    return QStringLiteral("WITH K AS (%1),\n"
                          "  T AS (SELECT COALESCE(SUM(%2), 0) AS PESADAS, COALESCE(SUM(K.PESO), 0) AS PESO,\n"
                          "      COALESCE(SUM(K.LINHAS), 0) AS LINHAS\n"
                          "    FROM K\n"
                          "    LEFT JOIN zepra_pec.classificacao_pesagem CP ON CP.ID_CLASSIFICACAO_PESAGEM = K.ID_CLASSIFICACAO_PESAGEM\n"
                          "    LEFT JOIN zepra_pec.especie_gado E ON E.ID_ESPECIE_GADO = CP.ID_ESPECIE_GADO)\n"
                          "SELECT /*PRG# 7184*/ T.PESADAS AS \"Pesadas\",\n"
                          "  :QUANTIDADE - T.PESADAS - %3 AS \"Restantes\",\n"
                          "  T.PESO AS \" Total Peso\",\n"
                          "  %3 AS \"Graxaria\",\n"
                          "  CASE WHEN T.PESO = 0 THEN 0 ELSE ROUND(T.PESO * 1.0 / T.LINHAS, 2) END AS \"Média Kg\",\n"
                          "  CASE WHEN T.PESO = 0 THEN 0 ELSE ROUND(T.PESO * 1.0 / T.LINHAS / 15, 2) END AS \"Média @\"\n"
                          "FROM zepra_pec.lote_abate L CROSS JOIN T\n"
                          "WHERE L.ID_LOTE_ABATE = :ID_LOTE_ABATE")
        .arg(TrechosResumo::ladosPorClasse(QStringLiteral("C.ID_LOTE_ABATE = :ID_LOTE_ABATE")), TrechosResumo::cabecas(),
             graxaria);
}

void TotaisLote::abre(const QVariant &idLoteAbate, int cabecas)
{
    Q_Total.bind(QStringLiteral("ID_LOTE_ABATE"), idLoteAbate).bind(QStringLiteral("QUANTIDADE"), cabecas).open();
    m_pesadas = Q_Total.value(QStringLiteral("Pesadas")).toDouble();
    m_restantes = Q_Total.value(QStringLiteral("Restantes")).toDouble();
}

void TotaisLote::fecha()
{
    Q_Total.close();
    // The getters read these copies, so closing the data set alone would leave the old lot's
    // figures visible.
    m_pesadas = 0;
    m_restantes = 0;
}

void TotaisLote::avancaMeiaCabeca()
{
    m_pesadas += 0.5;
    m_restantes -= 0.5;
}
