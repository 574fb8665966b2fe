// The slaughter sequence control on a day of 5,000 register rows (the demo
// plant's day with 200 more lots): reopening the next register rows
// (Q_ProxRegistroAbate) and the count of classified animals waiting, and
// refreshing the register data of the lot with the preload of the next
// animal (AtualizaDadosPesagem).  Median wall time of each; the plans of
// the statements are printed and their full scans of the register counted.
// PostgreSQL: ZEPRA_PG_FSYNC=on scripts/with-postgres.sh build/bin/bench_sequencia

#include "ConsultasSequencia.h"
#include "EstacaoBench.h"
#include "EstacaoPesagem.h"
#include "ListaLotesFalsa.h"
#include "MedidasBench.h"
#include "OperadorMudo.h"
#include "PlantaBench.h"
#include "Query.h"
#include "TelaGravada.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace {

// Rebuilds the slaughter register at a fixed size, opens a station on one of its lots and times
// three operations of the sequence control. The same statements are then explained by the
// database, and their full scans of the register become a counter, so a lost index shows up even
// when the times still look good. The register has to be filled and committed before the station
// opens, and the carcass used as the reference point is read from it.
constexpr int registros = 5000;

// The day's register: every carcass of today's lots has its animal; the
// rest of the 5,000 rows wait, 1 in 4 of them classified.
QVariant preparaRegistro(TDataModule_Library &dm)
{
    Transaction unit(dm);
    // Emptying the table first makes the row count exact and keeps the plant's own register rows
    // out of the timings.
    Query(dm, "DELETE FROM zepra_pec.registro_abate").exec();
    Query carcacas(dm, "SELECT C.ID_CARCACA_PESAGEM, C.ID_LOTE_ABATE FROM zepra_pec.carcaca_pesagem C "
                       "JOIN zepra_pec.lote_abate L ON L.ID_LOTE_ABATE = C.ID_LOTE_ABATE "
                       "WHERE {data:L.DATA} = :d ORDER BY C.ID_LOTE_ABATE, C.ID_CARCACA_PESAGEM");
    carcacas.bind("d", QDate::currentDate()).exec();
    QList<QPair<QVariant, QVariant>> pesadas;
    // Stops at 4,600 weighed carcasses, so at least 400 of the 5,000 rows are left waiting.
    while (carcacas.next() && pesadas.size() < registros - 400)
        pesadas.append({carcacas.value(0), carcacas.value(1)});
    // The waiting rows go to the lot of the last carcass read, and the station opens on that lot.
    // At least one carcass must exist for today, because last() needs a list that is not empty.
    const QVariant lote = pesadas.last().second;
    // The four subqueries are aggregates without grouping, so they give one row apiece and the
    // cross join inserts exactly one register row per run. The smallest keys found in the plant
    // serve as the references.
    Query registro(dm, "INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, "
                       "id_carcaca_pesagem, classificado, data_classificacao, classificado_dif, id_especie, "
                       "id_tipificacao, id_tipificacao_carcaca, id_qualidade) "
                       "SELECT :id, :lote, :data, :seq, :carcaca, :classificado, :quando, 0, E.ID_ESPECIE_GADO, "
                       "T.ID_TIPIFICACAO_GADO, TC.ID_TIPIFICACAO_CARCACA, Q.ID_QUALIDADE_CARCACA "
                       "FROM (SELECT MIN(ID_ESPECIE_GADO) AS ID_ESPECIE_GADO FROM zepra_pec.especie_gado) E "
                       "CROSS JOIN (SELECT MIN(ID_TIPIFICACAO_GADO) AS ID_TIPIFICACAO_GADO FROM zepra_pec.tipificacao_gado) T "
                       "CROSS JOIN (SELECT MIN(ID_TIPIFICACAO_CARCACA) AS ID_TIPIFICACAO_CARCACA FROM zepra_pec.tipificacao_carcaca) TC "
                       "CROSS JOIN (SELECT MIN(ID_QUALIDADE_CARCACA) AS ID_QUALIDADE_CARCACA FROM zepra_pec.qualidade_carcaca) Q");
    const QDateTime dia = QDate::currentDate().startOfDay();
    for (int i = 0; i < registros; ++i) {
        // Weighed rows come first and count as classified. Among the waiting ones the multiples of
        // 4 are classified: with 4,600 weighed, row 4600 is and rows 4601 to 4603 are not.
        const bool pesada = i < pesadas.size();
        const bool classificado = pesada || i % 4 == 0;
        // Classification times start 6 hours after midnight and move on 5 seconds per row, so row
        // 720 gets sequence 721 and a time 7 hours after midnight. Rows not classified get a null
        // time.
        registro.bind("id", 90000000 + i)
            .bind("lote", pesada ? pesadas[i].second : lote)
            .bind("data", dia)
            .bind("seq", 1 + i)
            .bind("carcaca", pesada ? pesadas[i].first : QVariant())
            .bind("classificado", classificado ? 1 : 0)
            .bind("quando", classificado ? QVariant(dia.addSecs(6 * 3600 + i * 5)) : QVariant())
            .exec();
    }
    unit.commit();
    return lote;
}

// Runs the step the given number of times and returns the median in milliseconds, so a slow first
// run on cold caches hardly moves the result.
double medianaDe(int vezes, const std::function<void()> &passo)
{
    std::vector<double> tempos;
    for (int i = 0; i < vezes; ++i) {
        QElapsedTimer relogio;
        relogio.start();
        passo();
        tempos.push_back(relogio.nsecsElapsed() / 1e6);
    }
    return mediana(tempos);
}

