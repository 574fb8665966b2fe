/*
 * Builds the carcass weighing window: toolbar commands, weight displays, side fields,
 * classification selectors, the grid, the summaries and the shortcut menu. The constructor calls
 * one cria... method per area; those that return a widget leave it to the constructor to place,
 * and they store the controls in members. Nothing is connected, bound to data or started here, so
 * the code that drives the window must do that after construction. retranslateUi() runs last,
 * because it writes captions on controls the other steps have created.
 */
#include "TCF_PesagemAbateDetalhe.h"

#include "AtalhosFator.h"
#include "DBEdit.h"
#include "DBLookupComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Names an object and returns it with its own type, so that a control can be created, named and
// stored in its member in one expression. Names are read as Latin-1, so they should stay plain
// ASCII.
template <typename T>
T *nomeado(T *objeto, const char *nome)
{
    objeto->setObjectName(QString::fromLatin1(nome));
    return objeto;
}

QLabel *rotulo(const QString &texto, QWidget *parent)
{
    return new QLabel(texto, parent);
}

// The minimum width grows with the font, 7 pixels a point: 182 at 26 points and 238 at 34. With
// the right alignment, this keeps the digits from shifting the layout as short values change.
QLabel *mostrador(const char *nome, int pontos, QWidget *parent)
{
    auto *label = nomeado(new QLabel(QStringLiteral("0.0"), parent), nome);
    QFont fonte = label->font();
    fonte.setPointSize(pontos);
    fonte.setBold(true);
    label->setFont(fonte);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(pontos * 7);
    return label;
}

// Caption and control pairs in a grid, `linhas` rows to a column pair.
void distribui(QGridLayout *grade, QWidget *pai, const QList<QPair<QString, QWidget *>> &pares, int linhas)
{
    // Pairs run down the rows first, then start a new pair of columns. With 5 rows, pair 6 goes to
    // row 1, its caption in column 2 and its control in column 3. `linhas` must not be zero, as it
    // divides.
    for (int i = 0; i < pares.size(); ++i) {
        grade->addWidget(rotulo(pares[i].first, pai), i % linhas, (i / linhas) * 2);
        grade->addWidget(pares[i].second, i % linhas, (i / linhas) * 2 + 1);
    }
}

// A grid for display: cells cannot be edited, a click selects the whole row and the last column
// takes the spare width.
QTableView *grade(const char *nome, QWidget *parent)
{
    auto *view = nomeado(new QTableView(parent), nome);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

// The action is added to the form as well as to the menu. A window shortcut works through a
// visible widget that holds the action, and the popup menu is normally closed; without
// form->addAction() the key would do nothing until the menu opened.
QAction *item(QMenu *menu, QWidget *form, const char *nome, const QString &texto, const QKeySequence &tecla)
{
    QAction *acao = menu->addAction(texto);
    acao->setObjectName(QString::fromLatin1(nome));
    acao->setShortcut(tecla);
    acao->setShortcutContext(Qt::WindowShortcut);
    form->addAction(acao);
    return acao;
}

} // namespace

// The base class must already have made the client area, the toolbar and the popup menu, since the
// steps below fill them. The visual order of the window is the order of the addWidget() calls on
// `raiz`.
TCF_PesagemAbateDetalhe::TCF_PesagemAbateDetalhe(QWidget *parent) : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("F_PesagemAbateDetalhe"));
    resize(1280, 860);
    criaComandos();

    auto *raiz = new QVBoxLayout(clientArea());
    raiz->setContentsMargins(6, 4, 6, 4);

    // Top: lot buttons, weights and fields on the left; classification on the right.
    auto *topo = new QHBoxLayout;
    auto *esquerda = new QVBoxLayout;
    auto *lotes = new QHBoxLayout;
    bSelecionaLote = nomeado(new QPushButton(clientArea()), "bSelecionaLote");
    SpeedButton8 = nomeado(new QPushButton(clientArea()), "SpeedButton8");
    bDigitarLote = nomeado(new QPushButton(clientArea()), "bDigitarLote");
    for (QPushButton *botao : {bSelecionaLote, SpeedButton8, bDigitarLote}) {
        // A click on these buttons leaves the keyboard focus where it was. That matters because
        // focus moves drive the weighing: leaving a weight field in automatic mode registers that
        // side.
        botao->setFocusPolicy(Qt::NoFocus);
        lotes->addWidget(botao);
    }
    lotes->addStretch();
    esquerda->addLayout(lotes);
    esquerda->addWidget(criaPainelPeso());
    esquerda->addWidget(criaCampos());
    topo->addLayout(esquerda, 3);
    auto *direita = new QVBoxLayout;
    direita->addWidget(criaClassificacao());
    direita->addWidget(criaImpressaoSimultanea());
    topo->addLayout(direita, 2);
    raiz->addLayout(topo);
    // The waiting panel keeps its size, centred horizontally.
    raiz->addWidget(criaAguardaClassificacao(), 0, Qt::AlignHCenter);
    // The one stretch factor among the rows: the grid's area takes the height left over when the
    // window grows.
    raiz->addWidget(criaGrade(), 1);
    raiz->addWidget(criaResumos());

    // Both timers get their interval, 1 s and 2 s, but stay stopped until something calls start().
    Timer2 = nomeado(new QTimer(this), "Timer2");
    Timer2->setInterval(1000);
    TimerRegistroSemClassificacao = nomeado(new QTimer(this), "TimerRegistroSemClassificacao");
    TimerRegistroSemClassificacao->setInterval(2000);

    criaMenu();
    retranslateUi();
}

