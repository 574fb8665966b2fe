/*
 * Supplies the SQL that PostgreSQL needs in place of the neutral statements, and judges the state
 * of its connection. marker() gives the text for one marker at a time. The company lives in a
 * setting of the session, which a new connection starts without, so sessionRestorer() reads it
 * beforehand and returns a function that the data module runs after reopening.
 */
#include "PostgresDialect.h"

#include "DatabaseError.h"
#include "ModuleError.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>

// Lowercasing matches the way PostgreSQL folds unquoted names; a sequence created with quoted
// capitals is not found.
QString PostgresDialect::nextValueStatement(const QString &) const
{
    // The name travels as a value; regclass resolves it or fails.
    return QStringLiteral("SELECT nextval(CAST(lower(:sequencia) AS regclass)) AS SEQUENCIAL");
}

QString PostgresDialect::hasRoleStatement() const
{
    // SESSION_USER keeps the login after SET ROLE, whereas CURRENT_USER would by then be
    // zepra_user. The catalogue lists direct grants, so membership through another role gives no
    // row.
    return QStringLiteral("SELECT u.rolname FROM pg_catalog.pg_auth_members m "
                          "JOIN pg_catalog.pg_roles r ON r.oid = m.roleid "
                          "JOIN pg_catalog.pg_roles u ON u.oid = m.member "
                          "WHERE u.rolname = SESSION_USER AND upper(r.rolname) = upper(:ROLE)");
}

QStringList PostgresDialect::afterConnectStatements(const QString &) const
{
    // The application role carries no password here: membership is the grant.
    return {QStringLiteral("SET ROLE zepra_user")};
}

// A marker that needs arguments but gets another number of them falls through to the throw at the
// end, as an unknown name does.
QString PostgresDialect::marker(const QString &name, const QStringList &args) const
{
    if (name == QLatin1String("dual"))
        return {};
    // PostgreSQL takes this time at the start of the transaction, so it stands still within a
    // unit.
    if (name == QLatin1String("agora"))
        return QStringLiteral("LOCALTIMESTAMP(0)");
    if (name == QLatin1String("hoje"))
        return QStringLiteral("CAST(CURRENT_DATE AS TIMESTAMP)");
    if (name == QLatin1String("usuario"))
        return QStringLiteral("upper(SESSION_USER)");
    // The true makes an unknown setting read as NULL instead of failing, and NULLIF covers the
    // empty text, which the cast to INTEGER would reject.
    if (name == QLatin1String("empresa_atual"))
        return QStringLiteral("CAST(NULLIF(current_setting('zepra.empresa', true), '') AS INTEGER)");
    if (name == QLatin1String("texto") && args.size() == 1)
        return QStringLiteral("CAST(%1 AS VARCHAR)").arg(args[0]);
    // Sorts by the value, not by its text: 2 and 10 give "2, 10", where sorting the text would put
    // 10 first.
    if (name == QLatin1String("junta") && args.size() == 1)
        return QStringLiteral("string_agg(CAST(%1 AS VARCHAR), ', ' ORDER BY %1)").arg(args[0]);
    // ctid is the row's physical place and changes when the row is updated, so it must not be kept
    // across an update.
    if (name == QLatin1String("rowid"))
        return QStringLiteral("CAST(ctid AS VARCHAR) AS ROWID");
    if (name == QLatin1String("data") && args.size() == 1)
        return QStringLiteral("date_trunc('day', CAST(%1 AS TIMESTAMP))").arg(args[0]);
    if (name == QLatin1String("dias") && args.size() == 2)
        return QStringLiteral("(CAST(%1 AS TIMESTAMP) + CAST(%2 AS INTEGER) * INTERVAL '1 day')").arg(args[0], args[1]);
    if (name == QLatin1String("bloqueia"))
        return QStringLiteral("FOR UPDATE");
    throw ModuleError(QStringLiteral("Marcador SQL desconhecido: {%1}").arg(name));
}

bool PostgresDialect::missingObject(const QString &nativeCode) const
{
    // SQLSTATE: undefined table, invalid name, undefined schema, not a
    // sequence.
    static const QStringList missing{QStringLiteral("42P01"), QStringLiteral("42602"), QStringLiteral("3F000"),
                                     QStringLiteral("42809")};
    return missing.contains(nativeCode);
}

bool PostgresDialect::connectionLost(const QSqlDatabase &db) const
{
    if (!db.isValid() || !db.isOpen() || !db.driver())
        return true;
    const QVariant handle = db.driver()->handle();
    // With another kind of handle the state cannot be read, so the failure is reported as an
    // ordinary database error.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0)
        return false;
    // The variant holds the pointer itself, so constData() points to a PGconn pointer. PQstatus
    // reads what the client already knows, without a round trip; a break shows only after some
    // call has run into it.
    const auto *connection = *static_cast<PGconn *const *>(handle.constData());
    return !connection || PQstatus(connection) == CONNECTION_BAD;
}

// The company is read now because a broken connection can no longer be asked. An empty function
// means there is nothing to restore.
std::function<void(QSqlDatabase)> PostgresDialect::sessionRestorer(QSqlDatabase db) const
{
    QSqlQuery read(db);
    if (!read.exec(QStringLiteral("SELECT current_setting('zepra.empresa', true)")) || !read.next())
        return {};
    const QString company = read.value(0).toString();
    if (company.isEmpty())
        return {};
    return [company](QSqlDatabase reopened) {
        QSqlQuery set(reopened);
        // The final false makes the setting last for the session instead of ending with the
        // transaction.
        set.prepare(QStringLiteral("SELECT set_config('zepra.empresa', :empresa, false)"));
        set.bindValue(QStringLiteral(":empresa"), company);
        if (!set.exec())
            throw DatabaseError(set.lastError(), set.lastQuery());
    };
}
