#pragma once

#include "RomaneioLayoutJ.h"

#include <QByteArray>

// The "LAYOUT_J" lot weighing report: pages of 66 lines by 90 columns for
// a dot-matrix printer, the whole document one raw job.
//
// The bytes (ESC/P, the command set of the matrix printers this layout is
// for):
//   - the document begins with ESC "@" (initialise), ESC "C" 66 (a page is
//     66 lines) and SI (condensed print, about 17 characters an inch, so 90
//     columns fit the carriage: the report's print size 2); it ends with
//     DC2 (condensed off);
//   - lines are 8-bit text (Latin-1) ending in CR LF, written without
//     trailing blanks; each page ends with a form feed (FF), the last
//     page too, so the sheet is ejected;
//   - the net weights of a carcass line (and their heads) are bold:
//     ESC "E" before them, ESC "F" after.
//
// Page: the heading (lines 1 to 8: title and page number, lot, date and
// printing time, cattle owner and user, farm and city, buyer's agent and
// contract, column heads between two rules), up to 54 carcass lines, and
// after the last carcass the summary by species, destination and weight
// class with its "TOTAL:" line, on a new page when it does not fit.
// Fields begin at fixed columns; a value longer than its field is never
// cut (a weight of 1,000 kg and more) and pushes the rest of its line one
// blank further.
class RelatorioLayoutJ
{
public:
    static constexpr int linhasDetalhePorPagina = 54;
    static constexpr int linhasPorPagina = 66;
    static constexpr int colunas = 90;

    static QByteArray documento(const RomaneioLayoutJ &romaneio);
};
