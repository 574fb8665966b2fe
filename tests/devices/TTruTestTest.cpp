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

// The weight requests of the livestock indicator on a pseudo-terminal whose
// master end the test reads.
class TTruTestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        garanteAplicacao();
        ASSERT_TRUE(linha.valido());
        fcntl(linha.descritorMestre(), F_SETFL, fcntl(linha.descritorMestre(), F_GETFL) | O_NONBLOCK);
        porta.setPorta(linha.caminho());
    }
    // Reads until the indicator has received at least that many bytes.
    bool recebe(qsizetype bytes)
    {
        return QTest::qWaitFor([&] { return (recebido += lido(linha.descritorMestre())).size() >= bytes; }, 5000);
    }

    PseudoTerminal linha;
    PortaSerial porta;
    TTruTest oTruTest;
    QByteArray recebido;
};

TEST_F(TTruTestTest, RequestsAreWrittenAtTheIntervalWhileThePortIsOpenAndStopAtOnce)
{
    // A closed port: nothing is written.
    oTruTest.SolicitarPesagens(&porta, 5);
    QTest::qWait(40);
    EXPECT_EQ(oTruTest.enviadas(), 0);
    ASSERT_TRUE(porta.abre());
    ASSERT_TRUE(QTest::qWaitFor([&] { return oTruTest.enviadas() >= 3; }, 5000));
    ASSERT_TRUE(recebe(12));
    EXPECT_TRUE(recebido.startsWith("{RW}{RW}{RW}"));
    EXPECT_EQ(recebido.size() % 4, 0);

    oTruTest.termina();
    EXPECT_TRUE(oTruTest.processoTerminado());
    const qint64 enviadas = oTruTest.enviadas();
    QTest::qWait(40);
    EXPECT_EQ(oTruTest.enviadas(), enviadas);
}

TEST_F(TTruTestTest, AnIntervalOfZeroWritesWheneverTheLoopIsIdle)
{
    ASSERT_TRUE(porta.abre());
    oTruTest.SolicitarPesagens(&porta, 0);
    EXPECT_EQ(oTruTest.intervalo(), 0);
    ASSERT_TRUE(recebe(40));
    oTruTest.termina();
    porta.fecha();
}
