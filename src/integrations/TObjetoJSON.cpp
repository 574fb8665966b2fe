/*
 * Builds compact JSON text by hand so that members come out in insertion order. Values are turned
 * into JSON text at the moment they are added, and texto() only joins the stored pieces with
 * quotes, colons and commas. Text that is already JSON is taken as it is, which lets callers nest
 * objects and arrays made by texto() and lista().
 */
#include "TObjetoJSON.h"

#include <QLocale>

#include <cmath>

// Appends without looking for an equal key, so adding "a" twice writes it twice.
void TObjetoJSON::adiciona(const QString &chave, const QVariant &v)
{
    m_membros.append({chave, valor(v)});
}

// The text is neither parsed nor escaped, so it has to be valid JSON or the whole body becomes
// invalid.
void TObjetoJSON::adicionaJSON(const QString &chave, const QString &textoJSON)
{
    m_membros.append({chave, textoJSON});
}

// Members a = 1 and b = "x" give {"a":1,"b":"x"}; with no members the result is {}.
QString TObjetoJSON::texto() const
{
    QString out;
    out.reserve(32 * m_membros.size() + 2);
    out += QLatin1Char('{');
    bool primeiro = true;
    for (const auto &[chave, v] : m_membros) {
        if (!primeiro)
            out += QLatin1Char(',');
        primeiro = false;
        out += textoLiteral(chave);
        out += QLatin1Char(':');
        out += v;
    }
    out += QLatin1Char('}');
    return out;
}

QString TObjetoJSON::valor(const QVariant &v)
{
    // Must come before the type switch: a null integer still has the type Int and would otherwise
    // be written as 0.
    if (v.isNull() || !v.isValid())
        return QStringLiteral("null");
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    // Kept apart from the signed types because values above the signed 64-bit maximum would not
    // survive toLongLong.
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QString::number(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // JSON has no notation for NaN or infinity.
        if (!std::isfinite(d))
            return QStringLiteral("null");
        // Whole numbers below 2^53 in size are written as integers, so 3.0 becomes 3. The limit
        // also keeps the cast to qlonglong in range.
        if (d == std::trunc(d) && std::fabs(d) < 9007199254740992.0)
            return QString::number(static_cast<qlonglong>(d));
        // Writes the fewest digits that read back as the same double, so 0.1 stays 0.1. Very large
        // values may come out in exponent form, which JSON accepts.
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    default:
        // Any other type is written as quoted text in the form QVariant gives it.
        return textoLiteral(v.toString());
    }
}

QString TObjetoJSON::textoLiteral(const QString &texto)
{
    QString out;
    out.reserve(texto.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\b': out += QLatin1String("\\b"); break;
        case '\f': out += QLatin1String("\\f"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// Joins without checking the elements; an empty list gives [].
QString TObjetoJSON::lista(const QStringList &elementos)
{
    return QLatin1Char('[') + elementos.join(QLatin1Char(',')) + QLatin1Char(']');
}
