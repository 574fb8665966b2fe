#pragma once

#include <QVariant>

// The printing requests of the station: label printers, second copies,
// label graphics, tape slips and the lot weighing report.  Each request is
// made where the station's flows make it; until the printing subsystem is
// plugged in, nothing is printed.
class ImpressaoEstacao
{
public:
    virtual ~ImpressaoEstacao() = default;

    // Start-up: the label printer and its ports; the label graphics of the
    // two layouts (their keys are in ZEPRA.CLAUSULA_IN under key 33).
    virtual void configuraImpressoraEtiqueta() {}
    virtual void abreGraficos() {}
    // F11: a second copy of a label.
    virtual void segundaVia() {}

    // The lot report: "Imprimir Romaneio", the subtotal (grand total or lot
    // totalization) and the species-spanning totals.
    virtual void imprimirRomaneio() {}
    virtual void SubTotal(bool totalGeral) { (void)totalGeral; }
    virtual void ImprimeTotalizacao() {}
    // The tape slips: the tape-1 subtotal, and the tape-2 slip started in
    // the background (never cancelled by closing the station).
    virtual void subTotalFita1() {}
    virtual void iniciaExtratoFita2() {}
};
