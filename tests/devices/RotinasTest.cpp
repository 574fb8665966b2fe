/*
 * Tests the helper routines around the devices: text alignment, the private settings folder, port
 * names read from files, the port map and packet assembly. Much of it depends on process-wide
 * state, namely environment variables and the current folder, so these tests save the old value,
 * change it and put it back. The settings folder tests first create a ConfiguracaoTemporaria,
 * because PastaConfiguracao creates and tightens the folder it returns. Refusals are checked
 * twice: by the returned value and by what RecordingOperatorUi collected.
 */
#include "ComDataPacket.h"
#include "ConfiguracaoTemporaria.h"
#include "Dispositivo.h"
#include "MapaPortas.h"
#include "PortaSerial.h"
#include "RecordingOperatorUi.h"
#include "Rotinas.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

struct Alinhamento
{
    // The alignment routines share this signature, so one table can drive them all; nome is there
    // for the failure message.
    QString (*rotina)(const QString &, int);
    const char *nome;
    QString texto;
    int largura;
    QString esperado;
};

TEST(Rotinas, AlinhamentoDeTexto)
{
    // The padding is measured on the text as given, but the text is trimmed. So " ab" at width 4
    // is three long, gets one space and ends as "ab ", and " 12,5 " at width 6 gets none and ends
    // as "12,5". The short variants also cut to the width, while AlinhaDireita lets a longer text
    // through whole.
    const Alinhamento casos[] = {
        {AlinhaDireita, "AlinhaDireita", "12,5", 6, "  12,5"},
        {AlinhaDireita, "AlinhaDireita", " 12,5 ", 6, "12,5"},
        {AlinhaDireita, "AlinhaDireita", "1234567", 4, "1234567"},
        {AlinhaDireitaCorta, "AlinhaDireitaCorta", "1234567", 4, "1234"},
        {AlinhaDireitaCorta, "AlinhaDireitaCorta", "12", 4, "  12"},
        {AlinhaDireitaCorta, "AlinhaDireitaCorta", "  12  ", 4, "12"},
        {AlinhaEsquerdaCorta, "AlinhaEsquerdaCorta", "1234567", 4, "1234"},
        {AlinhaEsquerdaCorta, "AlinhaEsquerdaCorta", "ab", 4, "ab  "},
        {AlinhaEsquerdaCorta, "AlinhaEsquerdaCorta", " ab", 4, "ab "},
        {AlinhaEsquerdaCorta, "AlinhaEsquerdaCorta", "ab", -3, ""},
    };
    for (const Alinhamento &c : casos)
        EXPECT_EQ(c.rotina(c.texto, c.largura), c.esperado) << c.nome << "('" << c.texto.toStdString() << "', " << c.largura << ")";
    // Only plain spaces are removed at the ends; the tab stops the trimming and stays.
    EXPECT_EQ(TiraEspacos("  a b \t "), "a b \t");
    EXPECT_EQ(Espacos(3), "   ");
    EXPECT_EQ(Espacos(-1), "");
    EXPECT_EQ(RepeteCaracter(u'-', 4), "----");
    EXPECT_EQ(RepeteCaracter(u'-', 0), "");
}

TEST(Rotinas, ApenasDigitos)
{
    // Sign and separators go too, so the result is a row of digits and not the value: -1.234,5
    // becomes 12345.
    EXPECT_EQ(ApenasDigitos(u"-1.234,5 kg"), "12345");
    EXPECT_EQ(ApenasDigitos(u"abc"), "");
    // This character is a digit in Unicode, so a test by Unicode class would let it through.
    EXPECT_EQ(ApenasDigitos(u"٣"), "") << "only 0 to 9";
}

// The mask keeps the permission and special bits and drops the file type. A failed stat gives
// mode_t(-1), which no masked mode can equal.
mode_t modo(const QString &caminho)
{
    struct stat info {};
    return ::stat(QFile::encodeName(caminho).constData(), &info) == 0 ? (info.st_mode & 07777) : mode_t(-1);
}

