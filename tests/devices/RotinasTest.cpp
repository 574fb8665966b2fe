#include "ComDataPacket.h"
#include "MapaPortas.h"
#include "RecordingOperatorUi.h"
#include "Rotinas.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Alinhamento
{
    QString (*rotina)(const QString &, int);
    const char *nome;
    QString texto;
    int largura;
    QString esperado;
};

TEST(Rotinas, AlinhamentoDeTexto)
{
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
    EXPECT_EQ(TiraEspacos("  a b \t "), "a b \t");
    EXPECT_EQ(Espacos(3), "   ");
    EXPECT_EQ(Espacos(-1), "");
    EXPECT_EQ(RepeteCaracter(u'-', 4), "----");
    EXPECT_EQ(RepeteCaracter(u'-', 0), "");
}

TEST(Rotinas, ApenasDigitos)
{
    EXPECT_EQ(ApenasDigitos(u"-1.234,5 kg"), "12345");
    EXPECT_EQ(ApenasDigitos(u"abc"), "");
    EXPECT_EQ(ApenasDigitos(u"٣"), "") << "only 0 to 9";
}

TEST(Rotinas, PastaConfiguracaoCriadaNaPastaTemporaria)
{
    QTemporaryDir temporaria;
    const QByteArray antigo = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporaria.path().toLocal8Bit());
    const QString pasta = PastaConfiguracao();
    qputenv("TMPDIR", antigo);
    EXPECT_EQ(pasta, QDir(temporaria.path()).filePath("DRAVINOR") + "/");
    EXPECT_TRUE(QDir(pasta).exists());
}

TEST(Rotinas, PortaImpressoraPadrao)
{
    RecordingOperatorUi operador;
    const QByteArray antigo = qgetenv("ZEPRA_IMPRESSORA_PADRAO");
    qputenv("ZEPRA_IMPRESSORA_PADRAO", "LPT1");
    EXPECT_EQ(PortaImpressoraPadrao(), "LPT1");
    EXPECT_TRUE(operador.entries.empty());
    qunsetenv("ZEPRA_IMPRESSORA_PADRAO");
    EXPECT_EQ(PortaImpressoraPadrao(), "");
    ASSERT_EQ(operador.entries.size(), 1u);
    EXPECT_EQ(operador.entries[0].text,
              "Atenção! Impressora padrão não localizada, verifique se a impressora está instalada!");
    if (!antigo.isNull())
        qputenv("ZEPRA_IMPRESSORA_PADRAO", antigo);
}

TEST(MapaPortas, NomesDaPlataforma)
{
    const QByteArray antigo = qgetenv("ZEPRA_PORTS");
    qputenv("ZEPRA_PORTS", " com2 = /dev/pts/9 ;LPT1=/tmp/impressora; quebrado");
    EXPECT_EQ(MapaPortas::dispositivo("COM2"), "/dev/pts/9");
    EXPECT_EQ(MapaPortas::dispositivo("lpt1"), "/tmp/impressora");
    EXPECT_EQ(MapaPortas::dispositivo("COM1"), "/dev/ttyS0");
    EXPECT_EQ(MapaPortas::dispositivo("COM10"), "/dev/ttyS9");
    EXPECT_EQ(MapaPortas::dispositivo("LPT2"), "/dev/lp1");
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
    bool incluir;
    QStringList pedacos;
    QStringList pacotes;
};

TEST(ComDataPacket, Pacotes)
{
    const QString stx(QChar(2)), etx(QChar(3));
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
    EXPECT_EQ(ComDataPacket::caracter(0), QString());
}

} // namespace
