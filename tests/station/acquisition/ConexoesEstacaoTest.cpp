#include "ConexoesEstacao.h"
#include "LinhaBruta.h"
#include "DatabaseTest.h"
#include "RecordingOperatorUi.h"
#include "Rotinas.h"
#include "TelaGravada.h"

#include "../devices/ConfiguracaoTemporaria.h"
#include "../devices/PseudoTerminal.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlField>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {


void espera(int ms)
{
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

} // namespace

// The station's ports against pseudo-terminals and a local scale server,
// with the working directory in a temporary folder.
class ConexoesEstacaoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureApplication();
        ASSERT_TRUE(pasta.isValid());
        anterior = QDir::currentPath();
        QDir::setCurrent(pasta.path());
        ASSERT_TRUE(balanca.valido() && leitor.valido());
        qputenv("ZEPRA_PORTS", QStringLiteral("COM7=%1;COM8=%2").arg(balanca.caminho(), leitor.caminho()).toUtf8());
        // The settings folder of the module's own port file stays out of the
        // user's (configuracao points the configuration folder elsewhere).
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(configuracao.valida());
    }
    void TearDown() override
    {
        QDir::setCurrent(anterior);
        qunsetenv("ZEPRA_PORTS");
    }

    static TParametrizacaoPeriferico serial()
    {
        TParametrizacaoPeriferico p;
        p.Parametrizado = true;
        p.balancaComunicacao = QStringLiteral("S");
        p.CaracterInicio = 2;
        p.CaracterFim = 3;
        return p;
    }

    QTemporaryDir pasta;
    ConfiguracaoTemporaria configuracao;
    QString anterior;
    PseudoTerminal balanca;
    PseudoTerminal leitor;
    RecordingOperatorUi operador;
    TelaGravada tela;
};

TEST_F(ConexoesEstacaoTest, ASerialScaleAndReaderOpenWithTheRawRowsSettings)
{
    ConexoesEstacao conexoes;
    conexoes.carrega(serial(), linhaBruta({{"PORTA", "COM7"}, {"BITS_SEGUNDOS", 9600}, {"BITS_DADOS", 7},
                                      {"BITS_PARADA", 2}, {"PARIDADE", "Par"}, {"CONTROLE_FLUXO", "Nenhum"},
                                      {"PORTA_LEITOR", "COM8"}, {"TIPO_LEITOR", "S"}, {"BITS_SEGUNDOS_LEITOR", 115200},
                                      {"BITS_DADOS_LEITOR", 8}, {"BITS_PARADA_LEITOR", 1}, {"PARIDADE_LEITOR", "Nenhum"}}));
    EXPECT_EQ(conexoes.ComDataPacketBalanca.startString(), QString(QChar(2)));
    EXPECT_EQ(conexoes.ComDataPacketBalanca.stopString(), QString(QChar(3)));
    conexoes.ConfiguraConexoes();

    ASSERT_TRUE(conexoes.ComPort.isOpen());
    EXPECT_EQ(conexoes.ComPort.porta(), QStringLiteral("COM7"));
    EXPECT_EQ(balanca.velocidade(), 9600);
    EXPECT_TRUE(balanca.doisBitsParada());
    // (A pseudo-terminal keeps 8 data bits and no parity whatever it is told.)
    EXPECT_EQ(conexoes.ComPort.bitsDados(), 7);
    EXPECT_EQ(conexoes.ComPort.paridade(), QSerialPort::EvenParity);
    // The reader takes only the speeds up to 38400: 115200 leaves 9600.
    ASSERT_TRUE(conexoes.ComPortLeitor.isOpen());
    EXPECT_EQ(conexoes.ComPortLeitor.velocidade(), 9600);
    EXPECT_TRUE(operador.entries.empty());

    // A frame of the scale arrives as one packet.
    QSignalSpy pacotes(&conexoes.ComDataPacketBalanca, &ComDataPacket::packet);
    balanca.escreve(QByteArray("lixo\x02  123.5\x03"));
    for (int i = 0; i < 50 && pacotes.isEmpty(); ++i)
        espera(10);
    ASSERT_EQ(pacotes.size(), 1);
    EXPECT_EQ(pacotes.front().front().toString(), QStringLiteral("\x02  123.5\x03"));

    // Closing: the reader's section is added to PORT.INI of the working
    // directory; the scale port is closed.
    conexoes.fechaLeitor();
    conexoes.fechaBalanca();
    EXPECT_FALSE(conexoes.ComPortLeitor.isOpen());
    EXPECT_FALSE(conexoes.ComPort.isOpen());
    QSettings ini(QDir(pasta.path()).filePath(QStringLiteral("PORT.INI")), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("ComPortLeitor/Port")).toString(), QStringLiteral("COM8"));
    EXPECT_EQ(ini.value(QStringLiteral("ComPortLeitor/BaudRate")).toString(), QStringLiteral("9600"));
}

