/*
 * Checks the functions that decide a lot's colour, whether it can be opened and how its close
 * button looks. The cases fill a LotFigures by hand, so no database is needed. The tables run in
 * loops with EXPECT_EQ, so a failing row does not hide the later ones, and the figures streamed
 * after it tell which row failed.
 */
#include "LotListRules.h"

#include <gtest/gtest.h>

using namespace LotListRules;

TEST(LotListRules, ColourFollowsWeighedRenderingAndClosing)
{
    struct Case { int cabecas, pesadas, boi, vaca; bool encerrado; LotColour colour; };
    // Weighed and rendering heads add up: 12 + 8 and 12 + 4 + 4 reach the lot's 20, while 19 stays
    // Started. Closing wins over the counts, as the last three rows show.
    const Case cases[] = {
        {20, 12, 8, 0, false, LotColour::AllSlaughtered},
        {20, 12, 0, 0, false, LotColour::Started},
        {20, 12, 4, 4, false, LotColour::AllSlaughtered},
        {20, 19, 0, 0, false, LotColour::Started},
        {20, 0, 0, 0, false, LotColour::Default},
        {20, 0, 20, 0, false, LotColour::AllSlaughtered}, // all sent to rendering
        {20, 12, 0, 0, true, LotColour::Closed},
        {20, 0, 0, 0, true, LotColour::Closed},
        {20, 20, 0, 0, true, LotColour::Closed},
    };
    for (const Case &c : cases) {
        LotFigures lot;
        lot.cabecas = c.cabecas;
        lot.pesadas = c.pesadas;
        lot.graxaBoi = c.boi;
        lot.graxaVaca = c.vaca;
        lot.encerrado = c.encerrado;
        EXPECT_EQ(colour(lot), c.colour) << c.cabecas << '/' << c.pesadas << '+' << c.boi << '+' << c.vaca << ' ' << c.encerrado;
    }
}

TEST(LotListRules, OpeningDependsOnTraceabilityAndClosing)
{
    struct Case { int u, rastreado, lidos; bool encerrado; bool openable; };
    // The first column is openable's second argument. With 1, a traceable lot needs reads (0
    // refuses, 5 opens) and one not traceable needs none; with 0, a traceable lot opens without
    // reads. The closed lots are refused.
    const Case cases[] = {
        {0, 1, 0, false, true},  {0, 0, 0, true, false},  {1, 1, 0, false, false}, {1, 1, 5, false, true},
        {1, 0, 0, false, true},  {1, 0, 0, true, false},  {2, 0, 5, false, false},
    };
    for (const Case &c : cases) {
        LotFigures lot;
        lot.rastreado = c.rastreado;
        lot.lidosRastreabilidade = c.lidos;
        lot.encerrado = c.encerrado;
        EXPECT_EQ(openable(lot, c.u), c.openable) << c.u << ' ' << c.rastreado << ' ' << c.lidos << ' ' << c.encerrado;
    }
}

TEST(LotListRules, CloseButton)
{
    LotFigures closedWithSettlement;
    closedWithSettlement.encerrado = true;
    closedWithSettlement.acertoEncerrado = 1;
    EXPECT_EQ(closeButtonAfterSearch(closedWithSettlement).caption, QStringLiteral("Li&berar"));
    EXPECT_FALSE(closeButtonAfterSearch(closedWithSettlement).enabled);

    LotFigures closed;
    closed.encerrado = true;
    EXPECT_TRUE(closeButtonAfterSearch(closed).enabled);

    LotFigures open;
    EXPECT_EQ(closeButtonAfterSearch(open).caption, QStringLiteral("&Encerrar"));
    EXPECT_TRUE(closeButtonAfterSearch(open).enabled);

    // Moving to a traceable lot without register rows offers the release.
    LotFigures traceable;
    // Nothing else is set, so only the second argument, 1 or 0, changes the caption.
    traceable.rastreado = 1;
    EXPECT_EQ(closeButtonOnScroll(traceable, 1).caption, QStringLiteral("Li&berar"));
    EXPECT_EQ(closeButtonOnScroll(traceable, 0).caption, QStringLiteral("&Encerrar"));
}
