/*
 * Works out the weight left after the factor deduction, for live readings and for the weighing
 * file, and rounds it with ArredondaPeso except on the early returns. Both entry points share
 * deducaoSexo for type "A", so its rounding to cents is the same in each. Nothing is stored
 * between calls.
 */
#include "DeducaoFator.h"

#include "ArredondaPeso.h"

#include <cmath>

namespace {

// Rounding to the nearest integer, halves to even.
double arredondaPar(double valor)
{
    return std::nearbyint(valor);
}

double deducaoSexo(double peso, const FatorPesagem &f)
{
    // For 250.5 kg at 2 percent, arredondaPar yields 501 cents, so 5.01 kg is deducted.
    if (f.sexo == QLatin1String("M"))
        return arredondaPar(peso * f.fatorMacho / 100 * 100) / 100;
    return arredondaPar(f.fatorFemea / 100 * peso * 100) / 100;
}

double fatorSexo(const FatorPesagem &f)
{
    return f.sexo == QLatin1String("M") ? f.fatorMacho : f.fatorFemea;
}

} // namespace

PesoDeduzido DeduzFator(double peso, const FatorPesagem &f)
{
    PesoDeduzido r{peso, std::nullopt};
    // Written as a negation so that a NaN reading also returns here.
    if (!(peso > 0))
        return r;
    // With 200 kg and fator 2 the limit is 12 kg, so the deduction applies.
    const bool percentualCabe = peso > peso * 3 * f.fator / 100;
    if (f.tipo == QLatin1String("K")) {
        if (peso > 3 * f.fator) {
            r.peso = peso - f.fator;
            r.fatorAplicado = f.fator;
        }
    } else if (f.tipo == QLatin1String("P")) {
        if (percentualCabe) {
            r.peso = peso - peso * f.fator * f.k / 100;
            r.fatorAplicado = f.fator;
        }
    } else if (f.tipo == QLatin1String("A")) {
        if (percentualCabe) {
            r.peso = peso - deducaoSexo(peso, f);
            r.fatorAplicado = fatorSexo(f);
        }
    }
    r.peso = ArredondaPeso(r.peso, f.decimais, f.intervalo);
    return r;
}

double DeduzFatorArquivo(double peso, const FatorPesagem &f, bool fatorAtivo)
{
    if (f.tipo == QLatin1String("K"))
        return peso - f.fator;
    double w = peso;
    if (f.tipo == QLatin1String("P") && fatorAtivo)
        w = peso - f.fator * f.k / 100 * peso;
    else if (f.tipo == QLatin1String("A") && fatorAtivo)
        w = peso - deducaoSexo(peso, f);
    return ArredondaPeso(w, f.decimais, f.intervalo);
}

double PesoExibido(double peso)
{
    // 123.45678 becomes 1234568 after scaling and rounding, then 123.4568.
    return std::round(peso * 10000) / 10000;
}
