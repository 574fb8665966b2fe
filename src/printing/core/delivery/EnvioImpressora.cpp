/*
 * Routes finished printer text by port name to the default printer, the spooler or the port
 * itself, after joining a printer file's lines where the text comes from a file. leArquivo feeds
 * both file senders, which share enviaArquivo; the text sender has its own routing, with "TSPRN"
 * as its only default-printer name. Failures of the port or default printer are replaced by one
 * connection message, while spooler and file-read failures keep their own text.
 */
#include "EnvioImpressora.h"

#include "EntregaImpressora.h"
#include "ImpressoraPadrao.h"
#include "ModuleError.h"

#include <QFile>

namespace {

ModuleError erroConexao(const QString &porta)
{
    return ModuleError(QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(porta));
}

void impressoraPadrao(const QString &texto, const QString &porta)
{
    ImpressoraPadrao *padrao = ImpressoraPadrao::atual();
    if (!padrao)
        throw ModuleError(QStringLiteral("Problemas ao abrir a porta %1 da impressora !").arg(porta));
    padrao->imprimeTexto(texto);
}

bool vazio(const QByteArray &bytes)
{
    // The cast keeps bytes from 0x80 up from comparing as negative where char is signed, so a file
    // holding only accented bytes still counts as text.
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) > 0x20)
            return false;
    return true;
}

} // namespace

void EnvioImpressora::EnviaTextoImpressora(const QString &texto, const QString &porta, bool unicode)
{
    (void)unicode;
    if (texto.trimmed().isEmpty())
        return;
    if (porta.toUpper() == QLatin1String("GENERIC")) {
        EnviaImpressoraSpooler(QStringLiteral("Generic"), texto);
        return;
    }
    try {
        // Unlike the GENERIC test this one is case-sensitive: "tsprn" goes to EntregaImpressora as
        // a port name.
        if (porta == QLatin1String("TSPRN"))
            impressoraPadrao(texto, porta);
        else
            EntregaImpressora::envia(porta, texto.toUtf8() + "\r\n");
    } catch (const std::exception &) {
        throw erroConexao(porta);
    }
}

void EnvioImpressora::EnviaImpressoraSpooler(const QString &fragmento, const QString &texto)
{
    EntregaImpressora::enviaSpooler(fragmento, texto.toUtf8());
}

std::optional<QByteArray> EnvioImpressora::leArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.exists())
        return std::nullopt;
    if (!f.open(QIODevice::ReadOnly))
        throw ModuleError(QStringLiteral("Problemas ao acessar o arquivo de impressão \"%1\"!").arg(arquivo));
    const QByteArray conteudo = f.readAll();
    // readAll returns whatever it managed to read, so a failure halfway shows only in error();
    // without this test a cut-off label would be sent.
    if (f.error() != QFileDevice::NoError)
        throw ModuleError(QStringLiteral("Problemas ao acessar o arquivo de impressão \"%1\"!").arg(arquivo));
    // Lines joined without their ends (CR LF, LF or CR).
    QByteArray juntas;
    // "AB\r\nCD" becomes "ABCD". An empty file gives an empty array, which callers can tell from
    // the nullopt of a missing one.
    juntas.reserve(conteudo.size());
    for (const char c : conteudo)
        if (c != '\r' && c != '\n')
            juntas += c;
    return juntas;
}

namespace {

// The joined lines of a printer file to its port.
void enviaArquivo(const QByteArray &texto, const QString &porta)
{
    try {
        // fromLatin1 turns each byte into the character of the same code, so 8-bit text is not
        // misread as UTF-8.
        if (porta == QLatin1String("TSPRN") || porta == QLatin1String("PRN"))
            impressoraPadrao(QString::fromLatin1(texto), porta);
        else
            EntregaImpressora::envia(porta, texto + "\r\n");
    } catch (const std::exception &) {
        throw erroConexao(porta);
    }
}

} // namespace

void EnvioImpressora::EnviaArquivoClassificacao(const QString &arquivo, const QString &porta)
{
    const std::optional<QByteArray> texto = leArquivo(arquivo);
    if (texto && !vazio(*texto))
        enviaArquivo(*texto, porta);
}

std::optional<QString> EnvioImpressora::EnviaArquivoGerador(const QString &arquivo, const QString &porta)
{
    try {
        const std::optional<QByteArray> texto = leArquivo(arquivo);
        if (!texto)
            return QStringLiteral("Problemas ao acessar o arquivo de impressão \"%1\"!").arg(arquivo);
        if (vazio(*texto))
            return std::nullopt;
        // The file holds the printers' 8-bit text; the spooler takes the
        // text as UTF-8, as every other spooled label.
        if (porta.toUpper() == QLatin1String("GENERIC"))
            EnviaImpressoraSpooler(porta, QString::fromLatin1(*texto));
        else
            enviaArquivo(*texto, porta);
    } catch (const ModuleError &erro) {
        // Only ModuleError becomes a returned text; an exception of another type passes on to the
        // caller.
        return erro.message();
    }
    return std::nullopt;
}