TEST_F(ConexoesEstacaoTest, ClosingKeepsTheGraphicsPortLineAndAddsOneReaderSection)
{
    // The label graphics' port dialog wrote its one line, without a line end.
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("PORT.INI"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[PORTA] LPT2");
    }
    ConexoesEstacao conexoes;
    conexoes.carrega(serial(), linhaBruta({{"PORTA_LEITOR", "COM8"}, {"TIPO_LEITOR", "S"}, {"BITS_SEGUNDOS_LEITOR", 4800},
                                      {"BITS_DADOS_LEITOR", 7}, {"BITS_PARADA_LEITOR", 2}, {"PARIDADE_LEITOR", "Par"}}));
    // Two openings of the station, each closed.
    for (int abertura = 0; abertura < 2; ++abertura) {
        conexoes.ConfiguraConexoes();
        ASSERT_TRUE(conexoes.ComPortLeitor.isOpen());
        conexoes.fechaLeitor();
    }
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[PORTA] LPT2\r\n"
                                      "[ComPortLeitor]\r\n"
                                      "Port=COM8\r\n"
                                      "BaudRate=4800\r\n"
                                      "StopBits=2\r\n"
                                      "DataBits=7\r\n"
                                      "Parity=Even\r\n"
                                      "FlowControl=None\r\n"));
    // The section reads back as the reader's settings.
    PortaSerial lida;
    lida.setObjectName(QStringLiteral("ComPortLeitor"));
    ASSERT_TRUE(lida.carregaConfiguracao(arquivo));
    EXPECT_EQ(lida.porta(), QStringLiteral("COM8"));
    EXPECT_EQ(lida.velocidade(), 4800);
}

TEST_F(ConexoesEstacaoTest, TheSettingsRecordsSerialReaderOpensOnceMoreWhenItsPortIsFree)
{
    struct Caso {
        const char *nome;
        QString tipo;
        QSqlRecord bruto;
        bool aberta;
        qint32 velocidade;
        QString salva; // the port whose settings the settings folder's PORT.INI keeps (none: no file)
    };
    const Caso casos[] = {
        // No raw row (the station has no scale model): the record's reader.
        {"sem linha bruta", QStringLiteral("S"), QSqlRecord(), true, 19200, QString()},
        // The raw row opened the port: the station holds it, it is not free.
        {"aberta pela linha bruta", QStringLiteral("S"),
         linhaBruta({{"PORTA_LEITOR", "COM8"}, {"TIPO_LEITOR", "S"}, {"BITS_SEGUNDOS_LEITOR", 4800}}), true, 4800, QString()},
        // The raw row opened another port: it is closed, its settings kept
        // in the settings folder, and the record's port opened.
        {"outra porta aberta pela linha bruta", QStringLiteral("S"),
         linhaBruta({{"PORTA_LEITOR", "COM7"}, {"TIPO_LEITOR", "S"}, {"BITS_SEGUNDOS_LEITOR", 4800}}), true, 19200,
         QStringLiteral("COM7")},
        {"leitor de outro tipo", QString(), QSqlRecord(), false, 9600, QString()},
    };
    const QString configuracaoPortas = QDir(PastaConfiguracao()).filePath(QStringLiteral("PORT.INI"));
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QFile::remove(configuracaoPortas);
        TParametrizacaoPeriferico parametros = serial();
        parametros.TipoLeitor = caso.tipo;
        parametros.PortaComunicacaoLeitor = QStringLiteral("COM8");
        parametros.BitsSegundosLeitor = 19200;
        parametros.BitsDadosLeitor = 8;
        parametros.BitsParadaLeitor = 1;
        ConexoesEstacao conexoes;
        conexoes.carrega(parametros, caso.bruto);
        conexoes.ConfiguraConexoes();
        conexoes.abreLeitorDaParametrizacao();
        EXPECT_EQ(conexoes.ComPortLeitor.isOpen(), caso.aberta);
        EXPECT_EQ(conexoes.ComPortLeitor.velocidade(), caso.velocidade);
        if (caso.aberta) {
            EXPECT_EQ(conexoes.ComPortLeitor.porta(), QStringLiteral("COM8"));
            EXPECT_EQ(leitor.velocidade(), caso.velocidade);
        }
        EXPECT_EQ(QFile::exists(configuracaoPortas), !caso.salva.isEmpty());
        if (!caso.salva.isEmpty()) {
            QSettings ini(configuracaoPortas, QSettings::IniFormat);
            EXPECT_EQ(ini.value(QStringLiteral("ComPortLeitor/Port")).toString(), caso.salva);
            EXPECT_EQ(ini.value(QStringLiteral("ComPortLeitor/BaudRate")).toString(), QStringLiteral("4800"));
        }
        EXPECT_TRUE(operador.entries.empty());
        conexoes.fechaLeitor();
    }
}

