/*
 * Feeds each raw frame to the configured parser and passes the weight it found, with its
 * stability, to the base class's aplica. The parser and the settings are held by reference, so
 * both must outlive this object, and the wait, decimals and step are read afresh at each call.
 */
#include "LeituraBalancaGenerica.h"

#include "OperatorUi.h"
#include "TBalanca.h"
#include "TParametrizacaoPeriferico.h"

#include <exception>

LeituraBalancaGenerica::LeituraBalancaGenerica(EstacaoPesagem &estacao, DestinoLeitura &destino, TBalanca &parser,
                                               const TParametrizacaoPeriferico &periferico)
    : LeituraBalanca(estacao, destino), m_parser(parser), m_periferico(periferico)
{
}

int LeituraBalancaGenerica::espera() const { return m_periferico.TempoEspera; }
int LeituraBalancaGenerica::decimais() const { return m_periferico.NumeroDecimais; }
int LeituraBalancaGenerica::intervalo() const { return m_periferico.IntervaloPeso; }

void LeituraBalancaGenerica::interpreta(const QString &quadro)
{
    // The try also covers aplica, so a std::exception raised while the weight is handed over is
    // shown to the operator in the same way as a parsing error.
    try {
        m_parser.processarString(quadro);
        if (!m_parser.StringProcessada())
            return;
        // A frame whose weight field was refused repeats the previous
        // reading: it is shown, never taken as stable.
        aplica(m_parser.Peso(), m_parser.PesoEstavel() && !m_parser.PesoRecusado());
    } catch (const std::exception &erro) {
        OperatorUi::current().message(mensagemErro() + QLatin1Char(' ') + QString::fromUtf8(erro.what()),
                                      QStringLiteral("Erro"), OperatorUi::Icon::Error);
    }
}
