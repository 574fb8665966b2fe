/*
 * Runs the steps between a scale's text and a weight field, each on its own with literal inputs:
 * cutting and decoding a frame, judging stability, choosing the side a weight goes to, deducting a
 * factor and formatting the result. Several tests walk a table whose rows sit on both sides of a
 * limit. The functions under test take what they need as arguments, so no port or window is
 * involved; the log is the object here that keeps state between calls. The tests share nothing and
 * can run in any order.
 */
#include "ArquivoBalanca.h"
#include "ControlesEstacao.h"
#include "DecisaoLeitura.h"
#include "DeducaoFator.h"
#include "LeituraBalanca.h"
#include "LogBalanca.h"
#include "QuadroDisplay.h"
#include "QuadroModelo.h"

#include <gtest/gtest.h>

namespace C = ControlesEstacao;

namespace {

struct CasoFator {
    const char *tipo;
    double fator, k, macho, femea;
    const char *sexo;
    double peso;
    double esperado;
    // Empty when no factor was deducted, even if rounding changed the weight: 150.04 gives 150.0
    // and no factor.
    std::optional<double> fatorAplicado;
};

} // namespace

TEST(DeducaoFatorTest, KPAndAFactorsWithTheirThresholdsAndTheRoundingToTheStep)
{
    // With A the rate comes from the sex, macho for M and femea for F, and that rate is reported
    // as the applied factor (1.5 or 3, not 2). fator still acts as the gate: 40 stops the
    // deduction although macho is only 1.5.
    const CasoFator casos[] = {
        {"", 0, 0, 0, 0, "M", 150.04, 150.0, std::nullopt},            // rounded to the step only
        {"K", 2, 0, 0, 0, "M", 150, 148, 2},                          // above 3 x fator
        {"K", 2, 0, 0, 0, "M", 6, 6, std::nullopt},                   // not above 3 x fator
        {"K", 2, 0, 0, 0, "M", 6.1, 4.1, 2},
        {"P", 2, 1, 0, 0, "M", 150, 147, 2},                          // 150 - 150 x 2 x 1 / 100
        {"P", 2, 0.5, 0, 0, "M", 200, 198, 2},
        {"P", 40, 1, 0, 0, "M", 150, 150, std::nullopt},              // fator above 33.3: nothing
        {"A", 2, 0, 1.5, 3, "M", 150, 147.8, 1.5},                    // 150 - 2.25 = 147.75 -> step
        {"A", 2, 0, 1.5, 3, "F", 150, 145.5, 3},                      // 150 - 4.5
        {"A", 2, 0, 1.5, 3, "F", 150.2, 145.7, 3},                    // the file's 150.2: 150.2 - 4.51 = 145.69
        {"A", 40, 0, 1.5, 3, "M", 150, 150, std::nullopt},
        {"K", 2, 0, 0, 0, "M", 0, 0, std::nullopt},                   // nothing for 0
        {"K", 2, 0, 0, 0, "M", -5, -5, std::nullopt},
    };
    for (const CasoFator &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + std::to_string(c.peso));
        const FatorPesagem f{QString::fromLatin1(c.tipo), c.fator, c.k, c.macho, c.femea, QString::fromLatin1(c.sexo), 1, 1};
        const PesoDeduzido r = DeduzFator(c.peso, f);
        EXPECT_DOUBLE_EQ(r.peso, c.esperado);
        EXPECT_EQ(r.fatorAplicado, c.fatorAplicado);
    }
}

