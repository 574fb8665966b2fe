/*
 * Checks how errors and messages reach the operator, from an exception in a slot or the database
 * to the text on the screen. The fixture installs an operator interface built on a recording error
 * form, so error texts can be read from form.shown without a dialog. Where a real dialog opens,
 * whenModal is queued first, because the call that shows it blocks; the action copies what it sees
 * into locals and then closes the dialog. Those locals are compared once the call has returned.
 */
#include "DatabaseError.h"
#include "DatabaseTest.h"
#include "ExceptionGuard.h"
#include "FormsTestSupport.h"
#include "Query.h"
#include "RecordingErrorForm.h"
#include "TF_MensagemPadrao.h"
#include "WidgetOperatorUi.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QTableView>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

class ErrorFormTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ui = std::make_unique<WidgetOperatorUi>(form);
        OperatorUi::install(ui.get());
    }
    void TearDown() override
    {
        cancelPendingModals();
        OperatorUi::install(nullptr);
        DatabaseTest::TearDown();
    }
    // Provokes a real error by querying a table that does not exist, so the text has the form the
    // current database and driver give it. The error is returned by value and outlives the
    // handler; if the query were to succeed, the logic_error ends the test.
    static DatabaseError databaseError()
    {
        try {
            Query(QStringLiteral("SELECT * FROM zepra.tabela_que_nao_existe")).exec();
        } catch (const DatabaseError &error) {
            return error;
        }
        throw std::logic_error("no error");
    }

    // Declared before ui, which is built on it, so it is destroyed after ui.
    RecordingErrorForm form;
    std::unique_ptr<WidgetOperatorUi> ui;
};

TEST_P(ErrorFormTest, ExceptionInAnySlotReachesTheErrorForm)
{
    QToolButton button;
    // Both handlers hang on the same click. The ModuleError must give one entry and the
    // SilentAbort none, hence exactly one in the list. One lambda ignores the signal's bool and
    // the other takes it, so the guard is used with both kinds of slot.
    ExceptionGuard::connect(&button, &QToolButton::clicked, &button, [] { throw ModuleError(QStringLiteral("Falha no botão")); });
    ExceptionGuard::connect(&button, &QToolButton::clicked, &button, [](bool) { throw SilentAbort(); });
    button.click();
    ASSERT_EQ(form.shown.size(), 1);
    EXPECT_EQ(form.shown.first(), QStringLiteral("Falha no botão"));
}

