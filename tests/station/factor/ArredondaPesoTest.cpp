/*
 * Pins down how a weight reading is rounded for a number of decimals and a factor, first against
 * tables of exact results, then against the same rule computed by the database. Factor 1 rounds,
 * factor 2 also makes the last decimal even, factor 5 keeps a half step or drops one decimal, and
 * other factors return the reading. The reading counts as its shortest decimal text, not as its
 * binary value. The database tests first check that a bound double arrives as that text, which the
 * comparison of 3000 generated readings relies on; both are skipped on SQLite.
 */
#include "ArredondaPeso.h"

#include "DatabaseTest.h"
#include "Query.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

// One call and its result. Where only descreve needs a Caso, esperado is a placeholder 0.
struct Caso {
    double peso;
    int decimais;
    int fator;
    double esperado;
};

std::string descreve(const Caso &c)
{
    char texto[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so a failure message shows the exact reading. It adds no terminating zero, hence the string
    // is built up to fim.ptr.
    const auto fim = std::to_chars(texto, texto + sizeof texto, c.peso);
    return std::string(texto, fim.ptr) + " d=" + std::to_string(c.decimais) + " f=" + std::to_string(c.fator);
}

// Results are compared exactly: each is the double nearest a short decimal,
// which is the double the literal names.
void confere(std::initializer_list<Caso> casos)
{
    // Exact comparison is intended; a tolerance would hide a result one unit off in the last
    // binary digit.
    for (const Caso &c : casos)
        EXPECT_EQ(ArredondaPeso(c.peso, c.decimais, c.fator), c.esperado) << descreve(c);
}

} // namespace

TEST(ArredondaPesoTest, ExamplesOfTheRoundingRule)
{
    // 250.35 becomes 250.4, whose last digit is even, and stays. With factor 5, 250.46 becomes
    // 250.5, which is on the step, while 123.33 becomes 123.3, which is not, and falls back to
    // 123. Four decimals with factor 5, or a factor of 3, return 250.46 untouched.
    confere({
        {250.35, 1, 2, 250.4},
        {250.25, 1, 2, 250.4}, // rounded 250.3 has an odd last decimal
        {250.2, 1, 2, 250.2},
        {250.46, 1, 5, 250.5},
        {250.26, 1, 5, 250},   // rounded 250.3 is not on the half-kilogram step
        {123.46, 1, 5, 123.5},
        {123.33, 1, 5, 123},
        {250.46, 4, 5, 250.46},
        {250.46, 1, 3, 250.46},
    });
}

TEST(ArredondaPesoTest, FactorOneRoundsToTheDecimalsWithHalvesAwayFromZero)
{
    // The expected 0 for -0.4 also matches a negative zero, since the two compare equal.
    confere({
        {2.5, 0, 1, 3},
        {-2.5, 0, 1, -3},
        {2.4999, 0, 1, 2},
        {0.4, 0, 1, 0},
        {-0.4, 0, 1, 0},
        {250.25, 1, 1, 250.3},
        {-250.25, 1, 1, -250.3},
        {250.24, 1, 1, 250.2},
        // The doubles below lie just under the half (1.005 is
        // 1.00499999999999989...): the reading is the decimal 1.005.
        {1.005, 2, 1, 1.01},
        {2.675, 2, 1, 2.68},
        {-2.675, 2, 1, -2.68},
        {1.0005, 3, 1, 1.001},
        {0.0004, 3, 1, 0},
        {250.3, 3, 1, 250.3},
        {7, 2, 1, 7},
        {123456789012.345, 2, 1, 123456789012.35},
    });
}

TEST(ArredondaPesoTest, FactorTwoMovesAnOddLastDecimalOneUnitAwayFromZero)
{
    // Rounding comes first and the parity is judged on its result: 1.225 gives 1.23, odd, so 1.24,
    // while 1.224 gives 1.22 and stays. Negative readings move down, -0.0025 to -0.003 and then
    // -0.004. The carry of 99.99 to 100.0 leaves an even 0.
    confere({
        {3.4, 0, 2, 4},
        {4.5, 0, 2, 6}, // 5, odd
        {4.4, 0, 2, 4},
        {-3.2, 0, 2, -4},
        {-4.5, 0, 2, -6},
        {7, 0, 2, 8},
        {250.31, 1, 2, 250.4},
        {-250.35, 1, 2, -250.4},
        {-250.25, 1, 2, -250.4},
        {-250.2, 1, 2, -250.2},
        {-250.16, 1, 2, -250.2},
        {7, 1, 2, 7},
        {1.23, 2, 2, 1.24},
        {1.225, 2, 2, 1.24},
        {1.224, 2, 2, 1.22},
        {-1.23, 2, 2, -1.24},
        {0.0015, 3, 2, 0.002},
        {0.0025, 3, 2, 0.004},
        {-0.0025, 3, 2, -0.004},
        {0.1234, 3, 2, 0.124},
        {250.3, 3, 2, 250.3}, // 250.300: even
        {99.99, 1, 2, 100},
    });
}