TEST(DeducaoFatorTest, TheFileModeDeductsWithoutThresholdsAndKIsNotRounded)
{
    FatorPesagem f{QStringLiteral("A"), 2, 0, 1.5, 3, QStringLiteral("F"), 1, 1};
    // The flag lets A deduct: 150.2 loses 4.506 and is rounded to 145.7. With false the weight
    // comes back whole.
    EXPECT_DOUBLE_EQ(DeduzFatorArquivo(150.2, f, true), 145.7);
    EXPECT_DOUBLE_EQ(DeduzFatorArquivo(150.2, f, false), 150.2);
    f.tipo = QStringLiteral("K");
    f.fator = 2;
    // K deducts although the flag is false and although 5.03 is below 3 x 2, the limit DeduzFator
    // applies. The result, 3.03, stays off the step.
    EXPECT_DOUBLE_EQ(DeduzFatorArquivo(5.03, f, false), 5.03 - 2);
    f.tipo = QStringLiteral("P");
    f.k = 1;
    EXPECT_DOUBLE_EQ(DeduzFatorArquivo(150, f, true), 147);
    // With false, P deducts nothing but still rounds: 150.04 becomes 150.0, where a deduction
    // would have led to about 147.
    EXPECT_DOUBLE_EQ(DeduzFatorArquivo(150.04, f, false), 150.0);
}

TEST(DeducaoFatorTest, NetWeightsOfAThousandKilogramsAndMoreKeepFourDecimals)
{
    EXPECT_DOUBLE_EQ(PesoExibido(1234.56789), 1234.5679);
    EXPECT_DOUBLE_EQ(PesoExibido(10000.5), 10000.5);
    EXPECT_DOUBLE_EQ(PesoExibido(145.75), 145.75);
    EXPECT_EQ(LeituraBalanca::formataMostrador(152.5), QStringLiteral("0152.5"));
    EXPECT_EQ(LeituraBalanca::formataMostrador(1234.5), QStringLiteral("1234.5"));
    // The sign goes in front of the four padded integer digits, so a negative weight takes seven
    // characters instead of six.
    EXPECT_EQ(LeituraBalanca::formataMostrador(-4.3), QStringLiteral("-0004.3"));
}

TEST(DecisaoLeituraTest, TheStabilityIndicationIsRedYellowOrGreen)
{
    // The weight is judged first: below minimo the answer is red even when stable and automatic,
    // while exactly 20 against 20 is no longer red. Green needs estavel and automatico together;
    // the rest is yellow.
    struct Caso {
        double bruto, minimo;
        bool estavel, automatico;
        IndicacaoEstabilidade esperada;
    } casos[] = {
        {10, 20, true, true, {QStringLiteral("red"), false, true}},
        {19.9, 20, false, false, {QStringLiteral("red"), false, true}},
        {20, 20, false, true, {QStringLiteral("yellow"), false, false}},
        {150, 20, true, true, {QStringLiteral("green"), true, false}},
        {150, 20, true, false, {QStringLiteral("yellow"), false, false}}, // never green in manual mode
    };
    for (const Caso &c : casos)
        EXPECT_EQ(IndicaEstabilidade(c.bruto, c.minimo, c.estavel, c.automatico), c.esperada) << c.bruto;
}

TEST(DecisaoLeituraTest, WhereAWeightGoes)
{
    // Automatic and manual part in two rows. With side 1 already read and its field focused,
    // automatic drops the weight while manual sends it to side 1 again. With Peso2 focused and 0
    // as the last value, automatic goes on to side 2 but manual returns to side 1. Both refuse
    // side 2 until side 1 has been read.
    struct Caso {
        SituacaoCampos s;
        DestinoPeso automatico, manual;
    } casos[] = {
        {{false, false, C::Peso1, false, 0}, DestinoPeso::Nenhum, DestinoPeso::Nenhum},      // no record in edit
        {{true, false, C::Peso1, false, 0}, DestinoPeso::Lado1, DestinoPeso::Lado1},
        {{true, true, C::Peso1, false, 150}, DestinoPeso::Nenhum, DestinoPeso::Lado1},       // side 1 taken already
        {{true, true, C::Peso2, false, 150}, DestinoPeso::Lado2, DestinoPeso::Lado2},
        {{true, true, C::Peso2, true, 45}, DestinoPeso::Lado2Inteira, DestinoPeso::Lado2Inteira},
        {{true, false, C::Peso2, false, 0}, DestinoPeso::Nenhum, DestinoPeso::Nenhum},
        {{true, true, C::Peso2, false, 0}, DestinoPeso::Lado2, DestinoPeso::VoltaLado1},
        {{true, false, C::Especie, false, 0}, DestinoPeso::Nenhum, DestinoPeso::Nenhum},     // no weight field focused
        {{true, false, QString(), false, 0}, DestinoPeso::Nenhum, DestinoPeso::Nenhum},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.s.focado.toStdString() + (c.s.leuPeso1 ? " leu" : ""));
        EXPECT_EQ(DestinoAutomatico(c.s), c.automatico);
        EXPECT_EQ(DestinoManual(c.s), c.manual);
    }
    // The first value must be strictly above the second, so 100 against 100 fails, and the flag
    // must be true as well.
    EXPECT_TRUE(PesoQualifica(150, 100, true));
    EXPECT_FALSE(PesoQualifica(150, 100, false));
    EXPECT_FALSE(PesoQualifica(100, 100, true));
}

