/*
 * Locks a lot's row inside a write transaction and then reads the lot's highest side number. The
 * constructor does both, so the number an object hands out was read under the lock.
 */
#include "NumeracaoLote.h"

#include "ModuleError.h"
#include "Query.h"
#include "TDataModule_Library.h"

#include <algorithm>

NumeracaoLote::NumeracaoLote(TDataModule_Library &dm, const QVariant &idLoteAbate)
    : m_unidade(dm, Transaction::Intent::Write)
{
    // The lot's row is the lock every station numbering the lot waits for.
    {
        Query lote(dm, QStringLiteral("SELECT ID_LOTE_ABATE FROM zepra_pec.lote_abate /*PRG# 7184*/ "
                                      "WHERE ID_LOTE_ABATE = :ID_LOTE_ABATE {bloqueia}"));
        lote.bind(QStringLiteral("ID_LOTE_ABATE"), idLoteAbate).exec();
        // Without this row nothing would be locked, so numbering stops here.
        if (!lote.next())
            throw ModuleError(QStringLiteral("Lote de abate %1 não encontrado.").arg(idLoteAbate.toString()));
    }
    // Must follow the lock: read earlier, two stations could both see 8 and both hand out 9.
    m_ultimoNumero = maiorNumero(dm, idLoteAbate);
}

qlonglong NumeracaoLote::maiorNumero(TDataModule_Library &dm, const QVariant &idLoteAbate)
{
    Query maiores(dm, QStringLiteral("SELECT MAX(CARCACA1) AS MAIOR1, MAX(CARCACA2) AS MAIOR2 "
                                     "FROM zepra_pec.carcaca_pesagem /*PRG# 7184*/ WHERE ID_LOTE_ABATE = :ID_LOTE_ABATE"));
    maiores.bind(QStringLiteral("ID_LOTE_ABATE"), idLoteAbate).exec();
    if (!maiores.next())
        return 0;
    // Highest values of 7 and 8 give 8. In an empty lot MAX yields nulls, which convert to 0.
    return std::max(maiores.value(QStringLiteral("MAIOR1")).toLongLong(),
                    maiores.value(QStringLiteral("MAIOR2")).toLongLong());
}

void NumeracaoLote::commit()
{
    m_unidade.commit();
}
