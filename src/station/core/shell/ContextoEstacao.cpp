#include "ContextoEstacao.h"

#include "ListaLotesEstacao.h"
#include "RastreabilidadeEstacao.h"
#include "TotaisLote.h"
#include "Transaction.h"

void ContextoEstacao::AtualizaGrids()
{
    // The lot's totals and the summaries shown beside them are read in one
    // view of the database: a side another station stores meanwhile is in
    // all of them or in none.
    Transaction leitura(dataModule, Transaction::Intent::Reads);
    totais.abre(lista.lote(), lista.cabecas());
    servicos.resumos->AtualizaGrids();
    leitura.commit();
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
