/*
 * Connects the widgets laid out by the base class to the station's controller, m_estacao, and
 * leaves the weighing decisions to it. The constructor hands over the helpers, runs FormCreate,
 * then binds the data sets and connects the commands. From there clicks, menu items and keys go
 * down as calls on m_estacao or its services, while models and signals bring data back to the
 * grids and labels. eventFilter and changeEvent turn keys, focus and window activation into
 * station calls, and both ways of closing meet in fecha.
 */
#include "TF_PesagemAbateDetalhe.h"

#include "ControlesEstacao.h"
#include "DBEdit.h"
#include "DBLookupComboBox.h"
#include "ExceptionGuard.h"
#include "TDataModule_Library.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace C = ControlesEstacao;
using Comando = EstacaoPesagem::Comando;

// Members are initialised in the order the class declares them, not in the order of this list.
// m_tela must therefore stay declared before m_estacao, and m_estacao before m_paginas,
// m_impressao and m_graxaria, which are built from it.
TF_PesagemAbateDetalhe::TF_PesagemAbateDetalhe(ListaLotesEstacao &lista, QWidget *parent)
    : TCF_PesagemAbateDetalhe(parent), m_tela(this), m_estacao(TDataModule_Library::current(), m_tela, lista, this),
      m_paginas(m_estacao.contexto()), m_impressao(m_estacao.contexto(), m_estacao.etapa()), m_graxaria(m_estacao, lista, this)
{
    m_impressao.setRelatoriosPagina(&m_paginas);
    m_estacao.setImpressao(&m_impressao);
    m_estacao.setGraxaria(&m_graxaria);
    // Runs after the helpers are handed over and before ligaComandos, so a widget changed in here
    // does not come back as a command through those connections.
    m_estacao.FormCreate();
    ligaDados();
    ligaComandos();
}

TF_PesagemAbateDetalhe::~TF_PesagemAbateDetalhe() = default;

void TF_PesagemAbateDetalhe::abreModal(QWidget *lista, ListaLotesEstacao &lotes)
{
    // The station lives on the stack for the length of exec, so the call blocks until the form
    // closes, and lotes has to outlive it.
    TF_PesagemAbateDetalhe estacao(lotes, lista);
    estacao.setWindowState(Qt::WindowMaximized);
    estacao.exec();
}

