// Refreshing the lot totals and every summary of the station (AtualizaGrids)
// on a lot of 2,000 complete carcasses of the demo plant's day, with 200
// more lots of 40 carcasses on the same day and line: median wall and CPU
// time per refresh.
// PostgreSQL: ZEPRA_PG_FSYNC=on scripts/with-postgres.sh build/bin/bench_resumos

#include "EstacaoBench.h"
#include "EstacaoPesagem.h"
#include "LoteBench.h"
#include "ListaLotesFalsa.h"
#include "OperatorUi.h"
#include "MedidasBench.h"
#include "OperadorMudo.h"
#include "PlantaBench.h"
#include "Query.h"
#include "TelaGravada.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace {




using LoteBench::linhas;

// The first lot with a pen gets 2,000 complete carcasses spread over the
// plant's weight classes and destinations, with register rows of two
// nomenclatures (and some without one).
QVariant preparaLote(TDataModule_Library &dm)
{
    // Takes the lowest open lot that has a pen, so repeated runs on the same data choose the same
    // lot. The pen matters because its quantity is raised below to make room for the new
    // carcasses.
    const QVariant lote = Query(dm, "SELECT MIN(L.ID_LOTE_ABATE) FROM zepra_pec.lote_abate L WHERE L.DATA_ENCERRAMENTO IS NULL "
                                    "AND EXISTS (SELECT 1 FROM zepra_pec.lote_abate_curral LC "
                                    "WHERE LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE)")
                              .scalar();
    // A class is read together with its species so that a carcass gets a matching pair. Both this
    // list and the destinations must have rows, since their sizes are used as divisors in the
    // loop.
    const QList<QVariantList> classes =
        linhas(dm, "SELECT ID_CLASSIFICACAO_PESAGEM, ID_ESPECIE_GADO FROM zepra_pec.classificacao_pesagem ORDER BY 1");
    const QList<QVariantList> destinos = linhas(dm, "SELECT ID_TIPIFICACAO_GADO FROM zepra_pec.tipificacao_gado ORDER BY 1");
    // Groups the setup writes, 4,000 inserts among them, into one commit instead of one per
    // statement.
    Transaction unit(dm);
    Query(dm, "UPDATE zepra_pec.lote_abate_curral SET quantidade = 5000 WHERE id_lote_abate = :l").bind("l", lote).exec();
    Query(dm, "INSERT INTO zepra_pec.nomenclatura_abate (id_nomenclatura_abate, nomenclatura) VALUES (990001, 'Bench A')").exec();
    Query(dm, "INSERT INTO zepra_pec.nomenclatura_abate (id_nomenclatura_abate, nomenclatura) VALUES (990002, 'Bench B')").exec();
    Query carcaca(dm, "INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1, "
                      "peso2, id_especie_gado, id_classificacao_pesagem, id_tipificacao_gado, id_tipificacao_gado_b) "
                      "VALUES (:id, :lote, :c1, :c2, :p1, :p2, :especie, :classe, :destino, :destinob)");
    // The placeholder :id appears twice, as the register row's own key and as the carcass key, so
    // a single bind links the row to the carcass of the same number.
    Query registro(dm, "INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, "
                       "id_carcaca_pesagem, id_nomenclatura_abate) VALUES (:id, :lote, :data, :seq, :id, :nom)");
    for (int c = 0; c < 2000; ++c) {
        const qlonglong id = 80000000 + c;
        const QVariantList &classe = classes[c % classes.size()];
        // For c = 7 the sides are numbered 20015 and 20016 and weigh 117 and 115. Weights run from
        // 110 to 146 on side 1 and from 108 to 136 on side 2, and side 2 takes the destination
        // after side 1's, wrapping at the end of the list.
        carcaca.bind("id", id).bind("lote", lote).bind("c1", 20001 + 2 * c).bind("c2", 20002 + 2 * c)
            .bind("p1", 110 + c % 37).bind("p2", 108 + c % 29).bind("especie", classe[1]).bind("classe", classe[0])
            .bind("destino", destinos[c % destinos.size()][0]).bind("destinob", destinos[(c + 1) % destinos.size()][0])
            .exec();
        // A multiple of 5 gets no nomenclature, which gives 400 rows without one; the others split
        // evenly, 800 with 990001 and 800 with 990002. Row 7 gets 990002.
        registro.bind("id", id).bind("lote", lote).bind("data", QDate::currentDate()).bind("seq", 20000 + c)
            .bind("nom", c % 5 == 0 ? QVariant() : QVariant(990001 + c % 2)).exec();
    }
    unit.commit();
    // A plant's database has its statistics kept up to date (autovacuum on
    // PostgreSQL, ANALYZE run by the administrator on SQLite).
    Query::execDirect(dm, "ANALYZE");
    return lote;
}

