#pragma once

// The page forms of the lot weighing report, printed whole on "&Imprimir
// Romaneio": "LAYOUT_A" (an A4 page report to the default printer, or a PDF
// file) and "LAYOUT_J" (a 66-line matrix page sent as one job through the
// spooler).  The text report asks for them through this interface; until
// they are plugged in, nothing is printed.
class RelatoriosPagina
{
public:
    virtual ~RelatoriosPagina() = default;

    virtual void imprimeLayoutA() {}
    virtual void imprimeLayoutJ() {}
};
