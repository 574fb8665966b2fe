#pragma once

#include <QString>
#include <QVariant>

// One carcass line of the "LAYOUT_A" page report: its two sides and their
// total, its species and the typification's sigla.
struct CarcacaRomaneio
{
    QVariant carcaca1;
    QVariant carcaca2;
    double peso1 = 0;
    double peso2 = 0;
    double total = 0;
    QString especie;
    bool pesagemUnica = false;   // the species is weighed once: no side 2
    QString sigla;               // typification sigla, empty when none
};
