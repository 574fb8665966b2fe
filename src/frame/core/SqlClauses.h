#pragma once

#include <QString>
#include <QStringList>

// The clause markers of the module's screen statements.
//
// A statement that a screen narrows or sorts is kept as a list of lines with
// two marker lines, "/* Clausula WHERE */" and "/* Clausula ORDER BY */";
// the condition follows the first, the ordering the second.
class SqlClauses
{
public:
    static QString whereMarker() { return QStringLiteral("/* Clausula WHERE */"); }
    static QString orderByMarker() { return QStringLiteral("/* Clausula ORDER BY */"); }

    // A column name in double quotes, inner double quotes doubled.
    static QString quoted(const QString &name);

    // The last line (from 0) that contains text, or -1.
    static int lastLineContaining(const QStringList &lines, const QString &text);

    // Replaces the ordering by "ORDER BY" and the one column, after the ORDER
    // BY marker.  When the marker is missing (or only on the first line)
    // and addWhereMarker is set, a WHERE marker line is added first.
    static void orderBy(QStringList &lines, const QString &field, bool addWhereMarker);
};
