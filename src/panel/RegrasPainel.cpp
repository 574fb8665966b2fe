/*
 * Turns figures already read into what the panel shows: rates, ages, progress, colour names and
 * five-minute slots. The functions keep no state and can be called in any order; where a rate or
 * an age has no meaning they return an empty optional instead of a zero.
 */
#include "RegrasPainel.h"

#include <cmath>

namespace RegrasPainel {

namespace {
double decimo(double valor)
{
    return std::round(valor * 10.0) / 10.0;
}
} // namespace

std::optional<double> carcacasPorHora(int carcacas, qint64 segundos)
{
    if (segundos <= 0)
        return std::nullopt;
    // 7 carcasses in 600 seconds give 7 * 3600 / 600 = 42.0 an hour.
    return decimo(carcacas * 3600.0 / double(segundos));
}

std::optional<double> minutosDesde(const QDateTime &de, const QDateTime &ate)
{
    if (!de.isValid() || !ate.isValid())
        return std::nullopt;
    // A side stamped later than `ate` counts as 0 minutes, not a negative age.
    return decimo(std::max<qint64>(0, de.secsTo(ate)) / 60.0);
}

bool linhaParada(int restantes, std::optional<double> minutosUltimaBanda, double limiteMinutos)
{
    return restantes > 0 && minutosUltimaBanda && *minutosUltimaBanda > limiteMinutos;
}

int restantes(int cabecas, int pesadas, int graxaria)
{
    return std::max(0, cabecas - pesadas - graxaria);
}

double progresso(int cabecas, int pesadas, int graxaria)
{
    if (cabecas <= 0)
        return 0.0;
    return decimo(std::min(100.0, 100.0 * (pesadas + graxaria) / cabecas));
}

QString nomeCor(LotListRules::LotColour cor)
{
    switch (cor) {
    case LotListRules::LotColour::Started:
        return QStringLiteral("iniciado");
    case LotListRules::LotColour::AllSlaughtered:
        return QStringLiteral("abatido");
    case LotListRules::LotColour::Closed:
        return QStringLiteral("encerrado");
    case LotListRules::LotColour::Default:
        break;
    }
    return QStringLiteral("padrao");
}

int fatiaCincoMinutos(int hora, int minuto)
{
    return hora * 12 + minuto / 5;
}

QString inicioFatia(int fatia)
{
    // Minutes round down to the slot's start: 13:47 is slot 13 * 12 + 9 = 165, which reads back as
    // "13:45".
    return QStringLiteral("%1:%2").arg(fatia / 12, 2, 10, QLatin1Char('0')).arg((fatia % 12) * 5, 2, 10, QLatin1Char('0'));
}

} // namespace RegrasPainel
