/*
 * Edits statements kept as lists of lines, finding the place to change by their marker lines.
 */
#include "SqlClauses.h"

QString SqlClauses::quoted(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

int SqlClauses::lastLineContaining(const QStringList &lines, const QString &text)
{
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        if (lines.at(i).contains(text))
            return i;
    }
    return -1;
}

// With lines S, WHERE marker, ORDER BY marker and an old ordering, the marker is at 2: lines from
// 2 on go, then marker and new ordering follow.
void SqlClauses::orderBy(QStringList &lines, const QString &field, bool addWhereMarker)
{
    const int marker = lastLineContaining(lines, orderByMarker());
    if (marker > 0) {
        while (lines.size() > marker)
            lines.removeLast();
    } else if (addWhereMarker) {
        lines << whereMarker();
    }
    lines << orderByMarker() << QStringLiteral("ORDER BY ") + quoted(field);
}