TEST(PastaConfiguracao, NaConfiguracaoDoUsuarioSoParaEle)
{
    ConfiguracaoTemporaria configuracao;
    ASSERT_TRUE(configuracao.valida());
    // The system's temporary folder is no longer where the settings live.
    QTemporaryDir temporaria;
    // TMPDIR is changed just around the one call and restored before the checks, so a failing
    // assertion cannot leave it changed.
    const QByteArray antigoTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporaria.path().toLocal8Bit());
    const QString pasta = PastaConfiguracao();
    qputenv("TMPDIR", antigoTmp);

    EXPECT_EQ(pasta, configuracao.pastaEsperada());
    EXPECT_TRUE(pasta.startsWith(configuracao.raiz() + QLatin1Char('/'))) << pasta.toStdString();
    ASSERT_TRUE(QDir(pasta).exists());
    EXPECT_EQ(modo(pasta), mode_t(0700));
    // The parent folder is created by the same call and must be closed to others as well.
    EXPECT_EQ(modo(QDir(pasta).filePath(QStringLiteral(".."))), mode_t(0700)) << "DRAVINOR";

    // Opened up by someone: closed again on the next call.
    ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 0777), 0);
    // The second call must return the same path and also repair the mode, so the rights are
    // enforced on each use and not only at creation.
    EXPECT_EQ(PastaConfiguracao(), pasta);
    EXPECT_EQ(modo(pasta), mode_t(0700));

    // The device's PORT.INI goes there.
    PortaSerial porta;
    GravaConfiguracaoPorta(&porta, QString(), QStringLiteral("PORT.INI"));
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("PORT.INI")));
}

TEST(PastaConfiguracao, UmLinkNoLugarDaPastaERecusado)
{
    ConfiguracaoTemporaria configuracao;
    QTemporaryDir alheia;
    const QString pasta = PastaConfiguracao();
    ASSERT_FALSE(pasta.isEmpty());
    // The real folder has to go first, because a link cannot be created where something already
    // exists.
    ASSERT_TRUE(QDir(pasta).removeRecursively());
    // The returned path ends in a slash; cleanPath removes it, as a link has to be created under a
    // plain name.
    ASSERT_TRUE(QFile::link(alheia.path(), QDir::cleanPath(pasta)));

    // A refused folder is reported as an empty path, and the save that follows must then write
    // nowhere at all.
    EXPECT_EQ(PastaConfiguracao(), QString());
    PortaSerial porta;
    GravaConfiguracaoPorta(&porta, QString(), QStringLiteral("PORT.INI"));
    EXPECT_TRUE(QDir(alheia.path()).isEmpty()) << "nothing written through the link";
}

TEST(PastaConfiguracao, OsArquivosDaPastaDeTrabalhoNuncaSaoOsDela)
{
    ConfiguracaoTemporaria configuracao;
    RecordingOperatorUi operador;
    QTemporaryDir trabalho;
    // The current folder belongs to the whole process and is restored before the checks on the
    // second call, so a failure there cannot leave later tests in the wrong place.
    const QString anterior = QDir::currentPath();

    ASSERT_TRUE(QDir::setCurrent(trabalho.path()));
    EXPECT_EQ(ArquivoPastaTrabalho(QStringLiteral("PORT.INI")), QDir(trabalho.path()).filePath(QStringLiteral("PORT.INI")));
    EXPECT_TRUE(operador.entries.empty());

    // Started in the settings folder: the station's files are not written there.
    ASSERT_TRUE(QDir::setCurrent(PastaConfiguracao()));
    const QString arquivo = ArquivoPastaTrabalho(QStringLiteral("PORT.INI"));
    QDir::setCurrent(anterior);
    EXPECT_EQ(arquivo, QString());
    ASSERT_EQ(operador.entries.size(), 1u);
    EXPECT_EQ(operador.entries[0].kind, "warn");
    EXPECT_TRUE(operador.entries[0].text.contains(QStringLiteral("PORT.INI"))) << operador.entries[0].text.toStdString();
    EXPECT_EQ(operador.entries[0].caption, adviceCaption());
    PortaSerial porta;
    // The refused path is empty, and saving to it must not fall back to the settings folder.
    porta.gravaConfiguracao(arquivo);
    EXPECT_FALSE(QFile::exists(PastaConfiguracao() + QStringLiteral("PORT.INI")));
}

struct NomeLido
{
    QString porta;
    QString mapa;
    bool aceito;
};

