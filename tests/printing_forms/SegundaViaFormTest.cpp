/*
 * Types slaughter sequences into the second-copy dialog and checks the weighing shown, the state
 * of OK and which carcass gets printed. SetUp builds one chain of rows that a sequence number
 * leads through: slaughter record, carcass weighing, lot, purchase order, then company and cattle
 * owner. The first test covers a found and an unknown sequence. The second swaps in a station
 * whose print callback only records ids, so F8 and OK can be compared without a printer.
 */
#include "DatabaseTest.h"

#include "RecordingOperatorUi.h"
#include "SegundaViaEtiqueta.h"
#include "TF_PesagemAbateDetalheSegundaVia.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

// The second-copy dialog: a slaughter sequence typed and Enter shows the
// weighing found and enables OK.
class SegundaViaFormTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        exec("INSERT INTO zepra_fis.empresa (codigo_empresa, nome) VALUES (1, 'Frigorífico Central')");
        // The owner's name is reached through the purchase order of the lot, and appears in the
        // dialog as lblPecuarista.
        exec("INSERT INTO zepra_ven.entidade (id_entidade, nome) VALUES (7, 'Pecuarista Sete')");
        exec("INSERT INTO zepra_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_entidade_proprietario) "
             "VALUES (100, 1, 7)");
        // The lot's sequence 3 is expected on screen padded to four digits, as 0003.
        exec("INSERT INTO zepra_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, data, numero_lote, sequencia) "
             "VALUES (500, 100, ?, '500', 3)",
             {QDate(2026, 3, 2).startOfDay()});
        exec("INSERT INTO zepra_pec.especie_gado (id_especie_gado, descricao, pesagem, ativo) VALUES (1, 'BOI', 'D', 1)");
        // The two sides add up to the gross weight the dialog shows: 120.5 + 118 = 238.5, written
        // as 238.500.
        exec("INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1, peso2, "
             "id_especie_gado) VALUES (9, 500, 1, 2, 120.5, 118, 1)");
        // Sequence 42 on this date leads to carcass 9. The date must equal the one the tests pass
        // to SegundaViaEtiqueta.
        exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, "
             "id_carcaca_pesagem) VALUES (1, 500, ?, 42, 9)",
             {QDate(2026, 3, 2).startOfDay()});
    }
    RecordingOperatorUi operadorUi;
};

TEST_P(SegundaViaFormTest, ASequenceTypedShowsItsWeighingAndEnablesOk)
{
    // The empty third argument is a default station, with no print callback set: this test looks
    // up and never confirms.
    SegundaViaEtiqueta segundaVia(1, QDate(2026, 3, 2), {});
    TF_PesagemAbateDetalheSegundaVia dialogo(segundaVia);
    dialogo.show();
    QApplication::processEvents();
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Informe a Sequencia de abate para a Impressão da Segunda Via"));
    EXPECT_FALSE(dialogo.B_OK->isEnabled());
    EXPECT_EQ(dialogo.lblPesoBruto->text(), QStringLiteral("0.0"));
    dialogo.edtEtiqueta->setFocus();
    QTest::keyClicks(dialogo.edtEtiqueta, QStringLiteral("42"));
    // Enter starts the lookup; until then OK stays disabled and the weight reads 0.0.
    QTest::keyClick(dialogo.edtEtiqueta, Qt::Key_Return);
    // On failure the operator messages are printed, which tells a sequence not found from another
    // cause.
    EXPECT_TRUE(dialogo.B_OK->isEnabled()) << operadorUi.texts().join('|').toStdString();
    EXPECT_EQ(dialogo.lblPesoBruto->text(), QStringLiteral("238.500"));
    EXPECT_EQ(dialogo.lblGenero->text(), QStringLiteral("BOI"));
    EXPECT_EQ(dialogo.lblSequenciaLote->text(), QStringLiteral("0003"));
    EXPECT_EQ(dialogo.lblPecuarista->text(), QStringLiteral("Pecuarista Sete"));
    if (GetParam() == "sqlite") {
        QDir().mkpath(QStringLiteral(ZEPRA_SCREENSHOT_DIR));
        dialogo.grab().save(QDir(QStringLiteral(ZEPRA_SCREENSHOT_DIR)).filePath(QStringLiteral("F_PesagemAbateDetalheSegundaVia.png")));
    }
    // Whether the 0 is added to 42 or replaces it, no record has that sequence, so OK must go back
    // to disabled.
    QTest::keyClicks(dialogo.edtEtiqueta, QStringLiteral("0"));
    QTest::keyClick(dialogo.edtEtiqueta, Qt::Key_Return);
    EXPECT_FALSE(dialogo.B_OK->isEnabled());
    EXPECT_EQ(operadorUi.texts(), QStringList{QStringLiteral("Sequencia de Abate não Encontrada!")});
}

// F8 ("Configurar") prints the carcass last found, even while the edit
// box holds another number not yet looked up, and closes the dialog as OK
// does; OK leaves the edit box first, so the number typed is looked up
// and its carcass printed.
TEST_P(SegundaViaFormTest, F8PrintsTheLastCarcassFoundAndOkTheOneTyped)
{
    // A second carcass under sequence 43 makes the last one found (9) differ from the one typed
    // (10), so the printed id shows which of the two was used.
    exec("INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1, peso2, "
         "id_especie_gado) VALUES (10, 500, 3, 4, 130, 128.5, 1)");
    exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, "
         "id_carcaca_pesagem) VALUES (2, 500, ?, 43, 10)",
         {QDate(2026, 3, 2).startOfDay()});
    struct Caso {
        bool f8;
        int carcaca;
    } casos[] = {{true, 9}, {false, 10}};
    for (const Caso &caso : casos) {
        const bool f8 = caso.f8;
        SCOPED_TRACE(f8 ? "F8" : "OK");
        // Declared before the station and the dialog, because the callback holds a reference to it
        // and must not outlive it.
        QVariantList impressas;
        SegundaViaEtiqueta::Estacao estacao;
        estacao.simultanea = true;
        estacao.classificacaoFinal = [&](const QVariant &id) { impressas << id; };
        SegundaViaEtiqueta segundaVia(1, QDate(2026, 3, 2), estacao);
        TF_PesagemAbateDetalheSegundaVia dialogo(segundaVia);
        dialogo.show();
        dialogo.activateWindow();
        // Focus events reach a widget only in an active window, and the OK case depends on the
        // edit box losing focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
        dialogo.edtEtiqueta->setFocus();
        QTest::keyClicks(dialogo.edtEtiqueta, QStringLiteral("42"));
        QTest::keyClick(dialogo.edtEtiqueta, Qt::Key_Return);
        ASSERT_TRUE(dialogo.B_OK->isEnabled());
        // 43 is typed without Enter, so at this point carcass 9 is still the last one found.
        dialogo.edtEtiqueta->clear();
        QTest::keyClicks(dialogo.edtEtiqueta, QStringLiteral("43"));
        if (f8)
            QTest::keyClick(dialogo.edtEtiqueta, Qt::Key_F8);
        else
            QTest::mouseClick(dialogo.B_OK, Qt::LeftButton);
        QApplication::processEvents();
        // Exactly one print is expected per pass; stopping here also protects the access to the
        // first element below.
        ASSERT_EQ(impressas.size(), 1) << operadorUi.texts().join('|').toStdString();
        EXPECT_EQ(impressas[0].toInt(), caso.carcaca);
        EXPECT_FALSE(dialogo.isVisible());
        EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    }
}

ZEPRA_ON_ALL_DATABASES(SegundaViaFormTest);
