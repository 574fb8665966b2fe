/*
 * Finds the two sound files, from the environment or a default path, and records at start-up which
 * of them can be opened; an environment variable set to empty text counts as not set.
 */
#include "SonsEstacao.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString configurado(const char *nome, const QString &padrao)
{
    const QString valor = qEnvironmentVariable(nome);
    return valor.isEmpty() ? padrao : valor;
}

bool abrePlayer(const QString &arquivo)
{
    if (!QFileInfo(arquivo).isFile())
        return false;
    QFile f(arquivo);
    // Opening is only a test of readability: the file closes again when f goes out of scope.
    return f.open(QIODevice::ReadOnly);
}

} // namespace

QString SonsEstacao::arquivoOK()
{
    return configurado("ZEPRA_SOM_OK", QStringLiteral("c:\\work\\ok.wav"));
}

QString SonsEstacao::arquivoErro()
{
    return configurado("ZEPRA_SOM_ERRO", QStringLiteral("c:\\work\\erro.wav"));
}

void SonsEstacao::abre()
{
    PlayerOK = abrePlayer(arquivoOK());
    PlayerErro = abrePlayer(arquivoErro());
}
