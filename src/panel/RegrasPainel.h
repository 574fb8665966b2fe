#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "LotListRules.h"

// The panel's decisions over figures already read: no database, no page.
namespace RegrasPainel {

// Carcasses per hour: `carcacas` in `segundos`; none over no time.
std::optional<double> carcacasPorHora(int carcacas, qint64 segundos);

// Minutes from `de` to `ate`, to the tenth; none without `de`.
std::optional<double> minutosDesde(const QDateTime &de, const QDateTime &ate);

// A line is stalled when its lot still has heads to weigh and its last side
// is older than the limit (a lot never weighed on has no last side).
bool linhaParada(int restantes, std::optional<double> minutosUltimaBanda, double limiteMinutos);

// The heads still to weigh: heads less weighed and rendering, never below 0.
int restantes(int cabecas, int pesadas, int graxaria);

// The share of the heads gone (weighed or to rendering), 0 to 100, to the tenth.
double progresso(int cabecas, int pesadas, int graxaria);

// The colour of a lot as the weighing list draws it: "padrao", "iniciado",
// "abatido", "encerrado".
QString nomeCor(LotListRules::LotColour cor);

// The five-minute slot of a time of day, 0 (00:00-00:04) to 287.
int fatiaCincoMinutos(int hora, int minuto);
// Its first minute, "HH:MM".
QString inicioFatia(int fatia);

} // namespace RegrasPainel
