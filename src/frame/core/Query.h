#pragma once

#include <QDateTime>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

class TDataModule_Library;

// The one way the module runs SQL.
//
// The statement is translated by the connection's dialect and prepared once;
// values are always bound by name (":name" in the text, bind("name", v)), so
// no value is ever pasted into SQL text.  A Query kept as a member is
// prepared once and executed as often as needed.  Every failure throws
// DatabaseError.
class Query
{
public:
    // On the module's data module (DataModule_Library).
    explicit Query(const QString &sql);
    Query(TDataModule_Library &dataModule, const QString &sql);

    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    Query &bind(const QString &name, const QVariant &value);
    Query &exec();

    // Inside a unit on a database where a failed statement aborts the
    // transaction (PostgreSQL), every statement runs in a savepoint so a
    // failure undoes only itself.  A statement whose failure ends the unit
    // anyway (nothing goes on after it but the rollback) may run without it:
    // one round trip instead of three.
    void setOwnSavepoint(bool ownSavepoint) { m_ownSavepoint = ownSavepoint; }

    bool next();
    bool first() { return m_query.first(); }
    bool isActive() const { return m_query.isActive(); }

    QVariant value(const QString &field) const;
    QVariant value(int index) const { return m_query.value(index); }
    QDateTime dateTime(const QString &field) const;
    bool isNull(const QString &field) const;
    QSqlRecord record() const { return m_query.record(); }
    int rowsAffected() const { return m_query.numRowsAffected(); }

    // The statement as sent to the database.
    const QString &sql() const { return m_sql; }
    QSqlQuery &sqlQuery() { return m_query; }

    // Convenience: the first column of the first row, or a null variant.
    QVariant scalar();

    // Runs a statement that takes no values and cannot be prepared (SET,
    // PRAGMA and the like).
    static void execDirect(TDataModule_Library &dataModule, const QString &sql);

    // The connection is being reopened: the statement and its result go
    // with the old one, the bound values are kept, and the statement is
    // prepared again on the new connection when it next runs.
    void dropPrepared();

private:
    void prepare(TDataModule_Library &dataModule, const QString &sql);
    void prepareStatement();
    [[noreturn]] void fail(const QSqlError &error);

    TDataModule_Library *m_dataModule = nullptr;
    QPointer<TDataModule_Library> m_registeredOn;
    QSqlQuery m_query;
    QString m_sql;
    // The names bound so far, and their values while the statement waits to
    // be prepared again.
    QStringList m_boundNames;
    QVariantList m_keptValues;
    bool m_prepared = false;
    bool m_ownSavepoint = true;
};