// Adds the weighing commands to the inherited toolbar, ahead of B_Sair. Their captions come later,
// from retranslateUi().
void TCF_PesagemAbateDetalhe::criaComandos()
{
    QAction *sair = nullptr;
    // A toolbar holds a widget through an action, and insertWidget() needs that action as its
    // position. If B_Sair is not found, `sair` stays null and the buttons are appended at the end.
    for (QAction *acao : ToolBar1->actions())
        if (ToolBar1->widgetForAction(acao) == B_Sair)
            sair = acao;
    // Each button goes in directly before `sair`, so those already inserted stay to its left and
    // the toolbar shows them in the order of the calls below.
    const auto botao = [&](const char *nome) {
        auto *b = nomeado(new QToolButton(ToolBar1), nome);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setMinimumSize(70, 26);
        ToolBar1->insertWidget(sair, b);
        return b;
    };
    SpeedButton1 = botao("SpeedButton1");
    SpeedButton2 = botao("SpeedButton2");
    btnGraxaria = botao("btnGraxaria");
    SpeedButton4 = botao("SpeedButton4");
    SpeedButton11 = botao("SpeedButton11");
    btnSegundaVia = botao("btnSegundaVia");
    btnCarregarGRF = botao("btnCarregarGRF");
    SpeedButton3 = botao("SpeedButton3");
    SpeedButton6 = botao("SpeedButton6");
}

