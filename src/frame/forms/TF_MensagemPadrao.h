#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The standard message dialog: a long message in large type, on top of all
// windows, optionally with the error sound.
class TF_MensagemPadrao : public QDialog
{
    Q_OBJECT
public:
    explicit TF_MensagemPadrao(QWidget *parent = nullptr);

    QLabel *lblMsg = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnSim = nullptr;
    QPushButton *btnNao = nullptr;
    bool DisparaSomErro = false;

    // The error sound file (setting ZEPRA_SOM_ERRO; "c:\work\Erro.wav" when unset).
    static QString errorSoundFile();
    // Plays the file, or sounds the beep when it is missing or cannot be
    // played; never fails.  Returns whether the file was played.
    static bool playErrorSound(const QString &file);

protected:
    void showEvent(QShowEvent *event) override;
};

// Shows a standard message and returns when the operator has closed it.
void MensagemPadrao(const QString &texto, int tamanhoFonte, bool disparaSomErro);
