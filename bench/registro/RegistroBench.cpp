// Registering sides through the station's controller on the demo plant:
// the module's own work per side, from the stable weight handed over to the
// row committed and the lot totals refreshed (median CPU and wall time per
// side), and a lot of 1,000 carcasses against the line's pace (one carcass
// every 10 s).  The deliberate 300 ms waits are set to zero; the scale is a
// serial scale without a port, so no connection waits either.
// PostgreSQL: ZEPRA_PG_FSYNC=on scripts/with-postgres.sh build/bin/bench_registro

#include "ControlesEstacao.h"
#include "DatabaseRoutines.h"
#include "EstacaoPesagem.h"
#include "ListaLotesFalsa.h"
#include "OperatorUi.h"
#include "MedidasBench.h"
#include "OperadorMudo.h"
#include "PlantaBench.h"
#include "Query.h"
#include "TelaGravada.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace {

namespace C = ControlesEstacao;




struct Estacao {
    explicit Estacao(const std::string &backend) : planta(backend, false)
    {
        OperatorUi::install(&operador);
        TDataModule_Library &dm = planta.dataModule;
        Query(dm, "UPDATE zepra_pcp.parametro_balanca_item SET comunicacao = 'S', porta = 'COM99'").exec();
        // Room in every chamber for the whole run.
        Query(dm, "UPDATE zepra_mat.camara SET capacidade = 100000").exec();
        lote = Query(dm, "SELECT MIN(L.ID_LOTE_ABATE) FROM zepra_pec.lote_abate L WHERE L.DATA_ENCERRAMENTO IS NULL "
                         "AND EXISTS (SELECT 1 FROM zepra_pec.lote_abate_curral LC WHERE LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE)")
                   .scalar();
        Query(dm, "UPDATE zepra_pec.lote_abate_curral SET quantidade = 5000 WHERE id_lote_abate = :l").bind("l", lote).exec();
        lista.carrega(1, QDate::currentDate());
        lista.setLoteAtual(lote);
        lista.estacao = NomeTerminal();
        estacao = std::make_unique<EstacaoPesagem>(dm, tela, lista);
        estacao->registro().setEspera([](int) {});
        estacao->FormCreate();
        estacao->FormShow();
        // A species weighed in two sides.
        LookupDataSet &especies = estacao->consultas().Q_Especie;
        for (int linha = 0; linha < especies.recordCount(); ++linha)
            if (especies.value(linha, QStringLiteral("PESAGEM")).toString() != QLatin1String("U")) {
                especies.setCurrentRow(linha);
                break;
            }
        estacao->comando(EstacaoPesagem::Comando::AbrirPesagem);
    }
    ~Estacao() { OperatorUi::install(nullptr); }

    // One side, as the scale hands its weight over and the focus moves on.
    void lado(int lado, double peso)
    {
        const QString campo = lado == 1 ? C::Peso1 : C::Peso2;
        estacao->entraCampo(campo);
        estacao->pesoLido(lado, peso, 0);
        estacao->saiCampo(campo);
    }

    qlonglong commits()
    {
        if (planta.database.isSqlite())
            return 0;
        return Query(planta.dataModule, "SELECT xact_commit FROM pg_stat_database WHERE datname = current_database()")
            .scalar()
            .toLongLong();
    }

    OperadorMudo operador;
    PlantaBench planta;
    QVariant lote;
    TelaGravada tela;
    ListaLotesFalsa lista;
    std::unique_ptr<EstacaoPesagem> estacao;
};

void RegistraLado(benchmark::State &state, const std::string &backend)
{
    Estacao e(backend);
    std::vector<double> cpu, parede;
    const qlonglong antes = e.commits();
    int lados = 0;
    for (auto _ : state) {
        for (int lado = 1; lado <= 2; ++lado) {
            QElapsedTimer relogio;
            relogio.start();
            const double inicio = cpuMs();
            e.lado(lado, 150 + lado);
            cpu.push_back(cpuMs() - inicio);
            parede.push_back(relogio.nsecsElapsed() / 1e6);
            ++lados;
        }
    }
    state.counters["cpu_mediana_ms"] = mediana(cpu);
    state.counters["parede_mediana_ms"] = mediana(parede);
    state.counters["cpu_p95_ms"] = percentil(cpu, 0.95);
    state.counters["parede_p95_ms"] = percentil(parede, 0.95);
    if (!e.planta.database.isSqlite())
        state.counters["commits_por_lado"] = double(e.commits() - antes) / lados;
    if (!e.operador.ultima.isEmpty())
        state.SkipWithError(e.operador.ultima.toStdString().c_str());
}

void Lote1000(benchmark::State &state, const std::string &backend)
{
    for (auto _ : state) {
        state.PauseTiming();
        Estacao e(backend);
        state.ResumeTiming();
        QElapsedTimer relogio;
        relogio.start();
        for (int carcaca = 0; carcaca < 1000; ++carcaca) {
            e.lado(1, 140 + carcaca % 40);
            e.lado(2, 138 + carcaca % 40);
        }
        const double porCarcaca = relogio.nsecsElapsed() / 1e6 / 1000;
        state.counters["ms_por_carcaca"] = porCarcaca;
        state.counters["vezes_o_ritmo_da_linha"] = 10000.0 / porCarcaca;
        state.counters["carcacas"] =
            Query(e.planta.dataModule, "SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = :l AND peso2 > 0")
                .bind("l", e.lote)
                .scalar()
                .toDouble();
        if (!e.operador.ultima.isEmpty())
            state.SkipWithError(e.operador.ultima.toStdString().c_str());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const std::string &backend : testBackends()) {
        benchmark::RegisterBenchmark(("RegistraLado/" + backend).c_str(), RegistraLado, backend)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(200);
        benchmark::RegisterBenchmark(("Lote1000/" + backend).c_str(), Lote1000, backend)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
