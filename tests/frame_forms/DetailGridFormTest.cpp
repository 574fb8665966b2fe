/*
 * Runs a small record screen derived from TF_DetailGrid5 against a real table and checks focus
 * movement, locking, saving, closing and translated texts. Apart from the language test, the tests
 * queue an action with whenModal before calling AlteraRegistro or NovoRegistro, because those
 * calls block until the screen closes. The action runs inside that call, works the screen and has
 * to close it again. What it sees goes into locals that are checked after the call returns, while
 * stored rows are read back from the table.
 */
#include "CachedUpdateDataSet.h"
#include "DBEdit.h"
#include "DatabaseTest.h"
#include "ExceptionGuard.h"
#include "ModuleError.h"
#include "FormsTestSupport.h"
#include "LanguageDispatcher.h"
#include "RecordingErrorForm.h"
#include "TF_DetailGrid5.h"
#include "WidgetOperatorUi.h"

#include <QAction>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A record screen of the family: two edits and a grid over the companies.
class CompanyScreen : public TF_DetailGrid5
{
public:
    // The widgets are children of clientArea(), which deletes them under Qt's parent rule, so the
    // members are plain pointers and must not be deleted here.
    CompanyScreen()
    {
        auto *layout = new QVBoxLayout(clientArea());
        Codigo = new DBEdit(clientArea());
        Nome = new DBEdit(clientArea());
        Grid = new QTableView(clientArea());
        layout->addWidget(Codigo);
        layout->addWidget(Nome);
        layout->addWidget(Grid);
        FirstTabField = Codigo;
    }
    // The set is borrowed, not owned: the edits and the grid keep working on it, so the screen has
    // to be destroyed before it.
    void bindTo(CachedUpdateDataSet *set)
    {
        Codigo->bind(set, QStringLiteral("CODIGO_EMPRESA"));
        Nome->bind(set, QStringLiteral("NOME"));
        Grid->setModel(set);
    }
    DBEdit *Codigo;
    DBEdit *Nome;
    QTableView *Grid;
};
} // namespace

class DetailGridFormTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // With the ORDER BY on the key, Matriz is row 0 and Filial is row 1. Tests that call
        // setCurrentRow(1) therefore edit code 2, and typing key 2 on a new record collides with
        // Filial.
        exec("INSERT INTO zepra_fis.empresa (codigo_empresa, nome) VALUES (?, ?)", {1, QStringLiteral("Matriz")});
        exec("INSERT INTO zepra_fis.empresa (codigo_empresa, nome) VALUES (?, ?)", {2, QStringLiteral("Filial")});
        // The operator interface is built on the recording error form, so an error ends up in
        // errors.shown, where a test can count it.
        ui = std::make_unique<WidgetOperatorUi>(errors);
        OperatorUi::install(ui.get());
        set = std::make_unique<CachedUpdateDataSet>(*dataModule);
        set->setSql(QStringLiteral("SELECT codigo_empresa, nome FROM zepra_fis.empresa ORDER BY codigo_empresa"));
        set->setInsertSql(QStringLiteral("INSERT INTO zepra_fis.empresa (codigo_empresa, nome) VALUES (:CODIGO_EMPRESA, :NOME)"));
        // The update sets only nome and finds the row by the key's OLD_ value. A typed key reaches
        // the table through the insert statement, which is why the test that types keys works on a
        // new record.
        set->setModifySql(QStringLiteral("UPDATE zepra_fis.empresa SET nome = :NOME WHERE codigo_empresa = :OLD_CODIGO_EMPRESA"));
        set->setDeleteSql(QStringLiteral("DELETE FROM zepra_fis.empresa WHERE codigo_empresa = :OLD_CODIGO_EMPRESA"));
        set->open();
        screen = std::make_unique<CompanyScreen>();
        screen->bindTo(set.get());
        // The reader returns the fixture's member at the time it is asked, so a test can change
        // rights between two openings without installing a new reader.
        screen->controller().setRightsReader([this] { return rights; });
    }
    void TearDown() override
    {
        // Waiting actions go first, because they hold references to the screen and to locals of a
        // finished test. The screen goes before the set it is bound to, and the interface is
        // uninstalled before the fixture destroys it.
        cancelPendingModals();
        screen.reset();
        set.reset();
        OperatorUi::install(nullptr);
        DatabaseTest::TearDown();
    }
    // Reads the table and not the data set, so it tells what was stored rather than what is being
    // edited.
    QString nameOf(int code) { return scalar("SELECT nome FROM zepra_fis.empresa WHERE codigo_empresa = ?", {code}).toString(); }

    RecordingErrorForm errors;
    std::unique_ptr<WidgetOperatorUi> ui;
    std::unique_ptr<CachedUpdateDataSet> set;
    std::unique_ptr<CompanyScreen> screen;
    DetailGridController::Rights rights;
};

