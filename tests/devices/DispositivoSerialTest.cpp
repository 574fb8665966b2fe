/*
 * Opens and closes serial devices through AbreDispositivo and FechaDispositivo and checks the
 * result from three sides: the line settings held by the terminal driver, the values kept on the
 * PortaSerial, and the PORT.INI left on disk. The fixture redirects the configuration folder and
 * the port map before a test opens a port, so COM7 leads to the slave path of the pseudo-terminal.
 * RecordingOperatorUi collects the messages for the operator, which tells a silent refusal from a
 * reported one. Other tests cover the serial value rules, a busy port and packet framing.
 */
#include "Aplicacao.h"
#include "ComDataPacket.h"
#include "ConfiguracaoTemporaria.h"
#include "Dispositivo.h"
#include "PortaSerial.h"
#include "PseudoTerminal.h"
#include "RecordingOperatorUi.h"
#include "Rotinas.h"

#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A serial scale on a pseudo-terminal, reached under the settings name COM7
// through the port map; the user's configuration folder (where the settings
// folder is) in a temporary folder.
class DispositivoSerialTest : public ::testing::Test
{
protected:
    // The map entry has the form name=path, and its path is known only once the pseudo-terminal
    // exists, so it is built here at run time. The environment belongs to the whole process, hence
    // the old map is kept for TearDown.
    void SetUp() override
    {
        garanteAplicacao();
        ASSERT_TRUE(pty.valido());
        ASSERT_TRUE(temporaria.isValid());
        ASSERT_TRUE(configuracao.valida());
        antigoMapa = qgetenv("ZEPRA_PORTS");
        qputenv("ZEPRA_PORTS", ("COM7=" + pty.caminho()).toLocal8Bit());
        parametros.Parametrizado = true;
        parametros.PortaComunicacao = QStringLiteral("COM7");
        parametros.BitsSegundos = 9600;
        parametros.BitsDados = 7;
        parametros.BitsParada = 1.5;
        parametros.Paridade = ppImpar;
        parametros.ControleFluxo = cfHardware;
    }

    void TearDown() override
    {
        qputenv("ZEPRA_PORTS", antigoMapa);
    }

    // The folder is asked for at each call, while the redirect is in force, so the path lies under
    // the temporary configuration folder.
    QString iniPorta() const { return QDir(PastaConfiguracao()).filePath(QStringLiteral("PORT.INI")); }

    PseudoTerminal pty;
    QTemporaryDir temporaria;
    // As a member it is built before SetUp runs and destroyed after TearDown, so the redirect
    // covers the whole test, including files written on closing.
    ConfiguracaoTemporaria configuracao;
    QByteArray antigoMapa;
    RecordingOperatorUi operador;
    TParametrizacaoPeriferico parametros;
};

