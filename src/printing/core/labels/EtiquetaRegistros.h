#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// A register layout turned into printer text: its fields become the
// columns of a statement over the data query (ConsultaColunasLayout); each
// row of it is one label, a line per register.  Plain output goes to the
// printer file in the 8-bit code page of the printers (Latin-1); a layout
// with a hexadecimal Unicode field gives one Unicode text of all rows
// instead, and the file stays unwritten.
class EtiquetaRegistros
{
public:
    struct Resultado
    {
        int linhas = 0;
        bool unicode = false;
        QString texto;     // the Unicode output
        QString sql;       // the statement the columns came from
    };

    // The fields of the layout, its data query with its values, and the
    // printer file to create before the first row (never over an existing
    // file).
    static Resultado renderiza(double idLayout, const QString &sqlDados, const QList<QPair<QString, QVariant>> &valores,
                               const QString &arquivo);

    // The statement that reads the fields of a layout.
    static QString camposSql();
};
