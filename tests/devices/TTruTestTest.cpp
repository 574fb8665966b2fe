#include "Aplicacao.h"
#include "PortaSerial.h"
#include "PseudoTerminal.h"
#include "TTruTest.h"

#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// What the indicator side of the line has received so far.
QByteArray lido(int fd)
{
    QByteArray tudo;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        tudo.append(buffer, qsizetype(n));
    return tudo;
}

} // namespace

// The weight requests of the livestock indicator on a pseudo-terminal.
TEST(TTruTestTest, RequestsAreWrittenAtTheIntervalWhileThePortIsOpenAndStopAtOnce)
{
    garanteAplicacao();
    PseudoTerminal linha;
    ASSERT_TRUE(linha.valido());
    const int master = linha.descritorMestre();
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    PortaSerial porta;
    porta.setPorta(linha.caminho());
    TTruTest oTruTest;
    // A closed port: nothing is written.
    oTruTest.SolicitarPesagens(&porta, 5);
    QTest::qWait(40);
    EXPECT_EQ(oTruTest.enviadas(), 0);
    ASSERT_TRUE(porta.abre());
    ASSERT_TRUE(QTest::qWaitFor([&] { return oTruTest.enviadas() >= 3; }, 5000));
    QByteArray recebido;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (recebido += lido(master)).size() >= 12; }, 5000));
    EXPECT_TRUE(recebido.startsWith("{RW}{RW}{RW}"));
    EXPECT_EQ(recebido.size() % 4, 0);

    oTruTest.termina();
    EXPECT_TRUE(oTruTest.processoTerminado());
    const qint64 enviadas = oTruTest.enviadas();
    QTest::qWait(40);
    EXPECT_EQ(oTruTest.enviadas(), enviadas);
}

TEST(TTruTestTest, AnIntervalOfZeroWritesWheneverTheLoopIsIdle)
{
    garanteAplicacao();
    PseudoTerminal linha;
    ASSERT_TRUE(linha.valido());
    const int master = linha.descritorMestre();
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    PortaSerial porta;
    porta.setPorta(linha.caminho());
    ASSERT_TRUE(porta.abre());
    TTruTest oTruTest;
    oTruTest.SolicitarPesagens(&porta, 0);
    EXPECT_EQ(oTruTest.intervalo(), 0);
    QByteArray recebido;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (recebido += lido(master)).size() >= 40; }, 5000));
    oTruTest.termina();
    porta.fecha();
}
