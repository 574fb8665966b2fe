/*
 * Runs the scale-replay program as a child process and checks what it prints while a scale is
 * still sending. A local TCP server or a pseudo-terminal plays the scale, so it has to exist
 * before the child starts, and its port or path is handed over as an argument or in the
 * environment. Text written on the scale side comes back as tab-separated lines with the frame,
 * whether it was processed, the weight and whether it is stable. A further test connects to a port
 * where nobody listens.
 */
#include "Aplicacao.h"
#include "PseudoTerminal.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// scale-replay reading a live scale: a local server for the network scale,
// a pseudo-terminal for the serial one.
QString esperaLinhas(QProcess &processo, int linhas)
{
    // Counts only the newlines collected by this call. After 5 seconds of silence, or when the
    // child ends, it returns what it has, so the caller's comparison fails instead of hanging.
    QString saida;
    while (saida.count(QLatin1Char('\n')) < linhas && processo.waitForReadyRead(5000))
        saida += QString::fromUtf8(processo.readAllStandardOutput());
    return saida;
}

TEST(ScaleReplayAoVivo, RedeAteOServidorFechar)
{
    garanteAplicacao();
    QTcpServer servidor;
    // Port 0 lets the system pick a free port, which serverPort() then reports.
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, 0));
    QProcess processo;
    // 91 is the code of '['. The 5 characters after it make the frame, so "[12.5]" is printed as
    // "12.5]".
    processo.start(QStringLiteral(SCALE_REPLAY_PATH),
                   {"--set", "CaracterInicioString=91", "--set", "TamanhoBuffer=5", "--set", "ProtocoloCapturaPeso=2",
                    "--set", "UtilizaEstabilizacaoBalanca=1", "--tcp",
                    QStringLiteral("127.0.0.1:%1").arg(servidor.serverPort())});
    ASSERT_TRUE(processo.waitForStarted(5000));
    ASSERT_TRUE(servidor.waitForNewConnection(5000));
    QTcpSocket *balanca = servidor.nextPendingConnection();
    const QByteArray pedacos[] = {"[12.5]", "[12.5]", "[12.5]"};
    QString saida;
    for (const QByteArray &p : pedacos) {
        balanca->write(p);
        balanca->waitForBytesWritten(2000);
        // Waiting for a line after each piece makes the child handle one reading before the next
        // is sent.
        saida += esperaLinhas(processo, 1);
    }
    balanca->disconnectFromHost();
    // With nothing left to send, the socket may already be unconnected here, and then there is
    // nothing to wait for.
    if (balanca->state() != QAbstractSocket::UnconnectedState)
        balanca->waitForDisconnected(2000);
    ASSERT_TRUE(processo.waitForFinished(5000));
    saida += QString::fromUtf8(processo.readAllStandardOutput());
    EXPECT_EQ(processo.exitCode(), 0);
    // The third identical reading is delivered.
    EXPECT_EQ(saida, QStringLiteral("12.5]\t0\t0\t1\n12.5]\t0\t0\t1\n12.5]\t1\t12.5\t1\n"));
}

TEST(ScaleReplayAoVivo, RedeRecusadaEncerraComCodigo2)
{
    garanteAplicacao();
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, 0));
    // Read before close(), because a closed server reports port 0. The port was free a moment ago,
    // so the connection is refused.
    const quint16 porta = servidor.serverPort();
    servidor.close();
    QProcess processo;
    processo.start(QStringLiteral(SCALE_REPLAY_PATH), {"--tcp", QStringLiteral("127.0.0.1:%1").arg(porta)});
    ASSERT_TRUE(processo.waitForFinished(10000));
    EXPECT_EQ(processo.exitCode(), 2);
    EXPECT_TRUE(processo.readAllStandardError().contains("cannot connect"));
}

TEST(ScaleReplayAoVivo, SerialPorPseudoTerminal)
{
    garanteAplicacao();
    PseudoTerminal pty;
    ASSERT_TRUE(pty.valido());
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // COM4 is tied to the pseudo-terminal's path in the child's environment alone.
    ambiente.insert(QStringLiteral("ZEPRA_PORTS"), QStringLiteral("COM4=") + pty.caminho());
    processo.setProcessEnvironment(ambiente);
    processo.start(QStringLiteral(SCALE_REPLAY_PATH),
                   {"--set", "PosicaoInicioPeso=3", "--set", "TamanhoPeso=4", "--set", "UtilizaEstabilizacaoBalanca=1",
                    "--set", "PosicaoCaracterEstabilizacao=2", "--set", "CaracterPesoEstavel=S", "--set",
                    "CaracterInicioString=2", "--serial", "COM4"});
    ASSERT_TRUE(processo.waitForStarted(5000));
    // The tool has opened the port once the first bytes come through; keep
    // sending until a line is printed.
    QString saida;
    // Positions count from 1 and include the start character: 1 is 0x02, 2 is the S, 3 to 6 are
    // 0123.
    const QString esperada = QStringLiteral("\\x02S0123\t1\t123\t1\n");
    for (int tentativa = 0; tentativa < 50 && !saida.contains(esperada); ++tentativa) {
        // The length 7 covers both start characters and the five characters between them.
        pty.escreve(QByteArray("\x02S0123\x02", 7));
        processo.waitForReadyRead(100);
        saida += QString::fromUtf8(processo.readAllStandardOutput());
    }
    // The terminal stays open, so the child is ended by force and its exit code is not checked.
    processo.kill();
    processo.waitForFinished(5000);
    ASSERT_FALSE(saida.isEmpty()) << processo.readAllStandardError().toStdString();
    EXPECT_TRUE(saida.contains(esperada)) << saida.toStdString();
}

} // namespace
