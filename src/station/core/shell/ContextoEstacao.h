#pragma once

#include "ServicosEstacao.h"

#include <QVariant>

class AtalhosFator;
class ConexoesEstacao;
class ConsultasEstacao;
class EnderecamentoEstacao;
class EstacaoTela;
class ListaLotesEstacao;
class ParametrosPesagem;
class PrincipalPesagem;
class RastreabilidadeEstacao;
class TDataModule_Library;
class TotaisLote;
struct EstadoEstacao;

// What every part of the station works with: the shared state, the
// screen, the weighing list, the record sets and the plugged-in parts.
// Built once by the station controller, which owns everything it names
// (the screen and the list excepted).
struct ContextoEstacao
{
    TDataModule_Library &dataModule;
    EstadoEstacao &estado;
    EstacaoTela &tela;
    ListaLotesEstacao &lista;
    ConsultasEstacao &consultas;
    PrincipalPesagem &principal;
    ParametrosPesagem &parametros;
    EnderecamentoEstacao &enderecamento;
    ConexoesEstacao &conexoes;
    AtalhosFator &atalhos;
    TotaisLote &totais;
    ServicosEstacao &servicos;
    // The traceability service of the station (made when the station shows).
    RastreabilidadeEstacao *rastreabilidade = nullptr;

    // Reports a side's weight to the traceability service when it is in use.
    void EnviaPesoRastreabilidade(const QVariant &idCarcacaPesagem, int banda);

    // AtualizaGrids: the lot totals and every summary, refreshed.
    void AtualizaGrids();
    // Closes the lot totals and the summaries.
    void fechaResumos();
};
