/*
 * Delivers a finished report either as a new PDF file in a folder or as a job for the print
 * spooler. The port decides for a PDF: if it is mapped to an existing folder the file goes there,
 * otherwise the document goes to the default queue. A dot-matrix document takes no port and goes
 * straight to the queue. The caller gets back the file's path or the queue's name, and failures
 * are thrown as ModuleError.
 */
#include "DestinoRomaneioPagina.h"

#include "EntregaImpressora.h"
#include "MapaPortas.h"
#include "ModuleError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString titulo = QStringLiteral("Romaneio de Abate");

QString filaPadrao()
{
    // Looked up before sending, so that a missing printer gets its own message rather than the
    // general sending error.
    const QString fila = EntregaImpressora::filaSpooler(QString());
    if (fila.isEmpty())
        throw ModuleError(DestinoRomaneioPagina::mensagemSemImpressora());
    return fila;
}

QString escreveArquivoNovo(const QString &porta, const QString &pasta, const QByteArray &dados, const QVariant &lote)
{
    const QString base = QStringLiteral("romaneio_%1_%2")
                             .arg(lote.toLongLong())
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    int fd = -1;
    QString caminho;
    // O_EXCL refuses a name already in use, so an existing report is not overwritten; the loop
    // then tries suffixes _1 to _999. Any error other than an existing name ends it at once.
    for (int n = 0; n < 1000 && fd < 0; ++n) {
        const QString nome = n == 0 ? base + QStringLiteral(".pdf") : QStringLiteral("%1_%2.pdf").arg(base).arg(n);
        caminho = QDir(pasta).filePath(nome);
        fd = ::open(QFile::encodeName(caminho).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw ModuleError(QStringLiteral("Problemas ao abrir a porta %1 da impressora !").arg(porta));
    qsizetype escrito = 0;
    // write() may accept only part of the data, so the loop continues from the bytes already
    // written and repeats a call interrupted by a signal.
    while (escrito < dados.size()) {
        const ssize_t r = ::write(fd, dados.constData() + escrito, size_t(dados.size() - escrito));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            ::close(fd);
            throw ModuleError(QStringLiteral("Problemas ao enviar dados para a impressora !"));
        }
        escrito += r;
    }
    // Some file systems report a failed write only on closing, so the result counts as part of the
    // delivery.
    if (::close(fd) != 0)
        throw ModuleError(QStringLiteral("Problemas ao fechar a conexão com a impressora !"));
    return caminho;
}

} // namespace

QString DestinoRomaneioPagina::mensagemSemImpressora()
{
    return QStringLiteral("Atenção! Impressora padrão não localizada, verifique se a impressora está instalada!");
}

QString DestinoRomaneioPagina::pasta(const QString &porta)
{
    const QString nome = porta.trimmed();
    // An empty result means "not a folder" and sends entregaPdf to the spooler.
    if (nome.isEmpty() || !MapaPortas::mapeado(nome))
        return QString();
    const QFileInfo info(MapaPortas::dispositivo(nome));
    return info.isDir() ? info.absoluteFilePath() : QString();
}

QString DestinoRomaneioPagina::entregaPdf(const QString &porta, const QByteArray &pdf, const QVariant &idLoteAbate)
{
    const QString destino = pasta(porta);
    if (!destino.isEmpty()) {
        return escreveArquivoNovo(porta, destino, pdf, idLoteAbate);
    }
    const QString fila = filaPadrao();
    if (!EntregaImpressora::enviaDocumentoSpooler(QString(), pdf, QStringLiteral("application/pdf"), titulo))
        throw ModuleError(QStringLiteral("Problemas ao enviar dados para a impressora !"));
    return fila;
}

QString DestinoRomaneioPagina::entregaMatricial(const QByteArray &documento)
{
    const QString fila = filaPadrao();
    if (!EntregaImpressora::enviaSpooler(QString(), documento, titulo))
        throw ModuleError(QStringLiteral("Problemas ao enviar dados para a impressora !"));
    return fila;
}
