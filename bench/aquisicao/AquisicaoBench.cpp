// Frames per second through the station's weight acquisition: the packet
// framing of the serial scale, the generic parser, the weighing routine and
// the update of the weight panel of the real form (offscreen), without the
// configured wait before parsing.  The station is the demo plant's, shown
// and reading (the weighing not opened, so no weight is written).
//   ./build/bin/bench_aquisicao

#include "ListaLotesPesagem.h"
#include "MedidasBench.h"
#include "OperadorMudo.h"
#include "OperatorUi.h"
#include "PlantaBench.h"
#include "Query.h"
#include "TF_PesagemAbateDetalhe.h"
#include "WeighingList.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// The demo scale's frames: a load arriving in motion, settling, stable.
QStringList quadros()
{
    QStringList q;
    for (int i = 0; i < 16; ++i) {
        const bool estavel = i >= 8;
        const int peso = estavel ? 1500 : 1500 + (i % 2 ? 35 : -35);
        q << QStringLiteral("\x02%1 %2\r").arg(estavel ? QLatin1Char('E') : QLatin1Char('M')).arg(peso, 6, 10, QLatin1Char('0'));
    }
    return q;
}

void AcquisitionFrames(benchmark::State &state, const std::string &backend)
{
    OperadorMudo operador;
    OperatorUi::install(&operador);
    PlantaBench planta(backend, false);
    // No wait before parsing: the routine itself is measured.
    Query(planta.dataModule, QStringLiteral("UPDATE zepra_pcp.parametro_balanca SET sleep = 0")).exec();
    WeighingList lista(planta.dataModule);
    lista.show();
    ListaLotesPesagem lotes(lista);
    TF_PesagemAbateDetalhe estacao(lotes);
    estacao.show();
    QApplication::processEvents();
    EstacaoPesagem &e = estacao.estacao();
    e.estado().pausa_leitura = false;
    ComDataPacket &pacotes = e.conexoes().ComDataPacketBalanca;
    const QStringList q = quadros();
    const qint64 antes = e.aquisicao().recebidos();
    size_t i = 0;
    for (auto _ : state)
        pacotes.recebe(q[i++ & 15]);
    state.SetItemsProcessed(state.iterations());
    state.counters["handled"] = double(e.aquisicao().recebidos() - antes);
    estacao.close();
    OperatorUi::install(nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const std::string &backend : testBackends())
        benchmark::RegisterBenchmark(("AcquisitionFrames/" + backend).c_str(), AcquisitionFrames, backend)
            ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
