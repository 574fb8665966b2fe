/*
 * Turns one simulated reading into the bytes a scale would send in the chosen format.
 * FormataQuadro picks the layout, and weights go through Digitos except in the indicator format,
 * which prints a plain decimal number. Nothing is kept between calls, so the same reading and
 * configuration give the same bytes.
 */
#include "FormatoQuadro.h"

#include <cmath>

std::optional<Formato> FormatoPorNome(const QString &nome)
{
    const QString n = nome.trimmed().toLower();
    if (n == QLatin1String("generic"))
        return Formato::Generico;
    if (n == QLatin1String("toledo"))
        return Formato::Toledo;
    if (n == QLatin1String("lider"))
        return Formato::Lider;
    if (n == QLatin1String("indicator"))
        return Formato::Indicador;
    if (n == QLatin1String("file"))
        return Formato::Arquivo;
    return std::nullopt;
}

// With one decimal and width 6, 123.4 becomes 1234 and then "001234"; -12.5 becomes "-00125". A
// number too wide keeps only its rightmost characters.
QByteArray Digitos(double peso, int decimais, int tamanho)
{
    const qlonglong inteiro = qlonglong(std::llround(std::abs(peso) * std::pow(10.0, decimais)));
    QByteArray d = QByteArray::number(inteiro);
    if (peso < 0)
        return ('-' + d.rightJustified(tamanho - 1, '0')).right(tamanho);
    return d.rightJustified(tamanho, '0').right(tamanho);
}

namespace {

// Writes a field at a position counted from 1, padding with blanks up to it. A position below 1
// leaves the field out, and a later field overwrites an earlier one where they overlap.
void poe(QByteArray &corpo, int posicao, const QByteArray &texto)
{
    if (posicao < 1)
        return;
    const int fim = posicao - 1 + int(texto.size());
    if (corpo.size() < fim)
        corpo = corpo.leftJustified(fim, ' ');
    corpo.replace(posicao - 1, texto.size(), texto);
}

QByteArray generico(const Leitura &l, const ConfiguracaoQuadro &c)
{
    QByteArray corpo;
    poe(corpo, c.posicaoEstabilidade, QByteArray(1, l.estavel ? c.estavel : c.instavel));
    poe(corpo, c.posicaoPeso, Digitos(l.peso, c.decimais, c.tamanhoPeso));
    if (c.rede) {
        // Positions count after the start character; the frame is padded
        // to the assembler's length and ends with CR.
        corpo = corpo.leftJustified(c.tamanhoRede - 1, ' ').left(c.tamanhoRede - 1) + '\r';
        return QByteArray(1, char(c.inicio)) + corpo;
    }
    // On a serial line the start character is position 1.
    if (c.inicio)
        poe(corpo, 1, QByteArray(1, char(c.inicio)));
    // Appended after the last field instead of placed by position; zero means no end character.
    // With the defaults, a stable 123.4 gives the start character, "E 001234" and CR.
    if (c.fim)
        corpo += char(c.fim);
    return corpo;
}

QByteArray toledo(const Leitura &l, const ConfiguracaoQuadro &c)
{
    QByteArray q;
    q += '\x02';
    q += char(0x20 | 0x02);                       // A: decimal point position
    q += char(0x30 | (l.estavel ? 0 : 0x08));     // B: kg, gross, bit 3 = motion
    q += char(0x20);                              // C
    q += Digitos(l.peso, c.decimais, 6);
    q += Digitos(c.tara, c.decimais, 6);
    q += '\r';
    return q;
}

} // namespace

QByteArray FormataQuadro(const Leitura &l, const ConfiguracaoQuadro &c)
{
    switch (c.formato) {
    case Formato::Generico:
        return generico(l, c);
    case Formato::Toledo:
        return toledo(l, c);
    case Formato::Lider:
        return QByteArray(1, char(c.inicio)) + Digitos(l.peso, c.decimais, 6) + (l.estavel ? c.estavel : c.instavel)
            + QByteArray(1, char(c.fim));
    case Formato::Indicador:
        return '[' + QByteArray(l.estavel ? "" : "U") + QByteArray::number(l.peso, 'f', c.decimais) + ']';
    case Formato::Arquivo:
        return "PB " + Digitos(l.peso, 1, 6) + "\r\n";
    }
    return {};
}
