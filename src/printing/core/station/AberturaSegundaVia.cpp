/*
 * Keeps one callback for the whole program in a function-local static, created on first use; a
 * later install replaces it.
 */
#include "AberturaSegundaVia.h"

namespace {
AberturaSegundaVia::Abertura &instalada()
{
    static AberturaSegundaVia::Abertura abertura;
    return abertura;
}
} // namespace

void AberturaSegundaVia::instala(Abertura abertura)
{
    instalada() = std::move(abertura);
}

void AberturaSegundaVia::abre(SegundaViaEtiqueta &segundaVia)
{
    if (instalada())
        instalada()(segundaVia);
}