TEST_P(DetailGridFormTest, EnterMovesTheFocusAndWrapsInTheGrid)
{
    bool movedToNome = false;
    QModelIndex afterLast;
    whenModal([&](QWidget *) {
        screen->Codigo->setFocus();
        QTest::keyClick(screen->Codigo, Qt::Key_Return);
        movedToNome = screen->Nome->hasFocus();
        screen->Grid->setFocus();
        // The grid shows two columns, so the step after (0, 1) must be (0, 0): Return wraps within
        // the row instead of going on to row 1.
        screen->Grid->setCurrentIndex(set->index(0, 1)); // the last column
        QTest::keyClick(screen->Grid, Qt::Key_Return);
        afterLast = screen->Grid->currentIndex();
        // Nothing was edited, so Escape must close without a question. No answer is queued here,
        // and a message box would keep the test blocked.
        QTest::keyClick(screen->Grid, Qt::Key_Escape); // Sair1
    });
    screen->AlteraRegistro(set.get());
    EXPECT_TRUE(movedToNome);
    EXPECT_EQ(afterLast.row(), 0);
    EXPECT_EQ(afterLast.column(), 0);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(set->state(), CachedUpdateDataSet::State::Browse);
}

TEST_P(DetailGridFormTest, ReadOnlyModeLocksAndNovoRegistroRestores)
{
    rights.noUpdate = true;
    // Each flag starts at the opposite of what is expected, so the test also fails if the action
    // never runs.
    bool novoEnabled = true, sairEnabled = false, gravaItemEnabled = true, gridEditable = true;
    whenModal([&](QWidget *) {
        novoEnabled = screen->B_Novo->isEnabled();
        gravaItemEnabled = screen->Grava1->isEnabled();
        sairEnabled = screen->B_Sair->isEnabled() && screen->Sair1->isEnabled();
        gridEditable = screen->Grid->editTriggers() != QAbstractItemView::NoEditTriggers;
        screen->Nome->setFocus();
        screen->Nome->setText(QStringLiteral("Mudou"));
        QTest::keyClick(screen->Nome, Qt::Key_Escape);
    });
    screen->AlteraRegistro(set.get());
    EXPECT_FALSE(novoEnabled);
    EXPECT_FALSE(gravaItemEnabled);
    EXPECT_TRUE(sairEnabled);
    EXPECT_FALSE(gridEditable);
    EXPECT_TRUE(screen->isReadOnlyMode());
    EXPECT_FALSE(screen->isVisible()); // no question under NO_Update

    rights.noUpdate = false;
    // The three flags still hold false from the first opening, so this one has to turn them to
    // true.
    whenModal([&](QWidget *) {
        novoEnabled = screen->B_Novo->isEnabled();
        gravaItemEnabled = screen->Grava1->isEnabled();
        gridEditable = screen->Grid->editTriggers() != QAbstractItemView::NoEditTriggers;
        // Queued before the trigger, which blocks while the question is open. The screen is passed
        // as the window to skip, because it is modal itself and would otherwise be taken for the
        // message box and cast to one.
        whenModal([](QWidget *box) { static_cast<QMessageBox *>(box)->button(QMessageBox::No)->click(); }, screen.get());
        screen->Sair1->trigger();
    });
    screen->NovoRegistro(set.get());
    EXPECT_TRUE(novoEnabled);
    EXPECT_TRUE(gravaItemEnabled);
    EXPECT_TRUE(gridEditable);
    EXPECT_FALSE(screen->isReadOnlyMode());
}

