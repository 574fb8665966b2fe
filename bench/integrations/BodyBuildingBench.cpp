// Body building of the platform API report for a lot of 2,000 weighings
// ("carcaca_pesagem" list), and of the traceability weight update.
#include "TFMXEcoTrace.h"
#include "TListaDeDadosParaJSON.h"
#include "tRizuvediDuv.h"

#include <QDateTime>
#include <QSqlField>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

namespace {

QSqlField campo(const char *nome, const QVariant &valor, QMetaType::Type tipo)
{
    // The type is given apart from the value, so a field set from an empty QVariant is null but
    // still typed as a Double.
    QSqlField f(QString::fromLatin1(nome), QMetaType(tipo));
    f.setValue(valor);
    return f;
}

// One weighing record as the lot's query returns it.
QSqlRecord pesagem(int i)
{
    QSqlRecord r;
    r.append(campo("ID_CARCACA_PESAGEM", 100000.0 + i, QMetaType::Double));
    r.append(campo("ID_CLASSIFICACAO_PESAGEM", 3.0, QMetaType::Double));
    r.append(campo("CARCACA1", 2.0 * i + 1, QMetaType::Double));
    r.append(campo("CARCACA2", 2.0 * i + 2, QMetaType::Double));
    // Weights climb in half kilos and start over, the first side every 50 records (120.0 to
    // 144.5), the second every 40 (118.5 to 138.0). Record 45 has 142.5 and 121.0.
    r.append(campo("PESO1", 120.0 + (i % 50) * 0.5, QMetaType::Double));
    r.append(campo("PESO2", 118.5 + (i % 40) * 0.5, QMetaType::Double));
    r.append(campo("ID_QUALIDADE_CARCACA", 1.0, QMetaType::Double));
    r.append(campo("ID_TIPIFICACAO_GADO", 2.0, QMetaType::Double));
    r.append(campo("ID_LOTE_ABATE", 7.0, QMetaType::Double));
    r.append(campo("ID_ESPECIE_GADO", 1.0, QMetaType::Double));
    // Null in every record, as ID_OCORRENCIA_ABATE is, so the body also covers fields without a
    // value.
    r.append(campo("ID_TIPIFICACAO_CARCACA", QVariant(), QMetaType::Double));
    r.append(campo("ID_ENDERECO_ALMOXARIFADO", 40.0, QMetaType::Double));
    r.append(campo("ORIGEM", QStringLiteral("B"), QMetaType::QString));
    r.append(campo("MODIFICADO", 0.0, QMetaType::Double));
    // Every tenth record, starting with record 0, has a null tare: 200 of the 2,000.
    r.append(campo("TARA", i % 10 ? QVariant(2.5) : QVariant(), QMetaType::Double));
    r.append(campo("ID_OCORRENCIA_ABATE", QVariant(), QMetaType::Double));
    r.append(campo("NOME_TERMINAL", QStringLiteral("BALANCA-01"), QMetaType::QString));
    return r;
}

TRegistros lote(int n)
{
    TRegistros registros;
    for (int i = 0; i < n; ++i)
        registros << pesagem(i);
    return registros;
}

void BM_CorpoPesagensAbate(benchmark::State &state)
{
    // Records are built once, before the loop, so only the body is timed.
    const TRegistros pesagens = lote(int(state.range(0)));
    QSqlRecord cnpj;
    cnpj.append(campo("cnpj", QStringLiteral("12345678000190"), QMetaType::QString));
    QSqlRecord loteAbate;
    loteAbate.append(campo("id_ordem_compra_integracao", QStringLiteral("OC-9"), QMetaType::QString));
    loteAbate.append(campo("id_lote_abate", 7.0, QMetaType::Double));
    loteAbate.append(campo("data_encerramento", QDateTime(QDate(2026, 3, 2), QTime(17, 0)), QMetaType::QDateTime));
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The conversion to UTF-8 is part of the measured time, and the size reported is that of
        // the encoded bytes.
        const QByteArray corpo = tRizuvediDuv::corpoPesagens({cnpj}, {loteAbate}, pesagens).toUtf8();
        bytes = corpo.size();
        benchmark::DoNotOptimize(corpo.constData());
    }
    state.counters["body_bytes"] = double(bytes);
    // An item is one weighing: 10 iterations over 2,000 weighings count as 20,000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CorpoPesagensAbate)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_MontaJSONListaAtualizaPeso(benchmark::State &state)
{
    TRegistros registros;
    for (int i = 0; i < state.range(0); ++i) {
        QSqlRecord r;
        r.append(campo("DATA_ABATE", QDateTime(QDate(2026, 3, 2), QTime(0, 0)), QMetaType::QDateTime));
        // The sequence starts at 1 and the carcass alternates between 1 and 2: record 0 gives 1
        // and 1, record 1 gives 2 and 2, record 2 gives 3 and 1.
        r.append(campo("SEQUENCIA", double(i + 1), QMetaType::Double));
        r.append(campo("CARCACA", double(i % 2 + 1), QMetaType::Double));
        r.append(campo("PESO", 120.5, QMetaType::Double));
        registros << r;
    }
    // The field list from AtualizaPeso() is asked for in each iteration, so its cost is included.
    for (auto _ : state)
        benchmark::DoNotOptimize(TFMXEcoTrace::MontaJSONLista(registros, TListaDeDadosParaJSON::AtualizaPeso()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MontaJSONListaAtualizaPeso)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

// The library's own main creates no Qt application object; the records live in memory and no
// database is opened here.
BENCHMARK_MAIN();
