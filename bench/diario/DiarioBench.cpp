// The weighing journal's cost on the demo plant:
//  - per stored side: a unit of write intent that writes a carcass row, as
//    the station's does, with and without the journal's entry (alternating),
//    and the journal's own statements timed inside it (median wall time);
//  - verifying a journal of 100,000 entries (50,000 carcasses, two sides
//    each, over four stations) against its rows.
// PostgreSQL: ZEPRA_PG_FSYNC=on scripts/with-postgres.sh build/bin/bench_diario

#include "DiarioPesagem.h"
#include "EntradaDiario.h"
#include "MedidasBench.h"
#include "PlantaBench.h"
#include "Query.h"
#include "SeloDiario.h"
#include "Transaction.h"
#include "VerificacaoDiario.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

QVariant loteDaPlanta(TDataModule_Library &dm)
{
    // MIN without rows gives NULL, so the benchmarks need a plant with at least one lot.
    return Query(dm, "SELECT MIN(ID_LOTE_ABATE) FROM zepra_pec.lote_abate").scalar();
}

// A carcass row of the lot; the stock references set, so the stand-in's
// stock trigger leaves it alone.
void insereCarcaca(Query &insere, qlonglong id, const QVariant &lote, qlonglong numero, double peso1, double peso2,
                   const QString &terminal)
{
    // The two sides take consecutive numbers, so a caller that inserts several carcasses must
    // advance numero by two each time.
    insere.bind("id", id)
        .bind("lote", lote)
        .bind("c1", numero)
        .bind("c2", numero + 1)
        .bind("p1", peso1)
        .bind("p2", peso2)
        .bind("terminal", terminal)
        .exec();
}

// The tare is fixed at 0.5; the journal entries built in Verifica100000 carry the same value, so
// entry and row agree.
const char *insereSql = "INSERT INTO zepra_pec.carcaca_pesagem (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, CARCACA1, CARCACA2, "
                        "PESO1, PESO2, TARA, SEQUENCIA1, SEQUENCIA2, NOME_TERMINAL, SEQUENCIAL_CONTA_CORRENTE1, "
                        "SEQUENCIAL_CONTA_CORRENTE2) VALUES (:id, :lote, :c1, :c2, :p1, :p2, 0.5, 0, 0, :terminal, 0, 0)";

// Every iteration updates the second weight of one and the same row, so the table keeps its size
// and both kinds of unit do the same work apart from the journal. Alternating them inside one run
// spreads any drift of the machine or database over both medians.
void CustoPorLado(benchmark::State &state, const std::string &backend)
{
    PlantaBench planta(backend, false);
    TDataModule_Library &dm = planta.dataModule;
    const QVariant lote = loteDaPlanta(dm);
    const qlonglong id = 9000000;
    {
        Query insere(dm, insereSql);
        // Stored with a second weight of 0, which the timed updates then fill in.
        insereCarcaca(insere, id, lote, 90001, 150, 0, "BANCADA");
    }
    Query escreve(dm, "UPDATE zepra_pec.carcaca_pesagem SET PESO2 = :p2 WHERE ID_CARCACA_PESAGEM = :id");
    DiarioPesagem diario(dm);
    std::vector<double> com, sem, entrada;
    int n = 0;
    for (auto _ : state) {
        // Even counts write the entry. n is incremented here, so the first unit has the entry and
        // writes 140 + 1 = 141, the second has none and writes 142.
        const bool comDiario = n++ % 2 == 0;
        QElapsedTimer unidade;
        // Started before the transaction opens and read after its commit, so opening the write
        // unit and committing it both count.
        unidade.start();
        Transaction t(dm, Transaction::Intent::Write);
        escreve.bind("p2", 140 + n % 20).bind("id", id).exec();
        if (comDiario) {
            QElapsedTimer so;
            so.start();
            // Runs inside the open transaction, so the entry is committed together with the weight
            // it records.
            diario.registraGravacao("BANCADA", id, false, {150.5, "K", "ST,GS,+00150.5kg"});
            // Nanoseconds to milliseconds. Taken before the commit, so what the entry adds to the
            // commit shows only in custo_por_lado_ms.
            entrada.push_back(so.nsecsElapsed() / 1e6);
        }
        t.commit();
        (comDiario ? com : sem).push_back(unidade.nsecsElapsed() / 1e6);
    }
    state.counters["entrada_ms"] = mediana(entrada);
    state.counters["unidade_com_diario_ms"] = mediana(com);
    state.counters["unidade_sem_diario_ms"] = mediana(sem);
    // A difference of medians, not a median of differences: with medians of 3.0 and 2.4 ms the
    // cost per side is 0.6 ms.
    state.counters["custo_por_lado_ms"] = mediana(com) - mediana(sem);
}

