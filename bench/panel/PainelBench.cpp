// The plant panel on a big day: 10 lines, 200 lots, 20,000 carcasses (two
// sides each, every side a journal entry), from 06:00 to 16:00.
//  - Foto: the snapshots the server takes one a second, as the day goes on
//    (the journal's verification, due once per interval, left out: it ran
//    before the timing), as they run for six minutes;
//  - FotoLoteFechado: the snapshot after a lot has been closed;
//  - FotoRelogioVolta: the snapshot after the clock went back ten minutes;
//  - FotoPrimeira: the first snapshot of a panel started late in the day,
//    which reads the whole day (zepra-panel takes it before it listens);
//  - Viewers: 1, 10 and 100 viewers each asking for the snapshot once a second
//    for 5 s through the HTTP service: snapshots and statements per second;
//  - FirstLoad: the page, its style, scripts and chart library and the first
//    snapshot, one after the other on a fresh connection over loopback.
// PostgreSQL: scripts/with-postgres.sh build/bin/bench_panel

#include "ErpConnection.h"
#include "FotoPlanta.h"
#include "PlantaPainel.h"
#include "ServidorPainel.h"
#include "TDataModule_Library.h"
#include "TestDatabase.h"
#include "Query.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <optional>

namespace {

const QDate hoje = QDate::currentDate();
const QDateTime agora(hoje, QTime(16, 0));

struct DiaGrande {
    explicit DiaGrande(const std::string &backend) : database(backend)
    {
        dataModule.adopt(database.db());
        Transaction unit(dataModule);
        PlantaPainel planta(dataModule);
        planta.cadastros(10);
        planta.diaGrande(hoje);
        planta.fechaDiario();
        unit.commit();
    }
    TestDatabase database;
    TDataModule_Library dataModule;
};

LimitesPainel semVerificacao()
{
    LimitesPainel limites;
    limites.segundosVerificacao = 1000000000;
    return limites;
}

// The first snapshot, which reads the whole day and verifies the journal
// on the snapshot's own connection (the server verifies on one of its
// own), and a second that brings the day's rows back to that connection's
// cache, taken by the journal.
void primeiras(FotoPlanta &foto)
{
    foto.calcula(agora);
    foto.calcula(agora);
}

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A snapshot a second, for 360 seconds; the slowest one's time as well.
void Foto(benchmark::State &state, const std::string &backend)
{
    DiaGrande dia(backend);
    FotoPlanta foto(dia.dataModule, semVerificacao());
    primeiras(foto);
    int segundos = 0;
    double piorMs = 0, piorCpuMs = 0;
    int piorEm = 0;
    for (auto _ : state) {
        QElapsedTimer relogio;
        relogio.start();
        const double cpu = cpuMs();
        const QJsonObject json = foto.calcula(agora.addSecs(++segundos));
        benchmark::DoNotOptimize(json);
        piorMs = std::max(piorMs, relogio.nsecsElapsed() / 1e6);
        if (cpuMs() - cpu > piorCpuMs) {
            piorCpuMs = cpuMs() - cpu;
            piorEm = segundos;
        }
    }
    state.counters["pior_ms"] = piorMs;
    state.counters["pior_cpu_ms"] = piorCpuMs;
    state.counters["pior_cpu_em_s"] = piorEm;
    const qint64 antes = foto.comandos();
    foto.calcula(agora.addSecs(++segundos));
    state.counters["comandos_por_foto"] = double(foto.comandos() - antes);
}

// Each snapshot after one lot more has been closed (the one in course on
// each line in turn, opened again afterwards).
void FotoLoteFechado(benchmark::State &state, const std::string &backend)
{
    DiaGrande dia(backend);
    FotoPlanta foto(dia.dataModule, semVerificacao());
    primeiras(foto);
    Query fecha(dia.dataModule, QStringLiteral("UPDATE zepra_pec.lote_abate SET data_encerramento = :quando WHERE id_lote_abate = :lote"));
    int vez = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int lote = 1190 + vez % 10;
        fecha.bind(QStringLiteral("quando"), QVariant(QMetaType(QMetaType::QDateTime))).bind(QStringLiteral("lote"), lote - 1).exec();
        foto.calcula(agora.addSecs(2 * vez + 1));
        fecha.bind(QStringLiteral("quando"), agora).bind(QStringLiteral("lote"), lote).exec();
        ++vez;
        state.ResumeTiming();
        const QJsonObject json = foto.calcula(agora.addSecs(2 * vez));
        benchmark::DoNotOptimize(json);
    }
}