void TF_PesagemAbateDetalhe::ligaDados()
{
    ConsultasEstacao &c = m_estacao.consultas();
    const QString descricao = QStringLiteral("DESCRICAO");
    // Species, typification, breed, age, market and occurrence use one data set for both sides, so
    // a change to one of those sets concerns two selectors. Destination, quality and address have
    // a separate BD2 set for side 2.
    const QList<QPair<DBLookupComboBox *, LookupDataSet *>> seletores = {
        {DBLookupComboBox1, &c.Q_Especie},        {DBLookupComboBox2, &c.Q_SiglaTipificacao},
        {DBLookupComboBox3, &c.Q_QualidadeCarcaca}, {DBLookupComboBox4, &c.Q_Enderecamento},
        {DBLookupComboBox5, &c.Q_TipificacaoCarcaca}, {cmbRaca, &c.Q_Raca},
        {cmbIdade, &c.Q_Idade},                   {cmbMercado, &c.Q_Mercado},
        {cmbOcorrencia, &c.Q_Ocorrencia},         {cmbGeneroB, &c.Q_Especie},
        {cmbDestinoB, &c.Q_SiglaTipificacaoBD2},  {cmbTipificacaoB, &c.Q_TipificacaoCarcaca},
        {cmbQualidadeB, &c.Q_QualidadeCarcacaBD2}, {cmdEnderecoBD2, &c.Q_EnderecamentoBD2},
        {cmbRacaB, &c.Q_Raca},                    {cmbIdadeB, &c.Q_Idade},
        {cmbMercadoB, &c.Q_Mercado},              {cmbOcorrenciaB, &c.Q_Ocorrencia}};
    for (const auto &[combo, dados] : seletores)
        combo->bind(dados, descricao);

    PrincipalPesagem &principal = m_estacao.Q_Principal();
    grdCarcacas->setModel(&principal);
    DBEdit1->bind(&principal, QStringLiteral("Número Carcaça1"));
    DBEdit2->bind(&principal, QStringLiteral("Peso"));
    DBEdit3->bind(&principal, QStringLiteral("Número Carcaça2"));
    DBEdit4->bind(&principal, QStringLiteral("Peso2"));
    // Only the operator's columns, at their widths; the header panels follow.
    const auto colunas = [this, &principal] {
        // colunaGrade returns null for a column the operator is not meant to see; that null hides
        // it, and the others take their width from the entry.
        for (int coluna = 0; coluna < principal.columnCount(); ++coluna) {
            const PrincipalPesagem::ColunaGrade *c = principal.colunaGrade(coluna);
            grdCarcacas->setColumnHidden(coluna, !c);
            if (c)
                grdCarcacas->setColumnWidth(coluna, c->largura);
        }
    };
    // Slots run in the order they were connected: the columns are hidden and sized first, and the
    // header panels are then measured against the new widths. Swapped, the panels would be placed
    // by the old ones.
    connect(&principal, &QAbstractItemModel::modelReset, this, colunas);
    connect(&principal, &QAbstractItemModel::modelReset, this, &TF_PesagemAbateDetalhe::posicionaCabecalhos);
    connect(grdCarcacas->horizontalHeader(), &QHeaderView::sectionResized, this,
            &TF_PesagemAbateDetalhe::posicionaCabecalhos);
    posicionaCabecalhos();

    // The summary grids show their data sets; the averages grid the species'.
    // Each shows only its data set's chosen columns.
    for (const ResumosEstacao::Grade &g : m_estacao.resumos().grades()) {
        auto *grade = findChild<QTableView *>(QString::fromLatin1(g.nome));
        if (!grade)
            continue;
        grade->setModel(g.dados);
        grade->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        grade->horizontalHeader()->setStretchLastSection(true);
        // The lambda runs again at later resets, when g is long gone, so it keeps its own copies
        // of both pointers. The direct call after the connect covers the columns that exist
        // already.
        const auto escondeColunas = [grade, dados = g.dados] {
            for (int coluna = 0; coluna < dados->columnCount(); ++coluna)
                grade->setColumnHidden(coluna, !dados->campoVisivel(coluna));
        };
        connect(g.dados, &QAbstractItemModel::modelReset, grade, escondeColunas);
        escondeColunas();
    }

    ExceptionGuard::connect(&m_estacao.atalhosFator(), &AtalhosFator::indicadorAlterado, this,
                            [this](bool visivel, const QString &texto) {
                                Label28->setText(texto);
                                Label28->setVisible(visivel);
                            });
}

void TF_PesagemAbateDetalhe::posicionaCabecalhos()
{
    // "Carcaça #1" starts 15 pixels after the first column and spans the
    // next four; "Carcaça #2" starts 2 pixels after it and spans four more.
    const QHeaderView *titulos = grdCarcacas->horizontalHeader();
    // With nine columns, the first 100 wide and the others 60, inicio is 100 + 15 = 115 and
    // largura(1) is 3 + 4 * 60 = 243. The second panel then starts at 115 + 243 + 2 = 360 and is
    // also 243 wide. Hidden sections have size 0 and add nothing. With too few columns, the fixed
    // 100 and 300 stand in.
    const auto largura = [titulos](int primeira) {
        int soma = 3;
        for (int coluna = primeira; coluna < primeira + 4 && coluna < titulos->count(); ++coluna)
            soma += titulos->sectionSize(coluna);
        return soma;
    };
    const int inicio = (titulos->count() > 0 ? titulos->sectionSize(0) : 100) + 15;
    const int largura1 = titulos->count() > 4 ? largura(1) : 300;
    lblCabecalhoCarcaca1->setGeometry(inicio, 0, largura1, lblCabecalhoCarcaca1->height());
    const int largura2 = titulos->count() > 8 ? largura(5) : 300;
    lblCabecalhoCarcaca2->setGeometry(inicio + largura1 + 2, 0, largura2, lblCabecalhoCarcaca2->height());
}

