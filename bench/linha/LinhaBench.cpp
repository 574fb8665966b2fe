// A station of the demo plant on a rail line at its pace: scale-sim over
// TCP (in process) plays each load settling, stable and taken off, the
// station's controller and acquisition take the sides (automatic mode).
//
//   LinhaRitmo: 100 carcasses with the station's real waits (300 ms after a
//   side, the routine's TempoEspera); the sides stored on the right carcass
//   and side with their load's stable weight, and the blind time after a
//   side: from the stable frame's arrival to the first frame the station
//   handles again (median and worst).
//   EstavelAteCommit: the waits at zero; from the stable frame's arrival to
//   the side's registration ended (its row committed), median and 95th
//   percentile.
//
// PostgreSQL: ZEPRA_PG_FSYNC=on scripts/with-postgres.sh build/bin/bench_linha

#include "AquisicaoBalanca.h"
#include "ControlesEstacao.h"
#include "DatabaseRoutines.h"
#include "Dispositivo.h"
#include "EstacaoPesagem.h"
#include "LeituraBalanca.h"
#include "ListaLotesFalsa.h"
#include "LogBalanca.h"
#include "MedidasBench.h"
#include "OperadorMudo.h"
#include "OperatorUi.h"
#include "PlantaBench.h"
#include "Query.h"
#include "SimuladorBalanca.h"
#include "TelaFocoEventos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

namespace C = ControlesEstacao;

struct Ritmo {
    int periodo; // ms between frames
    int vazio;   // ms of empty scale between sides
    int espera;  // TempoEspera
};

// Every frame the simulator writes, with the time it was written (the
// loopback delivers it at once).
class SaidaRelogio final : public SaidaSimulador
{
public:
    explicit SaidaRelogio(const QElapsedTimer &relogio) : m_relogio(relogio) {}
    bool valida() const override { return true; }
    QString descricao() const override { return QStringLiteral("clock"); }
    void escreve(const QByteArray &dados) override
    {
        // The first stable frame of a load (the generic frame's stability
        // character at its position 2, the weight digits at 4 to 9).
        const bool estavel = dados.size() > 10 && dados.at(2) == 'E';
        const bool carga = dados.mid(4, 6) != "000000";
        if (estavel && carga && !m_carregada)
            estaveis.push_back(m_relogio.nsecsElapsed() / 1e6);
        m_carregada = estavel && carga;
    }
    std::vector<double> estaveis;

private:
    const QElapsedTimer &m_relogio;
    bool m_carregada = false;
};

struct Resultado {
    int lados = 0;
    int certos = 0;
    std::vector<double> cegos;
    std::vector<double> commits;
};

