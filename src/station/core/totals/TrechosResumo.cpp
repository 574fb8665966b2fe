/*
 * Composes SQL text for grouping carcass rows by weight class; nothing is executed here.
 * ladosPorClasse and cabecas work as a pair, the second naming the columns of the first under the
 * alias K, while completasDoLote stands alone as a subquery.
 */
#include "TrechosResumo.h"

namespace TrechosResumo {

namespace {

// A missing side weighs 0 instead of making the sum null. There are no outer parentheses, so use
// it only where it stands alone, as inside SUM() or a CASE branch.
const char *const peso = "COALESCE(C.PESO1, 0) + COALESCE(C.PESO2, 0)";
const char *const lado1 = "COALESCE(C.PESO1, 0) > 0";
const char *const lados12 = "COALESCE(C.PESO1, 0) > 0 AND COALESCE(C.PESO2, 0) > 0";

} // namespace

QString ladosPorClasse(const QString &condicao)
{
    return QStringLiteral("SELECT C.ID_CLASSIFICACAO_PESAGEM, COUNT(*) AS LINHAS,\n"
                          "  SUM(CASE WHEN COALESCE(C.PESO1, 0) <> 0 THEN 1 ELSE 0 END) AS LADOS1,\n"
                          "  SUM(CASE WHEN COALESCE(C.PESO2, 0) <> 0 THEN 1 ELSE 0 END) AS LADOS2,\n"
                          "  SUM(%1) AS PESO\n"
                          "FROM zepra_pec.carcaca_pesagem C\n"
                          "WHERE %2\n"
                          "GROUP BY C.ID_CLASSIFICACAO_PESAGEM")
        .arg(QString::fromLatin1(peso), condicao);
}

// For a two-weighing species, 10 first sides and 8 second sides give 5 + 4 = 9 heads. A species
// not found by a left join also falls to the 0.5 branch.
QString cabecas()
{
    return QStringLiteral("K.LADOS1 * CASE WHEN E.PESAGEM = 'U' THEN 1 ELSE 0.5 END + K.LADOS2 * 0.5");
}

QString completasDoLote(const QStringList &colunas, const QString &junta)
{
    QString mais, grupo;
    for (const QString &coluna : colunas) {
        mais += QStringLiteral(", ") + coluna;
        // GROUP BY needs the expression without its alias: "C.X AS A" adds "C.X" to the grouping.
        // The cut is at the first " AS ", so an expression must not contain one itself, as a CAST
        // would.
        grupo += QStringLiteral(", ") + coluna.section(QStringLiteral(" AS "), 0, 0);
    }
    // Side 1 weighed completes a single-weighing carcass; the others need
    // both sides.  Both counts are taken in the one pass over the rows and
    // the species of the class chooses.
    return QStringLiteral("SELECT K.*, CP.DESCRICAO AS CLASSE, E.DESCRICAO AS ESPECIE, E.SEXO, E.PESAGEM,\n"
                          "  CASE WHEN E.PESAGEM = 'U' THEN K.N1 ELSE K.N2 END AS N,\n"
                          "  CASE WHEN E.PESAGEM = 'U' THEN K.P1 ELSE K.P2 END AS P\n"
                          "FROM (SELECT C.ID_CLASSIFICACAO_PESAGEM%1,\n"
                          "    SUM(CASE WHEN %2 THEN 1 ELSE 0 END) AS N1,\n"
                          "    SUM(CASE WHEN %2 THEN %4 ELSE 0 END) AS P1,\n"
                          "    SUM(CASE WHEN %3 THEN 1 ELSE 0 END) AS N2,\n"
                          "    SUM(CASE WHEN %3 THEN %4 ELSE 0 END) AS P2\n"
                          "  FROM zepra_pec.carcaca_pesagem C%5\n"
                          "  WHERE C.ID_LOTE_ABATE = :ID_LOTE_ABATE AND %2\n"
                          "  GROUP BY C.ID_CLASSIFICACAO_PESAGEM%6) K\n"
                          "JOIN zepra_pec.classificacao_pesagem CP ON CP.ID_CLASSIFICACAO_PESAGEM = K.ID_CLASSIFICACAO_PESAGEM\n"
                          "JOIN zepra_pec.especie_gado E ON E.ID_ESPECIE_GADO = CP.ID_ESPECIE_GADO\n"
                          "WHERE CASE WHEN E.PESAGEM = 'U' THEN K.N1 ELSE K.N2 END > 0")
        .arg(mais, QString::fromLatin1(lado1), QString::fromLatin1(lados12), QString::fromLatin1(peso),
             junta.isEmpty() ? QString() : QStringLiteral("\n  ") + junta, grupo);
}

} // namespace TrechosResumo