// Each snapshot after the clock went back ten minutes, and forward again.
void FotoRelogioVolta(benchmark::State &state, const std::string &backend)
{
    DiaGrande dia(backend);
    FotoPlanta foto(dia.dataModule, semVerificacao());
    primeiras(foto);
    foto.calcula(agora.addSecs(-600)); // the journal verified again, as a clock going back has it
    for (auto _ : state) {
        state.PauseTiming();
        foto.calcula(agora);
        state.ResumeTiming();
        const QJsonObject json = foto.calcula(agora.addSecs(-600));
        benchmark::DoNotOptimize(json);
    }
}

// The first snapshot of a panel started at 16:00, which zepra-panel takes
// before it listens; the journal verified on a thread of its own, as there.
void FotoPrimeira(benchmark::State &state, const std::string &backend)
{
    DiaGrande dia(backend);
    std::optional<FotoPlanta> foto;
    for (auto _ : state) {
        state.PauseTiming();
        foto.reset(); // waits for its verification
        foto.emplace(dia.dataModule, LimitesPainel{});
        foto->verificaEmSegundoPlano([&dia](const QString &nome) { return ErpConnection::open(dia.database.spec(), nome); });
        state.ResumeTiming();
        const QJsonObject json = foto->calcula(agora);
        benchmark::DoNotOptimize(json);
    }
}

QByteArray baixa(QNetworkAccessManager &rede, const QUrl &url)
{
    QNetworkReply *resposta = rede.get(QNetworkRequest(url));
    QEventLoop laco;
    QObject::connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    laco.exec();
    const QByteArray corpo = resposta->readAll();
    resposta->deleteLater();
    return corpo;
}

void Viewers(benchmark::State &state, const std::string &backend)
{
    DiaGrande dia(backend);
    FotoPlanta foto(dia.dataModule, LimitesPainel{});
    foto.calcula(foto.agoraDoBanco());
    ServidorPainel servidor(foto, QStringLiteral(ZEPRA_PANEL_WEB), ChavePainel());
    const quint16 porta = servidor.listen(QHostAddress::LocalHost, 0);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/api/foto").arg(porta));
    const int espectadores = int(state.range(0));
    for (auto _ : state) {
        const qint64 comandos = foto.comandos();
        const int fotos = servidor.fotos();
        int respostas = 0;
        QNetworkAccessManager rede;
        const auto pede = [&rede, url, &respostas] {
            QNetworkReply *r = rede.get(QNetworkRequest(url));
            QObject::connect(r, &QNetworkReply::finished, r, [r, &respostas] {
                ++respostas;
                r->deleteLater();
            });
        };
        for (int i = 0; i < espectadores; ++i) {
            auto *relogio = new QTimer(&rede);
            relogio->setInterval(1000);
            QObject::connect(relogio, &QTimer::timeout, &rede, pede);
            // The viewers spread over the second.
            QTimer::singleShot(i * 1000 / espectadores, relogio, [relogio, pede] {
                relogio->start();
                pede();
            });
        }
        QEventLoop laco;
        QTimer::singleShot(5000, &laco, &QEventLoop::quit);
        laco.exec();
        state.counters["respostas_por_s"] = respostas / 5.0;
        state.counters["fotos_por_s"] = (servidor.fotos() - fotos) / 5.0;
        state.counters["comandos_por_s"] = (foto.comandos() - comandos) / 5.0;
    }
}

void FirstLoad(benchmark::State &state, const std::string &backend)
{
    DiaGrande dia(backend);
    FotoPlanta foto(dia.dataModule, LimitesPainel{});
    foto.calcula(foto.agoraDoBanco());
    ServidorPainel servidor(foto, QStringLiteral(ZEPRA_PANEL_WEB), ChavePainel());
    const quint16 porta = servidor.listen(QHostAddress::LocalHost, 0);
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(porta);
    qint64 bytes = 0;
    for (auto _ : state) {
        QNetworkAccessManager rede;
        bytes = 0;
        for (const char *caminho : {"/", "/painel.css", "/lib/chart.umd.min.js", "/painel.js", "/api/foto"})
            bytes += baixa(rede, QUrl(base + QLatin1String(caminho))).size();
        state.PauseTiming();
        QThread::msleep(1100); // the next load computes its snapshot anew
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const std::string &backend : testBackends()) {
        benchmark::RegisterBenchmark(("Foto/" + backend).c_str(), Foto, backend)->Unit(benchmark::kMillisecond)->Iterations(360);
        benchmark::RegisterBenchmark(("FotoLoteFechado/" + backend).c_str(), FotoLoteFechado, backend)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark(("FotoRelogioVolta/" + backend).c_str(), FotoRelogioVolta, backend)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark(("FotoPrimeira/" + backend).c_str(), FotoPrimeira, backend)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark(("Viewers/" + backend).c_str(), Viewers, backend)
            ->Arg(1)
            ->Arg(10)
            ->Arg(100)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("FirstLoad/" + backend).c_str(), FirstLoad, backend)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
