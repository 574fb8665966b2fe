/*
 * Computes a lot's weighed and remaining heads, weight and averages in one query, and keeps the
 * two head counts in memory as well. abre runs the query and loads the counts, avancaMeiaCabeca
 * moves them without the database, and fecha zeroes them.
 */
#include "TotaisLote.h"

namespace {

// The counting rule of one carcass row.
const char *const cabecasDaLinha =
    "CASE WHEN COALESCE(C.PESO1, 0) <> 0 THEN CASE WHEN E.PESAGEM = 'U' THEN 1 ELSE 0.5 END ELSE 0 END"
    " + CASE WHEN COALESCE(C.PESO2, 0) <> 0 THEN 0.5 ELSE 0 END";

} // namespace

TotaisLote::TotaisLote(TDataModule_Library &dataModule)
    : Q_Total(dataModule, QStringLiteral("Q_Total"), totalSql())
{
}

QString TotaisLote::cabecasDaLinhaSql()
{
    return QString::fromLatin1(cabecasDaLinha);
}

QString TotaisLote::totalSql()
{
    // The left joins keep one row for a lot with no carcasses, where SUM gives null; the outer
    // COALESCE turns that into 0.
    const QString peso = QStringLiteral("COALESCE(SUM(COALESCE(C.PESO1, 0) + COALESCE(C.PESO2, 0)), 0)");
    const QString pesadas = QStringLiteral("COALESCE(SUM(%1), 0)").arg(QString::fromLatin1(cabecasDaLinha));
    // The join repeats the lot's row for each carcass, so MAX takes its quantities once where SUM
    // would multiply them.
    const QString graxaria = QStringLiteral("(COALESCE(MAX(L.QTDE_GRAXA_BOI), 0) + COALESCE(MAX(L.QTDE_GRAXA_VACA), 0))");
    // Averages divide by carcass rows, not heads: two rows totalling 600 give 300 and 20. The
    // zero-weight test also avoids dividing by a count of 0.
    return QStringLiteral("SELECT /*PRG# 7184*/ %1 AS \"Pesadas\",\n"
                          "  :QUANTIDADE - %1 - %2 AS \"Restantes\",\n"
                          "  %3 AS \" Total Peso\",\n"
                          "  %2 AS \"Graxaria\",\n"
                          "  CASE WHEN %3 = 0 THEN 0 ELSE ROUND(%3 * 1.0 / COUNT(C.ID_CARCACA_PESAGEM), 2) END AS \"Média Kg\",\n"
                          "  CASE WHEN %3 = 0 THEN 0 ELSE ROUND(%3 * 1.0 / COUNT(C.ID_CARCACA_PESAGEM) / 15, 2) END AS \"Média @\"\n"
                          "FROM zepra_pec.lote_abate L\n"
                          "LEFT JOIN zepra_pec.carcaca_pesagem C ON C.ID_LOTE_ABATE = L.ID_LOTE_ABATE\n"
                          "LEFT JOIN zepra_pec.classificacao_pesagem CP ON CP.ID_CLASSIFICACAO_PESAGEM = C.ID_CLASSIFICACAO_PESAGEM\n"
                          "LEFT JOIN zepra_pec.especie_gado E ON E.ID_ESPECIE_GADO = CP.ID_ESPECIE_GADO\n"
                          "WHERE L.ID_LOTE_ABATE = :ID_LOTE_ABATE")
        .arg(pesadas, graxaria, peso);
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
    m_pesadas = 0;
    m_restantes = 0;
}

// Moves one side from remaining to weighed, 3.5 and 15.5 becoming 4 and 15, so their sum stays the
// same. The next abre replaces both with the query's figures.
void TotaisLote::avancaMeiaCabeca()
{
    m_pesadas += 0.5;
    m_restantes -= 0.5;
}
