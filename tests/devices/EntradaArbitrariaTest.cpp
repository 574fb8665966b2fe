/*
 * Feeds random and oddly typed input to ComDataPacket and TBalanca, once for each set of scale
 * settings in the list at the end. The first test sends every random chunk by three routes into
 * one scale, so state left by one chunk meets the next. The second runs two scales side by side,
 * one given a QVariant and the other its text, and compares their final state. Both rely on
 * configura to apply the settings before any input.
 */
#include "ComDataPacket.h"
#include "TBalanca.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Arbitrary bytes, huge frames and empty chunks through the frame assembly,
// the packet component and the parser in every mode: nothing crashes, hangs
// or gives a non-finite weight, and frames have their fixed length.
struct Modo
{
    const char *nome;
    QStringList ajustes;
};

// GoogleTest picks this overload up to print a parameter by its name in messages instead of as raw
// bytes.
void PrintTo(const Modo &v, std::ostream *os) { *os << v.nome; }

class EntradaArbitraria : public ::testing::TestWithParam<Modo>
{
};

// The first draw sets the shape: 0 gives an empty text, 1 gives 20000 characters and 2 to 9 give 0
// to 40. Below 5 the characters are any code from 0 to 255, otherwise they come from the alphabet,
// which makes frame-like text more frequent.
QString aleatorio(std::mt19937 &gerador)
{
    std::uniform_int_distribution<int> forma(0, 9);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> curto(0, 40);
    const int f = forma(gerador);
    qsizetype tamanho = f == 0 ? 0 : f == 1 ? 20000 : curto(gerador);
    QString s(tamanho, Qt::Uninitialized);
    static const char alfabeto[] = "[]U.,- 0123456789\r\n\x02\x03SM";
    // sizeof counts the closing zero byte and the range includes its upper end, so two is
    // subtracted to reach the last real character.
    std::uniform_int_distribution<int> letra(0, int(sizeof(alfabeto)) - 2);
    for (qsizetype i = 0; i < tamanho; ++i)
        s[i] = f < 5 ? QChar(byte(gerador)) : QChar(QLatin1Char(alfabeto[letra(gerador)]));
    return s;
}

void configura(TBalanca &balanca, const QStringList &ajustes)
{
    for (const QString &a : ajustes) {
        // The split is at the first equals sign: "TamanhoPeso=7" gives the name TamanhoPeso and
        // the value 7.
        const qsizetype igual = a.indexOf(QLatin1Char('='));
        ASSERT_TRUE(balanca.defineAtributo(a.left(igual), a.mid(igual + 1))) << a.toStdString();
    }
}

struct Estado
{
    double peso;
    bool estavel;
    bool processada;
    // The defaulted comparison is exact, also for the weight; both scales have to compute the very
    // same double.
    bool operator==(const Estado &) const = default;
};

Estado estado(const TBalanca &b) { return {b.Peso(), b.PesoEstavel(), b.StringProcessada()}; }

TEST_P(EntradaArbitraria, NadaQuebra)
{
    // The fixed seed repeats the same sequence of chunks on each run, so a failure can be
    // reproduced.
    std::mt19937 gerador(20261215);
    TBalanca balanca;
    configura(balanca, GetParam().ajustes);
    // The expected frame length is the configured buffer size, such as 7 or 300, and 25 when the
    // scale reports none.
    const qsizetype n = balanca.TamanhoBuffer() > 0 ? balanca.TamanhoBuffer() : 25;
    ComDataPacket pacote;
    pacote.setStartString(QString(QChar(2)));
    pacote.setStopString(QString(QChar(3)));
    qsizetype maiorPacote = 0;
    // The lambda is called directly from within recebe, so packets found in a chunk reach the
    // scale before the raw chunk does.
    QObject::connect(&pacote, &ComDataPacket::packet, [&](const QString &p) {
        maiorPacote = qMax(maiorPacote, p.size());
        balanca.processarString(p);
    });
    for (int i = 0; i < 1500; ++i) {
        const QString pedaco = aleatorio(gerador);
        pacote.recebe(pedaco);
        balanca.processarString(QVariant(pedaco));
        ASSERT_TRUE(std::isfinite(balanca.Peso()));
        const QString quadro = balanca.geraStringLeitura(pedaco);
        ASSERT_TRUE(quadro.isEmpty() || quadro.size() == n) << quadro.size();
        balanca.processarString(quadro);
        ASSERT_TRUE(std::isfinite(balanca.Peso()));
    }
    EXPECT_LE(maiorPacote, 512);
    balanca.processarString(QVariant());
    EXPECT_TRUE(std::isfinite(balanca.Peso()));
    balanca.processarString(QVariant(42));
    EXPECT_TRUE(std::isfinite(balanca.Peso()));
}

// A value that is no text is read as its text: an empty value as "", a
// number as its digits; the scale ends in the same state either way.
TEST_P(EntradaArbitraria, ValorQueNaoETextoELidoComoTexto)
{
    // Counted from the start character at 0, the S is at 1 and the seven characters 0012.50 begin
    // at 3, which fits the PosicoesFixas settings.
    const QString quadro = QString(QChar(2)) + QStringLiteral("S 0012.50 kg 0042") + QChar(3);
    const std::pair<QVariant, QString> casos[] = {
        {QVariant(), QString()},
        {QVariant(42), QStringLiteral("42")},
        {QVariant(quadro), quadro},
        {QVariant(1250.5), QStringLiteral("1250.5")},
    };
    for (const auto &[valor, texto] : casos) {
        TBalanca comValor, comTexto;
        configura(comValor, GetParam().ajustes);
        configura(comTexto, GetParam().ajustes);
        // Both scales first take the same three frames, so the odd value meets a scale that has
        // already been reading.
        for (int i = 0; i < 3; ++i) {
            comValor.processarString(quadro);
            comTexto.processarString(quadro);
        }
        comValor.processarString(valor);
        comTexto.processarString(texto);
        EXPECT_TRUE(estado(comValor) == estado(comTexto)) << texto.toStdString();
        EXPECT_TRUE(std::isfinite(comValor.Peso())) << texto.toStdString();
    }
}

// The mode name becomes the end of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Modos, EntradaArbitraria,
    ::testing::Values(
        Modo{"PosicoesFixas", {"PosicaoInicioPeso=3", "TamanhoPeso=7", "CasasDecimaisPeso=2", "UtilizaEstabilizacaoBalanca=1",
                    "PosicaoCaracterEstabilizacao=1", "CaracterPesoEstavel=S", "CaracterInicioString=2"}},
        Modo{"ValoresExtremos", {"PosicaoInicioPeso=-5", "TamanhoPeso=32767", "CasasDecimaisPeso=-3", "TamanhoBuffer=7",
                    "CaracterInicioString=0", "QuantidadeVerificacoesPeso=2", "UtilizaEstabilizacaoBalanca=0"}},
        Modo{"NumeroDePesagem", {"FormaEnvioPeso=1", "PosicaoInicioIndicadorPesagem=2", "TamanhoPeso=9", "CaracterInicioString=2"}},
        Modo{"NumeroEProtocoloDois", {"FormaEnvioPeso=1", "PosicaoInicioIndicadorPesagem=-4", "ProtocoloCapturaPeso=2",
                    "TamanhoBuffer=300", "CaracterInicioString=91"}},
        Modo{"ProtocoloDois", {"ProtocoloCapturaPeso=2", "UtilizaEstabilizacaoBalanca=1", "CaracterInicioString=91"}}),
    [](const ::testing::TestParamInfo<Modo> &info) { return std::string(info.param.nome); });

} // namespace
