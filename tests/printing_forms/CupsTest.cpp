#include "EnvioImpressora.h"
#include "EntregaImpressora.h"
#include "ImpressoraPadraoQt.h"
#include "ImpressoraTcp.h"
#include "TextoPdf.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

namespace {

// lpadmin and friends on the private server (CUPS_SERVER).
bool cups(const QStringList &argumentos)
{
    return rodaPrograma(argumentos);
}

} // namespace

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
