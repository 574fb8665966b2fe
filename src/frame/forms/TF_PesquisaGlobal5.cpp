/*
 * Runs a lookup: the caller passes a statement to Open, the operator picks a row, and Open returns
 * one field of that row. m_statement holds the statement; Localizar and Ordenar change it and
 * openQuery loads it again into Query, the model behind the grid. The ways of accepting meet in
 * acceptCurrent, which only ends the modal loop, and Open then reads the current row before
 * closing the query. The form can be opened repeatedly, so each Open sets the search controls
 * again for the requested style.
 */
#include "TF_PesquisaGlobal5.h"

#include "CachedUpdateDataSet.h"
#include "ExceptionGuard.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    QFont plain(QStringLiteral("MS Sans Serif"));
    plain.setPointSize(8);
    plain.setStyleHint(QFont::SansSerif);
    setFont(plain);

    B_OK = addToolButton(QStringLiteral("B_OK"));
    B_Cancela = addToolButton(QStringLiteral("B_Cancela"));
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"));
    B_Localiza->setEnabled(false);

    Panel1 = new QWidget(clientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(130);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The position of a caption in this list, counted from 1, is the operator number used by Open
    // and Localizar.
    ComboBox2->addItems(LookupStatement::operatorCaptions());
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    RadioMaiuscula = new QRadioButton(Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    auto *panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(6, 6, 6, 4);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(ComboBox1);
    searchRow->addWidget(ComboBox2);
    searchRow->addWidget(Word_Search, 1);
    auto *caseRow = new QHBoxLayout;
    caseRow->addWidget(RadioMaiuscula);
    caseRow->addWidget(RadioMinuscula);
    caseRow->addWidget(RadioIdentico);
    caseRow->addStretch(1);
    panel->addLayout(searchRow);
    panel->addLayout(caseRow);

    Query = new CachedUpdateDataSet(this);
    // The grid is for choosing only, so the data set is read-only as well as the view's edit
    // triggers being off.
    Query->setReadOnly(true);
    DBGrid1 = new QTableView(clientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(Query);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setShowGrid(true);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    QFont bold = DBGrid1->horizontalHeader()->font();
    bold.setBold(true);
    DBGrid1->horizontalHeader()->setFont(bold);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *client = new QVBoxLayout(clientArea());
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    client->addWidget(Panel1);
    client->addWidget(DBGrid1, 1);

    PopupMenu1 = new QMenu(this);
    Pesquisar1 = PopupMenu1->addAction(QString());
    Pesquisar1->setObjectName(QStringLiteral("Pesquisar1"));
    Pesquisar1->setShortcut(QKeySequence(Qt::Key_F3));
    PopupMenu1->addSeparator();
    OK1 = PopupMenu1->addAction(QString());
    OK1->setObjectName(QStringLiteral("OK1"));
    OK1->setShortcut(QKeySequence(Qt::Key_Return));
    Cancela1 = PopupMenu1->addAction(QString());
    Cancela1->setObjectName(QStringLiteral("Cancela1"));
    Cancela1->setShortcut(QKeySequence(Qt::Key_Escape));
    // These two shortcuts work on the form itself without the menu being open. OK1 and Localizar1
    // both carry Return and are left out; eventFilter decides between them by the widget that
    // receives the key.
    addActions({Pesquisar1, Cancela1});
    PopupMenu2 = new QMenu(this);
    Localizar1 = PopupMenu2->addAction(QString());
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    Localizar1->setShortcut(QKeySequence(Qt::Key_Return));

    setContextMenuPolicy(Qt::CustomContextMenu);
    // Makes a handler for a given widget, because the signal's position is relative to the widget
    // that sent it and must be mapped from there.
    const auto popup1 = [this](QWidget *from) {
        return [this, from](const QPoint &at) { PopupMenu1->popup(from->mapToGlobal(at)); };
    };
    ExceptionGuard::connect(this, &QWidget::customContextMenuRequested, this, popup1(this));
    ExceptionGuard::connect(DBGrid1, &QWidget::customContextMenuRequested, this, popup1(DBGrid1));
    ExceptionGuard::connect(Word_Search, &QWidget::customContextMenuRequested, this,
                            [this](const QPoint &at) { PopupMenu2->popup(Word_Search->mapToGlobal(at)); });

    ExceptionGuard::connect(B_OK, &QToolButton::clicked, this, [this] { acceptCurrent(); });
    ExceptionGuard::connect(OK1, &QAction::triggered, this, [this] { acceptCurrent(); });
    ExceptionGuard::connect(B_Cancela, &QToolButton::clicked, this, [this] { reject(); });
    ExceptionGuard::connect(Cancela1, &QAction::triggered, this, [this] { reject(); });
    ExceptionGuard::connect(B_Localiza, &QToolButton::clicked, this, [this] { Localizar(false); });
    ExceptionGuard::connect(Pesquisar1, &QAction::triggered, this, [this] { Localizar(false); });
    ExceptionGuard::connect(Localizar1, &QAction::triggered, this, [this] { Localizar(true); });
    ExceptionGuard::connect(Word_Search, &QLineEdit::textChanged, this,
                            [this](const QString &text) { B_Localiza->setEnabled(!text.isEmpty()); });
    ExceptionGuard::connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) { acceptCurrent(); });
    ExceptionGuard::connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { Ordenar(column); });
    // Runs after each opening because another statement may bring other columns. The flag is set
    // both ways, so a column hidden for one statement is shown again when a later one has a
    // different field in its place.
    ExceptionGuard::connect(Query, &CachedUpdateDataSet::opened, this, [this] {
        // A ROWID column is never shown.
        for (int i = 0; i < Query->fieldNames().size(); ++i)
            DBGrid1->setColumnHidden(i, Query->fieldNames().at(i).toUpper() == QLatin1String("ROWID"));
    });

    // Enter: search from the search box, accept anywhere else.
    qApp->installEventFilter(this);
    resize(540, 438 + Panel_ToolBar->sizeHint().height());
    // The actions and buttons were created without captions; this call supplies them once they all
    // exist.
    retranslateUi();
}

