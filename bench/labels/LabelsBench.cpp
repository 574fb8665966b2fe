// One carcass label from its request to the bytes handed to the printer
// port: the demo plant's slaughter label (a template layout) and its
// final-classification label of the quarters (a register layout, rows
// bound to the animal's badge), each written to a port that collects one
// file per label.  Reported: the median time from the request to the bytes
// handed to the port (to_port_ms_median) and the whole request's CPU time.  PostgreSQL runs when ZEPRA_TEST_PG names a server
// (scripts/with-postgres.sh build/bin/bench_labels).

#include "EntregaImpressora.h"
#include "MedidasBench.h"
#include "OperadorMudo.h"
#include "PlantaBench.h"
#include "Query.h"
#include "TImprimeEtqClass.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void Label(benchmark::State &state, const std::string &backend, bool registros)
{
    OperadorMudo operador;
    OperatorUi::install(&operador);
    PlantaBench planta(backend, true);
    QTemporaryDir pasta;
    qputenv("ZEPRA_PORTS", QStringLiteral("LPT1=%1").arg(pasta.path()).toUtf8());
    TEtiqueta e;
    e.imprimeTesteira = true;
    e.qtdEtiquetas = 1;
    e.numeroCaixa = QStringLiteral("ISENTO");
    e.portaImpressora = QStringLiteral("LPT1");
    e.dataAbate = QDate::currentDate().startOfDay();
    e.codigoEmpresa = 1;
    if (registros) {
        e.idLayoutImpressao = 2;
        e.cracha = Query(planta.dataModule, "SELECT MIN(cracha) FROM zepra_pec.registro_abate").scalar().toString();
        e.sqlFixaImpressao.clear();
    } else {
        e.idLayoutImpressao = 1;
        e.idCarcacaPesagem = Query(planta.dataModule, "SELECT MIN(id_carcaca_pesagem) FROM zepra_pec.carcaca_pesagem "
                                                      "WHERE id_especie_gado IS NOT NULL").scalar();
        e.banda = 1;
    }
    TImprimeEtqClass impressora;
    std::vector<double> cpu;
    std::vector<double> ate;
    QElapsedTimer relogio;
    // The time from the request to the bytes handed to the port (the use
    // of the layout is stamped afterwards).
    EntregaImpressora::setObservador([&](const QString &, qsizetype) { ate.push_back(relogio.nsecsElapsed() / 1e6); });
    for (auto _ : state) {
        const double antes = cpuMs();
        relogio.start();
        impressora.imprimirEtiqueta(e);
        cpu.push_back(cpuMs() - antes);
    }
    EntregaImpressora::setObservador(nullptr);
    state.counters["to_port_ms_median"] = mediana(ate);
    const int arquivos = int(QDir(pasta.path()).entryList(QDir::Files).size());
    state.counters["labels"] = arquivos;
    state.counters["cpu_ms_median"] = mediana(cpu);
    if (arquivos != int(state.iterations()) || !operador.ultima.isEmpty())
        state.SkipWithError(("labels not printed: " + operador.ultima.toStdString()).c_str());
    qunsetenv("ZEPRA_PORTS");
    OperatorUi::install(nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const std::string &backend : testBackends()) {
        benchmark::RegisterBenchmark(("TemplateLabel/" + backend).c_str(), Label, backend, false)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(200);
        benchmark::RegisterBenchmark(("RegisterLayoutLabel/" + backend).c_str(), Label, backend, true)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(200);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