TEST(DecisaoLeituraTest, ModelRoutinesAreStableByTheirCharacterOrByEqualIntegerParts)
{
    // The character counts first: E is stable even with readings 1 and 2. Without it, aguarda
    // refuses everything else, jaEstavel included; then jaEstavel accepts; last, the integer parts
    // of the readings must all agree. So 152.3 and 152.9 pass though 0.6 apart, and 152.9 and
    // 153.0 fail though only 0.1 apart.
    struct Caso {
        char caracter;
        bool aguarda;
        QList<double> leituras;
        bool jaEstavel;
        bool estavel;
    } casos[] = {
        {'E', false, {1, 2}, false, true},
        {'E', true, {1, 2}, false, true},
        {'M', false, {152.3, 152.9}, false, true},
        {'M', true, {152.3, 152.9}, false, false},
        {'M', false, {152.9, 153.0}, false, false},
        {'M', false, {1, 2}, true, true},          // the net weight already shows green
        {'M', true, {1, 2}, true, false},
        {'M', false, {150.1, 150.7, 150.2}, false, true},
        {'M', false, {150.1, 150.7, 151.2}, false, false},
        {'M', false, {1, 2, 3}, false, false},     // just after a return to zero
    };
    for (const Caso &c : casos)
        EXPECT_EQ(EstavelPorLeituras(QLatin1Char(c.caracter), QLatin1Char('E'), c.aguarda, c.leituras, c.jaEstavel), c.estavel)
            << c.caracter << " " << c.leituras.size();
}

TEST(QuadroModeloTest, LiderFrames)
{
    // The literals are split after \x02 because a hex escape swallows every hex digit behind it,
    // here 001523E. 2 and 13 are the start and end codes, which must stand first and last in the
    // text.
    EXPECT_TRUE(QuadroAceito(QStringLiteral("\x02" "001523E\r"), 2, 13));
    EXPECT_FALSE(QuadroAceito(QStringLiteral("\r\x02" "001523E"), 2, 13));
    // The tail of an earlier frame (3E) and the last start without an end are passed over. Of the
    // two whole frames the later one is returned, without its delimiters.
    EXPECT_EQ(ExtraiUltimoQuadro(QStringLiteral("3E\r\x02" "001500E\r\x02" "001523M\r\x02" "0015"), 2, 13),
              QStringLiteral("001523M"));
    // The last argument is the number of implied decimals: 001523 with 1 is 152.3. A text that
    // carries its own comma is read with 0.
    const auto l = LeQuadroLider(QStringLiteral("\x02" "001523M\r"), 2, 13, 1);
    ASSERT_TRUE(l && l->peso);
    EXPECT_EQ(l->estabilidade, QLatin1Char('M'));
    EXPECT_DOUBLE_EQ(*l->peso, 152.3);
    const auto virgula = LeQuadroLider(QStringLiteral("\x02" " 152,9E\r"), 2, 13, 0);
    ASSERT_TRUE(virgula && virgula->peso);
    EXPECT_DOUBLE_EQ(*virgula->peso, 152.9);
    const auto lixo = LeQuadroLider(QStringLiteral("\x02" "0x5zE\r"), 2, 13, 1);
    // The framing is right, so a result comes back; only its peso is empty, because 0x5z is no
    // number. Both levels have to be tested before the weight is used.
    ASSERT_TRUE(lixo);
    EXPECT_FALSE(lixo->peso);
}