// The scale panel: gross, tare and net displays in row 1 under their captions, and a line of scale
// controls across row 3. The displays start at 0.0 and are plain labels, so whoever receives a
// weight must write the text.
QWidget *TCF_PesagemAbateDetalhe::criaPainelPeso()
{
    pnlBalanca = nomeado(new QFrame(clientArea()), "pnlBalanca");
    pnlBalanca->setFrameShape(QFrame::StyledPanel);
    // This local hides the helper function grade(), which therefore cannot be called by that name
    // in this method; the same holds in criaCampos().
    auto *grade = new QGridLayout(pnlBalanca);
    grade->addWidget(rotulo(QStringLiteral("Peso Bruto"), pnlBalanca), 0, 0);
    grade->addWidget(rotulo(QStringLiteral("Tara"), pnlBalanca), 0, 1);
    grade->addWidget(rotulo(QStringLiteral("Peso Líquido"), pnlBalanca), 0, 2);
    Label8 = mostrador("Label8", 26, pnlBalanca);
    Label19 = mostrador("Label19", 26, pnlBalanca);
    Label22 = mostrador("Label22", 34, pnlBalanca);
    grade->addWidget(Label8, 1, 0);
    grade->addWidget(Label19, 1, 1);
    grade->addWidget(Label22, 1, 2);
    LedConfirma = nomeado(new QLabel(pnlBalanca), "LedConfirma");
    LedConfirma->setFixedSize(22, 22);
    // A radius of half the 22-pixel side draws the label as a circle. A new colour set through the
    // style sheet must repeat the radius, or the lamp turns square.
    LedConfirma->setStyleSheet(QStringLiteral("border-radius: 11px; background: #404040;"));
    grade->addWidget(LedConfirma, 1, 3);
    Label28 = nomeado(new QLabel(pnlBalanca), "Label28");
    Label28->setAttribute(Qt::WA_TranslucentBackground);
    Label28->hide();
    grade->addWidget(Label28, 2, 2, Qt::AlignRight);

    auto *linha = new QHBoxLayout;
    b_Liga = nomeado(new QCheckBox(pnlBalanca), "b_Liga");
    lblArquivoBalanca = nomeado(rotulo(QStringLiteral("Arquivo"), pnlBalanca), "lblArquivoBalanca");
    edArquivoBalanca = nomeado(new QLineEdit(pnlBalanca), "edArquivoBalanca");
    edArquivoBalanca->setReadOnly(true);
    lblBalanca = nomeado(rotulo(QStringLiteral("Balança"), pnlBalanca), "lblBalanca");
    edBalanca = nomeado(new QLineEdit(pnlBalanca), "edBalanca");
    edBalanca->setReadOnly(true);
    // The casts give the braced list a single element type; with mixed pointer types the loop
    // would not compile.
    for (QWidget *w : {static_cast<QWidget *>(b_Liga), static_cast<QWidget *>(lblArquivoBalanca),
                       static_cast<QWidget *>(edArquivoBalanca), static_cast<QWidget *>(lblBalanca),
                       static_cast<QWidget *>(edBalanca)})
        linha->addWidget(w);
    linha->addWidget(rotulo(QStringLiteral("Tara"), pnlBalanca));
    dbTara = nomeado(new QLineEdit(pnlBalanca), "dbTara");
    dbTara->setReadOnly(true);
    dbTara->setMaximumWidth(70);
    linha->addWidget(dbTara);
    NumEdit1 = nomeado(new QLineEdit(pnlBalanca), "NumEdit1");
    // The second narrow edit stands next to dbTara and starts hidden. Unlike dbTara it is not
    // read-only, so it accepts typing once shown.
    NumEdit1->setMaximumWidth(70);
    NumEdit1->hide();
    linha->addWidget(NumEdit1);
    CheckBox2 = nomeado(new QCheckBox(pnlBalanca), "CheckBox2");
    // Automatic weighing starts checked. This happens before any outside code can connect to the
    // box, so no toggled signal tells it of the initial state; it has to read or assume it.
    CheckBox2->setChecked(true);
    linha->addWidget(CheckBox2);
    linha->addStretch();
    grade->addLayout(linha, 3, 0, 1, 4);
    return pnlBalanca;
}

// The number and weight fields of both sides, with the next-sequence label and the reader's
// status. All four fields start read-only and must be released before the operator can type a
// weight.
QWidget *TCF_PesagemAbateDetalhe::criaCampos()
{
    auto *painel = new QFrame(clientArea());
    auto *grade = new QGridLayout(painel);
    const auto campo = [&](const char *nome, int largura) {
        auto *edit = nomeado(new DBEdit(painel), nome);
        edit->setReadOnly(true);
        edit->setMaximumWidth(largura);
        QFont fonte = edit->font();
        fonte.setPointSize(16);
        edit->setFont(fonte);
        return edit;
    };
    DBEdit1 = campo("DBEdit1", 90);
    DBEdit2 = campo("DBEdit2", 140);
    DBEdit3 = campo("DBEdit3", 90);
    DBEdit4 = campo("DBEdit4", 140);
    grade->addWidget(rotulo(QStringLiteral("Carcaça #1"), painel), 0, 0);
    grade->addWidget(rotulo(QStringLiteral("Peso <F6>"), painel), 0, 1);
    grade->addWidget(rotulo(QStringLiteral("Carcaça #2"), painel), 0, 2);
    grade->addWidget(rotulo(QStringLiteral("Peso <F7>"), painel), 0, 3);
    grade->addWidget(DBEdit1, 1, 0);
    grade->addWidget(DBEdit2, 1, 1);
    grade->addWidget(DBEdit3, 1, 2);
    grade->addWidget(DBEdit4, 1, 3);
    lblProxSeq = nomeado(new QLabel(painel), "lblProxSeq");
    QFont fonte = lblProxSeq->font();
    fonte.setPointSize(30);
    fonte.setBold(true);
    lblProxSeq->setFont(fonte);
    lblProxSeq->setStyleSheet(QStringLiteral("color: green;"));
    // Spans the caption row and the field row, which gives the 30-point text its height without
    // pushing the fields apart.
    grade->addWidget(lblProxSeq, 0, 4, 2, 1);
    lblStatusLeitor = nomeado(new QLabel(painel), "lblStatusLeitor");
    lblStatusLeitor->setStyleSheet(QStringLiteral("color: #b00000;"));
    grade->addWidget(lblStatusLeitor, 2, 0, 1, 5);
    // Column 5 holds nothing; stretching it keeps the fields together at the left.
    grade->setColumnStretch(5, 1);
    return painel;
}

