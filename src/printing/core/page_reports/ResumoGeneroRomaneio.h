#pragma once

#include "ConsultasRomaneio.h"

#include <QList>
#include <QString>

// The summary of one species of the lot: its totals and its tables by
// weight class, typification and quality.
struct ResumoGeneroRomaneio
{
    QString descricao;
    ConsultasRomaneio::Total totais;
    QList<ConsultasRomaneio::Linha> classificacoes;
    QList<ConsultasRomaneio::Linha> tipificacoes;
    QList<ConsultasRomaneio::Linha> qualidades;
};
