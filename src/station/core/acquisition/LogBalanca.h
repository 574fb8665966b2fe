#pragma once

#include <QDateTime>
#include <QStringList>
#include <QVariant>

class TDataModule_Library;

// The raw text of the scale for the side being weighed: every frame
// (stringbalanca) and, time-stamped, each frame that differs from the one
// before it (stringbalancaLog).  After a side is registered its log goes
// into zepra_pec.carcaca_pesagem_log_balanca, one row per side, written in
// chunks of 50 lines.
//
// A side whose weight is long in coming (a pause, a scale left loaded)
// must not grow the lists without end: each keeps its last 500 lines,
// after one line that says how many older ones were dropped.
class LogBalanca
{
public:
    // RegistraLeituraBalanca.
    void registra(const QString &quadro, const QDateTime &quando = QDateTime::currentDateTime());
    void limpa();

    const QStringList &stringbalanca() const { return m_stringbalanca.linhas; }
    const QStringList &stringbalancaLog() const { return m_stringbalancaLog.linhas; }

    // GravaLogBalanca: the time-stamped lines of the side under a new key of
    // zepra_pec.sq_carcaca_pesagem_log_balanca, in one unit of work.
    static void grava(TDataModule_Library &dataModule, const QStringList &linhas, int banda,
                      const QVariant &idCarcacaPesagem);
    static constexpr int linhasPorParte = 50;
    static constexpr int maximoLinhas = 500;
    // The line that stands first in a list that dropped older lines.
    static QString linhaDescartadas(qint64 quantas);

private:
    struct Lista {
        QStringList linhas;
        qint64 descartadas = 0;
        void acrescenta(const QString &linha);
    };

    Lista m_stringbalanca;
    Lista m_stringbalancaLog;
};