// Builds one tab of selectors for each side, plus the option to keep the same classification for
// side 2. The selectors have no data set yet: until bind() is called on them they are empty.
// Returns the column that holds the tabs and the option, not the tab widget itself.
QWidget *TCF_PesagemAbateDetalhe::criaClassificacao()
{
    pgcClassificacao = nomeado(new QTabWidget(clientArea()), "pgcClassificacao");
    // The pages are created without a parent; addTab() below hands them to the tab widget, which
    // then owns them.
    tabCarcaca1 = nomeado(new QWidget, "tabCarcaca1");
    tabCarcaca2 = nomeado(new QWidget, "tabCarcaca2");
    pgcClassificacao->addTab(tabCarcaca1, QStringLiteral("Carcaça #1"));
    pgcClassificacao->addTab(tabCarcaca2, QStringLiteral("Carcaça #2"));
    // Side 2's tab starts hidden. Its page and selectors exist all the same, so they can be bound
    // and filled before the tab is shown.
    pgcClassificacao->setTabVisible(1, false);

    const auto seletor = [](const char *nome, QWidget *pai) { return nomeado(new DBLookupComboBox(pai), nome); };
    auto *lado1 = new QGridLayout(tabCarcaca1);
    // Qt's default Tab order follows creation, so DBLookupComboBox5 is made third to match its
    // place in the grid, between 2 and 3. Reordering these lines changes how the keyboard walks
    // through the selectors.
    DBLookupComboBox1 = seletor("DBLookupComboBox1", tabCarcaca1);
    DBLookupComboBox2 = seletor("DBLookupComboBox2", tabCarcaca1);
    DBLookupComboBox5 = seletor("DBLookupComboBox5", tabCarcaca1);
    DBLookupComboBox3 = seletor("DBLookupComboBox3", tabCarcaca1);
    DBLookupComboBox4 = seletor("DBLookupComboBox4", tabCarcaca1);
    distribui(lado1, tabCarcaca1,
              {{QStringLiteral("Gênero <F2>"), DBLookupComboBox1}, {QStringLiteral("Destino <F3>"), DBLookupComboBox2},
               {QStringLiteral("Tipificação <F4>"), DBLookupComboBox5},
               {QStringLiteral("Qualidade <F5>"), DBLookupComboBox3},
               {QStringLiteral("Endereçamento <F8>"), DBLookupComboBox4}},
              5);
    grpCamara = nomeado(new QGroupBox(QStringLiteral("Câmara"), tabCarcaca1), "grpCamara");
    lblCamara = nomeado(new QLabel(grpCamara), "lblCamara");
    (new QVBoxLayout(grpCamara))->addWidget(lblCamara);
    // Column 2 is the first one free after the caption and control columns; the box spans the five
    // selector rows.
    lado1->addWidget(grpCamara, 0, 2, 5, 1);

    // A container of its own, so that these four selectors can be shown, hidden or disabled
    // together. Its zero margins avoid an extra indent inside the tab.
    pnlControleRastreabilidade = nomeado(new QWidget(tabCarcaca1), "pnlControleRastreabilidade");
    auto *rastreio = new QGridLayout(pnlControleRastreabilidade);
    rastreio->setContentsMargins(0, 0, 0, 0);
    cmbRaca = seletor("cmbRaca", pnlControleRastreabilidade);
    cmbIdade = seletor("cmbIdade", pnlControleRastreabilidade);
    cmbMercado = seletor("cmbMercado", pnlControleRastreabilidade);
    cmbOcorrencia = seletor("cmbOcorrencia", pnlControleRastreabilidade);
    // Two rows here: Raça and Idade fill the first pair of columns, Mercado and Ocorrencia the
    // second.
    distribui(rastreio, pnlControleRastreabilidade,
              {{QStringLiteral("Raça"), cmbRaca}, {QStringLiteral("Idade"), cmbIdade},
               {QStringLiteral("Mercado"), cmbMercado}, {QStringLiteral("Ocorrencia"), cmbOcorrencia}},
              2);
    lado1->addWidget(pnlControleRastreabilidade, 5, 0, 1, 3);

    auto *lado2 = new QGridLayout(tabCarcaca2);
    cmbGeneroB = seletor("cmbGeneroB", tabCarcaca2);
    cmbDestinoB = seletor("cmbDestinoB", tabCarcaca2);
    cmbTipificacaoB = seletor("cmbTipificacaoB", tabCarcaca2);
    cmbQualidadeB = seletor("cmbQualidadeB", tabCarcaca2);
    cmdEnderecoBD2 = seletor("cmdEnderecoBD2", tabCarcaca2);
    // Side 2's own choices: the window colour while they may be changed,
    // the button face while they follow side 1.
    for (QWidget *proprio : {static_cast<QWidget *>(cmbDestinoB), static_cast<QWidget *>(cmbQualidadeB),
                             static_cast<QWidget *>(cmdEnderecoBD2)})
        proprio->setStyleSheet(QStringLiteral("QComboBox:enabled { background-color: palette(base); }"
                                              " QComboBox:disabled { background-color: palette(button); }"));
    cmbRacaB = seletor("cmbRacaB", tabCarcaca2);
    cmbIdadeB = seletor("cmbIdadeB", tabCarcaca2);
    cmbMercadoB = seletor("cmbMercadoB", tabCarcaca2);
    cmbOcorrenciaB = seletor("cmbOcorrenciaB", tabCarcaca2);
    // Nine pairs in five rows: Gênero to Endereçamento fill the first pair of columns, and Raça to
    // Ocorrencia the first four rows of the second.
    distribui(lado2, tabCarcaca2,
              {{QStringLiteral("Gênero"), cmbGeneroB}, {QStringLiteral("Destino"), cmbDestinoB},
               {QStringLiteral("Tipificação"), cmbTipificacaoB}, {QStringLiteral("Qualidade"), cmbQualidadeB},
               {QStringLiteral("Endereçamento"), cmdEnderecoBD2}, {QStringLiteral("Raça"), cmbRacaB},
               {QStringLiteral("Idade"), cmbIdadeB}, {QStringLiteral("Mercado"), cmbMercadoB},
               {QStringLiteral("Ocorrencia"), cmbOcorrenciaB}},
              5);
    // These six start disabled, leaving the three styled above open to the operator. A control
    // disabled explicitly stays so when its parent is enabled again, so enabling the tab does not
    // release them.
    for (DBLookupComboBox *copia : {cmbGeneroB, cmbTipificacaoB, cmbRacaB, cmbIdadeB, cmbMercadoB, cmbOcorrenciaB})
        copia->setEnabled(false);

    auto *coluna = new QWidget(clientArea());
    auto *layout = new QVBoxLayout(coluna);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pgcClassificacao);
    chkManterMesmaClassificacao = nomeado(new QCheckBox(coluna), "chkManterMesmaClassificacao");
    // Hiding the box does not clear it: isChecked() still returns true, so code that consults it
    // finds the option on even while the operator cannot see it.
    chkManterMesmaClassificacao->setChecked(true);
    chkManterMesmaClassificacao->hide();
    layout->addWidget(chkManterMesmaClassificacao);
    return coluna;
}

