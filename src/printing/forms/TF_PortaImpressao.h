#pragma once

#include "TF_Global_Form5.h"

class QComboBox;

// The label printer port for graphics ("Porta Impressão"): shown with the
// port of the working directory's PORT.INI, "&OK" writes it there.
class TF_PortaImpressao : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TF_PortaImpressao(QWidget *parent = nullptr);

    QComboBox *cbPorta = nullptr;
    QToolButton *b_OK = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
