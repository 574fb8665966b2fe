/*
 * Builds the common frame of the screens, a white tool bar above an empty client area, and
 * supplies the event handling they share. event runs handlers under the guard, while setKeyPreview
 * places the form as a filter on the whole application so that eventFilter can catch Enter before
 * a control does. eventFilter picks out the plain Enter presses meant for this window, and
 * handleEnter decides from the focused control and the preview mode whether to move on or to leave
 * the key alone.
 */
#include "TF_Global_Form5.h"

#include "CachedUpdateDataSet.h"
#include "ExceptionGuard.h"
#include "SqlClauses.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TF_Global_Form5::TF_Global_Form5(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Panel_ToolBar = new QWidget(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette white = Panel_ToolBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Button, Qt::white);
    Panel_ToolBar->setPalette(white);
    auto *bar = new QVBoxLayout(Panel_ToolBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    Panel_TopToolBar = new QWidget(Panel_ToolBar);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(2);
    ToolBar1 = new QToolBar(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; spacing: 2px; }"));
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    bar->addWidget(Panel_TopToolBar);
    bar->addWidget(ToolBar1);
    bar->addWidget(Bevel_Panel);
    outer->addWidget(Panel_ToolBar);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    // Stretch 1 gives the client area all the height the tool bar does not use.
    outer->addWidget(m_client, 1);

    setWindowTitle(tr("<Inserir um Título>"));
}

TF_Global_Form5::~TF_Global_Form5()
{
    // The filter is on the application only while the mode is not Off, so it is removed under the
    // same condition.
    if (m_keyPreview != KeyPreview::Off)
        qApp->removeEventFilter(this);
}

QToolButton *TF_Global_Form5::addToolButton(const QString &name, const QSize &size)
{
    auto *button = new QToolButton(ToolBar1);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setMinimumSize(size);
    // The tool bar takes ownership of the button and wraps it in an action, which toolButtonAction
    // later finds again. The caption is left to the caller.
    ToolBar1->addWidget(button);
    return button;
}

void TF_Global_Form5::addToolSeparator()
{
    ToolBar1->addSeparator();
}

QAction *TF_Global_Form5::toolButtonAction(QToolButton *button) const
{
    for (QAction *action : ToolBar1->actions())
        if (ToolBar1->widgetForAction(action) == button)
            return action;
    return nullptr;
}

void TF_Global_Form5::setToolButtonVisible(QToolButton *button, bool visible)
{
    if (QAction *action = toolButtonAction(button))
        action->setVisible(visible);
}

void TF_Global_Form5::setKeyPreview(KeyPreview mode)
{
    // The filter is installed or removed only when crossing between Off and another mode. Changing
    // from Form to Filter just stores the new mode and leaves the filter's place in the
    // application's list as it is.
    if (m_keyPreview == KeyPreview::Off && mode != KeyPreview::Off)
        qApp->installEventFilter(this);
    else if (m_keyPreview != KeyPreview::Off && mode == KeyPreview::Off)
        qApp->removeEventFilter(this);
    m_keyPreview = mode;
}

bool TF_Global_Form5::event(QEvent *event)
{
    bool handled = false;
    // After a failed handler the event is reported as handled, so Qt does not offer it to anything
    // else.
    if (!ExceptionGuard::run([&] { handled = QDialog::event(event); }))
        return true;
    return handled;
}

void TF_Global_Form5::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_Global_Form5::retranslateUi()
{
    setWindowTitle(tr("<Inserir um Título>"));
}

bool TF_Global_Form5::eventFilter(QObject *watched, QEvent *event)
{
    // Keyboard preview: the screen sees the keys of its controls first.
    if (event->type() != QEvent::KeyPress || m_keyPreview == KeyPreview::Off)
        return QDialog::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    // An application filter sees the events of every object, so keys for non-widgets, other
    // windows or a hidden screen are passed on.
    if (!widget || widget->window() != this || !isVisible())
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // The keypad's Enter arrives with KeypadModifier set, so that flag is ignored. Shift, Ctrl or
    // Alt with Enter goes on to the control untouched.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
        return QDialog::eventFilter(watched, event);
    QWidget *focused = QApplication::focusWidget();
    // Accepts the focused widget or one of its ancestors as receiver; a key sent to an unrelated
    // widget is left alone.
    if (focused && focused != widget && !widget->isAncestorOf(focused))
        return QDialog::eventFilter(watched, event);
    bool swallow = false;
    // If the handler throws, swallow stays false and the key continues to the control.
    ExceptionGuard::run([&] { swallow = handleEnter(focused ? focused : widget); });
    return swallow;
}

bool TF_Global_Form5::handleEnter(QWidget *focused)
{
    // The viewport of a grid or memo passes for the control itself.
    QWidget *control = focused;
    // The viewport is a child widget of the view, so it is mapped back to the view before the type
    // checks below.
    if (auto *view = qobject_cast<QAbstractItemView *>(focused->parentWidget()); view && view->viewport() == focused)
        control = view;
    if (auto *grid = qobject_cast<QAbstractItemView *>(control)) {
        if (m_keyPreview == KeyPreview::Filter)
            return false;
        // A grid without columns has nowhere to go, but Enter is still consumed.
        if (!grid->model() || grid->model()->columnCount() == 0)
            return true;
        // Next column, from the last back to the first, in the same row.
        const QModelIndex current = grid->currentIndex();
        const int row = current.isValid() ? current.row() : 0;
        const int columns = grid->model()->columnCount();
        // Starting at -1 makes the first step land on column 0 when no cell is current.
        int column = current.isValid() ? current.column() : -1;
        // With four columns and the current one at 3, (3 + 1) % 4 gives 0; if column 0 is hidden,
        // the next step gives 1. Limiting the loop to one lap ends it even when every column is
        // hidden.
        for (int step = 0; step < columns; ++step) {
            column = (column + 1) % columns;
            if (auto *table = qobject_cast<QTableView *>(grid); !table || !table->isColumnHidden(column))
                break;
        }
        grid->setCurrentIndex(grid->model()->index(row, column));
        return true;
    }
    // Enter stays with multi-line edits, where it starts a new line.
    if (qobject_cast<QPlainTextEdit *>(control) || qobject_cast<QTextEdit *>(control))
        return false;
    if (m_keyPreview == KeyPreview::Filter) {
        try {
            focusNextChild();
        } catch (...) {
            // Moving the focus may run exit handlers; here their failures are ignored.
        }
        return true;
    }
    focusNextChild();
    return true;
}

void TF_Global_Form5::CliqueTitulo(CachedUpdateDataSet &dataSet, const QString &fieldName)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors form a stack, so each push needs exactly one pop; the destructor provides
    // it even when open throws.
    struct RestoreCursor {
        ~RestoreCursor() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    QStringList lines = dataSet.sqlLines();
    SqlClauses::orderBy(lines, fieldName, true);
    dataSet.setSqlLines(lines);
    dataSet.open();
}
