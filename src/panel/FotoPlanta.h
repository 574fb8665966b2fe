#pragma once

#include "LimitesPainel.h"
#include "Query.h"
#include "VigiaDiario.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QHash>
#include <QSet>

#include <tuple>

#include <memory>

class TDataModule_Library;

// One snapshot of the plant's day for the panel: every active production
// line with its lot in course, the day's lots with their state and weight
// classes, the sides stored per line and five minutes, and the alerts.
// Read only; a fixed set of statements whatever the size of the day (the
// figures are summed by the database, the carcass rows are never read one
// by one), each prepared once.
//
// The times come from the weighing journal (every stored side is an entry
// with its time): "since the lot began" is from the lot's first side, the
// rates count the carcasses whose weighing an entry completed (side 2, a
// carcass stored whole, the one side of a species weighed once).
//
// What does not change is kept between snapshots, and no snapshot reads
// the whole day but the first of a day:
//  - the journal is append-only and its entries carry the database's time
//    of their unit, so its sums per lot and five minutes are read again only
//    from twenty minutes before the last snapshot (or before now, when the
//    clock went back); a lot that joins the day's lots has its earlier
//    entries read once;
//  - an open lot's carcasses are read at every snapshot; a closed lot's
//    (sums and uneven pairs) when it is first seen closed, and again in
//    turn, `lotesFechadosPorFoto` closed lots a snapshot, so an ERP edit of
//    a closed lot shows within ceil(closed lots / that) snapshots.
class FotoPlanta
{
public:
    FotoPlanta(TDataModule_Library &dataModule, const LimitesPainel &limites);
    ~FotoPlanta();

    // The snapshot at `agora` (the database's time) of the day of `agora`.
    QJsonObject calcula(const QDateTime &agora);

    // One lot's carcasses, in side-number order; empty when there is no such lot.
    QJsonObject carcacasLote(qlonglong idLote);

    // The database's time now.
    QDateTime agoraDoBanco();

    // The journal verified on a thread and connection of its own (see VigiaDiario).
    void verificaEmSegundoPlano(VigiaDiario::AbreConexao abreConexao) { m_vigia.emSegundoPlano(std::move(abreConexao)); }

    // The statements the snapshots have run so far, and the journal's verifications.
    qint64 comandos() const { return m_comandos; }
    int verificacoes() const { return m_vigia.verificacoes(); }
    bool verificando() const { return m_vigia.verificando(); }

private:
    struct Dados;
    // The journal's sums of one lot in one five minutes (of the day or not).
    struct Fatia {
        QDateTime primeira;
        QDateTime ultima;
        int completas = 0;
        int bandas = 0;
        bool doDia = false;
    };
    using ChaveFatia = std::tuple<qlonglong, QString, int>; // lot, date, slot
    void leLotes(Dados &d);
    void escolheFechados(Dados &d);
    void leFatias(Query &q, Dados *d);
    void leCarcacas(Dados &d);
    void leDiario(Dados &d);
    void leClasses(Dados &d);
    void leDiferencas(Dados &d);
    QJsonObject linha(Dados &d, qlonglong idLinha, const QString &descricao);
    Query &roda(Query &q);

    TDataModule_Library &m_dataModule;
    LimitesPainel m_limites;
    VigiaDiario m_vigia;
    qint64 m_comandos = 0;
    Query m_agora;
    Query m_linhas;
    Query m_lotes;
    Query m_carcacas;
    Query m_diario;
    Query m_classes;
    Query m_diferencas;
    Query m_ultimas;
    // The carcass sums of a lot and weight class.
    struct SomaCarcacas {
        qlonglong lote = 0;
        QVariant classe;
        int pesadas = 0;
        int completas = 0;
        double peso = 0.0;
    };
    QMap<ChaveFatia, Fatia> m_fatias;
    QDate m_dia;             // of what is kept
    QDateTime m_lidoAte;     // the time of the last snapshot
    QSet<qlonglong> m_lotesDiario; // the lots whose journal has been read
    // The closed lots read, with their sums and uneven carcasses.
    QHash<qlonglong, QList<SomaCarcacas>> m_somasFechados;
    QHash<qlonglong, QList<QJsonObject>> m_diferencasFechados;
    qlonglong m_ultimoFechadoLido = 0; // where the turn of the closed lots is
    Query m_lote;
    Query m_carcacasLote;
    Query m_diarioLote;
};
