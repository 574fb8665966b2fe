#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

// The databases every database test runs against: "sqlite" always, and
// "postgres" when ZEPRA_TEST_PG names a server (./test starts one and sets
// it: "host=127.0.0.1 port=N user=NAME", with the template database
// zepra_template holding the ERP schema).
std::vector<std::string> testBackends();

// A new, empty ERP database with the whole schema, dropped afterwards.
class TestDatabase
{
public:
    explicit TestDatabase(const std::string &backend);
    ~TestDatabase();

    const std::string &backend() const { return m_backend; }
    bool isSqlite() const { return m_backend == "sqlite"; }
    // The spec ErpConnection::open takes, for more connections.
    const QString &spec() const { return m_spec; }
    // The test's main connection.
    QSqlDatabase db() const;
    const QString &connectionName() const { return m_connection; }
    // Another connection to the same database (closed by the destructor).
    QSqlDatabase openAnother(const QString &userName = QStringLiteral("ZEPRA"));

private:
    std::string m_backend;
    QString m_spec;
    QString m_connection;
    QString m_pgName;
    QStringList m_others;
    std::unique_ptr<QTemporaryDir> m_dir;
};
