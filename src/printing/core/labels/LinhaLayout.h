#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// A label layout's row of zepra_ven.layout_exp, as the label printers read
// it (a null NOVO_LAYOUT read as 0).
struct LinhaLayout
{
    double id = 0;
    QString descricao;
    QString prefixo;
    QString extensao;
    QString tipo;
    QVariant idIdioma;
    QString sql;
    int ativo = 0;
    int novoLayout = 0;

    // The row of a layout, or none.
    static std::optional<LinhaLayout> le(double idLayout);
    // An id as the messages write it: the shortest text of the number
    // (an integral id without decimals).
    static QString textoId(double idLayout);
};
