#pragma once

#include "Dialect.h"

// Oracle, the ERP's own database in the field.  Written where the
// difference is plain; not built against a server here.
class OracleDialect final : public Dialect
{
public:
    Kind kind() const override { return Kind::Oracle; }
    QString nextValueStatement(const QString &sequence) const override;
    QString hasRoleStatement() const override;
    QStringList afterConnectStatements(const QString &rolePassword) const override;
    bool formatsLayoutMasks() const override { return true; }
    bool missingObject(const QString &nativeCode) const override;

protected:
    QString marker(const QString &name, const QStringList &args) const override;
};
