#pragma once

#include "LeituraBalanca.h"

class TBalanca;
struct TParametrizacaoPeriferico;

// The generic routine (routine letter "G"): the scale parser configured from
// the station's settings reads the frame and says whether it is stable; the
// wait before parsing is TempoEspera, the rounding the settings' decimals
// and weight step.  A failure of the routine is shown to the operator and
// ends the frame, the station's state as it was.
class LeituraBalancaGenerica final : public LeituraBalanca
{
public:
    LeituraBalancaGenerica(EstacaoPesagem &estacao, DestinoLeitura &destino, TBalanca &parser, const TParametrizacaoPeriferico &periferico);

    int espera() const override;
    void interpreta(const QString &quadro) override;

    static QString mensagemErro() { return QStringLiteral("Erro na Rotina de Pesagem Genérica. Erro:"); }

protected:
    int decimais() const override;
    int intervalo() const override;

private:
    TBalanca &m_parser;
    const TParametrizacaoPeriferico &m_periferico;
};
