#pragma once

#include "TF_Single_Form5.h"

class QSpinBox;
struct EstadoEstacao;

// "Informe a Quantidade de Cabeças": how many of the lot's last carcasses
// the reprint of the lot slip covers.  Closing it (Enter, the exit button or
// the window's close) stores the count in the station's state.
class TF_PesagemAbateDetalheParametro : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_PesagemAbateDetalheParametro(EstadoEstacao &estado, QWidget *parent = nullptr);

    QSpinBox *NumEdit1 = nullptr;

protected:
    void done(int resultado) override;
    // Enter is the exit command's shortcut, wherever the focus is.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EstadoEstacao &m_estado;
};
