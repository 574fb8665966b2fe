#pragma once

#include "LinhaResumoRomaneio.h"
#include "TotalRomaneio.h"

#include <QList>
#include <QString>

// The summary of one species of the lot: its totals and its tables by
// weight class, typification and quality.
struct ResumoEspecieRomaneio
{
    QString descricao;
    TotalRomaneio totais;
    QList<LinhaResumoRomaneio> classificacoes;
    QList<LinhaResumoRomaneio> tipificacoes;
    QList<LinhaResumoRomaneio> qualidades;
};
