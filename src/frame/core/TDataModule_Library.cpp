/*
 * Holds the module's one database connection, with its dialect, server routines, transaction state
 * and the list of live queries. adopt() takes an open connection and afterConnect() sets up its
 * session; after that each statement passes ensureConnection() before it runs. A failure goes
 * through noteFailure(), which marks the connection lost; the next statement outside a unit
 * reopens it, while one inside a unit is refused until the rollback. Writes that must survive a
 * rollback are held back and run at the end of the unit, whichever way it ends.
 */
#include "TDataModule_Library.h"

#include "CommitIncerto.h"
#include "ConexaoPerdida.h"
#include "DatabaseError.h"
#include "ErpServerRoutines.h"
#include "ModuleError.h"
#include "Query.h"

#include <QDebug>
#include <QSqlError>

#include <algorithm>

TDataModule_Library *DataModule_Library = nullptr;

namespace {

// The driver frees a dropped statement on the server and warns that it
// could not: the server is gone.  Those warnings say nothing; others pass.
QtMessageHandler s_handlerAnterior = nullptr;

// Installed only while reopen() drops the old statements; any other message goes on to the handler
// that was there before.
void semAvisoDeLiberacao(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto)
{
    if (tipo == QtWarningMsg && texto.startsWith(QLatin1String("Unable to free statement")))
        return;
    if (s_handlerAnterior)
        s_handlerAnterior(tipo, contexto, texto);
}

} // namespace

// The first instance becomes the global one and later ones leave it alone; the destructor clears
// the pointer only if it is its own.
TDataModule_Library::TDataModule_Library(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    if (!DataModule_Library)
        DataModule_Library = this;
}

TDataModule_Library::~TDataModule_Library()
{
    if (DataModule_Library == this)
        DataModule_Library = nullptr;
}

TDataModule_Library &TDataModule_Library::current()
{
    if (!DataModule_Library)
        throw ModuleError(QStringLiteral("O módulo não está conectado ao banco de dados."));
    return *DataModule_Library;
}

void TDataModule_Library::adopt(const QSqlDatabase &connection)
{
    if (!connection.isValid() || !connection.isOpen())
        throw ModuleError(QStringLiteral("A conexão recebida do sistema não está aberta."));
    m_database = connection;
    m_dialect = Dialect::forDriver(connection.driverName());
    // The restorer may query the session, so it is asked for while the connection is known to be
    // open.
    m_restoreSession = m_dialect->sessionRestorer(connection);
    m_inTransaction = false;
    m_writeIntent = false;
    m_readsOnly = false;
    m_lost = false;
    ++m_connectionSerial;
}

// Lets go of the handle without closing the connection, which was opened elsewhere. The dialect
// stays, so dialect() still answers afterwards while database() throws.
void TDataModule_Library::release()
{
    m_database = QSqlDatabase();
    m_restoreSession = {};
    m_lost = false;
    m_inTransaction = false;
    m_writeIntent = false;
    m_readsOnly = false;
    ++m_connectionSerial;
}

bool TDataModule_Library::isConnected() const
{
    return m_database.isValid() && m_database.isOpen();
}

QSqlDatabase TDataModule_Library::database() const
{
    if (!isConnected())
        throw ModuleError(QStringLiteral("O módulo não está conectado ao banco de dados."));
    return m_database;
}

const Dialect &TDataModule_Library::dialect() const
{
    if (!m_dialect)
        throw ModuleError(QStringLiteral("O módulo não está conectado ao banco de dados."));
    return *m_dialect;
}

// The first matching line wins and case is ignored: "default company=3" gives "3" for DEFAULT
// COMPANY. A missing name and an empty value both give an empty string.
QString TDataModule_Library::param(const QString &name) const
{
    const QString prefix = name + QLatin1Char('=');
    for (const QString &line : m_params) {
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    }
    return {};
}

// Anything outside 1 to 3 becomes 1 before the comparison, so 7 while the language is already 1
// changes nothing and emits nothing.
void TDataModule_Library::setLanguage(int language)
{
    if (language < 1 || language > 3)
        language = 1;
    if (language == m_language)
        return;
    m_language = language;
    Q_EMIT languageChanged(language);
}

ErpServerRoutines &TDataModule_Library::routines() const
{
    if (!m_routines)
        throw ModuleError(QStringLiteral("Rotinas do servidor não disponíveis."));
    return *m_routines;
}

