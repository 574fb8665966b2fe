#pragma once

// The lot totals and summaries on screen.  The station asks for them at its
// fixed points; until they are plugged in, nothing is shown.
class ResumosLote
{
public:
    virtual ~ResumosLote() = default;

    // Start-up: which summary panels the company shows.
    virtual void configuraPaineis() {}
    // AtualizaGrids: refreshes the totals and every summary.
    virtual void AtualizaGrids() {}
    // Closes the typification and weight-class summaries and the totals.
    virtual void fechaResumos() {}
    // "Gra&xaria".
    virtual void graxaria() {}
};
