// Frames per second of the generic scale parser and of the framing, on one
// core: ./build/bin/bench_parser

#include "ComDataPacket.h"
#include "TBalanca.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Feeds TBalanca with hand-made frames under four setups: fixed positions, a weighing number,
// protocol 2, and frames that first have to be put together from network chunks or serial packets.
// The first three pass whole frames straight to processarString and count one item per iteration.
// The last two hold back until a frame is complete, so they keep a frame counter of their own. A
// case sets up its scale before the loop, which leaves only parsing and framing in the measured
// time.
std::vector<QString> quadrosPosicionais()
{
    return {QStringLiteral("\x02S 001234 kg\r\n"), QStringLiteral("\x02M 001236 kg\r\n"),
            QStringLiteral("\x02S 001236 kg\r\n"), QStringLiteral("\x02S 0-1236 kg\r\n")};
}

void PosicoesFixas(benchmark::State &estado)
{
    TBalanca balanca;
    // Positions count from 1 with the start character included: in "\x02S 001234 kg" the stability
    // letter is character 2 and the six digits are characters 4 to 9.
    balanca.setPosicaoInicioPeso(4);
    balanca.setTamanhoPeso(6);
    balanca.setCasasDecimaisPeso(1);
    balanca.setUtilizaEstabilizacaoBalanca(1);
    balanca.setPosicaoCaracterEstabilizacao(2);
    balanca.setCaracterPesoEstavel(QStringLiteral("S"));
    const auto quadros = quadrosPosicionais();
    size_t i = 0;
    for (auto _ : estado) {
        // The mask 3 walks round the list because it holds exactly four frames; a list of another
        // length needs another way to wrap.
        balanca.processarString(quadros[i++ & 3]);
        benchmark::DoNotOptimize(balanca.Peso());
    }
    estado.SetItemsProcessed(estado.iterations());
}
BENCHMARK(PosicoesFixas);

void NumeroDePesagem(benchmark::State &estado)
{
    TBalanca balanca;
    balanca.setFormaEnvioPeso(1);
    balanca.setPosicaoInicioIndicadorPesagem(1);
    balanca.setTamanhoPeso(6);
    balanca.setQuantidadeVerificacoesPeso(2);
    // Two frames share number 0041 and two share 0042, matching the two verifications set above;
    // the second pair starts with a zero weight.
    const QString quadros[] = {QStringLiteral("0041 001234\r\n"), QStringLiteral("0041 001240\r\n"),
                               QStringLiteral("0042 000000\r\n"), QStringLiteral("0042 000950\r\n")};
    size_t i = 0;
    for (auto _ : estado) {
        balanca.processarString(quadros[i++ & 3]);
        benchmark::DoNotOptimize(balanca.Peso());
    }
    estado.SetItemsProcessed(estado.iterations());
}
BENCHMARK(NumeroDePesagem);

void ProtocoloDois(benchmark::State &estado)
{
    TBalanca balanca;
    balanca.setProtocoloCapturaPeso(2);
    balanca.setUtilizaEstabilizacaoBalanca(1);
    const QString quadros[] = {QStringLiteral("[U412.5]\r\n"), QStringLiteral("[412.5]\r\n"),
                               QStringLiteral("[412.5]\r\n"), QStringLiteral("[412.5]\r\n")};
    size_t i = 0;
    for (auto _ : estado) {
        balanca.processarString(quadros[i++ & 3]);
        benchmark::DoNotOptimize(balanca.Peso());
    }
    estado.SetItemsProcessed(estado.iterations());
}
BENCHMARK(ProtocoloDois);

// Network path: chunks that split and glue 25-character frames, assembled
// and parsed; items are frames.
void RedeMontagemEParser(benchmark::State &estado)
{
    TBalanca balanca;
    balanca.setCaracterInicioString(2);
    // The digits start at character 3 once the start character is left out, against 4 in the
    // frames that keep it.
    balanca.setPosicaoInicioPeso(3);
    balanca.setTamanhoPeso(6);
    balanca.setUtilizaEstabilizacaoBalanca(0);
    balanca.setQuantidadeVerificacoesPeso(3);
    const QString quadro = QStringLiteral("\x02S 001234 kg 0000000000000");
    // 26 characters per frame, cut into chunks of 13: two calls per frame.
    const QString pedacos[] = {quadro.left(13), quadro.mid(13)};
    int64_t quadros = 0;
    size_t i = 0;
    for (auto _ : estado) {
        const QString q = balanca.geraStringLeitura(pedacos[i++ & 1]);
        // An empty string means the chunk did not complete a frame, so nothing is parsed or
        // counted.
        if (!q.isEmpty()) {
            balanca.processarString(q);
            ++quadros;
        }
        benchmark::DoNotOptimize(balanca.Peso());
    }
    estado.SetItemsProcessed(quadros);
}
BENCHMARK(RedeMontagemEParser);

// Serial path: packets by start and stop character, then the parser; items
// are frames.
void SerialPacoteEParser(benchmark::State &estado)
{
    TBalanca balanca;
    balanca.setPosicaoInicioPeso(4);
    balanca.setTamanhoPeso(6);
    balanca.setUtilizaEstabilizacaoBalanca(1);
    balanca.setPosicaoCaracterEstabilizacao(2);
    balanca.setCaracterPesoEstavel(QStringLiteral("S"));
    ComDataPacket pacote;
    pacote.setStartString(QString(QChar(2)));
    pacote.setStopString(QString(QChar(3)));
    int64_t quadros = 0;
    // With no receiver object the lambda is called directly when the signal is emitted, so parsing
    // falls inside the measured loop.
    QObject::connect(&pacote, &ComDataPacket::packet, [&](const QString &p) {
        balanca.processarString(p);
        ++quadros;
    });
    // Two whole packets and the head of a third; resto closes that one as "S 001236 kg", so two
    // iterations carry three packets.
    const QString fluxo = QStringLiteral("\x02S 001234 kg\x03\x02M 001236 kg\x03\x02S 0012");
    const QString resto = QStringLiteral("36 kg\x03");
    size_t i = 0;
    for (auto _ : estado)
        pacote.recebe((i++ & 1) ? resto : fluxo);
    estado.SetItemsProcessed(quadros);
}
BENCHMARK(SerialPacoteEParser);

} // namespace

BENCHMARK_MAIN();
