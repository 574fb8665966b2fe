#pragma once

#include <QString>

#include <optional>

// The label printer port that graphics are sent to, kept between uses in
// the working directory's "PORT.INI": one line, "[PORTA] " and the port,
// with no line end.
class PortaImpressaoGrf
{
public:
    // The working directory's file (empty when the working directory is the
    // settings folder: then nothing is read or written).
    static QString arquivoPadrao();

    // The port of the file's first line, from its 8th character on,
    // trimmed; nullopt when there is no such file or its first line does
    // not start with "[PORTA]".
    static std::optional<QString> le(const QString &arquivo = arquivoPadrao());
    // Replaces the file whole with the port's line; an empty port is
    // refused with "A porta de impressão não foi selecionada!".
    static void grava(const QString &porta, const QString &arquivo = arquivoPadrao());

    static QString semPorta();
};
