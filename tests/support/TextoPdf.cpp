/*
 * Runs external programs for tests; textoDoPdf writes the document to a temporary file and reads
 * back what pdftotext prints.
 */
#include "TextoPdf.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

bool rodaPrograma(const QStringList &comando, QByteArray *saida)
{
    QProcess p;
    p.start(comando.first(), comando.mid(1));
    // Also false when the program could not start, not only after 30 seconds.
    if (!p.waitForFinished(30000))
        return false;
    if (saida)
        *saida = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString textoDoPdf(const QByteArray &pdf, bool comLayout)
{
    QTemporaryDir pasta;
    QFile arquivo(pasta.filePath(QStringLiteral("documento.pdf")));
    if (!arquivo.open(QIODevice::WriteOnly))
        return QString();
    arquivo.write(pdf);
    arquivo.close();
    QStringList comando{QStringLiteral("pdftotext")};
    if (comLayout)
        comando << QStringLiteral("-layout");
    // The final - makes pdftotext write to standard output.
    comando << arquivo.fileName() << QStringLiteral("-");
    QByteArray texto;
    rodaPrograma(comando, &texto);
    return QString::fromUtf8(texto);
}
