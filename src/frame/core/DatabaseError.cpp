/*
 * Turns a QSqlError into an exception whose message is the server's own text, or the error's
 * combined text when that is blank.
 */
#include "DatabaseError.h"

namespace {
QString composeMessage(const QSqlError &error)
{
    const QString db = error.databaseText().trimmed();
    return db.isEmpty() ? error.text().trimmed() : db;
}
} // namespace

DatabaseError::DatabaseError(const QSqlError &error, QString sql)
    : ModuleError(composeMessage(error)),
      m_driverText(error.driverText()),
      m_databaseText(error.databaseText()),
      m_nativeCode(error.nativeErrorCode()),
      m_sql(std::move(sql))
{
}
