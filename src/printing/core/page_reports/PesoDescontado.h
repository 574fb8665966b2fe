#pragma once

#include <QtGlobal>

// Weights as the database holds them (kilograms with 3 decimals) in whole
// grams, so sums and discounts are exact.
qint64 GramasDePeso(double quilos);

// A weight less a discount in percent (4 decimals, as stored), rounded to
// 2 decimals of a kilogram, halves away from zero, on the exact decimal
// value: 120.5 kg less 2.5% is 117.4875 kg, printed 117.49.  Grams in,
// grams out (a multiple of 10).
qint64 PesoDescontado(qint64 gramas, double percentual);