void TF_PesagemAbateDetalhe::ligaComandos()
{
    const QList<QPair<QAbstractButton *, Comando>> botoes = {
        {SpeedButton1, Comando::AbrirPesagem},     {SpeedButton2, Comando::Estornar},
        {btnGraxaria, Comando::Graxaria},          {SpeedButton4, Comando::TotalizarLote},
        {SpeedButton11, Comando::ImprimirRomaneio}, {btnSegundaVia, Comando::SegundaVia},
        {SpeedButton3, Comando::ConfigurarBalanca}, {SpeedButton6, Comando::ConfigurarLeitor},
        {bSelecionaLote, Comando::SelecionaLote},  {SpeedButton8, Comando::ProximoLote},
        {bDigitarLote, Comando::DigitarLote},      {btnCarregarGRF, Comando::CarregarGRF}};
    // The command is copied into each lambda because the list is local and gone when ligaComandos
    // returns; the loops below do the same.
    for (const auto &[botao, comando] : botoes)
        ExceptionGuard::connect(botao, &QAbstractButton::clicked, this, [this, c = comando] { m_estacao.comando(c); });

    const QList<QPair<QAction *, Comando>> itens = {{SelecionaLote1, Comando::SelecionaLote},
                                                   {PrximoLote1, Comando::ProximoLote},
                                                   {SegundaVia1, Comando::SegundaVia},
                                                   {DigitarLote1, Comando::DigitarLote}};
    // These items go through atalho, while the buttons for the same four commands go through
    // comando, so a change in one path does not reach the other.
    for (const auto &[acao, comando] : itens)
        ExceptionGuard::connect(acao, &QAction::triggered, this, [this, c = comando] { m_estacao.atalho(c); });

    const QList<QPair<QAction *, QString>> focos = {
        {Genero1, C::Especie},        {GeneroAlt1, C::Especie},          {Destino1, C::Destino},
        {DestinoAlt1, C::Destino},    {Tipificacao1, C::TipificacaoCarcaca}, {TipificacaoAlt1, C::TipificacaoCarcaca},
        {Qualidade1, C::Qualidade},   {QualidadeAlt1, C::Qualidade},     {Peso11, C::Peso1},
        {Peso21, C::Peso2},           {Enderecamento1, C::Enderecamento}, {EnderecamentoAlt1, C::Enderecamento},
        {Raca1, C::Raca},             {Idade1, C::Idade},                {Mercado1, C::Mercado},
        {Ocorrencia1, C::Ocorrencia}};
    for (const auto &[acao, controle] : focos)
        ExceptionGuard::connect(acao, &QAction::triggered, this, [this, c = controle] { m_estacao.vaiPara(c); });

    ExceptionGuard::connect(GeraPeso1, &QAction::triggered, this, [this] { m_estacao.geraPeso(); });
    // A port of the simultaneous label printers, typed or chosen.
    for (QComboBox *combo : {CbImpressora1, CbImpressora2}) {
        // lineEdit() is null on a combo box that is not editable, so both boxes must be made
        // editable before this runs. Choosing and then leaving the field can call the handler
        // twice for one port.
        ExceptionGuard::connect(combo, &QComboBox::activated, this, [this] { m_estacao.impressoraSimultaneaAlterada(); });
        ExceptionGuard::connect(combo->lineEdit(), &QLineEdit::editingFinished, this,
                                [this] { m_estacao.impressoraSimultaneaAlterada(); });
    }
    ExceptionGuard::connect(btnOkClassificacao, &QPushButton::clicked, this, [this] { m_estacao.okAguardaClassificacao(); });
    // The classification: the side-2 check box and the side tabs.
    ExceptionGuard::connect(chkManterMesmaClassificacao, &QCheckBox::clicked, this, [this] {
        // Hooked to clicked, which a setChecked from code does not emit, so only the operator's
        // own click gets here. currentChanged below differs: it also fires when code switches the
        // tab.
        m_estacao.etapa().emSequencia(C::MesmaClassificacao,
                                      [this] { m_estacao.servicos().classificacao->aplicaMesmaClassificacao(); });
    });
    ExceptionGuard::connect(pgcClassificacao, &QTabWidget::currentChanged, this, [this] {
        m_estacao.etapa().emSequencia(C::Abas, [this] { m_estacao.servicos().classificacao->mudaAba(); });
    });
    // The address selectors: the chamber line follows the address chosen.
    const QList<QPair<DBLookupComboBox *, QString>> enderecos = {{DBLookupComboBox4, C::Enderecamento},
                                                                 {cmdEnderecoBD2, C::EnderecamentoB}};
    for (const auto &[seletor, controle] : enderecos)
        ExceptionGuard::connect(seletor, &DBLookupComboBox::listaFechada, this,
                                [this, c = controle] { m_estacao.listaEnderecoFechada(c); });
    // toggled, here and for b_Liga, fires on a change made by code as well, so setting either box
    // from elsewhere also switches its mode. Setting the state it already has does nothing.
    ExceptionGuard::connect(CheckBox2, &QCheckBox::toggled, this,
                            [this](bool marcado) { m_estacao.setPesagemAutomatica(marcado); });
    // The file-mode switch, turned by the operator.
    ExceptionGuard::connect(b_Liga, &QCheckBox::toggled, this, [this](bool ligado) {
        AquisicaoEstacao &aquisicao = *m_estacao.contexto().servicos.aquisicao;
        if (ligado)
            aquisicao.ligaArquivo();
        else
            aquisicao.desligaArquivo();
    });
    m_estacao.aquisicao().setBipe([](bool) { QApplication::beep(); });
    // List positions start at 0 and factor items at 1: Atalhos[0] calls atalhoFator(1).
    for (int i = 0; i < Atalhos.size(); ++i)
        ExceptionGuard::connect(Atalhos[i], &QAction::triggered, this, [this, n = i + 1] { m_estacao.atalhoFator(n); });
}