TEST(QuadroModeloTest, ToledoFrames)
{
    // STX, status A, B (bit 3: motion), C, weight, tare, CR.
    const QString estavel = QStringLiteral("\x02" "\x22" "0 " "001523" "000000" "\r");
    const auto l = LeQuadroToledo(estavel, 2, 13, 1);
    ASSERT_TRUE(l && l->peso);
    // estabilidade is the status B character as received, not a decoded flag: '0' is 0x30 with bit
    // 3 clear, '8' is 0x38 with bit 3 set.
    EXPECT_EQ(l->estabilidade, QLatin1Char('0'));
    EXPECT_DOUBLE_EQ(*l->peso, 152.3);
    const auto movimento = LeQuadroToledo(QStringLiteral("\x02" "\x22" "8 " "001600" "000000" "\r"), 2, 13, 1);
    ASSERT_TRUE(movimento && movimento->peso);
    EXPECT_EQ(movimento->estabilidade, QLatin1Char('8'));
    EXPECT_DOUBLE_EQ(*movimento->peso, 160.0);
}

TEST(QuadroDisplayTest, TheDisplayFrame)
{
    EXPECT_EQ(QuadroDisplay(123.4, 2.5, 4711), QByteArray("\x02 123.4    2.5 000047112\x03"));
    EXPECT_EQ(QuadroDisplay(123.4, 2.5, 4711).size(), 25);
    const QByteArray grande = QuadroDisplay(10000.0, 2.5, 4711);
    // A weight wider than its six characters is not cut but pushes the rest along: 10000.0 takes
    // seven, so the frame grows from 25 to 26 bytes and the later fields move by one.
    EXPECT_EQ(grande.size(), 26);
    EXPECT_EQ(grande.mid(1, 7), QByteArray("10000.0"));
}

TEST(ArquivoBalancaTest, TheWeightOfTheFilesFirstLine)
{
    // Three characters are skipped without being compared (xyz does as well as PB and a blank),
    // and the next six are read as tenths: 001502 is 150.2.
    EXPECT_EQ(ArquivoBalanca::pesoDaLinha(QStringLiteral("PB 001502\r\n")), 150.2);
    EXPECT_EQ(ArquivoBalanca::pesoDaLinha(QStringLiteral("xyz000000")), 0.0);
    EXPECT_FALSE(ArquivoBalanca::pesoDaLinha(QStringLiteral("PB ab1502")));
    EXPECT_FALSE(ArquivoBalanca::pesoDaLinha(QStringLiteral("PB")));
}

TEST(LogBalancaTest, EveryFrameIsKeptAndEachChangeIsTimeStamped)
{
    LogBalanca log;
    const QDateTime quando(QDate(2026, 3, 2), QTime(10, 5, 7, 42));
    // All four calls carry the same time, so only the text decides what is a change: the second A
    // adds no stamped line, the last A does because B came between.
    for (const char *q : {"A", "A", "B", "A"})
        log.registra(QString::fromLatin1(q), quando);
    EXPECT_EQ(log.stringbalanca(), (QStringList{"A", "A", "B", "A"}));
    EXPECT_EQ(log.stringbalancaLog(),
              (QStringList{"02/03/2026 10:05:07:042 A", "02/03/2026 10:05:07:042 B", "02/03/2026 10:05:07:042 A"}));
    log.limpa();
    EXPECT_TRUE(log.stringbalanca().isEmpty());
    EXPECT_TRUE(log.stringbalancaLog().isEmpty());
}
