#pragma once

#include "LinhaRomaneioJ.h"
#include "LoteRomaneio.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// Everything the "LAYOUT_J" matrix report prints, read before it is laid out.
struct RomaneioLayoutJ
{
    LoteRomaneio lote;
    QDate dataAbate;          // the lot's slaughter date
    QString comprador;        // the purchase order's buyer's agent
    QString contrato;         // the purchase order
    QString usuario;
    QDateTime impressoEm;
    QList<LinhaRomaneioJ> linhas;
};
