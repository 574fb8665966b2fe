#include "FormatoNumero.h"

#include <gtest/gtest.h>

TEST(FormatoNumeroTest, NumbersFollowTheirDisplayMask)
{
    struct Caso {
        const char *mascara;
        double valor;
        const char *texto;
    };
    const Caso casos[] = {
        // Summary totals and averages: one decimal, no grouping.
        {"#######0.0", 238.5, "238.5"},
        {"#######0.0", 0, "0.0"},
        {"#######0.0", 1234567.89, "1234567.9"},
        {"#######0.0", 119.25, "119.3"},
        {"#######0.0", 2.675, "2.7"},
        {"#######0.0", 0.05, "0.1"},
        {"#######0.0", 9.96, "10.0"},
        {"#######0.0", 99999.99, "100000.0"},
        {"#######0.0", -12.34, "-12.3"},
        {"#######0.0", -0.04, "0.0"},
        // Weights of the working set: grouped thousands.
        {"##,###,##0.0", 12345.6, "12,345.6"},
        {"##,###,##0.0", 999.95, "1,000.0"},
        {"##,###,##0.0", 1234567.0, "1,234,567.0"},
        {"##,###,##0.0", 0.4, "0.4"},
        // Side numbers: at least four digits.
        {"0000", 7, "0007"},
        {"0000", 12345, "12345"},
        // Optional decimals show only when they are not zero.
        {"0.##", 2.5, "2.5"},
        {"0.##", 2, "2"},
        {"0.##", 2.675, "2.68"},
        {"0.00", 16.666666, "16.67"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FormatoNumero(QString::fromLatin1(c.mascara), c.valor), QString::fromLatin1(c.texto))
            << c.mascara << " " << c.valor;
}
