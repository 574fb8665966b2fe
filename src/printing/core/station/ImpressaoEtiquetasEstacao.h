#pragma once

#include "ImpressaoEstacao.h"
#include "TImprimeEtqClass.h"

#include <memory>

struct ContextoEstacao;
struct TEtiqueta;

// The station's labels: the slaughter label of a carcass or side, the
// final-classification labels on the two simultaneous printers, and the
// second copy (F11).  The other printing of the station (lot report, tape
// slips) is not this part's and stays as the base does it.
class ImpressaoEtiquetasEstacao : public ImpressaoEstacao
{
public:
    explicit ImpressaoEtiquetasEstacao(ContextoEstacao &contexto);
    ~ImpressaoEtiquetasEstacao() override;

    void configuraImpressoraEtiqueta() override;
    void segundaVia() override;
    void carregaGraficos() override;
    void imprimirEtiqueta(const PedidoEtiqueta &pedido) override;
    void imprimirEtiquetaClassificacaoFinal(const QVariant &idCarcacaPesagem) override;
    void ConfiguraImpressaoSimultanea() override;

    // Whether the final-classification labels go to two printers at once.
    bool ImprimirEtiquetaRastreadaSimultanea() const;
    // The slaughter label's request for a carcass or side.
    TEtiqueta etiquetaAbate(const PedidoEtiqueta &pedido) const;

    TImprimeEtqClass &impressora() { return *m_impressora; }

private:
    QVariant parametro(const QString &coluna) const;

    ContextoEstacao &m_contexto;
    std::unique_ptr<TImprimeEtqClass> m_impressora;
};