// The choice of two printers for simultaneous printing, hidden at first. The boxes are editable,
// so a port outside the list can be typed; readers should take currentText() rather than the
// index.
QWidget *TCF_PesagemAbateDetalhe::criaImpressaoSimultanea()
{
    pnlImpressaoSimultanea = nomeado(new QFrame(clientArea()), "pnlImpressaoSimultanea");
    pnlImpressaoSimultanea->setFrameShape(QFrame::StyledPanel);
    auto *linha = new QHBoxLayout(pnlImpressaoSimultanea);
    linha->addWidget(rotulo(QStringLiteral("Impressão Simultânea"), pnlImpressaoSimultanea));
    const QStringList portas = {"PRN", "TSPRN", "LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3"};
    CbImpressora1 = nomeado(new QComboBox(pnlImpressaoSimultanea), "CbImpressora1");
    CbImpressora2 = nomeado(new QComboBox(pnlImpressaoSimultanea), "CbImpressora2");
    for (QComboBox *combo : {CbImpressora1, CbImpressora2}) {
        combo->setEditable(true);
        combo->addItems(portas);
        linha->addWidget(combo);
    }
    pnlImpressaoSimultanea->hide();
    return pnlImpressaoSimultanea;
}

// The carcass grid with a 20-pixel strip of side captions above it. Spacing and margins are zero
// so that the strip touches the grid's own header.
QWidget *TCF_PesagemAbateDetalhe::criaGrade()
{
    auto *painel = new QWidget(clientArea());
    auto *layout = new QVBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *cabecalhos = new QWidget(painel);
    cabecalhos->setFixedHeight(20);
    lblCabecalhoCarcaca1 = nomeado(new QLabel(QStringLiteral("Carcaça #1"), cabecalhos), "lblCabecalhoCarcaca1");
    lblCabecalhoCarcaca2 = nomeado(new QLabel(QStringLiteral("Carcaça #2"), cabecalhos), "lblCabecalhoCarcaca2");
    // The strip has no layout, so the captions stay where setGeometry() puts them and do not
    // follow the grid's columns by themselves. Both start on the same 300 by 20 rectangle;
    // aligning them takes another setGeometry() call.
    for (QLabel *cabecalho : {lblCabecalhoCarcaca1, lblCabecalhoCarcaca2}) {
        cabecalho->setAlignment(Qt::AlignCenter);
        cabecalho->setFrameShape(QFrame::Panel);
        cabecalho->setFrameShadow(QFrame::Raised);
        cabecalho->setGeometry(0, 0, 300, 20);
    }
    layout->addWidget(cabecalhos);
    grdCarcacas = grade("grdCarcacas", painel);
    layout->addWidget(grdCarcacas);
    return painel;
}

