// The "LAYOUT_A" page report of a 1,000-carcass lot, to a folder port.
// PostgreSQL: ZEPRA_PG_FSYNC=on scripts/with-postgres.sh build/bin/bench_romaneio

#include "RomaneioPaginaBench.h"

#include "EstacaoBench.h"
#include "LoteBench.h"
#include "MedidasBench.h"
#include "OperadorMudo.h"
#include "PlantaBench.h"
#include "Query.h"
#include "RelatorioLayoutA.h"
#include "RelatoriosPaginaEstacao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

// Times the page report as a whole, then its reading and drawing stages apart. A temporary folder
// becomes port LPT9 through ZEPRA_PORTS and the plant's parameter table, both set before the
// station opens. The benchmark loop calls imprimeLayoutA; ten further passes build the data and
// hand it to RelatorioLayoutA::pdf.
void LayoutAPagina(benchmark::State &state, const std::string &backend)
{
    OperadorMudo operador;
    OperatorUi::install(&operador);
    // The variable belongs to the whole process, and the text report run by the same program sets
    // it too, so the earlier value is kept and put back at the end.
    const QByteArray portasAntes = qgetenv("ZEPRA_PORTS");
    {
        PlantaBench planta(backend, false);
        TDataModule_Library &dm = planta.dataModule;
        // The folder and its files are deleted when this block ends, so they have to be counted
        // inside it.
        QTemporaryDir pasta;
        qputenv("ZEPRA_PORTS", QStringLiteral("LPT9=%1").arg(pasta.path()).toUtf8());
        Query(dm, "UPDATE zepra_pec.parametros SET porta_impressao_romaneio_abate = 'LPT9'").exec();
        EstacaoBench aberta(dm, LoteBench::carcacas(dm, 1000, QStringLiteral("ESTACAO01")));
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
            // Restarting the clock here keeps the reading time out of the drawing time.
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
        // A message to the operator marks the run as failed, so its times are not taken for those
        // of a delivered report.
        if (!operador.ultima.isEmpty())
            state.SkipWithError(operador.ultima.toStdString().c_str());
    }
    qputenv("ZEPRA_PORTS", portasAntes);
    OperatorUi::install(nullptr);
}