TEST_F(ConexoesEstacaoTest, StartedInTheSettingsFolderTheStationWritesNoFileOfItsOwnThere)
{
    const QString configuracaoPortas = PastaConfiguracao();
    ASSERT_EQ(configuracaoPortas, configuracao.pastaEsperada());
    ASSERT_TRUE(QDir::setCurrent(configuracaoPortas));
    ConexoesEstacao conexoes;
    conexoes.carrega(serial(), linhaBruta({{"PORTA", "COM7"}, {"PORTA_LEITOR", "COM8"}, {"TIPO_LEITOR", "S"}}));
    conexoes.ConfiguraConexoes();
    ASSERT_TRUE(conexoes.ComPort.isOpen() && conexoes.ComPortLeitor.isOpen());
    conexoes.fechaLeitor();
    conexoes.fechaBalanca();
    // The settings folder's PORT.INI holds the scale port the device closing
    // stored, and nothing of the station's working-directory file.
    QSettings ini(QDir(configuracaoPortas).filePath(QStringLiteral("PORT.INI")), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("ComPort/Port")).toString(), QStringLiteral("COM7"));
    EXPECT_EQ(ini.childGroups(), QStringList{QStringLiteral("ComPort")});
    ASSERT_EQ(operador.entries.size(), 1u);
    EXPECT_EQ(operador.entries[0].kind, "warn");
    EXPECT_TRUE(operador.entries[0].text.contains(QStringLiteral("PORT.INI")));
}

TEST_F(ConexoesEstacaoTest, AnUnavailableSerialPortIsSkippedSilently)
{
    ConexoesEstacao conexoes;
    conexoes.carrega(serial(), linhaBruta({{"PORTA", "COM9"}, {"PORTA_LEITOR", ""}, {"TIPO_LEITOR", "S"}}));
    conexoes.ConfiguraConexoes();
    EXPECT_FALSE(conexoes.ComPort.isOpen());
    EXPECT_FALSE(conexoes.ComPortLeitor.isOpen());
    EXPECT_TRUE(operador.entries.empty());
    // Nothing open: closing writes no PORT.INI here.
    conexoes.fechaLeitor();
    EXPECT_FALSE(QFile::exists(QDir(pasta.path()).filePath(QStringLiteral("PORT.INI"))));
}

