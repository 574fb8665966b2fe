#pragma once

#include "TParametrosEtiquetaList.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>

class Query;

// A template layout (ImprimeEtiquetaZPL): the printer text of the
// station's resolution with its placeholders "<<COLUMN>>" and
// "<<UNICODE COLUMN>>" filled from each row of the data query; one label
// per row.
class EtiquetaModelo
{
public:
    // Prints every row: sends its text to the port and stamps the layout's
    // use.  True after all rows were sent; failures are exceptions.
    static bool ImprimeEtiquetaZPL(const TParametrosEtiquetaList &lista, const QString &porta, const QString &sqlDados,
                                   const QString &resolucao, double idLayout);

    // The texts of the labels, one per row, without sending anything (the
    // layout's checks, its parameters and its data query).
    static QStringList prepara(const TParametrosEtiquetaList &lista, const QString &sqlDados, const QString &resolucao,
                               double idLayout);

    // The station's resolution: "1" 203 dpi, "2" 300 dpi, "3" 600 dpi.
    static QString resolucaoEstacao();

    // A template filled from the current row of an executed query.
    static QString preenche(const QString &modelo, Query &linha, const QHash<QString, int> &tipos);
};
