#include "DatabaseError.h"
#include "DatabaseTest.h"
#include "Query.h"
#include "Transaction.h"

#include <QSqlError>
#include <QSqlQuery>

class DataLayerTest : public DatabaseTest
{
};

TEST_P(DataLayerTest, BoundValuesAreNeverSqlText)
{
    exec("INSERT INTO zepra.clausula_in (chave, caracter) VALUES (?, ?)", {1, QStringLiteral("O'Brien; DROP TABLE x")});
    Query q(QStringLiteral("SELECT caracter FROM zepra.clausula_in WHERE caracter = :c"));
    q.bind("c", QStringLiteral("O'Brien; DROP TABLE x")).exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("CARACTER").toString(), QStringLiteral("O'Brien; DROP TABLE x"));
}

TEST_P(DataLayerTest, FailedLastStatementRollsTheUnitBack)
{
    try {
        Transaction unit;
        Query(QStringLiteral("INSERT INTO zepra.clausula_in (chave, numero) VALUES (7, 1)")).exec();
        Query(QStringLiteral("INSERT INTO zepra.clausula_in (chave, numero) VALUES (7, 2)")).exec();
        Query(QStringLiteral("INSERT INTO zepra.tabela_que_nao_existe (x) VALUES (1)")).exec();
        unit.commit();
        FAIL() << "the unit should have failed";
    } catch (const DatabaseError &) {
    }
    EXPECT_FALSE(dataModule->inTransaction());
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra.clausula_in").toInt(), 0);
}

TEST_P(DataLayerTest, NestedGuardJoinsTheOuterUnit)
{
    {
        Transaction outer;
        {
            Transaction inner;
            EXPECT_FALSE(inner.ownsTransaction());
            Query(QStringLiteral("INSERT INTO zepra.clausula_in (chave, numero) VALUES (3, 1)")).exec();
            inner.commit();
        }
        EXPECT_TRUE(dataModule->inTransaction());
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra.clausula_in").toInt(), 0);
}

TEST_P(DataLayerTest, DatesRoundTripAndTruncate)
{
    const QDateTime when(QDate(2026, 12, 15), QTime(13, 45, 10));
    Query(QStringLiteral("INSERT INTO zepra.clausula_in (chave, data) VALUES (1, :d)")).bind("d", when).exec();
    Query q(QStringLiteral("SELECT data FROM zepra.clausula_in WHERE {data:data} = :dia"));
    q.bind("dia", QDate(2026, 12, 15)).exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.dateTime("DATA"), when);
}


TEST_P(DataLayerTest, AFailedStatementInsideAUnitUndoesOnlyItself)
{
    Transaction unit;
    Query(QStringLiteral("INSERT INTO zepra.clausula_in (chave, numero) VALUES (8, 1)")).exec();
    EXPECT_THROW(Query(QStringLiteral("INSERT INTO zepra.clausula_in (chave, numero) VALUES (NULL, 2)")).exec(), DatabaseError);
    // The unit goes on after the caught failure and keeps what came before.
    Query(QStringLiteral("INSERT INTO zepra.clausula_in (chave, numero) VALUES (8, 3)")).exec();
    unit.commit();
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra.clausula_in WHERE chave = 8").toInt(), 2);
}

TEST_P(DataLayerTest, AHalfReadSelectDoesNotHoldOffAnotherStationsWrites)
{
    for (int id = 1; id <= 3; ++id)
        exec("INSERT INTO zepra_pec.qualidade_carcaca (id_qualidade_carcaca, descricao) VALUES (?, 'Q')", {id});
    Query leitura(*dataModule, QStringLiteral("SELECT id_qualidade_carcaca FROM zepra_pec.qualidade_carcaca ORDER BY 1"));
    leitura.exec();
    ASSERT_TRUE(leitura.next());
    // Another station writes and commits while this one has read one row.
    QSqlDatabase outra = database->openAnother();
    QSqlQuery escrita(outra);
    ASSERT_TRUE(escrita.exec("INSERT INTO zepra_pec.qualidade_carcaca (id_qualidade_carcaca, descricao) VALUES (9, 'Outra')"))
        << escrita.lastError().text().toStdString();
    // This station still reads its rows as they were when it asked.
    QList<int> ids{leitura.value(0).toInt()};
    while (leitura.next())
        ids << leitura.value(0).toInt();
    EXPECT_EQ(ids, (QList<int>{1, 2, 3}));
}

// Reads that belong together (figures shown side by side) are read in one
// unit of reads: one moment of the database for all of them, no write
// inside, and a read that fails ends the unit.
TEST_P(DataLayerTest, AUnitOfReadsReadsOneMomentAndTakesNoWrite)
{
    for (int id = 1; id <= 3; ++id)
        exec("INSERT INTO zepra_pec.qualidade_carcaca (id_qualidade_carcaca, descricao) VALUES (?, 'Q')", {id});
    Query contagem(*dataModule, QStringLiteral("SELECT COUNT(*) FROM zepra_pec.qualidade_carcaca"));
    {
        Transaction leitura(*dataModule, Transaction::Intent::Reads);
        EXPECT_EQ(contagem.scalar().toInt(), 3);
        // A side another station stores meanwhile is not half in the view.
        // (The embedded database holds other writers off while the unit
        // reads: they wait for its end.)
        if (!database->isSqlite()) {
            QSqlQuery escrita(database->openAnother());
            ASSERT_TRUE(escrita.exec("INSERT INTO zepra_pec.qualidade_carcaca (id_qualidade_carcaca, descricao) "
                                     "VALUES (9, 'Outra')"))
                << escrita.lastError().text().toStdString();
            contagem.exec();
            EXPECT_EQ(contagem.scalar().toInt(), 3);
        }
        EXPECT_ANY_THROW({ Transaction escrita(*dataModule, Transaction::Intent::Write); });
        leitura.commit();
    }
    EXPECT_FALSE(dataModule->inTransaction());
    contagem.exec();
    EXPECT_EQ(contagem.scalar().toInt(), database->isSqlite() ? 3 : 4);

    // A failed read fails the unit; the connection reads on afterwards.
    try {
        Transaction leitura(*dataModule, Transaction::Intent::Reads);
        Query(*dataModule, QStringLiteral("SELECT x FROM zepra.tabela_que_nao_existe")).exec();
        leitura.commit();
        ADD_FAILURE();
    } catch (const DatabaseError &) {
    }
    EXPECT_FALSE(dataModule->inTransaction());
    contagem.exec();
    EXPECT_GE(contagem.scalar().toInt(), 3);
}

ZEPRA_ON_ALL_DATABASES(DataLayerTest);
