/*
 * Exercises the network scale client against a local TCP server that plays the scale, and the
 * reading of the silence limit from an INI file. The fixture starts the server and puts its
 * address into parametros; the tests then open with AbreDispositivo, check the outcome with
 * ConfirmaConexaoBalanca and read the operator's messages from operador.
 */
#include "Aplicacao.h"
#include "ClienteBalanca.h"
#include "Dispositivo.h"
#include "RecordingOperatorUi.h"
#include "TBalanca.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// A network scale: a local server on 127.0.0.1.
class ClienteBalancaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        garanteAplicacao();
        // Port 0 lets the system pick a free port, so runs do not collide; serverPort() below
        // tells which one it was.
        ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, 0));
        parametros.Parametrizado = true;
        parametros.balancaIP = QStringLiteral("127.0.0.1");
        parametros.balancaIpPorta = servidor.serverPort();
    }

    // Returns the next client connection, waiting up to two seconds if none has arrived yet, or
    // null after that. The socket belongs to the server, so tests must not delete it.
    QTcpSocket *aceita()
    {
        if (!servidor.hasPendingConnections())
            servidor.waitForNewConnection(2000);
        return servidor.nextPendingConnection();
    }

    QTcpServer servidor;
    RecordingOperatorUi operador;
    TParametrizacaoPeriferico parametros;
};

TEST_F(ClienteBalancaTest, ConectaEReconecta)
{
    ClienteBalanca cliente;
    // The result does not report success for a network scale: it is false here although the
    // connection is made. ConfirmaConexaoBalanca gives the real answer.
    EXPECT_FALSE(AbreDispositivo(&cliente, parametros)) << "only a serial port gives true";
    EXPECT_TRUE(ConfirmaConexaoBalanca(&cliente));
    QTcpSocket *primeira = aceita();
    ASSERT_NE(primeira, nullptr);
    EXPECT_EQ(cliente.host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(cliente.porta(), servidor.serverPort());

    // Frames sent by the scale reach the frame assembler.
    TBalanca balanca;
    balanca.setCaracterInicioString(2);
    QString quadro;
    QObject::connect(&cliente, &QTcpSocket::readyRead, [&] {
        const QString r = balanca.geraStringLeitura(QString::fromLatin1(cliente.readAll()));
        if (!r.isEmpty())
            quadro = r;
    });
    // The literal is split after \x02 because a hex escape takes in all the hex digits that follow
    // it. The byte 2 is the start character set above and is not part of the expected frame.
    primeira->write("\x02" "0001234567890123456789012");
    primeira->flush();
    QSignalSpy leitura(&cliente, &QTcpSocket::readyRead);
    // TCP may deliver the frame in several pieces, so the loop waits for more until the assembler
    // returns a full frame or two seconds pass without data.
    while (quadro.isEmpty() && leitura.wait(2000)) {
    }
    EXPECT_EQ(quadro, QStringLiteral("0001234567890123456789012"));

    // The spy must exist before the second opening, or a disconnection during that call would be
    // missed. For the same reason the check below looks at size() before waiting.
    QSignalSpy caiu(primeira, &QTcpSocket::disconnected);
    EXPECT_FALSE(AbreDispositivo(&cliente, parametros));
    EXPECT_TRUE(ConfirmaConexaoBalanca(&cliente));
    EXPECT_TRUE(caiu.size() > 0 || caiu.wait(2000)) << "the old connection is closed";
    EXPECT_NE(aceita(), nullptr) << "a new connection";
    EXPECT_TRUE(operador.entries.empty());

    FechaDispositivo(&cliente);
    EXPECT_EQ(cliente.state(), QAbstractSocket::UnconnectedState);
}

TEST_F(ClienteBalancaTest, ConexaoRecusadaAvisaSemParar)
{
    // Read before close(), since a server that is not listening reports port 0. The closed port
    // then refuses the connection.
    const quint16 porta = servidor.serverPort();
    servidor.close();
    ClienteBalanca cliente;
    EXPECT_FALSE(AbreDispositivo(&cliente, parametros));
    EXPECT_FALSE(ConfirmaConexaoBalanca(&cliente));
    // Opening and confirming together give one warning, not one each.
    ASSERT_EQ(operador.entries.size(), 1u);
    EXPECT_EQ(operador.entries[0].kind, "warn");
    EXPECT_EQ(operador.entries[0].text, QStringLiteral("Porta de Comunicação parametrizada \"127.0.0.1:%1\" não existe ou está indisponível.").arg(porta));
    EXPECT_EQ(operador.entries[0].caption, QStringLiteral(".:: Advertência ::."));
}

TEST_F(ClienteBalancaTest, EnderecoVazioAvisaNaAbertura)
{
    // With no address the opening itself warns, and the port text begins with the colon because
    // nothing stands before it.
    parametros.balancaIP.clear();
    ClienteBalanca cliente;
    EXPECT_FALSE(AbreDispositivo(&cliente, parametros));
    ASSERT_EQ(operador.entries.size(), 1u);
    EXPECT_TRUE(operador.entries[0].text.startsWith(
        QStringLiteral("Não foi possível abrir a porta de comunicação \":%1\n").arg(servidor.serverPort())))
        << operador.entries[0].text.toStdString();
    EXPECT_EQ(operador.entries[0].caption, QStringLiteral(".:: Advertência ::."));
    EXPECT_FALSE(ConfirmaConexaoBalanca(&cliente));
}

} // namespace

#include "LimiteSilencioBalanca.h"

#include <QFile>
#include <QTemporaryDir>

TEST(LimiteSilencioBalanca, SegundosDoArquivoDaPortaOuTresSegundos)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString ini = pasta.filePath(QStringLiteral("PORT.INI"));
    EXPECT_EQ(LimiteSilencioBalancaMs(ini), 3000); // no file
    // The file holds seconds and the result is milliseconds: 0.5 gives 500. Zero is a valid limit
    // and stays 0, while a negative, non-numeric or missing value gives 3000. The decimal comma is
    // quoted because an unquoted comma in an INI value separates list entries.
    struct Caso {
        const char *conteudo;
        int ms;
    } casos[] = {
        {"[ComPort]\nPort=COM1\n", 3000},
        {"[ComPort]\nLimiteSilencio=0\n", 0},
        {"[ComPort]\nLimiteSilencio=0.5\n", 500},
        {"[ComPort]\nLimiteSilencio=\"2,5\"\n", 2500},
        {"[ComPort]\nLimiteSilencio=10\n", 10000},
        {"[ComPort]\nLimiteSilencio=-1\n", 3000},
        {"[ComPort]\nLimiteSilencio=x\n", 3000},
        {"[ComPortLeitor]\nLimiteSilencio=1\n", 3000},
    };
    // One file a case: settings read from a file rewritten within the same
    // second may come from the cache of the previous reading.
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.conteudo);
        const QString arquivo = pasta.filePath(QStringLiteral("caso%1/PORT.INI").arg(++n));
        // Opening a file does not create its directory, so caso1, caso2 and so on must be made
        // first.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(arquivo).path()));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.conteudo);
        // Closing flushes the buffered text to disk before the function reads the file.
        f.close();
        EXPECT_EQ(LimiteSilencioBalancaMs(arquivo), c.ms);
    }
}