void Verifica100000(benchmark::State &state, const std::string &backend)
{
    PlantaBench planta(backend, false);
    TDataModule_Library &dm = planta.dataModule;
    const QVariant lote = loteDaPlanta(dm);
    constexpr int estacoes = 4;
    constexpr int carcacas = 50000;
    // The plant's own weighings are the baseline.
    SeloDiario(dm).sela();
    {
        // Built directly, in one database transaction: the chains as the
        // stations would have appended them.
        dm.database().transaction();
        Query insere(dm, insereSql);
        // The placeholders come from the column list itself: "A, B" turns into "A, :B", and the
        // colon before %2 completes ":A, :B". This relies on the names being separated by exactly
        // a comma and one space.
        Query entrada(dm, QStringLiteral("INSERT INTO zepra_pec.diario_pesagem (%1, hash) VALUES (:%2, :hash)")
                              .arg(EntradaDiario::colunas(), EntradaDiario::colunas().replace(", ", ", :")));
        const QDateTime agora = QDateTime::currentDateTime().addMSecs(-QTime::currentTime().msec());
        // Each station has a chain of its own: the hash of its last entry and its last sequence
        // number, which starts at 0 so that the first entry gets 1.
        QString hashes[estacoes];
        qlonglong sequencias[estacoes] = {};
        for (QString &h : hashes)
            h = EntradaDiario::hashInicial();
        for (int c = 0; c < carcacas; ++c) {
            // Carcasses go round the stations: 0 to ESTACAO1, 3 to ESTACAO4, 4 to ESTACAO1 again.
            // Each station ends with 12,500 carcasses and 25,000 entries.
            const int s = c % estacoes;
            const QString terminal = QStringLiteral("ESTACAO%1").arg(s + 1);
            const qlonglong id = 8000000 + c;
            const double peso1 = 140 + c % 40, peso2 = 138 + c % 40;
            // Carcass 0 takes the numbers 100000 and 100001, carcass 1 takes 100002 and 100003.
            // The entries below repeat the same formula and must change with it.
            insereCarcaca(insere, id, lote, 100000 + 2 * c, peso1, peso2, terminal);
            for (int banda = 1; banda <= 2; ++banda) {
                EntradaDiario e;
                e.define(EntradaDiario::Estacao, terminal);
                e.define(EntradaDiario::Sequencia, ++sequencias[s]);
                e.define(EntradaDiario::DataHora, agora);
                e.define(EntradaDiario::Evento, banda == 1 ? EntradaDiario::banda1 : EntradaDiario::banda2);
                e.define(EntradaDiario::IdCarcacaPesagem, id);
                e.define(EntradaDiario::Banda, banda);
                e.define(EntradaDiario::IdLoteAbate, lote);
                e.define(EntradaDiario::Carcaca1, 100000 + 2 * c);
                e.define(EntradaDiario::Carcaca2, 100001 + 2 * c);
                e.define(EntradaDiario::Peso1, peso1);
                // When the first side is recorded the second has no weight yet, so its entry says
                // 0; the second side's entry carries both weights, as the row does.
                e.define(EntradaDiario::Peso2, banda == 1 ? 0 : peso2);
                e.define(EntradaDiario::Tara, 0.5);
                e.define(EntradaDiario::Fator1, 0);
                e.define(EntradaDiario::Fator2, 0);
                // The previous hash has to be set before calculaHash is called, and the result
                // becomes the previous hash of this station's next entry.
                e.define(EntradaDiario::HashAnterior, hashes[s]);
                hashes[s] = e.calculaHash();
                // Binds the entry's own columns; the hash is not among them and is bound
                // separately.
                e.vincula(entrada);
                entrada.bind("hash", hashes[s]).exec();
            }
        }
        // Each station's head holds the sequence and hash its chain ended with, here sequence
        // 25000, so it can only be written after the loop.
        Query cabeca(dm, "INSERT INTO zepra_pec.diario_pesagem_cabeca (ESTACAO, SEQUENCIA, HASH) VALUES (:e, :s, :h)");
        for (int s = 0; s < estacoes; ++s)
            cabeca.bind("e", QStringLiteral("ESTACAO%1").arg(s + 1)).bind("s", sequencias[s]).bind("h", hashes[s]).exec();
        dm.database().commit();
    }
    for (auto _ : state) {
        const QList<AchadoDiario> achados = VerificacaoDiario(dm).verifica();
        state.counters["achados"] = achados.size();
    }
    // Counts the entries built here, 2 x 50,000, without those the plant may already have had.
    state.counters["entradas"] = 2.0 * carcacas;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const std::string &backend : testBackends()) {
        // A fixed, even number of iterations gives each median 500 samples.
        benchmark::RegisterBenchmark(("CustoPorLado/" + backend).c_str(), CustoPorLado, backend)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1000);
        // A single iteration, since one verification already reads the whole journal; building it
        // comes before the timed loop.
        benchmark::RegisterBenchmark(("Verifica100000/" + backend).c_str(), Verifica100000, backend)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
