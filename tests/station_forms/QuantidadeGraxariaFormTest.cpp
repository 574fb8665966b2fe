/*
 * Exercises two small screens: the rendering quantities of a lot, and the dialog that asks for the
 * reprint count. The quantities travel from typed fields through the QuantidadeGraxaria object to
 * the database, and are checked through a second object. The count travels from the dialog into
 * EstadoEstacao, first with the dialog run directly and then through TelaEstacaoWidgets. In each
 * test the whenModal callback is registered before the call that opens the window, since that call
 * returns only when the window closes.
 */
#include "DatabaseTest.h"

#include "../frame_forms/FormsTestSupport.h"
#include "DBEdit.h"
#include "EstadoEstacao.h"
#include "QuantidadeGraxaria.h"
#include "TF_PesagemAbateDetalheParametro.h"
#include "TF_PesagemAbateQuantidadeGraxaria.h"
#include "TelaEstacaoWidgets.h"

#include <QDir>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

// The rendering quantities of lot 500 edited in their screen, and the
// reprint count dialog.
class QuantidadeGraxariaFormTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The rows go in from parent to child: company 1 and owner 7, then order 100 that names
        // both, then lot 500 that names the order.
        exec("INSERT INTO zepra_fis.empresa (codigo_empresa, nome) VALUES (1, 'Frigorífico Central')");
        exec("INSERT INTO zepra_ven.entidade (id_entidade, nome) VALUES (7, 'Pecuarista Sete')");
        exec("INSERT INTO zepra_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_entidade_proprietario) "
             "VALUES (100, 1, 7)");
        exec("INSERT INTO zepra_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, data, numero_lote, sequencia) "
             "VALUES (500, 100, ?, '500', 3)",
             {QDate(2026, 3, 2).startOfDay()});
        const QString especie = QStringLiteral(
            "INSERT INTO zepra_pec.especie_gado (id_especie_gado, descricao, pesagem, sexo, ativo) VALUES (?, ?, 'D', ?, 1)");
        // One species per sex, so a test can put the male one in the field meant for females.
        exec(especie, {1, QStringLiteral("BOI"), QStringLiteral("M")});
        exec(especie, {2, QStringLiteral("VACA"), QStringLiteral("F")});
    }
    void TearDown() override
    {
        cancelPendingModals();
        DatabaseTest::TearDown();
    }
    static void screenshot(QWidget &w, const QString &name)
    {
        QDir().mkpath(QStringLiteral(ZEPRA_SCREENSHOT_DIR));
        w.grab().save(QDir(QStringLiteral(ZEPRA_SCREENSHOT_DIR)).filePath(name));
    }
    static void digita(DBEdit *campo, const QString &texto)
    {
        campo->setFocus();
        // Selecting the old content makes the typed text replace it; otherwise a 2 typed beside an
        // existing 0 could read as 20 or 02.
        campo->selectAll();
        QTest::keyClicks(campo, texto);
    }
};

