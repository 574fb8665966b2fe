/*
 * Checks the panel's calculation rules one by one against small tables of inputs and expected
 * results, with no database or server. The expected values pin down rounding to one decimal,
 * strict limits and the answers for empty input.
 */
#include "RegrasPainel.h"

#include <gtest/gtest.h>

namespace {

TEST(RegrasPainelTest, CarcassesPerHour)
{
    // The rate is heads × 3600 / seconds: 2 in 7 s gives 1028.57, expected as 1028.6. Zero seconds
    // has no rate, so it yields nullopt, not 0.
    const struct {
        int carcacas;
        qint64 segundos;
        std::optional<double> esperado;
    } casos[] = {{3, 900, 12.0}, {4, 2400, 6.0}, {0, 900, 0.0}, {1, 0, std::nullopt}, {2, 7, 1028.6}};
    for (const auto &caso : casos)
        EXPECT_EQ(RegrasPainel::carcacasPorHora(caso.carcacas, caso.segundos), caso.esperado) << caso.carcacas << "/" << caso.segundos;
}

TEST(RegrasPainelTest, AStalledLineHasHeadsLeftAndAnOldLastSide)
{
    // The limit itself does not count: 10.0 minutes is not stalled, 10.1 is. With no heads left or
    // no side weighed yet, the line is never stalled.
    const struct {
        int restantes;
        std::optional<double> minutos;
        bool parada;
    } casos[] = {{3, 30.5, true}, {3, 10.0, false}, {3, 10.1, true}, {0, 60.0, false}, {5, std::nullopt, false}};
    for (const auto &caso : casos)
        EXPECT_EQ(RegrasPainel::linhaParada(caso.restantes, caso.minutos, 10.0), caso.parada) << caso.restantes;
}

TEST(RegrasPainelTest, RemainingHeadsAndProgress)
{
    // Heads sent to rendering count as done: (4 + 1) / 10 is 50 %. Five weighed out of four clamps
    // to 0 left and 100 %.
    const struct {
        int cabecas, pesadas, graxaria, restantes;
        double progresso;
    } casos[] = {{10, 4, 1, 5, 50.0}, {3, 2, 0, 1, 66.7}, {4, 5, 0, 0, 100.0}, {0, 0, 0, 0, 0.0}};
    for (const auto &caso : casos) {
        EXPECT_EQ(RegrasPainel::restantes(caso.cabecas, caso.pesadas, caso.graxaria), caso.restantes) << caso.cabecas;
        EXPECT_DOUBLE_EQ(RegrasPainel::progresso(caso.cabecas, caso.pesadas, caso.graxaria), caso.progresso) << caso.cabecas;
    }
}

TEST(RegrasPainelTest, FiveMinuteSlots)
{
    // A slot is hour × 12 + minute / 5: 08:06 gives 96 + 1 = 97, which starts at 08:05.
    const struct {
        int hora, minuto, fatia;
        const char *inicio;
    } casos[] = {{0, 0, 0, "00:00"}, {0, 4, 0, "00:00"}, {8, 6, 97, "08:05"}, {23, 59, 287, "23:55"}};
    for (const auto &caso : casos) {
        EXPECT_EQ(RegrasPainel::fatiaCincoMinutos(caso.hora, caso.minuto), caso.fatia);
        EXPECT_EQ(RegrasPainel::inicioFatia(caso.fatia), QString::fromLatin1(caso.inicio));
    }
}

TEST(RegrasPainelTest, LotColoursAreNamedForThePage)
{
    using C = LotListRules::LotColour;
    EXPECT_EQ(RegrasPainel::nomeCor(C::Default), QStringLiteral("padrao"));
    EXPECT_EQ(RegrasPainel::nomeCor(C::Started), QStringLiteral("iniciado"));
    EXPECT_EQ(RegrasPainel::nomeCor(C::AllSlaughtered), QStringLiteral("abatido"));
    EXPECT_EQ(RegrasPainel::nomeCor(C::Closed), QStringLiteral("encerrado"));
}

} // namespace
