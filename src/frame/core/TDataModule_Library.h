#pragma once

#include "Dialect.h"

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class ErpServerRoutines;
class Query;

// The module's data module: the one database component through which all
// SQL of the module runs (the host's adopted connection), its connection
// parameters, the server routines and the active language.
class TDataModule_Library : public QObject
{
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject *parent = nullptr);
    ~TDataModule_Library() override;

    // The module-wide data module; throws when the module has none.
    static TDataModule_Library &current();

    // Database1: adopts a connection opened by someone else.  Copies of a
    // QSqlDatabase share the one connection; the module never closes it.
    void adopt(const QSqlDatabase &connection);
    void release();
    bool isConnected() const;
    QSqlDatabase database() const;
    const Dialect &dialect() const;

    // The connection parameters, lines of the form name=value.
    QStringList params() const { return m_params; }
    void setParams(const QStringList &lines) { m_params = lines; }
    QString param(const QString &name) const;

    // 1 Portuguese, 2 Spanish, 3 English.
    int language() const { return m_language; }
    void setLanguage(int language);

    ErpServerRoutines &routines() const;
    void setRoutines(std::unique_ptr<ErpServerRoutines> routines);

    // Database1AfterConnect: runs when the module opens a connection of its
    // own.  The role password comes from the deployment setting
    // ZEPRA_ROLE_PASSWORD, never from the program.
    void afterConnect();

    // A connection that goes away (the server restarts, the network is cut)
    // is noticed on the statement that fails: the unit in course is lost
    // (ConexaoPerdida; its guard rolls back) and the host's connection is
    // reopened, with the same settings and the session restored, before the
    // next statement that runs outside a unit.  Statements of the module's
    // Query objects are prepared again on the new connection when they next
    // run.
    void ensureConnection();
    // After a failed statement: whether the connection has gone (it is then
    // marked lost).
    bool noteFailure();
    bool connectionLost() const { return m_lost; }
    // The operator's text for a lost connection (never with the password).
    QString lostConnectionText() const;
    // The Query objects on this connection, prepared again after a reopen.
    void registerQuery(Query *query);
    void unregisterQuery(Query *query);
    // Changes whenever the connection does (adopted, released, reopened):
    // statements kept by others are prepared again when it has changed.
    quint64 connectionSerial() const { return m_connectionSerial; }

    // The transaction the Transaction guards share.  With write intent the
    // unit begins with the dialect's beginWritingStatement() when it has one.
    // A unit of reads only gives its statements no savepoint of their own:
    // a read that fails fails the unit, which has nothing to keep.
    enum class Unit { Plain, Write, Reads };
    bool inTransaction() const { return m_inTransaction; }
    void beginTransaction(Unit unit = Unit::Plain);
    bool readsOnly() const { return m_inTransaction && m_readsOnly; }
    // Whether the active unit serialises with the other writers: begun with
    // write intent, or on a database whose plain begin does as well.
    bool serialisesWriters() const;
    void commitTransaction();
    void rollbackTransaction();

    // A write that must outlast the unit it happens in, as the ERP's log
    // routines do (they write in a transaction of their own): outside a unit
    // it runs at once; inside one it waits for the unit's end and runs
    // joined to it when it commits, or in a unit of its own right after a
    // rollback.  The module still opens no connection of its own.
    void writeSurvivingRollback(std::function<void()> write);

Q_SIGNALS:
    void languageChanged(int language);
    // Every statement a Query prepares on this connection, as sent (for tracing).
    void statementPrepared(const QString &sql);
    // The connection was lost / reopened.
    void connectionLostNoticed();
    void connectionReopened();

private:
    void reopen();
    QString connectionName() const;

    QSqlDatabase m_database;
    std::function<void(QSqlDatabase)> m_restoreSession;
    std::vector<Query *> m_queries;
    bool m_lost = false;
    quint64 m_connectionSerial = 0;
    std::unique_ptr<Dialect> m_dialect;
    std::unique_ptr<ErpServerRoutines> m_routines;
    QStringList m_params;
    int m_language = 1;
    bool m_inTransaction = false;
    bool m_writeIntent = false;
    bool m_readsOnly = false;
    std::vector<std::function<void()>> m_survivingWrites;
};

// The module-wide data module (null before the module is loaded and after LibExit).
extern TDataModule_Library *DataModule_Library;
