// The data layer on each database: a prepared lookup repeated, and a unit
// of work of several statements.  PostgreSQL runs when ZEPRA_TEST_PG names
// a server (scripts/with-postgres.sh build/bin/bench_datalayer).

#include "Query.h"
#include "StandInServerRoutines.h"
#include "TDataModule_Library.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// Each benchmark function builds its own fixture before its timed loop, so the seeding is never
// measured. database is declared before dataModule, so it is built first and destroyed last and
// outlives the module that adopted its connection.
struct Fixture {
    explicit Fixture(const std::string &backend) : database(backend)
    {
        dataModule.adopt(database.db());
        dataModule.setRoutines(std::make_unique<StandInServerRoutines>(dataModule));
        // One transaction around the thousand inserts, committed once, so the companies 1 to 1000
        // are stored before a benchmark begins its loop.
        Transaction unit(dataModule);
        Query insert(dataModule, QStringLiteral("INSERT INTO zepra_fis.empresa (codigo_empresa, nome) VALUES (:c, :n)"));
        for (int i = 1; i <= 1000; ++i)
            insert.bind("c", i).bind("n", QStringLiteral("Empresa %1").arg(i)).exec();
        unit.commit();
    }
    TestDatabase database;
    TDataModule_Library dataModule;
};

void PreparedLookup(benchmark::State &state, const std::string &backend)
{
    Fixture f(backend);
    Query lookup(f.dataModule, QStringLiteral("SELECT nome FROM zepra_fis.empresa WHERE codigo_empresa = :c"));
    int key = 0;
    for (auto _ : state) {
        // The keys go round the seeded codes, so each lookup finds a row: key 0 binds 1, key 999
        // binds 1000, key 1000 binds 1 again.
        lookup.bind("c", (key++ % 1000) + 1).exec();
        lookup.next();
        benchmark::DoNotOptimize(lookup.value(0));
    }
    state.SetItemsProcessed(state.iterations());
}

void UnitOfWork(benchmark::State &state, const std::string &backend)
{
    Fixture f(backend);
    Query insert(f.dataModule, QStringLiteral("INSERT INTO zepra.clausula_in (chave, numero) VALUES (:k, :n)"));
    Query update(f.dataModule, QStringLiteral("UPDATE zepra_fis.empresa SET nome = :n WHERE codigo_empresa = :c"));
    // Deletes the three rows the same unit inserted, so the table does not grow with the
    // iterations.
    Query remove(f.dataModule, QStringLiteral("DELETE FROM zepra.clausula_in WHERE chave = :k"));
    int key = 0;
    for (auto _ : state) {
        Transaction unit(f.dataModule);
        ++key;
        for (int i = 0; i < 3; ++i)
            insert.bind("k", key).bind("n", i).exec();
        // key was already incremented: unit 1 renames company 2, unit 999 company 1000, unit 1000
        // company 1.
        update.bind("n", QStringLiteral("Empresa %1").arg(key)).bind("c", (key % 1000) + 1).exec();
        remove.bind("k", key).exec();
        unit.commit();
    }
    // An item is a whole unit, so statements per second are five times this rate.
    state.SetItemsProcessed(state.iterations());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const std::string &backend : testBackends()) {
        benchmark::RegisterBenchmark(("PreparedLookup/" + backend).c_str(), PreparedLookup, backend);
        benchmark::RegisterBenchmark(("UnitOfWork5Statements/" + backend).c_str(), UnitOfWork, backend);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
