#pragma once

#include "Query.h"

#include <QList>
#include <QSqlRecord>

// The records of a dataset handed to the integration clients: the rows of a
// query (or records built by the caller), first to last.
using TRegistros = QList<QSqlRecord>;

// Reads every remaining row of an executed query.
inline TRegistros lerRegistros(Query &query)
{
    TRegistros registros;
    while (query.next())
        registros.append(query.record());
    return registros;
}
