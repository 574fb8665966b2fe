/*
 * Judges one reading from plain values: its colour, its stability, whether it is taken and which
 * side receives it. The functions keep no state, so the caller supplies the current focus, flags
 * and record values with each call and carries out the answer itself.
 */
#include "DecisaoLeitura.h"

#include "ControlesEstacao.h"

#include <cmath>

namespace C = ControlesEstacao;

IndicacaoEstabilidade IndicaEstabilidade(double pesoBruto, double pesoMinimo, bool estavel, bool automatico)
{
    if (pesoBruto < pesoMinimo)
        return {QStringLiteral("red"), false, true};
    if (estavel && automatico)
        return {QStringLiteral("green"), true, false};
    return {QStringLiteral("yellow"), false, false};
}

DestinoPeso DestinoAutomatico(const SituacaoCampos &s)
{
    if (!s.emEdicao)
        return DestinoPeso::Nenhum;
    if (!s.leuPeso1 && s.focado == C::Peso1)
        return DestinoPeso::Lado1;
    // Side 2 is reachable only once side 1 came from the scale, whatever has the focus.
    if (s.leuPeso1 && s.focado == C::Peso2)
        return s.pesagemUnica ? DestinoPeso::Lado2Inteira : DestinoPeso::Lado2;
    return DestinoPeso::Nenhum;
}

DestinoPeso DestinoManual(const SituacaoCampos &s)
{
    if (!s.emEdicao)
        return DestinoPeso::Nenhum;
    if (s.focado == C::Peso1)
        return DestinoPeso::Lado1;
    if (s.leuPeso1 && s.focado == C::Peso2) {
        if (s.peso1 == 0)
            return DestinoPeso::VoltaLado1;
        return s.pesagemUnica ? DestinoPeso::Lado2Inteira : DestinoPeso::Lado2;
    }
    return DestinoPeso::Nenhum;
}

bool PesoQualifica(double liquido, double pesoMinimo, bool armado)
{
    // Strictly above: with a minimum of 60, a net of 60.0 is refused and 60.1 taken.
    return armado && liquido > pesoMinimo;
}

bool EstavelPorLeituras(QChar caracter, QChar caracterEstavel, bool aguardaEstabilizacao,
                        const QList<double> &leituras, bool jaEstavel)
{
    if (caracter == caracterEstavel)
        return true;
    // Placed before jaEstavel, so earlier stability does not count while the indicator's own is
    // awaited.
    if (aguardaEstabilizacao)
        return false;
    if (jaEstavel)
        return true;
    if (leituras.isEmpty())
        return false;
    // 180.2 and 180.9 agree; 180.9 and 181.0 do not.
    const double primeira = std::trunc(leituras.first());
    for (double leitura : leituras)
        if (std::trunc(leitura) != primeira)
            return false;
    return true;
}
