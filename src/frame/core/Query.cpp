/*
 * Carries one SQL statement from neutral text to rows. Construction translates it, makes sure of
 * the connection, prepares it and registers the query with the data module; bind() and exec() may
 * then be repeated. When the data module reopens the connection it calls dropPrepared(), which
 * moves the bound values into m_keptValues until prepareStatement() binds them again.
 */
#include "Query.h"

#include "ConexaoPerdida.h"
#include "DatabaseError.h"
#include "ModuleError.h"
#include "TDataModule_Library.h"

#include <QSqlError>

Query::Query(const QString &sql)
{
    prepare(TDataModule_Library::current(), sql);
}

Query::Query(TDataModule_Library &dataModule, const QString &sql)
{
    prepare(dataModule, sql);
}

// The guarded pointer is null once the data module is gone, so a query may outlive it.
Query::~Query()
{
    if (m_registeredOn)
        m_registeredOn->unregisterQuery(this);
}

void Query::prepare(TDataModule_Library &dataModule, const QString &sql)
{
    m_dataModule = &dataModule;
    m_sql = dataModule.dialect().translate(sql);
    Q_EMIT dataModule.statementPrepared(m_sql);
    dataModule.ensureConnection();
    prepareStatement();
    // Registration comes last: a constructor that throws runs no destructor, and an earlier entry
    // would leave the data module holding a dead pointer.
    dataModule.registerQuery(this);
    m_registeredOn = &dataModule;
}

void Query::prepareStatement()
{
    m_query = QSqlQuery(m_dataModule->database());
    m_query.setForwardOnly(m_dataModule->dialect().streamsRowsAlongsideOtherStatements());
    if (!m_query.prepare(m_sql))
        fail(m_query.lastError());
    m_prepared = true;
    // Names and kept values pair up by index.
    for (int i = 0; i < m_keptValues.size(); ++i)
        m_query.bindValue(QLatin1Char(':') + m_boundNames.at(i), m_keptValues.at(i));
    m_keptValues.clear();
}

void Query::dropPrepared()
{
    // Without this return, a second reopening before the statement runs again would wipe the kept
    // values.
    if (!m_prepared)
        return;
    m_keptValues.clear();
    for (const QString &name : std::as_const(m_boundNames))
        m_keptValues << m_query.boundValue(QLatin1Char(':') + name);
    m_query = QSqlQuery();
    m_prepared = false;
}

void Query::fail(const QSqlError &error)
{
    if (m_dataModule->noteFailure())
        throw ConexaoPerdida(m_dataModule->lostConnectionText());
    throw DatabaseError(error, m_sql);
}

Query &Query::bind(const QString &name, const QVariant &value)
{
    if (!m_boundNames.contains(name))
        m_boundNames << name;
    const QVariant bound = m_dataModule->dialect().bindValue(value);
    if (m_prepared)
        m_query.bindValue(QLatin1Char(':') + name, bound);
    else {
        // Pads with nulls up to the name's place: index 2 with one value kept grows the list to
        // three.
        const int index = int(m_boundNames.indexOf(name));
        while (m_keptValues.size() <= index)
            m_keptValues << QVariant();
        m_keptValues[index] = bound;
    }
    return *this;
}

Query &Query::exec()
{
    m_dataModule->ensureConnection();
    if (!m_prepared)
        prepareStatement();
    // A savepoint pays only where a failure would abort an open unit that writes.
    const bool savepoint = m_ownSavepoint && m_dataModule->inTransaction() && !m_dataModule->readsOnly()
        && m_dataModule->dialect().failedStatementAbortsTransaction();
    if (savepoint)
        execDirect(*m_dataModule, QStringLiteral("SAVEPOINT zepra_comando"));
    if (!m_query.exec()) {
        // The loss is checked before ROLLBACK TO, which could not run on a dead connection.
        const QSqlError error = m_query.lastError();
        if (m_dataModule->noteFailure())
            throw ConexaoPerdida(m_dataModule->lostConnectionText());
        if (savepoint)
            execDirect(*m_dataModule, QStringLiteral("ROLLBACK TO SAVEPOINT zepra_comando"));
        throw DatabaseError(error, m_sql);
    }
    if (savepoint)
        execDirect(*m_dataModule, QStringLiteral("RELEASE SAVEPOINT zepra_comando"));
    // A select the connection may not stream is read whole now (the
    // database lets go of it), and is then read from the first row.
    if (!m_query.isForwardOnly() && m_query.isSelect()) {
        // Going to the last row makes the driver fetch them all; the seek back lets next() start
        // at the first.
        m_query.last();
        m_query.seek(QSql::BeforeFirstRow);
    }
    return *this;
}

bool Query::next()
{
    return m_query.next();
}

// An unknown column throws, since a null variant would pass for a NULL in the data.
QVariant Query::value(const QString &field) const
{
    const int index = m_query.record().indexOf(field);
    if (index < 0)
        throw ModuleError(QStringLiteral("Campo %1 não encontrado.").arg(field));
    return m_query.value(index);
}

QDateTime Query::dateTime(const QString &field) const
{
    return Dialect::toDateTime(value(field));
}

bool Query::isNull(const QString &field) const
{
    return value(field).isNull();
}

// On a query already active this does not run it again but reads the next row, so new values need
// an exec() first.
QVariant Query::scalar()
{
    if (!m_query.isActive())
        exec();
    return next() ? m_query.value(0) : QVariant();
}

void Query::execDirect(TDataModule_Library &dataModule, const QString &sql)
{
    const QString translated = dataModule.dialect().translate(sql);
    dataModule.ensureConnection();
    QSqlQuery query(dataModule.database());
    if (!query.exec(translated)) {
        if (dataModule.noteFailure())
            throw ConexaoPerdida(dataModule.lostConnectionText());
        throw DatabaseError(query.lastError(), translated);
    }
}
