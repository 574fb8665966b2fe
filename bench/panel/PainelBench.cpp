// The plant panel on a big day: 10 lines, 200 lots, 20,000 carcasses (two
// sides each, every side a journal entry), from 06:00 to 16:00.
//  - Foto: one snapshot (the journal's verification, due once per interval,
//    left out: it ran before the timing), as most are: the journal's last
//    minutes and the open lots read; FotoInteira: one that reads the whole
//    day again, as one does every five minutes;
//  - Viewers: 1, 10 and 100 viewers each asking for the snapshot once a second
//    for 5 s through the HTTP service: snapshots and statements per second;
//  - FirstLoad: the page, its style, scripts and chart library and the first
//    snapshot, one after the other on a fresh connection over loopback.
// PostgreSQL: scripts/with-postgres.sh build/bin/bench_panel

#include "FotoPlanta.h"
#include "PlantaPainel.h"
#include "ServidorPainel.h"
#include "TDataModule_Library.h"
#include "TestDatabase.h"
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

void Foto(benchmark::State &state, const std::string &backend)
{
    DiaGrande dia(backend);
    LimitesPainel limites;
    FotoPlanta foto(dia.dataModule, limites);
    foto.calcula(agora); // the journal's verification
    for (auto _ : state) {
        const QJsonObject json = foto.calcula(agora);
        benchmark::DoNotOptimize(json);
    }
    const qint64 antes = foto.comandos();
    foto.calcula(agora);
    state.counters["comandos_por_foto"] = double(foto.comandos() - antes);
}

// Every snapshot reads the whole day again (as one does every five minutes).
void FotoInteira(benchmark::State &state, const std::string &backend)
{
    DiaGrande dia(backend);
    LimitesPainel limites;
    limites.segundosVerificacao = 1000000000;
    FotoPlanta foto(dia.dataModule, limites);
    foto.calcula(agora); // the journal's verification
    int vez = 0;
    for (auto _ : state) {
        const QJsonObject json = foto.calcula(agora.addSecs(301 * ++vez));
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
        benchmark::RegisterBenchmark(("Foto/" + backend).c_str(), Foto, backend)->Unit(benchmark::kMillisecond)->Iterations(50);
        benchmark::RegisterBenchmark(("FotoInteira/" + backend).c_str(), FotoInteira, backend)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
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