// Goes through three stages on row 0: edit and Escape, Cancel in the question, then Ctrl+S from a
// timer running in the screen's own loop. The edit is looked up in the data set after Cancel and
// in the table after the save.
TEST_P(DetailGridFormTest, CloseQuestionCancelKeepsTheChanges)
{
    QString question;
    bool stillOpen = false;
    QString kept;
    whenModal([&](QWidget *) {
        screen->Nome->setFocus();
        screen->Nome->setText(QStringLiteral("Matriz Nova"));
        whenModal([&](QWidget *box) {
            question = static_cast<QMessageBox *>(box)->text();
            static_cast<QMessageBox *>(box)->button(QMessageBox::Cancel)->click();
        }, screen.get());
        QTest::keyClick(screen->Nome, Qt::Key_Escape);
        // The question's own loop has ended; the screen is still there.
        QTimer::singleShot(30, [&] {
            stillOpen = screen->isVisible();
            kept = set->value(QStringLiteral("NOME")).toString();
            // Now save with the shortcut.
            QApplication::setActiveWindow(screen.get());
            screen->Nome->setFocus();
            QTest::keySequence(screen->Nome, QKeySequence(Qt::CTRL | Qt::Key_S));
            // If the shortcut did nothing, AlteraRegistro would go on waiting. The failure is
            // recorded and the menu action saves instead, so that the test can end.
            if (screen->isVisible()) {
                ADD_FAILURE() << "Ctrl+S did not save and close";
                screen->Grava1->trigger();
            }
        });
    });
    screen->AlteraRegistro(set.get());
    EXPECT_EQ(question, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(kept, QStringLiteral("Matriz Nova"));
    EXPECT_EQ(nameOf(1), QStringLiteral("Matriz Nova"));
    EXPECT_TRUE(errors.shown.isEmpty());
}

TEST_P(DetailGridFormTest, FailedSaveRollsBackShowsTheErrorAndStaysEditable)
{
    bool stillOpen = false;
    whenModal([&](QWidget *) {
        screen->Codigo->setFocus();
        screen->Codigo->setText(QStringLiteral("2")); // key taken
        QTest::keyClick(screen->Codigo, Qt::Key_Return);
        screen->Nome->setText(QStringLiteral("Duplicada"));
        screen->B_Grava->click();
        stillOpen = screen->isVisible();
        // The record came from NovoRegistro, yet after the failed insert the set is expected in
        // Edit with the typed name still in it, so that a second save can follow.
        EXPECT_EQ(set->state(), CachedUpdateDataSet::State::Edit);
        EXPECT_EQ(set->value(QStringLiteral("NOME")).toString(), QStringLiteral("Duplicada"));
        // The operator mends the key and saves.
        screen->Codigo->setFocus();
        screen->Codigo->setText(QStringLiteral("3"));
        screen->B_Grava->click();
    });
    screen->NovoRegistro(set.get());
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(errors.shown.size(), 1);
    EXPECT_FALSE(errors.shown.first().isEmpty());
    EXPECT_FALSE(dataModule->inTransaction());
    EXPECT_EQ(nameOf(3), QStringLiteral("Duplicada"));
    // Two rows from SetUp plus the one saved under key 3; the attempt with key 2 must leave
    // nothing behind.
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra_fis.empresa").toInt(), 3);
}

TEST_P(DetailGridFormTest, ExecutaOnExitRunsTheExitHandlerOnce)
{
    int runs = 0;
    QObject::connect(screen->Nome, &DBEdit::exited, [&runs](DBEdit *) { ++runs; });
    bool refocused = false;
    int runsOfTheCall = -1;
    whenModal([&](QWidget *) {
        screen->Nome->setFocus();
        screen->Nome->setText(QStringLiteral("Filial Centro"));
        screen->ExecutaOnExit();
        // The count is taken right after the call, because closing the screen below can make the
        // edit lose focus and run the handler again.
        runsOfTheCall = runs;
        refocused = screen->Nome->hasFocus();
        whenModal([](QWidget *box) { static_cast<QMessageBox *>(box)->button(QMessageBox::No)->click(); }, screen.get());
        screen->close();
    });
    set->setCurrentRow(1);
    screen->AlteraRegistro(set.get());
    EXPECT_EQ(runsOfTheCall, 1);
    EXPECT_TRUE(refocused);
    EXPECT_EQ(nameOf(2), QStringLiteral("Filial")); // "No" discarded
}

TEST_P(DetailGridFormTest, AnExitHandlerThatFailsStopsTheSave)
{
    // The guard catches what the handler throws and reports it to the error form; an exception
    // must not travel through Qt's signal delivery.
    ExceptionGuard::connect(screen->Nome, &DBEdit::exited, screen.get(),
                            [](DBEdit *) { throw ModuleError(QStringLiteral("Nome inválido")); });
    for (const char *button : {"B_Grava", "B_Novo"}) {
        bool stillOpen = false;
        int shown = -1;
        whenModal([&](QWidget *) {
            screen->Nome->setFocus();
            screen->Nome->setText(QStringLiteral("Filial Centro"));
            screen->findChild<QToolButton *>(QString::fromUtf8(button))->click();
            stillOpen = screen->isVisible();
            shown = int(errors.shown.size());
            // The edit is cancelled before done() ends the modal loop, so the screen closes
            // although its exit handler would fail again.
            screen->Cancela();
            screen->done(QDialog::Rejected);
        });
        set->setCurrentRow(1);
        screen->AlteraRegistro(set.get());
        EXPECT_TRUE(stillOpen) << button;
        EXPECT_EQ(shown, 1) << button;
        EXPECT_EQ(nameOf(2), QStringLiteral("Filial")) << button;
        EXPECT_EQ(scalar("SELECT count(*) FROM zepra_fis.empresa").toInt(), 2) << button;
        // Without this the second button would find two errors instead of one.
        errors.shown.clear();
    }
}

TEST_P(DetailGridFormTest, TextsFollowTheLanguage)
{
    LanguageDispatcher dispatcher(*dataModule);
    struct Case {
        int language;
        const char *novo, *sair, *ids0, *ids1;
    } cases[] = {
        {2, "&Nuevo", "&Salir", "Desea borrar el registro?", "Desea gravar el registro?"},
        {3, "&New", "E&xit", "Do you delete record?", "Do you save record?"},
        {1, "&Novo", "&Sair", "Deseja excluir registro?", "Dados alterados. Deseja gravar o registro?"},
    };
    // Language 1 comes last, so its texts must replace those of language 3 and cannot simply be
    // what the screen was built with.
    for (const Case &c : cases) {
        dataModule->setLanguage(c.language);
        // No event loop runs in this test, so the posted language events are delivered by hand,
        // for every receiver, before the texts are read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        EXPECT_EQ(screen->B_Novo->text(), QString::fromUtf8(c.novo)) << c.language;
        EXPECT_EQ(screen->Sair1->text(), QString::fromUtf8(c.sair)) << c.language;
        EXPECT_EQ(TF_DetailGrid5::IDS_0(), QString::fromUtf8(c.ids0)) << c.language;
        EXPECT_EQ(TF_DetailGrid5::IDS_1(), QString::fromUtf8(c.ids1)) << c.language;
        // Without a translation the Portuguese text stays.
        EXPECT_EQ(screen->B_Grava->text(), QStringLiteral("&Grava")) << c.language;
    }
}

ZEPRA_ON_ALL_DATABASES(DetailGridFormTest);
