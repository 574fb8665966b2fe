/*
 * Follows a simulated scale from its script to the bytes it sends: text becomes commands, a load
 * turns a time into a reading in motion or stable, and a formatter turns the reading into the
 * frame of the chosen indicator. The last test joins load and formatter in a line that fills and
 * empties by itself and writes to memory. Time is passed in as milliseconds, so nothing waits on a
 * real clock.
 */
#include "FormatoQuadro.h"
#include "RoteiroBalanca.h"
#include "SimuladorBalanca.h"

#include <cmath>

#include <gtest/gtest.h>

TEST(SimuladorBalancaTest, ScriptLines)
{
    // A bare number means place, and a place without settle takes 800 ms. Where valida is false
    // the fields after it are fillers that are not compared.
    struct Caso {
        const char *linha;
        bool valida;
        Comando::Tipo tipo;
        double peso;
        int ms;
    } casos[] = {
        {"place 150 settle 300 noise 4", true, Comando::Coloca, 150, 300},
        {"152.5", true, Comando::Coloca, 152.5, 800},
        {"remove settle 100", true, Comando::Retira, 0, 100},
        {"hold 2000  # keep it", true, Comando::Segura, 0, 2000},
        {"garbage 12", true, Comando::Lixo, 0, 0},
        {"cut", true, Comando::Corta, 0, 0},
        {"burst 5", true, Comando::Rajada, 0, 0},
        {"place", false, Comando::Segura, 0, 0},
        {"place 150 settle", false, Comando::Segura, 0, 0},
        {"place 150 wobble 3", false, Comando::Segura, 0, 0},
        {"hold -1", false, Comando::Segura, 0, 0},
        {"dance", false, Comando::Segura, 0, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.linha);
        const auto comando = LeComando(QString::fromLatin1(c.linha));
        ASSERT_EQ(comando.has_value(), c.valida);
        if (!comando)
            continue;
        EXPECT_EQ(comando->tipo, c.tipo);
        EXPECT_DOUBLE_EQ(comando->peso, c.peso);
        EXPECT_EQ(comando->milissegundos, c.ms);
    }
    QString erro;
    EXPECT_FALSE(LeRoteiro(QStringLiteral("place 150\n\n# x\nfly 3\n"), &erro));
    // Blank and comment lines count too, so the number matches the script as typed.
    EXPECT_EQ(erro, QStringLiteral("line 4: unknown command: fly"));
    EXPECT_EQ(LeRoteiro(QStringLiteral("place 150\nhold 10\nremove\n"))->size(), 3);
}

TEST(SimuladorBalancaTest, ALoadInMotionNeverRepeatsItsWholeKilogramsThenHoldsStable)
{
    CargaBalanca carga(5);
    carga.coloca(150, 0, 1000, 4);
    double anterior = -1;
    for (qint64 t = 0; t < 1000; t += 50) {
        const Leitura l = carga.leitura(t);
        EXPECT_FALSE(l.estavel);
        // Equal integer parts in successive readings can pass for stability (see
        // EstavelPorLeituras), so a moving load must change its whole kilograms at every step.
        EXPECT_NE(std::trunc(l.peso), std::trunc(anterior)) << t;
        anterior = l.peso;
    }
    // The end of settling is inclusive: 950 is still in motion, 1000 is already stable and shows
    // the exact load without noise.
    EXPECT_TRUE(carga.leitura(1000).estavel);
    EXPECT_DOUBLE_EQ(carga.leitura(1000).peso, 150);
}

TEST(SimuladorBalancaTest, TheFormatsOfTheIndicators)
{
    ConfiguracaoQuadro c;
    EXPECT_EQ(FormataQuadro({245.5, true}, c), QByteArray("\x02" "E 002455\r"));
    EXPECT_EQ(FormataQuadro({245.5, false}, c), QByteArray("\x02" "M 002455\r"));
    c.rede = true;
    const QByteArray rede = FormataQuadro({245.5, true}, c);
    EXPECT_EQ(rede.size(), 26);
    // The network form puts a blank between STX and the stability letter, which moves the letter
    // from index 1 to 2.
    EXPECT_EQ(rede.left(10), QByteArray("\x02 E 002455"));
    EXPECT_TRUE(rede.endsWith('\r'));
    // Resets rede as well, so the following formats are built without the network layout.
    c = {};
    c.formato = Formato::Toledo;
    EXPECT_EQ(FormataQuadro({152.3, false}, c), QByteArray("\x02\x22" "8 001523000000\r"));
    c.formato = Formato::Lider;
    EXPECT_EQ(FormataQuadro({152.3, true}, c), QByteArray("\x02" "001523E\r"));
    c.formato = Formato::Indicador;
    EXPECT_EQ(FormataQuadro({12.5, true}, c), QByteArray("[12.5]"));
    EXPECT_EQ(FormataQuadro({12.5, false}, c), QByteArray("[U12.5]"));
    c.formato = Formato::Arquivo;
    EXPECT_EQ(FormataQuadro({150.2, true}, c), QByteArray("PB 001502\r\n"));
}

TEST(SimuladorBalancaTest, TheLineAtARailsPaceSettlesHoldsAndEmptiesForTheTimesGiven)
{
    LinhaAutomatica linha;
    linha.assentaMs = 500;
    linha.estavelMs = 1000;
    linha.vazioMs = 400;
    linha.lados = 2;
    ConfiguracaoQuadro formato;
    SimuladorBalanca simulador(formato, 100, 3);
    simulador.setLinha(linha);
    QByteArray enviado;
    struct Saida : SaidaSimulador {
        QByteArray &destino;
        explicit Saida(QByteArray &d) : destino(d) {}
        bool valida() const override { return true; }
        QString descricao() const override { return QStringLiteral("memory"); }
        // Each write replaces the last, so enviado holds just the newest frame.
        void escreve(const QByteArray &dados) override { destino = dados; }
    };
    simulador.adicionaSaida(new Saida(enviado));
    // One frame every 100 ms: 5 in motion, 10 stable, 4 empty, per side.
    QString sequencia;
    // A side lasts 500 + 1000 + 400 = 1900 ms. Two sides and 500 ms more give 43 frames; the extra
    // five show that the scale stays empty after the last side.
    for (qint64 t = 0; t < 2 * 1900 + 500; t += 100) {
        simulador.passo(t);
        // These offsets fit the default frame only: STX, letter, blank, six digits. An empty scale
        // in motion would show as '?', which the expected sequence does not contain.
        const bool estavel = enviado.at(1) == 'E';
        const bool vazio = enviado.mid(3, 6) == "000000";
        sequencia += vazio ? (estavel ? u'0' : u'?') : (estavel ? u'S' : u'm');
    }
    EXPECT_EQ(sequencia, QStringLiteral("mmmmmSSSSSSSSSS0000mmmmmSSSSSSSSSS000000000"));
    ASSERT_EQ(simulador.cargasDaLinha().size(), 2);
    EXPECT_TRUE(simulador.roteiroTerminado());
    // The line picks its own loads, so only their range can be checked.
    for (const double carga : simulador.cargasDaLinha()) {
        EXPECT_GE(carga, 120);
        EXPECT_LE(carga, 160);
    }
}
