#include "PesoDescontado.h"

#include <cmath>

qint64 GramasDePeso(double quilos)
{
    return std::llround(quilos * 1000.0);
}

qint64 PesoDescontado(qint64 gramas, double percentual)
{
    // The percentage in ten-thousandths of a percent: p% = u / 10^4 %, so
    // the weight kept is (10^6 - u) / 10^6 of the weight.
    const qint64 u = std::llround(percentual * 10000.0);
    const qint64 produto = gramas * (1000000 - u);       // grams * 10^6
    // Hundredths of a kilogram are 10 grams: divide by 10^7, halves away.
    const qint64 divisor = 10000000;
    qint64 centesimos = produto / divisor;
    const qint64 resto = produto % divisor;
    if (2 * (resto < 0 ? -resto : resto) >= divisor)
        centesimos += produto < 0 ? -1 : 1;
    return centesimos * 10;
}
