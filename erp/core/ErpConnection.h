#pragma once

#include <QSqlDatabase>
#include <QString>

// Opens a connection to an ERP stand-in database the way the ERP host does.
//
// A database is named by a spec:
//   sqlite:PATH                 PATH is the main file; each ERP schema is the
//                               file PATH.<schema> beside it, attached under
//                               the schema's name
//   postgres:KEY=VALUE ...      host, port, dbname, user and the client
//                               options of OpcoesPostgres (password
//                               file, TLS, timeouts); the password never in
//                               the spec
//
// On SQLite the session's company and user live in the connection's
// temporary table sessao_erp, which open() creates.
class ErpConnection
{
public:
    // Opens (and for SQLite creates the files of) the database; throws ModuleError.
    static QSqlDatabase open(const QString &spec, const QString &connectionName,
                             const QString &userName = QStringLiteral("ZEPRA"));

    // Whether the database has the ERP tables already.
    static bool hasSchema(QSqlDatabase db);
    // The session's current company ({empresa_atual}): set / read.
    static void setCompany(QSqlDatabase db, int company);
    static int company(QSqlDatabase db);

    // Closes and removes a connection opened by open().
    static void close(const QString &connectionName);
};
