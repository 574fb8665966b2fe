#pragma once

#include <QByteArray>

// The frame of the weight display on the scale line, sent after each side
// is registered: STX, the side's net weight and the tare with one decimal,
// each right-aligned in 6 characters (a longer number is not cut), the lot
// with 8 digits, the character '2', ETX.  Single-byte characters, "." for
// decimals.
QByteArray QuadroDisplay(double peso, double tara, qlonglong lote);