// Measures the full refresh in the benchmark loop, then reopens the single datasets outside it, so
// the breakdown does not add to the benchmark's own time. The figures to compare are the counters,
// which hold medians.
void AtualizaGrids(benchmark::State &state, const std::string &backend)
{
    OperadorMudo operador;
    // Installed before the plant is built, so that messages raised during setup are caught as well
    // as those of the refresh.
    OperatorUi::install(&operador);
    {
        PlantaBench planta(backend, true);
        TDataModule_Library &dm = planta.dataModule;
        Query(dm, "UPDATE zepra_pec.parametros SET utiliza_desclassificacao_banda = 1").exec();
        // The lot is filled and the parameter above is set before the station opens, so the
        // station starts on the finished data.
        EstacaoBench aberta(dm, preparaLote(dm));
        EstacaoPesagem &estacao = *aberta.estacao;
        std::vector<double> cpu, parede;
        for (auto _ : state) {
            QElapsedTimer relogio;
            relogio.start();
            const double inicio = cpuMs();
            estacao.contexto().AtualizaGrids();
            cpu.push_back(cpuMs() - inicio);
            parede.push_back(relogio.nsecsElapsed() / 1e6);
        }
        // Each statement on its own, to tell which one costs.
        ResumosEstacao &r = estacao.resumos();
        // Pointers to datasets owned by the station, which must stay open through this loop. A
        // dataset added here gets its own counter, since the counter's name is built from the
        // dataset's name.
        for (LookupDataSet *dados : {&estacao.totais().Q_Total, &r.Q_TotalDia, &r.Q_Tipificacao, &r.Q_Classificacao,
                                     &r.Q_Media, &r.Q_MediaSexo, &r.Q_Nomenclatura}) {
            std::vector<double> tempos;
            for (int i = 0; i < 20; ++i) {
                QElapsedTimer relogio;
                relogio.start();
                dados->open();
                tempos.push_back(relogio.nsecsElapsed() / 1e6);
            }
            state.counters[(dados->name() + QStringLiteral("_ms")).toStdString()] = mediana(tempos);
        }
        state.counters["parede_mediana_ms"] = mediana(parede);
        state.counters["cpu_mediana_ms"] = mediana(cpu);
        // Row and weighing counts go beside the times to show how much data the refresh worked on.
        state.counters["linhas_classificacao"] = estacao.resumos().Q_Classificacao.recordCount();
        state.counters["pesadas"] = estacao.totais().pesadas();
        // A message to the operator turns the run into an error; otherwise a refresh that stopped
        // early could pass for a fast one.
        if (!operador.ultima.isEmpty())
            state.SkipWithError(operador.ultima.toStdString().c_str());
    }
    // Removed after the inner block has destroyed the station and the plant, so the operator is
    // still there while they close. It is a local object, so the pointer must not outlast this
    // function.
    OperatorUi::install(nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Registered at run time because the list of databases comes from testBackends(). The fixed
    // 100 iterations give the medians 100 samples whatever a refresh costs.
    for (const std::string &backend : testBackends())
        benchmark::RegisterBenchmark(("AtualizaGrids2000/" + backend).c_str(), AtualizaGrids, backend)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(100);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
