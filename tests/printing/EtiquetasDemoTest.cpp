/*
 * Prints the two label layouts of a filled demo plant and checks the bytes that arrive. SetUp
 * fills the database and points LPT1 at a temporary folder through ZEPRA_PORTS. The test then
 * sends two TEtiqueta objects through one printer object and reads the folder back with
 * etiquetas().
 */
#include "DatabaseTest.h"

#include "ErpDemoPlant.h"
#include "Query.h"
#include "RecordingOperatorUi.h"
#include "TEtiqueta.h"
#include "TImprimeEtqClass.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The demo plant's two label layouts, printed as the demo line prints them:
// LPT1 collecting one file per label.
class EtiquetasDemoTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ErpDemoPlant(*dataModule).fill(QDate(2026, 3, 2));
        // Kept so that TearDown can put it back, since the environment is shared by all tests in
        // the process.
        m_portas = qgetenv("ZEPRA_PORTS");
        qputenv("ZEPRA_PORTS", QStringLiteral("LPT1=%1").arg(pasta.path()).toUtf8());
    }
    void TearDown() override
    {
        qputenv("ZEPRA_PORTS", m_portas);
        DatabaseTest::TearDown();
    }
    QList<QByteArray> etiquetas() const
    {
        QList<QByteArray> lidas;
        const QDir dir(pasta.path());
        // Sorting by name decides which label is [0] and which is [1], so the file names must sort
        // in printing order.
        for (const QString &nome : dir.entryList(QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(nome));
            f.open(QIODevice::ReadOnly);
            lidas << f.readAll();
        }
        return lidas;
    }

    RecordingOperatorUi operadorUi;
    QTemporaryDir pasta;
    QByteArray m_portas;
};

TEST_P(EtiquetasDemoTest, TheSlaughterLabelAndTheQuartersLabelOfTheDemoLinePrint)
{
    TEtiqueta abate;
    abate.imprimeTesteira = true;
    abate.qtdEtiquetas = 1;
    abate.numeroCaixa = QStringLiteral("ISENTO");
    abate.portaImpressora = QStringLiteral("LPT1");
    abate.idLayoutImpressao = 1;
    abate.banda = 2;
    // Since banda is 2, the carcass chosen must have a weight for side 2.
    abate.idCarcacaPesagem = Query(*dataModule, "SELECT MIN(id_carcaca_pesagem) FROM zepra_pec.carcaca_pesagem "
                                                "WHERE peso2 > 0").scalar();
    TImprimeEtqClass impressora;
    impressora.imprimirEtiqueta(abate);
    ASSERT_EQ(etiquetas().size(), 1) << operadorUi.texts().join('|').toStdString();
    EXPECT_TRUE(etiquetas()[0].startsWith("^XA^CI28^PW800^LL600\n")) << etiquetas()[0].toStdString();
    EXPECT_TRUE(etiquetas()[0].contains("Carcaça ")) << etiquetas()[0].toStdString();
    // A remaining "<<" would mean a placeholder that was not filled in.
    EXPECT_FALSE(etiquetas()[0].contains("<<")) << etiquetas()[0].toStdString();
    EXPECT_TRUE(etiquetas()[0].endsWith("^XZ\r\n"));

    // The copy keeps the port and the carcass; only the layout and the badge change.
    TEtiqueta quartos = abate;
    quartos.idLayoutImpressao = 2;
    quartos.cracha = Query(*dataModule, "SELECT MIN(cracha) FROM zepra_pec.registro_abate").scalar().toString();
    impressora.imprimirEtiqueta(quartos);
    ASSERT_EQ(etiquetas().size(), 2);
    const QByteArray etiqueta = etiquetas()[1];
    EXPECT_TRUE(etiqueta.startsWith("^XA^CI28^FO30,30^A0N,40,40^FDTRASEIRO^FS")) << etiqueta.toStdString();
    // The three quarters arrive in one file, each with its own ^XA.
    EXPECT_EQ(etiqueta.count("^XA"), 3);
    EXPECT_TRUE(etiqueta.contains(quartos.cracha.toLatin1() + "3^FS")) << etiqueta.toStdString();
    EXPECT_TRUE(operadorUi.entries.empty());
}

ZEPRA_ON_ALL_DATABASES(EtiquetasDemoTest);
