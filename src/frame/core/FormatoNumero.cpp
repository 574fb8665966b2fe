/*
 * Turns a double into the text a display mask asks for. The mask is first reduced to digit counts
 * and a grouping flag; the value then becomes decimal text, and rounding, trimming, padding and
 * grouping all work on that text. The steps build on each other: rounding may lengthen the integer
 * part, so it comes before padding, and grouping comes last.
 */
#include "FormatoNumero.h"

#include <cmath>

QString FormatoNumero(const QString &mascara, double valor)
{
    const int ponto = mascara.indexOf(QLatin1Char('.'));
    const QString inteira = ponto < 0 ? mascara : mascara.left(ponto);
    const QString fracao = ponto < 0 ? QString() : mascara.mid(ponto + 1);
    const int minInteiros = int(inteira.count(QLatin1Char('0')));
    const bool agrupa = inteira.contains(QLatin1Char(','));
    const int minDecimais = int(fracao.count(QLatin1Char('0')));
    const int maxDecimais = minDecimais + int(fracao.count(QLatin1Char('#')));

    // The value as the decimal it was meant to be (15 significant digits),
    // rounded on its digits, so 2.675 rounds up however it is stored.
    const bool negativo = valor < 0;
    QString digitos = QString::number(std::fabs(valor), 'f', 17);
    // The 'g' form turns to an exponent for very small or very large values (0.00001 gives 1e-05);
    // those keep the fixed 17-decimal text above. A whole number gets a trailing point, so the
    // split below finds one.
    const QString exato = QString::number(std::fabs(valor), 'g', 15);
    if (!exato.contains(QLatin1Char('e')))
        digitos = exato.contains(QLatin1Char('.')) ? exato : exato + QStringLiteral(".");
    int p = int(digitos.indexOf(QLatin1Char('.')));
    QString inteiros = digitos.left(p);
    QString decimais = digitos.mid(p + 1);
    if (decimais.size() > maxDecimais) {
        const bool sobe = decimais.at(maxDecimais) >= QLatin1Char('5');
        decimais.truncate(maxDecimais);
        if (sobe) {
            // The carry runs over integer and decimal digits as one string. With mask "0.0", 9.96
            // gives "99", which becomes "00", then "100", and splits into "10" and "0".
            QString todos = inteiros + decimais;
            int i = int(todos.size()) - 1;
            for (; i >= 0; --i) {
                if (todos[i] == QLatin1Char('9')) {
                    todos[i] = QLatin1Char('0');
                } else {
                    todos[i] = QChar(todos[i].unicode() + 1);
                    break;
                }
            }
            if (i < 0)
                todos.prepend(QLatin1Char('1'));
            inteiros = todos.left(todos.size() - maxDecimais);
            decimais = todos.right(maxDecimais);
        }
    }
    while (decimais.size() > minDecimais && decimais.endsWith(QLatin1Char('0')))
        decimais.chop(1);
    while (decimais.size() < minDecimais)
        decimais += QLatin1Char('0');

    while (inteiros.size() > 1 && inteiros.startsWith(QLatin1Char('0')))
        inteiros.remove(0, 1);
    // A mask without '0' before the point drops a lone zero, so 0.5 under "#.0" shows as ".5".
    if (inteiros == QLatin1String("0") && minInteiros == 0)
        inteiros.clear();
    while (inteiros.size() < minInteiros)
        inteiros.prepend(QLatin1Char('0'));
    // Working from the right keeps the remaining positions valid: 1234567 takes commas at 4 and
    // then 1, giving 1,234,567.
    if (agrupa)
        for (int i = int(inteiros.size()) - 3; i > 0; i -= 3)
            inteiros.insert(i, QLatin1Char(','));

    QString texto = inteiros;
    if (!decimais.isEmpty())
        texto += QLatin1Char('.') + decimais;
    if (texto.isEmpty())
        texto = QStringLiteral("0");
    // A value that rounded away to nothing loses its sign: -0.04 under "0.0" shows "0.0".
    const bool zero = texto.count(QLatin1Char('0')) + texto.count(QLatin1Char(',')) + texto.count(QLatin1Char('.'))
                      == texto.size();
    return negativo && !zero ? QLatin1Char('-') + texto : texto;
}
