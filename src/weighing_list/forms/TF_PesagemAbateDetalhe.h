#pragma once

#include "TF_Single_Form5.h"

#include <QDate>
#include <QVariant>

// The weighing station of one lot, opened from the weighing list.
class TF_PesagemAbateDetalhe : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_PesagemAbateDetalhe(QWidget *parent = nullptr);

    // Set by the weighing list before it shows the station.
    void setVerificaTerminalDIF(bool dif) { m_terminalDif = dif; }
    bool VerificaTerminalDIF() const { return m_terminalDif; }
    void setDataAbateRastreabilidade(const QDate &date) { m_dataAbate = date; }
    QDate DataAbateRastreabilidade() const { return m_dataAbate; }
    void setLote(const QVariant &lote) { m_lote = lote; }
    QVariant Lote() const { return m_lote; }

private:
    bool m_terminalDif = false;
    QDate m_dataAbate;
    QVariant m_lote;
};
