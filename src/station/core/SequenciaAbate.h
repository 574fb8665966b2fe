#pragma once

// The slaughter sequence of the register: its display at the station and
// the next animal to weigh.  Until it is plugged in, nothing is shown.
class SequenciaAbate
{
public:
    virtual ~SequenciaAbate() = default;

    // Start-up: the sequence display.
    virtual void configuraDisplay() {}
    // Refreshes the display of the next sequence.
    virtual void atualizaDisplay() {}
};