TEST(ArredondaPesoTest, FactorFiveKeepsTheStepOrFallsBackToOneDecimalLess)
{
    // On the step means that the last kept decimal is 0 or 5. With two decimals 1.247 gives 1.25
    // and stays, while 1.275 gives 1.28, is off the step and is rounded to one decimal, 1.3.
    confere({
        // d = 1, step 0.5
        {250.44, 1, 5, 250},
        {250.75, 1, 5, 251},   // 250.8 off the step: rounded whole, half up
        {250.95, 1, 5, 251},   // 251.0 is on the step
        {250.5, 1, 5, 250.5},
        {0.45, 1, 5, 0.5},
        {-250.46, 1, 5, -250.5},
        {-250.26, 1, 5, -250},
        {-250.75, 1, 5, -251},
        {-250.5, 1, 5, -250.5},
        // d = 2, step 0.05
        {1.234, 2, 5, 1.2},
        {1.247, 2, 5, 1.25},
        {1.275, 2, 5, 1.3},
        {1.3, 2, 5, 1.3},
        {-1.275, 2, 5, -1.3},
        {-1.247, 2, 5, -1.25},
        // d = 3, step 0.005
        {0.1234, 3, 5, 0.12},
        {0.1247, 3, 5, 0.125},
        {0.1255, 3, 5, 0.13},
        {-0.1255, 3, 5, -0.13},
        {0.12, 3, 5, 0.12},
    });
}

TEST(ArredondaPesoTest, OtherFactorsAndFactorFiveOutsideOneToThreeDecimalsLeaveTheReading)
{
    // 1.005 and 0.1 + 0.2 would show a needless rounding, as neither is a tidy binary value.
    const double semQuery[] = {250.46, -250.46, 1.005, 0.1 + 0.2, 0};
    for (const double peso : semQuery) {
        // Factor 5 appears with 0, 4 and -1 decimals, just outside its range of 1 to 3; the other
        // pairs have factors without a rule, zero and negative ones included.
        for (const auto &[decimais, fator] : {std::pair{0, 5}, {4, 5}, {-1, 5}, {1, 0}, {1, 3}, {2, 4}, {1, 10},
                                              {1, -1}, {1, -2}, {0, 3}}) {
            EXPECT_EQ(ArredondaPeso(peso, decimais, fator), peso)
                << descreve({peso, decimais, fator, 0});
        }
    }
}

TEST(ArredondaPesoTest, OneAndTwoHoldForAnyNumberOfDecimals)
{
    // Negative decimals round to the left of the point: 1234.5 at -1 gives 1230, whose tens digit
    // 3 is odd, so factor 2 makes it 1240. At the other end, 0.7999999999999999 has an odd 9 as
    // its sixteenth decimal, and one unit more carries up to 0.8.
    confere({
        {1234.5, -1, 1, 1230},
        {1235, -1, 1, 1240},
        {-1235, -1, 1, -1240},
        {1234.5, -1, 2, 1240},
        {1254, -2, 2, 1400}, // 13 hundreds, odd
        {1e20, 1, 2, 1e20},
        {1e-20, 2, 1, 0},
        {0.30000000000000004, 17, 1, 0.30000000000000004},
        {0.30000000000000004, 17, 2, 0.30000000000000004}, // last decimal 4, even
        {0.30000000000000004, 16, 1, 0.3},
        {0.7999999999999999, 16, 2, 0.8},
    });
}

TEST(ArredondaPesoTest, ReadingsThatAreNotNumbersComeBackAsTheyAre)
{
    const double infinito = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ArredondaPeso(infinito, 1, 2), infinito);
    EXPECT_EQ(ArredondaPeso(-infinito, 1, 5), -infinito);
    // NaN is unequal even to itself, so only isnan can check it.
    EXPECT_TRUE(std::isnan(ArredondaPeso(std::numeric_limits<double>::quiet_NaN(), 1, 1)));
}

// The same rule as one statement on the database, which computes it on its
// decimal type; the readings are bound as doubles, as the scale delivers them.
class ArredondaPesoBancoTest : public DatabaseTest
{
protected:
    // Readings as a scale parser makes them (decimal text read as a double,
    // halves frequent) and as arithmetic leaves them (17 significant digits).
    static std::vector<double> leituras(int quantas)
    {
        // The fixed seed brings the same readings back on the next run, so a failure can be
        // repeated.
        std::mt19937 sorteio(20240611);
        std::vector<double> out;
        for (int i = 0; i < quantas; ++i) {
            const bool negativo = sorteio() % 4 == 0;
            double peso = 0;
            // Two readings in three are made from decimal text, the rest by arithmetic.
            if (sorteio() % 3 != 0) {
                std::string texto = std::to_string(sorteio() % (sorteio() % 2 ? 1000 : 100000));
                const unsigned casas = sorteio() % 6;
                if (casas > 0) {
                    texto += '.';
                    for (unsigned c = 1; c < casas; ++c)
                        texto += char('0' + sorteio() % 10);
                    // The last digit is a 5 more than half of the time. A reading such as 250.35
                    // then lies exactly on the half when rounded to one decimal, where rounding
                    // errors show.
                    texto += sorteio() % 2 ? '5' : char('0' + sorteio() % 10);
                }
                std::from_chars(texto.data(), texto.data() + texto.size(), peso);
            } else {
                const double n = sorteio() % 50000;
                switch (sorteio() % 3) {
                // Products such as 3 * 0.1 give 0.30000000000000004, thirds have no short decimal
                // at all, and the sums below carry the error of 0.1 + 0.2.
                case 0: peso = n * 0.1; break;
                case 1: peso = n / 3.0; break;
                default: peso = n / 1000.0 + 0.1 + 0.2; break;
                }
            }
            out.push_back(negativo ? -peso : peso);
        }
        return out;
    }
};

