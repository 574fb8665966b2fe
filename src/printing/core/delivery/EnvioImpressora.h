#pragma once

#include <QString>

#include <optional>

// The senders of finished printer text, sharing one scheme over
// EntregaImpressora: a text empty after trimming is not sent; "GENERIC"
// (any case) goes as a raw job to the spooler; "TSPRN" to the default
// printer as a plain text document; any other port gets the bytes and a
// line end (CR LF).
class EnvioImpressora
{
public:
    // A template label or Unicode register output: UTF-8.  Every failure
    // ends in "Problemas ao abrir conexão com a porta " + porta + " da
    // impressora !".  The Unicode flag has no effect.
    static void EnviaTextoImpressora(const QString &texto, const QString &porta, bool unicode = false);

    // A raw job of the text's UTF-8 bytes to the spooled printer whose
    // name contains the fragment; reports nothing.
    static void EnviaImpressoraSpooler(const QString &fragmento, const QString &texto);

    // The printer file of a register layout (final-classification labels):
    // its lines joined without line ends, in the 8-bit code page; a file
    // that does not exist or is empty sends nothing; "TSPRN" and "PRN" go
    // to the default printer; no "GENERIC" case.  Throws the port message,
    // or "Problemas ao acessar o arquivo de impressão \"F\"!".
    static void EnviaArquivoClassificacao(const QString &arquivo, const QString &porta);

    // The same for the production label generator, plus "GENERIC" to the
    // spooler with the port as the fragment (the text as UTF-8, as
    // EnviaImpressoraSpooler sends it); a missing file fails.  The
    // problem's text, or nothing when the label went out.
    static std::optional<QString> EnviaArquivoGerador(const QString &arquivo, const QString &porta);

    // The lines of a printer file joined (8-bit bytes); throws the read
    // message when the file cannot be read.  Missing: nullopt.
    static std::optional<QByteArray> leArquivo(const QString &arquivo);
};
