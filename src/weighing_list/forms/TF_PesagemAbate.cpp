/*
 * Builds the weighing list screen and ties its controls to m_list. User actions go into m_list;
 * its stateChanged signal brings updateControls, which copies buttons, station name and current
 * lot back to the widgets. The first show event runs FormShow, which loads the list and closes the
 * screen if it may not be used. Slots that can fail are connected through ExceptionGuard.
 */
#include "TF_PesagemAbate.h"

#include "ExceptionGuard.h"
#include "LotGridDelegate.h"
#include "LotGridModel.h"
#include "TDataModule_Library.h"
#include "AberturaEstacao.h"
#include "ListaLotesPesagem.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *legend(const QString &text, const QString &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(color));
    return label;
}

} // namespace

TF_PesagemAbate::TF_PesagemAbate(QWidget *parent)
    : TF_Consult_Form5(parent), m_list(TDataModule_Library::current())
{
    setObjectName(QStringLiteral("F_PesagemAbate"));
    resize(1024, 640);

    // Tool bar: Detalhes | Encerrar, Sair.
    setToolButtonVisible(B_Localiza, false);
    setToolButtonVisible(b_imprime, false);
    SpeedButton1 = new QToolButton(ToolBar1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    SpeedButton1->setMinimumSize(70, 26);
    // insertWidget places the button before the given action, so it stands to the left of B_Sair.
    ToolBar1->insertWidget(toolButtonAction(B_Sair), SpeedButton1);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Linha Produção"), this));
    cbLinhaProducao = new QComboBox(this);
    cbLinhaProducao->setObjectName(QStringLiteral("cbLinhaProducao"));
    cbLinhaProducao->setMinimumWidth(320);
    cbLinhaProducao->setModel(&m_list.Q_Empresa());
    top->addWidget(cbLinhaProducao);
    top->addSpacing(24);
    top->addWidget(new QLabel(QStringLiteral("Data Abate"), this));
    edDataAbate = new QDateEdit(QDate::currentDate(), this);
    edDataAbate->setObjectName(QStringLiteral("edDataAbate"));
    edDataAbate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edDataAbate->setCalendarPopup(true);
    top->addWidget(edDataAbate);
    top->addStretch();

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    m_grid = new LotGridModel(m_list, this);
    DBGrid1->setModel(m_grid);
    DBGrid1->setItemDelegate(new LotGridDelegate(DBGrid1));
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Legenda"), this));
    bottom->addWidget(legend(QStringLiteral("Lotes Abatidos"), QStringLiteral("blue"), this));
    bottom->addWidget(legend(QStringLiteral("Lotes não Abatidos"), QStringLiteral("black"), this));
    bottom->addWidget(legend(QStringLiteral("Lotes Iniciados"), QStringLiteral("red"), this));
    bottom->addWidget(legend(QStringLiteral("Lotes Encerrados"), QStringLiteral("green"), this));
    bottom->addStretch();
    lblNomeEstacao = new QLabel(this);
    lblNomeEstacao->setObjectName(QStringLiteral("lblNomeEstacao"));
    lblNomeEstacao->setStyleSheet(QStringLiteral("font-weight: bold;"));
    bottom->addWidget(lblNomeEstacao);

    auto *layout = new QVBoxLayout(clientArea());
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bottom);

    // activated fires only when the user picks an entry, so setCurrentIndex in FormShow does not
    // select the line a second time.
    ExceptionGuard::connect(cbLinhaProducao, qOverload<int>(&QComboBox::activated), this,
                            [this](int row) { m_list.selectLine(row); });
    // dateChanged also fires for changes made in code: the setDate in FormShow reaches
    // setDataAbate when the list's date differs from the one shown.
    ExceptionGuard::connect(edDataAbate, &QDateEdit::dateChanged, this,
                            [this](const QDate &date) { m_list.setDataAbate(date); });
    // The selection model belongs to the model set on the view, so this connection must come after
    // setModel. The row comparison stops an echo: when updateControls moves the grid to the list's
    // current lot, selectLot is not called again for it.
    ExceptionGuard::connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                            [this](const QModelIndex &current) {
                                if (current.isValid() && current.row() != m_list.Q_PesagemCarcaca().currentRow())
                                    m_list.selectLot(current.row());
                            });
    ExceptionGuard::connect(DBGrid1, &QTableView::doubleClicked, this, [this] { b_detalheClick(); });
    ExceptionGuard::connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The reordering comes first, because lotsReordered works on the lot that is current
        // afterwards.
        CliqueTitulo(m_list.Q_PesagemCarcaca(), m_grid->field(column));
        m_list.lotsReordered();
        updateControls();
    });
    ExceptionGuard::connect(b_detalhe, &QToolButton::clicked, this, [this] { b_detalheClick(); });
    ExceptionGuard::connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    // Connected once every widget used by updateControls exists; the null check there covers
    // SpeedButton1 alone, which is created before the others.
    connect(&m_list, &WeighingList::stateChanged, this, &TF_PesagemAbate::updateControls);

    retranslateUi();
    cbLinhaProducao->setFocus();
}

