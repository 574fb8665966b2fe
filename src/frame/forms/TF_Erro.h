#pragma once

#include <QDialog>

#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

// The error form: every exception that escapes a handler of the module is
// shown here, in the ERP's words (zepra.pkg_erro.mensagem_erro), with the
// raw text kept for support.
class TF_Erro : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *parent = nullptr);

    // The module's exception handler.
    void Translate(QObject *sender, const std::exception &error);

    QString sMensagemTecnica;
    QPlainTextEdit *Memo1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *CopiarInformacoesTecnicas1 = nullptr;
    QAction *Fechar1 = nullptr;

    // The text "Copiar informações técnicas" puts on the clipboard.
    QString technicalText() const;
    // The raw message of an exception.
    static QString rawMessage(const std::exception &error);

protected:
    // Shows the form modally; the one place tests may watch.
    virtual void showModal();
    // Records, lists and clears the accounting inconsistencies.
    virtual void showAccountingInconsistencies();

    void paintEvent(QPaintEvent *event) override;

private:
    // Translate; the accounting branch only when listInconsistencies is set.
    void translate(const std::exception &error, bool listInconsistencies);
};

// The module's one error form (created at library load, freed by LibExit).
extern TF_Erro *F_Erro;
