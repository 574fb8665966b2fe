#include "ExceptionGuard.h"

#include <QDebug>

void ExceptionGuard::report(const std::exception &error) noexcept
{
    if (dynamic_cast<const SilentAbort *>(&error))
        return;
    try {
        OperatorUi::current().showError(error);
    } catch (const std::exception &failure) {
        // The error path itself failed: the log is the last witness.
        qCritical().noquote() << "Erro ao exibir o erro:" << failure.what() << "/" << error.what();
    } catch (...) {
        qCritical().noquote() << "Erro ao exibir o erro:" << error.what();
    }
}