TF_PesagemAbate::~TF_PesagemAbate() = default;

void TF_PesagemAbate::retranslateUi()
{
    TF_Consult_Form5::retranslateUi();
    setWindowTitle(QStringLiteral("Pesagem da Carcaça"));
    // SpeedButton1 is null until the constructor has created it, so an earlier call sets only the
    // title.
    if (SpeedButton1) {
        SpeedButton1->setToolTip(QStringLiteral("Encerra a pessagem"));
        updateControls();
    }
}

void TF_PesagemAbate::showEvent(QShowEvent *event)
{
    TF_Consult_Form5::showEvent(event);
    // Show events come again, for instance when a hidden window is shown once more. The flag is
    // set before FormShow runs, so a further event during the loading does not start it twice.
    if (m_shown)
        return;
    m_shown = true;
    // The close is queued to the event loop because the window is still in the middle of being
    // shown here.
    if (!FormShow())
        QTimer::singleShot(0, this, &QWidget::close);
}

bool TF_PesagemAbate::FormShow()
{
    // show() runs first, since the line, date and buttons set below are read from the state it
    // leaves. The controls are filled even when it returns false; the caller does the closing.
    const bool usable = m_list.show();
    // fieldIndex is negative for an unknown field; qMax turns that into column 0, so the combo box
    // still has a valid column.
    cbLinhaProducao->setModelColumn(qMax(0, m_list.Q_Empresa().fieldIndex(QStringLiteral("DESCRICAO"))));
    edDataAbate->setDate(m_list.dataAbate());
    if (!m_list.Q_Empresa().isEmpty())
        cbLinhaProducao->setCurrentIndex(m_list.Q_Empresa().currentRow());
    updateControls();
    return usable;
}

void TF_PesagemAbate::Localizar()
{
    m_list.search();
}

// Copies the list's state to the widgets and can be called repeatedly.
void TF_PesagemAbate::updateControls()
{
    if (!SpeedButton1)
        return;
    b_detalhe->setEnabled(m_list.detalhesEnabled());
    SpeedButton1->setText(m_list.closeButton().caption);
    SpeedButton1->setEnabled(m_list.closeButton().enabled);
    lblNomeEstacao->setText(m_list.nomeEstacao());
    // A negative row means no current lot, and the grid's selection is left alone. Otherwise the
    // grid moves only if it stands on another row; the resulting currentRowChanged finds both rows
    // equal and ends there.
    const int row = m_list.Q_PesagemCarcaca().currentRow();
    if (row >= 0 && DBGrid1->currentIndex().row() != row)
        DBGrid1->setCurrentIndex(m_grid->index(row, 0));
}

void TF_PesagemAbate::b_detalheClick()
{
    // A double click on the grid arrives here whatever the button's state, so the disabled button
    // must be checked explicitly.
    if (!b_detalhe->isEnabled())
        return;
    // The list is searched again when the station closes, and also when
    // opening it stops on the way.
    try {
        if (m_list.prepareOpenLot()) {
            // Lives on the stack and is passed by reference, which holds because the opening
            // returns only when the station has closed. An installed opening must not keep the
            // reference.
            ListaLotesPesagem lotes(m_list);
            AberturaEstacao::abre(this, lotes);
        }
    } catch (...) {
        // Searches before passing the exception on, so the grid is already up to date when the
        // guard around the slot handles the error.
        m_list.search();
        throw;
    }
    m_list.search();
}

void TF_PesagemAbate::SpeedButton1Click()
{
    m_list.closeOrRelease();
}