// The strip at the bottom: lot and day totals first, then the hidden summary panels. Its height is
// capped at 190 pixels so that the carcass grid above keeps the space.
QWidget *TCF_PesagemAbateDetalhe::criaResumos()
{
    auto *faixa = new QWidget(clientArea());
    faixa->setMaximumHeight(190);
    auto *layout = new QHBoxLayout(faixa);
    layout->setContentsMargins(0, 0, 0, 0);

    pnlResumoLote = nomeado(new QGroupBox(faixa), "pnlResumoLote");
    auto *resumo = new QGridLayout(pnlResumoLote);
    const QStringList colunas = {QStringLiteral("Totais"), QStringLiteral("Pesadas"), QStringLiteral("Restantes"),
                                 QStringLiteral("Graxaria")};
    const char *grupos[] = {"Resumo do Lote", "Resumo do Dia"};
    const char *prefixos[] = {"lblLote", "lblDia"};
    // Each group takes two grid rows, a heading and its values. For g = 1 and c = 2 the heading is
    // in row 2, and the value goes to row 3, column 2, under the name lblDiaRestantes.
    for (int g = 0; g < 2; ++g) {
        resumo->addWidget(rotulo(QString::fromUtf8(grupos[g]), pnlResumoLote), g * 2, 0, 1, 4);
        for (int c = 0; c < colunas.size(); ++c) {
            auto *titulo = rotulo(colunas[c], pnlResumoLote);
            auto *valor = new QLabel(QStringLiteral("0"), pnlResumoLote);
            // No member keeps these labels, so the object name is the way to find them. It is
            // built from the column caption: changing or translating a caption renames the label
            // too.
            valor->setObjectName(QString::fromLatin1(prefixos[g]) + colunas[c]);
            auto *celula = new QVBoxLayout;
            celula->addWidget(titulo);
            celula->addWidget(valor);
            resumo->addLayout(celula, g * 2 + 1, c);
        }
    }
    layout->addWidget(pnlResumoLote);

    // Makes a titled panel with one grid in it. The grid's name swaps the first three letters of
    // the panel's, so pnlSexo holds grdSexo; `nome` must therefore start with a three-letter
    // prefix. The temporary name lives until the statement ends, long enough for nomeado() to
    // convert it.
    const auto painel = [&](const char *nome, const QString &titulo) {
        auto *grupo = nomeado(new QGroupBox(titulo, faixa), nome);
        (new QVBoxLayout(grupo))->addWidget(grade((QByteArray("grd") + (nome + 3)).constData(), grupo));
        grupo->hide();
        layout->addWidget(grupo, 1);
        return grupo;
    };
    pnlClassificacao = painel("pnlClassificacao", QStringLiteral("Faixa Peso"));
    pnlTipificacao = painel("pnlTipificacao", QStringLiteral("Destino"));
    pnlEspecie = painel("pnlEspecie", QStringLiteral("Espécie"));
    pnlSexo = painel("pnlSexo", QStringLiteral("Sexo"));
    pnlNomenclatura = painel("pnlNomenclatura", QStringLiteral("Classificação"));
    // This grid has no group box around it, so it is shown or hidden directly.
    grdMedia = grade("grdMedia", faixa);
    grdMedia->hide();
    layout->addWidget(grdMedia, 1);
    return faixa;
}