TEST(PortaSerial, NomeDePortaLidoDeArquivo)
{
    QTemporaryDir pasta;
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("PORT.INI"));
    const QByteArray antigo = qgetenv("ZEPRA_PORTS");
    // A name without a slash passes as it is, while anything with one needs the map.
    // "/dev/pts/77/../77" is accepted because it leads to the mapped /dev/pts/77, whereas
    // "/dev/pts/78" has no entry. "pts/5" passes when it is itself a name in the map, and spaces
    // around the parts of an entry do not matter.
    const NomeLido casos[] = {
        {"COM3", "", true},
        {"ttyUSB0", "", true},
        {"/tmp/plantado", "", false},
        {"/dev/ttyUSB0", "", false},
        {"../../tmp/plantado", "", false},
        {"pts/5", "", false},
        {"/dev/pts/77", "COM7=/dev/pts/77", true},
        {"/dev/pts/77/../77", "COM7=/dev/pts/77", true},
        {"/dev/pts/78", "COM7=/dev/pts/77", false},
        {"/dev/ttyUSB1", " /dev/ttyUSB1 = /dev/ttyUSB1 ", true},
        {"pts/5", "pts/5=/dev/pts/5", true},
    };
    for (const NomeLido &c : casos) {
        QFile::remove(arquivo);
        {
            // The scope ends before loading so that QSettings has written the file.
            QSettings ini(arquivo, QSettings::IniFormat);
            ini.setValue(QStringLiteral("ComPort/Port"), c.porta);
            ini.setValue(QStringLiteral("ComPort/BaudRate"), QStringLiteral("4800"));
        }
        qputenv("ZEPRA_PORTS", c.mapa.toLocal8Bit());
        RecordingOperatorUi operador;
        PortaSerial porta;
        EXPECT_EQ(porta.carregaConfiguracao(arquivo), c.aceito) << c.porta.toStdString() << " / " << c.mapa.toStdString();
        // An accepted name is kept just as the file spells it, without being shortened to the
        // device path.
        EXPECT_EQ(porta.porta(), c.aceito ? c.porta : QString()) << c.porta.toStdString();
        // The file says 4800 in every row, so 2400, the speed of an untouched port, proves that
        // nothing else was taken from a refused section.
        EXPECT_EQ(porta.velocidade(), c.aceito ? 4800 : 2400) << "a refused name refuses the section";
        EXPECT_EQ(operador.entries.size(), c.aceito ? 0u : 1u) << c.porta.toStdString();
        if (!c.aceito && !operador.entries.empty()) {
            EXPECT_EQ(operador.entries[0].text, QStringLiteral("Porta de Comunicação \"") + c.porta
                                                    + QStringLiteral("\" do arquivo ") + arquivo
                                                    + QStringLiteral(" recusada: um caminho só é aceito quando ZEPRA_PORTS o nomeia."));
        }
    }
    qputenv("ZEPRA_PORTS", antigo);
}

TEST(Rotinas, PortaImpressoraPadrao)
{
    RecordingOperatorUi operador;
    const QByteArray antigo = qgetenv("ZEPRA_IMPRESSORA_PADRAO");
    qputenv("ZEPRA_IMPRESSORA_PADRAO", "LPT1");
    EXPECT_EQ(PortaImpressoraPadrao(), "LPT1");
    EXPECT_TRUE(operador.entries.empty());
    // With the variable gone the routine gives an empty name and one message, which shows that it
    // reads the environment at each call.
    qunsetenv("ZEPRA_IMPRESSORA_PADRAO");
    EXPECT_EQ(PortaImpressoraPadrao(), "");
    ASSERT_EQ(operador.entries.size(), 1u);
    EXPECT_EQ(operador.entries[0].text,
              "Atenção! Impressora padrão não localizada, verifique se a impressora está instalada!");
    // A null value means the variable was not set before; it has just been removed, so there is
    // nothing to put back.
    if (!antigo.isNull())
        qputenv("ZEPRA_IMPRESSORA_PADRAO", antigo);
}

