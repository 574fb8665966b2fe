#pragma once

#include <QSqlDatabase>
#include <QStringList>

class Dialect;

// The ERP stand-in's database: the tables, sequences, indexes and views the
// module and its stand-in routines use, installed on a new database.
class ErpSchema
{
public:
    // The ERP schemas, in the order they are created.
    static QStringList schemas();

    // The statements that create the whole database on a dialect.
    static QStringList statements(const Dialect &dialect);

    // Creates everything on an empty database, in one transaction.
    static void install(QSqlDatabase db);

    // What every connection needs once the schema exists (on SQLite the
    // TEMP triggers of effects that span two schemas).
    static void prepareSession(QSqlDatabase db);

    // Tables and their columns (lower case, "schema.table" -> columns in
    // order) as the database reports them, the stand-in's own helper tables
    // left out.
    static QMap<QString, QStringList> describe(QSqlDatabase db);

    // One portable statement rewritten for a dialect (exposed for tests).
    static QStringList rewrite(const QString &statement, const Dialect &dialect);
};
