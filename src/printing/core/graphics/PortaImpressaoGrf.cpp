/*
 * Remembers the chosen port in a small file: grava writes the prefix and the port, and le takes
 * the prefix off again. An empty file name means no storage, so le gives nullopt and grava returns
 * quietly. An unreadable file counts as no port, but a failed write throws.
 */
#include "PortaImpressaoGrf.h"

#include "ModuleError.h"
#include "Rotinas.h"

#include <QFile>

namespace {
const QString Prefixo = QStringLiteral("[PORTA] ");
}

QString PortaImpressaoGrf::arquivoPadrao()
{
    return ArquivoPastaTrabalho(QStringLiteral("PORT.INI"));
}

QString PortaImpressaoGrf::semPorta()
{
    return QStringLiteral("A porta de impressão não foi selecionada!");
}

std::optional<QString> PortaImpressaoGrf::le(const QString &arquivo)
{
    if (arquivo.isEmpty())
        return std::nullopt;
    QFile f(arquivo);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString linha = QString::fromUtf8(f.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    // Only a first line of the port dialog names the port (the file may
    // hold the reader's section alone).
    if (!linha.startsWith(Prefixo.trimmed()))
        return std::nullopt;
    // The prefix is 8 characters with its space, so the cut is at 7 and trimming drops the space:
    // "[PORTA] LPT1" gives "LPT1", and so does "[PORTA]LPT1".
    return linha.mid(Prefixo.size() - 1).trimmed();
}

void PortaImpressaoGrf::grava(const QString &porta, const QString &arquivo)
{
    const QString nome = porta.trimmed();
    // Tested before the file name, so an empty port is refused even when nothing would be stored.
    if (nome.isEmpty())
        throw ModuleError(semPorta());
    if (arquivo.isEmpty())
        return;
    QFile::remove(arquivo);
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write((Prefixo + nome).toUtf8()) < 0)
        throw ModuleError(QStringLiteral("Problemas ao gravar o arquivo %1!").arg(arquivo));
}
