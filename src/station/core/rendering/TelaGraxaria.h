#pragma once

#include <QString>

// The rendering weighing's screen as its controller sees it: the badge field
// and the manual mode's check box.  The form implements this; tests use a
// recording fake.
class TelaGraxaria
{
public:
    virtual ~TelaGraxaria() = default;

    // Whether the badge field has the input focus.
    virtual bool crachaFocado() const = 0;
    virtual QString cracha() const = 0;
    virtual void escreveCracha(const QString &texto) = 0;
    // Manual mode on: the check box checked and the badge field white,
    // editable and empty; off: unchecked, the field grey and read-only.
    virtual void mostraManual(bool manual) = 0;
    virtual void focaCracha() = 0;
};