// Prints the plan of a statement with its values and counts the full scans
// of the register (aliases R, W and F) it makes.  PostgreSQL plans a
// statement only unprepared: the values are written into the plan's text.
int varredurasCompletas(TDataModule_Library &dm, const std::string &backend, const char *nome, const QString &sql,
                        const QVariantMap &valores)
{
    const bool sqlite = backend == "sqlite";
    QString texto = dm.dialect().translate(sql);
    if (!sqlite) {
        for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
            // Only date-times and whole numbers are written correctly: a value that is not a
            // QDateTime goes through toLongLong, so text would turn into 0.
            const QString literal = it.value().typeId() == QMetaType::QDateTime
                ? QStringLiteral("TIMESTAMP '%1'").arg(it.value().toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                : QString::number(it.value().toLongLong());
            // The word boundary keeps a name from matching the start of a longer one: :id_lote
            // would not touch :id_lote_abate.
            texto.replace(QRegularExpression(QStringLiteral(":%1\\b").arg(it.key())), literal);
        }
    }
    QSqlQuery plano(dm.database());
    if (sqlite) {
        plano.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + texto);
        // The three statements share one map of values, so a value is bound only where the text
        // has its placeholder.
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            if (texto.contains(QLatin1Char(':') + it.key()))
                plano.bindValue(QLatin1Char(':') + it.key(), it.value());
        plano.exec();
    } else {
        plano.exec(QStringLiteral("EXPLAIN ") + texto);
    }
    // SQLite writes SCAN for a walk over a whole table or index and SEARCH for a lookup, so "SCAN
    // R USING INDEX" counts here and "SEARCH R" does not. The aliases must match those in the
    // statements, or scans go uncounted.
    static const QRegularExpression varreduraSqlite(QStringLiteral("^SCAN (R|W|F)( |$)"));
    static const QRegularExpression varreduraPostgres(QStringLiteral("Seq Scan on registro_abate"));
    int varreduras = 0;
    // The error text is printed beside the name because a statement that could not be explained
    // also returns zero scans.
    std::fprintf(stderr, "-- %s (%s)%s\n", nome, backend.c_str(), qPrintable(plano.lastError().text()));
    while (plano.next()) {
        // SQLite puts the plan's description in the fourth column; PostgreSQL returns a single
        // text column.
        const QString linha = plano.value(sqlite ? 3 : 0).toString();
        std::fprintf(stderr, "   %s\n", qPrintable(linha));
        if (linha.contains(sqlite ? varreduraSqlite : varreduraPostgres))
            ++varreduras;
    }
    return varreduras;
}

// The results are the counters: the benchmark's own time covers the three groups of 50 calls
// together and says little about one operation.
void Sequencia(benchmark::State &state, const std::string &backend)
{
    OperadorMudo operador;
    OperatorUi::install(&operador);
    {
        PlantaBench planta(backend, true);
        TDataModule_Library &dm = planta.dataModule;
        const QVariant lote = preparaRegistro(dm);
        EstacaoBench aberta(dm, lote);
        EstacaoPesagem &estacao = *aberta.estacao;
        ConsultasSequencia &c = estacao.sequenciaRegistro().consultas();
        // The highest carcass key in the register; MAX skips the null keys of the waiting rows.
        const QVariant carcaca = Query(dm, "SELECT MAX(id_carcaca_pesagem) FROM zepra_pec.registro_abate").scalar();
        const int empresa = aberta.lista.codigoEmpresa();
        for (auto _ : state) {
            state.counters["Q_ProxRegistroAbate_ms"] = medianaDe(50, [&] {
                c.abreProxRegistroAbate(QDate::currentDate(), lote, empresa, carcaca, 0);
            });
            state.counters["pendentes_ms"] = medianaDe(50, [&] { c.registrosPendentes(QDate::currentDate(), empresa, 0); });
            state.counters["AtualizaDadosPesagem_ms"] =
                medianaDe(50, [&] { estacao.sequenciaRegistro().AtualizaDadosPesagem(); });
        }
        state.counters["linhas_proximas"] = c.Q_ProxRegistroAbate.recordCount();
        state.counters["pendentes"] = c.registrosPendentes(QDate::currentDate(), empresa, 0);
        // The keys must equal the placeholder names. The date is passed as a date-time at
        // midnight, both to match how the register rows were stored and because the plan text
        // recognises only QDateTime as a date.
        const QVariantMap valores{{"data_abate", QDate::currentDate().startOfDay()},
                                  {"id_lote_abate", lote},
                                  {"codigo_empresa", empresa},
                                  {"id_carcaca_pesagem", carcaca},
                                  {"classificado_dif", 0}};
        int varreduras = 0;
        varreduras += varredurasCompletas(dm, backend, "Q_ProxRegistroAbate", ConsultasSequencia::proxRegistroAbateSql(), valores);
        varreduras += varredurasCompletas(dm, backend, "pendentes", ConsultasSequencia::registrosPendentesSql(), valores);
        varreduras += varredurasCompletas(dm, backend, "Q_DadosRegistro", ConsultasSequencia::dadosRegistroSql(), valores);
        state.counters["varreduras_registro"] = varreduras;
        if (!operador.ultima.isEmpty())
            state.SkipWithError(operador.ultima.toStdString().c_str());
    }
    // Comes after the inner block, so the station and plant are destroyed while the operator is
    // still installed.
    OperatorUi::install(nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // One iteration is enough, since the 50 repetitions behind a median are made inside the
    // benchmark.
    for (const std::string &backend : testBackends())
        benchmark::RegisterBenchmark(("Sequencia5000/" + backend).c_str(), Sequencia, backend)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
