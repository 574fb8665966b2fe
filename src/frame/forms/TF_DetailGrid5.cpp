/*
 * Runs a record screen as a modal dialog: the entry methods hand a data set to m_controller, show
 * the dialog and return its result, while deletion works without showing it. Saving first finishes
 * the focused edit through ExecutaOnExit(), then calls Grava(). Closing passes through
 * confirmClose(), which m_closeConfirmed short-circuits once the matter is settled. When the
 * controller asks for it, showEvent() locks the controls, and m_saved keeps the states that
 * unlockScreen() puts back.
 */
#include "TF_DetailGrid5.h"

#include "CachedUpdateDataSet.h"
#include "DBEdit.h"
#include "ExceptionGuard.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

TF_DetailGrid5::TF_DetailGrid5(QWidget *parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_DetailGrid5"));
    setKeyPreview(KeyPreview::Form);

    B_Novo = addToolButton(QStringLiteral("B_Novo"));
    B_Grava = addToolButton(QStringLiteral("B_Grava"));
    B_Sair = addToolButton(QStringLiteral("B_Sair"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->addAction(QString());
    Novo1->setObjectName(QStringLiteral("Novo1"));
    Novo1->setShortcut(QKeySequence(Qt::Key_Insert));
    Grava1 = PopupMenu1->addAction(QString());
    Grava1->setObjectName(QStringLiteral("Grava1"));
    Grava1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    PopupMenu1->addSeparator();
    Sair1 = PopupMenu1->addAction(QString());
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    // Adding the actions to the form as well lets their shortcuts work while the menu is closed.
    // PopupMenu2 is not added this way, and its Insert key is the same as Novo1's.
    addActions({Novo1, Grava1, Sair1});
    setContextMenuPolicy(Qt::CustomContextMenu);
    ExceptionGuard::connect(this, &QWidget::customContextMenuRequested, this,
                            [this](const QPoint &at) { PopupMenu1->popup(mapToGlobal(at)); });

    // The descendants' grids take this menu; its keys act while it is open.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Adiciona1 = PopupMenu2->addAction(QString());
    Adiciona1->setObjectName(QStringLiteral("Adiciona1"));
    Adiciona1->setShortcut(QKeySequence(Qt::Key_Insert));
    Modifica1 = PopupMenu2->addAction(QString());
    Modifica1->setObjectName(QStringLiteral("Modifica1"));
    Modifica1->setShortcut(QKeySequence(Qt::Key_Return));
    Exclui1 = PopupMenu2->addAction(QString());
    Exclui1->setObjectName(QStringLiteral("Exclui1"));
    Exclui1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));

    // The dialog stays open for the next record, so no new show event comes and FormShow() is
    // called by hand. An exception from ExecutaOnExit() or Grava() stops the chain before a new
    // record is begun.
    const auto novo = [this] {
        ExecutaOnExit();
        Grava();
        Novo();
        FormShow();
    };
    const auto grava = [this] {
        ExecutaOnExit();
        Grava();
        // With the flag set, confirmClose() returns at once, so nothing raised by done() asks
        // about the record just saved. A save that throws does not get here and the screen stays
        // open.
        m_closeConfirmed = true;
        done(QDialog::Accepted);
        m_closeConfirmed = false;
    };
    ExceptionGuard::connect(B_Novo, &QToolButton::clicked, this, novo);
    ExceptionGuard::connect(Novo1, &QAction::triggered, this, novo);
    ExceptionGuard::connect(B_Grava, &QToolButton::clicked, this, grava);
    ExceptionGuard::connect(Grava1, &QAction::triggered, this, grava);
    ExceptionGuard::connect(B_Sair, &QToolButton::clicked, this, [this] { close(); });
    ExceptionGuard::connect(Sair1, &QAction::triggered, this, [this] { close(); });
    retranslateUi();
}

QString TF_DetailGrid5::IDS_0()
{
    return tr("Deseja excluir registro?");
}

QString TF_DetailGrid5::IDS_1()
{
    return tr("Dados alterados. Deseja gravar o registro?");
}

