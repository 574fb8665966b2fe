/*
 * Feeds TBalanca with the text of a scale and checks its two jobs: geraStringLeitura cuts frames
 * out of arbitrary chunks, and processarString reads weight and stability from one frame. Most
 * checks are tables of steps run against one fresh object per case. The object remembers the
 * previous weight, the repeat count and unfinished text, so the steps of a case depend on their
 * order. The other tests cover the initial values, setting properties by name, independence from
 * the locale and the mark for a refused weight.
 */
#include "TBalanca.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// NaN is no weight a case could expect, so it can serve as a marker. It does not even equal
// itself, which is why the check uses isnan.
constexpr double qualquer = std::numeric_limits<double>::quiet_NaN();

struct Passo
{
    QString quadro;
    bool processada;
    double peso;    // qualquer: not checked
    int estavel;    // -1: not checked
};

struct Caso
{
    const char *nome;
    QStringList ajustes; // Property=Value
    std::vector<Passo> passos;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of Caso. Without it a
// failure would print the raw bytes of the struct.
void PrintTo(const Caso &v, std::ostream *os) { *os << v.nome; }

void configura(TBalanca &balanca, const QStringList &ajustes)
{
    for (const QString &a : ajustes) {
        // Splits at the first '=', so a value may itself contain one.
        const qsizetype igual = a.indexOf(QLatin1Char('='));
        // A failed ASSERT leaves only this function; the test that called it goes on.
        ASSERT_TRUE(balanca.defineAtributo(a.left(igual), a.mid(igual + 1))) << qPrintable(a);
    }
}

class TBalancaCasos : public ::testing::TestWithParam<Caso>
{
};

TEST_P(TBalancaCasos, QuadroAQuadro)
{
    const Caso &caso = GetParam();
    TBalanca balanca;
    configura(balanca, caso.ajustes);
    int n = 0;
    for (const Passo &p : caso.passos) {
        ++n;
        // The same object takes all frames of the case, so each expectation depends on the frames
        // before it.
        balanca.processarString(QVariant(p.quadro));
        SCOPED_TRACE(testing::Message() << "frame " << n << " '" << p.quadro.toStdString() << "'");
        EXPECT_EQ(balanca.StringProcessada(), p.processada);
        // The weight is compared for refused frames too: "00010" with TamanhoBuffer=6 is not
        // processed, and the 100 read before must still stand.
        if (!std::isnan(p.peso))
            EXPECT_DOUBLE_EQ(balanca.Peso(), p.peso);
        if (p.estavel >= 0)
            EXPECT_EQ(balanca.PesoEstavel(), p.estavel == 1);
    }
}

// Must stay above casos: objects at this level are built from top to bottom, and casos copies this
// list.
const QStringList posicional = {"PosicaoInicioPeso=1", "TamanhoPeso=6", "CasasDecimaisPeso=0"};

// Takes the base by value, so the shared list stays unchanged for the next case. The added
// settings are applied last.
QStringList com(QStringList base, const QStringList &mais)
{
    base << mais;
    return base;
}

// With 3 verifications the first frame sets the weight and three repeats confirm it, so the fourth
// is stable; 000101 starts the count again. A blank or refused field keeps the previous weight and
// counts as a repeat. With FormaEnvioPeso=1 the first frame of a new weighing number gives 0 and
// the next one its weight: 0041 gives 0, then 1234. Protocol 2 needs three equal frames before it
// delivers, and a trailing line end does not make "[12.5]" different. A U or a space after the
// bracket makes the weight unstable.
const Caso casos[] = {
    {"RepeticaoEstabilizaNoQuartoQuadroIgual",
     com(posicional, {"UtilizaEstabilizacaoBalanca=0", "QuantidadeVerificacoesPeso=3"}),
     {{"000100", true, 100, 0},
      {"000100", true, 100, 0},
      {"000100", true, 100, 0},
      {"000100", true, 100, 1},
      {"000100", true, 100, 1},
      {"000101", true, 101, 0},
      {"000101", true, 101, 0}}},
    {"CaracterDeEstabilidadeValeNaHora",
     {"PosicaoInicioPeso=2", "TamanhoPeso=5", "UtilizaEstabilizacaoBalanca=1", "PosicaoCaracterEstabilizacao=1",
      "CaracterPesoEstavel=S", "QuantidadeVerificacoesPeso=5"},
     {{"S01234", true, 1234, 1}, {"M01240", true, 1240, 0}, {"S01250", true, 1250, 1}, {"S", true, 1250, 1}}},
    {"CaracterAlemDoQuadroNaoEstabiliza",
     {"PosicaoInicioPeso=1", "TamanhoPeso=4", "UtilizaEstabilizacaoBalanca=1", "PosicaoCaracterEstabilizacao=9",
      "CaracterPesoEstavel=S"},
     {{"0100", true, 100, 0}}},
    {"SemCaracterNemRepeticaoNuncaEstavel",
     com(posicional, {"UtilizaEstabilizacaoBalanca=0", "QuantidadeVerificacoesPeso=0"}),
     {{"000100", true, 100, 0}, {"000100", true, 100, 0}, {"000100", true, 100, 0}}},
    {"ModoDesconhecidoNuncaEstavel",
     com(posicional, {"UtilizaEstabilizacaoBalanca=2", "QuantidadeVerificacoesPeso=1"}),
     {{"000100", true, 100, 0}, {"000100", true, 100, 0}}},
    {"ProtocoloPrt1SempreEstavel",
     com(posicional, {"UtilizaEstabilizacaoBalanca=0", "QuantidadeVerificacoesPeso=0", "UtilizaProtocoloPrt1=1"}),
     {{"000100", true, 100, 1}}},
    {"SinalNegativoRecusadoRepeteOAnterior",
     com(posicional, {"UtilizaEstabilizacaoBalanca=0", "QuantidadeVerificacoesPeso=1"}),
     {{"000100", true, 100, 0}, {"-00012", true, 100, 1}, {"00A100", true, 100, 1}}},
    {"CasasDecimaisVirgulaEPonto",
     {"PosicaoInicioPeso=1", "TamanhoPeso=7", "CasasDecimaisPeso=1", "UtilizaEstabilizacaoBalanca=0",
      "QuantidadeVerificacoesPeso=1"},
     {{"0012345", true, 1234.5, 0}, {"1.234,5", true, 1234.5, 1}, {"\r\n0012340", true, 1234.0, 0}}},
    {"CampoEmBrancoOuCurtoRepeteOAnterior",
     com(posicional, {"UtilizaEstabilizacaoBalanca=0", "QuantidadeVerificacoesPeso=2"}),
     {{"000050", true, 50, 0}, {"      ", true, 50, 0}, {"", true, 50, 1}, {" 00060", true, 60, 0}, {"00 060", true, 60, 0}}},
    {"TamanhoFixoCortaERecusa",
     com(posicional, {"TamanhoBuffer=6", "UtilizaEstabilizacaoBalanca=0", "QuantidadeVerificacoesPeso=1"}),
     {{"0001009999", true, 100, 0}, {"00010", false, 100, 0}, {"000100", true, 100, 1}}},
    {"EnvioComNumeroDePesagem",
     {"FormaEnvioPeso=1", "PosicaoInicioIndicadorPesagem=1", "TamanhoPeso=4", "CasasDecimaisPeso=0",
      "UtilizaEstabilizacaoBalanca=0", "QuantidadeVerificacoesPeso=3"},
     {{"0041 1234", true, 0, 1},
      {"0041 1234", true, 1234, 1},
      {"0041 1240", true, 1240, 1},
      {"0042 1240", true, 0, 1},
      {"0042 0990", true, 990, 1},
      {"XX42 0990", true, 990, 1},
      {"00420990", true, 42, 1}}},
    {"EnvioComNumeroSemEstabilizacaoConfigurada",
     {"FormaEnvioPeso=1", "PosicaoInicioIndicadorPesagem=3", "TamanhoPeso=3", "UtilizaEstabilizacaoBalanca=0",
      "QuantidadeVerificacoesPeso=0"},
     {{"##7 500", true, 0, 1}, {"##7 500", true, 500, 0}}},
    {"ProtocoloDoisPedeTresQuadrosIguais",
     {"ProtocoloCapturaPeso=2", "UtilizaEstabilizacaoBalanca=1"},
     {{"[12.5]", false, qualquer, -1},
      {"[12.5]", false, qualquer, -1},
      {"[12.5]\r\n", true, 12.5, 1},
      {"[12.5]", true, 12.5, 1},
      {"[-3.0]", false, qualquer, -1},
      {"[-3.0]", false, qualquer, -1},
      {"[-3.0]", true, -3.0, 1}}},
    {"ProtocoloDoisInstavelComUOuEspaco",
     {"ProtocoloCapturaPeso=2", "UtilizaEstabilizacaoBalanca=1"},
     {{"[U12.5]", false, qualquer, -1},
      {"[U12.5]", false, qualquer, -1},
      {"[U12.5]", true, 12.5, 0},
      {"[ 12.5]", true, 12.5, 0}}},
    {"ProtocoloDoisRecusaQuadrosMalFormados",
     {"ProtocoloCapturaPeso=2", "UtilizaEstabilizacaoBalanca=1"},
     {{"[12.5][12.5]", false, qualquer, -1},
      {"[1.2.5]", false, qualquer, -1},
      {"[1U2.5]", false, qualquer, -1},
      {"[UU12.5]", false, qualquer, -1},
      {"]]", false, qualquer, -1}}},
    {"ProtocoloDoisTextoSemNumeroDaOAnterior",
     {"ProtocoloCapturaPeso=2", "UtilizaEstabilizacaoBalanca=1"},
     {{"[7.0]", false, qualquer, -1},
      {"[7.0]", false, qualquer, -1},
      {"[7.0]", true, 7.0, 1},
      {"[abc]", false, qualquer, -1},
      {"[]", false, qualquer, -1}}},
    {"ProtocoloDoisRepeticaoSemCaracter",
     {"ProtocoloCapturaPeso=2", "UtilizaEstabilizacaoBalanca=0", "QuantidadeVerificacoesPeso=0"},
     {{"[5.0]", false, qualquer, -1}, {"[5.0]", false, qualquer, -1}, {"[5.0]", true, 5.0, 0}}},
};

// GoogleTest accepts only letters, digits and underscores in these names and needs each to be
// unique, so the same holds for nome.
INSTANTIATE_TEST_SUITE_P(Modos, TBalancaCasos, ::testing::ValuesIn(casos),
                         [](const ::testing::TestParamInfo<Caso> &info) { return std::string(info.param.nome); });

TEST(TBalanca, ComecaZerado)
{
    const TBalanca balanca;
    EXPECT_EQ(balanca.Peso(), 0.0);
    EXPECT_FALSE(balanca.PesoEstavel());
    EXPECT_FALSE(balanca.StringProcessada());
    EXPECT_EQ(balanca.ProtocoloCapturaPeso(), 0);
    EXPECT_EQ(balanca.TamanhoBuffer(), 0);
}

TEST(TBalanca, AtributosPorNome)
{
    TBalanca balanca;
    EXPECT_TRUE(balanca.defineAtributo("CaracterInicioString", "2"));
    EXPECT_EQ(balanca.CaracterInicioString(), 2);
    // Booleans are accepted as words here, while the case tables write them as 0 and 1.
    EXPECT_TRUE(balanca.defineAtributo("UtilizaProtocoloPrt1", "true"));
    EXPECT_TRUE(balanca.UtilizaProtocoloPrt1());
    EXPECT_FALSE(balanca.defineAtributo("Peso", "10")) << "read-only";
    EXPECT_FALSE(balanca.defineAtributo("PesoEstavel", "1")) << "read-only";
    EXPECT_FALSE(balanca.defineAtributo("NaoExiste", "1"));
    // "abc" is no number. 70000 is one, but 16 bits hold 65535 at most, and it has to be refused
    // rather than wrapped round to 4464.
    EXPECT_FALSE(balanca.defineAtributo("TamanhoPeso", "abc"));
    EXPECT_FALSE(balanca.defineAtributo("TamanhoPeso", "70000"));
}

TEST(TBalanca, NumerosIndependemDoLocaleDoProcesso)
{
    const char *anterior = std::setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the text behind the returned pointer, so the old name
    // is copied first.
    const std::string guardado = anterior ? anterior : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // German uses the comma as decimal mark and the point for grouping, so a conversion that
    // followed the locale would not read "12.5" as 12.5. The C library and Qt keep separate
    // locales, so both are changed.
    QLocale::setDefault(QLocale(QLocale::German));
    TBalanca balanca;
    balanca.defineAtributo("ProtocoloCapturaPeso", "2");
    balanca.defineAtributo("UtilizaEstabilizacaoBalanca", "1");
    for (int i = 0; i < 3; ++i)
        balanca.processarString(QStringLiteral("[12.5]"));
    // Both settings hold for the whole process, so they are reset as soon as the frames are
    // parsed.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, guardado.c_str());
    EXPECT_TRUE(balanca.StringProcessada());
    EXPECT_DOUBLE_EQ(balanca.Peso(), 12.5);
}

// Frame assembly: each step gives one chunk and the frame expected back.
struct Montagem
{
    const char *nome;
    int inicio;
    // 0 leaves the length unset, and a frame is then the 25 characters after the start character.
    int tamanho;
    // An empty expected text means that no complete frame is available after that chunk.
    std::vector<std::pair<QString, QString>> passos;
};

void PrintTo(const Montagem &v, std::ostream *os) { *os << v.nome; }

const QString stx = QString(QChar(2));
// Exactly one frame of the default length.
const QString q25 = QStringLiteral("0123456789012345678901234");

// In the first case 24 characters follow the start, so nothing comes out until the 25th arrives.
// In TamanhoFixo "12.5]" is 5 of 6 characters, and the "\r" completes the frame. Text between a
// complete frame and the next start, such as "xyz", is dropped.
const Montagem montagens[] = {
    {"StxDescartaOQueVemAntes", 2, 0,
     {{QStringLiteral("ab") + stx + q25.left(24), QString()}, {q25.right(1), q25}, {QString(), QString()}}},
    {"QuadroPartidoEmPedacos", 2, 0,
     {{stx + q25.left(3), QString()}, {q25.mid(3, 10), QString()}, {q25.mid(13), q25}}},
    {"DoisQuadrosColadosSaemUmPorChamada", 2, 0,
     {{stx + q25 + stx + q25, q25}, {QString(), q25}, {QString(), QString()}}},
    {"QuadroColadoAoRestoDoAnterior", 2, 0,
     {{stx + q25.left(20), QString()}, {q25.mid(20) + QStringLiteral("xyz") + stx + q25.left(4), q25},
      {q25.mid(4), q25}}},
    {"TamanhoFixo", '[', 6,
     {{QStringLiteral("..[12.5]"), QString()}, {QStringLiteral("\r"), QStringLiteral("12.5]\r")}}},
    {"PedacosVazios", 2, 0, {{QString(), QString()}, {QString(), QString()}}},
};

class GeraStringLeituraCasos : public ::testing::TestWithParam<Montagem>
{
};

TEST_P(GeraStringLeituraCasos, PedacoAPedaco)
{
    const Montagem &m = GetParam();
    TBalanca balanca;
    balanca.setCaracterInicioString(m.inicio);
    balanca.setTamanhoBuffer(qint16(m.tamanho));
    int n = 0;
    for (const auto &[pedaco, esperado] : m.passos) {
        ++n;
        // Unfinished text stays in the object between calls, so a frame may begin in one chunk and
        // end in a later one.
        EXPECT_EQ(balanca.geraStringLeitura(pedaco), esperado) << "chunk " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Pedacos, GeraStringLeituraCasos, ::testing::ValuesIn(montagens),
                         [](const ::testing::TestParamInfo<Montagem> &info) { return std::string(info.param.nome); });

TEST(GeraStringLeitura, SemInicioGuardaOsUltimos200)
{
    // Two candidate starts: one in the first 100 characters (dropped), one in
    // the last 200 (kept).
    QString lixo(300, QLatin1Char('.'));
    // Of 300 characters the last 200 begin at index 100, so the '#' at 49 is cut off and the one
    // at 149 stays. The 25 letters replace 25 points, which keeps the length at 300.
    lixo[49] = QLatin1Char('#');
    lixo.replace(150, 25, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    lixo[149] = QLatin1Char('#');
    TBalanca balanca;
    balanca.setCaracterInicioString(2);
    EXPECT_EQ(balanca.geraStringLeitura(lixo), QString());
    // Changing the start character makes the kept text visible. Had the first '#' survived, the
    // frame would be 25 points instead of the letters.
    balanca.setCaracterInicioString('#');
    EXPECT_EQ(balanca.geraStringLeitura(QString()), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
}


TEST(GeraStringLeitura, QuemEsvaziaCadaPedacoRecebeTodosOsQuadrosEmOrdem)
{
    // Every chunk brings ten frames (more than the 200-character cap); the
    // caller takes frames until none is left: none is lost, none waits for
    // a later chunk, and the buffer never grows.
    TBalanca balanca;
    balanca.setCaracterInicioString('#');
    // Padding to 25 digits makes each number fill one frame exactly, and toInt() reads it back
    // whatever the zeros.
    auto quadro = [](int numero) { return QStringLiteral("%1").arg(numero, 25, 10, QLatin1Char('0')); };
    int enviado = 0;
    int esperado = 0;
    for (int chamada = 1; chamada <= 100; ++chamada) {
        QString pedaco;
        for (int i = 0; i < 10; ++i)
            pedaco += QLatin1Char('#') + quadro(++enviado);
        // The chunk is passed once; the later calls pass empty text, so they only take out what is
        // already stored. Ten frames with their start characters are 260 characters.
        for (QString lido = balanca.geraStringLeitura(pedaco); !lido.isEmpty(); lido = balanca.geraStringLeitura(QString()))
            ASSERT_EQ(lido.toInt(), ++esperado) << "chunk " << chamada;
        // A frame left in the buffer would show here, at the chunk that caused it, and not at the
        // end of the run.
        ASSERT_EQ(esperado, enviado) << "chunk " << chamada;
    }
}

} // namespace

TEST(TBalancaRecusa, ARefusedWeightFieldIsMarkedWhileItRepeatsThePreviousReading)
{
    TBalanca balanca;
    // The weight takes positions 4 to 9 with one decimal, counting 0x02 as position 1: 001424 is
    // 142.4. An E at position 2 means stable.
    configura(balanca, {"PosicaoInicioPeso=4", "TamanhoPeso=6", "CasasDecimaisPeso=1", "UtilizaEstabilizacaoBalanca=1",
                        "PosicaoCaracterEstabilizacao=2", "CaracterPesoEstavel=E"});
    // The literals are split after \x02 because a hex escape takes in every hex digit that
    // follows: "\x02E" would be the single character 0x2E.
    const struct {
        const char *quadro;
        double peso;
        bool estavel, recusado;
    } passos[] = {
        {"\x02" "M 001424\r", 142.4, false, false},
        // A cut frame glued to the next: the stability character says
        // stable, the weight field is no number.
        {"\x02" "E 00\x02" "M 001500\r", 142.4, true, true},
        {"\x02" "E 001500\r", 150.0, true, false},
        {"\x02" "E -00150\r", 150.0, true, true},
    };
    // In the glued frame positions 4 to 9 hold "00", 0x02, "M", a space and "0", which is no
    // number, so 142.4 is repeated although position 2 says stable.
    for (const auto &p : passos) {
        balanca.processarString(QString::fromLatin1(p.quadro));
        SCOPED_TRACE(p.quadro);
        // A refused weight still counts as a processed frame, and it may even be stable.
        // PesoRecusado() is what tells a repeated 150.0 from a newly read one.
        EXPECT_TRUE(balanca.StringProcessada());
        EXPECT_DOUBLE_EQ(balanca.Peso(), p.peso);
        EXPECT_EQ(balanca.PesoEstavel(), p.estavel);
        EXPECT_EQ(balanca.PesoRecusado(), p.recusado);
    }
}
