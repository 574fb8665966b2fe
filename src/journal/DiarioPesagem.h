#pragma once

#include "EntradaDiario.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class Query;
class TDataModule_Library;

// The weighing journal of the stations: appends entries to a station's
// chain (zepra_pec.diario_pesagem) inside the caller's unit of work, so an
// entry is stored exactly when the change it records is, and both roll back
// together.  The caller's unit must be one of write intent (Transaction).
//
// An append locks the station's chain head (zepra_pec.diario_pesagem_cabeca)
// for the rest of the unit: two processes of one station append one after
// the other and never fork the chain; stations do not wait for each other.
class DiarioPesagem
{
public:
    // What the station knows of a stored side beyond its row: the gross
    // reading, the factor type in force and the scale's raw text of the side.
    struct Leitura {
        QVariant bruto;
        QString tipoFator;
        QString textoBalanca;
    };

    explicit DiarioPesagem(TDataModule_Library &dataModule);
    ~DiarioPesagem();
    DiarioPesagem(const DiarioPesagem &) = delete;
    DiarioPesagem &operator=(const DiarioPesagem &) = delete;

    // A carcass row the caller's unit has just written: its entry, with the
    // row's values as stored.  The event follows the row: side 2 stored when
    // PESO2 > 0 (both sides at once for a new row), else side 1, or a
    // single weighing for a species weighed once.
    EntradaDiario registraGravacao(const QString &estacao, const QVariant &idCarcacaPesagem, bool nova,
                                   const Leitura &leitura);
    // Before the caller's unit removes a side (side 1: the carcass row is
    // deleted; side 2: PESO2 is cleared): the entry holds what is removed.
    EntradaDiario registraEstorno(const QString &estacao, const QVariant &idCarcacaPesagem, int banda);
    // A change of the weighing factor settings, described by the change and
    // the factor in force before it.
    EntradaDiario registraFator(const QString &estacao, const QString &tipoFator, const QVariant &fatorAntes,
                                const QString &alteracao);

    // An animal sent to the rendering plant, whose carcass row the caller's
    // unit has just stored: the entry holds the row's values as stored.
    EntradaDiario registraGraxaria(const QString &estacao, const QVariant &idCarcacaPesagem);

    // Appends any entry to a station's chain: the station, sequence, server
    // time and hashes are filled here.
    EntradaDiario acrescenta(const QString &estacao, EntradaDiario entrada);

    // The event a stored row records (pure; see registraGravacao).
    static QString eventoDaGravacao(bool nova, double peso2, bool pesagemUnica);

private:
    // Appends an entry; with a carcass, its values are read from the row as
    // the unit sees it and `completa` (when given) fills the event from them
    // and whether the species is weighed once.
    EntradaDiario anexa(const QString &estacao, EntradaDiario entrada, const QVariant &idCarcacaPesagem,
                        const std::function<void(EntradaDiario &, bool)> &completa);
    // The chain's head locked (and the carcass row), executed.
    Query &leCabeca(const QString &estacao, const QVariant &idCarcacaPesagem);
    Query &prepara(std::unique_ptr<Query> &query, const QString &sql);

    TDataModule_Library &m_dataModule;
    std::unique_ptr<Query> m_cabeca;
    std::unique_ptr<Query> m_cabecaCarcaca;
    std::unique_ptr<Query> m_novaCabeca;
    std::unique_ptr<Query> m_insereEntrada;
    std::unique_ptr<Query> m_avancaCabeca;
};
