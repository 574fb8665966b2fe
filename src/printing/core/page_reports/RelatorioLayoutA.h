#pragma once

#include "RomaneioLayoutA.h"

#include <QByteArray>

// The "LAYOUT_A" lot weighing report as a PDF document: A4 pages drawn
// with QPainter on a QPdfWriter (Qt Gui only; a Qt application object with
// fonts must exist).
//
// Every page has the header band (the logo when there is one, the title
// "Romaneio de Abate", the lot's labelled fields and the heads of the two
// detail columns) and the footer band (the session user, "Emissão:" with
// the date and time of the report, "Página N de M").  The carcasses run
// down the left column, then the right one; after the last one comes the
// summary band: the sums of both sides and of the totals with the count,
// "Totalização de Lote" with the lot's totals, and per species its totals
// and its tables by weight class, typification and quality, continued on
// new pages as needed.
class RelatorioLayoutA
{
public:
    static QByteArray pdf(const RomaneioLayoutA &romaneio);
};
