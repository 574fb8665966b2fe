#pragma once

#include "Dialect.h"

// SQLite: one database file per ERP schema, attached under the schema's name.
// Sequences live in zepra.sequencia, the session's company and user in the
// connection's temporary table sessao_erp.
class SqliteDialect final : public Dialect
{
public:
    Kind kind() const override { return Kind::Sqlite; }
    QVariant bindValue(const QVariant &value) const override;
    QString nextValueStatement(const QString &sequence) const override;
    QString hasRoleStatement() const override;
    QStringList afterConnectStatements(const QString &rolePassword) const override;
    QString beginWritingStatement() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    bool streamsRowsAlongsideOtherStatements() const override { return false; }
    QString declaredType(const QSqlQuery &query, int column) const override;

    // How dates are stored: text that sorts and compares as dates do.
    static constexpr const char *dateTimeFormat = "yyyy-MM-dd HH:mm:ss";

protected:
    QString marker(const QString &name, const QStringList &args) const override;
};
