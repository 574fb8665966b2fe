#pragma once

#include <QString>
#include <QStringList>

// The named parameters of a statement (":NAME"), as a query parser reports
// them: each name once, in the order of its first occurrence, spelled as
// first written.  Text inside quotes and comments, and "::" casts, are no
// parameters.
class ParametrosSql
{
public:
    static QStringList nomes(const QString &sql);
};
