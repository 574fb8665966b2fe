#include "EnvioImpressora.h"
#include "EntregaImpressora.h"
#include "ImpressoraPadraoQt.h"
#include "ImpressoraTcp.h"
#include "TextoPdf.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// lpadmin and friends on the private server (CUPS_SERVER).
bool cups(const QStringList &argumentos)
{
    return rodaPrograma(argumentos);
}

// A printer file as the register layouts write it, in the printers'
// 8-bit code page.
QString arquivoLatin1(const QTemporaryDir &pasta, const char *texto)
{
    const QString nome = pasta.filePath(QStringLiteral("etiqueta_ISENTO"));
    QFile f(nome);
    f.open(QIODevice::WriteOnly);
    f.write(QString::fromUtf8(texto).toLatin1());
    return nome;
}

} // namespace

// A port that is not the spooler takes the printer file's 8-bit bytes.
TEST(Cups, APrinterFileGoesToAPortInItsEightBitText)
{
    ImpressoraTcp impressora;
    QTemporaryDir pasta;
    const QString arquivo = arquivoLatin1(pasta, "^XA^FDCarcaça Pão^FS\r\n^XZ");
    EXPECT_EQ(EnvioImpressora::EnviaArquivoGerador(arquivo, impressora.porta()), std::nullopt);
    EXPECT_NO_THROW(EnvioImpressora::EnviaArquivoClassificacao(arquivo, impressora.porta()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return impressora.trabalhos.size() == 2; }, 30000));
    const QByteArray latin1 = QStringLiteral("^XA^FDCarcaça Pão^FS^XZ\r\n").toLatin1();
    EXPECT_EQ(impressora.trabalhos, (QList<QByteArray>{latin1, latin1}));
}

// The spooled senders against the private CUPS server ./test starts: a raw
// queue whose device is a socket printer of the test receives a "GENERIC"
// job byte for byte, and, as the default printer, a "TSPRN" text document.
TEST(Cups, GenericJobsAndTextDocumentsReachTheQueuesPrinter)
{
    if (qEnvironmentVariableIsEmpty("ZEPRA_TEST_CUPS"))
        GTEST_SKIP() << "no private CUPS server (ZEPRA_TEST_CUPS): ./test starts one";
    ImpressoraTcp impressora;
    const QString fila = QStringLiteral("Zebra_Generic_%1").arg(QCoreApplication::applicationPid());
    const QString dispositivo = impressora.porta().replace(QStringLiteral("tcp://"), QStringLiteral("socket://"));
    ASSERT_TRUE(cups({QStringLiteral("lpadmin"), QStringLiteral("-p"), fila, QStringLiteral("-E"), QStringLiteral("-v"),
                      dispositivo, QStringLiteral("-m"), QStringLiteral("raw")}));
    ASSERT_TRUE(cups({QStringLiteral("lpadmin"), QStringLiteral("-d"), fila}));
    struct Remove {
        QString fila;
        ~Remove() { cups({QStringLiteral("lpadmin"), QStringLiteral("-x"), fila}); }
    } remove{fila};

    EXPECT_EQ(EntregaImpressora::filaSpooler(QStringLiteral("generic")), fila);
    const QString etiqueta = QStringLiteral("^XA^CI28^FO30,30^FDCarcaça 12/1 - 120,5 kg^FS^XZ");
    EnvioImpressora::EnviaTextoImpressora(etiqueta, QStringLiteral("generic"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return impressora.trabalhos.size() == 1; }, 30000));
    EXPECT_EQ(impressora.trabalhos[0], etiqueta.toUtf8());

    // The generator's printer file holds the 8-bit text of the printers:
    // the spooler takes it as UTF-8.
    QTemporaryDir pasta;
    const QString arquivo = arquivoLatin1(pasta, "^XA^FDCarcaça Pão^FS\r\n^XZ");
    EXPECT_EQ(EnvioImpressora::EnviaArquivoGerador(arquivo, QStringLiteral("GENERIC")), std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return impressora.trabalhos.size() == 2; }, 30000));
    EXPECT_EQ(impressora.trabalhos[1], QStringLiteral("^XA^FDCarcaça Pão^FS^XZ").toUtf8());
    impressora.trabalhos.removeLast();

    ImpressoraPadraoQt padrao;
    ImpressoraPadrao::instala(&padrao);
    EnvioImpressora::EnviaTextoImpressora(QStringLiteral("LOTE 500\nCARCAÇA 12 LADO 1\n120,5 kg"), QStringLiteral("TSPRN"));
    ImpressoraPadrao::instala(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return impressora.trabalhos.size() == 2; }, 30000));
    const QByteArray documento = impressora.trabalhos[1];
    EXPECT_TRUE(documento.startsWith("%PDF")) << documento.left(40).toStdString();
    const QString texto = textoDoPdf(documento);
    EXPECT_TRUE(texto.contains(QStringLiteral("LOTE 500"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("CARCAÇA 12 LADO 1"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("120,5 kg"))) << texto.toStdString();
}
