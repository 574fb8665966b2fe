#pragma once

// Opening the weighing of the selected lot ("&Abrir Pesagem"): the
// working set, the side numbers and the next record.  The station calls it
// when the operator presses the button and after every change of lot.  Until
// the registration of sides is plugged in, opening does nothing.
class AberturaPesagem
{
public:
    virtual ~AberturaPesagem() = default;
    virtual void abrePesagem() {}
};
