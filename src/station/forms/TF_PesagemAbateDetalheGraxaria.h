#pragma once

#include "PesagemGraxaria.h"
#include "TF_Single_Form5.h"
#include "TelaGraxaria.h"

class EstacaoPesagem;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;

// "Graxaria": the rendering weighing by badge, modal over the station.  The
// badge field EditCracha ("Crachá Identificador"), the check box "<F2>
// Manual", "<F9> &Grava" and "<F12> &Sair".  Everything it decides is
// PesagemGraxaria's; the reader's port opens when the form shows and closes
// with it.
class TF_PesagemAbateDetalheGraxaria : public TF_Single_Form5, public TelaGraxaria
{
    Q_OBJECT
public:
    explicit TF_PesagemAbateDetalheGraxaria(EstacaoPesagem &estacao, QWidget *parent = nullptr);
    ~TF_PesagemAbateDetalheGraxaria() override;

    PesagemGraxaria &controlador() { return m_controlador; }

    QLabel *Label1 = nullptr;
    QLineEdit *EditCracha = nullptr;
    QCheckBox *CheckBoxManual = nullptr;
    QToolButton *B_Grava = nullptr;
    QAction *Grava1 = nullptr;
    QAction *Manual1 = nullptr;
    QAction *Sair2 = nullptr;

    // TelaGraxaria
    bool crachaFocado() const override;
    QString cracha() const override;
    void escreveCracha(const QString &texto) override;
    void mostraManual(bool manual) override;
    void focaCracha() override;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultado) override;
    // Enter in the badge field looks the code up (before the base form's
    // Enter moves the focus on).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PesagemGraxaria m_controlador;
    bool m_mostrada = false;
};
