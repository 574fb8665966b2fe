#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// The canonical text of a stored value, the same on every database: what
// the journal hashes and compares.  A null (and an empty text, which one
// database stores as null) is a null string.
namespace TextoCanonico {

enum class Tipo { Texto, Inteiro, Peso, DataHora };

QString de(Tipo tipo, const QVariant &valor);

// Appends one field to an encoding: its length and text, or a mark for null,
// so no two lists of fields encode alike.
void acrescenta(QByteArray &codificacao, const QString &texto);

} // namespace TextoCanonico