void TF_PesagemAbateDetalhe::FormShow()
{
    m_estacao.FormShow();
    ajustaFaixaResumos();
}

void TF_PesagemAbateDetalhe::ajustaFaixaResumos()
{
    // The last visible summary panel fills the strip; the sex panel, when
    // another comes after it, keeps 370 pixels.
    QWidget *const paineis[] = {pnlClassificacao, pnlTipificacao, pnlEspecie, pnlSexo, pnlNomenclatura};
    // isHidden reports a panel's own setting, whereas isVisible would also be false for each panel
    // while the window is not on screen yet.
    QWidget *ultimo = nullptr;
    for (QWidget *painel : paineis)
        if (!painel->isHidden())
            ultimo = painel;
    auto *faixa = qobject_cast<QBoxLayout *>(pnlClassificacao->parentWidget()->layout());
    if (faixa)
        faixa->setStretchFactor(grdMedia, 0);
    // If classification, sex and nomenclature show, nomenclature is last and gets stretch 1, and
    // sex is held at 370. Hide nomenclature and sex becomes last: it gets the stretch and loses
    // its fixed width.
    for (QWidget *painel : paineis) {
        if (faixa)
            faixa->setStretchFactor(painel, painel == ultimo ? 1 : 0);
        if (painel == pnlSexo && painel != ultimo) {
            painel->setFixedWidth(370);
        } else {
            // setFixedWidth sets minimum and maximum alike, so both are released; otherwise the
            // sex panel would stay at 370 after becoming the last one.
            painel->setMinimumWidth(0);
            painel->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }
}

void TF_PesagemAbateDetalhe::changeEvent(QEvent *event)
{
    TCF_PesagemAbateDetalhe::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // The control that holds the window's focus, also while the window is
    // inactive (the focus then moves without focus events).
    const QString focado = focusWidget() ? focusWidget()->objectName() : QString();
    if (isActiveWindow()) {
        // The station first learns which control holds the focus now and only then runs
        // FormActivate. The name is empty if no control has it.
        ExceptionGuard::run([&] {
            m_estacao.janelaAtivada(focado);
            m_estacao.FormActivate();
        });
    } else {
        ExceptionGuard::run([&] { m_estacao.janelaDesativada(focado); });
    }
}

bool TF_PesagemAbateDetalhe::fecha()
{
    // A close passes here twice: QDialog's closeEvent calls reject on a visible dialog, and reject
    // calls fecha again. The flag makes the second pass answer true without asking the operator or
    // running FormClose again.
    if (m_fechada)
        return true;
    if (!m_estacao.FormCloseQuery())
        return false;
    m_fechada = true;
    m_estacao.FormClose();
    return true;
}

void TF_PesagemAbateDetalhe::closeEvent(QCloseEvent *event)
{
    bool pode = false;
    // pode stays false unless fecha returns true, so a refusal leaves the window open.
    ExceptionGuard::run([&] { pode = fecha(); });
    if (!pode) {
        event->ignore();
        return;
    }
    TCF_PesagemAbateDetalhe::closeEvent(event);
}

void TF_PesagemAbateDetalhe::reject()
{
    bool pode = false;
    ExceptionGuard::run([&] { pode = fecha(); });
    if (pode)
        TCF_PesagemAbateDetalhe::reject();
}

QAction *TF_PesagemAbateDetalhe::atalhoFatorDaTecla(QEvent *event, QObject *watched) const
{
    if ((event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) || !isVisible())
        return nullptr;
    QWidget *focado = QApplication::focusWidget();
    // A key press that a control ignores is offered to its parents in turn. Accepting it only at
    // the focus widget makes one key count once, and the window test leaves out fields of other
    // dialogs.
    if (!focado || watched != focado || focado->window() != this)
        return nullptr;
    const QKeySequence tecla(static_cast<QKeyEvent *>(event)->keyCombination());
    for (QAction *acao : Atalhos)
        if (acao->shortcut() == tecla)
            return acao;
    return nullptr;
}

bool TF_PesagemAbateDetalhe::eventFilter(QObject *watched, QEvent *event)
{
    // The factor keys belong to the station from every field: an editor
    // would claim Ctrl+A and Ctrl+Z as select-all and undo, so the field
    // is told it takes the key and its key press runs the factor item.
    if (QAction *atalho = atalhoFatorDaTecla(event, watched)) {
        // Ctrl+A arrives first as ShortcutOverride, which is accepted without triggering so that
        // Qt sends it on as a key press instead of firing the shortcut. The KeyPress that follows
        // triggers the item, once.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            atalho->trigger();
        return true;
    }
    // The form sees every event of its controls first (key preview).
    if (event->type() == QEvent::KeyPress && isVisible()) {
        // The scanner's keys, seen once, where they are delivered.
        auto *tecla = static_cast<QKeyEvent *>(event);
        QWidget *focado = QApplication::focusWidget();
        const bool destino = focado ? watched == focado : watched == this;
        const bool simples = !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // Arrows and function keys carry no text and drop out here, while Enter carries one
        // character and goes through. Shift is not among the excluded modifiers, so capitals count
        // too.
        if (destino && simples && tecla->text().size() == 1 && (!focado || focado->window() == this)) {
            LeitorCodigoBarrasTeclado::Tecla resultado;
            ExceptionGuard::run([&] { resultado = m_estacao.FormKeyPress(tecla->text().at(0)); });
            // Either flag ends the event: the field does not receive the character, and teclaCampo
            // further down does not see it.
            if (resultado.engolida || resultado.semEnterDoFormulario)
                return true;
        }
    }
    // Leaving a classification selector.
    if (event->type() == QEvent::FocusOut && qobject_cast<DBLookupComboBox *>(watched) && isVisible()) {
        const QString seletor = watched->objectName();
        ExceptionGuard::run([&] {
            m_estacao.etapa().emSequencia(QStringLiteral("sai ") + seletor,
                                          [this, seletor] { m_estacao.servicos().classificacao->saiSeletor(seletor); });
        });
    }
    // The weight and tare fields drive the registration of the sides.  The
    // window losing or getting back the activation (a dialog over it) and
    // pop-ups move no field: the activation change tells the station what
    // moved meanwhile.
    const bool focoDeJanela = (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        && (static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason
            || static_cast<QFocusEvent *>(event)->reason() == Qt::PopupFocusReason);
    // DBEdit2 and DBEdit4 report entry, exit and single characters under their object names, which
    // must be the names the station knows. NumEdit1 reports only its exit, with the tare as a
    // number; an empty field gives 0.
    if ((watched == DBEdit2 || watched == DBEdit4 || watched == NumEdit1) && !focoDeJanela) {
        const QString campo = watched->objectName();
        bool usada = false;
        ExceptionGuard::run([&] {
            if (event->type() == QEvent::FocusIn && watched != NumEdit1)
                m_estacao.entraCampo(campo);
            else if (event->type() == QEvent::FocusOut && watched == NumEdit1)
                m_estacao.saiTara(NumEdit1->text().toDouble());
            else if (event->type() == QEvent::FocusOut)
                m_estacao.saiCampo(campo);
            else if (event->type() == QEvent::KeyPress && watched != NumEdit1) {
                const auto *tecla = static_cast<QKeyEvent *>(event);
                if (tecla->text().size() == 1)
                    usada = m_estacao.teclaCampo(campo, tecla->text().at(0));
            }
        });
        // Only a key the station has used is withheld from the field. Focus events go on to the
        // base class even after being reported.
        if (usada)
            return true;
    }
    return TCF_PesagemAbateDetalhe::eventFilter(watched, event);
}
