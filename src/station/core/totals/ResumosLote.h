#pragma once

// The lot summaries on screen beyond the lot totals.  The station asks for
// them at its fixed points; until they are plugged in, nothing is shown.
class ResumosLote
{
public:
    virtual ~ResumosLote() = default;

    // Start-up: which summary panels the company shows.
    virtual void configuraPaineis() {}
    // Refreshes every summary (the lot totals are refreshed before).
    virtual void AtualizaGrids() {}
    // After side 1 is registered: the day's figures advance by half a head
    // until the next refresh, as the lot totals do.
    virtual void avancaMeiaCabeca() {}
    // Closes the typification and weight-class summaries.
    virtual void fechaResumos() {}
};
