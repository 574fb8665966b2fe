#pragma once

#include <QString>

// A number shown through a display mask of '#' and '0' digits, ','
// grouping and '.' decimals ("##,###,##0.0", "#######0.0", "0000"): as many
// decimals as the mask has digits after the point (the '0's always shown,
// the '#'s only when not zero), rounded half away from zero; at least as
// many integer digits as the mask has '0's before the point; thousands
// grouped with ',' when the mask has one.  The point and comma are the
// station's own separators.
QString FormatoNumero(const QString &mascara, double valor);