// The notice about unclassified records, hidden until it is needed. It is an ordinary panel in the
// window's layout, not a dialog: showing it neither blocks the caller nor stops input to the other
// controls.
QWidget *TCF_PesagemAbateDetalhe::criaAguardaClassificacao()
{
    pnlClassficacaoAntesAbate = nomeado(new QFrame(clientArea()), "pnlClassficacaoAntesAbate");
    pnlClassficacaoAntesAbate->setFrameShape(QFrame::Box);
    auto *layout = new QVBoxLayout(pnlClassficacaoAntesAbate);
    auto *texto = new QLabel(QStringLiteral("Atenção!\r\nFoi identificado que existem Registros de \r\n"
                                            "Rastreabilidade não classificados para \r\neste Lote. Por Favor, execute a \r\n"
                                            "Classificação Final e tecle < F6 > \r\npara reiniciar a pesagem."),
                             pnlClassficacaoAntesAbate);
    texto->setAlignment(Qt::AlignCenter);
    layout->addWidget(texto);
    btnOkClassificacao = nomeado(new QPushButton(QStringLiteral("Ok"), pnlClassficacaoAntesAbate), "btnOkClassificacao");
    layout->addWidget(btnOkClassificacao, 0, Qt::AlignCenter);
    pnlClassficacaoAntesAbate->hide();
    return pnlClassficacaoAntesAbate;
}

// Adds the keyboard commands to the inherited popup menu. Five selectors have two items, one with
// a function key and one with Alt and a letter, since item() gives an action a single key. Both
// actions of a pair have to be connected for both keys to work.
void TCF_PesagemAbateDetalhe::criaMenu()
{
    QMenu *menu = PopupMenu1;
    menu->addSeparator();
    Genero1 = item(menu, this, "Genero1", QStringLiteral("Gênero"), QKeySequence(Qt::Key_F2));
    GeneroAlt1 = item(menu, this, "GeneroAlt1", QStringLiteral("&Gênero"), QKeySequence(Qt::ALT | Qt::Key_G));
    Destino1 = item(menu, this, "Destino1", QStringLiteral("Destino"), QKeySequence(Qt::Key_F3));
    DestinoAlt1 = item(menu, this, "DestinoAlt1", QStringLiteral("&Destino"), QKeySequence(Qt::ALT | Qt::Key_D));
    Tipificacao1 = item(menu, this, "Tipificacao1", QStringLiteral("Tipificação"), QKeySequence(Qt::Key_F4));
    TipificacaoAlt1 =
        item(menu, this, "TipificacaoAlt1", QStringLiteral("&Tipificação"), QKeySequence(Qt::ALT | Qt::Key_T));
    Qualidade1 = item(menu, this, "Qualidade1", QStringLiteral("Qualidade"), QKeySequence(Qt::Key_F5));
    QualidadeAlt1 = item(menu, this, "QualidadeAlt1", QStringLiteral("&Qualidade"), QKeySequence(Qt::ALT | Qt::Key_Q));
    // F6 and F7 are the keys shown in the captions of the weight fields in criaCampos(). The same
    // keys with Alt belong to Raça and Idade below, so a change here must keep the two sets apart.
    Peso11 = item(menu, this, "Peso11", QStringLiteral("Peso1"), QKeySequence(Qt::Key_F6));
    Peso21 = item(menu, this, "Peso21", QStringLiteral("Peso2"), QKeySequence(Qt::Key_F7));
    Enderecamento1 = item(menu, this, "Enderecamento1", QStringLiteral("Endereçamento"), QKeySequence(Qt::Key_F8));
    EnderecamentoAlt1 =
        item(menu, this, "EnderecamentoAlt1", QStringLiteral("&Endereçamento"), QKeySequence(Qt::ALT | Qt::Key_E));
    Raca1 = item(menu, this, "Raca1", QStringLiteral("Raça"), QKeySequence(Qt::ALT | Qt::Key_F6));
    Idade1 = item(menu, this, "Idade1", QStringLiteral("Idade"), QKeySequence(Qt::ALT | Qt::Key_F7));
    Mercado1 = item(menu, this, "Mercado1", QStringLiteral("Mercado"), QKeySequence(Qt::ALT | Qt::Key_F8));
    Ocorrencia1 = item(menu, this, "Ocorrencia1", QStringLiteral("Ocorrencia"), QKeySequence(Qt::ALT | Qt::Key_F9));
    menu->addSeparator();
    SelecionaLote1 = item(menu, this, "SelecionaLote1", QStringLiteral("S&eleciona Lote"), QKeySequence(Qt::Key_F9));
    PrximoLote1 = item(menu, this, "PrximoLote1", QStringLiteral("&Próximo Lote"), QKeySequence(Qt::Key_F10));
    SegundaVia1 = item(menu, this, "SegundaVia1", QStringLiteral("Segunda Via"), QKeySequence(Qt::Key_F11));
    DigitarLote1 = item(menu, this, "DigitarLote1", QStringLiteral("Digitar Lote"), QKeySequence(Qt::Key_F12));
    GeraPeso1 = item(menu, this, "GeraPeso1", QStringLiteral("Gera Peso"), QKeySequence(Qt::SHIFT | Qt::Key_F12));

    // The factor items are not in the menu: only their keys reach them.
    for (int atalho = 1; atalho <= AtalhosFator::quantidade; ++atalho) {
        // Shortcuts are numbered from 1 while the list counts from 0: with Atalhos empty at the
        // start, shortcut 1 is Atalhos[0]. addAction() on the form is what makes the key work, as
        // no menu holds these actions.
        auto *acao = new QAction(AtalhosFator::nomeAtalho(atalho), this);
        acao->setObjectName(AtalhosFator::nomeAtalho(atalho));
        acao->setShortcut(QKeySequence(AtalhosFator::teclaAtalho(atalho)));
        acao->setShortcutContext(Qt::WindowShortcut);
        addAction(acao);
        Atalhos << acao;
    }
}

