/*
 * Keeps label parameters in insertion order, each in its own heap record, so pointers handed out
 * stay valid while the list grows.
 */
#include "TParametrosEtiquetaList.h"

#include "ModuleError.h"

int TParametrosEtiquetaList::Add(const TParametrosEtiqueta &valor)
{
    m_itens.push_back(std::make_unique<TParametrosEtiqueta>(valor));
    return int(m_itens.size()) - 1;
}

PParametrosEtiqueta TParametrosEtiquetaList::Get(int indice) const
{
    if (indice < 0 || indice >= Count())
        throw ModuleError(QStringLiteral("Índice de parâmetro fora dos limites (%1).").arg(indice));
    return m_itens[size_t(indice)].get();
}

// A linear search; a missing name gives null here, whereas a bad index in Get throws.
PParametrosEtiqueta TParametrosEtiquetaList::GetParam(const QString &nome) const
{
    const QString procurado = nome.toUpper();
    for (const auto &item : m_itens)
        if (item->nome.toUpper() == procurado)
            return item.get();
    return nullptr;
}