// The rounding takes a reading as the shortest decimal that reads back as the
// same double; that is the decimal the database receives for a bound double.
TEST_P(ArredondaPesoBancoTest, ABoundDoubleReachesTheDatabaseAsItsShortestDecimal)
{
    if (database->isSqlite())
        GTEST_SKIP() << "SQLite keeps a bound double binary";
    Query consulta(QStringLiteral("SELECT CAST(CAST(:peso AS NUMERIC) AS VARCHAR) AS PESO {dual}"));
    // 0.1 + 0.2 must arrive with all its 17 digits and 1.005 without the binary tail beneath it.
    for (const auto &[peso, texto] : {std::pair{250.35, "250.35"}, {1.005, "1.005"}, {0.1 + 0.2, "0.30000000000000004"},
                                      {-2.675, "-2.675"}, {123456789012.345, "123456789012.345"}, {7.0, "7"}}) {
        EXPECT_EQ(consulta.bind("peso", peso).exec().scalar().toString(), QLatin1String(texto)) << texto;
    }
}

TEST_P(ArredondaPesoBancoTest, AgreesWithTheDatabaseDecimalArithmetic)
{
    if (database->isSqlite())
        GTEST_SKIP() << "SQLite has no exact decimal type";

    // The step is the factor in units of the last decimal: 5 with one decimal gives 0.5, 2 gives
    // 0.2.
    const QString passo = QStringLiteral("CAST(:fator_intervalo AS NUMERIC) / POWER(CAST(10 AS NUMERIC), :decimais)");
    const QString arredondado = QStringLiteral("ROUND(CAST(:peso AS NUMERIC), :decimais)");
    // Zero when the rounded reading is on the step; otherwise it has the sign of the reading.
    const QString resto = QStringLiteral("MOD(%1, %2)").arg(arredondado, passo);
    // %1 is the remainder and %2 the rounded reading. For factor 2, 250.3 leaves 0.1 over the step
    // 0.2 and the sum is 250.4; -250.3 leaves -0.1 and gives -250.4, so adding the remainder moves
    // away from zero on both sides. Factor 1 never leaves a remainder after rounding.
    Query consulta(QStringLiteral(
        "SELECT CAST(CASE "
        "WHEN :fator_intervalo IN (1, 2) THEN "
        "  CASE WHEN %1 = 0 THEN %2 ELSE %2 + %1 END "
        "WHEN :fator_intervalo = 5 AND :decimais BETWEEN 1 AND 3 THEN "
        "  CASE WHEN %1 = 0 THEN %2 "
        "       WHEN :decimais = 1 THEN ROUND(CAST(:peso AS NUMERIC)) "
        "       ELSE ROUND(CAST(:peso AS NUMERIC), :decimais - 1) END "
        "ELSE CAST(:peso AS NUMERIC) END AS VARCHAR) AS PESO {dual}").arg(resto, arredondado));

    // Repeated values weight the draw towards the cases with most branches: factor 5 is three of
    // seven, and 1 to 3 decimals are six of nine. The -1, 0 and 4 take factor 5 out of its range.
    const int decimais[] = {-1, 0, 1, 1, 2, 2, 3, 3, 4};
    const int fatores[] = {1, 2, 2, 5, 5, 5, 3};
    // A generator apart from the one in leituras, so changing these choices leaves the readings as
    // they are.
    std::mt19937 sorteio(7);
    for (const double peso : leituras(3000)) {
        const Caso c{peso, decimais[sorteio() % std::size(decimais)], fatores[sorteio() % std::size(fatores)], 0};
        const std::string banco =
            consulta.bind("peso", peso).bind("decimais", c.decimais).bind("fator_intervalo", c.fator).exec().scalar()
                .toString().toStdString();
        double esperado = 0;
        const auto lido = std::from_chars(banco.data(), banco.data() + banco.size(), esperado);
        // The database's decimal text becomes the nearest double, fit for an exact comparison.
        // Text that cannot be read ends the test here, since esperado would still be 0.
        ASSERT_EQ(lido.ec, std::errc()) << banco;
        EXPECT_EQ(ArredondaPeso(peso, c.decimais, c.fator), esperado) << descreve(c) << " database " << banco;
    }
}

ZEPRA_ON_ALL_DATABASES(ArredondaPesoBancoTest);
