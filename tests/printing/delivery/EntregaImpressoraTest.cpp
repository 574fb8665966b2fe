/*
 * Checks how label bytes reach each kind of port: a file, a folder, a pseudo-terminal, a network
 * printer and the default printer. EntregaImpressora::envia delivers raw bytes and reports the
 * exact cause of a failure; the EnvioImpressora functions sit above it, add the line end and turn
 * failures into the message the operator sees. Ports are named through ZEPRA_PORTS, and the time
 * limit and default printer are settings of the whole process, so the fixture sets them before
 * each test and resets them after.
 */
#include "EntregaImpressora.h"
#include "EnvioImpressora.h"
#include "ImpressoraPadrao.h"
#include "ImpressoraTcp.h"
#include "ModuleError.h"
#include "PseudoTerminal.h"

#include "DatabaseTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Keeps the text instead of printing it, so a test can see what went to the default printer and
// that nothing else did.
struct ImpressoraPadraoGravada : ImpressoraPadrao {
    void imprimeTexto(const QString &texto) override { documentos << texto; }
    QStringList documentos;
};

QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Gives the message of a ModuleError, or an empty string when the send succeeds; other exceptions
// pass through and fail the test.
QString mensagem(const std::function<void()> &envio)
{
    try {
        envio();
    } catch (const ModuleError &erro) {
        return erro.message();
    }
    return QString();
}

} // namespace

class EntregaImpressoraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureApplication();
        m_portas = qgetenv("ZEPRA_PORTS");
        EntregaImpressora::setTempoLimiteMs(800);
        // Hands over a pointer to a member of the fixture, so TearDown has to take it out again
        // before the member is destroyed.
        ImpressoraPadrao::instala(&padrao);
    }
    void TearDown() override
    {
        qputenv("ZEPRA_PORTS", m_portas);
        EntregaImpressora::setTempoLimiteMs(0);
        ImpressoraPadrao::instala(nullptr);
    }
    // The map is a list of NAME=target entries parted by semicolons; each call replaces the whole
    // of it.
    void portas(const QString &mapa) { qputenv("ZEPRA_PORTS", mapa.toUtf8()); }

    QTemporaryDir pasta;
    ImpressoraPadraoGravada padrao;
    QByteArray m_portas;
};

TEST_F(EntregaImpressoraTest, AFileAFolderAndAPseudoTerminalTakeTheLabelsBytes)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.valido());
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("lpt1.prn"));
    // The folder exists before the first send; a port that names a folder gets a new file for each
    // label, where a port that names a file keeps only the last.
    QDir(pasta.path()).mkdir(QStringLiteral("etiquetas"));
    const QString etiquetas = QDir(pasta.path()).filePath(QStringLiteral("etiquetas"));
    portas(QStringLiteral("LPT1=%1;LPT2=%2;COM3=%3").arg(arquivo, etiquetas, pty.caminho()));

    EnvioImpressora::EnviaTextoImpressora(QStringLiteral("^XAÇ^XZ"), QStringLiteral("LPT1"));
    // The text goes out in UTF-8 with a line end added, so the Ç takes two bytes.
    EXPECT_EQ(conteudo(arquivo), QByteArray("^XAÇ^XZ\r\n"));
    // A port is written anew for every label.
    EnvioImpressora::EnviaTextoImpressora(QStringLiteral("^XA2^XZ"), QStringLiteral("lpt1"));
    // Sent to "lpt1" but found in the file of LPT1: names in the map are matched without regard to
    // case.
    EXPECT_EQ(conteudo(arquivo), QByteArray("^XA2^XZ\r\n"));

    EnvioImpressora::EnviaTextoImpressora(QStringLiteral("um"), QStringLiteral("LPT2"));
    EnvioImpressora::EnviaTextoImpressora(QStringLiteral("dois"), QStringLiteral("LPT2"));
    const QStringList arquivos = QDir(etiquetas).entryList(QDir::Files, QDir::Name);
    // Stops the test here if a file is missing, since the next lines index the list.
    ASSERT_EQ(arquivos.size(), 2);
    EXPECT_EQ(conteudo(QDir(etiquetas).filePath(arquivos[0])), QByteArray("um\r\n"));
    EXPECT_EQ(conteudo(QDir(etiquetas).filePath(arquivos[1])), QByteArray("dois\r\n"));

    EnvioImpressora::EnviaTextoImpressora(QStringLiteral("^XApty^XZ"), QStringLiteral("COM3"));
    EXPECT_EQ(pty.le(), QByteArray("^XApty^XZ\r\n"));

    // Blank text is not sent.
    EnvioImpressora::EnviaTextoImpressora(QStringLiteral("  \r\n"), QStringLiteral("COM3"));
    // Spaces and line ends alone count as blank, and not even the added line end is sent.
    EXPECT_TRUE(pty.le().isEmpty());
}

