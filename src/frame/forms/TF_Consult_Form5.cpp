/*
 * Rebuilds the inherited tool bar for a list screen and wires closing and searching; descendants
 * supply the search by overriding Localizar().
 */
#include "TF_Consult_Form5.h"

#include "ExceptionGuard.h"

#include <QToolBar>
#include <QToolButton>

TF_Consult_Form5::TF_Consult_Form5(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    // The tool bar reads: Localizar, Detalhes, Imprime, Gráfico | Sair.
    ToolBar1->clear();
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"));
    b_detalhe = addToolButton(QStringLiteral("b_detalhe"));
    b_imprime = addToolButton(QStringLiteral("b_imprime"));
    b_grafico = addToolButton(QStringLiteral("b_grafico"));
    setToolButtonVisible(b_grafico, false);
    addToolSeparator();
    B_Sair = addToolButton(QStringLiteral("B_Sair"));
    // Just B_Sair and B_Localiza are connected here; the other three buttons get no handler in
    // this class.
    ExceptionGuard::connect(B_Sair, &QToolButton::clicked, this, [this] { close(); });
    ExceptionGuard::connect(B_Localiza, &QToolButton::clicked, this, [this] {
        // Taking the focus away makes a DBEdit write its text into its field, so Localizar()
        // searches with what was just typed. Otherwise a button that takes no focus, or a
        // shortcut, would leave that text pending.
        if (QWidget *focused = focusWidget())
            focused->clearFocus();
        Localizar();
    });
    retranslateUi();
}

void TF_Consult_Form5::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    // The buttons are null until the constructor has created them; a call before that handles the
    // base texts only.
    if (!B_Localiza)
        return;
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    b_detalhe->setText(tr("&Detalhes"));
    b_detalhe->setToolTip(tr("Exibir detalhes do item selecionado"));
    b_imprime->setText(tr("&Imprime"));
    b_imprime->setToolTip(tr("Imprimir os dados da consulta"));
    b_grafico->setText(tr("&Gráfico"));
    b_grafico->setToolTip(tr("Exibir o gráfico da consulta"));
    B_Sair->setToolTip(tr("Fechar a janela"));
}
