#pragma once

#include "TF_Single_Form5.h"

// A list screen: maximisable, with "&Localizar", "&Detalhes", "&Imprime"
// and the hidden "&Gráfico" before the exit button.
class TF_Consult_Form5 : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget *parent = nullptr);

    QToolButton *B_Localiza = nullptr;
    QToolButton *b_detalhe = nullptr;
    QToolButton *b_imprime = nullptr;
    QToolButton *b_grafico = nullptr;

protected:
    void retranslateUi() override;
    // "&Localizar": pending text of the focused edit reaches its field,
    // then the descendant searches.
    virtual void Localizar() {}
};
