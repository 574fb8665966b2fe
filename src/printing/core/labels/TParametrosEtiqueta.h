#pragma once

#include <QString>
#include <QVariant>

// One parameter of a label's data query: its name, its value and the type
// code of the value (1 text, 3 integer, 6 floating number, 11 date-time).
struct TParametrosEtiqueta
{
    enum Tipo { Texto = 1, Inteiro = 3, Numero = 6, DataHora = 11 };

    QString nome;
    QVariant valor;
    int tipoDados = Texto;
};

using PParametrosEtiqueta = TParametrosEtiqueta *;
