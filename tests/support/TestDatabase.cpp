/*
 * Creates a throwaway ERP database per TestDatabase and removes it on destruction. SQLite gets a
 * file in a temporary directory and the schema installed into it; PostgreSQL gets a copy of
 * zepra_template, made over a short-lived connection to the server's postgres database.
 * Connections are kept by name, so db() and the destructor look them up instead of holding
 * handles.
 */
#include "TestDatabase.h"

#include "ErpConnection.h"
#include "ErpSchema.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <stdexcept>

namespace {

std::atomic<int> counter{0};

// The process id separates test processes running at once, the counter the names within one:
// test_4711_3, say.
QString uniqueName(const char *prefix)
{
    return QStringLiteral("%1_%2_%3").arg(QLatin1String(prefix)).arg(QCoreApplication::applicationPid()).arg(++counter);
}

QString pgServer()
{
    return qEnvironmentVariable("ZEPRA_TEST_PG");
}

// Runs one statement on the server's maintenance database.
void adminExec(const QString &sql)
{
    const QString name = uniqueName("admin");
    {
        // The handle and the query end with this block, before the connection is closed by name.
        QSqlDatabase admin = ErpConnection::open(QStringLiteral("postgres:%1 dbname=postgres").arg(pgServer()), name);
        QSqlQuery query(admin);
        if (!query.exec(sql))
            throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
    }
    ErpConnection::close(name);
}

} // namespace

std::vector<std::string> testBackends()
{
    std::vector<std::string> backends{"sqlite"};
    if (!pgServer().isEmpty())
        backends.push_back("postgres");
    return backends;
}

TestDatabase::TestDatabase(const std::string &backend) : m_backend(backend), m_connection(uniqueName("test"))
{
    if (isSqlite()) {
        m_dir = std::make_unique<QTemporaryDir>();
        m_spec = QStringLiteral("sqlite:%1/erp.db").arg(m_dir->path());
        QSqlDatabase db = ErpConnection::open(m_spec, m_connection);
        ErpSchema::install(db);
    } else {
        // PostgreSQL folds unquoted names to lower case in SQL but not in dbname, so the name is
        // lower case from the start.
        m_pgName = uniqueName("zt").toLower();
        adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE zepra_template").arg(m_pgName));
        m_spec = QStringLiteral("postgres:%1 dbname=%2").arg(pgServer(), m_pgName);
        ErpConnection::open(m_spec, m_connection);
    }
}

TestDatabase::~TestDatabase()
{
    // PostgreSQL refuses to drop a database that still has connections, so these close first.
    for (const QString &other : m_others)
        ErpConnection::close(other);
    ErpConnection::close(m_connection);
    if (!m_pgName.isEmpty()) {
        try {
            adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_pgName));
        } catch (const std::exception &) {
            // A database left behind goes with the test server.
        }
    }
}

QSqlDatabase TestDatabase::db() const
{
    return QSqlDatabase::database(m_connection, false);
}

QSqlDatabase TestDatabase::openAnother(const QString &userName)
{
    const QString name = uniqueName("other");
    m_others << name;
    return ErpConnection::open(m_spec, name, userName);
}
