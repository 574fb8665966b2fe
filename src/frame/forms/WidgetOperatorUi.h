#pragma once

#include "OperatorUi.h"

class TF_Erro;

// The operator path of the module's screens: warnings as non-modal boxes
// shown after the caller has gone on, messages and questions as message
// boxes, errors through the error form's Translate.
class WidgetOperatorUi final : public OperatorUi
{
public:
    explicit WidgetOperatorUi(TF_Erro &errorForm) : m_errorForm(errorForm) {}

    void warn(const QString &text, const QString &caption) override;
    void message(const QString &text, const QString &caption, Icon icon) override;
    bool ask(const QString &text, const QString &caption) override;
    // The standard message dialog (MensagemPadrao).
    void standardMessage(const QString &text, int fontSize, bool errorSound) override;
    void showError(const std::exception &error) override;

private:
    TF_Erro &m_errorForm;
};