void TF_DetailGrid5::retranslateUi()
{
    TF_Global_Form5::retranslateUi();
    // Exclui1 is the last control the constructor creates, so once it exists the others do too.
    if (!Exclui1)
        return;
    B_Novo->setText(tr("&Novo"));
    B_Novo->setToolTip(tr("Gravar e inserir um registro"));
    B_Grava->setText(tr("&Grava"));
    B_Grava->setToolTip(tr("Gravar e fechar a tela"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
    Novo1->setText(tr("&Novo"));
    Grava1->setText(tr("&Grava"));
    Sair1->setText(tr("&Sair"));
    Adiciona1->setText(tr("&Adiciona"));
    Modifica1->setText(tr("&Modifica"));
    Exclui1->setText(tr("&Exclui"));
}

void TF_DetailGrid5::showModal(int &result)
{
    result = exec();
    // Runs after the dialog has closed, for new and changed records; ConsultaRegistro() calls
    // exec() directly and skips it.
    m_controller.finishShowing();
}

int TF_DetailGrid5::NovoRegistro(CachedUpdateDataSet *query)
{
    m_controller.prepareNovoRegistro(query);
    // A lock from an earlier showing may have left the show handler suspended and controls
    // disabled; both are undone before the dialog opens. unlockScreen() also withdraws a lock
    // request still pending in the controller.
    m_showHandlerSuspended = false;
    unlockScreen();
    int result = 0;
    showModal(result);
    return result;
}

int TF_DetailGrid5::AlteraRegistro(CachedUpdateDataSet *query)
{
    m_controller.prepareAlteraRegistro(query);
    // unlockScreen() is not called here, so a lock request pending after the prepare step is left
    // for showEvent() to act on.
    m_showHandlerSuspended = false;
    int result = 0;
    showModal(result);
    return result;
}

void TF_DetailGrid5::ExcluiRegistro(CachedUpdateDataSet *query, bool ask, QMessageBox::StandardButton answer)
{
    // The caller's answer counts only when ask is false; otherwise the operator's reply replaces
    // it, with No as the default button.
    if (ask)
        answer = QMessageBox::question(this, windowTitle(), IDS_0(), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    m_controller.setMainTable(query);
    m_controller.ExcluiCorrente();
}

int TF_DetailGrid5::ConsultaRegistro(CachedUpdateDataSet *query)
{
    m_controller.setMainTable(query);
    QWidget *buttons[] = {B_Grava, B_Novo};
    QAction *items[] = {Grava1, Novo1};
    // The order here must match the indexes used after exec(). Earlier states are restored instead
    // of plain true, so a button that was already disabled stays disabled.
    const bool was[] = {B_Grava->isEnabled(), B_Novo->isEnabled(), Grava1->isEnabled(), Novo1->isEnabled()};
    for (QWidget *b : buttons)
        b->setEnabled(false);
    for (QAction *a : items)
        a->setEnabled(false);
    const int result = exec();
    B_Grava->setEnabled(was[0]);
    B_Novo->setEnabled(was[1]);
    Grava1->setEnabled(was[2]);
    Novo1->setEnabled(was[3]);
    return result;
}

void TF_DetailGrid5::Grava()
{
    m_controller.Grava();
}

// A shortcut can start a save while the focus is still in an edit, whose text has then not reached
// its field. This writes the text and runs the exit handler now; when the focus is not in a DBEdit
// it does nothing.
void TF_DetailGrid5::ExecutaOnExit()
{
    auto *edit = qobject_cast<DBEdit *>(focusWidget());
    if (!edit)
        return;
    // Suspended, the loss of focus writes the text without emitting exited; the signal is emitted
    // once below, where a failure of its handlers can be noticed.
    edit->setExitSuspended(true);
    edit->clearFocus();
    edit->setExitSuspended(false);
    // A handler that fails has been reported by its guard; what called
    // ExecutaOnExit (a save) must stop all the same.
    const int failuresBefore = ExceptionGuard::failures();
    // Being a destructor, this gives the focus back even when SilentAbort is thrown, unless the
    // handler has hidden or disabled the edit.
    struct Refocus {
        DBEdit *edit;
        ~Refocus()
        {
            if (edit->isEnabled() && edit->isVisible() && edit->focusPolicy() != Qt::NoFocus)
                edit->setFocus();
        }
    } refocus{edit};
    Q_EMIT edit->exited(edit);
    // If the count was 4 before the signal and is 5 after it, a handler failed: the throw keeps
    // the caller from reaching Grava().
    if (ExceptionGuard::failures() != failuresBefore)
        throw SilentAbort();
}

void TF_DetailGrid5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    // Runs before the lock at the end, so lockScreen() records the enabled states that FormShow()
    // has set.
    if (!m_showHandlerSuspended)
        FormShow();
    if (!FirstTabField) {
        // The first control in tab order that takes the focus.
        for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
            // The focus chain is circular, so the loop ends on coming back to the form. The
            // control found is kept in FirstTabField and used again at later showings.
            if (w->focusPolicy() & Qt::TabFocus && w->isEnabled() && clientArea()->isAncestorOf(w)) {
                FirstTabField = w;
                break;
            }
        }
    }
    if (FirstTabField)
        FirstTabField->setFocus();
    if (m_controller.SaveObjectsNow())
        lockScreen();
}

void TF_DetailGrid5::lockScreen()
{
    // The show handler stays aside while the screen is locked.
    m_showHandlerSuspended = true;
    // Any earlier lock is undone first. Locking twice in a row would otherwise record an enabled
    // button as true and then as false, and restoring both in order would leave it disabled.
    unlockScreen();
    // Exact classes only: a descendant class of these is left alone.
    for (QObject *object : findChildren<QObject *>()) {
        const QByteArray className = object->metaObject()->className();
        // The exact class name is what makes the static_cast valid. B_Sair, like Sair1 below, is
        // left out so that a locked screen can still be closed.
        if (className == "QToolButton" && object != B_Sair) {
            auto *button = static_cast<QToolButton *>(object);
            m_saved.push_back({button, button->isEnabled(), false});
            button->setEnabled(false);
        } else if (className == "QAction" && object != Sair1) {
            auto *action = static_cast<QAction *>(object);
            m_saved.push_back({action, action->isEnabled(), false});
            action->setEnabled(false);
        } else if (className == "QTableView") {
            auto *grid = static_cast<QTableView *>(object);
            const bool readOnly = grid->editTriggers() == QAbstractItemView::NoEditTriggers;
            m_saved.push_back({grid, grid->isEnabled(), readOnly});
            // The grid stays enabled for scrolling and selecting; only editing is switched off.
            // Its triggers are kept as a number in a property: DoubleClicked (2) with
            // EditKeyPressed (8) is stored as 10 and cast back on unlocking.
            grid->setProperty("zepraEditTriggers", int(grid->editTriggers()));
            grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        }
    }
    m_controller.setSaveObjectsNow(false);
}

// Leaves m_showHandlerSuspended alone: lockScreen() sets it just before calling this, and
// NovoRegistro() and AlteraRegistro() clear it themselves.
void TF_DetailGrid5::unlockScreen()
{
    for (const SavedObject &saved : m_saved) {
        if (!saved.object)
            continue;
        // QTableView must be tested before QWidget, since a grid is a widget too and would
        // otherwise get its enabled state back but not its edit triggers.
        if (auto *action = qobject_cast<QAction *>(saved.object))
            action->setEnabled(saved.enabled);
        else if (auto *grid = qobject_cast<QTableView *>(saved.object))
            grid->setEditTriggers(QAbstractItemView::EditTriggers(grid->property("zepraEditTriggers").toInt()));
        else if (auto *widget = qobject_cast<QWidget *>(saved.object))
            widget->setEnabled(saved.enabled);
    }
    m_saved.clear();
    m_controller.setSaveObjectsNow(false);
}

// Returns whether the screen may close, saving or cancelling on the way. An exception from
// ExecutaOnExit() or Grava() passes to the caller before it has closed anything.
bool TF_DetailGrid5::confirmClose()
{
    if (m_closeConfirmed || !MainTable())
        return true;
    // Pending text is written first so that closeNeedsQuestion() is asked with the latest typing
    // already in the data set.
    if (m_controller.isEditing() && !m_controller.NO_Update())
        ExecutaOnExit();
    if (!m_controller.closeNeedsQuestion())
        return true;
    const auto answer = QMessageBox::question(this, windowTitle(), IDS_1(),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes)
        Grava();
    else
        Cancela();
    return true;
}

void TF_DetailGrid5::closeEvent(QCloseEvent *event)
{
    // Ignored first: a failing save leaves the screen open.
    event->ignore();
    if (!confirmClose())
        return;
    event->accept();
    // QDialog's closeEvent() calls reject() on a visible dialog, which would put the question a
    // second time without this flag.
    m_closeConfirmed = true;
    TF_Global_Form5::closeEvent(event);
    m_closeConfirmed = false;
}

void TF_DetailGrid5::reject()
{
    // Escape handled by QDialog arrives here without a close event, so the question is asked here
    // unless closeEvent() or a save has already settled it.
    if (!m_closeConfirmed && !confirmClose())
        return;
    TF_Global_Form5::reject();
}
