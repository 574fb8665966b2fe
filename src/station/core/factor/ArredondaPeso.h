#pragma once

// A scale reading brought to the scale's weight step s = f / 10^d (d the
// number of decimals, f the interval factor), in exact decimal arithmetic:
//
// - f = 1 or f = 2: r = the reading rounded to d decimals, halves away from
//   zero; r when it is a multiple of s, else r + mod(r, s), where mod keeps
//   the sign of r (so with f = 2 an odd last decimal moves one unit further
//   from zero: 250.25 -> 250.4, -250.25 -> -250.4);
// - f = 5 and 1 <= d <= 3: r when it is a multiple of s, else the reading
//   rounded to d - 1 decimals (123.46 -> 123.5, 123.33 -> 123);
// - any other f, or f = 5 with d outside 1..3: the reading unchanged.
//
// The reading counts as the decimal a database receives for it when it is
// bound as a double: the shortest decimal that reads back as the same double
// (250.35, not 250.349999999999994315658113919198513031005859375).  The
// result is the double nearest the exact decimal result.
double ArredondaPeso(double peso, int decimais, int fatorIntervalo);
