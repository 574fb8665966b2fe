#pragma once

// "&Estornar": undoing the last weighing of this station in the lot.  Until
// it is plugged in, the button stays without effect.
class ReversaoPesagem
{
public:
    virtual ~ReversaoPesagem() = default;
    virtual void estorna() {}
};
