#pragma once

#include "DecisaoLeitura.h"
#include "DeducaoFator.h"

#include <QString>

#include <functional>

class DestinoLeitura;
class EstacaoPesagem;

// The weighing routine of the station's scale model, chosen once when the
// station starts: frames in, the live weights shown with their stability,
// and a stable qualifying weight handed to the side being weighed.  The
// routines differ in how a frame gives a reading and when it is stable
// (LeituraBalancaGenerica, and LeituraBalancaModelo for LIDER and TOLEDO); what
// follows a reading is shared here:
//
// - the factor deduction and rounding of the gross reading, the panel
//   (gross, tare, net) and the stability indication;
// - a reading below the species' minimum arms the station (return to zero)
//   and refreshes the weighing parameters once;
// - automatic mode: a stable reading whose net weight exceeds the minimum,
//   on an armed station, is written once into the focused side's field and
//   the focus moves on; the station is disarmed even when no field takes it;
// - manual mode: the current net weight is written on every frame into the
//   focused side's field and the focus stays.
//
// Runs inside a step of the station (the frame's), so the hand-over goes
// straight to the side registration's pesoLido.
class LeituraBalanca
{
public:
    LeituraBalanca(EstacaoPesagem &estacao, DestinoLeitura &destino);
    virtual ~LeituraBalanca();
    LeituraBalanca(const LeituraBalanca &) = delete;
    LeituraBalanca &operator=(const LeituraBalanca &) = delete;

    // The routine's wait before a frame is parsed (milliseconds).
    virtual int espera() const = 0;
    // One frame, after the wait.
    virtual void interpreta(const QString &quadro) = 0;
    // A frame that may only re-arm the station (it arrived while a side
    // was being registered): shown, and an empty scale arms, but no weight
    // is handed over from it.
    void interpretaSoParaRearmar(const QString &quadro);
    // Weights handed over to a side so far (automatic mode).
    qint64 entregas() const { return m_entregas; }

    // What the panel shows now.
    const IndicacaoEstabilidade &indicacao() const { return m_indicacao; }
    // The factor recorded with the last weight (fator_gravar).

    // Empties the scale port and what waits from it (return to zero).
    void setEsvaziaPorta(std::function<void()> esvazia) { m_esvaziaPorta = std::move(esvazia); }

    // A weight as the panel shows it: "0152.5", "-0004.3".
    static QString formataMostrador(double peso);

protected:
    // A reading: gross weight and whether it is stable.
    void aplica(double leitura, bool estavel);
    // The readings kept by a model routine start again.
    virtual void reiniciaLeituras() {}
    // Decimals and weight step of the rounding.
    virtual int decimais() const = 0;
    virtual int intervalo() const = 0;

    EstacaoPesagem &m_estacao;
    DestinoLeitura &m_destino;

private:
    PesoDeduzido deduz(double peso);
    SituacaoCampos situacao() const;
    void mostra(double bruto, const QString &tara, double liquido);
    void indica(const IndicacaoEstabilidade &indicacao);
    void entrega(DestinoPeso destino, double bruto, double liquido);

    double m_fatorGravar = 0;
    bool m_podeEntregar = true;
    qint64 m_entregas = 0;
    IndicacaoEstabilidade m_indicacao{QStringLiteral("red"), false, true};
    std::function<void()> m_esvaziaPorta;
};
