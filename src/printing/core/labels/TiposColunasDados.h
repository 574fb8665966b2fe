#pragma once

#include "CampoLayout.h"

#include <QHash>
#include <QString>

class Query;

// The type of each column of an executed data query, by its name as the
// database reports it: the driver's field type, or the declared type of
// the column where the driver reports text for everything (SQLite), or,
// for an expression there, the kind of its first value that is not null.
class TiposColunasDados
{
public:
    static QHash<QString, CampoLayout::Tipo> tipos(Query &dados);
};
