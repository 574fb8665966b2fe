#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

class TDataModule_Library;

// The weighing journal's verification as the panel runs it: at most once
// per interval (it walks the day's chains and carcass rows), its outcome
// kept in between as one line per station whose journal does not verify.
//
// By default it verifies on the caller's connection, at the call that finds
// it due.  Given a way to open a connection (`emSegundoPlano`), it verifies
// on a thread of its own over a connection of its own: the call that finds
// it due starts it and returns at once, and the calls after it return the
// last verification that has finished (none before the first has).
class VigiaDiario
{
public:
    struct Estacao {
        QString estacao;   // the chain; empty for findings outside one (the baseline, a row no entry accounts for)
        int achados = 0;
        QString primeiro;  // the first finding, as zepra-journal prints it
    };
    // Opens a connection to the panel's database under the given name, in the calling thread.
    using AbreConexao = std::function<QSqlDatabase(const QString &nome)>;

    VigiaDiario(TDataModule_Library &dataModule, int segundosIntervalo);
    ~VigiaDiario();

    void emSegundoPlano(AbreConexao abreConexao);

    // Verifies the chains of `dia` when the last run is older than the
    // interval (or there was none); returns the stations that do not verify.
    const QList<Estacao> &estacoes(const QDateTime &agora, const QDate &dia);

    // How many verifications have finished, and whether one runs now.
    int verificacoes() const;
    bool verificando() const;

private:
    struct Paralela;
    static QList<Estacao> verifica(TDataModule_Library &dataModule, const QDate &dia);

    TDataModule_Library &m_dataModule;
    int m_intervalo;
    QDateTime m_ultima;
    QDate m_dia;
    QList<Estacao> m_estacoes;
    int m_verificacoes = 0;
    std::unique_ptr<Paralela> m_paralela;
};
