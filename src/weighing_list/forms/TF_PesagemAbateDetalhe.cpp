/*
 * Sets up the station window with its object name and title.
 */
#include "TF_PesagemAbateDetalhe.h"

TF_PesagemAbateDetalhe::TF_PesagemAbateDetalhe(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_PesagemAbateDetalhe"));
    setWindowTitle(QStringLiteral("Pesagem da Carcaça"));
}
