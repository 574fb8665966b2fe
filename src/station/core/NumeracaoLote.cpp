/*
 * Begins the transaction before reading the lot's highest side numbers, so the read belongs to the
 * unit that commit() ends; a lot without carcasses gives 0.
 */
#include "NumeracaoLote.h"

#include "Query.h"

NumeracaoLote::NumeracaoLote(TDataModule_Library &dataModule, const QVariant &idLoteAbate) : m_unidade(dataModule)
{
    Query q(dataModule, QStringLiteral("SELECT COALESCE(MAX(CARCACA1), 0), COALESCE(MAX(CARCACA2), 0)\n"
                                       "  FROM zepra_pec.carcaca_pesagem WHERE ID_LOTE_ABATE = :ID_LOTE_ABATE"));
    q.bind(QStringLiteral("ID_LOTE_ABATE"), idLoteAbate).exec();
    if (q.next())
        m_ultimo = qMax(q.value(0).toDouble(), q.value(1).toDouble());
}
