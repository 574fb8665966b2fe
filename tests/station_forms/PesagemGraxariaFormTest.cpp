/*
 * Drives the rendering weighing screen through the station's own Graxaria command, against a real
 * database. SetUp prepares the lot, two badges and a station whose reader port does not exist,
 * then connects the screens to the station. Each test registers a whenModal callback before giving
 * the command, because the command holds control while the screen is open. The callback acts on
 * the screen, copies what it sees into locals and closes it; the expectations run afterwards, on
 * those locals and on the badge's row in the database.
 */
#include "../frame_forms/FormsTestSupport.h"
#include "../station/EstacaoAberta.h"
#include "../station/EstacaoTest.h"
#include "EstacaoPesagem.h"
#include "PesagemGraxaria.h"
#include "RecordingOperatorUi.h"
#include "TF_PesagemAbateDetalheGraxaria.h"
#include "TelasGraxariaWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// The rendering weighing's screen over the station of lot 500, opened from
// "Gra&xaria" with the rendering destination chosen and traceability in
// use; the station has no reader settings and the working directory no
// reader port file, and the reader's design port is nowhere.
class PesagemGraxariaFormTest : public EstacaoTest
{
protected:
    void SetUp() override
    {
        EstacaoTest::SetUp();
        loteParaPesar();
        operador(0, 1);
        // Only type 2 is marked for rendering, and SetUp later places the station's type query on
        // that same row.
        exec("UPDATE zepra_pec.tipificacao_gado SET graxaria = CASE WHEN id_tipificacao_gado = 2 THEN 1 ELSE 0 END");
        exec("INSERT INTO zepra.config_zepra (id_config_zepra, utiliza_rastreabilidade) VALUES (1, 1)");
        // Creates badges A001 and A002 for sequences 1 and 2. Neither gets an id_carcaca_pesagem,
        // so a value found there later was written by the test's own weighing.
        for (int sequencia : {1, 2})
            exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, cracha) "
                 "VALUES (?, 500, ?, ?, ?)",
                 {sequencia, dataAbate().startOfDay(), sequencia, QStringLiteral("A00%1").arg(sequencia)});
        ASSERT_TRUE(pasta.isValid());
        // Remembered before the change so that TearDown can go back; the working directory is
        // shared by the whole process.
        anterior = QDir::currentPath();
        QDir::setCurrent(pasta.path());
        // Points COM1 at a name inside the new, empty folder, so there is no device to open. It is
        // set before the station opens.
        qputenv("ZEPRA_PORTS", QStringLiteral("COM1=%1").arg(pasta.filePath(QStringLiteral("sem-porta"))).toUtf8());
        aberta.abre(*dataModule, dataAbate());
        aberta.estacao->consultas().Q_SiglaTipificacao.locate(QStringLiteral("ID_TIPIFICACAO_GADO"), 2);
        telas = std::make_unique<TelasGraxariaWidgets>(*aberta.estacao, aberta.lista, nullptr);
        aberta.estacao->setGraxaria(telas.get());
        // Drops what was recorded during the setup, so the tests can require an empty list after
        // the command.
        operadorUi.entries.clear();
    }
    // The station is detached from the screens before it is destroyed. The environment variable
    // and the working directory are put back because they would otherwise reach later tests, and
    // the process must not stay in a temporary folder about to be removed.
    void TearDown() override
    {
        cancelPendingModals();
        aberta.estacao->setGraxaria(nullptr);
        aberta.estacao.reset();
        qunsetenv("ZEPRA_PORTS");
        QDir::setCurrent(anterior);
        EstacaoTest::TearDown();
    }
    static void screenshot(QWidget &w, const QString &name)
    {
        QDir().mkpath(QStringLiteral(ZEPRA_SCREENSHOT_DIR));
        w.grab().save(QDir(QStringLiteral(ZEPRA_SCREENSHOT_DIR)).filePath(name));
    }
    // A null result means that the badge has not been tied to a weighed carcass.
    QVariant carcacaDoCracha(const char *cracha)
    {
        return scalar("SELECT id_carcaca_pesagem FROM zepra_pec.registro_abate WHERE cracha = ?", {QString::fromLatin1(cracha)});
    }

    QTemporaryDir pasta;
    QString anterior;
    RecordingOperatorUi operadorUi;
    EstacaoAberta aberta;
    std::unique_ptr<TelasGraxariaWidgets> telas;
};