// Sets the window title and the captions that are not fixed at creation. It can run again at any
// time after construction, as it replaces texts and creates nothing.
void TCF_PesagemAbateDetalhe::retranslateUi()
{
    TF_DetailGrid5::retranslateUi();
    // SpeedButton1 stands for the whole window: while it is null, only the base's texts are set.
    // Once criaComandos() has made it, the code below also uses controls from the later steps, so
    // no call may come between that step and the end of construction.
    if (!SpeedButton1)
        return;
    setWindowTitle(QStringLiteral("Detalhes da Pesagem da Carcaça "));
    SpeedButton1->setText(QStringLiteral("&Abrir Pesagem"));
    SpeedButton2->setText(QStringLiteral("&Estornar"));
    SpeedButton2->setToolTip(QStringLiteral("Estorna a ultima Pesagem"));
    btnGraxaria->setText(QStringLiteral("Gra&xaria"));
    SpeedButton4->setText(QStringLiteral("&Totalizar Lote"));
    SpeedButton11->setText(QStringLiteral("&Imprimir Romaneio"));
    btnSegundaVia->setText(QStringLiteral("<F11> Segunda &Via"));
    btnCarregarGRF->setText(QStringLiteral("&Carregar GRF"));
    SpeedButton3->setText(QStringLiteral("&Configurar Balança"));
    SpeedButton6->setText(QStringLiteral("&Configurar &Leitor"));
    // The key in the caption is only text. The key itself belongs to the menu action made in
    // criaMenu(), so changing it means editing both places; the same goes for F10, F11 and F12.
    bSelecionaLote->setText(QStringLiteral("<F9> S&eleciona Lote"));
    SpeedButton8->setText(QStringLiteral("<F10> &Próximo Lote"));
    bDigitarLote->setText(QStringLiteral("<F12> &Digitar Lote"));
    CheckBox2->setText(QStringLiteral("&Pesagem Automática"));
    b_Liga->setText(QStringLiteral("Liga"));
    // Alt+M comes from the & before the M, so the caption's hint and its mnemonic must change
    // together. Qt does not fire a mnemonic of a hidden control, so the key works once the box is
    // shown.
    chkManterMesmaClassificacao->setText(QStringLiteral("&Mesma Classificação para Carcaça #2 (ALT+M)"));
    pnlResumoLote->setTitle(QString());
}
