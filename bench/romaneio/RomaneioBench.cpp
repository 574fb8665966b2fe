// The whole text lot report ("&Imprimir Romaneio", layout "LAYOUT_C",
// IMPRIME_ROMANEIO_FINAL = 1) of a lot of 1,000 complete carcasses of the
// demo plant's day, to a report port that is a file: median wall and CPU
// time per report, header to totals, delivered.
// With it, the "LAYOUT_A" page report of the same lot (RomaneioPaginaBench).
// PostgreSQL: ZEPRA_PG_FSYNC=on scripts/with-postgres.sh build/bin/bench_romaneio

#include "DatabaseRoutines.h"
#include "EstacaoBench.h"
#include "ImpressaoRomaneioEstacao.h"
#include "LoteBench.h"
#include "MedidasBench.h"
#include "OperadorMudo.h"
#include "OperatorUi.h"
#include "PlantaBench.h"
#include "Query.h"
#include "RomaneioPaginaBench.h"

#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void RelatorioTexto(benchmark::State &state, const std::string &backend)
{
    OperadorMudo operador;
    OperatorUi::install(&operador);
    QTemporaryDir pasta;
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("romaneio.txt"));
    const QByteArray portasAntes = qgetenv("ZEPRA_PORTS");
    qputenv("ZEPRA_PORTS", ("LPT3=" + arquivo).toUtf8());
    {
        PlantaBench planta(backend, false);
        TDataModule_Library &dm = planta.dataModule;
        const QVariant lote = LoteBench::carcacas(dm, 1000, NomeTerminal());
        Query(dm, "UPDATE zepra.config_zepra SET layout_pesagem_carcaca = 'LAYOUT_C'").exec();
        Query(dm, "UPDATE zepra_pec.parametros SET imprime_romaneio_final = 1, porta_impressao_romaneio_abate = 'LPT3'").exec();
        Query(dm, "UPDATE zepra_rh.funcionario SET imprimir_pesagem_carcaca = 1").exec();
        EstacaoBench aberta(dm, lote);
        EstacaoPesagem &estacao = *aberta.estacao;
        ImpressaoRomaneioEstacao impressao(estacao.contexto(), estacao.etapa());
        estacao.setImpressao(&impressao);
        impressao.reiniciaRomaneio();
        std::vector<double> cpu, parede;
        qint64 bytes = 0;
        for (auto _ : state) {
            QFile::remove(arquivo);
            QElapsedTimer relogio;
            relogio.start();
            const double inicio = cpuMs();
            impressao.imprimirRomaneio();
            cpu.push_back(cpuMs() - inicio);
            parede.push_back(relogio.nsecsElapsed() / 1e6);
            bytes = QFile(arquivo).size();
        }
        state.counters["parede_mediana_ms"] = mediana(parede);
        state.counters["cpu_mediana_ms"] = mediana(cpu);
        state.counters["bytes"] = double(bytes);
        if (!operador.ultima.isEmpty())
            state.SkipWithError(operador.ultima.toStdString().c_str());
        else if (bytes < 1000 * 60)
            state.SkipWithError("the report is shorter than its carcass lines");
        estacao.setImpressao(nullptr);
    }
    qputenv("ZEPRA_PORTS", portasAntes);
    OperatorUi::install(nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    // The page report draws with fonts: a graphical application, offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (const std::string &backend : testBackends()) {
        benchmark::RegisterBenchmark(("RomaneioTexto1000/" + backend).c_str(), RelatorioTexto, backend)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(30);
        benchmark::RegisterBenchmark(("LayoutA1000/" + backend).c_str(), LayoutAPagina, backend)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(30);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
