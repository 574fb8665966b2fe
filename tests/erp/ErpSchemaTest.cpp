/*
 * Checks the ERP schemas of a test database: the described tables cover the expected schemas,
 * carcass ids drawn from one sequence at the same moment never repeat, and SQLite and PostgreSQL
 * describe alike. takeValues is the shared worker for the id checks. The thread test calls it on
 * two threads, while the process test starts this same binary twice so that SequenceChild calls it
 * in each child. The database spec is handed over by capture to the threads and through
 * ZEPRA_SEQUENCE_CHILD to the processes.
 */
#include "DatabaseTest.h"
#include "ErpConnection.h"
#include "ErpSchema.h"
#include "Query.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <thread>

namespace {

class ErpSchemaTest : public DatabaseTest
{
};

TEST_P(ErpSchemaTest, InstallsEveryErpSchemaWithItsTables)
{
    const auto tables = ErpSchema::describe(database->db());
    QSet<QString> schemas;
    // Keys read "schema.table", so "zepra_pec.lote_abate" yields "zepra_pec", and the set folds
    // the repeats into one entry per schema.
    for (auto it = tables.cbegin(); it != tables.cend(); ++it)
        schemas.insert(it.key().section(QLatin1Char('.'), 0, 0));
    for (const QString &schema : ErpSchema::schemas())
        EXPECT_TRUE(schemas.contains(schema)) << schema.toStdString();
    for (const char *table : {"zepra_pec.carcaca_pesagem", "zepra_pec.registro_abate", "zepra_pec.lote_abate",
                              "zepra_pcp.parametro_balanca", "zepra_mat.integracao_api", "zepra_rh.funcionario"})
        EXPECT_TRUE(tables.contains(QString::fromLatin1(table))) << table;
    EXPECT_TRUE(tables.value(QStringLiteral("zepra_pec.lote_abate")).contains(QStringLiteral("data_encerramento")));
    // The label position view answers.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM zepra.v_posicao_etiqueta")).toInt(), 0);
}

// Takes sequence values on a connection of its own, in the calling thread.
QList<qlonglong> takeValues(const QString &spec, const QString &connection, int count)
{
    QList<qlonglong> values;
    {
        // The handle and the query live in this inner block so that both are gone before the
        // connection is closed by name; Qt expects no live users of a connection that is removed.
        QSqlDatabase db = ErpConnection::open(spec, connection);
        const auto dialect = Dialect::forDriver(db.driverName());
        const QString sequence = QStringLiteral("zepra_pec.sq_carcaca_pesagem");
        const QString sql = dialect->nextValueStatement(sequence);
        QSqlQuery q(db);
        q.prepare(sql);
        for (int i = 0; i < count; ++i) {
            // The name is bound only where the dialect's statement has the placeholder, since a
            // bound value without a matching parameter can make the exec fail.
            if (sql.contains(QLatin1String(":sequencia")))
                q.bindValue(QStringLiteral(":sequencia"), sequence);
            if (!q.exec() || !q.next())
                throw std::runtime_error(q.lastError().text().toStdString());
            values << q.value(0).toLongLong();
            // Ends the result set so that the prepared statement can run again and holds no read
            // open between two values.
            q.finish();
        }
    }
    ErpConnection::close(connection);
    return values;
}

TEST_P(ErpSchemaTest, TwoConnectionsTakingCarcassIdsAtOnceNeverGetTheSameValue)
{
    constexpr int perConnection = 60;
    QList<qlonglong> first, second;
    std::string failure;
    const QString spec = database->spec();
    // Each thread opens a connection under its own name, because a Qt connection belongs to the
    // thread that created it. The catch is needed since an exception leaving a std::thread ends
    // the whole program.
    std::thread a([&] {
        try { first = takeValues(spec, QStringLiteral("seq_a"), perConnection); } catch (const std::exception &e) { failure = e.what(); }
    });
    std::thread b([&] {
        try { second = takeValues(spec, QStringLiteral("seq_b"), perConnection); } catch (const std::exception &e) { failure = e.what(); }
    });
    a.join();
    b.join();
    ASSERT_TRUE(failure.empty()) << failure;
    QSet<qlonglong> all;
    for (qlonglong v : first + second)
        all.insert(v);
    // 60 + 60 gives 120 distinct values; a single id handed to both threads would leave 119.
    EXPECT_EQ(all.size(), 2 * perConnection);
}

// Run as a child process by the test below: takes values from the sequence
// of the database named by ZEPRA_SEQUENCE_CHILD and prints them, one a line.
TEST(SequenceChild, TakesValues)
{
    const QString spec = qEnvironmentVariable("ZEPRA_SEQUENCE_CHILD");
    // In an ordinary run the variable is unset and this test steps aside; it has work only as a
    // child.
    if (spec.isEmpty())
        GTEST_SKIP() << "run by TwoProcessesTakingCarcassIdsAtOnceNeverGetTheSameValue";
    for (qlonglong value : takeValues(spec, QStringLiteral("child"), 60))
        std::printf("value %lld\n", value);
}

TEST_P(ErpSchemaTest, TwoProcessesTakingCarcassIdsAtOnceNeverGetTheSameValue)
{
    QList<QProcess *> children;
    for (int i = 0; i < 2; ++i) {
        auto *child = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZEPRA_SEQUENCE_CHILD"), database->spec());
        child->setProcessEnvironment(env);
        // The filter limits the child to the one test, so it does not start children of its own.
        child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SequenceChild.TakesValues")});
        children << child;
    }
    QSet<qlonglong> all;
    int taken = 0;
    for (QProcess *child : children) {
        ASSERT_TRUE(child->waitForFinished(60000));
        EXPECT_EQ(child->exitCode(), 0);
        for (const QByteArray &line : child->readAllStandardOutput().split('\n')) {
            // The prefix picks the values out of the other text gtest prints: "value 17" gives 17
            // from position 6 on.
            if (line.startsWith("value ")) {
                all.insert(line.mid(6).toLongLong());
                ++taken;
            }
        }
        delete child;
    }
    // The count of lines is checked as well, since children that printed nothing would pass the
    // comparison of distinct values with lines.
    EXPECT_EQ(taken, 120);
    EXPECT_EQ(all.size(), taken);
}

ZEPRA_ON_ALL_DATABASES(ErpSchemaTest);

TEST(ErpSchemaCatalogue, SqliteAndPostgresHoldTheSameTablesAndColumns)
{
    if (qEnvironmentVariableIsEmpty("ZEPRA_TEST_PG"))
        GTEST_SKIP() << "ZEPRA_TEST_PG unset: no PostgreSQL server";
    if (!QCoreApplication::instance()) {
        // QCoreApplication keeps references to argc and argv for its whole life, hence the
        // statics.
        static int argc = 1;
        static char name[] = "erp-tests";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    TestDatabase sqlite("sqlite");
    TestDatabase postgres("postgres");
    const auto left = ErpSchema::describe(sqlite.db());
    const auto right = ErpSchema::describe(postgres.db());
    EXPECT_EQ(left.keys(), right.keys());
    for (auto it = left.cbegin(); it != left.cend(); ++it)
        EXPECT_EQ(it.value(), right.value(it.key())) << it.key().toStdString();
}

} // namespace