TEST_P(ErrorFormTest, DatabaseErrorShowsTheErpTextAndKeepsTheRawOne)
{
    // Kept in a local because its raw message is compared with the clipboard further down.
    const DatabaseError first = databaseError();
    form.Translate(nullptr, first);
    ASSERT_EQ(form.shown.size(), 1);
    // The ERP's text: the server's words naming the table, without the
    // driver's echo; the raw text is kept as the technical one.
    const QString shown = form.shown.first();
    EXPECT_TRUE(shown.contains(QStringLiteral("tabela_que_nao_existe"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Unable to"))) << shown.toStdString();
    EXPECT_FALSE(shown.startsWith(QStringLiteral("ERROR"))) << shown.toStdString();
    form.CopiarInformacoesTecnicas1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("****** Mensagem Exibida ******\n") + shown
                  + QStringLiteral("\n\n****** Mensagem Técnica ******\n") + first.message());

    // A key violation is told in the operator's words on both databases.
    const QString insert = QStringLiteral("INSERT INTO zepra_fis.inconsistencia_pendente "
                                          "(id_inconsistencia_pendente, codigo_empresa, chave, descricao) "
                                          "VALUES (1, 1, 'NF 1', 'x')");
    // The first run stores the row, so the same statement run again inside the try has to break
    // the key.
    exec(insert);
    try {
        Query(insert).exec();
        // Reached only if the second insert went through; it names the cause, where the size check
        // below would merely report a wrong count.
        ADD_FAILURE() << "the duplicate key was stored";
    } catch (const DatabaseError &duplicate) {
        form.Translate(nullptr, duplicate);
    }
    ASSERT_EQ(form.shown.size(), 2);
    EXPECT_EQ(form.shown.last(), QStringLiteral("Registro já existente! Verifique os dados informados."));
    // Takes the list back to one entry. The count thus goes 1, 2, 1 and, after the next error, 2
    // again.
    form.shown.removeLast();

    form.Translate(nullptr, ModuleError(QStringLiteral("Segundo erro")));
    ASSERT_EQ(form.shown.size(), 2);
    // Only the second error's texts are copied, in five lines.
    form.CopiarInformacoesTecnicas1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("****** Mensagem Exibida ******\nSegundo erro\n\n****** Mensagem Técnica ******\nSegundo erro"));
}

TEST_P(ErrorFormTest, FailingTranslationStillShowsTheRawMessage)
{
    // Without its routines the module cannot translate the text. The form must then show the
    // message as it was given, with the ORA prefix still in front.
    dataModule->setRoutines(nullptr);
    form.Translate(nullptr, ModuleError(QStringLiteral("ORA-00001: restrição exclusiva violada")));
    ASSERT_EQ(form.shown.size(), 1);
    EXPECT_EQ(form.shown.first(), QStringLiteral("ORA-00001: restrição exclusiva violada"));
}

TEST_P(ErrorFormTest, ScreenshotsOfTheErrorFormAndTheMessage)
{
    if (GetParam() != "sqlite")
        GTEST_SKIP() << "one screenshot is enough";
    // A real error form and not the recorder, since this test needs a window to measure and grab.
    TF_Erro shown;
    whenModal([&](QWidget *w) {
        // A plain EXPECT, so a wrong size is recorded and the action still goes on to close the
        // form; an ASSERT would leave the action early and Translate blocked.
        EXPECT_EQ(w->size(), QSize(479, 208));
        w->grab().save(QDir(QStringLiteral(ZEPRA_SCREENSHOT_DIR)).filePath(QStringLiteral("F_Erro.png")));
        w->findChild<QAction *>(QStringLiteral("Fechar1"))->trigger(); // "Fechar", Enter
    });
    shown.Translate(nullptr, ModuleError(QStringLiteral("Atenção! Problemas ao registrar o primeiro peso desta carcaça!\n"
                                                        "ORA-01400: não é possível inserir NULL em (\"ZEPRA_PEC\".\"CARCACA_PESAGEM\".\"PESO1\")")));
    EXPECT_FALSE(shown.isVisible());

    QString text;
    whenModal([&](QWidget *w) {
        text = w->findChild<QLabel *>(QStringLiteral("lblMsg"))->text();
        // This message only informs, so the yes button must be hidden and btnOk is what ends the
        // call.
        EXPECT_FALSE(w->findChild<QPushButton *>(QStringLiteral("btnSim"))->isVisible());
        w->grab().save(QDir(QStringLiteral(ZEPRA_SCREENSHOT_DIR)).filePath(QStringLiteral("F_MensagemPadrao.png")));
        w->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    });
    // The three blanks on either side must be gone from the label, while those between the words
    // stay.
    MensagemPadrao(QStringLiteral("   Animal fora da sequência de abate!   "), 15, true);
    EXPECT_EQ(text, QStringLiteral("Animal fora da sequência de abate!"));
}

TEST_P(ErrorFormTest, TheStandardMessageOfTheLogicIsTheStandardMessageDialog)
{
    QString objeto;
    QString texto;
    int tamanho = 0;
    bool noTopo = false;
    bool somErro = false;
    // The properties are read while the dialog is open, because it is out of reach once the call
    // returns. The locals start with values that differ from the expected ones, so a missing label
    // or another dialog class shows up in the checks.
    whenModal([&](QWidget *w) {
        objeto = w->objectName();
        noTopo = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        if (auto *padrao = qobject_cast<TF_MensagemPadrao *>(w))
            somErro = padrao->DisparaSomErro;
        if (auto *mensagem = w->findChild<QLabel *>(QStringLiteral("lblMsg"))) {
            texto = mensagem->text();
            tamanho = mensagem->font().pointSize();
        }
        // Any other dialog is closed too, so a wrong one fails the test
        // instead of waiting for an operator.
        if (auto *ok = w->findChild<QPushButton *>(QStringLiteral("btnOk")))
            ok->click();
        else if (auto *dialogo = qobject_cast<QDialog *>(w))
            dialogo->reject();
    });
    // Goes through the installed interface instead of calling MensagemPadrao directly. Object
    // name, font size, on-top flag and sound flag together prove which dialog was opened.
    OperatorUi::current().standardMessage(QStringLiteral("Atenção! O Animal Sequência 201 não pertence à Linha de Produção "
                                                         "Selecionada."),
                                          15, true);
    EXPECT_EQ(objeto, QStringLiteral("F_MensagemPadrao"));
    EXPECT_EQ(texto, QStringLiteral("Atenção! O Animal Sequência 201 não pertence à Linha de Produção Selecionada."));
    EXPECT_EQ(tamanho, 15);
    EXPECT_TRUE(noTopo);
    EXPECT_TRUE(somErro);
}

TEST_P(ErrorFormTest, MessagesBreakTheirLinesWhereTheTextSaysCarriageReturn)
{
    // A failed side joins the station's sentence and the connection's with
    // CR: every way a text reaches the operator shows two lines, never the
    // two sentences glued.
    const QString primeira = QStringLiteral("Atenção! Problemas ao registrar o primeiro peso desta carcaça!");
    const QString segunda = QStringLiteral("A conexão com o banco de dados foi perdida.");
    const QString esperado = primeira + QStringLiteral("\n") + segunda;
    // Three kinds of break, each sent through a message box, the standard message and the error
    // form. The pair CR LF must become a single line feed, not two with an empty line between the
    // sentences.
    for (const QString &quebra : {QStringLiteral("\r"), QStringLiteral("\r\n"), QStringLiteral("\n")}) {
        const QString texto = primeira + quebra + segunda;
        QString text;
        whenModal([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            ASSERT_NE(box, nullptr);
            text = box->text();
            // One picture is enough, so it is taken for one database and one kind of break.
            if (GetParam() == "sqlite" && quebra == QStringLiteral("\r"))
                w->grab().save(QDir(QStringLiteral(ZEPRA_SCREENSHOT_DIR)).filePath(QStringLiteral("MensagemDuasLinhas.png")));
            box->button(QMessageBox::Ok)->click();
        });
        OperatorUi::current().message(texto, QStringLiteral("Erro"), OperatorUi::Icon::Error);
        EXPECT_EQ(text, esperado);

        // Cleared before each further dialog, so that the text of the previous one cannot satisfy
        // the next check.
        text.clear();
        whenModal([&](QWidget *w) {
            text = w->findChild<QLabel *>(QStringLiteral("lblMsg"))->text();
            w->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
        });
        MensagemPadrao(texto, 15, false);
        EXPECT_EQ(text, esperado);

        TF_Erro erro;
        text.clear();
        whenModal([&](QWidget *w) {
            text = w->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))->toPlainText();
            w->findChild<QAction *>(QStringLiteral("Fechar1"))->trigger();
        });
        erro.Translate(nullptr, ModuleError(texto));
        EXPECT_EQ(text, esperado);
    }
}