TEST_P(PesagemGraxariaFormTest, OpensFromTheStationAndRecordsATypedBadgeWithoutAReader)
{
    // Each flag starts at the opposite of the value expected below, so the test fails if the
    // callback never meets the screen.
    bool aberta_ = false, leitorAberto = true, somenteLeitura = false, manualAntes = true, focoNoCracha = false;
    QString titulo, rotulo, grava, sair, manual, depoisDeGravar;
    bool manualDepois = false;
    whenModal([&](QWidget *janela) {
        auto *tela = qobject_cast<TF_PesagemAbateDetalheGraxaria *>(janela);
        if (!tela)
            return;
        aberta_ = true;
        titulo = tela->windowTitle();
        rotulo = tela->Label1->text();
        grava = tela->B_Grava->text();
        sair = tela->B_Sair->text();
        manual = tela->CheckBoxManual->text();
        leitorAberto = tela->controlador().leitor().aberto();
        somenteLeitura = tela->EditCracha->isReadOnly();
        manualAntes = tela->CheckBoxManual->isChecked();
        focoNoCracha = tela->EditCracha->hasFocus();
        // The test runs once per database; taking the picture for one of them keeps the runs from
        // overwriting the same file.
        if (GetParam() == "sqlite")
            screenshot(*tela, QStringLiteral("F_PesagemAbateDetalheGraxaria_leitor.png"));
        // F2: manual mode, the badge typed; Enter looks it up.
        QTest::keyClick(tela->EditCracha, Qt::Key_F2);
        manualDepois = tela->CheckBoxManual->isChecked() && !tela->EditCracha->isReadOnly();
        QTest::keyClicks(tela->EditCracha, QStringLiteral("A002"));
        QTest::keyClick(tela->EditCracha, Qt::Key_Return);
        if (GetParam() == "sqlite")
            screenshot(*tela, QStringLiteral("F_PesagemAbateDetalheGraxaria.png"));
        // F9 records the weighing and leaves the badge field empty. F12 must follow, since comando
        // does not return while the screen is open.
        QTest::keyClick(tela->EditCracha, Qt::Key_F9);
        depoisDeGravar = tela->EditCracha->text();
        QTest::keyClick(tela->EditCracha, Qt::Key_F12);
    });
    aberta.estacao->comando(EstacaoPesagem::Comando::Graxaria);

    EXPECT_TRUE(aberta_);
    EXPECT_EQ(titulo, QStringLiteral("Graxaria"));
    EXPECT_EQ(rotulo, QStringLiteral("Crachá Identificador"));
    EXPECT_EQ(grava, QStringLiteral("<F9> &Grava"));
    EXPECT_EQ(sair, QStringLiteral("<F12> &Sair"));
    EXPECT_EQ(manual, QStringLiteral("<F2> Manual"));
    EXPECT_FALSE(leitorAberto);
    EXPECT_TRUE(somenteLeitura);
    EXPECT_FALSE(manualAntes);
    EXPECT_TRUE(focoNoCracha);
    EXPECT_TRUE(manualDepois);
    EXPECT_TRUE(operadorUi.entries.empty()) << operadorUi.texts().join('|').toStdString();
    EXPECT_EQ(depoisDeGravar, QString());
    // Only the typed badge may be tied to a carcass; A001 shows that the other row was left alone.
    EXPECT_FALSE(carcacaDoCracha("A002").isNull());
    EXPECT_TRUE(carcacaDoCracha("A001").isNull());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_P(PesagemGraxariaFormTest, AReaderLineCountsOnlyWhileTheBadgeFieldHasTheFocus)
{
    QString semFoco, comFoco;
    whenModal([&](QWidget *janela) {
        auto *tela = qobject_cast<TF_PesagemAbateDetalheGraxaria *>(janela);
        if (!tela)
            return;
        tela->CheckBoxManual->setFocus();
        // recebe hands the text straight to the reader object, so no open port is needed. With the
        // focus on the check box the line is dropped; the same line is accepted once the field has
        // the focus, without its line ending.
        tela->controlador().leitor().recebe(u"A001\r\n");
        semFoco = tela->EditCracha->text();
        tela->EditCracha->setFocus();
        tela->controlador().leitor().recebe(u"A001\r\n");
        comFoco = tela->EditCracha->text();
        tela->B_Sair->click();
    });
    aberta.estacao->comando(EstacaoPesagem::Comando::Graxaria);
    EXPECT_EQ(semFoco, QString());
    EXPECT_EQ(comFoco, QStringLiteral("A001"));
    EXPECT_TRUE(operadorUi.entries.empty());
    // Reading a badge fills the field but records nothing: the screen was left with B_Sair,
    // without saving.
    EXPECT_TRUE(carcacaDoCracha("A001").isNull());
}

ZEPRA_ON_ALL_DATABASES(PesagemGraxariaFormTest);
