/*
 * Asks whether a carcass out of order is to be weighed anyway and reduces the answer to one bool.
 * The tick on chkCiente unlocks btnProsseguir, whose click is the one place that sets
 * pesarForaDeSequencia to true. confirma reads that flag and not the result of exec, so closing
 * the dialog by another route, such as Esc, counts as a refusal.
 */
#include "TF_ConfirmaCarcacaForaSequencia.h"

#include "ExceptionGuard.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *painel(const QString &texto, const char *cor, QWidget *pai)
{
    auto *label = new QLabel(texto, pai);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumSize(180, 90);
    QFont fonte = label->font();
    fonte.setPointSize(36);
    fonte.setBold(true);
    label->setFont(fonte);
    // Background and text colour are fixed together, so the number keeps its contrast whatever
    // palette the application uses. cor goes into the style sheet as it stands and must be a
    // colour that syntax accepts.
    label->setStyleSheet(QStringLiteral("background-color: %1; color: black;").arg(QLatin1String(cor)));
    return label;
}

} // namespace

TF_ConfirmaCarcacaForaSequencia::TF_ConfirmaCarcacaForaSequencia(const QString &esperada, const QString &naBalanca,
                                                                 QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), carcacaEsperada(esperada), carcacaNaBalanca(naBalanca)
{
    setObjectName(QStringLiteral("F_ConfirmaCarcacaForaSequencia"));
    setStyleSheet(QStringLiteral("QDialog { background-color: white; border: 1px solid gray; }"));
    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Carcaça fora de Sequência!"), this);
    QFont fonte = titulo->font();
    fonte.setPointSize(18);
    fonte.setBold(true);
    titulo->setFont(fonte);
    titulo->setAlignment(Qt::AlignCenter);
    layout->addWidget(titulo);

    auto *grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Carcaça esperada"), this), 0, 0, Qt::AlignCenter);
    grade->addWidget(new QLabel(QStringLiteral("Carcaça na balança"), this), 0, 1, Qt::AlignCenter);
    lblEsperada = painel(carcacaEsperada, "#3cb371", this);
    lblEsperada->setObjectName(QStringLiteral("pnlCarcacaEsperada"));
    lblNaBalanca = painel(carcacaNaBalanca, "#ffb6b6", this);
    lblNaBalanca->setObjectName(QStringLiteral("pnlCarcacaNaBalanca"));
    grade->addWidget(lblEsperada, 1, 0);
    grade->addWidget(lblNaBalanca, 1, 1);
    layout->addLayout(grade);

    chkCiente = new QCheckBox(QStringLiteral("Estou Ciente que a sequência apresentada está correta."), this);
    chkCiente->setObjectName(QStringLiteral("chkCiente"));
    layout->addWidget(chkCiente);

    auto *botoes = new QHBoxLayout;
    btnCorrigir = new QPushButton(QStringLiteral("Corrigir"), this);
    btnCorrigir->setObjectName(QStringLiteral("btnCorrigir"));
    btnProsseguir = new QPushButton(QStringLiteral("Prosseguir"), this);
    btnProsseguir->setObjectName(QStringLiteral("btnProsseguir"));
    // Disabled by hand because toggled fires only on a change: the box opens unticked and sends
    // nothing that would set the button.
    btnProsseguir->setEnabled(false);
    botoes->addStretch();
    botoes->addWidget(btnCorrigir);
    botoes->addWidget(btnProsseguir);
    layout->addLayout(botoes);

    ExceptionGuard::connect(chkCiente, &QCheckBox::toggled, this,
                            [this](bool marcado) { btnProsseguir->setEnabled(marcado); });
    ExceptionGuard::connect(btnProsseguir, &QPushButton::clicked, this, [this] {
        pesarForaDeSequencia = true;
        accept();
    });
    ExceptionGuard::connect(btnCorrigir, &QPushButton::clicked, this, [this] {
        pesarForaDeSequencia = false;
        reject();
    });
    // A click on either panel ticks the box as well.
    lblEsperada->installEventFilter(this);
    lblNaBalanca->installEventFilter(this);
}

bool TF_ConfirmaCarcacaForaSequencia::eventFilter(QObject *watched, QEvent *event)
{
    // toggle flips the box, so a second click on a panel takes the tick back and, through the
    // toggled connection, disables btnProsseguir again. The event is still passed on to the base
    // class.
    if (event->type() == QEvent::MouseButtonRelease && (watched == lblEsperada || watched == lblNaBalanca))
        chkCiente->toggle();
    return QDialog::eventFilter(watched, event);
}

bool TF_ConfirmaCarcacaForaSequencia::confirma(const QString &esperada, const QString &naBalanca, QWidget *parent)
{
    TF_ConfirmaCarcacaForaSequencia dialogo(esperada, naBalanca, parent);
    ExceptionGuard::run([&] { dialogo.exec(); });
    // Read while dialogo is still in scope; without a click on btnProsseguir it holds its initial
    // false.
    return dialogo.pesarForaDeSequencia;
}