TEST_P(ErrorFormTest, AccountingErrorListsTheInconsistenciesAndClearsThem)
{
    exec("INSERT INTO zepra_fis.inconsistencia_pendente (id_inconsistencia_pendente, codigo_empresa, chave, descricao) "
         "VALUES (1, 1, 'NF 123', 'Conta contábil não informada')");
    exec("INSERT INTO zepra_fis.inconsistencia_pendente (id_inconsistencia_pendente, codigo_empresa, chave, descricao) "
         "VALUES (2, 1, 'NF 124', 'Centro de custo inativo')");
    // Stays -1 if no grid is found or no dialog opens, which tells those cases from a grid with 0
    // rows.
    int listed = -1;
    // The recorder replaces the error message but not this list, which opens as a real dialog and
    // has to be closed by the action.
    whenModal([&](QWidget *w) {
        if (auto *grid = w->findChild<QTableView *>())
            listed = grid->model()->rowCount();
        qobject_cast<QDialog *>(w)->reject();
    });
    form.Translate(nullptr, ModuleError(QStringLiteral("ORA-20001: CTB_ONLINE - lançamento contábil inconsistente")));
    EXPECT_EQ(listed, 2);
    EXPECT_TRUE(form.shown.isEmpty()); // the list, not the message
    // Both tables must be empty afterwards, even though the list was left with reject().
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra_fis.inconsistencia_contabilizacao").toInt(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra_fis.inconsistencia_pendente").toInt(), 0);
}

TEST_P(ErrorFormTest, AFailedListingThatNamesTheMarkerAgainIsShownOnce)
{
    // Listing the inconsistencies fails with a text that again holds the marker.
    class FailingListing : public RecordingErrorForm
    {
    protected:
        // Counts before throwing, so the call is noted although it never returns normally. If the
        // new error were again sent to the listing because of its text, this would be called over
        // and over; one listing and one shown message prove that it is not.
        void showAccountingInconsistencies() override
        {
            ++listings;
            throw ModuleError(QStringLiteral("ORA-20001: CTB_ONLINE - falha ao listar as inconsistências"));
        }

    public:
        int listings = 0;
    } failing;
    failing.Translate(nullptr, ModuleError(QStringLiteral("ORA-20001: CTB_ONLINE - lançamento contábil inconsistente")));
    EXPECT_EQ(failing.listings, 1);
    ASSERT_EQ(failing.shown.size(), 1);
    EXPECT_TRUE(failing.shown.first().contains(QStringLiteral("falha ao listar"))) << failing.shown.first().toStdString();
}

ZEPRA_ON_ALL_DATABASES(ErrorFormTest);
