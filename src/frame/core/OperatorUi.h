#pragma once

#include <QString>

#include <exception>

// The one path from the module's logic to the operator.
//
// Logic layers never open a window: they call OperatorUi::current().  The
// form layer installs the implementation that shows dialogs; tests install
// one that records and answers.  warn() is for device warnings and never
// stops the caller; message() and ask() wait for the operator.
class OperatorUi
{
public:
    enum class Icon { Information, Warning, Error, Question };

    virtual ~OperatorUi() = default;

    // A warning that must not stop the caller (shown later, queued).
    virtual void warn(const QString &text, const QString &caption) = 0;
    // A message box with a single OK button.
    virtual void message(const QString &text, const QString &caption, Icon icon) = 0;
    // A Yes/No question; true for Yes.
    virtual bool ask(const QString &text, const QString &caption) = 0;
    // The standard message: a long message in large type (the font size in
    // points), on top of every window, with the error sound when asked;
    // waits for the operator.  Without a screen of its own, a message box.
    virtual void standardMessage(const QString &text, int fontSize, bool errorSound)
    {
        message(text, QStringLiteral("Mensagem"), errorSound ? Icon::Error : Icon::Information);
    }
    // An error that escaped an action: shown through the error form.
    virtual void showError(const std::exception &error) = 0;

    // The text as a screen shows it: the messages break their lines with
    // CR, or CR LF, which a label would draw as nothing at all.
    static QString screenText(QString text);

    static OperatorUi &current();
    // Installs an implementation (not owned); null restores the default,
    // which writes to the log and answers No.
    static void install(OperatorUi *ui);
};

// The caption of every device warning.
inline QString adviceCaption() { return QStringLiteral(".:: Advertência ::."); }
