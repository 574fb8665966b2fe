// Opening the weighing list: the demo plant's day, and a day of 200 lots
// with 40 weighed carcasses each.  PostgreSQL runs when ZEPRA_TEST_PG names
// a server (scripts/with-postgres.sh build/bin/bench_weighing_list).

#include "PlantaBench.h"
#include "WeighingList.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

void OpenList(benchmark::State &state, const std::string &backend, bool bigDay)
{
    PlantaBench plant(backend, bigDay);
    int lots = 0;
    for (auto _ : state) {
        WeighingList list(plant.dataModule);
        list.show();
        lots = list.Q_PesagemCarcaca().recordCount();
    }
    state.counters["lots"] = lots;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const std::string &backend : testBackends()) {
        benchmark::RegisterBenchmark(("OpenWeighingList/demo/" + backend).c_str(), OpenList, backend, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("OpenWeighingList/200lots/" + backend).c_str(), OpenList, backend, true)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
