/*
 * Opens and closes the lot totals and the on-screen summaries together, totals first in both.
 */
#include "ContextoEstacao.h"

#include "ListaLotesEstacao.h"
#include "TotaisLote.h"

void ContextoEstacao::AtualizaGrids()
{
    totais.abre(lista.lote(), lista.cabecas());
    servicos.resumos->AtualizaGrids();
}

void ContextoEstacao::fechaResumos()
{
    totais.fecha();
    servicos.resumos->fechaResumos();
}
