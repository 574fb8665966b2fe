#pragma once

#include <QString>

// A row of a summary table of the lot report (a weight class, a
// typification or a quality): carcasses, weight and average.
struct LinhaResumoRomaneio
{
    QString descricao;
    int quantidade = 0;
    double peso = 0;
    double media = 0;
};