void TDataModule_Library::setRoutines(std::unique_ptr<ErpServerRoutines> routines)
{
    m_routines = std::move(routines);
}

// The role statements run first, so that the routine calls after them already have the role's
// rights. setRoutines() must have been called before, or routines() throws here.
void TDataModule_Library::afterConnect()
{
    const QString rolePassword = qEnvironmentVariable("ZEPRA_ROLE_PASSWORD");
    for (const QString &statement : dialect().afterConnectStatements(rolePassword))
        Query::execDirect(*this, statement);
    routines().setNlsParameters();
    bool ok = false;
    int company = param(QStringLiteral("DEFAULT COMPANY")).trimmed().toInt(&ok);
    // Only text that is no number falls back to company 1: a missing parameter gives 1, " 3 "
    // gives 3 and "0" stays 0.
    if (!ok)
        company = 1;
    routines().setEmpresa(company);
}

// Reads only the stored settings, so it also works for a connection that is gone. Qt reports an
// unset port as -1, which is then left out.
QString TDataModule_Library::connectionName() const
{
    const QString host = m_database.hostName().isEmpty() ? QStringLiteral("localhost") : m_database.hostName();
    return m_database.port() > 0 ? QStringLiteral("\"%1\" em %2:%3").arg(m_database.databaseName(), host).arg(m_database.port())
                                 : QStringLiteral("\"%1\" em %2").arg(m_database.databaseName(), host);
}

QString TDataModule_Library::lostConnectionText() const
{
    return QStringLiteral("A conexão com o banco de dados %1 foi perdida. O que estava sendo gravado não foi gravado; "
                          "a conexão será reaberta na próxima operação.")
        .arg(connectionName());
}

void TDataModule_Library::registerQuery(Query *query)
{
    m_queries.push_back(query);
}

void TDataModule_Library::unregisterQuery(Query *query)
{
    // Searches from the back because short-lived queries go in the reverse order of their
    // creation. A reverse iterator's base() lies one past its element, hence the step with next()
    // before erasing.
    const auto it = std::find(m_queries.rbegin(), m_queries.rend(), query);
    if (it != m_queries.rend())
        m_queries.erase(std::next(it).base());
}

// The loss is latched: the warning and the signal come once, and later calls return true without
// asking the dialect again, until reopen(), adopt() or release() clears the flag.
bool TDataModule_Library::noteFailure()
{
    if (!m_lost && m_dialect && m_database.isValid() && m_dialect->connectionLost(m_database)) {
        m_lost = true;
        qWarning().noquote() << "Conexão perdida com o banco de dados" << connectionName();
        Q_EMIT connectionLostNoticed();
    }
    return m_lost;
}

// Inside a unit the connection is not reopened, since the rest of the unit would then run on a new
// connection without its first half.
void TDataModule_Library::ensureConnection()
{
    // A connection can break outside any statement (a prepared statement
    // freed as the server went away): it is found lost here, before
    // anything uses it.
    if (!m_lost && m_database.isValid() && !m_database.isOpen())
        noteFailure();
    if (!m_lost)
        return;
    // The unit that saw the connection go is lost with it; it rolls back
    // before anything runs again.
    if (m_inTransaction)
        throw ConexaoPerdida(lostConnectionText());
    reopen();
}

// Until the end m_lost stays true, so an attempt that fails on the way is made again by the next
// statement.
void TDataModule_Library::reopen()
{
    // The old statements go with the old connection (deallocating them on
    // the new one would fail there); each is prepared again when it next runs.
    s_handlerAnterior = qInstallMessageHandler(semAvisoDeLiberacao);
    for (Query *query : m_queries)
        query->dropPrepared();
    qInstallMessageHandler(s_handlerAnterior);
    ++m_connectionSerial;
    m_database.close();
    if (!m_database.open()) {
        const QString reason = m_database.lastError().databaseText().trimmed();
        throw ConexaoPerdida(QStringLiteral("O banco de dados %1 continua inacessível; tente de novo quando o servidor "
                                            "voltar.\n%2")
                                 .arg(connectionName(), reason));
    }
    // The restorer works on the raw connection; a Query would come back through ensureConnection()
    // while m_lost is still set. If it fails the connection is closed again, so that nothing runs
    // in a session without its company.
    try {
        if (m_restoreSession)
            m_restoreSession(m_database);
    } catch (const DatabaseError &) {
        m_database.close();
        throw ConexaoPerdida(lostConnectionText());
    }
    m_lost = false;
    qWarning().noquote() << "Conexão reaberta com o banco de dados" << connectionName();
    Q_EMIT connectionReopened();
}

