#pragma once

#include <QtGlobal>

// The side being weighed, as the scale's routines see it: what a reading
// needs to know of the working record, and where a weight goes.  The
// acquisition only reads and hands over through here; the weighing
// implements it and the station controller wires it in when it builds its
// parts, so a weight's path runs one way, from the scale to the record.
class DestinoLeitura
{
public:
    virtual ~DestinoLeitura() = default;

    // A carcass's record is open for a side (inserted or changed).
    virtual bool emEdicao() const = 0;
    // A stored carcass is being changed (its second side pending).
    virtual bool emAlteracao() const = 0;
    // The species is weighed in one piece (no second side).
    virtual bool pesagemUnica() const = 0;
    // Side 1's weight of the record in edit; 0 with no current record.
    virtual double peso() const = 0;
    // The weight field of a side (1 or 2) as the record holds it now.
    virtual double pesoDoLado(int lado) const = 0;

    // The hand-over: a weight read for a side, with the factor in force.
    virtual void pesoLido(int lado, double peso, qint32 fator) = 0;
    // The file mode writes a side's weight straight into its field; side 1
    // also marks the record single or double as the species says.
    virtual void escrevePeso(int lado, double peso) = 0;
};
