#pragma once

#include "TFilter5.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class SegundaViaEtiqueta;

// The second-copy dialog of the station: the slaughter sequence, the
// weighing found, OK (F5, F8) and cancel (F4).  SegundaViaEtiqueta decides.
class TF_PesagemAbateDetalheSegundaVia : public TFilter5
{
    Q_OBJECT
public:
    TF_PesagemAbateDetalheSegundaVia(SegundaViaEtiqueta &segundaVia, QWidget *parent = nullptr);

    // The opening the module installs for the station.
    static void abre(SegundaViaEtiqueta &segundaVia);

    QLineEdit *edtEtiqueta = nullptr;
    QLabel *lblPesoBruto = nullptr;
    QLabel *lblGenero = nullptr;
    QLabel *lblDestino = nullptr;
    QLabel *lblSequenciaLote = nullptr;
    QLabel *lblOC = nullptr;
    QLabel *lblPecuarista = nullptr;
    QLabel *lbltipificacao = nullptr;
    QLabel *lblQualidade = nullptr;
    QAction *Configurar1 = nullptr;

    // Closing leaves the edit box without a lookup: OK and F8 print the
    // carcass last found, whatever the box holds.
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void procura();
    void mostra();
    void confirma();

    SegundaViaEtiqueta &m_segundaVia;
    bool m_fechando = false;
};
