#pragma once

#include "Transaction.h"

#include <QVariant>

class TDataModule_Library;

// The side numbering of a lot: a unit of work that hands out the lot's next
// side numbers and stores the carcass that takes them, serialised per lot.
//
// The constructor begins a unit with write intent, locks the lot's row
// (zepra_pec.lote_abate) and reads the highest side number of the lot; a
// second station numbering the same lot waits at the lock until this unit
// commits or rolls back, then reads the numbers this one stored.  Between
// the constructor and commit() the caller writes the carcass:
//
//   NumeracaoLote unidade(dm, lote);
//   principal.setValue("Número Carcaça1", unidade.ultimoNumero() + 1);
//   principal.setValue("Número Carcaça2", unidade.ultimoNumero() + 2);
//   principal.post();
//   principal.applyUpdates();
//   unidade.commit();
//   principal.commitUpdates();
//
// Leaving the scope without commit() rolls back: nothing of the unit is
// stored and the same numbers are handed out again.  Created inside a unit
// of write intent it joins it (see Transaction).
class NumeracaoLote
{
public:
    NumeracaoLote(TDataModule_Library &dm, const QVariant &idLoteAbate);

    NumeracaoLote(const NumeracaoLote &) = delete;
    NumeracaoLote &operator=(const NumeracaoLote &) = delete;

    // The larger of the lot's highest CARCACA1 and CARCACA2; 0 for a lot
    // without carcasses.
    qlonglong ultimoNumero() const { return m_ultimoNumero; }

    // The lot's highest side number as it stands (0 when none), without the
    // lock: what the station shows before a carcass is written.
    static qlonglong maiorNumero(TDataModule_Library &dataModule, const QVariant &idLoteAbate);

    void commit();

private:
    Transaction m_unidade;
    qlonglong m_ultimoNumero = 0;
};
