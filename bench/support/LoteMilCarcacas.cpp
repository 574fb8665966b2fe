/*
 * Adds carcasses and their slaughter register rows to an open lot, leaving the rows already there
 * untouched. Reference ids and the next free numbers are read before the transaction; the loop
 * then derives every new row from its counter, so the same starting data gives the same rows.
 * Statistics are refreshed after the commit.
 */
#include "LoteMilCarcacas.h"

#include "Query.h"
#include "Transaction.h"

#include <QDate>
#include <QList>

namespace {

// Keeps just the first column of each row, in the order of the statement; the ORDER BY in the
// callers makes the cycling below repeatable.
QList<QVariant> coluna(TDataModule_Library &dm, const QString &sql)
{
    Query q(dm, sql);
    q.exec();
    QList<QVariant> valores;
    while (q.next())
        valores << q.value(0);
    return valores;
}

} // namespace

// Each reference table must have a row, since its size is a divisor in the loop.
QVariant carregaLoteCarcacas(TDataModule_Library &dm, int carcacas, const QString &terminal)
{
    const QVariant lote = Query(dm, "SELECT MIN(L.ID_LOTE_ABATE) FROM zepra_pec.lote_abate L WHERE L.DATA_ENCERRAMENTO IS NULL "
                                    "AND EXISTS (SELECT 1 FROM zepra_pec.lote_abate_curral C WHERE C.ID_LOTE_ABATE = L.ID_LOTE_ABATE)")
                              .scalar();
    const QList<QVariant> especies = coluna(dm, QStringLiteral("SELECT ID_ESPECIE_GADO FROM zepra_pec.especie_gado ORDER BY 1"));
    const QList<QVariant> classes =
        coluna(dm, QStringLiteral("SELECT ID_CLASSIFICACAO_PESAGEM FROM zepra_pec.classificacao_pesagem ORDER BY 1"));
    const QList<QVariant> tipos = coluna(dm, QStringLiteral("SELECT ID_TIPIFICACAO_GADO FROM zepra_pec.tipificacao_gado ORDER BY 1"));
    const QList<QVariant> qualidades =
        coluna(dm, QStringLiteral("SELECT ID_QUALIDADE_CARCACA FROM zepra_pec.qualidade_carcaca ORDER BY 1"));
    // The maxima are read once and counted up in memory, so nothing else may insert into these
    // tables until the commit. On an empty table COALESCE makes the first id 1.
    const QVariant base = Query(dm, "SELECT COALESCE(MAX(ID_CARCACA_PESAGEM), 0) + 1 FROM zepra_pec.carcaca_pesagem").scalar();
    const QVariant registro = Query(dm, "SELECT COALESCE(MAX(ID_REGISTRO_ABATE), 0) + 1 FROM zepra_pec.registro_abate").scalar();
    // Side numbers continue within the lot: if its highest CARCACA2 is 40, the first new carcass
    // gets 41 and 42, the next 43 and 44.
    const QVariant lado = Query(dm, "SELECT COALESCE(MAX(CARCACA2), 0) + 1 FROM zepra_pec.carcaca_pesagem WHERE ID_LOTE_ABATE = :l")
                              .bind("l", lote)
                              .scalar();

    Transaction unit(dm);
    Query carcaca(dm, "INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1, "
                      "peso2, id_especie_gado, id_classificacao_pesagem, id_tipificacao_gado, id_qualidade_carcaca, "
                      "nome_terminal, percentual_desconto_peso) "
                      "VALUES (:id, :lote, :c1, :c2, :p1, :p2, :especie, :classe, :tipo, :qualidade, :terminal, :desconto)");
    Query animal(dm, "INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, "
                     "id_carcaca_pesagem) VALUES (:id, :lote, :data, :seq, :carcaca)");
    for (int c = 0; c < carcacas; ++c) {
        const qlonglong id = base.toLongLong() + c;
        const int primeiro = lado.toInt() + 2 * c;
        // Carcasses 0, 4, 8 and so on get the 1.25 discount; the others bind a null. The weights
        // repeat with periods 61 and 53, so c = 61 weighs 105.5 and 111.
        carcaca.bind("id", id).bind("lote", lote).bind("c1", primeiro).bind("c2", primeiro + 1)
            .bind("p1", 105.5 + c % 61).bind("p2", 103.0 + c % 53)
            .bind("especie", especies[c % especies.size()]).bind("classe", classes[c % classes.size()])
            .bind("tipo", tipos[c % tipos.size()]).bind("qualidade", qualidades[c % qualidades.size()])
            .bind("terminal", terminal).bind("desconto", c % 4 == 0 ? QVariant(1.25) : QVariant())
            .exec();
        // The sequence falls as the carcass id rises (100000, 99999, ...), so ordering by one
        // gives the reverse of the other.
        animal.bind("id", registro.toLongLong() + c).bind("lote", lote).bind("data", QDate::currentDate())
            .bind("seq", 100000 - c).bind("carcaca", id).exec();
    }
    unit.commit();
    Query::execDirect(dm, "ANALYZE");
    return lote;
}