TEST_P(QuantidadeGraxariaFormTest, TypedCountsAndSpeciesAreSavedWithTheirDescriptions)
{
    QuantidadeGraxaria quantidades(500);
    TF_PesagemAbateQuantidadeGraxaria tela(quantidades);
    tela.controller().setRightsReader([] { return DetailGridController::Rights{}; });
    bool comecaNaQuantidade = false, novoVisivel = true;
    QString descMacho, descFemea;
    whenModal([&](QWidget *) {
        comecaNaQuantidade = tela.edtQuantidadeMacho->hasFocus();
        novoVisivel = tela.B_Novo->isVisible();
        digita(tela.edtEspecieMacho, QStringLiteral("1"));
        // Tab takes the focus out of the field, as an operator would, before the next one is
        // typed.
        QTest::keyClick(tela.edtEspecieMacho, Qt::Key_Tab);
        digita(tela.edtEspecieFemea, QStringLiteral("1"));
        QTest::keyClick(tela.edtEspecieFemea, Qt::Key_Tab);
        digita(tela.edtQuantidadeMacho, QStringLiteral("2"));
        digita(tela.edtQtdeFemea, QStringLiteral("1"));
        // click() does not move the focus, so the last field typed is left here explicitly, before
        // its value is saved.
        tela.edtEspecieMacho->setFocus();
        descMacho = tela.edtDescEspecieMacho->text();
        descFemea = tela.edtDescEspecieFemea->text();
        if (GetParam() == "sqlite")
            screenshot(tela, QStringLiteral("F_PesagemAbateQuantidadeGraxaria.png"));
        tela.B_Grava->click();
    });
    tela.edita();
    EXPECT_TRUE(comecaNaQuantidade);
    EXPECT_FALSE(novoVisivel);
    EXPECT_EQ(descMacho, QStringLiteral("BOI"));
    EXPECT_EQ(descFemea, QString()); // a male species in the female field
    // A new object for the same lot is used, so the values compared are not the ones still held by
    // the edited object.
    QuantidadeGraxaria gravada(500);
    const CachedUpdateDataSet &lote = gravada.lote();
    EXPECT_EQ(lote.value(QStringLiteral("QTDE_GRAXA_BOI")).toInt(), 2);
    EXPECT_EQ(lote.value(QStringLiteral("QTDE_GRAXA_VACA")).toInt(), 1);
    EXPECT_EQ(lote.value(QStringLiteral("ID_ESPECIE_GRAXA_MACHO")).toInt(), 1);
    // The species code is stored even though its description stayed blank: the mismatch of sex
    // does not stop the save.
    EXPECT_EQ(lote.value(QStringLiteral("ID_ESPECIE_GRAXA_FEMEA")).toInt(), 1);
}

TEST_P(QuantidadeGraxariaFormTest, TheReprintCountIsStoredWhenTheDialogClosesWithEnter)
{
    EstadoEstacao estado;
    TF_PesagemAbateDetalheParametro dialogo(estado);
    whenModal([&](QWidget *) {
        dialogo.NumEdit1->setFocus();
        dialogo.NumEdit1->selectAll();
        QTest::keyClicks(dialogo.NumEdit1, QStringLiteral("1500"));
        if (GetParam() == "sqlite")
            screenshot(dialogo, QStringLiteral("F_PesagemAbateDetalheParametro.png"));
        QTest::keyClick(dialogo.NumEdit1, Qt::Key_Return);
    });
    dialogo.exec();
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Informe a Quantidade de Cabeças"));
    EXPECT_EQ(estado.qde_cabeca, 1500);
    // One typed number fills both fields: 1500 becomes the quantity and also the running count.
    EXPECT_EQ(estado.conta_cabeca, 1500);
}

TEST_P(QuantidadeGraxariaFormTest, TheStationsScreenAsksTheReprintCountWithThatDialog)
{
    QWidget formulario;
    TelaEstacaoWidgets tela(&formulario);
    EstadoEstacao estado;
    // Starts at a value other than the one typed, so the 3 expected below can only come from the
    // dialog and not from a count left in the state.
    estado.qde_cabeca = 9;
    whenModal([&](QWidget *w) {
        auto *dialogo = qobject_cast<TF_PesagemAbateDetalheParametro *>(w);
        ASSERT_NE(dialogo, nullptr);
        dialogo->NumEdit1->setFocus();
        dialogo->NumEdit1->selectAll();
        QTest::keyClicks(dialogo->NumEdit1, QStringLiteral("3"));
        QTest::keyClick(dialogo->NumEdit1, Qt::Key_Return);
    });
    // The number is both returned and kept in the state, so the two are checked separately.
    EXPECT_EQ(tela.pedeQuantidadeCabecas(estado), 3);
    EXPECT_EQ(estado.qde_cabeca, 3);
}

ZEPRA_ON_ALL_DATABASES(QuantidadeGraxariaFormTest);
