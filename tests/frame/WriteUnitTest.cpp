#include "DatabaseTest.h"
#include "Dialect.h"
#include "ModuleError.h"
#include "Query.h"
#include "Transaction.h"

#include <QSqlQuery>

class WriteUnitTest : public DatabaseTest
{
protected:
    void TearDown() override
    {
        m_other = QSqlDatabase();
        DatabaseTest::TearDown();
    }

    // Whether another connection, which does not wait for locks, can write now.
    bool anotherConnectionWrites()
    {
        if (!m_other.isValid()) {
            m_other = database->openAnother();
            QSqlQuery q(m_other);
            EXPECT_TRUE(database->isSqlite() ? q.exec("PRAGMA busy_timeout = 0") : q.exec("SET lock_timeout = 1"));
        }
        QSqlQuery q(m_other);
        return q.exec("INSERT INTO zepra.clausula_in (chave, numero) VALUES (99, 1)");
    }

    QSqlDatabase m_other;
};

TEST_P(WriteUnitTest, AWriteUnitSerialisesWritersFromItsStart)
{
    // Nothing has run in the unit yet: only SQLite's write intent already
    // holds the other writers off (PostgreSQL serialises on locked rows).
    struct Case {
        Transaction::Intent intent;
        bool othersWrite;
    };
    for (const Case &c : {Case{Transaction::Intent::Plain, true},
                          Case{Transaction::Intent::Write, !database->isSqlite()}}) {
        SCOPED_TRACE(int(c.intent));
        Transaction unit(*dataModule, c.intent);
        EXPECT_TRUE(unit.ownsTransaction());
        EXPECT_EQ(anotherConnectionWrites(), c.othersWrite);
        Query(QStringLiteral("INSERT INTO zepra.clausula_in (chave, numero) VALUES (5, 1)")).exec();
        unit.commit();
    }
    EXPECT_FALSE(dataModule->inTransaction());
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra.clausula_in WHERE chave = 5").toInt(), 2);
    EXPECT_TRUE(anotherConnectionWrites());
}

TEST_P(WriteUnitTest, AWriteGuardJoinsAnOuterUnitThatSerialisesWriters)
{
    struct Case {
        Transaction::Intent outer;
        bool joins;
    };
    // A plain SQLite unit took no write lock at its start and cannot take it
    // later without risking a busy error: the write guard refuses to join it.
    for (const Case &c : {Case{Transaction::Intent::Write, true},
                          Case{Transaction::Intent::Plain, !database->isSqlite()}}) {
        SCOPED_TRACE(int(c.outer));
        {
            Transaction outer(*dataModule, c.outer);
            Query(QStringLiteral("INSERT INTO zepra.clausula_in (chave, numero) VALUES (6, 1)")).exec();
            if (c.joins) {
                Transaction inner(*dataModule, Transaction::Intent::Write);
                EXPECT_FALSE(inner.ownsTransaction());
                Query(QStringLiteral("INSERT INTO zepra.clausula_in (chave, numero) VALUES (6, 2)")).exec();
                inner.commit();
            } else {
                EXPECT_THROW({ Transaction inner(*dataModule, Transaction::Intent::Write); }, ModuleError);
            }
            EXPECT_TRUE(dataModule->inTransaction());
            // The outer unit decides: it ends without commit here.
        }
        EXPECT_FALSE(dataModule->inTransaction());
        EXPECT_EQ(scalar("SELECT count(*) FROM zepra.clausula_in").toInt(), 0);
    }
}

ZEPRA_ON_ALL_DATABASES(WriteUnitTest);

TEST(DialectTest, WriteIntentAndRowLockSpellings)
{
    struct Case {
        const char *driver;
        QString begin;
        QString select;
    };
    const QString sql = QStringLiteral("SELECT k FROM t WHERE k = :k {bloqueia}");
    for (const Case &c : {Case{"QSQLITE", QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("SELECT k FROM t WHERE k = :k ")},
                          Case{"QPSQL", QString(), QStringLiteral("SELECT k FROM t WHERE k = :k FOR UPDATE")},
                          Case{"QOCI", QString(), QStringLiteral("SELECT k FROM t WHERE k = :k FOR UPDATE")}}) {
        SCOPED_TRACE(c.driver);
        const auto dialect = Dialect::forDriver(QLatin1String(c.driver));
        EXPECT_EQ(dialect->beginWritingStatement(), c.begin);
        EXPECT_EQ(dialect->translate(sql), c.select);
    }
}