TEST(MapaPortas, NomesDaPlataforma)
{
    const QByteArray antigo = qgetenv("ZEPRA_PORTS");
    // Case and surrounding spaces are ignored in names, and the last entry, which has no equals
    // sign, must not disturb the others.
    qputenv("ZEPRA_PORTS", " com2 = /dev/pts/9 ;LPT1=/tmp/impressora; quebrado");
    EXPECT_EQ(MapaPortas::dispositivo("COM2"), "/dev/pts/9");
    EXPECT_EQ(MapaPortas::dispositivo("lpt1"), "/tmp/impressora");
    // Without an entry the number decides, counted from 1 on the COM and LPT side and from 0 on
    // the device side: COM10 becomes ttyS9 and LPT2 becomes lp1.
    EXPECT_EQ(MapaPortas::dispositivo("COM1"), "/dev/ttyS0");
    EXPECT_EQ(MapaPortas::dispositivo("COM10"), "/dev/ttyS9");
    EXPECT_EQ(MapaPortas::dispositivo("LPT2"), "/dev/lp1");
    // A full path is returned unchanged, while a bare device name gets /dev/ in front.
    EXPECT_EQ(MapaPortas::dispositivo("/dev/ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(MapaPortas::dispositivo("ttyACM0"), "/dev/ttyACM0");
    EXPECT_EQ(MapaPortas::dispositivo(""), "");
    qputenv("ZEPRA_PORTS", antigo);
}

struct Empacotamento
{
    const char *nome;
    QString inicio;
    QString fim;
    // Decides whether the start and stop strings stay in the delivered packet: "123" arrives with
    // or without them.
    bool incluir;
    QStringList pedacos;
    QStringList pacotes;
};

TEST(ComDataPacket, Pacotes)
{
    const QString stx(QChar(2)), etx(QChar(3));
    // Start and stop strings may be cut between chunks, as with "xx<" followed by "<9>", which
    // gives "<<9>". With a start string alone, the next start closes a packet: "[1][2" gives
    // "[1]", then "][" completes "[2]" and its last bracket waits. With neither, each chunk that
    // is not empty is a packet.
    const Empacotamento casos[] = {
        {"inicio e fim", stx, etx, true, {"lixo" + stx + "12", "3" + etx + stx + "45" + etx}, {stx + "123" + etx, stx + "45" + etx}},
        {"sem incluir", stx, etx, false, {stx + "123" + etx}, {"123"}},
        {"so fim", "", "\r\n", true, {"A1\r", "\nB2\r\n"}, {"A1\r\n", "B2\r\n"}},
        {"so inicio", "[", "", true, {"[1][2", "]["}, {"[1]", "[2]"}},
        {"nenhum", "", "", true, {"abc", "", "de"}, {"abc", "de"}},
        {"inicio partido entre pedacos", "<<", ">", true, {"xx<", "<9>"}, {"<<9>"}},
    };
    for (const Empacotamento &c : casos) {
        ComDataPacket pacote;
        pacote.setStartString(c.inicio);
        pacote.setStopString(c.fim);
        pacote.setIncludeStrings(c.incluir);
        QStringList recebidos;
        // The packets are collected during recebe itself, so no event loop is needed.
        QObject::connect(&pacote, &ComDataPacket::packet, [&](const QString &p) { recebidos << p; });
        for (const QString &p : c.pedacos)
            pacote.recebe(p);
        EXPECT_EQ(recebidos, c.pacotes) << c.nome;
    }
}

TEST(ComDataPacket, BufferLimitado)
{
    ComDataPacket pacote;
    pacote.setStartString(QString(QChar(2)));
    pacote.setStopString(QString(QChar(3)));
    QStringList recebidos;
    QObject::connect(&pacote, &ComDataPacket::packet, [&](const QString &p) { recebidos << p; });
    // A packet longer than 512 characters is dropped; the next one passes.
    pacote.recebe(QString(QChar(2)) + QString(600, QLatin1Char('9')));
    pacote.recebe(QString(QChar(3)) + QChar(2) + "ok" + QChar(3));
    EXPECT_EQ(recebidos, QStringList{QString(QChar(2)) + "ok" + QChar(3)});
    EXPECT_EQ(pacote.maxBufferSize(), 512);
    EXPECT_TRUE(pacote.includeStrings());
    // Code 0 gives an empty text and not a string holding a zero character.
    EXPECT_EQ(ComDataPacket::caracter(0), QString());
}

} // namespace
