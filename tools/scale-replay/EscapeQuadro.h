#pragma once

#include <QByteArray>
#include <QString>

// The text form of scale frames in capture files and in the output:
// C-style escapes \xHH, \r, \n, \t and \\; every other character stands for
// itself.  Frames are bytes; a character is a byte value (Latin-1).
class EscapeQuadro
{
public:
    // Decodes one line; false with a reason when an escape is malformed.
    static bool decodifica(const QByteArray &linha, QString &quadro, QString &erro);
    // Escapes \r, \n, \t and \\, and every other character outside the
    // printable ASCII range as \xHH.
    static QString codifica(const QString &quadro);
};
