/*
 * Keeps at most one translator installed in the application and swaps it when the data module
 * announces a language change.
 */
#include "LanguageDispatcher.h"

#include "ExceptionGuard.h"
#include "TDataModule_Library.h"

#include <QCoreApplication>
#include <QTranslator>

LanguageDispatcher::LanguageDispatcher(TDataModule_Library &dataModule, QObject *parent) : QObject(parent)
{
    ExceptionGuard::connect(&dataModule, &TDataModule_Library::languageChanged, this, [this](int language) { setLanguage(language); });
    setLanguage(dataModule.language());
}

LanguageDispatcher::~LanguageDispatcher()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

void LanguageDispatcher::setLanguage(int language)
{
    // The old translator goes first, so a language without a file, or a file that fails to load,
    // leaves the screens with the source texts. m_language takes the new index even then.
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    m_language = language;
    const char *file = language == 2 ? "zepra_frame_es" : language == 3 ? "zepra_frame_en" : nullptr;
    if (file) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QLatin1String(file), QStringLiteral(":/i18n"))) {
            QCoreApplication::installTranslator(translator.get());
            // The application holds only a pointer to the translator, so this member must keep it
            // alive while installed.
            m_translator = std::move(translator);
            return;
        }
    }
    // Portuguese: removing the translator has told the screens.
}
