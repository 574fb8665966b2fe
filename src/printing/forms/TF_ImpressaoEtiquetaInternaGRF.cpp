/*
 * Lets the user choose graphics packages and opens the sending of their files. The choice lives in
 * the PacotesGrf member and the grids only mirror it: a ticked box is passed on to it, while the
 * selection buttons change it and redraw the grids. Showing the dialog loads the packages and
 * finishing it tells PacotesGrf to leave. The files go to a second dialog together with the
 * printer port, which is read at that moment.
 */
#include "TF_ImpressaoEtiquetaInternaGRF.h"

#include "ExceptionGuard.h"
#include "PortaImpressaoGrf.h"
#include "TF_ImpressaoEtiquetaInternaGRF_Enviar.h"
#include "TF_PortaImpressao.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolBar>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Starts with no rows and one column for each title. Switching off the edit triggers stops typing
// in the cells, but check boxes still react because they need no editor.
QTableWidget *grade(QWidget *pai, const char *nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

// The cell can be selected but not edited or ticked. It has no owner until setItem hands it to a
// grid.
QTableWidgetItem *texto(const QString &valor)
{
    auto *item = new QTableWidgetItem(valor);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}
} // namespace

TF_ImpressaoEtiquetaInternaGRF::TF_ImpressaoEtiquetaInternaGRF(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaInternaGRF"));
    setWindowTitle(QStringLiteral("Selecionar Pacotes GRF"));
    btnConfirmar = addToolButton(QStringLiteral("btnConfirmar"));
    btnConfirmar->setText(QStringLiteral("&Arquivos"));
    btnConfirmar->setToolTip(QStringLiteral("Envia .GRF para a Impressora"));
    btnPorta = addToolButton(QStringLiteral("btnPorta"));
    btnPorta->setText(QStringLiteral("&Porta"));
    btnPorta->setToolTip(QStringLiteral("Porta Impressora"));
    // "&Arquivos", "&Porta" and "&Sair", in that order.
    if (QAction *sair = toolButtonAction(B_Sair))
        for (QToolButton *b : {btnConfirmar, btnPorta})
            ToolBar1->insertAction(sair, toolButtonAction(b));
    B_Sair->setText(QStringLiteral("&Sair"));

    pcPacotes = new QTabWidget(clientArea());
    pcPacotes->setObjectName(QStringLiteral("pcPacotes"));
    // Created without a parent because addTab below gives it to the tab widget.
    auto *aba = new QWidget;
    auto *coluna = new QVBoxLayout(aba);
    auto *botoes = new QHBoxLayout;
    auto botao = [&](const char *nome, const QString &titulo, const QString &dica) {
        auto *b = new QToolButton(aba);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(titulo);
        b->setToolTip(dica);
        botoes->addWidget(b);
        return b;
    };
    b_SelecionarTodos = botao("b_SelecionarTodos", QStringLiteral("Todos"), QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = botao("b_DesmarcarTodos", QStringLiteral("Nenhum"), QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = botao("b_InverterSelecao", QStringLiteral("Inverter"), QStringLiteral("Inverter Seleção"));
    botoes->addStretch();
    coluna->addLayout(botoes);
    grdPacotes = grade(aba, "grdPacotes", {QString(), QStringLiteral("Código Pacote"), QStringLiteral("Descrição Pacote")});
    coluna->addWidget(grdPacotes);
    pcPacotes->addTab(aba, QStringLiteral("Pacotes"));
    grdLayouts = grade(pcPacotes, "grdLayouts", {QStringLiteral("Código"), QStringLiteral("Descrição")});
    pcPacotes->addTab(grdLayouts, QStringLiteral("Layouts Utilizados"));
    (new QVBoxLayout(clientArea()))->addWidget(pcPacotes);
    resize(560, 380);

    // Only column 0 holds check boxes. The row number is used directly as the package's position,
    // so the grid must keep the order of m_pacotes and must not be sorted on its own.
    ExceptionGuard::connect(grdPacotes, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == 0)
            m_pacotes.marca(item->row(), item->checkState() == Qt::Checked);
    });
    // Each button is paired with the PacotesGrf method it runs, so one handler serves them all.
    // The handler copies the method pointer, since the loop variable is gone by the time of a
    // click.
    const QList<QPair<QToolButton *, void (PacotesGrf::*)()>> marcas = {{b_SelecionarTodos, &PacotesGrf::marcaTodos},
                                                                        {b_DesmarcarTodos, &PacotesGrf::desmarcaTodos},
                                                                        {b_InverterSelecao, &PacotesGrf::inverteSelecao}};
    for (const auto &[b, acao] : marcas)
        ExceptionGuard::connect(b, &QToolButton::clicked, this, [this, a = acao] {
            (m_pacotes.*a)();
            // The change was made in m_pacotes alone, so the check boxes have to be drawn again
            // from it.
            mostra();
        });
    ExceptionGuard::connect(btnConfirmar, &QToolButton::clicked, this, [this] { arquivos(); });
    ExceptionGuard::connect(btnPorta, &QToolButton::clicked, this, [this] {
        TF_PortaImpressao porta(this);
        porta.exec();
    });
    // QDialog emits finished for acceptance and rejection alike, so the packages are left once
    // whichever way the dialog closes.
    ExceptionGuard::connect(this, &QDialog::finished, this, [this] { m_pacotes.sai(); });
}