void TF_PesquisaGlobal5::retranslateUi()
{
    TF_Global_Form5::retranslateUi();
    // Localizar1 is the last of the captioned controls the constructor creates, so while it is
    // null some of the others may not exist yet.
    if (!Localizar1)
        return;
    // Replaces the caption the base method has just set, which is why the base call comes first.
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    Pesquisar1->setText(tr("&Localizar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Localizar1->setText(tr("Localizar"));
}

bool TF_PesquisaGlobal5::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        // The filter is on the whole application, so only keys for widgets of this visible window
        // count. The popup menus are windows of their own and keep their Enter. Modifiers are not
        // looked at, so Shift+Enter acts like Enter.
        if (widget && widget->window() == this && isVisible()
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (widget == Word_Search)
                ExceptionGuard::run([this] { Localizar(true); });
            else
                ExceptionGuard::run([this] { acceptCurrent(); });
            // Consuming the key keeps the control from acting on it and stops it from travelling
            // on to parent widgets, which would run the action again.
            return true;
        }
    }
    return TF_Global_Form5::eventFilter(watched, event);
}

// Loads the grid from the current state of m_statement; the first opening, a search and a sort all
// pass through here. The search parameter is set each time, not only after a search. A failure
// closes the query and is thrown on to the caller.
void TF_PesquisaGlobal5::openQuery()
{
    Query->setSqlLines(m_statement.lines());
    Query->setParam(LookupStatement::searchParameter(), m_statement.searchValue());
    try {
        Query->open();
    } catch (...) {
        // The grid stays empty until the query opens again.
        Query->close();
        throw;
    }
    // Makes the first row current, so accepting at once returns that row.
    if (Query->recordCount() > 0)
        DBGrid1->setCurrentIndex(Query->index(0, 0));
}

// ResultField, DefaultField and DefaultOperator count from 1, so 1 means the first field or
// operator. The result is an invalid QVariant when the operator cancels. If the statement cannot
// be opened, the exception leaves before the form is shown.
QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString &OrderField)
{
    Query->close();
    m_statement.open(SQL, OrderField);
    openQuery();
    if (Style == pgWordSearch) {
        setToolButtonVisible(B_Localiza, true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);
        ComboBox1->clear();
        ComboBox1->addItems(Query->fieldNames());
        // The default is selected before ROWID is removed because DefaultField counts that column
        // too. With the fields ROWID, CODIGO and NOME and a DefaultField of 2, index 1 selects
        // CODIGO, which stays selected after the removal; removing first would make index 1 NOME.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        for (int i = 0; i < ComboBox1->count(); ++i) {
            if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID")) {
                ComboBox1->removeItem(i);
                break;
            }
        }
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
        // Records the style for showEvent, which chooses the first focus from it: 1 for the search
        // box, 0 for the grid.
        setProperty("tag", 1);
    } else {
        setToolButtonVisible(B_Localiza, false);
        Panel1->setVisible(false);
        Pesquisar1->setEnabled(false);
        setProperty("tag", 0);
    }
    QVariant result;
    if (exec() == QDialog::Accepted) {
        // Falls back to row 0 when the grid has no current cell.
        const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
        // Read by position in the data set, so hidden columns still count. This must happen before
        // the close below, which gives up the rows.
        result = Query->value(row, ResultField - 1);
    }
    Query->close();
    return result;
}

void TF_PesquisaGlobal5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    if (property("tag").toInt() == 1) {
        Word_Search->setFocus();
        // Open does not clear the box, so text from an earlier search is selected and typing
        // replaces it.
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::acceptCurrent()
{
    // Only closes the dialog; the chosen row is taken from the grid by Open after exec returns.
    accept();
}

// Searches with the chosen field, operator, case mode and text, then loads the result. Exactly one
// match is accepted at once and closes the form; with several matches it stays open for a choice.
void TF_PesquisaGlobal5::Localizar(bool fromSearchBox)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on each way out, including the early return and an exception from
    // openQuery.
    struct RestoreCursor {
        ~RestoreCursor() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    // Identico is the starting value, so only the other two buttons need a test.
    LookupStatement::CaseMode mode = LookupStatement::CaseMode::Identico;
    if (RadioMaiuscula->isChecked())
        mode = LookupStatement::CaseMode::Maiusculas;
    else if (RadioMinuscula->isChecked())
        mode = LookupStatement::CaseMode::Minusculas;
    // The list index counts from 0 and the operator from 1, the reverse of the step in Open: the
    // third caption has index 2 and is passed as 3.
    m_statement.search(ComboBox1->currentText(), ComboBox2->currentIndex() + 1, mode, Word_Search->text());
    openQuery();
    const int rows = Query->recordCount();
    if (rows == 1) {
        acceptCurrent();
        return;
    }
    if (fromSearchBox && rows == 0)
        DBGrid1->setFocus();
}

void TF_PesquisaGlobal5::Ordenar(int column)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    struct RestoreCursor {
        ~RestoreCursor() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    // The header reports the model's own column number, so hidden columns do not shift it, and
    // value gives an empty name instead of failing if the number is out of range. The order is set
    // on the same m_statement that Localizar uses.
    m_statement.sortBy(Query->fieldNames().value(column));
    openQuery();
}