// The pieces of a slip or report follow each other on a file port, as on a
// printer's paper; a whole delivery of a label writes the file anew.
TEST_F(EntregaImpressoraTest, AFilePortTakesSlipPiecesAfterWhatItReceivedBefore)
{
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("lpt3.txt"));
    portas(QStringLiteral("LPT3=%1").arg(arquivo));
    // Each step gives the bytes sent, the mode and the whole file expected afterwards. The second
    // piece lands behind "0001  120.5 ", Novo then wipes both, and the form feed follows the
    // label. envia adds no line end of its own, otherwise the first two pieces would not share a
    // line.
    struct Passo {
        QByteArray dados;
        EntregaImpressora::Arquivo modo;
        QByteArray depois;
    } passos[] = {
        {"0001  120.5 ", EntregaImpressora::Arquivo::Acrescenta, "0001  120.5 "},
        {"0002  118.0\r\n", EntregaImpressora::Arquivo::Acrescenta, "0001  120.5 0002  118.0\r\n"},
        {"^XA^XZ", EntregaImpressora::Arquivo::Novo, "^XA^XZ"},
        {"\f\r\n", EntregaImpressora::Arquivo::Acrescenta, "^XA^XZ\f\r\n"},
    };
    for (const Passo &p : passos) {
        EntregaImpressora::envia(QStringLiteral("LPT3"), p.dados, p.modo);
        EXPECT_EQ(conteudo(arquivo), p.depois);
    }
}

TEST_F(EntregaImpressoraTest, ANetworkPrinterReceivesTheJobWhileTheScreenGoesOn)
{
    ImpressoraTcp impressora;
    // Large enough that the send has to wait for the printer to read. It is plain ASCII, so the
    // 300000 characters stay 300000 bytes and the job ends up 2 bytes longer.
    const QByteArray grande(300000, 'Z');
    EnvioImpressora::EnviaTextoImpressora(QString::fromLatin1(grande), impressora.porta());
    // The printer lives on this thread and closes only once it has read the
    // whole job: the send ended because the screen's events went on meanwhile.
    ASSERT_EQ(impressora.trabalhos.size(), 1);
    EXPECT_EQ(impressora.trabalhos[0], grande + "\r\n");
}

