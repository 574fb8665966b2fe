#pragma once

#include <QVariant>

// The slaughter sequence of the register: its display at the station, the
// gate and the out-of-sequence check when the side-1 field is entered, and
// what the next animal to weigh brings to the record.  Until it is plugged
// in, every check passes and the register brings nothing.
class SequenciaAbate
{
public:
    virtual ~SequenciaAbate() = default;

    // Start-up: the sequence display.
    virtual void configuraDisplay() {}
    // Refreshes the display of the next sequence.
    virtual void atualizaDisplay() {}
    // Opening the weighing: the register data of the lot.
    virtual void AtualizaDadosPesagem() {}
    // Entering the side-1 field: the gate (false stops) and the
    // out-of-sequence check (false: the side is not prepared).
    virtual bool verificaSequencia() { return true; }
    virtual bool verificaForaSequencia() { return true; }
    // The next register row: its slaughter sequence (null when none), and
    // the side-2 address and destination it carries (0 when none).
    virtual QVariant proximaSequenciaAbate() { return {}; }
    virtual QVariant vIdEnderecoAlmoxarifadoB() { return 0; }
    virtual QVariant vIdtipificacaoGadoB() { return 0; }
    // "Ok" of the panel that waits for a classified animal: hides it and
    // stops the re-check until the side-1 field is entered again.
    virtual void fechaAguardaClassificacao() {}
};
