#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

// "Carcaça fora de Sequência!": the carcass the register expects and the
// one on the scale, side by side.  "Prosseguir" (weigh it anyway) is enabled
// only while the operator ticks that the order shown is right; "Corrigir"
// leaves the weighing paused for the order to be corrected.
class TF_ConfirmaCarcacaForaSequencia : public QDialog
{
    Q_OBJECT
public:
    TF_ConfirmaCarcacaForaSequencia(const QString &carcacaEsperada, const QString &carcacaNaBalanca,
                                    QWidget *parent = nullptr);

    // Shows the dialog modally; the answer it holds when it closes.
    static bool confirma(const QString &carcacaEsperada, const QString &carcacaNaBalanca, QWidget *parent);

    QString carcacaEsperada;
    QString carcacaNaBalanca;
    bool pesarForaDeSequencia = false;

    QLabel *lblEsperada = nullptr;
    QLabel *lblNaBalanca = nullptr;
    QCheckBox *chkCiente = nullptr;
    QPushButton *btnCorrigir = nullptr;
    QPushButton *btnProsseguir = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
