/*
 * Builds the text pieces of a printed report: fixed-width columns, rules, numbers by mask, and the
 * bytes and escape sequences sent to the printer.
 */
#include "TextoRomaneio.h"

#include "FormatoNumero.h"
#include "Rotinas.h"

namespace TextoRomaneio {

QString esquerda(const QString &valor, int largura)
{
    return AlinhaEsquerdaCorta(valor, largura);
}

QString direita(const QString &valor, int largura)
{
    return AlinhaDireitaCorta(valor, largura);
}

QString regua(QChar caracter, int largura)
{
    return RepeteCaracter(caracter, largura);
}

QString numero(const QString &mascara, double valor)
{
    return FormatoNumero(mascara, valor);
}

QString simples(double valor)
{
    return FormatoNumero(QStringLiteral("0.##########"), valor);
}

QString texto(const QVariant &valor)
{
    // Null prints as an empty field. Floating values go through the mask because QVariant's own
    // conversion may switch to exponent notation.
    if (valor.isNull())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return simples(valor.toDouble());
    default:
        return valor.toString();
    }
}

QByteArray bytes(const QString &texto)
{
    // One byte per character keeps column widths intact; characters outside Latin-1 are lost.
    return texto.toLatin1();
}

QByteArray tituloNegrito(const QString &titulo, bool centrado)
{
    // Kept apart from the letters that follow: in a literal, "\x1ba1" would be read as one longer
    // hex escape.
    const QByteArray esc(1, '\x1b');
    QByteArray b = esc + "@";
    if (centrado)
        b += esc + "a1";
    b += esc + "W1" + esc + "!0" + bytes(titulo) + esc + "!0" + esc + "W0";
    if (centrado)
        b += esc + "a0";
    return b + fimLinha;
}

} // namespace TextoRomaneio
