/*
 * Loads the lots of one company and date from the test database and moves a current row over them,
 * counting the moves. Every move works on the index atual, which is -1 when nothing was loaded.
 */
#include "ListaLotesFalsa.h"

#include "Query.h"

void ListaLotesFalsa::carrega(int codigoEmpresa, const QDate &dataAbate)
{
    empresa = codigoEmpresa;
    data = dataAbate;
    lotes.clear();
    // A lot without pens counts 0 head instead of null. The id settles the order of lots with
    // equal sequences.
    Query q(QStringLiteral("SELECT L.ID_LOTE_ABATE, L.SEQUENCIA, OC.ID_ENTIDADE_ACESSOR,"
                           " (SELECT COALESCE(SUM(LC.QUANTIDADE), 0) FROM zepra_pec.lote_abate_curral LC"
                           "   WHERE LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE) AS CABECAS"
                           " FROM zepra_pec.lote_abate L"
                           " JOIN zepra_pec.ordem_compra_gado OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                           " WHERE OC.CODIGO_EMPRESA = :EMPRESA AND {data:L.DATA} = :DATA"
                           " ORDER BY L.SEQUENCIA, L.ID_LOTE_ABATE"));
    q.bind(QStringLiteral("EMPRESA"), empresa).bind(QStringLiteral("DATA"), data).exec();
    while (q.next())
        lotes.append({q.value(0), q.value(QStringLiteral("CABECAS")).toInt(), q.value(1), q.value(2)});
    atual = lotes.isEmpty() ? -1 : 0;
}

int ListaLotesFalsa::indice(const QVariant &id) const
{
    for (int i = 0; i < lotes.size(); ++i) {
        // Both sides are compared as numbers, so an id matches whatever variant type the driver
        // returned.
        if (lotes[i].id.toDouble() == id.toDouble())
            return i;
    }
    return -1;
}

bool ListaLotesFalsa::moveParaLote(const QVariant &id)
{
    const int i = indice(id);
    if (i < 0)
        return false;
    atual = i;
    ++movimentos;
    return true;
}

bool ListaLotesFalsa::proximoLote()
{
    // Counted before the end check, so a refused advance counts too, unlike a refused
    // moveParaLote().
    ++movimentos;
    if (atual + 1 >= lotes.size())
        return false;
    ++atual;
    return true;
}
