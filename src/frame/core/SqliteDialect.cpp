/*
 * Supplies the SQL and value forms that SQLite needs. Dates are stored as text, so bindValue() and
 * the date markers must write the same layout, or comparisons between bound and computed dates
 * would go wrong. User and company come from a temporary table, which the markers read by
 * subquery.
 */
#include "SqliteDialect.h"

#include "ModuleError.h"

#include <QDateTime>
#include <QSqlResult>

#include <sqlite3.h>

// Nulls leave first, because a null date formatted as text would become an empty string instead of
// NULL.
QVariant SqliteDialect::bindValue(const QVariant &value) const
{
    if (value.isNull())
        return value;
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QLatin1String(dateTimeFormat));
    // A plain date becomes midnight, the same text that the hoje and data markers produce.
    case QMetaType::QDate:
        return value.toDate().startOfDay().toString(QLatin1String(dateTimeFormat));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

// One UPDATE both advances and returns the number, so no other writer can come between: valor 10
// with incremento 5 stores and returns 15. An unknown name matches nothing and gives no row, not
// an error.
QString SqliteDialect::nextValueStatement(const QString &) const
{
    return QStringLiteral("UPDATE zepra.sequencia SET valor = valor + incremento "
                          "WHERE nome = lower(:sequencia) RETURNING valor AS SEQUENCIAL");
}

QString SqliteDialect::hasRoleStatement() const
{
    return QStringLiteral("SELECT usuario FROM zepra.papel_usuario "
                          "WHERE upper(papel) = upper(:ROLE) "
                          "AND upper(usuario) = upper((SELECT usuario FROM temp.sessao_erp))");
}

QStringList SqliteDialect::afterConnectStatements(const QString &) const
{
    return {};
}

// A marker with the wrong number of arguments reaches the throw at the end, just like an unknown
// name.
QString SqliteDialect::marker(const QString &name, const QStringList &args) const
{
    if (name == QLatin1String("dual"))
        return {};
    if (name == QLatin1String("agora"))
        return QStringLiteral("strftime('%Y-%m-%d %H:%M:%S','now','localtime')");
    if (name == QLatin1String("hoje"))
        return QStringLiteral("strftime('%Y-%m-%d 00:00:00','now','localtime')");
    if (name == QLatin1String("usuario"))
        return QStringLiteral("(SELECT usuario FROM temp.sessao_erp)");
    if (name == QLatin1String("empresa_atual"))
        return QStringLiteral("(SELECT empresa FROM temp.sessao_erp)");
    if (name == QLatin1String("texto") && args.size() == 1)
        return QStringLiteral("CAST(%1 AS TEXT)").arg(args[0]);
    // This SQLite takes no ORDER BY inside an aggregate: the rows come in the
    // order of the subquery the statement aggregates, which orders by EXPR.
    if (name == QLatin1String("junta") && args.size() == 1)
        return QStringLiteral("group_concat(%1, ', ')").arg(args[0]);
    if (name == QLatin1String("rowid"))
        return QStringLiteral("rowid AS ROWID");
    if (name == QLatin1String("data") && args.size() == 1)
        return QStringLiteral("strftime('%Y-%m-%d 00:00:00',%1)").arg(args[0]);
    // The brackets keep a compound count whole, since || binds tighter than +: 1+2 becomes '3
    // days'. A negative count goes back in time.
    if (name == QLatin1String("dias") && args.size() == 2)
        return QStringLiteral("strftime('%Y-%m-%d %H:%M:%S',%1,(%2)||' days')").arg(args[0], args[1]);
    // A unit begun with write intent holds the write lock of the whole database.
    if (name == QLatin1String("bloqueia"))
        return {};
    throw ModuleError(QStringLiteral("Marcador SQL desconhecido: {%1}").arg(name));
}

QString SqliteDialect::declaredType(const QSqlQuery &query, int column) const
{
    // The driver's handle of a prepared statement is the sqlite3_stmt.
    const QSqlResult *result = query.result();
    if (!result)
        return {};
    const QVariant handle = result->handle();
    // The type name is checked before the cast, as the variant's content is read as a raw pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return {};
    sqlite3_stmt *statement = *static_cast<sqlite3_stmt *const *>(handle.constData());
    if (!statement || column < 0 || column >= sqlite3_column_count(statement))
        return {};
    // SQLite knows a declared type only for a column taken straight from a table; an expression
    // gives a null pointer, returned here as a null string. The text belongs to the statement, so
    // it is copied.
    const char *declared = sqlite3_column_decltype(statement, column);
    return declared ? QString::fromUtf8(declared) : QString();
}
