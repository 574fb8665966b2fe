#pragma once

#include "TF_Global_Form5.h"

// A small modal parameter dialog with "&OK" and "&Cancela".
class TFilter5 : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TFilter5(QWidget *parent = nullptr);

    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;

protected:
    void retranslateUi() override;
};