TEST_F(EntregaImpressoraTest, APrinterThatIsOffRefusesOrNeverReadsGivesItsMessageWithinTheTimeLimit)
{
    // Both printers live until the end of the loop, because the cases hold only their addresses.
    ImpressoraTcp recusa(ImpressoraTcp::Modo::Recusa);
    ImpressoraTcp nuncaLe(ImpressoraTcp::Modo::NuncaLe);
    struct Caso {
        const char *nome;
        QString porta;
        QString interna;
    } casos[] = {
        {"refuses", recusa.porta(), QStringLiteral("Problemas ao abrir a porta %1 da impressora !").arg(recusa.porta())},
        {"never reads", nuncaLe.porta(), QStringLiteral("Problemas ao enviar dados para a impressora !")},
        {"device missing", QStringLiteral("LPT9"), QStringLiteral("Problemas ao abrir a porta LPT9 da impressora !")},
        {"a path no setting names", QStringLiteral("/etc/zepra-etiqueta"),
         QStringLiteral("Problemas ao abrir a porta /etc/zepra-etiqueta da impressora !")},
        {"PRN is a device name here", QStringLiteral("PRN"), QStringLiteral("Problemas ao abrir a porta PRN da impressora !")},
        {"tsprn in lower case is a device name", QStringLiteral("tsprn"),
         QStringLiteral("Problemas ao abrir a porta tsprn da impressora !")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QElapsedTimer tempo;
        tempo.start();
        // The same port is tried at both levels: envia names the cause, such as a port that won't
        // open or data that won't go, while the station's function gives one general message with
        // the port's name.
        EXPECT_EQ(mensagem([&] { EntregaImpressora::envia(caso.porta, "^XA^XZ"); }), caso.interna);
        EXPECT_EQ(mensagem([&] { EnvioImpressora::EnviaTextoImpressora(QStringLiteral("^XA^XZ"), caso.porta); }),
                  QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(caso.porta));
        // Bounded by the time limit (0.8 s each), never hanging.
        EXPECT_LT(tempo.elapsed(), 10000);
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("/etc/zepra-etiqueta")));
    // For label text only the exact name TSPRN means the default printer; PRN and the lower-case
    // tsprn were treated as devices, so nothing was printed here.
    EXPECT_TRUE(padrao.documentos.isEmpty());
}

TEST_F(EntregaImpressoraTest, TSPRNGoesToTheDefaultPrinterAsPlainText)
{
    EnvioImpressora::EnviaTextoImpressora(QStringLiteral("LINHA 1\nLINHA 2"), QStringLiteral("TSPRN"));
    // The line breaks stay as they were and no line end is added, unlike on the other ports.
    EXPECT_EQ(padrao.documentos, QStringList{QStringLiteral("LINHA 1\nLINHA 2")});
}

TEST_F(EntregaImpressoraTest, ThePrinterFilesOfRegisterLayoutsJoinTheirLinesIn8Bits)
{
    // The inner block closes the file before it is sent, so that all its bytes are on disk.
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("etiqueta_ISENTO"));
    {
        QFile f(arquivo);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray("^XA\r\n^FDMar\xe7o^FS\r\n^XZ\r\n"));
    }
    const QString saida = QDir(pasta.path()).filePath(QStringLiteral("lpt1.prn"));
    portas(QStringLiteral("LPT1=%1").arg(saida));
    EnvioImpressora::EnviaArquivoClassificacao(arquivo, QStringLiteral("LPT1"));
    // The line ends inside the file are dropped and a single one is put at the end. The byte E7
    // passes unchanged and is not turned into UTF-8.
    EXPECT_EQ(conteudo(saida), QByteArray("^XA^FDMar\xe7o^FS^XZ\r\n"));
    EnvioImpressora::EnviaArquivoClassificacao(arquivo, QStringLiteral("PRN"));
    // For register files PRN does reach the default printer. It takes text, not bytes, so E7
    // arrives decoded as ç.
    EXPECT_EQ(padrao.documentos, QStringList{QStringLiteral("^XA^FDMarço^FS^XZ")});

    // A missing file sends nothing: success for the station, failure for the generator.
    EXPECT_NO_THROW(EnvioImpressora::EnviaArquivoClassificacao(arquivo + QStringLiteral("x"), QStringLiteral("LPT1")));
    EXPECT_TRUE(EnvioImpressora::EnviaArquivoGerador(arquivo + QStringLiteral("x"), QStringLiteral("LPT1")).has_value());
    // An empty result means success; otherwise it holds the message, which is why the next line
    // can dereference it.
    EXPECT_FALSE(EnvioImpressora::EnviaArquivoGerador(arquivo, QStringLiteral("LPT1")).has_value());
    EXPECT_EQ(*EnvioImpressora::EnviaArquivoGerador(arquivo, QStringLiteral("LPT7")),
              QStringLiteral("Problemas ao abrir conexão com a porta LPT7 da impressora !"));
}
