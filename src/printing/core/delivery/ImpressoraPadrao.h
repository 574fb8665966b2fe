#pragma once

#include <QString>

// The operating system's default printer, which takes a plain text
// document drawn line by line (ports "TSPRN" and "PRN").  Drawing needs
// the printing support of the form layer, so the module installs the
// implementation at start; tests install their own.
class ImpressoraPadrao
{
public:
    virtual ~ImpressoraPadrao() = default;

    // Prints the text as one document; throws ModuleError when the
    // printer cannot be had.
    virtual void imprimeTexto(const QString &texto) = 0;

    // The installed printer (null when none is).
    static ImpressoraPadrao *atual();
    // Installs one (not owned); null removes it.
    static void instala(ImpressoraPadrao *impressora);
};
