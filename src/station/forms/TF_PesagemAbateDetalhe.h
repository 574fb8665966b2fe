#pragma once

#include "EstacaoPesagem.h"
#include "ImpressaoRomaneioEstacao.h"
#include "RelatoriosPaginaEstacao.h"
#include "TCF_PesagemAbateDetalhe.h"
#include "TelaEstacaoWidgets.h"
#include "TelasGraxariaWidgets.h"

class ListaLotesEstacao;

// The weighing station of the weighing list's current lot, shown maximised
// and modally over the list.  Everything it decides is EstacaoPesagem's:
// the form binds its controls to the station's record sets and hands every
// event, command and key to the station.
class TF_PesagemAbateDetalhe : public TCF_PesagemAbateDetalhe
{
    Q_OBJECT
public:
    explicit TF_PesagemAbateDetalhe(ListaLotesEstacao &lista, QWidget *parent = nullptr);
    ~TF_PesagemAbateDetalhe() override;

    EstacaoPesagem &estacao() { return m_estacao; }
    // The station's printing; the page reports of the lot are plugged in
    // here (setRelatoriosPagina).
    ImpressaoRomaneioEstacao &impressao() { return m_impressao; }

    // Shows the station of the list's current lot, maximised and modal over
    // the list (the opening the module installs for the weighing list).
    static void abreModal(QWidget *lista, ListaLotesEstacao &lotes);

protected:
    void FormShow() override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ligaDados();
    void ligaComandos();
    // The two header panels over the carcass grid follow its columns.
    void posicionaCabecalhos();
    void ajustaFaixaResumos();
    // FormCloseQuery and FormClose, once; false when the station stays open.
    bool fecha();
    // The factor item of a key event for the field that has the focus in
    // this window (none for other keys or other windows).
    QAction *atalhoFatorDaTecla(QEvent *event, QObject *watched) const;

    TelaEstacaoWidgets m_tela;
    EstacaoPesagem m_estacao;
    RelatoriosPaginaEstacao m_paginas;
    ImpressaoRomaneioEstacao m_impressao;
    TelasGraxariaWidgets m_graxaria;
    bool m_fechada = false;
};
