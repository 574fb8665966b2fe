// Opening the weighing station for a lot: on the demo plant's day and on a
// day of 200 lots with 40 weighed carcasses each, the screen built and
// shown offscreen (the start-up as the operator meets it).  The figure that
// counts is the CPU time: the start-up also waits, on purpose, for the
// network scale to connect (250 + 600 ms of wall time, not the module's
// work).  PostgreSQL runs when ZEPRA_TEST_PG names a server
// (scripts/with-postgres.sh build/bin/bench_station).

#include "ListaLotesPesagem.h"
#include "OperatorUi.h"
#include "MedidasBench.h"
#include "OperadorMudo.h"
#include "PlantaBench.h"
#include "TF_PesagemAbateDetalhe.h"
#include "WeighingList.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {


void OpenStation(benchmark::State &state, const std::string &backend, bool diaGrande)
{
    OperadorMudo operador;
    OperatorUi::install(&operador);
    PlantaBench planta(backend, diaGrande);
    WeighingList lista(planta.dataModule);
    lista.show();
    ListaLotesPesagem lotes(lista);
    // A lot in the middle of the day.
    if (diaGrande)
        lotes.moveParaLote(900100);
    for (auto _ : state) {
        TF_PesagemAbateDetalhe estacao(lotes);
        estacao.show();
        QApplication::processEvents();
        estacao.close();
    }
    state.counters["lots"] = lista.Q_PesagemCarcaca().recordCount();
    OperatorUi::install(nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const std::string &backend : testBackends()) {
        benchmark::RegisterBenchmark(("OpenStation/demo/" + backend).c_str(), OpenStation, backend, false)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(8);
        benchmark::RegisterBenchmark(("OpenStation/200lots/" + backend).c_str(), OpenStation, backend, true)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(8);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
