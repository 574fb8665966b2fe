#pragma once

#include <QString>

#include <optional>

// The weighing factor deducted from a scale reading, and the decimals and
// weight step the result is rounded to.  Pure arithmetic: the weighing
// parameters in force are handed in.
struct FatorPesagem
{
    QString tipo;            // "K" kilograms, "P" percent, "A" percent by sex
    double fator = 0;
    double k = 0;            // multiplier of "P"
    double fatorMacho = 0;   // "A", species of sex "M"
    double fatorFemea = 0;   // "A", any other sex
    QString sexo;            // sex of the species chosen
    int decimais = 0;        // rounding of the result (ArredondaPeso)
    int intervalo = 0;
};

struct PesoDeduzido
{
    double peso = 0;
    // The factor applied, when one was (it is recorded with the side).
    std::optional<double> fatorAplicado;
};

// The factor deduction of the live readings: for a reading above 0,
//  "K": above 3 x fator, fator kilograms are deducted;
//  "P": when the reading exceeds reading x 3 x fator / 100 (fator under 33.3),
//       reading x fator x k / 100 is deducted;
//  "A": under the same condition, the sex's percentage, the deduction
//       rounded to cents (halves to even);
// then the result is rounded to the scale's step.  A reading of 0 or less
// is returned as it is.
PesoDeduzido DeduzFator(double peso, const FatorPesagem &fator);

// The same deduction for the weighing file: no three-fold conditions; "K"
// is deducted and not rounded; "P" and "A" only while the factor row is
// active (ATIVO = 1); anything else is only rounded.
double DeduzFatorArquivo(double peso, const FatorPesagem &fator, bool fatorAtivo);

// A net weight as the station keeps it after showing it: four decimals.
// (Showing it with thousands separators and reading it back failed from
// 1,000 kg up.)
double PesoExibido(double peso);