TEST_F(ConexoesEstacaoTest, TheScaleSetUpButtonStoresTheSerialPortOnlyForAStationWithoutSettings)
{
    struct Caso {
        bool parametrizado;
        bool arquivo;
    };
    for (const Caso caso : {Caso{false, true}, Caso{true, false}}) {
        SCOPED_TRACE(caso.parametrizado);
        QFile::remove(QDir(pasta.path()).filePath(QStringLiteral("PORT_PESAGEM.INI")));
        ConexoesEstacao conexoes;
        conexoes.carrega(serial(), QSqlRecord());
        conexoes.ComPort.setPorta(QStringLiteral("COM7"));
        EXPECT_TRUE(conexoes.configuraBalanca(tela, caso.parametrizado)); // the reading pauses
        EXPECT_EQ(QFile::exists(QDir(pasta.path()).filePath(QStringLiteral("PORT_PESAGEM.INI"))), caso.arquivo);
    }
    EXPECT_EQ(tela.configuracoesPorta, 2);

    // The reader's button stores PORT_LEITOR.INI and opens the port again.
    ConexoesEstacao conexoes;
    conexoes.ComPortLeitor.setPorta(QStringLiteral("COM8"));
    EXPECT_TRUE(conexoes.configuraLeitor(tela));
    EXPECT_TRUE(conexoes.ComPortLeitor.isOpen());
    QSettings ini(QDir(pasta.path()).filePath(QStringLiteral("PORT_LEITOR.INI")), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("ComPortLeitor/Port")).toString(), QStringLiteral("COM8"));
    // A port that cannot be opened is told.
    conexoes.ComPortLeitor.fecha();
    conexoes.ComPortLeitor.setPorta(QStringLiteral("COM9"));
    EXPECT_FALSE(conexoes.configuraLeitor(tela));
    ASSERT_EQ(operador.entries.size(), 1u);
    EXPECT_EQ(operador.entries.front().text, QStringLiteral("Não foi possível abrir a porta de comunicação: COM9"));
}

TEST_F(ConexoesEstacaoTest, AnotherPortChosenForTheScaleIsReadFromAtOnce)
{
    ConexoesEstacao conexoes;
    conexoes.carrega(serial(), linhaBruta({{"PORTA", "COM7"}}));
    conexoes.ConfiguraConexoes();
    ASSERT_TRUE(conexoes.ComPort.isOpen());
    QSignalSpy pacotes(&conexoes.ComDataPacketBalanca, &ComDataPacket::packet);
    const auto recebe = [&](PseudoTerminal &terminal, const QByteArray &quadro) {
        pacotes.clear();
        terminal.escreve(quadro);
        for (int i = 0; i < 30 && pacotes.isEmpty(); ++i)
            espera(10);
        return pacotes.isEmpty() ? QString() : pacotes.front().front().toString();
    };

    // The operator moves the scale to COM8 (the second terminal).
    tela.portaEscolhida = QStringLiteral("COM8");
    EXPECT_TRUE(conexoes.configuraBalanca(tela, true));
    ASSERT_TRUE(conexoes.ComPort.isOpen());
    EXPECT_EQ(recebe(leitor, QByteArray("\x02  321.0\x03")), QStringLiteral("\x02  321.0\x03"));
    EXPECT_EQ(recebe(balanca, QByteArray("\x02  123.5\x03")), QString()); // the old port is no longer read
    EXPECT_TRUE(operador.entries.empty());

    // A port that cannot be opened is told, as the reader's set-up does.
    tela.portaEscolhida = QStringLiteral("COM9");
    EXPECT_TRUE(conexoes.configuraBalanca(tela, true));
    EXPECT_FALSE(conexoes.ComPort.isOpen());
    ASSERT_EQ(operador.entries.size(), 1u);
    EXPECT_EQ(operador.entries.front().caption, QStringLiteral("Erro"));
    EXPECT_EQ(operador.entries.front().text, QStringLiteral("Não foi possível abrir a porta de comunicação: COM9"));
}

TEST_F(ConexoesEstacaoTest, ANetworkScaleConnectsAgainFromTheSetUpButton)
{
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    TParametrizacaoPeriferico rede;
    rede.Parametrizado = true;
    rede.balancaComunicacao = QStringLiteral("I");
    rede.balancaIP = QStringLiteral("127.0.0.1");
    rede.balancaIpPorta = servidor.serverPort();
    ConexoesEstacao conexoes;
    conexoes.carrega(rede, QSqlRecord());
    EXPECT_FALSE(conexoes.configuraBalanca(tela, true)); // no pause, no dialog
    EXPECT_TRUE(conexoes.ssClientBalanca.ativo());
    EXPECT_EQ(tela.configuracoesPorta, 0);
    EXPECT_TRUE(operador.entries.empty());
    conexoes.fechaBalanca();
    EXPECT_FALSE(conexoes.ssClientBalanca.ativo());
}
