#pragma once

#include "LinhaRomaneioJ.h"
#include "LoteRomaneio.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Everything the "LAYOUT_J" matrix report prints, read before it is laid out.
struct RomaneioLayoutJ
{
    LoteRomaneio lote;
    QString usuario;
    QDateTime impressoEm;
    QList<LinhaRomaneioJ> linhas;
};
