#pragma once

#include "EstacaoPesagem.h"
#include "ListaLotesFalsa.h"
#include "TelaGravada.h"
#include "TemporizadorEstacao.h"

#include <functional>
#include <memory>

class TDataModule_Library;

// A timer the test ticks by hand.
class TemporizadorManual final : public TemporizadorEstacao
{
public:
    void inicia(int intervalo, std::function<void()> tique) override
    {
        this->intervalo = intervalo;
        m_tique = std::move(tique);
        m_ativo = true;
    }
    void para() override { m_ativo = false; }
    bool ativo() const override { return m_ativo; }
    // One tick, when the timer runs.
    void dispara()
    {
        if (m_ativo && m_tique)
            m_tique();
    }
    int intervalo = 0;

private:
    std::function<void()> m_tique;
    bool m_ativo = false;
};

// The station of a lot of the test plant on a recording screen, its
// re-check timer ticked by hand, and the weighing opened; the sides weighed
// as the scale hands them over and as the focus then moves (automatic mode).
struct EstacaoAberta {
    // False when the species is not in the lot's list or the weighing did
    // not open.
    bool abre(TDataModule_Library &dataModule, const QDate &dataAbate, int lote = 500, int especie = 1);
    void pesaLado1(double peso);
    void pesaLado2(double peso);

    // Runs on the station just made, before it is shown (services a test
    // plugs in).
    std::function<void(EstacaoPesagem &)> prepara;
    TelaGravada tela;
    ListaLotesFalsa lista;
    TemporizadorManual temporizador;
    std::unique_ptr<EstacaoPesagem> estacao;
};
