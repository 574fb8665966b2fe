/*
 * Keeps one process-wide callable in a function-local static, created on first use, so it can be
 * installed at any point; installing again replaces it.
 */
#include "AberturaEstacao.h"

namespace {

AberturaEstacao::Abertura &abertura()
{
    static AberturaEstacao::Abertura instalada;
    return instalada;
}

} // namespace

void AberturaEstacao::instala(Abertura nova)
{
    abertura() = std::move(nova);
}

bool AberturaEstacao::instalada()
{
    return bool(abertura());
}

void AberturaEstacao::abre(QWidget *lista, ListaLotesEstacao &lotes)
{
    if (abertura())
        abertura()(lista, lotes);
}
