#pragma once

#include "Dialect.h"

// PostgreSQL: ERP schemas are schemas; the session's company is the
// setting zepra.empresa of the connection.
class PostgresDialect final : public Dialect
{
public:
    Kind kind() const override { return Kind::Postgres; }
    QString nextValueStatement(const QString &sequence) const override;
    QString hasRoleStatement() const override;
    QStringList afterConnectStatements(const QString &rolePassword) const override;
    bool failedStatementAbortsTransaction() const override { return true; }
    QString beginReadingStatement() const override
    {
        return QStringLiteral("START TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY");
    }
    bool streamsRowsAlongsideOtherStatements() const override { return false; }
    // The client library's own state of the connection.
    bool connectionLost(const QSqlDatabase &db) const override;
    bool missingObject(const QString &nativeCode) const override;
    // The company of the session (zepra.empresa).
    std::function<void(QSqlDatabase)> sessionRestorer(QSqlDatabase db) const override;

protected:
    QString marker(const QString &name, const QStringList &args) const override;
};
