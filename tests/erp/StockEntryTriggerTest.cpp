/*
 * Checks that storing a side's weight makes the database post one entry in conta_corrente_produto
 * and write that entry's number back to the carcass row. The fixture builds the rows a carcass
 * refers to, from company to species, and entries counts what was posted. The tests cover weights
 * that arrive one by one, both at once, and over a second connection.
 */
#include "DatabaseTest.h"

#include <QSqlError>
#include <QSqlQuery>

// A stored side gets its stock current-account entry from the database.
class StockEntryTriggerTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        exec("INSERT INTO zepra_fis.empresa (codigo_empresa, nome) VALUES (1, 'Frigorífico')");
        exec("INSERT INTO zepra_ven.entidade (id_entidade, nome) VALUES (1, 'Pecuarista')");
        exec("INSERT INTO zepra_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_entidade_proprietario) VALUES (1, 1, 1)");
        exec("INSERT INTO zepra_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, data) VALUES (1, 1, ?)", {QDate(2026, 12, 15)});
        exec("INSERT INTO zepra_ven.produto (sequencial_produto, descricao) VALUES (77, 'Meia carcaça')");
        // Species 3 points to product 77, which is where the entry's product comes from; the
        // carcass row names only the species.
        exec("INSERT INTO zepra_pec.especie_gado (id_especie_gado, descricao, pesagem, sequencial_produto) VALUES (3, 'Boi', 'D', 77)");
    }

    // The condition is joined into the SQL as text, so pass fixed conditions only; the default
    // counts all entries.
    int entries(const QString &condition = QStringLiteral("1 = 1"))
    {
        return scalar("SELECT count(*) FROM zepra_ven.conta_corrente_produto WHERE " + condition).toInt();
    }
};

TEST_P(StockEntryTriggerTest, EachStoredSideGetsOneEntry)
{
    exec("INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1, peso2,"
         " id_especie_gado, codigo_almoxarifado) VALUES (10, 1, 1, 2, 0, 0, 3, 5)");
    // Weights of 0 count as not yet weighed, so the insert alone posts nothing.
    EXPECT_EQ(entries(), 0);

    exec("UPDATE zepra_pec.carcaca_pesagem SET peso1 = 131.5 WHERE id_carcaca_pesagem = 10");
    EXPECT_EQ(entries("banda = 1 AND peso = 131.5 AND sequencial_produto = 77 AND id_carcaca_pesagem = 10"), 1);
    // The carcass keeps the number of its entry, one column per side.
    EXPECT_FALSE(scalar("SELECT sequencial_conta_corrente1 FROM zepra_pec.carcaca_pesagem").isNull());

    exec("UPDATE zepra_pec.carcaca_pesagem SET peso2 = 129 WHERE id_carcaca_pesagem = 10");
    EXPECT_EQ(entries("banda = 2 AND peso = 129"), 1);
    EXPECT_EQ(entries(), 2);
    // Follows the second link to its entry, so a number written to the wrong side's column would
    // give 0 here.
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra_pec.carcaca_pesagem c JOIN zepra_ven.conta_corrente_produto e "
                     "ON e.sequencial_conta_corrente = c.sequencial_conta_corrente2 WHERE e.banda = 2").toInt(), 1);

    // Touching the weights again posts nothing twice.
    exec("UPDATE zepra_pec.carcaca_pesagem SET peso1 = 131.5, peso2 = 129 WHERE id_carcaca_pesagem = 10");
    // Both sides already have their entry, so writing the same weights again must leave the count
    // at 2.
    EXPECT_EQ(entries(), 2);
}

TEST_P(StockEntryTriggerTest, ARecordInsertedWithBothWeightsPostsBothSides)
{
    exec("INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1, peso2,"
         " id_especie_gado) VALUES (11, 1, 3, 4, 120, 118, 3)");
    EXPECT_EQ(entries(), 2);
    // Two equal numbers would mean that both sides point to one entry.
    EXPECT_NE(scalar("SELECT sequencial_conta_corrente1 FROM zepra_pec.carcaca_pesagem").toLongLong(),
              scalar("SELECT sequencial_conta_corrente2 FROM zepra_pec.carcaca_pesagem").toLongLong());
}

TEST_P(StockEntryTriggerTest, ASecondConnectionPostsToo)
{
    // The posting must not depend on anything set up only on the fixture's own connection.
    QSqlDatabase other = database->openAnother();
    QSqlQuery q(other);
    ASSERT_TRUE(q.exec("INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, peso1, peso2,"
                       " id_especie_gado) VALUES (12, 1, 5, 100, 0, 3)"))
        << q.lastError().text().toStdString();
    // Only the first side has a weight, so one entry is due, and it is counted from the fixture's
    // connection.
    EXPECT_EQ(entries(), 1);
}

ZEPRA_ON_ALL_DATABASES(StockEntryTriggerTest);
