#pragma once

#include "PacotesGrf.h"
#include "TF_Single_Form5.h"

class QTabWidget;
class QTableWidget;

// "Selecionar Pacotes GRF": the graphics packages with the station layouts'
// packages checked, the layouts, "&Arquivos", "&Porta" and "&Sair".
// PacotesGrf decides.
class TF_ImpressaoEtiquetaInternaGRF : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetaInternaGRF(QWidget *parent = nullptr);

    // The opening the module installs for the station.
    static void abre();

    QToolButton *btnConfirmar = nullptr;
    QToolButton *btnPorta = nullptr;
    QToolButton *b_SelecionarTodos = nullptr;
    QToolButton *b_DesmarcarTodos = nullptr;
    QToolButton *b_InverterSelecao = nullptr;
    QTabWidget *pcPacotes = nullptr;
    QTableWidget *grdPacotes = nullptr;
    QTableWidget *grdLayouts = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void mostra();
    void arquivos();

    PacotesGrf m_pacotes;
};