// The dialect's own statement is used where it has one: Unit::Write on SQLite sends BEGIN
// IMMEDIATE, Unit::Reads on PostgreSQL a read-only repeatable read. An empty text leaves the start
// to the driver. The flags are set only after the start succeeded.
void TDataModule_Library::beginTransaction(Unit unit)
{
    ensureConnection();
    const bool writeIntent = unit == Unit::Write;
    QSqlDatabase db = database();
    const QString begin = writeIntent         ? dialect().beginWritingStatement()
                            : unit == Unit::Reads ? dialect().beginReadingStatement()
                                                  : QString();
    if (!begin.isEmpty())
        Query::execDirect(*this, begin);
    else if (!db.transaction()) {
        if (noteFailure())
            throw ConexaoPerdida(lostConnectionText());
        throw DatabaseError(db.lastError(), QStringLiteral("BEGIN"));
    }
    m_inTransaction = true;
    m_writeIntent = writeIntent;
    m_readsOnly = unit == Unit::Reads;
}

// A dialect with no special writing statement counts as serialising in any unit that is not
// read-only. On SQLite, which has one, a plain unit gives false and Unit::Write gives true.
bool TDataModule_Library::serialisesWriters() const
{
    return m_inTransaction && !m_readsOnly && (m_writeIntent || dialect().beginWritingStatement().isEmpty());
}

void TDataModule_Library::commitTransaction()
{
    // The held writes join the unit; should one fail, the unit rolls back
    // and they are all written after the rollback.
    std::vector<std::function<void()>> writes;
    // The list is emptied before the writes run, so one that queues another does not grow the
    // vector being walked.
    writes.swap(m_survivingWrites);
    try {
        for (const auto &write : writes)
            write();
    } catch (...) {
        m_survivingWrites = std::move(writes);
        throw;
    }
    QSqlDatabase db = database();
    // After a failed commit m_inTransaction stays true and the held writes are put back, so the
    // caller must still call rollbackTransaction(). When the connection went during the commit the
    // server may or may not have completed it, hence the separate CommitIncerto.
    if (!db.commit()) {
        m_survivingWrites = std::move(writes);
        if (noteFailure())
            throw CommitIncerto(lostConnectionText());
        throw DatabaseError(db.lastError(), QStringLiteral("COMMIT"));
    }
    m_inTransaction = false;
    m_writeIntent = false;
    m_readsOnly = false;
}

void TDataModule_Library::rollbackTransaction()
{
    // Cleared before anything else: with the unit still marked open, ensureConnection() would
    // refuse to reopen a lost connection for the held writes below.
    m_inTransaction = false;
    m_writeIntent = false;
    m_readsOnly = false;
    // A lost connection took the unit with it.
    if (isConnected() && !m_lost)
        m_database.rollback();
    std::vector<std::function<void()>> writes;
    writes.swap(m_survivingWrites);
    if (writes.empty() || !isConnected())
        return;
    // Rollbacks run on the way out of a failed unit: a failure here is
    // logged, never raised over the error that caused the rollback.
    try {
        beginTransaction();
        for (const auto &write : writes)
            write();
        // The held list was swapped out above, so this commit does not run the same writes a
        // second time.
        commitTransaction();
    } catch (const std::exception &error) {
        qWarning().noquote() << "Falha ao gravar o log após o rollback:" << error.what();
        m_inTransaction = false;
        // Discarded after a failure, so that they do not slip into the next unit's commit.
        m_survivingWrites.clear();
        m_database.rollback();
    }
}

// Outside a unit the write runs at once. Inside one it waits: commitTransaction() runs it within
// the unit, rollbackTransaction() in a new unit of its own. It is therefore called after the
// caller has returned and must capture its data by value.
void TDataModule_Library::writeSurvivingRollback(std::function<void()> write)
{
    if (m_inTransaction)
        m_survivingWrites.push_back(std::move(write));
    else
        write();
}
