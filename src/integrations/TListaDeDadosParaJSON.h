#pragma once

#include "TDeDadosParaJSON.h"

#include <QList>

// An ordered column mapping list, keyed by the dataset column name.
//
// The lists of the traceability service are built once, on first use, and
// shared by every client (they are never changed afterwards).
class TListaDeDadosParaJSON
{
public:
    TListaDeDadosParaJSON() = default;
    TListaDeDadosParaJSON(std::initializer_list<TDeDadosParaJSON> entradas);

    const QList<TDeDadosParaJSON> &entradas() const { return m_entradas; }
    // The entry of a dataset column (case-insensitive), or null.
    const TDeDadosParaJSON *busca(const QString &nomeColunaDataSet) const;

    // P: weight update.
    static const TListaDeDadosParaJSON &AtualizaPeso();
    // R: weight update with the lot identifier.
    static const TListaDeDadosParaJSON &AtualizaPesoResgate();
    // X: weight cancellation.
    static const TListaDeDadosParaJSON &CancelaPeso();
    // B: bar-code request.
    static const TListaDeDadosParaJSON &SolicitaCodigoBarras();
    // C: correlation.
    static const TListaDeDadosParaJSON &EnviaCorrelacionamentoAbate();
    // K: classification.
    static const TListaDeDadosParaJSON &EnviaClassificacaoAbate();
    // E: slaughter schedule.
    static const TListaDeDadosParaJSON &EscalaAbate();
    // N: invoices of the slaughter schedule.
    static const TListaDeDadosParaJSON &NotasFiscais();

private:
    QList<TDeDadosParaJSON> m_entradas;
};
