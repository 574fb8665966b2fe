/*
 * Checks how MascaraOracle turns numbers and dates into text under Oracle-style format masks. Two
 * tables pair a value and a mask with the exact text expected, blanks included, and one test walks
 * each table, naming the mask in any failure. A last test covers null values and empty masks,
 * which must give null instead of text.
 */
#include "MascaraOracle.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

// Without FM the text keeps a column for the sign: 12.5 under "990D00" has six mask places plus
// one, so seven characters with two leading blanks. A number too wide fills that same width with
// #, as 12345 under "999" gives four.
struct Numero {
    double valor;
    const char *mascara;
    const char *texto;
};

// Numbers as the database writes them with the numeric characters ",.".
const Numero numeros[] = {
    {12.5, "990D00", "  12,50"},
    {12.5, "FM990D00", "12,50"},
    {1234.5, "9G999D99", " 1.234,50"},
    {1234.5, "FM9G999G990D00", "1.234,50"},
    {12.5, "9G999D99", "    12,50"},
    {-12.5, "990D00", " -12,50"},
    {-12.5, "FM990D00", "-12,50"},
    {0.5, "999D99", "    ,50"},
    {0.5, "990D99", "   0,50"},
    {0, "999", "   0"},
    {12, "FM999D99", "12,"},
    {12.5, "FM999D99", "12,5"},
    {2.675, "FM990D00", "2,68"},
    {98.25, "999990D0", "     98,3"},
    {12345, "999", "####"},
    {1, "0000", " 0001"},
    {1234.5, "9,999.99", " 1,234.50"},
    {12, "S999", " +12"},
    {-12, "999MI", " 12-"},
    {12, "999MI", " 12 "},
    {255, "XXXX", "   FF"},
    {255, "0XXX", " 00FF"},
    {0, "B999", "    "},
    {12.5, "$990D00", "  $12,50"},
};

struct Data {
    QDateTime valor;
    const char *mascara;
    const char *texto;
};

// "MONTH|" shows the padding to nine letters, the length of "Fevereiro": MARÇO takes four blanks
// before the bar. DDD is the day of the year, 31 + 28 + 2 = 61 for 2 March 2026.
const Data datas[] = {
    {QDateTime(QDate(2026, 3, 2), QTime(7, 5, 9)), "DD/MM/YYYY", "02/03/2026"},
    {QDateTime(QDate(2026, 3, 2), QTime(7, 5, 9)), "DD/MM/YYYY HH24:MI:SS", "02/03/2026 07:05:09"},
    {QDateTime(QDate(2026, 3, 2), QTime(19, 5, 9)), "HH:MI AM", "07:05 PM"},
    {QDateTime(QDate(2026, 3, 2), QTime(7, 5, 9)), "FMDD/MM/YY", "2/3/26"},
    {QDateTime(QDate(2026, 3, 2), QTime(7, 5, 9)), "DD-MON-YYYY", "02-MAR-2026"},
    {QDateTime(QDate(2026, 2, 2), QTime(7, 5, 9)), "Month", "Fevereiro"},
    {QDateTime(QDate(2026, 3, 2), QTime(7, 5, 9)), "MONTH|", "MARÇO    |"},
    {QDateTime(QDate(2026, 3, 2), QTime(7, 5, 9)), "Dy DDD", "Seg 061"},
    {QDateTime(QDate(2026, 3, 2), QTime(7, 5, 9)), "\"Abate:\" DD.MM", "Abate: 02.03"},
    {QDateTime(QDate(2026, 3, 2), QTime(7, 5, 9)), "YYYYMMDD", "20260302"},
};

} // namespace

TEST(MascaraOracle, NumbersTakeTheMasksOfTheLayouts)
{
    for (const Numero &n : numeros) {
        SCOPED_TRACE(n.mascara);
        EXPECT_EQ(MascaraOracle::formataNumero(n.valor, QString::fromLatin1(n.mascara)), QString::fromUtf8(n.texto))
            << n.valor;
    }
}

TEST(MascaraOracle, DatesTakeTheMasksOfTheLayouts)
{
    for (const Data &d : datas) {
        SCOPED_TRACE(d.mascara);
        EXPECT_EQ(MascaraOracle::formataData(d.valor, QString::fromUtf8(d.mascara)), QString::fromUtf8(d.texto));
    }
}

TEST(MascaraOracle, ANullValueOrAnEmptyMaskIsNull)
{
    // Each pair tests one missing side at a time, so neither check can hide the other.
    EXPECT_TRUE(MascaraOracle::numero(QVariant(), QStringLiteral("990")).isNull());
    EXPECT_TRUE(MascaraOracle::numero(12, QString()).isNull());
    EXPECT_TRUE(MascaraOracle::data(QDateTime(), QStringLiteral("DD")).isNull());
    EXPECT_TRUE(MascaraOracle::data(QDateTime::currentDateTime(), QString()).isNull());
}
