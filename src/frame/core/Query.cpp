#include "Query.h"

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

void Query::prepare(TDataModule_Library &dataModule, const QString &sql)
{
    m_dataModule = &dataModule;
    m_sql = dataModule.dialect().translate(sql);
    Q_EMIT dataModule.statementPrepared(m_sql);
    m_query = QSqlQuery(dataModule.database());
    m_query.setForwardOnly(dataModule.dialect().streamsRowsAlongsideOtherStatements());
    if (!m_query.prepare(m_sql))
        throw DatabaseError(m_query.lastError(), m_sql);
}

Query &Query::bind(const QString &name, const QVariant &value)
{
    m_query.bindValue(QLatin1Char(':') + name, m_dataModule->dialect().bindValue(value));
    return *this;
}

Query &Query::exec()
{
    const bool savepoint =
        m_ownSavepoint && m_dataModule->inTransaction() && m_dataModule->dialect().failedStatementAbortsTransaction();
    if (savepoint)
        execDirect(*m_dataModule, QStringLiteral("SAVEPOINT zepra_comando"));
    if (!m_query.exec()) {
        const QSqlError error = m_query.lastError();
        if (savepoint)
            execDirect(*m_dataModule, QStringLiteral("ROLLBACK TO SAVEPOINT zepra_comando"));
        throw DatabaseError(error, m_sql);
    }
    if (savepoint)
        execDirect(*m_dataModule, QStringLiteral("RELEASE SAVEPOINT zepra_comando"));
    // A select the connection may not stream is read whole now (the
    // database lets go of it), and is then read from the first row.
    if (!m_query.isForwardOnly() && m_query.isSelect()) {
        m_query.last();
        m_query.seek(QSql::BeforeFirstRow);
    }
    return *this;
}

bool Query::next()
{
    return m_query.next();
}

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

QVariant Query::scalar()
{
    if (!m_query.isActive())
        exec();
    return next() ? m_query.value(0) : QVariant();
}

void Query::execDirect(TDataModule_Library &dataModule, const QString &sql)
{
    const QString translated = dataModule.dialect().translate(sql);
    QSqlQuery query(dataModule.database());
    if (!query.exec(translated))
        throw DatabaseError(query.lastError(), translated);
}
