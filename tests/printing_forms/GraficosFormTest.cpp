/*
 * Drives the graphics dialogs as an operator would, over a demo plant filled into the test
 * database, and checks what they list, say, write and send. Each test shows a dialog, lets pending
 * events run, then works its public widgets and reads the outcome from grids, the log, a file or
 * the recording operator interface. The tests run inside a temporary directory, because the port
 * dialog writes PORT.INI by relative name. The fixture takes the database as its parameter.
 */
#include "DatabaseTest.h"

#include "EntregaImpressora.h"
#include "ErpDemoPlant.h"
#include "ImpressoraTcp.h"
#include "PacotesGrf.h"
#include "RecordingOperatorUi.h"
#include "TF_ImpressaoEtiquetaInternaGRF.h"
#include "TF_ImpressaoEtiquetaInternaGRF_Enviar.h"
#include "TF_PortaImpressao.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

// The graphics dialogs over the demo plant: the station's two layouts use
// the logo and the inspection stamp.
class GraficosFormTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The plant needs the data module, which exists only once the base SetUp has run.
        ErpDemoPlant(*dataModule).fill(QDate::currentDate());
        // Layouts 1 and 2 use packages 1 and 2 but not 3, which is why the first test expects
        // exactly those two checked.
        PacotesGrf::preparaLayouts({1, 2});
        // The old directory is kept before the switch so that TearDown can leave the temporary one
        // before it is deleted with the fixture.
        m_pasta = QDir::currentPath();
        QDir::setCurrent(trabalho.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(m_pasta);
        DatabaseTest::TearDown();
    }
    void fotografa(QWidget &janela, const QString &nome)
    {
        // The picture is taken on one database only, so the other runs do not write the same file
        // again.
        if (GetParam() != "sqlite")
            return;
        QDir().mkpath(QStringLiteral(ZEPRA_SCREENSHOT_DIR));
        janela.grab().save(QDir(QStringLiteral(ZEPRA_SCREENSHOT_DIR)).filePath(nome));
    }

    RecordingOperatorUi operadorUi;
    QTemporaryDir trabalho;
    QString m_pasta;
};

TEST_P(GraficosFormTest, ThePackagesOfTheStationLayoutsShowChecked)
{
    TF_ImpressaoEtiquetaInternaGRF dialogo;
    dialogo.show();
    QApplication::processEvents();
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Selecionar Pacotes GRF"));
    ASSERT_EQ(dialogo.grdPacotes->rowCount(), 3);
    QStringList linhas;
    // Each row becomes one string, so a single comparison covers check state, number and name, and
    // a failure shows the whole grid.
    for (int r = 0; r < 3; ++r)
        linhas << QStringLiteral("%1 %2 %3").arg(dialogo.grdPacotes->item(r, 0)->checkState() == Qt::Checked ? "[x]" : "[ ]",
                                                dialogo.grdPacotes->item(r, 1)->text(), dialogo.grdPacotes->item(r, 2)->text());
    EXPECT_EQ(linhas, (QStringList{"[x] 1 LOGOTIPO FRIGORIFICO", "[x] 2 CARIMBO INSPECAO", "[ ] 3 PROMOCIONAL"}));
    EXPECT_EQ(dialogo.grdLayouts->rowCount(), 2);
    EXPECT_TRUE(dialogo.btnConfirmar->isEnabled());
    fotografa(dialogo, QStringLiteral("F_ImpressaoEtiquetaInternaGRF.png"));

    // Without a port the files are not listed.
    dialogo.btnConfirmar->click();
    EXPECT_EQ(operadorUi.texts(), QStringList{QStringLiteral("A porta de impressão não foi selecionada!")});
    // Inverting works on the row states seen above: row 2 goes from unchecked to checked, row 0
    // the other way.
    dialogo.b_InverterSelecao->click();
    EXPECT_EQ(dialogo.grdPacotes->item(2, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(dialogo.grdPacotes->item(0, 0)->checkState(), Qt::Unchecked);
}

TEST_P(GraficosFormTest, ThePortDialogWritesItsOneLine)
{
    TF_PortaImpressao porta;
    porta.show();
    QApplication::processEvents();
    porta.cbPorta->setCurrentText(QString());
    porta.b_OK->click();
    EXPECT_EQ(operadorUi.texts(), QStringList{QStringLiteral("A porta de impressão não foi selecionada!")});
    EXPECT_FALSE(QFile::exists(QStringLiteral("PORT.INI")));
    porta.cbPorta->setCurrentText(QStringLiteral("LPT2"));
    porta.b_OK->click();
    QFile arquivo(QStringLiteral("PORT.INI"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // The whole content is compared, so even a trailing line break would fail.
    EXPECT_EQ(arquivo.readAll(), QByteArray("[PORTA] LPT2"));

    // A second dialog must start on LPT2, the port the first one left in the file.
    TF_PortaImpressao outra;
    outra.show();
    QApplication::processEvents();
    EXPECT_EQ(outra.cbPorta->currentText(), QStringLiteral("LPT2"));
}

TEST_P(GraficosFormTest, TheSendDialogSendsTheCheckedFilesToThePrinter)
{
    EntregaImpressora::setTempoLimiteMs(800);
    ImpressoraTcp impressora;
    PacotesGrf pacotes;
    pacotes.abre();
    TF_ImpressaoEtiquetaInternaGRF_Enviar envio(impressora.porta(), pacotes.arquivos(impressora.porta()));
    envio.show();
    QApplication::processEvents();
    ASSERT_EQ(envio.grdArquivos->rowCount(), 2);
    envio.btnConfirmar->click();
    EXPECT_EQ(impressora.trabalhos.size(), 2);
    EXPECT_EQ(envio.mmLog->toPlainText(), QStringLiteral("SUCESSO: Arquivo LOGO.GRF OK!\nSUCESSO: Arquivo SIF.GRF OK!"));
    EXPECT_EQ(envio.grdArquivos->item(0, 4)->text(), QStringLiteral("Enviado com sucesso!"));
    EXPECT_EQ(envio.grdArquivos->item(0, 0)->checkState(), Qt::Unchecked);
    fotografa(envio, QStringLiteral("F_ImpressaoEtiquetaInternaGRF_Enviar.png"));
    // The limit is set through a static call and would otherwise carry 800 over into later tests.
    EntregaImpressora::setTempoLimiteMs(0);
}

ZEPRA_ON_ALL_DATABASES(GraficosFormTest);
