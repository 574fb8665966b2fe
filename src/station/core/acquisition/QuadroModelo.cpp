/*
 * Cuts the stability character and the weight out of raw scale frames by character position,
 * without keeping any state. Each reader returns nothing when the frame lacks its parts, but a
 * result without a weight when only the number is unreadable.
 */
#include "QuadroModelo.h"

#include <QLocale>

#include <cmath>

namespace {

std::optional<double> numero(const QString &texto)
{
    bool ok = false;
    // The C locale keeps the point as decimal separator whatever the machine's settings;
    // infinities and NaN are refused below.
    const double v = QLocale::c().toDouble(texto.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double divisor(int decimais)
{
    return std::pow(10.0, decimais);
}

} // namespace

bool QuadroAceito(const QString &quadro, int inicio, int fim)
{
    const qsizetype a = quadro.indexOf(QChar(inicio));
    const qsizetype b = quadro.indexOf(QChar(fim));
    return a >= 0 && b >= 0 && a < b;
}

QString ExtraiUltimoQuadro(const QString &quadro, int inicio, int fim)
{
    QString ultimo;
    qsizetype i = 0;
    while (true) {
        const qsizetype a = quadro.indexOf(QChar(inicio), i);
        // A frame still cut off at the end of the packet ends the search, and the previous
        // complete one is kept.
        if (a < 0)
            break;
        const qsizetype b = quadro.indexOf(QChar(fim), a + 1);
        if (b < 0)
            break;
        ultimo = quadro.mid(a + 1, b - a - 1);
        i = b + 1;
    }
    return ultimo;
}

std::optional<LeituraQuadro> LeQuadroLider(const QString &quadro, int inicio, int fim, int decimais)
{
    const QString texto = ExtraiUltimoQuadro(quadro, inicio, fim);
    if (texto.isEmpty())
        return std::nullopt;
    LeituraQuadro r;
    r.estabilidade = texto.back();
    // With E as the mark and one decimal, "01525E" gives the text "01525" and a weight of 152.5.
    QString peso = texto.left(texto.indexOf(r.estabilidade));
    peso.replace(QLatin1Char(','), QLatin1Char('.'));
    if (const auto v = numero(peso))
        r.peso = *v / divisor(decimais);
    return r;
}

std::optional<LeituraQuadro> LeQuadroToledo(const QString &quadro, int inicio, int fim, int decimais)
{
    const qsizetype a = quadro.indexOf(QChar(inicio));
    const qsizetype b = quadro.indexOf(QChar(fim));
    if (a < 0 || b < 0 || a + 2 >= quadro.size())
        return std::nullopt;
    LeituraQuadro r;
    r.estabilidade = quadro.at(a + 2);
    const QString texto = quadro.mid(a + 4, std::max<qsizetype>(0, b - a - 2));
    if (const auto v = numero(texto.left(6)))
        r.peso = *v / divisor(decimais);
    return r;
}
