/*
 * Prepares a database for the benchmarks: the connection is handed to the data module, the demo
 * plant is filled for today, and a big day is optionally laid on top. The extra lots hang on a
 * purchase order and a receipt item that the demo plant brings, so the filling has to come first.
 */
#include "PlantaBench.h"

#include "ErpDemoPlant.h"
#include "Query.h"
#include "StandInServerRoutines.h"
#include "Transaction.h"

// The database member is declared before the data module, so it exists when its connection is
// adopted here and outlives the module on destruction.
PlantaBench::PlantaBench(const std::string &backend, bool diaGrande) : database(backend)
{
    dataModule.adopt(database.db());
    dataModule.setRoutines(std::make_unique<StandInServerRoutines>(dataModule));
    ErpDemoPlant(dataModule).fill(QDate::currentDate());
    if (diaGrande)
        acrescentaLotes(200, 40);
}

// Can run once per database, because the lot ids always start at 900000.
void PlantaBench::acrescentaLotes(int lotes, int pesadas)
{
    Transaction unit(dataModule);
    const QVariant ordem = Query(dataModule, "SELECT MIN(o.id_ordem_compra_gado) FROM zepra_pec.ordem_compra_gado o "
                                             "JOIN zepra_pec.lote_abate l ON l.id_ordem_compra_gado = o.id_ordem_compra_gado "
                                             "WHERE o.id_linha_producao = (SELECT id_linha_producao FROM zepra_pcp.linha_producao "
                                             "ORDER BY descricao LIMIT 1)").scalar();
    const QVariant item = Query(dataModule, "SELECT MIN(i.id_item_recebimento_gado) FROM zepra_pec.item_recebimento_gado i "
                                            "JOIN zepra_pec.recebimento_gado r ON r.id_recebimento_gado = i.id_recebimento_gado "
                                            "WHERE r.id_ordem_compra_gado = :o").bind("o", ordem).scalar();
    // The :data value fills both the lot's date and data_fechamento.
    Query lote(dataModule, "INSERT INTO zepra_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, data, sequencia, numero_lote, "
                           "data_fechamento) "
                           "VALUES (:id, :oc, :data, :seq, :numero, :data)");
    // The pen row takes the lot's id as its own, which works because each lot gets exactly one
    // pen.
    Query curral(dataModule, "INSERT INTO zepra_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, "
                             "id_item_recebimento_gado, numero_curral, quantidade) VALUES (:id, :id, :item, 'B', 60)");
    Query carcaca(dataModule, "INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, "
                              "peso1, peso2) VALUES (:id, :lote, :c1, :c2, 120, 118)");
    for (int i = 0; i < lotes; ++i) {
        // i = 100 gives lot 900100, the one the station benchmark moves to.
        const int id = 900000 + i;
        lote.bind("id", id).bind("oc", ordem).bind("data", QDate::currentDate()).bind("seq", 100 + i)
            .bind("numero", QString::number(id)).exec();
        curral.bind("id", id).bind("item", item).exec();
        // Carcass ids leave room for 100 per lot: lot 900100 with c = 39 gives 90010039 and sides
        // 79 and 80. With pesadas above 100 the ids would run into those of the next lot.
        for (int c = 0; c < pesadas; ++c)
            carcaca.bind("id", qlonglong(id) * 100 + c).bind("lote", id).bind("c1", 2 * c + 1).bind("c2", 2 * c + 2).exec();
    }
    unit.commit();
}
