/*
 * Prints the labels of the demo plant from the data that ErpDemoPlant fills in, so a change to its
 * layouts or animals shows up here. ZEPRA_PORTS sends LPT1 to a temporary directory, where every
 * print job becomes a file that the tests read back. One test checks the text of the slaughter and
 * quarters labels; the other prints for one animal and checks which badges are still unprinted.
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
        // The variable belongs to the whole process, so its former value is kept for TearDown to
        // put back.
        m_portas = qgetenv("ZEPRA_PORTS");
        qputenv("ZEPRA_PORTS", QStringLiteral("LPT1=%1").arg(pasta.path()).toUtf8());
    }
    void TearDown() override
    {
        qputenv("ZEPRA_PORTS", m_portas);
        DatabaseTest::TearDown();
    }
    // Reads the directory afresh on each call, sorted by file name. The tests count on that being
    // the order of printing, with index 1 as the second job.
    QList<QByteArray> etiquetas() const
    {
        QList<QByteArray> lidas;
        const QDir dir(pasta.path());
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
    // The request is for half 2, so the carcass must be one with a weight for that half.
    abate.idCarcacaPesagem = Query(*dataModule, "SELECT MIN(id_carcaca_pesagem) FROM zepra_pec.carcaca_pesagem "
                                                "WHERE peso2 > 0").scalar();
    TImprimeEtqClass impressora;
    impressora.imprimirEtiqueta(abate);
    ASSERT_EQ(etiquetas().size(), 1) << operadorUi.texts().join('|').toStdString();
    EXPECT_TRUE(etiquetas()[0].startsWith("^XA^CI28^PW800^LL600\n")) << etiquetas()[0].toStdString();
    EXPECT_TRUE(etiquetas()[0].contains("Carcaça ")) << etiquetas()[0].toStdString();
    // A "<<" left in the text would be a placeholder that no column of the query filled.
    EXPECT_FALSE(etiquetas()[0].contains("<<")) << etiquetas()[0].toStdString();
    EXPECT_TRUE(etiquetas()[0].endsWith("^XZ\r\n"));

    // The copy keeps the port and the carcass; the quarters layout additionally needs the badge,
    // by which it finds the animal.
    TEtiqueta quartos = abate;
    quartos.idLayoutImpressao = 2;
    quartos.cracha = Query(*dataModule, "SELECT MIN(cracha) FROM zepra_pec.registro_abate").scalar().toString();
    impressora.imprimirEtiqueta(quartos);
    // The first label's file is still there, so the new one is the second.
    ASSERT_EQ(etiquetas().size(), 2);
    const QByteArray etiqueta = etiquetas()[1];
    EXPECT_TRUE(etiqueta.startsWith("^XA^CI28^FO30,30^A0N,40,40^FDTRASEIRO^FS")) << etiqueta.toStdString();
    // Three labels, one for each quarter, travel in a single job and hence in one file.
    EXPECT_EQ(etiqueta.count("^XA"), 3);
    EXPECT_TRUE(etiqueta.contains(quartos.cracha.toLatin1() + "3^FS")) << etiqueta.toStdString();
    EXPECT_TRUE(operadorUi.entries.empty());
}

TEST_P(EtiquetasDemoTest, MarkingOneAnimalLeavesTheOtherAnimalsOfTheDayUnmarked)
{
    // The register marks the animals whose badge begins as the label's:
    // on the demo plant that is one animal a day.
    EXPECT_EQ(Query(*dataModule, "SELECT COUNT(DISTINCT SUBSTR(cracha, 1, 4)) FROM zepra_pec.registro_abate").scalar().toInt(),
              Query(*dataModule, "SELECT COUNT(*) FROM zepra_pec.registro_abate").scalar().toInt());
    const QString naoImpressos = QStringLiteral("SELECT cracha FROM zepra_pec.registro_abate WHERE imprimiu = 0 ORDER BY cracha");
    QStringList antes;
    Query q(*dataModule, naoImpressos);
    q.exec();
    while (q.next())
        antes << q.value(0).toString();
    // Leaves at least two unprinted animals beside the chosen one, so a mark set too widely would
    // be noticed.
    ASSERT_GT(antes.size(), 2);

    TImprimeEtqClass impressora;
    impressora.IDLayout = 2;
    // Must be the day the demo plant was filled for, or the animal would not be found.
    impressora.DataAbate = QDate(2026, 3, 2).startOfDay();
    impressora.Config[0].Porta = QStringLiteral("LPT1");
    impressora.Config[0].Pecas = QStringLiteral("1,2,3");
    const QString animal = antes[1];
    impressora.imprimirEtiquetas(animal, false, 0, QString(), 0);
    ASSERT_EQ(etiquetas().size(), 1) << operadorUi.texts().join('|').toStdString();
    QStringList depois;
    // Runs the same query again: an animal marked in the meantime no longer appears in it.
    q.exec();
    while (q.next())
        depois << q.value(0).toString();
    // With the printed animal taken out, equal lists prove both that it was marked and that no
    // other badge was.
    antes.removeOne(animal);
    EXPECT_EQ(depois, antes);
}

ZEPRA_ON_ALL_DATABASES(EtiquetasDemoTest);
