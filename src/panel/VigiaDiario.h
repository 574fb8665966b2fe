#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class TDataModule_Library;

// The weighing journal's verification as the panel runs it: at most once
// per interval (it walks the day's chains and carcass rows), its outcome
// kept in between as one line per station whose journal does not verify.
class VigiaDiario
{
public:
    struct Estacao {
        QString estacao;   // the chain; empty for findings outside one (the baseline, a row no entry accounts for)
        int achados = 0;
        QString primeiro;  // the first finding, as zepra-journal prints it
    };

    VigiaDiario(TDataModule_Library &dataModule, int segundosIntervalo);

    // Verifies the chains of `dia` when the last run is older than the
    // interval (or there was none); returns the stations that do not verify.
    const QList<Estacao> &estacoes(const QDateTime &agora, const QDate &dia);

    // How many verifications have run.
    int verificacoes() const { return m_verificacoes; }

private:
    TDataModule_Library &m_dataModule;
    int m_intervalo;
    QDateTime m_ultima;
    QDate m_dia;
    QList<Estacao> m_estacoes;
    int m_verificacoes = 0;
};
