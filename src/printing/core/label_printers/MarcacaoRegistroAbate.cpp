/*
 * Marks the slaughter-register rows that belong to a printed label. condicao and valores give the
 * updates one shared row condition and its values, and marca chooses which columns to set. An
 * ordinary print is a single update; a second copy may need two, which share one transaction.
 */
#include "MarcacaoRegistroAbate.h"

#include "DatabaseRoutines.h"
#include "Dialect.h"
#include "Query.h"
#include "Transaction.h"

namespace {

// The placeholder names here must match those bound in valores. A badge "1234567" selects every
// badge that begins with "1234".
QString condicao()
{
    return QStringLiteral(
        "WHERE SUBSTR(CRACHA, 1, 4) = SUBSTR(:CRACHA, 1, 4)\n"
        "  AND {data:DATA_ABATE} = :DATA_ABATE\n"
        "  AND ID_LOTE_ABATE IN (SELECT L.ID_LOTE_ABATE FROM zepra_pec.lote_abate L\n"
        "                        JOIN zepra_pec.ordem_compra_gado O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
        "                        WHERE O.CODIGO_EMPRESA = :CODIGO_EMPRESA)");
}

Query &valores(Query &q, const QString &cracha, const QVariant &dataAbate, const QVariant &codigoEmpresa)
{
    // The time of day is dropped: a value at 14:20 is bound as the start of that day. The same
    // query is returned so that a caller can bind further values before exec.
    return q.bind(QStringLiteral("CRACHA"), cracha)
        .bind(QStringLiteral("DATA_ABATE"), Dialect::toDateTime(dataAbate).date().startOfDay())
        .bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa.toDouble());
}

} // namespace

void MarcacaoRegistroAbate::marca(const QString &cracha, const QVariant &dataAbate, const QVariant &codigoEmpresa,
                                  bool segundaVia)
{
    if (!segundaVia) {
        Query q(QStringLiteral("UPDATE /*PRG# 7184*/ ZEPRA_PEC.REGISTRO_ABATE SET IMPRIMIU = 1\n") + condicao());
        valores(q, cracha, dataAbate, codigoEmpresa).exec();
        return;
    }
    Transaction unidade;
    Query copia(QStringLiteral("UPDATE /*PRG# 7184*/ ZEPRA_PEC.REGISTRO_ABATE SET SEGUNDA_VIA = 1,\n"
                               "  USUARIO_SEGUNDA_VIA = :USUARIO\n")
                + condicao() + QStringLiteral("\n  AND IMPRIMIU = 1"));
    valores(copia, cracha, dataAbate, codigoEmpresa).bind(QStringLiteral("USUARIO"), UsuarioAtual().trimmed()).exec();
    // No row changed means that none of the matching animals was printed yet, so the copy counts
    // as a first print. If one of five rows was already printed, only that one is marked and the
    // other four stay as they are.
    if (copia.rowsAffected() == 0) {
        Query primeira(QStringLiteral("UPDATE /*PRG# 7184*/ ZEPRA_PEC.REGISTRO_ABATE SET IMPRIMIU = 1\n") + condicao());
        valores(primeira, cracha, dataAbate, codigoEmpresa).exec();
    }
    unidade.commit();
}
