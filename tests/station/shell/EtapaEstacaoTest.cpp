/*
 * Tests the gate that lets one named step run at a time and puts other work off until it ends, and
 * the keyboard reader that picks scanner codes out of the key presses. The gate matters because a
 * step may wait in an event loop, where timers and keys still arrive.
 */
#include "EtapaEstacao.h"
#include "LeitorCodigoBarrasTeclado.h"
#include "ModuleError.h"
#include "RecordingOperatorUi.h"

#include <gtest/gtest.h>

TEST(EtapaEstacao, RefusesAStepWhileOneRunsAndRunsWaitingWorkOnceAfterIt)
{
    EtapaEstacao etapa;
    QStringList ordem;
    ASSERT_TRUE(etapa.executa(QStringLiteral("abre"), [&] {
        EXPECT_TRUE(etapa.ocupada());
        EXPECT_EQ(etapa.etapaAtual(), QStringLiteral("abre"));
        // A refused step returns false and its body is dropped, not queued: "F9" is missing from
        // the final order.
        EXPECT_FALSE(etapa.executa(QStringLiteral("F9"), [&] { ordem << QStringLiteral("F9"); }));
        // Waiting work is kept by name and the first post wins, so the second "timer" is dropped
        // and two jobs remain. They run in the order posted, after the step.
        etapa.quandoLivre(QStringLiteral("timer"), [&] { ordem << QStringLiteral("timer"); });
        etapa.quandoLivre(QStringLiteral("timer"), [&] { ordem << QStringLiteral("timer de novo"); });
        etapa.quandoLivre(QStringLiteral("leitor"), [&] { ordem << QStringLiteral("leitor"); });
        EXPECT_EQ(etapa.adiados(), 2);
        ordem << QStringLiteral("abre");
    }));
    EXPECT_EQ(ordem, (QStringList{"abre", "timer", "leitor"}));
    EXPECT_FALSE(etapa.ocupada());
    EXPECT_EQ(etapa.adiados(), 0);
    // Idle: work runs at once.
    etapa.quandoLivre(QStringLiteral("timer"), [&] { ordem << QStringLiteral("agora"); });
    EXPECT_EQ(ordem.last(), QStringLiteral("agora"));
}

TEST(EtapaEstacao, AFailingStepFreesTheGateAndWaitingWorkStillRuns)
{
    // Receives the error of the waiting job, which has no caller left to catch it.
    RecordingOperatorUi operador;
    EtapaEstacao etapa;
    bool rodou = false;
    EXPECT_THROW(etapa.executa(QStringLiteral("falha"),
                               [&] {
                                   etapa.quandoLivre(QStringLiteral("timer"), [&] { rodou = true; });
                                   etapa.quandoLivre(QStringLiteral("ruim"), [] { throw ModuleError(QStringLiteral("x")); });
                                   // The step's own error reaches the caller, but the gate is
                                   // freed and the waiting jobs run all the same.
                                   throw ModuleError(QStringLiteral("falhou"));
                               }),
                 ModuleError);
    EXPECT_FALSE(etapa.ocupada());
    EXPECT_TRUE(rodou);
    // The waiting work's own error reached the operator, not the caller.
    ASSERT_EQ(operador.entries.size(), 1u);
    EXPECT_EQ(operador.entries.front().kind, QStringLiteral("error"));
    EXPECT_TRUE(etapa.executa(QStringLiteral("depois"), [] {}));
}

TEST(LeitorCodigoBarrasTeclado, CodesStartWithXAndEndWithEnter)
{
    struct Caso {
        QString teclas;
        QString naoEngolidas;
        QStringList codigos;
    };
    const Caso casos[] = {
        {QStringLiteral("xa12\r"), QString(), {QStringLiteral("XA12")}},
        {QStringLiteral("XB7\r"), QString(), {QStringLiteral("XB7")}},
        {QStringLiteral("ab\r"), QStringLiteral("ab\r"), {}},
        // A new x starts a new code; the first is dropped.
        {QStringLiteral("x1x2\r"), QString(), {QStringLiteral("X2")}},
        {QStringLiteral("x1\rx2\r9"), QStringLiteral("9"), {QStringLiteral("X1"), QStringLiteral("X2")}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.teclas.toStdString());
        // Each case gets a new reader, so an unfinished code cannot leak into the next.
        LeitorCodigoBarrasTeclado leitor;
        QString passaram;
        QStringList codigos;
        // In the last case Enter ends each code, so the reader is idle when 9 arrives and lets it
        // through.
        for (QChar c : caso.teclas) {
            const auto tecla = leitor.tecla(c);
            if (!tecla.engolida)
                passaram += c;
            if (!tecla.codigo.isEmpty())
                codigos << tecla.codigo;
        }
        EXPECT_EQ(passaram, caso.naoEngolidas);
        EXPECT_EQ(codigos, caso.codigos);
    }
}
