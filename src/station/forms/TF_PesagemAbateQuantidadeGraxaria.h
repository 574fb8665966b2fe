#pragma once

#include "TF_DetailGrid5.h"

class DBEdit;
class QuantidadeGraxaria;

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

private:
    QuantidadeGraxaria &m_quantidades;
};