TEST_F(DispositivoSerialTest, AbreComAsConfiguracoesEGravaOIniAoFechar)
{
    PortaSerial porta;
    ASSERT_TRUE(AbreDispositivo(&porta, parametros));
    EXPECT_TRUE(porta.isOpen());
    EXPECT_EQ(porta.porta(), QStringLiteral("COM7"));
    // The terminal driver holds speed, stop bits and flow control; a
    // pseudo-terminal forces 8 data bits without parity, so those two are
    // checked on the port.
    EXPECT_EQ(pty.velocidade(), 9600);
    // The termios flags know only one or two stop bits, so one and a half shows up here as two;
    // the exact value is checked on the port below.
    EXPECT_TRUE(pty.doisBitsParada()) << "one and a half stop bits";
    EXPECT_TRUE(pty.fluxoHardware());
    EXPECT_EQ(porta.dataBits(), QSerialPort::Data7);
    EXPECT_EQ(porta.parity(), QSerialPort::OddParity);
    EXPECT_EQ(porta.bitsParada(), PortaSerial::UmEMeio);
    EXPECT_TRUE(operador.entries.empty());

    // Closing is what writes the settings file, so the file is read only after this call.
    FechaDispositivo(&porta);
    EXPECT_FALSE(porta.isOpen());
    QSettings ini(iniPorta(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("ComPort"));
    EXPECT_EQ(ini.value("Port").toString(), "COM7");
    EXPECT_EQ(ini.value("BaudRate").toString(), "9600");
    // The custom key belongs to speeds outside the list; 9600 is written directly under BaudRate.
    EXPECT_FALSE(ini.contains("CustomBaudRate"));
    EXPECT_EQ(ini.value("StopBits").toString(), "1.5");
    EXPECT_EQ(ini.value("DataBits").toString(), "7");
    EXPECT_EQ(ini.value("Parity").toString(), "Odd");
    EXPECT_EQ(ini.value("FlowControl").toString(), "Hardware");
}

TEST_F(DispositivoSerialTest, SemParametrizacaoUsaOUltimoIniGravado)
{
    {
        PortaSerial gravada;
        gravada.setPorta(QStringLiteral("COM7"));
        gravada.setVelocidade(4800);
        gravada.setBitsParada(PortaSerial::Dois);
        gravada.setParidade(QSerialPort::EvenParity);
        // A blank folder name selects the settings folder: the open below, which gets no
        // parameters, finds these values there. They differ from the fixture's 9600 and odd
        // parity, so a pass cannot come from those.
        GravaConfiguracaoPorta(&gravada, QStringLiteral("  "), QStringLiteral("PORT.INI"));
    }
    PortaSerial porta;
    ASSERT_TRUE(AbreDispositivo(&porta, TParametrizacaoPeriferico{}));
    EXPECT_EQ(porta.porta(), QStringLiteral("COM7"));
    EXPECT_EQ(pty.velocidade(), 4800);
    EXPECT_TRUE(pty.doisBitsParada());
    EXPECT_FALSE(pty.fluxoHardware());
    EXPECT_EQ(porta.parity(), QSerialPort::EvenParity);
    FechaDispositivo(&porta);
}

TEST_F(DispositivoSerialTest, OIniSoAbreUmCaminhoQueOMapaNomeia)
{
    // A second terminal the port map does not name, planted by path.
    PseudoTerminal plantado;
    ASSERT_TRUE(plantado.valido());
    struct Caso
    {
        QString porta;
        bool abre;
    };
    // The planted path is refused because no map entry leads to it, the slave path is accepted
    // because the COM7 entry points to it, and the name COM7 is accepted as such.
    const Caso casos[] = {{plantado.caminho(), false}, {pty.caminho(), true}, {QStringLiteral("COM7"), true}};
    for (const Caso &c : casos) {
        // Closing a port can write the file again, so each round starts without keys left by the
        // one before.
        QFile::remove(iniPorta());
        {
            // The inner scope matters: QSettings writes its pending values to disk when destroyed,
            // which must happen before AbreDispositivo reads the file.
            QSettings ini(iniPorta(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("ComPort/Port"), c.porta);
            ini.setValue(QStringLiteral("ComPort/BaudRate"), QStringLiteral("4800"));
        }
        PortaSerial porta;
        EXPECT_EQ(AbreDispositivo(&porta, TParametrizacaoPeriferico{}), c.abre) << c.porta.toStdString();
        EXPECT_NE(porta.portName(), plantado.caminho());
        // After a refusal the port name stays empty, so the refused path is not kept for a later
        // open.
        EXPECT_EQ(porta.porta(), c.abre ? c.porta : QString()) << c.porta.toStdString();
        EXPECT_EQ(operador.entries.size(), c.abre ? 0u : 1u) << "the refusal is told";
        operador.entries.clear();
        if (c.abre) {
            EXPECT_EQ(pty.velocidade(), 4800);
        }
        FechaDispositivo(&porta);
    }
}

TEST_F(DispositivoSerialTest, RegrasDoGrupoSerial)
{
    struct Caso
    {
        qint32 baud;
        int dados;
        double parada;
        qint32 baudEsperado;
        int dadosEsperados;
        PortaSerial::BitsParada paradaEsperada;
    };
    // Values outside the accepted set are replaced, not refused. In the second row speed 12345
    // becomes 2400, 9 data bits become 8 and 0.0 stop bits become two; in the third, 256000 is
    // kept while 4 data bits become 8.
    const Caso casos[] = {
        {14400, 5, 1.0, 14400, 5, PortaSerial::Um},
        {12345, 9, 0.0, 2400, 8, PortaSerial::Dois},
        {256000, 4, 2.0, 256000, 8, PortaSerial::Dois},
        {115200, 6, 1.5, 115200, 6, PortaSerial::UmEMeio},
    };
    for (const Caso &c : casos) {
        PortaSerial porta;
        // The group starts from the fixture's parameters and just the three fields under test are
        // overwritten, so parity and flow control stay equal in all rows.
        GrupoSerial grupo = GrupoSerial::balanca(parametros);
        grupo.BitsSegundos = c.baud;
        grupo.BitsDados = c.dados;
        grupo.BitsParada = c.parada;
        porta.aplicaGrupo(grupo);
        EXPECT_EQ(porta.velocidade(), c.baudEsperado) << c.baud;
        EXPECT_EQ(porta.bitsDados(), c.dadosEsperados) << c.dados;
        EXPECT_EQ(porta.bitsParada(), c.paradaEsperada) << c.parada;
    }
}

TEST_F(DispositivoSerialTest, VelocidadeForaDaListaGravaComoCustom)
{
    PortaSerial porta;
    // The object name becomes the section name in the file; without one, as in the first test, the
    // section is ComPort.
    porta.setObjectName(QStringLiteral("ComPortLeitor"));
    porta.setPorta(QStringLiteral("COM2"));
    // A speed set directly is kept even when it is not in the list, unlike one that comes through
    // aplicaGrupo. It is saved as the word Custom plus the number in its own key.
    porta.setVelocidade(250000);
    GravaConfiguracaoPorta(&porta, temporaria.path(), QStringLiteral("PORT_LEITOR.INI"));
    QSettings ini(QDir(temporaria.path()).filePath("PORT_LEITOR.INI"), QSettings::IniFormat);
    EXPECT_EQ(ini.value("ComPortLeitor/BaudRate").toString(), "Custom");
    EXPECT_EQ(ini.value("ComPortLeitor/CustomBaudRate").toString(), "250000");
    EXPECT_EQ(ini.value("ComPortLeitor/StopBits").toString(), "1");
    EXPECT_EQ(ini.value("ComPortLeitor/Parity").toString(), "None");
    EXPECT_EQ(ini.value("ComPortLeitor/FlowControl").toString(), "None");
    EXPECT_EQ(ini.value("ComPortLeitor/DataBits").toString(), "8");

    PortaSerial lida;
    // The reader needs the same object name as the writer, since the values were stored under that
    // section.
    lida.setObjectName(QStringLiteral("ComPortLeitor"));
    ASSERT_TRUE(lida.carregaConfiguracao(QDir(temporaria.path()).filePath("PORT_LEITOR.INI")));
    EXPECT_EQ(lida.porta(), QStringLiteral("COM2"));
    EXPECT_EQ(lida.velocidade(), 250000);
}

TEST_F(DispositivoSerialTest, PortaOcupadaNaoExisteEAvisa)
{
    PortaSerial outra;
    outra.setPorta(QStringLiteral("COM7"));
    ASSERT_TRUE(outra.abre());
    // COM7 is mapped and its device is there, so this answer comes from outra holding it open. A
    // port counts as existing only while it can be opened.
    EXPECT_FALSE(PortaSerialExiste(QStringLiteral("COM7")));

    PortaSerial porta;
    EXPECT_FALSE(AbreDispositivo(&porta, parametros));
    EXPECT_FALSE(porta.isOpen());
    ASSERT_EQ(operador.entries.size(), 1u);
    EXPECT_EQ(operador.entries[0].kind, "warn");
    EXPECT_EQ(operador.entries[0].text,
              QStringLiteral("Porta de Comunicação parametrizada \"COM7\" não existe ou está indisponível."));
    EXPECT_EQ(operador.entries[0].caption, QStringLiteral(".:: Advertência ::."));

    // Releasing the port turns the answer around, which shows that the name and the map were right
    // all along.
    outra.fecha();
    EXPECT_TRUE(PortaSerialExiste(QStringLiteral("COM7")));
}

TEST_F(DispositivoSerialTest, PortaInexistenteOuVazia)
{
    EXPECT_FALSE(PortaSerialExiste(QStringLiteral("COM9999")));
    EXPECT_FALSE(PortaSerialExiste(QString()));
    PortaSerial porta;
    // Parametrizado stays true and just the name is emptied: opening fails as for a busy port, but
    // without a warning.
    parametros.PortaComunicacao.clear();
    EXPECT_FALSE(AbreDispositivo(&porta, parametros));
    EXPECT_TRUE(operador.entries.empty()) << "no port configured: nothing to say";
}

TEST_F(DispositivoSerialTest, DispositivoDesconhecido)
{
    // A plain QObject is none of the device types the routines handle. Opening reports it, while
    // closing and saving must pass over it without creating a file.
    QObject outro;
    EXPECT_FALSE(AbreDispositivo(&outro, parametros));
    ASSERT_EQ(operador.entries.size(), 1u);
    EXPECT_EQ(operador.entries[0].text, QStringLiteral("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!"));
    FechaDispositivo(&outro);
    GravaConfiguracaoPorta(&outro, QString(), QStringLiteral("PORT.INI"));
    EXPECT_FALSE(QFile::exists(iniPorta()));
}

TEST_F(DispositivoSerialTest, PacotesPorCaracterDeInicioEFim)
{
    parametros.BitsDados = 8;
    parametros.Paridade = ppNenhum;
    parametros.ControleFluxo = cfNenhum;
    PortaSerial porta;
    ComDataPacket pacote;
    pacote.setComPort(&porta);
    // The start and stop strings are set from the signal emitted before opening, so the connection
    // has to exist before AbreDispositivo is called.
    QObject::connect(&porta, &PortaSerial::antesDeAbrir, &pacote, [&] {
        pacote.setStartString(ComDataPacket::caracter(2));
        pacote.setStopString(ComDataPacket::caracter(3));
    });
    ASSERT_TRUE(AbreDispositivo(&porta, parametros));
    QSignalSpy recebidos(&pacote, &ComDataPacket::packet);

    // The explicit lengths count the control bytes. The two writes split the second packet: \x02,
    // a space and 45 come first, 67 and \x03 later, and they must join into one packet. The
    // leading xx lies outside a packet and is dropped.
    pty.escreve(QByteArray("xx\x02 0123\x03\x02 45", 13));
    pty.escreve(QByteArray("67\x03", 3));
    // The bytes may arrive in several reads, so it waits again after each packet and gives up
    // after two seconds without one.
    while (recebidos.size() < 2 && recebidos.wait(2000)) {
    }
    ASSERT_EQ(recebidos.size(), 2);
    EXPECT_EQ(recebidos[0][0].toString(), QStringLiteral("\x02 0123\x03"));
    EXPECT_EQ(recebidos[1][0].toString(), QStringLiteral("\x02 4567\x03"));
    FechaDispositivo(&porta);
}

} // namespace
