#pragma once

#include "QuantidadeGraxaria.h"
#include "TF_DetailGrid5.h"

class DBEdit;
class QToolButton;

// "Quantidade Graxaria": the rendering heads of a lot by sex, with the
// species each count is booked under.  The decisions are QuantidadeGraxaria's.
class TF_PesagemAbateQuantidadeGraxaria : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_PesagemAbateQuantidadeGraxaria(QuantidadeGraxaria &quantidades, QWidget *parent = nullptr);

    // Edits the lot's row modally; the result of AlteraRegistro.
    int edita();

    DBEdit *edtEspecieMacho = nullptr;
    DBEdit *edtEspecieFemea = nullptr;
    DBEdit *edtDescEspecieMacho = nullptr;
    DBEdit *edtDescEspecieFemea = nullptr;
    DBEdit *edtQuantidadeMacho = nullptr;
    DBEdit *edtQtdeFemea = nullptr;
    QToolButton *btnEspecieMacho = nullptr;
    QToolButton *btnEspecieFemea = nullptr;

protected:
    // F3 in a species field opens its lookup.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The species lookup of a sex (button or F3): only while its button is
    // enabled; the focus goes to the field, and a chosen species is written
    // and its field's exit step run.
    void pesquisaEspecie(QuantidadeGraxaria::Sexo sexo);

    QuantidadeGraxaria &m_quantidades;
};
