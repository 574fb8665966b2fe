#pragma once

#include "TParametrosEtiqueta.h"

#include <memory>
#include <vector>

// The parameters a label's data query is given, in the order they were
// added.  The list owns its records.
class TParametrosEtiquetaList
{
public:
    // Appends a copy of the record; returns its index.
    int Add(const TParametrosEtiqueta &valor);
    PParametrosEtiqueta Get(int indice) const;
    // The first record whose name equals the given one, ignoring case; null
    // when there is none.
    PParametrosEtiqueta GetParam(const QString &nome) const;
    int Count() const { return int(m_itens.size()); }

private:
    std::vector<std::unique_ptr<TParametrosEtiqueta>> m_itens;
};
