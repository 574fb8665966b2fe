#pragma once

#include "CachedUpdateDataSet.h"

#include <QVariant>

// The heads of a lot that went to the rendering plant, counted by sex with
// the species each count is booked under.  The lot row (`Q_Lote`) writes back
// only those four columns; the station's totals count them as no longer
// remaining.
class QuantidadeGraxaria
{
public:
    enum class Sexo { Macho, Femea };

    // Opens the lot's row.
    explicit QuantidadeGraxaria(const QVariant &idLoteAbate);

    CachedUpdateDataSet &lote() { return Q_Lote; }

    // The species column of a sex and the column of its description.
    static QString colunaEspecie(Sexo sexo);
    static QString colunaDescricao(Sexo sexo);

    // Leaving a species field: its description, empty for an unknown
    // species or one of the other sex.
    void saiEspecie(Sexo sexo);
    // A species chosen in the lookup: written, then the field's exit step.
    void escolheEspecie(Sexo sexo, const QVariant &idEspecieGado);

    // The lookup's statement: the species of a sex among the cattle received
    // for the lot's purchase order; parameter ID_LOTE_ABATE.
    static QString consultaEspecies(Sexo sexo);

private:
    CachedUpdateDataSet Q_Lote;
};
