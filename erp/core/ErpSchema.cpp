/*
 * Builds the ERP database on SQLite or PostgreSQL from one portable script plus SQL particular to
 * each dialect, and reads the resulting tables back. The scripts are split into statements, and
 * the portable ones are rewritten for the target; on SQLite a schema is an attached database,
 * which is why qualified names need rewriting. The list runs in one transaction, in an order that
 * creates things before they are used. Session triggers are set up after the commit, because they
 * belong to a connection and not to the database.
 */
#include "ErpSchema.h"

#include "DatabaseError.h"
#include "Dialect.h"
#include "ModuleError.h"

#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

// The table script is cut by splitPortable(), the other three by splitBlocks(), so each text must
// keep its own separator.
const char *erpTablesSql();
const char *erpSqliteSql();
const char *erpPostgresSql();
const char *erpSqliteSessionSql();

namespace {

// Statements of a portable file: separated by ';' at the end of a line,
// comments dropped.
QStringList splitPortable(const QString &text)
{
    QStringList out;
    QString current;
    for (const QString &rawLine : text.split(QLatin1Char('\n'))) {
        QString line = rawLine;
        // The cut is made at the first two dashes anywhere in the line, so a quoted literal in the
        // portable script must not contain them.
        const qsizetype comment = line.indexOf(QLatin1String("--"));
        if (comment >= 0)
            line.truncate(comment);
        if (line.trimmed().isEmpty())
            continue;
        current += line + QLatin1Char('\n');
        // A semicolon with more SQL after it on the same line does not end the statement.
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            current = current.trimmed();
            current.chop(1);
            out << current;
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

// Statements of a dialect file: separated by a line holding only '/'.
QStringList splitBlocks(const QString &text)
{
    // Trigger bodies hold semicolons of their own, hence a different separator. Comment lines are
    // dropped only ahead of a block's first SQL, so that patterns anchored at the start still
    // match it; later comments stay in the block.
    QStringList out;
    QString current;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed() == QLatin1String("/")) {
            if (!current.trimmed().isEmpty())
                out << current.trimmed();
            current.clear();
        } else if (!line.trimmed().startsWith(QLatin1String("--")) || !current.trimmed().isEmpty()) {
            current += line + QLatin1Char('\n');
        }
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

// Copies the statement piece by piece, rewriting or leaving out its schema-qualified foreign keys:
// SQLite accepts no schema after REFERENCES and cannot hold a key across attached databases. The
// table's own name keeps its schema, which decides where it is created.
QString rewriteTableSqlite(QString statement)
{
    static const QRegularExpression createRe(QStringLiteral("^CREATE\\s+TABLE\\s+(\\w+)\\.(\\w+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const auto m = createRe.match(statement);
    const QString schema = m.captured(1).toLower();
    // Foreign keys: same schema loses its qualifier (keeping its action on
    // delete); another schema is dropped with its action.
    static const QRegularExpression fkRe(
        QStringLiteral(",\\s*(CONSTRAINT\\s+\\w+\\s+)?FOREIGN\\s+KEY\\s*\\(([^)]*)\\)\\s*REFERENCES\\s+(\\w+)\\.(\\w+)\\s*\\(([^)]*)\\)"
                       "(\\s+ON\\s+DELETE\\s+(?:SET\\s+NULL|CASCADE|RESTRICT|NO\\s+ACTION))?"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype last = 0;
    // A match begins at the comma before the key, so dropping it leaves a valid list; a key that
    // came first in the list would not be found.
    auto it = fkRe.globalMatch(statement);
    while (it.hasNext()) {
        const auto fk = it.next();
        out += statement.mid(last, fk.capturedStart() - last);
        // In a table of zepra_mat, FOREIGN KEY (a) REFERENCES zepra_mat.b (id) ON DELETE CASCADE
        // keeps everything but the prefix of b; with zepra_pec.b nothing is written. The action is
        // captured with its leading space, so %4 follows the parenthesis directly.
        if (fk.captured(3).toLower() == schema)
            out += QStringLiteral(", FOREIGN KEY (%1) REFERENCES %2 (%3)%4")
                       .arg(fk.captured(2), fk.captured(4), fk.captured(5), fk.captured(6));
        last = fk.capturedEnd();
    }
    out += statement.mid(last);
    out.replace(QRegularExpression(QStringLiteral("\\bCLOB\\b"), QRegularExpression::CaseInsensitiveOption),
                QStringLiteral("TEXT"));
    return out;
}

// PostgreSQL has neither type. Whole words are replaced throughout the statement, so a column must
// not be named BLOB or CLOB.
QString rewriteTablePostgres(QString statement)
{
    statement.replace(QRegularExpression(QStringLiteral("\\bBLOB\\b"), QRegularExpression::CaseInsensitiveOption),
                      QStringLiteral("BYTEA"));
    statement.replace(QRegularExpression(QStringLiteral("\\bCLOB\\b"), QRegularExpression::CaseInsensitiveOption),
                      QStringLiteral("TEXT"));
    return statement;
}

} // namespace

// A new schema needs the prefix zepra, by which describe() finds it on PostgreSQL, and on SQLite
// an attached database of the same name.
QStringList ErpSchema::schemas()
{
    return {QStringLiteral("zepra"),     QStringLiteral("zepra_pec"), QStringLiteral("zepra_pcp"),
            QStringLiteral("zepra_mat"), QStringLiteral("zepra_fis"), QStringLiteral("zepra_ven"),
            QStringLiteral("zepra_fin"), QStringLiteral("zepra_rh")};
}

// The patterns are anchored at the start, so the statement must come in trimmed, as
// splitPortable() delivers it. One that needs no change for the dialect is returned as it is,
// PostgreSQL views included.
QStringList ErpSchema::rewrite(const QString &statement, const Dialect &dialect)
{
    const bool sqlite = dialect.kind() == Dialect::Kind::Sqlite;
    static const QRegularExpression tableRe(QStringLiteral("^CREATE\\s+TABLE\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression indexRe(
        QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(\\w+)\\s+ON\\s+(\\w+)\\.(\\w+)\\s*(\\(.*\\))\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression seqRe(
        QStringLiteral("^CREATE\\s+SEQUENCE\\s+(\\w+\\.\\w+)(?:\\s+START\\s+WITH\\s+(\\d+))?(?:\\s+INCREMENT\\s+BY\\s+(\\d+))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);

    if (tableRe.match(statement).hasMatch())
        return {sqlite ? rewriteTableSqlite(statement) : rewriteTablePostgres(statement)};
    static const QRegularExpression viewRe(QStringLiteral("^CREATE\\s+VIEW\\s+(\\w+)\\.(\\w+)\\s+AS\\b(.*)$"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (const auto m = viewRe.match(statement); m.hasMatch() && sqlite) {
        // A view in an attached file names its own tables without the schema,
        // so the file also reads on its own.
        QString body = m.captured(3);
        // In a view of zepra_mat, zepra_mat.t becomes t while zepra_pec.t keeps its prefix. The
        // dot in the pattern stops zepra from matching the start of zepra_mat.
        body.replace(QRegularExpression(QStringLiteral("\\b%1\\.").arg(m.captured(1)), QRegularExpression::CaseInsensitiveOption),
                     QString());
        // Filling all three places in one call keeps a %1 inside the view's own text from being
        // taken as a placeholder.
        return {QStringLiteral("CREATE VIEW %1.%2 AS%3").arg(m.captured(1), m.captured(2), body)};
    }
    if (const auto m = indexRe.match(statement); m.hasMatch()) {
        if (!sqlite)
            return {statement};
        // SQLite wants the schema on the index, not on the table: INDEX ix ON zepra_mat.t (a)
        // becomes INDEX zepra_mat.ix ON t (a). The first capture brings its trailing space, or is
        // empty for a plain index.
        return {QStringLiteral("CREATE %1INDEX %2.%3 ON %4 %5")
                    .arg(m.captured(1).toUpper(), m.captured(3), m.captured(2), m.captured(4), m.captured(5))};
    }
    if (const auto m = seqRe.match(statement); m.hasMatch()) {
        if (!sqlite)
            return {statement};
        // A sequence becomes a row on SQLite, which has none. The stored value lies one step
        // before the start: START WITH 100 INCREMENT BY 10 gives 90 and 10, so adding one step
        // yields 100. With neither clause the row holds 0 and 1.
        const qlonglong start = m.captured(2).isEmpty() ? 1 : m.captured(2).toLongLong();
        const qlonglong step = m.captured(3).isEmpty() ? 1 : m.captured(3).toLongLong();
        return {QStringLiteral("INSERT INTO zepra.sequencia (nome, valor, incremento) VALUES ('%1', %2, %3)")
                    .arg(m.captured(1).toLower())
                    .arg(start - step)
                    .arg(step)};
    }
    return {statement};
}

QStringList ErpSchema::statements(const Dialect &dialect)
{
    QStringList out;
    const bool sqlite = dialect.kind() == Dialect::Kind::Sqlite;
    // SQLite's triggers come after the tables they watch.
    QStringList sqliteLater;
    if (sqlite) {
        static const QRegularExpression laterRe(QStringLiteral("^CREATE\\s+(TRIGGER|VIEW)\\b"), QRegularExpression::CaseInsensitiveOption);
        // Blocks other than triggers and views go ahead of the portable statements, because the
        // rows written for sequences need zepra.sequencia to exist by then.
        for (const QString &block : splitBlocks(QString::fromUtf8(erpSqliteSql())))
            (laterRe.match(block).hasMatch() ? sqliteLater : out) << block;
    } else {
        for (const QString &schema : schemas())
            out << QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(schema);
    }
    const QStringList portable = splitPortable(QString::fromUtf8(erpTablesSql()));
    for (const QString &statement : portable)
        out << rewrite(statement, dialect);
    if (!sqlite)
        out << splitBlocks(QString::fromUtf8(erpPostgresSql()));
    out << sqliteLater;
    return out;
}

// Both databases can roll back DDL, so a statement that fails midway undoes the whole build.
void ErpSchema::install(QSqlDatabase db)
{
    const auto dialect = Dialect::forDriver(db.driverName());
    if (!db.transaction())
        throw DatabaseError(db.lastError(), QStringLiteral("BEGIN"));
    QSqlQuery query(db);
    for (const QString &statement : statements(*dialect)) {
        if (!query.exec(statement)) {
            // Copied before the rollback, so that the exception reports the statement that failed.
            const QSqlError error = query.lastError();
            db.rollback();
            throw DatabaseError(error, statement);
        }
    }
    if (!db.commit())
        throw DatabaseError(db.lastError(), QStringLiteral("COMMIT"));
    // Runs after the commit, so an error thrown here leaves the schema installed.
    prepareSession(db);
}

void ErpSchema::prepareSession(QSqlDatabase db)
{
    if (!db.driverName().startsWith(QLatin1String("QSQLITE")))
        return;
    // A SQLite trigger answers to one event, so a block holding @EVENT@ runs once per entry. In
    // the first block @NAME@ becomes trg_sessao_1_ins, then trg_sessao_1_upd.
    static const QList<QPair<QString, QString>> events = {
        {QStringLiteral("INSERT"), QStringLiteral("ins")},
        {QStringLiteral("UPDATE OF peso1, peso2"), QStringLiteral("upd")},
    };
    QSqlQuery query(db);
    const QStringList blocks = splitBlocks(QString::fromUtf8(erpSqliteSessionSql()));
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const QString &block = blocks.at(i);
        const QString baseName = QStringLiteral("trg_sessao_%1").arg(i + 1);
        for (const auto &event : events) {
            QString statement = block;
            statement.replace(QLatin1String("@EVENT@"), event.first);
            statement.replace(QLatin1String("@NAME@"), baseName + QLatin1Char('_') + event.second);
            if (!query.exec(statement))
                throw DatabaseError(query.lastError(), statement);
            // Without @EVENT@ the second round would only create the same trigger again under
            // another name.
            if (!block.contains(QLatin1String("@EVENT@")))
                break;
        }
    }
}

QMap<QString, QStringList> ErpSchema::describe(QSqlDatabase db)
{
    QMap<QString, QStringList> tables;
    QSqlQuery query(db);
    const bool sqlite = db.driverName().startsWith(QLatin1String("QSQLITE"));
    static const QStringList internal = {QStringLiteral("zepra.sequencia"), QStringLiteral("zepra.papel_usuario")};
    // Each schema must already be attached under its name, or the query on its sqlite_master
    // fails.
    if (sqlite) {
        for (const QString &schema : schemas()) {
            if (!query.exec(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' ORDER BY name").arg(schema)))
                throw DatabaseError(query.lastError(), query.lastQuery());
            QStringList names;
            while (query.next())
                names << query.value(0).toString().toLower();
            for (const QString &name : names) {
                const QString qualified = schema + QLatin1Char('.') + name;
                if (internal.contains(qualified))
                    continue;
                QSqlQuery columns(db);
                if (!columns.exec(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, name)))
                    throw DatabaseError(columns.lastError(), columns.lastQuery());
                while (columns.next())
                    tables[qualified] << columns.value(1).toString().toLower();
            }
        }
    } else {
        // The join keeps views out, and ordinal_position gives the columns in table order.
        if (!query.exec(QStringLiteral("SELECT c.table_schema, c.table_name, c.column_name FROM information_schema.columns c "
                                       "JOIN information_schema.tables t ON t.table_schema = c.table_schema "
                                       "AND t.table_name = c.table_name AND t.table_type = 'BASE TABLE' "
                                       "WHERE c.table_schema LIKE 'zepra%' ORDER BY c.table_schema, c.table_name, c.ordinal_position")))
            throw DatabaseError(query.lastError(), query.lastQuery());
        while (query.next())
            tables[query.value(0).toString().toLower() + QLatin1Char('.') + query.value(1).toString().toLower()]
                << query.value(2).toString().toLower();
    }
    return tables;
}