void TF_ImpressaoEtiquetaInternaGRF::abre()
{
    TF_ImpressaoEtiquetaInternaGRF dialogo;
    dialogo.exec();
}

// The packages are loaded at each showing, not in the constructor, and the first tab comes to the
// front. The loading has to come before mostra, which reads only what m_pacotes already holds.
void TF_ImpressaoEtiquetaInternaGRF::showEvent(QShowEvent *event)
{
    TF_Single_Form5::showEvent(event);
    ExceptionGuard::run([this] {
        m_pacotes.abre();
        mostra();
        pcPacotes->setCurrentIndex(0);
    });
}

// Rebuilds both grids from m_pacotes. Setting an item in an occupied cell deletes the old one, so
// repeated calls do not pile up items.
void TF_ImpressaoEtiquetaInternaGRF::mostra()
{
    // Filling the cells emits itemChanged, which would send each state back to m_pacotes while its
    // list is being walked. Signals return when the blocker goes out of scope.
    const QSignalBlocker bloqueio(grdPacotes);
    const auto &pacotes = m_pacotes.pacotes();
    grdPacotes->setRowCount(int(pacotes.size()));
    for (int linha = 0; linha < pacotes.size(); ++linha) {
        auto *marca = new QTableWidgetItem;
        marca->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        marca->setCheckState(pacotes[linha].selecionado ? Qt::Checked : Qt::Unchecked);
        grdPacotes->setItem(linha, 0, marca);
        grdPacotes->setItem(linha, 1, texto(pacotes[linha].id.toString()));
        grdPacotes->setItem(linha, 2, texto(pacotes[linha].descricao));
    }
    grdPacotes->resizeColumnsToContents();
    const auto &layouts = m_pacotes.layouts();
    grdLayouts->setRowCount(int(layouts.size()));
    for (int linha = 0; linha < layouts.size(); ++linha) {
        grdLayouts->setItem(linha, 0, texto(layouts[linha].id.toString()));
        grdLayouts->setItem(linha, 1, texto(layouts[linha].descricao));
    }
    btnConfirmar->setEnabled(m_pacotes.podeListarArquivos());
}

void TF_ImpressaoEtiquetaInternaGRF::arquivos()
{
    // Read at each click, so a port just saved through the port dialog counts for the next
    // sending. When no port is stored, an empty name is passed on.
    const QString porta = PortaImpressaoGrf::le().value_or(QString());
    QList<ArquivoGrf> lista = m_pacotes.arquivos(porta);
    // With no files to offer, the second dialog is not opened.
    if (lista.isEmpty())
        return;
    TF_ImpressaoEtiquetaInternaGRF_Enviar envio(porta, std::move(lista), this);
    envio.exec();
}
