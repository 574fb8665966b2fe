/*
 * Shows a message in a fixed-size modal dialog and can sound an alert as it appears.
 * MensagemPadrao builds a dialog for each call, sets the font, text and sound flag, leaves only
 * the Ok button visible and then blocks in exec. The flag must be set before exec, because
 * showEvent reads it to start the sound.
 */
#include "TF_MensagemPadrao.h"

#include "ExceptionGuard.h"
#include "OperatorUi.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

TF_MensagemPadrao::TF_MensagemPadrao(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_MensagemPadrao"));
    setWindowTitle(tr("Mensagem"));
    // CustomizeWindowHint without the close-button hint gives a title bar that has no close
    // button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(710, 295);

    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setWordWrap(true);
    // The width is the dialog's 710 less the two side margins of 14. Of the height, 295 less
    // margins of 6 and 8 leaves 281, so 39 remain for spacing and buttons.
    lblMsg->setFixedSize(682, 242);

    btnOk = new QPushButton(tr("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnSim = new QPushButton(tr("&Sim"), this);
    btnSim->setObjectName(QStringLiteral("btnSim"));
    btnNao = new QPushButton(tr("&Não"), this);
    btnNao->setObjectName(QStringLiteral("btnNao"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 6, 14, 8);
    layout->addWidget(lblMsg, 1, Qt::AlignCenter);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSim);
    buttons->addWidget(btnNao);
    buttons->addWidget(btnOk);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    ExceptionGuard::connect(btnOk, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    // Yes and No end the dialog with their QMessageBox values, which differ from Accepted (1) and
    // Rejected (0), so exec can tell all the outcomes apart.
    ExceptionGuard::connect(btnSim, &QPushButton::clicked, this, [this] { done(int(QMessageBox::Yes)); });
    ExceptionGuard::connect(btnNao, &QPushButton::clicked, this, [this] { done(int(QMessageBox::No)); });
}

QString TF_MensagemPadrao::errorSoundFile()
{
    const QString configured = qEnvironmentVariable("ZEPRA_SOM_ERRO");
    // A variable that is set but empty counts as unset.
    return configured.isEmpty() ? QStringLiteral("c:\\work\\Erro.wav") : configured;
}

bool TF_MensagemPadrao::playErrorSound(const QString &file)
{
    try {
        // The player is started only when the file exists. True means it was launched, not that
        // the sound has finished, since a detached process is not waited for.
        if (QFileInfo::exists(file) && QProcess::startDetached(QStringLiteral("aplay"), {QStringLiteral("-q"), file}))
            return true;
    } catch (...) {
        // A failing player is not an error; the beep stands in.
    }
    QApplication::beep();
    return false;
}

void TF_MensagemPadrao::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (DisparaSomErro) {
        playErrorSound(errorSoundFile());
        // The dialog paints before the sound ends.
        QCoreApplication::processEvents();
    }
}

void MensagemPadrao(const QString &texto, int tamanhoFonte, bool disparaSomErro)
{
    TF_MensagemPadrao dialog(QApplication::activeWindow());
    QFont font = dialog.lblMsg->font();
    // Qt requires a point size greater than zero.
    font.setPointSize(tamanhoFonte);
    dialog.lblMsg->setFont(font);
    dialog.lblMsg->setText(OperatorUi::screenText(texto.trimmed()));
    dialog.DisparaSomErro = disparaSomErro;
    dialog.btnSim->hide();
    dialog.btnNao->hide();
    dialog.btnOk->show();
    dialog.exec();
}
