/*
 * Keeps the current operator interface and falls back to one that only writes to the log. Code
 * that asks for the interface therefore gets a usable object even before one is installed.
 */
#include "OperatorUi.h"

#include "ModuleError.h"

#include <QDebug>

namespace {
class LogOperatorUi final : public OperatorUi
{
public:
    void warn(const QString &text, const QString &caption) override { qWarning().noquote() << caption << text; }
    void message(const QString &text, const QString &caption, Icon) override { qInfo().noquote() << caption << text; }
    bool ask(const QString &text, const QString &caption) override
    {
        qInfo().noquote() << caption << text << "-> Não";
        return false;
    }
    void showError(const std::exception &error) override
    {
        if (const auto *moduleError = dynamic_cast<const ModuleError *>(&error))
            qWarning().noquote() << moduleError->message();
        else
            qWarning() << error.what();
    }
};

LogOperatorUi logUi;
OperatorUi *installed = nullptr;
} // namespace

QString OperatorUi::screenText(QString text)
{
    // The CR LF pair goes first; replacing single CRs first would turn each pair into two line
    // breaks.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

OperatorUi &OperatorUi::current()
{
    return installed ? *installed : static_cast<OperatorUi &>(logUi);
}

void OperatorUi::install(OperatorUi *ui)
{
    // Only the pointer is kept, so the object must outlive its installation.
    installed = ui;
}