Resultado corre(const std::string &backend, const Ritmo &ritmo, int carcacas, bool esperasReais)
{
    OperadorMudo operador;
    OperatorUi::install(&operador);
    PlantaBench planta(backend, false);
    TDataModule_Library &dm = planta.dataModule;
    ConfiguracaoQuadro formato;
    formato.rede = true;
    SimuladorBalanca simulador(formato, ritmo.periodo, 11);
    auto *tcp = new SaidaTcp(QStringLiteral("127.0.0.1"), 0);
    simulador.adicionaSaida(tcp);
    QElapsedTimer relogio;
    relogio.start();
    auto *marcas = new SaidaRelogio(relogio);
    simulador.adicionaSaida(marcas);

    Query(dm, "UPDATE zepra_pcp.parametro_balanca_item SET comunicacao = 'I', ip = '127.0.0.1', ip_porta = :p")
        .bind("p", int(tcp->porta()))
        .exec();
    Query(dm, "UPDATE zepra_pcp.parametro_balanca SET sleep = :e").bind("e", ritmo.espera).exec();
    Query(dm, "UPDATE zepra_mat.camara SET capacidade = 100000").exec();
    const QVariant lote = Query(dm, "SELECT MIN(L.ID_LOTE_ABATE) FROM zepra_pec.lote_abate L WHERE L.DATA_ENCERRAMENTO IS NULL "
                                    "AND EXISTS (SELECT 1 FROM zepra_pec.lote_abate_curral LC WHERE LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE)")
                              .scalar();
    Query(dm, "UPDATE zepra_pec.lote_abate_curral SET quantidade = 5000 WHERE id_lote_abate = :l").bind("l", lote).exec();
    const int antes = Query(dm, "SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = :l").bind("l", lote).scalar().toInt();

    TelaFocoEventos tela;
    ListaLotesFalsa lista;
    lista.carrega(1, QDate::currentDate());
    lista.setLoteAtual(lote);
    lista.estacao = NomeTerminal();
    auto estacao = std::make_unique<EstacaoPesagem>(dm, tela, lista);
    tela.sai = [&](const QString &c) { estacao->saiCampo(c); };
    tela.entra = [&](const QString &c) { estacao->entraCampo(c); };
    if (!esperasReais)
        estacao->registro().setEspera([](int) {});
    tela.gravada.marca(C::PesagemAutomatica, true);
    estacao->FormCreate();
    estacao->FormShow();
    estacao->setPesagemAutomatica(true);
    LookupDataSet &especies = estacao->consultas().Q_Especie;
    for (int linha = 0; linha < especies.recordCount(); ++linha)
        if (especies.value(linha, QStringLiteral("PESAGEM")).toString() != QLatin1String("U")) {
            especies.setCurrentRow(linha);
            break;
        }
    estacao->comando(EstacaoPesagem::Comando::AbrirPesagem);
    tela.foca(C::Peso1);
    const double tara = estacao->parametros().valorTara;

    // The blind time: the first frame handled after a hand-over's frame.
    Resultado r;
    AquisicaoBalanca &aquisicao = estacao->aquisicao();
    qint64 entregas = 0;
    bool cego = false, registrando = false;
    QObject::connect(&aquisicao, &AquisicaoBalanca::quadroTratado, [&] {
        const qint64 agora = aquisicao.rotina() ? aquisicao.rotina()->entregas() : 0;
        const double ms = relogio.nsecsElapsed() / 1e6;
        if (agora != entregas) {
            entregas = agora;
            cego = registrando = true;
        } else if (cego && !marcas->estaveis.empty()) {
            r.cegos.push_back(ms - marcas->estaveis.back());
            cego = false;
        }
    });
    // The registration has ended when the side's scale text is cleared.
    QTimer vigia;
    vigia.setInterval(1);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (registrando && aquisicao.log().stringbalanca().isEmpty() && !estacao->etapa().ocupada() && !marcas->estaveis.empty()) {
            r.commits.push_back(relogio.nsecsElapsed() / 1e6 - marcas->estaveis.back());
            registrando = false;
        }
    });
    vigia.start();

    LinhaAutomatica linha;
    linha.minimo = 140;
    linha.maximo = 170;
    linha.assentaMs = 500;
    linha.estavelMs = 1000;
    linha.vazioMs = ritmo.vazio;
    linha.lados = 2 * carcacas;
    simulador.setLinha(linha);
    simulador.inicia();
    QElapsedTimer limite;
    limite.start();
    // The simulator's steps fall on its timer's ticks: a busy machine
    // stretches the line, so the limit leaves it twice its time.
    const qint64 duracao = 2 * qint64(2 * carcacas) * (500 + 1000 + ritmo.vazio) + 60000;
    while (limite.elapsed() < duracao && !(simulador.roteiroTerminado() && aquisicao.pendentes() == 0 && !registrando))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();

    Query linhas(dm, "SELECT PESO1, PESO2 FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = :l ORDER BY CARCACA1");
    linhas.bind("l", lote).exec();
    const QList<double> cargas = simulador.cargasDaLinha();
    int i = 0;
    while (linhas.next()) {
        if (i++ < antes)
            continue;
        const int k = 2 * (i - antes - 1);
        for (int lado = 0; lado < 2; ++lado) {
            const double peso = linhas.value(lado == 0 ? "PESO1" : "PESO2").toDouble();
            if (peso > 0)
                ++r.lados;
            if (k + lado < cargas.size() && qAbs(peso - (cargas[k + lado] - tara)) < 0.001)
                ++r.certos;
        }
    }
    estacao.reset();
    OperatorUi::install(nullptr);
    return r;
}

void LinhaRitmo(benchmark::State &state, const std::string &backend, Ritmo ritmo)
{
    for (auto _ : state) {
        const Resultado r = corre(backend, ritmo, 100, true);
        state.counters["lados_guardados"] = r.lados;
        state.counters["lados_certos"] = r.certos;
        state.counters["cego_mediana_ms"] = mediana(r.cegos);
        state.counters["cego_max_ms"] = r.cegos.empty() ? 0 : *std::max_element(r.cegos.begin(), r.cegos.end());
    }
}

void EstavelAteCommit(benchmark::State &state, const std::string &backend)
{
    for (auto _ : state) {
        const Resultado r = corre(backend, {100, 400, 0}, 50, false);
        state.counters["lados_certos"] = r.certos;
        state.counters["commit_mediana_ms"] = mediana(r.commits);
        state.counters["commit_p95_ms"] = percentil(r.commits, 0.95);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const std::string &backend : testBackends()) {
        benchmark::RegisterBenchmark(("EstavelAteCommit/" + backend).c_str(), EstavelAteCommit, backend)
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
        for (const Ritmo ritmo : {Ritmo{100, 400, 0}, Ritmo{100, 400, 200}, Ritmo{50, 250, 0}, Ritmo{50, 250, 200}})
            benchmark::RegisterBenchmark(("LinhaRitmo/" + backend + "/" + std::to_string(ritmo.periodo) + "ms/vazio"
                                          + std::to_string(ritmo.vazio) + "ms/espera" + std::to_string(ritmo.espera))
                                             .c_str(),
                                         LinhaRitmo, backend, ritmo)
                ->Unit(benchmark::kSecond)
                ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
