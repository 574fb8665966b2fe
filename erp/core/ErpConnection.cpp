/*
 * Turns a spec string into a named Qt connection, over SQLite files or a PostgreSQL server, and
 * keeps the session's company where each engine can hold it: a temporary table on SQLite, the
 * setting zepra.empresa on PostgreSQL. open() picks the engine by the spec's prefix and starts the
 * session at company 1. setCompany() and company() then look at the driver name to reach the same
 * place. Failures are thrown, except in hasSchema(), which answers false.
 */
#include "ErpConnection.h"

#include "DatabaseError.h"
#include "ErpSchema.h"
#include "OpcoesPostgres.h"
#include "ModuleError.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

void execOrThrow(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql))
        throw DatabaseError(query.lastError(), sql);
}

QSqlDatabase openSqlite(const QString &path, const QString &name, const QString &userName)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw ModuleError(QStringLiteral("Não foi possível criar a pasta %1.").arg(info.absolutePath()));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(info.absoluteFilePath());
    // Waits up to 10 seconds for another connection's lock before a statement fails as busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open()) {
        const QSqlError error = db.lastError();
        // The handle must be let go before removeDatabase(), or Qt finds the connection still in
        // use; the error is copied first because it goes with the handle.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw DatabaseError(error, path);
    }
    QSqlQuery query(db);
    // The rollback journal keeps a transaction over several attached files atomic.
    execOrThrow(query, QStringLiteral("PRAGMA journal_mode = DELETE"));
    // SQLite leaves foreign keys unchecked unless each connection asks for them.
    execOrThrow(query, QStringLiteral("PRAGMA foreign_keys = ON"));
    // For /dados/planta.db, a schema zepra_pec is the file /dados/planta.db.zepra_pec, created by
    // SQLite when missing.
    for (const QString &schema : ErpSchema::schemas()) {
        query.prepare(QStringLiteral("ATTACH DATABASE :file AS %1").arg(schema));
        query.bindValue(QStringLiteral(":file"), info.absoluteFilePath() + QLatin1Char('.') + schema);
        if (!query.exec())
            throw DatabaseError(query.lastError(), query.lastQuery());
        execOrThrow(query, QStringLiteral("PRAGMA %1.journal_mode = DELETE").arg(schema));
    }
    execOrThrow(query, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS sessao_erp (empresa INTEGER, usuario VARCHAR(100))"));
    // Leaves exactly one row: company() reads the first and setCompany() updates without a WHERE.
    execOrThrow(query, QStringLiteral("DELETE FROM temp.sessao_erp"));
    query.prepare(QStringLiteral("INSERT INTO temp.sessao_erp (empresa, usuario) VALUES (1, :usuario)"));
    query.bindValue(QStringLiteral(":usuario"), userName.toUpper());
    if (!query.exec())
        throw DatabaseError(query.lastError(), query.lastQuery());
    if (ErpConnection::hasSchema(db))
        ErpSchema::prepareSession(db);
    return db;
}

QSqlDatabase openPostgres(const QString &options, const QString &name)
{
    const OpcoesPostgres spec(options);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    // The password comes from the password file or the environment
    // (PGPASSFILE, PGPASSWORD), read by the client library itself.
    spec.aplica(db);
    if (!db.open()) {
        const QString reason = db.lastError().databaseText().trimmed();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw ModuleError(QStringLiteral("Não foi possível conectar ao banco de dados \"%1\" em %2 como %3: %4")
                              .arg(spec.banco(), spec.servidor(), spec.valor(QStringLiteral("user")), reason));
    }
    QSqlQuery query(db);
    // The last argument, false, makes the setting outlive the transaction and last for the
    // session.
    execOrThrow(query, QStringLiteral("SELECT set_config('zepra.empresa', '1', false)"));
    return db;
}

} // namespace

QSqlDatabase ErpConnection::open(const QString &spec, const QString &connectionName, const QString &userName)
{
    if (spec.startsWith(QLatin1String("sqlite:")))
        return openSqlite(spec.mid(7), connectionName, userName);
    if (spec.startsWith(QLatin1String("postgres:")))
        return openPostgres(spec.mid(9), connectionName);
    throw ModuleError(QStringLiteral("Banco de dados inválido: \"%1\" (use sqlite:ARQUIVO ou postgres:OPÇÕES).").arg(spec));
}

// The answer is whether the query runs, not the count, so an empty table gives true and an error
// of another kind gives false. On PostgreSQL a failure inside a transaction aborts it, so call
// this outside one.
bool ErpConnection::hasSchema(QSqlDatabase db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("SELECT count(*) FROM zepra.config_zepra"));
}

void ErpConnection::setCompany(QSqlDatabase db, int company)
{
    QSqlQuery query(db);
    if (db.driverName() == QLatin1String("QSQLITE")) {
        query.prepare(QStringLiteral("UPDATE temp.sessao_erp SET empresa = :empresa"));
        query.bindValue(QStringLiteral(":empresa"), company);
    } else {
        query.prepare(QStringLiteral("SELECT set_config('zepra.empresa', CAST(:empresa AS VARCHAR), false)"));
        query.bindValue(QStringLiteral(":empresa"), QString::number(company));
    }
    if (!query.exec())
        throw DatabaseError(query.lastError(), query.lastQuery());
}

int ErpConnection::company(QSqlDatabase db)
{
    QSqlQuery query(db);
    // On PostgreSQL a missing setting reads as NULL and NULLIF makes an empty one NULL too, since
    // casting '' to INTEGER would fail; NULL then becomes 0.
    const QString sql = db.driverName() == QLatin1String("QSQLITE")
                            ? QStringLiteral("SELECT empresa FROM temp.sessao_erp")
                            : QStringLiteral("SELECT CAST(NULLIF(current_setting('zepra.empresa', true), '') AS INTEGER)");
    if (!query.exec(sql))
        throw DatabaseError(query.lastError(), sql);
    return query.next() ? query.value(0).toInt() : 0;
}

void ErpConnection::close(const QString &connectionName)
{
    {
        // The inner block destroys the handle before removeDatabase(); false keeps database() from
        // reopening a closed connection.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}
