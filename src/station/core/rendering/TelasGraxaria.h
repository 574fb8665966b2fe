#pragma once

// The rendering-plant screens that "Gra&xaria" opens.  Until they are
// plugged in, neither opens anything.
class TelasGraxaria
{
public:
    virtual ~TelasGraxaria() = default;

    // The rendering weighing, shown modally (traceability in use).
    virtual void pesagemGraxaria() {}
    // The rendering heads of the lot row of the weighing list, edited in
    // their own form (traceability not in use).
    virtual void quantidadesGraxaria() {}
};
