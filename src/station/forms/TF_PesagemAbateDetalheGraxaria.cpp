/*
 * Builds the badge window and forwards its input to a PesagemGraxaria controller, which is handed
 * this form as its TelaGraxaria to read and write the badge field. Buttons, shortcuts, the check
 * box and Enter in the field each lead to a controller call or to closing the window. The first
 * show starts the controller with FormShow, and done() ends it with FormClose before the dialog
 * itself finishes.
 */
#include "TF_PesagemAbateDetalheGraxaria.h"

#include "ExceptionGuard.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

// The controller receives *this while the control pointers are still null, so its constructor must
// not call the TelaGraxaria methods; they can be used once the body below has created the widgets.
TF_PesagemAbateDetalheGraxaria::TF_PesagemAbateDetalheGraxaria(EstacaoPesagem &estacao, QWidget *parent)
    : TF_Single_Form5(parent), m_controlador(estacao, *this)
{
    setObjectName(QStringLiteral("F_PesagemAbateDetalheGraxaria"));
    setWindowTitle(PesagemGraxaria::caption());

    // "<F9> &Grava" before "<F12> &Sair".
    B_Grava = addToolButton(QStringLiteral("B_Grava"), QSize(90, 26));
    B_Grava->setText(QStringLiteral("<F9> &Grava"));
    B_Grava->setToolTip(QStringLiteral("Gravar a graxaria do crachá"));
    if (QAction *sair = toolButtonAction(B_Sair))
        ToolBar1->insertAction(sair, toolButtonAction(B_Grava));
    B_Sair->setFixedSize(90, 26);
    B_Sair->setText(QStringLiteral("<F12> &Sair"));

    Label1 = new QLabel(QStringLiteral("Crachá Identificador"), clientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    EditCracha = new QLineEdit(clientArea());
    EditCracha->setObjectName(QStringLiteral("EditCracha"));
    Label1->setBuddy(EditCracha);
    // Enlarged relative to the field's own font, so a 9-point default becomes 15-point bold.
    QFont fonte = EditCracha->font();
    fonte.setPointSize(fonte.pointSize() + 6);
    fonte.setBold(true);
    EditCracha->setFont(fonte);
    CheckBoxManual = new QCheckBox(QStringLiteral("<F2> Manual"), clientArea());
    CheckBoxManual->setObjectName(QStringLiteral("CheckBoxManual"));
    auto *grade = new QGridLayout(clientArea());
    grade->addWidget(Label1, 0, 0);
    grade->addWidget(EditCracha, 1, 0);
    grade->addWidget(CheckBoxManual, 1, 1);
    // The field's column and the empty row 2 take the spare space, which keeps both rows at the
    // top when the window grows.
    grade->setColumnStretch(0, 1);
    grade->setRowStretch(2, 1);

    // An action's shortcut works only once the action belongs to a widget, hence addAction. With
    // the window context it fires wherever the focus is inside this window.
    const auto atalho = [this](const char *nome, Qt::Key tecla) {
        auto *acao = new QAction(this);
        acao->setObjectName(QString::fromLatin1(nome));
        acao->setShortcut(QKeySequence(tecla));
        acao->setShortcutContext(Qt::WindowShortcut);
        addAction(acao);
        return acao;
    };
    Grava1 = atalho("Grava1", Qt::Key_F9);
    Manual1 = atalho("Manual1", Qt::Key_F2);
    Sair2 = atalho("Sair2", Qt::Key_F12);
    ExceptionGuard::connect(B_Grava, &QToolButton::clicked, this, [this] { m_controlador.grava(); });
    ExceptionGuard::connect(Grava1, &QAction::triggered, this, [this] { m_controlador.grava(); });
    // F2 asks the controller to toggle, while the check box below passes on the state it has just
    // taken.
    ExceptionGuard::connect(Manual1, &QAction::triggered, this, [this] { m_controlador.alternaManual(); });
    ExceptionGuard::connect(Sair2, &QAction::triggered, this, [this] { close(); });
    ExceptionGuard::connect(CheckBoxManual, &QCheckBox::toggled, this, [this](bool marcado) { m_controlador.setManual(marcado); });

    mostraManual(false);
    resize(440, 150);
}

TF_PesagemAbateDetalheGraxaria::~TF_PesagemAbateDetalheGraxaria() = default;

bool TF_PesagemAbateDetalheGraxaria::crachaFocado() const
{
    return EditCracha->hasFocus();
}

QString TF_PesagemAbateDetalheGraxaria::cracha() const
{
    return EditCracha->text();
}

void TF_PesagemAbateDetalheGraxaria::escreveCracha(const QString &texto)
{
    EditCracha->setText(texto);
}

// Shows the mode without deciding it. Outside manual mode the field is grey and refuses typing,
// yet escreveCracha can still fill it, since read-only does not affect setText.
void TF_PesagemAbateDetalheGraxaria::mostraManual(bool manual)
{
    // Without the blocker, setChecked would emit toggled and call the controller's setManual again
    // from inside its own update.
    const QSignalBlocker bloqueio(CheckBoxManual);
    CheckBoxManual->setChecked(manual);
    EditCracha->setReadOnly(!manual);
    QPalette cores = EditCracha->palette();
    cores.setColor(QPalette::Base, manual ? QColor(Qt::white) : QColor(Qt::lightGray));
    EditCracha->setPalette(cores);
    // Entering manual mode starts from an empty field; leaving it keeps the text already there.
    if (manual)
        EditCracha->clear();
}

void TF_PesagemAbateDetalheGraxaria::focaCracha()
{
    EditCracha->setFocus();
}

void TF_PesagemAbateDetalheGraxaria::showEvent(QShowEvent *event)
{
    TF_Single_Form5::showEvent(event);
    // A window can receive more than one show event. The flag is set before FormShow runs, so a
    // later or nested show does not start the controller twice.
    if (m_mostrada)
        return;
    m_mostrada = true;
    ExceptionGuard::run([this] { m_controlador.FormShow(); });
}

// QDialog's accept and reject both end here, so one override covers the ways of finishing the
// dialog.
void TF_PesagemAbateDetalheGraxaria::done(int resultado)
{
    m_controlador.FormClose();
    TF_Single_Form5::done(resultado);
}

bool TF_PesagemAbateDetalheGraxaria::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == EditCracha) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        // Return is the main key and Enter the keypad's. Returning true consumes the key, so
        // neither the field nor the base form handles it.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            ExceptionGuard::run([this] { m_controlador.teclaEnter(); });
            return true;
        }
    }
    return TF_Single_Form5::eventFilter(watched, event);
}
