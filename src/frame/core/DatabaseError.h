/*
 * Carries a failed statement's texts, native code and SQL as an exception, so a caller can decide
 * by code, as ProximoSequencial does.
 */
#pragma once

#include "ModuleError.h"

#include <QSqlError>

// A failure reported by the database server or its driver.
class DatabaseError : public ModuleError
{
public:
    DatabaseError(const QSqlError &error, QString sql);

    const QString &driverText() const noexcept { return m_driverText; }
    const QString &databaseText() const noexcept { return m_databaseText; }
    // A reference into the exception; copy it to keep it past the handler.
    const QString &nativeCode() const noexcept { return m_nativeCode; }
    const QString &sql() const noexcept { return m_sql; }

private:
    QString m_driverText;
    QString m_databaseText;
    QString m_nativeCode;
    QString m_sql;
};
