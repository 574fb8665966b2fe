/*
 * Shows messages, questions and errors to the operator through Qt message boxes and the two helper
 * dialogs. A warning is posted to the event loop and its box lives on by itself, while message and
 * ask block in exec() until the operator answers.
 */
#include "WidgetOperatorUi.h"

#include "TF_Erro.h"
#include "TF_MensagemPadrao.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {
// The final return covers a value outside the four cases, which gives a box with no icon.
QMessageBox::Icon boxIcon(OperatorUi::Icon icon)
{
    switch (icon) {
    case OperatorUi::Icon::Information: return QMessageBox::Information;
    case OperatorUi::Icon::Warning: return QMessageBox::Warning;
    case OperatorUi::Icon::Error: return QMessageBox::Critical;
    case OperatorUi::Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}
} // namespace

void WidgetOperatorUi::warn(const QString &text, const QString &caption)
{
    // Queued: the caller (a device event) goes on at once.
    QTimer::singleShot(0, qApp, [text, caption] {
        // The parent is the window active when the box appears, not when warn was called.
        auto *box = new QMessageBox(QMessageBox::Warning, caption, screenText(text), QMessageBox::Ok, QApplication::activeWindow());
        box->setObjectName(QStringLiteral("WarnBox"));
        // Nobody keeps a pointer to the box, so it must delete itself on closing.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
    });
}

void WidgetOperatorUi::message(const QString &text, const QString &caption, Icon icon)
{
    QMessageBox box(boxIcon(icon), caption, screenText(text), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool WidgetOperatorUi::ask(const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::Question, caption, screenText(text), QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    // Enter pressed without thinking therefore answers No, and so does closing the box with Esc.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void WidgetOperatorUi::showError(const std::exception &error)
{
    m_errorForm.Translate(nullptr, error);
}

void WidgetOperatorUi::standardMessage(const QString &text, int fontSize, bool errorSound)
{
    MensagemPadrao(text, fontSize, errorSound);
}
