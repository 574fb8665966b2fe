/*
 * Records a shown error, preferring a ModuleError's own message() over reading what() as UTF-8.
 */
#include "RecordingOperatorUi.h"

#include "ModuleError.h"

void RecordingOperatorUi::showError(const std::exception &error)
{
    const auto *moduleError = dynamic_cast<const ModuleError *>(&error);
    entries.push_back({QStringLiteral("error"), moduleError ? moduleError->message() : QString::fromUtf8(error.what()), QString()});
}
