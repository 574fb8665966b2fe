/*
 * Reduces database values to one fixed text per kind and packs such texts into bytes for hashing.
 * Any change to the output of de or acrescenta changes the hashes computed from data already
 * stored.
 */
#include "TextoCanonico.h"

#include "Dialect.h"

#include <QDateTime>

#include <cmath>

namespace TextoCanonico {

QString de(Tipo tipo, const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    switch (tipo) {
    case Tipo::Texto: {
        const QString texto = valor.toString();
        return texto.isEmpty() ? QString() : texto;
    }
    case Tipo::Inteiro:
        // Going through double makes 42, 42.0 and the text "42" agree; whole numbers stay exact up
        // to 2^53.
        return QString::number(std::llround(valor.toDouble()));
    case Tipo::Peso: {
        // Three decimals; -0.000 reads as 0.000.
        const double v = std::round(valor.toDouble() * 1000.0) / 1000.0;
        // 120.4 gives "120.400"; -0.0004 rounds to negative zero, which equals 0 and is replaced.
        return QString::number(v == 0 ? 0.0 : v, 'f', 3);
    }
    case Tipo::DataHora: {
        // A time stored as text ("yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz")
        // is cut to the second without parsing it.
        if (valor.metaType().id() == QMetaType::QString) {
            QString texto = valor.toString();
            if (texto.size() >= 19 && texto.at(4) == QLatin1Char('-') && texto.at(7) == QLatin1Char('-')
                && texto.at(13) == QLatin1Char(':') && texto.at(16) == QLatin1Char(':')) {
                // Nineteen characters end with the seconds, and position 10 holds the T or the
                // space.
                texto.truncate(19);
                texto[10] = QLatin1Char(' ');
                return texto;
            }
        }
        // Text of another shape also ends up here; what yields no valid time becomes null.
        const QDateTime dataHora = Dialect::toDateTime(valor);
        return dataHora.isValid() ? dataHora.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
    }
    }
    return {};
}

// The length counts UTF-8 bytes, not characters: "ação" becomes "6:ação;".
void acrescenta(QByteArray &codificacao, const QString &texto)
{
    if (texto.isNull()) {
        codificacao += "-;";
        return;
    }
    const QByteArray utf8 = texto.toUtf8();
    codificacao += QByteArray::number(utf8.size());
    codificacao += ':';
    codificacao += utf8;
    codificacao += ';';
}

} // namespace TextoCanonico
