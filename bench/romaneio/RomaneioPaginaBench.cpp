// The "LAYOUT_A" page report of a lot of 1,000 complete carcasses of the
// demo plant's day, written as a PDF file to the report port's folder:
// reading its data, drawing its pages and writing the file.  Median wall
// and CPU time per report.
// PostgreSQL: ZEPRA_PG_FSYNC=on scripts/with-postgres.sh build/bin/bench_romaneio

#include "EstacaoBench.h"
#include "LoteMilCarcacas.h"
#include "MedidasBench.h"
#include "OperadorMudo.h"
#include "PlantaBench.h"
#include "Query.h"
#include "RelatorioLayoutA.h"
#include "RelatoriosPaginaEstacao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void LayoutA(benchmark::State &state, const std::string &backend)
{
    OperadorMudo operador;
    OperatorUi::install(&operador);
    {
        PlantaBench planta(backend, false);
        TDataModule_Library &dm = planta.dataModule;
        QTemporaryDir pasta;
        qputenv("ZEPRA_PORTS", QStringLiteral("LPT9=%1").arg(pasta.path()).toUtf8());
        Query(dm, "UPDATE zepra_pec.parametros SET porta_impressao_romaneio_abate = 'LPT9'").exec();
        EstacaoBench aberta(dm, carregaLoteCarcacas(dm, 1000, QStringLiteral("ESTACAO01")));
        RelatoriosPaginaEstacao relatorios(aberta.estacao->contexto());
        std::vector<double> cpu, parede;
        for (auto _ : state) {
            QElapsedTimer relogio;
            relogio.start();
            const double inicio = cpuMs();
            relatorios.imprimeLayoutA();
            cpu.push_back(cpuMs() - inicio);
            parede.push_back(relogio.nsecsElapsed() / 1e6);
        }
        // Reading and drawing on their own.
        std::vector<double> leitura, desenho;
        qint64 bytes = 0;
        for (int i = 0; i < 10; ++i) {
            QElapsedTimer relogio;
            relogio.start();
            const RomaneioLayoutA dados = relatorios.romaneioLayoutA();
            leitura.push_back(relogio.nsecsElapsed() / 1e6);
            relogio.restart();
            bytes = RelatorioLayoutA::pdf(dados).size();
            desenho.push_back(relogio.nsecsElapsed() / 1e6);
            state.counters["carcacas"] = dados.carcacas.size();
        }
        state.counters["parede_mediana_ms"] = mediana(parede);
        state.counters["cpu_mediana_ms"] = mediana(cpu);
        state.counters["leitura_ms"] = mediana(leitura);
        state.counters["desenho_ms"] = mediana(desenho);
        state.counters["pdf_kb"] = bytes / 1024.0;
        state.counters["arquivos"] = QDir(pasta.path()).entryList(QDir::Files).size();
        if (!operador.ultima.isEmpty())
            state.SkipWithError(operador.ultima.toStdString().c_str());
    }
    OperatorUi::install(nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (const std::string &backend : testBackends())
        benchmark::RegisterBenchmark(("LayoutA1000/" + backend).c_str(), LayoutA, backend)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(30);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
