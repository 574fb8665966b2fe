/*
 * Checks that the database itself fills a lot's data_inicio when the first carcass row is
 * inserted, and leaves it alone on later ones. The fixture stores two lots under one purchase
 * order; carcaca inserts a row and inicio reads back the start.
 */
#include "DatabaseTest.h"

#include "Dialect.h"

#include <QDateTime>

// The stand-in ERP starts a lot's weighing with its first stored carcass.
class LotStartTriggerTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        exec("INSERT INTO zepra_fis.empresa (codigo_empresa, nome) VALUES (1, 'Frigorífico')");
        exec("INSERT INTO zepra_ven.entidade (id_entidade, nome) VALUES (1, 'Pecuarista')");
        exec("INSERT INTO zepra_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_entidade_proprietario) VALUES (1, 1, 1)");
        for (int lote : {1, 2})
            exec("INSERT INTO zepra_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, data) VALUES (?, 1, ?)",
                 {lote, QDate(2026, 12, 15)});
    }

    void carcaca(int id, int lote)
    {
        // The side number follows from the id, so rows never share one: id 1 gives 1, id 2 gives
        // 3.
        exec("INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, peso1, peso2) "
             "VALUES (?, ?, ?, 120.5, 0)",
             {id, lote, 2 * id - 1});
    }

    QDateTime inicio(int lote)
    {
        return Dialect::toDateTime(scalar("SELECT data_inicio FROM zepra_pec.lote_abate WHERE id_lote_abate = ?", {lote}));
    }
};

TEST_P(LotStartTriggerTest, TheFirstStoredCarcassStartsTheLotsWeighing)
{
    // Two seconds of slack on either side allow for a stored time without fractions and for small
    // clock differences.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
    carcaca(1, 1);
    const QDateTime comeco = inicio(1);
    ASSERT_TRUE(comeco.isValid());
    EXPECT_GE(comeco, antes);
    EXPECT_LE(comeco, QDateTime::currentDateTime().addSecs(2));
    EXPECT_TRUE(scalar("SELECT data_inicio FROM zepra_pec.lote_abate WHERE id_lote_abate = 2").isNull());

    // Later carcasses leave the start as it was.
    exec("UPDATE zepra_pec.lote_abate SET data_inicio = ? WHERE id_lote_abate = 1", {QDateTime(QDate(2026, 12, 15), QTime(6, 30))});
    // The start now holds a known 06:30, so a second stamp would show as a changed value.
    carcaca(2, 1);
    EXPECT_EQ(inicio(1), QDateTime(QDate(2026, 12, 15), QTime(6, 30)));
}

ZEPRA_ON_ALL_DATABASES(LotStartTriggerTest);
