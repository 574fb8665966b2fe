/*
 * Brings a weighing station to the point where sides can be weighed: lots first, then the
 * services, the form events, the species and the open command. The weighing methods use the
 * station unchecked, so abre() must have run before them.
 */
#include "EstacaoAberta.h"

#include "ControlesEstacao.h"

namespace C = ControlesEstacao;

bool EstacaoAberta::abre(TDataModule_Library &dataModule, const QDate &dataAbate, int lote, int especie)
{
    // The previous station is destroyed before the screen it was given is replaced.
    estacao.reset();
    tela = TelaGravada();
    lista.carrega(1, dataAbate);
    lista.setLoteAtual(lote);
    estacao = std::make_unique<EstacaoPesagem>(dataModule, tela, lista);
    // An empty wait keeps the tests from sleeping.
    estacao->registro().setEspera([](int) {});
    estacao->sequenciaRegistro().setTemporizador(&temporizador);
    if (prepara)
        prepara(*estacao);
    tela.marca(C::PesagemAutomatica, true);
    estacao->FormCreate();
    estacao->FormShow();
    // When the species is not found, the open command is not run at all.
    return estacao->consultas().Q_Especie.locate(QStringLiteral("ID_ESPECIE_GADO"), especie)
        && estacao->comando(EstacaoPesagem::Comando::AbrirPesagem);
}

void EstacaoAberta::pesaLado1(double peso)
{
    estacao->entraCampo(C::Peso1);
    estacao->pesoLido(1, peso, 0);
    estacao->saiCampo(C::Peso1);
}

void EstacaoAberta::pesaLado2(double peso)
{
    estacao->entraCampo(C::Peso2);
    estacao->pesoLido(2, peso, 0);
    estacao->saiCampo(C::Peso2);
}
