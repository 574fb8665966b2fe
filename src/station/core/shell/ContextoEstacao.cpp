#include "ContextoEstacao.h"

#include "ListaLotesEstacao.h"
#include "RastreabilidadeEstacao.h"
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

void ContextoEstacao::EnviaPesoRastreabilidade(const QVariant &idCarcacaPesagem, int banda)
{
    if (rastreabilidade && rastreabilidade->IntegracaoRastreabilidadeAtiva())
        rastreabilidade->EnviaPesoRastreabilidade(idCarcacaPesagem, banda);
}
