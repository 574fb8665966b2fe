#pragma once

#include <QObject>

#include <memory>

class QTranslator;
class TDataModule_Library;

// Switches the screens' language with the data module's LANGUAGE index:
// 1 Portuguese (the texts as written), 2 Spanish, 3 English.  A text
// without translation stays Portuguese.
class LanguageDispatcher : public QObject
{
    Q_OBJECT
public:
    explicit LanguageDispatcher(TDataModule_Library &dataModule, QObject *parent = nullptr);
    ~LanguageDispatcher() override;

    void setLanguage(int language);
    int language() const { return m_language; }

private:
    std::unique_ptr<QTranslator> m_translator;
    int m_language = 1;
};
