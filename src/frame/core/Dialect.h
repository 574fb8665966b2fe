#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// Everything that differs between the databases the module runs on.
//
// Statements are written once, in SQL that SQLite, PostgreSQL and Oracle all
// accept, with a few markers in braces for what they spell differently:
//
//   {dual}            the one-row table a SELECT of expressions needs (Oracle only)
//   {agora}           the server's current date and time
//   {hoje}            the server's current date, at midnight
//   {usuario}         the session's database user
//   {empresa_atual}   the session's current company (ZEPRA.PKG_ZEPRA.Get_Empresa)
//   {data:EXPR}       EXPR truncated to its date, at midnight
//   {texto:EXPR}      EXPR as text (for comparing any column with a text)
//   {rowid}           the row's address as a column named ROWID (a table's row)
//   {dias:EXPR,N}     EXPR plus N days (N an expression or a bound parameter)
//   {junta:EXPR}      aggregate: the texts of EXPR joined by ", " in the order of EXPR
//                     (written over a subquery ordered by EXPR)
//   {do_usuario:EXPR} EXPR names the session's user (user names match in any case)
//   {bloqueia}        at the end of a select: locks the rows it reads until the unit
//                     ends (FOR UPDATE); nothing on SQLite, where a unit begun with
//                     write intent already holds the database's write lock
//
// Query translates every statement once, when it is prepared.
class Dialect
{
public:
    enum class Kind { Sqlite, Postgres, Oracle };

    virtual ~Dialect() = default;

    // The dialect for a Qt SQL driver name ("QSQLITE", "QPSQL", "QOCI").
    static std::unique_ptr<Dialect> forDriver(const QString &driverName);

    virtual Kind kind() const = 0;
    QString name() const;

    // Rewrites the markers of a statement.  Text inside quotes is left alone.
    QString translate(const QString &sql) const;

    // A value as this database binds it (dates and date-times above all).
    virtual QVariant bindValue(const QVariant &value) const { return value; }

    // The statement that returns the next value of a sequence as column
    // SEQUENCIAL.  The name is bound as :sequencia where the database
    // allows it; otherwise it must be a plain (schema-qualified) identifier.
    virtual QString nextValueStatement(const QString &sequence) const = 0;

    // Whether a failed statement's native error code says the object it
    // names (a sequence, a table) does not exist or cannot be a name.
    virtual bool missingObject(const QString &nativeCode) const
    {
        (void)nativeCode;
        return false;
    }

    // Whether the session user holds a role, granted directly; role bound as :ROLE.
    virtual QString hasRoleStatement() const = 0;

    // Whether a failed statement spoils the whole transaction (PostgreSQL);
    // Query then runs each statement of a transaction inside a savepoint,
    // so a failure undoes that statement only, as on Oracle and SQLite.
    virtual bool failedStatementAbortsTransaction() const { return false; }

    // Whether a select may stream its rows while other statements run on the
    // connection.  PostgreSQL's driver streams forward-only results one row
    // at a time and drops them when another statement runs; SQLite keeps a
    // select's read lock on the database files until its last row is
    // fetched, so a select left half read holds off every other station's
    // writes.  On both the rows of a select are read whole when it runs.
    virtual bool streamsRowsAlongsideOtherStatements() const { return true; }

    // The statement that begins a unit of work with write intent, one that
    // must serialise with the other writers from its start; empty when the
    // database's plain begin does as well (PostgreSQL and Oracle: writers
    // there serialise on the rows they lock, {bloqueia}).  SQLite takes the
    // write lock only at a unit's first write, and a unit that has read by
    // then gives up at once with a busy error instead of waiting; BEGIN
    // IMMEDIATE takes it at the start, waiting the connection's busy timeout.
    virtual QString beginWritingStatement() const { return {}; }

    // The statement that begins a unit of reads only, one view of the
    // database for all of its statements; empty when the plain begin gives
    // that view (SQLite: a read transaction reads one state of the file).
    // PostgreSQL's plain begin reads each statement's own moment.  Oracle's
    // would follow the begin (SET TRANSACTION READ ONLY); it has none here,
    // and each of its reads is consistent on its own.
    virtual QString beginReadingStatement() const { return {}; }

    // The declared type of a column of a select's result ("TIMESTAMP",
    // "NUMERIC(10,3)"), where the driver's own field type does not tell it
    // (SQLite reports dates and numbers declared so as text); empty when
    // the column is an expression or the driver's type is to be used.
    virtual QString declaredType(const QSqlQuery &query, int column) const
    {
        (void)query;
        (void)column;
        return {};
    }

    // Whether the server formats label values with its own format masks
    // (TO_CHAR with the masks of the layouts, Oracle); elsewhere the
    // module formats them, with the same result.
    virtual bool formatsLayoutMasks() const { return false; }

    // Statements run when the module opens a connection of its own.
    virtual QStringList afterConnectStatements(const QString &rolePassword) const = 0;

    // Whether the connection is gone after a statement failed (the server
    // stopped, the network cut); a database that never loses its connection
    // (the embedded one) says no.
    virtual bool connectionLost(const QSqlDatabase &db) const
    {
        (void)db;
        return false;
    }

    // Reads what the session of an open connection holds beyond its
    // connection options (the company of the session) and returns what
    // brings a reopened connection to the same state; empty when nothing.
    virtual std::function<void(QSqlDatabase)> sessionRestorer(QSqlDatabase db) const
    {
        (void)db;
        return {};
    }

    // Whether a name is a plain identifier, optionally schema-qualified.
    static bool isPlainIdentifier(const QString &name);

    // A date-time read from any of the databases.
    static QDateTime toDateTime(const QVariant &value);

protected:
    virtual QString marker(const QString &name, const QStringList &args) const = 0;
};
