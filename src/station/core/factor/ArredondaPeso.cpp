#include "ArredondaPeso.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// mantissa * 10^expoente, with at most 17 digits in the mantissa.
struct Decimal
{
    std::int64_t mantissa = 0;
    long long expoente = 0;
};

// The shortest decimal that reads back as the same double (finite values).
Decimal decimalDe(double valor)
{
    char texto[64];
    const auto escrito = std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::scientific);
    // "-d.ddde+XX": the digits without the point make the mantissa.
    const char *p = texto;
    const bool negativo = *p == '-';
    if (negativo)
        ++p;
    Decimal decimal;
    int casas = 0;
    bool depoisDoPonto = false;
    for (; p < escrito.ptr && *p != 'e'; ++p) {
        if (*p == '.') {
            depoisDoPonto = true;
            continue;
        }
        decimal.mantissa = decimal.mantissa * 10 + (*p - '0');
        if (depoisDoPonto)
            ++casas;
    }
    int expoente = 0;
    if (p < escrito.ptr) {
        ++p;
        if (*p == '+')
            ++p;
        std::from_chars(p, escrito.ptr, expoente);
    }
    if (negativo)
        decimal.mantissa = -decimal.mantissa;
    decimal.expoente = static_cast<long long>(expoente) - casas;
    return decimal;
}

// The decimal rounded to `casas` decimals, halves away from zero, counted in
// units of 10^-casas.  Only for a decimal with more than `casas` decimals or
// exactly as many (expoente + casas <= 0).
std::int64_t unidades(const Decimal &decimal, long long casas)
{
    const long long cortadas = -(decimal.expoente + casas);
    if (cortadas == 0)
        return decimal.mantissa;
    // |mantissa| < 10^17: cutting 18 digits or more leaves less than a tenth.
    if (cortadas >= 18)
        return 0;
    std::int64_t divisor = 1;
    for (long long i = 0; i < cortadas; ++i)
        divisor *= 10;
    std::int64_t quociente = decimal.mantissa / divisor;
    const std::int64_t resto = decimal.mantissa % divisor;
    if (2 * std::llabs(resto) >= divisor)
        quociente += decimal.mantissa < 0 ? -1 : 1;
    return quociente;
}

// The double nearest unidades * 10^-casas.
double valor(std::int64_t unidades, long long casas)
{
    const std::string texto = std::to_string(unidades) + 'e' + std::to_string(-casas);
    double resultado = 0;
    std::from_chars(texto.data(), texto.data() + texto.size(), resultado);
    return resultado;
}

} // namespace

double ArredondaPeso(double peso, int decimais, int fatorIntervalo)
{
    const bool arredonda = fatorIntervalo == 1 || fatorIntervalo == 2
        || (fatorIntervalo == 5 && decimais >= 1 && decimais <= 3);
    if (!arredonda || !std::isfinite(peso))
        return peso;

    const Decimal leitura = decimalDe(peso);
    // A reading with fewer decimals than d is a multiple of ten units of the
    // last decimal, hence of every step: rounding and the step leave it.
    if (leitura.expoente + decimais >= 1)
        return peso == 0 ? 0.0 : peso;

    // In units of the last decimal: the step is f units, and C++'s remainder
    // truncates, keeping the sign of the dividend, as the databases' MOD does.
    const std::int64_t arredondado = unidades(leitura, decimais);
    const std::int64_t resto = arredondado % fatorIntervalo;
    if (resto == 0)
        return valor(arredondado, decimais);
    if (fatorIntervalo != 5)
        return valor(arredondado + resto, decimais);
    return valor(unidades(leitura, decimais - 1), decimais - 1);
}
