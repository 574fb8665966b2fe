/*
 * Picks a name for a label file inside a private per-user folder, which `novoNome` has `pasta`
 * create or check first. The name is only chosen, not reserved: no file is created here.
 */
#include "ArquivoImpressao.h"

#include "ModuleError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

QString ArquivoImpressao::pasta()
{
    const QString nome = QStringLiteral("ZEPRA-%1").arg(::getuid());
    const QString caminho = QDir(QDir::tempPath()).filePath(nome);
    const QByteArray nativo = QFile::encodeName(caminho);
    if (::mkdir(nativo.constData(), 0700) != 0 && errno != EEXIST)
        throw ModuleError(QStringLiteral("Problemas ao criar a pasta de impressão \"%1\"!").arg(caminho));
    struct stat info{};
    // An existing folder passed mkdir as EEXIST, so it is checked here; lstat does not follow a
    // link, which therefore fails S_ISDIR.
    if (::lstat(nativo.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        throw ModuleError(QStringLiteral("A pasta de impressão \"%1\" não é uma pasta do usuário.").arg(caminho));
    if ((info.st_mode & 0777) != 0700)
        ::chmod(nativo.constData(), 0700);
    return caminho;
}

std::optional<QString> ArquivoImpressao::novoNome(const QString &numeroCaixa)
{
    const QDir dir(pasta());
    QString caixa = numeroCaixa;
    // Separators would lead into another folder; box "12/3" gives "etiqueta_12_3".
    caixa.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    QString nome = dir.filePath(QStringLiteral("etiqueta_") + caixa);
    for (int tentativa = 0; tentativa < 11; ++tentativa) {
        // `exists` follows links and reports a dangling one as absent, hence the second test.
        if (!QFileInfo::exists(nome) && !QFileInfo(nome).isSymLink())
            return nome;
        nome = dir.filePath(QStringLiteral("etiqueta_") + caixa
                            + QDateTime::currentDateTime().toString(QStringLiteral("ddMMyy_HH_mm_ss")));
    }
    return std::nullopt;
}
