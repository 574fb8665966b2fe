/*
 * Picks the dialect for a Qt driver and rewrites the brace markers of a statement into that
 * database's SQL. translate() finds the markers and splits their arguments, calling itself for
 * nested ones, and the derived class's marker() supplies the spelling. The static helpers check
 * names and read dates that may arrive as text.
 */
#include "Dialect.h"

#include "ModuleError.h"
#include "OracleDialect.h"
#include "PostgresDialect.h"
#include "SqliteDialect.h"

#include <QDateTime>
#include <QRegularExpression>

std::unique_ptr<Dialect> Dialect::forDriver(const QString &driverName)
{
    // Matching by prefix also accepts driver names with a suffix, such as "QPSQL7".
    if (driverName.startsWith(QLatin1String("QSQLITE")))
        return std::make_unique<SqliteDialect>();
    if (driverName.startsWith(QLatin1String("QPSQL")))
        return std::make_unique<PostgresDialect>();
    if (driverName.startsWith(QLatin1String("QOCI")))
        return std::make_unique<OracleDialect>();
    throw ModuleError(QStringLiteral("Banco de dados não suportado: %1").arg(driverName));
}

QString Dialect::name() const
{
    switch (kind()) {
    case Kind::Sqlite: return QStringLiteral("sqlite");
    case Kind::Postgres: return QStringLiteral("postgres");
    case Kind::Oracle: return QStringLiteral("oracle");
    }
    return {};
}

// Copies the text character by character and replaces each marker whole. In "{data:{agora}}" the
// argument "{agora}" is translated first, and its result is handed to marker() as the argument of
// "data".
QString Dialect::translate(const QString &sql) const
{
    if (!sql.contains(QLatin1Char('{')))
        return sql;
    QString out;
    out.reserve(sql.size() + 32);
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // A doubled quote, as in 'it''s', closes and at once reopens the quoted text, so the
        // braces after it stay untouched.
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
            continue;
        }
        if (c != QLatin1Char('{')) {
            out += c;
            continue;
        }
        // A marker runs to its matching brace; markers may nest inside arguments.
        int depth = 1;
        qsizetype j = i + 1;
        for (; j < sql.size() && depth > 0; ++j) {
            if (sql.at(j) == QLatin1Char('{'))
                ++depth;
            else if (sql.at(j) == QLatin1Char('}'))
                --depth;
        }
        if (depth != 0)
            throw ModuleError(QStringLiteral("Marcador SQL sem fechamento: %1").arg(sql.mid(i, 40)));
        // j stands one past the closing brace, so the length leaves out both braces: for "{hoje}"
        // at 0, j is 6 and the body has 4 characters.
        const QString body = sql.mid(i + 1, j - i - 2);
        const qsizetype colon = body.indexOf(QLatin1Char(':'));
        const QString name = (colon < 0 ? body : body.left(colon)).trimmed().toLower();
        QStringList args;
        if (colon >= 0) {
            // Arguments split on top-level commas; each is translated in turn.
            QString arg;
            int level = 0;
            const QString rest = body.mid(colon + 1);
            for (QChar a : rest) {
                if (a == QLatin1Char('(') || a == QLatin1Char('{'))
                    ++level;
                else if (a == QLatin1Char(')') || a == QLatin1Char('}'))
                    --level;
                // Only a comma outside brackets splits: "COALESCE(A,B),3" gives two arguments,
                // "COALESCE(A,B)" and "3".
                if (a == QLatin1Char(',') && level == 0) {
                    args << translate(arg.trimmed());
                    arg.clear();
                } else {
                    arg += a;
                }
            }
            args << translate(arg.trimmed());
        }
        // Built here from the dialect's own "usuario" marker, so both sides are compared in upper
        // case on every database.
        if (name == QLatin1String("do_usuario") && args.size() == 1)
            out += QStringLiteral("UPPER(%1) = UPPER(%2)").arg(args[0], marker(QStringLiteral("usuario"), {}));
        else
            out += marker(name, args);
        // The loop's own increment then lands on the character after the marker.
        i = j - 1;
    }
    return out;
}

bool Dialect::isPlainIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*(\\.[A-Za-z_][A-Za-z0-9_$#]*)?$"));
    return re.match(name).hasMatch();
}

// Null gives an invalid QDateTime, and a plain date becomes its midnight. Text is tried against
// the formats in turn, so "2024-03-05" matches the last of them; text that also fails the final
// ISO reading comes back invalid, without an exception.
QDateTime Dialect::toDateTime(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const QString text = value.toString().trimmed();
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss",
                               "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(text, QLatin1String(format));
        if (dt.isValid())
            return dt;
    }
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}
