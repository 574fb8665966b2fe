/*
 * Rewrites one open lot of an already filled plant so that a benchmark has a known number of
 * carcasses to work on. The lot and the reference rows are read through linhas first; then one
 * transaction clears the lot's old carcasses, enlarges its pens and inserts the new ones. The
 * planner statistics are refreshed last, once the new rows are committed.
 */
#include "LoteBench.h"

#include "Query.h"
#include "Transaction.h"

#include <QList>

namespace LoteBench {

QList<QVariantList> linhas(TDataModule_Library &dm, const QString &sql)
{
    Query q(dm, sql);
    q.exec();
    QList<QVariantList> out;
    while (q.next()) {
        QVariantList linha;
        for (int i = 0; i < q.record().count(); ++i)
            linha << q.value(i);
        out << linha;
    }
    return out;
}

// Replaces the lot's carcasses instead of adding to them, so a second call on the same lot can use
// the fixed ids from 80000000 again. Classes, typifications and qualities need at least one row
// each, because their sizes are the divisors in the loop.
QVariant carcacas(TDataModule_Library &dm, int quantidade, const QString &estacao)
{
    const QVariant lote = Query(dm, "SELECT MIN(L.ID_LOTE_ABATE) FROM zepra_pec.lote_abate L WHERE L.DATA_ENCERRAMENTO IS NULL "
                                    "AND EXISTS (SELECT 1 FROM zepra_pec.lote_abate_curral LC "
                                    "WHERE LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE)")
                              .scalar();
    const QList<QVariantList> classes = linhas(
        dm, "SELECT C.ID_CLASSIFICACAO_PESAGEM, C.ID_ESPECIE_GADO, E.PESAGEM FROM zepra_pec.classificacao_pesagem C "
            "JOIN zepra_pec.especie_gado E ON E.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO ORDER BY 1");
    const QList<QVariantList> destinos = linhas(dm, "SELECT ID_TIPIFICACAO_GADO FROM zepra_pec.tipificacao_gado ORDER BY 1");
    const QList<QVariantList> qualidades = linhas(dm, "SELECT ID_QUALIDADE_CARCACA FROM zepra_pec.qualidade_carcaca ORDER BY 1");
    Transaction unit(dm);
    // The register rows let go of the carcasses before the delete, or they would refer to rows
    // that no longer exist.
    Query(dm, "UPDATE zepra_pec.registro_abate SET id_carcaca_pesagem = NULL WHERE id_lote_abate = :l").bind("l", lote).exec();
    Query(dm, "DELETE FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = :l").bind("l", lote).exec();
    Query(dm, "UPDATE zepra_pec.lote_abate_curral SET quantidade = :q WHERE id_lote_abate = :l")
        .bind("q", quantidade * 2 + 100)
        .bind("l", lote)
        .exec();
    Query carcaca(dm, "INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1, "
                      "peso2, id_especie_gado, id_classificacao_pesagem, id_tipificacao_gado, id_qualidade_carcaca, "
                      "nome_terminal, impresso) "
                      "VALUES (:id, :lote, :c1, :c2, :p1, :p2, :especie, :classe, :destino, :qualidade, :estacao, 1)");
    for (int c = 0; c < quantidade; ++c) {
        // Each list is cycled by its own size: with 5 classes, c = 7 takes classes[2]. A class
        // whose species has PESAGEM 'U' gets 0 as its second weight.
        const QVariantList &classe = classes[c % classes.size()];
        const bool unica = classe[2].toString() == QLatin1String("U");
        // For c = 3 the sides are 20007 and 20008, and the first weight is 110 + 3 + 0.5 = 113.5.
        carcaca.bind("id", qlonglong(80000000) + c).bind("lote", lote).bind("c1", 20001 + 2 * c).bind("c2", 20002 + 2 * c)
            .bind("p1", 110 + c % 37 + 0.5 * (c % 2)).bind("p2", unica ? 0 : 108 + c % 29).bind("especie", classe[1])
            .bind("classe", classe[0]).bind("destino", destinos[c % destinos.size()][0])
            .bind("qualidade", qualidades[c % qualidades.size()][0]).bind("estacao", estacao)
            .exec();
    }
    unit.commit();
    // A plant's database has its statistics kept up to date (autovacuum on
    // PostgreSQL, ANALYZE run by the administrator on SQLite).
    Query::execDirect(dm, "ANALYZE");
    return lote;
}

} // namespace LoteBench
