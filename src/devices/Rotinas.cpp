/*
 * Supplies the text helpers for fixed-width output and the folder and port lookups of the devices
 * layer. The alignment routines strip blanks and pad through RepeteCaracter, where a negative
 * count simply gives no padding. The lookups report failure with an empty string, which a caller
 * must test before building a path from it.
 */
#include "Rotinas.h"

#include "OperatorUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString ApenasDigitos(QStringView texto)
{
    QString r;
    r.reserve(texto.size());
    // Compared with the ASCII range because QChar::isDigit() would also accept the digits of other
    // scripts.
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            r.append(c);
    return r;
}

QString TiraEspacos(const QString &texto)
{
    // Strips U+0020 only; unlike trimmed(), it leaves tabs and line ends. A text of blanks ends
    // with ini == fim and gives an empty string.
    qsizetype ini = 0, fim = texto.size();
    while (ini < fim && texto[ini] == u' ')
        ++ini;
    while (fim > ini && texto[fim - 1] == u' ')
        --fim;
    return texto.mid(ini, fim - ini);
}

QString Espacos(int n)
{
    return RepeteCaracter(u' ', n);
}

QString RepeteCaracter(QChar caracter, int n)
{
    return n > 0 ? QString(n, caracter) : QString();
}

QString AlinhaDireita(const QString &texto, int largura)
{
    // With width 5, " 12" counts as 3 characters and gets two blanks, so the result has 4.
    return Espacos(largura - int(texto.size())) + TiraEspacos(texto);
}

QString AlinhaDireitaCorta(const QString &texto, int largura)
{
    const QString limpo = TiraEspacos(texto);
    // The left end is what stays: "12345" in width 3 gives "123". qMax is needed because left()
    // returns the whole string for a negative length.
    if (limpo.size() > largura)
        return limpo.left(qMax(largura, 0));
    return AlinhaDireita(texto, largura);
}

QString AlinhaEsquerdaCorta(const QString &texto, int largura)
{
    const QString limpo = TiraEspacos(texto);
    if (limpo.size() > largura)
        return limpo.left(qMax(largura, 0));
    return limpo + Espacos(largura - int(texto.size()));
}

namespace {

// The folder exists, is a folder (not a link) and is open to its owner only.
bool pastaSoDoUsuario(const QString &caminho)
{
    const QFileInfo info(caminho);
    // The link test stands apart because exists() and isDir() look at the target of a link.
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return false;
    if (!info.exists() && !QDir().mkdir(caminho))
        return false;
    constexpr QFile::Permissions soDoUsuario = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                               | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    // Applied to an existing folder as well, so one that had been opened to others is narrowed
    // again.
    return QFile::setPermissions(caminho, soDoUsuario);
}

} // namespace

QString PastaConfiguracao()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty() || !QDir().mkpath(base)) {
        qWarning("PastaConfiguracao: the user's configuration folder cannot be determined or created");
        return QString();
    }
    QString pasta = base;
    // One level at a time, outer first: mkdir() creates a single level and each folder is checked
    // on its own. The base folder keeps its permissions.
    for (const QLatin1String parte : {QLatin1String("DRAVINOR"), QLatin1String("pesagemabate")}) {
        pasta = QDir(pasta).filePath(parte);
        if (!pastaSoDoUsuario(pasta)) {
            qWarning("PastaConfiguracao: %s cannot be made a folder of the user only", qPrintable(pasta));
            return QString();
        }
    }
    return pasta + QLatin1Char('/');
}

bool EPastaConfiguracao(const QString &pasta)
{
    const QString configuracao = PastaConfiguracao();
    if (configuracao.isEmpty() || pasta.isEmpty())
        return false;
    // canonicalFilePath() is empty for a path that does not exist, hence the test before
    // comparing.
    const QString a = QFileInfo(pasta).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(configuracao).canonicalFilePath();
}

QString ArquivoPastaTrabalho(const QString &arquivo)
{
    if (EPastaConfiguracao(QDir::currentPath())) {
        OperatorUi::current().warn(QStringLiteral("A pasta de trabalho é a pasta de configuração das portas (")
                                       + QDir::currentPath() + QStringLiteral("): o arquivo ") + arquivo
                                       + QStringLiteral(" não foi gravado."),
                                   adviceCaption());
        return QString();
    }
    return QDir::current().filePath(arquivo);
}

QString PortaImpressoraPadrao()
{
    const QString porta = qEnvironmentVariable("ZEPRA_IMPRESSORA_PADRAO").trimmed();
    if (porta.isEmpty())
        OperatorUi::current().warn(
            QStringLiteral("Atenção! Impressora padrão não localizada, verifique se a impressora está instalada!"),
            adviceCaption());
    return porta;
}
