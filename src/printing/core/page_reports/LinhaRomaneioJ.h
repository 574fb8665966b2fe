#pragma once

#include <QString>
#include <QVariant>

// One carcass line of the "LAYOUT_J" matrix report, in the order of the
// slaughter register.  Weights are in grams; the net weights are the gross
// ones less the record's weight discount, each rounded to 2 decimals of a
// kilogram on its own (PesoDescontado).
struct LinhaRomaneioJ
{
    QVariant sequencia;      // slaughter sequence, null when the carcass has no register row
    QString especie;
    qint64 bruto1 = 0;
    qint64 bruto2 = 0;
    qint64 brutoTotal = 0;
    qint64 liquido1 = 0;
    qint64 liquido2 = 0;
    qint64 liquidoTotal = 0;
    QString destino;         // the cattle typification
    QString classificacao;   // the weight class
};
