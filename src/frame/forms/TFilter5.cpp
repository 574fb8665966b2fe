/*
 * Gives the dialog two buttons that end it through one shared lambda, which differs only in the
 * result code handed to done().
 */
#include "TFilter5.h"

#include "ExceptionGuard.h"

#include <QToolButton>

TFilter5::TFilter5(QWidget *parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("Filter5"));
    setKeyPreview(KeyPreview::Filter);
    B_OK = addToolButton(QStringLiteral("B_OK"), QSize(67, 25));
    B_Cancela = addToolButton(QStringLiteral("B_Cancela"), QSize(67, 25));
    const auto closeWith = [this](int result) {
        // Taking the focus away first lets the field being edited run its focus-out handling
        // before the dialog ends.
        if (QWidget *focused = focusWidget())
            focused->clearFocus();
        done(result);
    };
    ExceptionGuard::connect(B_OK, &QToolButton::clicked, this, [closeWith] { closeWith(QDialog::Accepted); });
    ExceptionGuard::connect(B_Cancela, &QToolButton::clicked, this, [closeWith] { closeWith(QDialog::Rejected); });
    retranslateUi();
}

void TFilter5::retranslateUi()
{
    TF_Global_Form5::retranslateUi();
    // A call made before the buttons exist sets only the base form's texts.
    if (!B_OK)
        return;
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
}
