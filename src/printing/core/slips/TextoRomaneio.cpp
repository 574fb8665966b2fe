/*
 * Builds the text of the slips in two stages: values first become column-wide strings through a
 * mask or by cutting and padding, and only then are strings turned into Latin-1 bytes for the
 * printer. The functions share no state, so they can be called in any order.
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
    return FormatoNumero(mascaraSimples, valor);
}

QString figura(const QString &mascara, double valor, int largura)
{
    // The width is checked on the masked text, because cutting it would drop leading digits:
    // 1234.5 masked to "1234.5" in 5 columns stays 6 characters wide.
    const QString texto = numero(mascara, valor);
    return texto.size() <= largura ? direita(texto, largura) : texto;
}

QString figuraArredondada(const QString &mascara, double valor, int largura)
{
    QString texto = numero(mascara, valor);
    const qsizetype pontoMascara = mascara.indexOf(QLatin1Char('.'));
    const qsizetype pontoTexto = texto.indexOf(QLatin1Char('.'));
    if (texto.size() > largura && pontoMascara >= 0 && pontoTexto >= 0) {
        const QString inteira = mascara.left(pontoMascara);
        const QString decimais = mascara.mid(pontoMascara + 1);
        // Each pass formats the original value again, so rounding does not add up. With mask
        // "##0.00" and 4 columns, 123.46 gives "123.46", then "123.5", then "123" without the
        // point, which fits and is padded.
        for (qsizetype casas = qMin(texto.size() - pontoTexto - 1, decimais.size()) - 1;
             casas >= 0 && texto.size() > largura; --casas)
            texto = numero(casas > 0 ? inteira + QLatin1Char('.') + decimais.left(casas) : inteira, valor);
    }
    return texto.size() <= largura ? direita(texto, largura) : texto;
}

QString texto(const QVariant &valor)
{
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
    return texto.toLatin1();
}

QByteArray tituloNegrito(const QString &titulo, bool centrado)
{
    // The reset comes first because it would undo the alignment and width set before it; both are
    // switched back before the line end so the following lines print plain.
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
