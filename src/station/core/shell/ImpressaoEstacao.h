#pragma once

#include "PedidoEtiqueta.h"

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
    // "&Carregar GRF": the label graphics of those layouts to a printer.
    virtual void carregaGraficos() {}
    // F11: a second copy of a label.
    virtual void segundaVia() {}

    // Slaughter labels: one carcass or side, and the final-classification
    // labels of a completed carcass.
    virtual void imprimirEtiqueta(const PedidoEtiqueta &pedido) { (void)pedido; }
    virtual void imprimirEtiquetaClassificacaoFinal(const QVariant &idCarcacaPesagem) { (void)idCarcacaPesagem; }
    // A port of the simultaneous final-classification printers was changed
    // on screen (CbImpressora1, CbImpressora2).
    virtual void ConfiguraImpressaoSimultanea() {}

    // The lot report: "Imprimir Romaneio", the subtotal (grand total or lot
    // totalization), the species-spanning totals, its header, and the lines
    // of a carcass (side 1 after the carcasses not yet printed, side 2).
    virtual void imprimirRomaneio() {}
    virtual void SubTotal(bool totalGeral) { (void)totalGeral; }
    virtual void ImprimeTotalizacao() {}
    virtual void ImprimeCabecalho() {}
    virtual void ImprimePesosCarcaca1() {}
    virtual void ImprimePesosCarcaca2() {}
    virtual void alternaColuna() {}
    // The tape slips: the header of tape 1 and of the lot, the carcass lines,
    // the tape-1 subtotal, and the tape-2 slip started in the background
    // (never cancelled by closing the station).
    virtual void ImprimeCabecalhoFita1() {}
    virtual void ImprimeCabecalhoLoteFita1() {}
    virtual void ImprimePesosCarcaca1Fita1() {}
    virtual void ImprimePesosCarcaca2Fita1() {}
    virtual void subTotalFita1() {}
    virtual void iniciaExtratoFita2() {}
    // "Deseja reimprimir o romaneio?" answered Yes.
    virtual void reimprimeRomaneio() {}
    // Opening the weighing: the lot report prints its totals again.
    virtual void reiniciaRomaneio() {}
};
