#pragma once

#include "ImpressaoEtiquetasEstacao.h"

#include <memory>

class ConsultasRomaneio;
class EtapaEstacao;
class FitasRomaneio;
class RelatoriosPagina;
class RelatorioTextoRomaneio;

// All the station's printing: the labels (ImpressaoEtiquetasEstacao), the
// tape slips of "LAYOUT_F" (FitasRomaneio), the text lot report of the
// other layouts (RelatorioTextoRomaneio) and, on "&Imprimir Romaneio", the
// page reports of "LAYOUT_A" and "LAYOUT_J" (RelatoriosPagina, plugged in
// by the form; none: nothing printed).
class ImpressaoRomaneioEstacao : public ImpressaoEtiquetasEstacao
{
public:
    ImpressaoRomaneioEstacao(ContextoEstacao &contexto, EtapaEstacao &etapa);
    ~ImpressaoRomaneioEstacao() override;

    // The page reports (not owned; null: they print nothing).
    void setRelatoriosPagina(RelatoriosPagina *paginas) { m_paginas = paginas; }

    void imprimirRomaneio() override;
    void reimprimeRomaneio() override;
    void reiniciaRomaneio() override;
    void SubTotal(bool totalGeral) override;
    void ImprimeTotalizacao() override;
    void ImprimeCabecalho() override;
    void ImprimePesosCarcaca1() override;
    void ImprimePesosCarcaca2() override;
    void ImprimeCabecalhoFita1() override;
    void ImprimeCabecalhoLoteFita1() override;
    void ImprimePesosCarcaca1Fita1() override;
    void ImprimePesosCarcaca2Fita1() override;
    void subTotalFita1() override;
    void iniciaExtratoFita2() override;

    ConsultasRomaneio &consultas() { return *m_consultas; }
    FitasRomaneio &fitas() { return *m_fitas; }
    RelatorioTextoRomaneio &relatorio() { return *m_relatorio; }

private:
    ContextoEstacao &m_contexto;
    std::unique_ptr<ConsultasRomaneio> m_consultas;
    std::unique_ptr<FitasRomaneio> m_fitas;
    std::unique_ptr<RelatorioTextoRomaneio> m_relatorio;
    RelatoriosPagina *m_paginas = nullptr;
};
