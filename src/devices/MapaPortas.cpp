/*
 * Turns a port name of the settings into a device path and decides whether a name read from a file
 * may be used. Both answers start from the ZEPRA_PORTS entries, parsed afresh on every lookup, so
 * an entry overrides the built-in COM and LPT rules.
 */
#include "MapaPortas.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace {

struct Entrada
{
    QString nome;
    QString dispositivo;
};

QList<Entrada> entradas()
{
    QList<Entrada> r;
    const QStringList textos = qEnvironmentVariable("ZEPRA_PORTS").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &texto : textos) {
        const qsizetype igual = texto.indexOf(QLatin1Char('='));
        // Text without "=" or starting with it is skipped; "COM1=" is kept, with an empty device.
        if (igual > 0)
            r.append({texto.left(igual).trimmed(), texto.mid(igual + 1).trimmed()});
    }
    return r;
}

// The first entry wins when a name is listed twice. No value means no entry, which differs from an
// entry whose device is empty.
std::optional<QString> doMapa(const QString &nome)
{
    for (const Entrada &e : entradas())
        if (e.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return e.dispositivo;
    return std::nullopt;
}

} // namespace

QString MapaPortas::dispositivo(const QString &porta)
{
    const QString nome = porta.trimmed();
    if (nome.isEmpty())
        return QString();
    if (const std::optional<QString> mapeado = doMapa(nome))
        return *mapeado;
    if (nome.startsWith(QLatin1Char('/')))
        return nome;
    static const QRegularExpression padrao(QStringLiteral("^(COM|LPT)(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = padrao.match(nome);
    if (m.hasMatch()) {
        const int numero = m.captured(2).toInt();
        // COM3 gives /dev/ttyS2. Number 0, or one too large for int (toInt then returns 0), falls
        // through to the plain /dev/ name.
        if (numero >= 1) {
            const bool serial = m.captured(1).compare(QLatin1String("COM"), Qt::CaseInsensitive) == 0;
            return (serial ? QStringLiteral("/dev/ttyS") : QStringLiteral("/dev/lp")) + QString::number(numero - 1);
        }
    }
    return QStringLiteral("/dev/") + nome;
}

bool MapaPortas::aceitaNomeDeArquivo(const QString &porta)
{
    const QString nome = porta.trimmed();
    if (doMapa(nome))
        return true;
    if (!nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\')) && nome != QLatin1String("..")
        && nome != QLatin1String("."))
        return true;
    if (!nome.startsWith(QLatin1Char('/')))
        return false;
    const QString caminho = QDir::cleanPath(nome);
    for (const Entrada &e : entradas())
        if (!e.dispositivo.isEmpty() && QDir::cleanPath(e.dispositivo) == caminho)
            return true;
    return false;
}

bool MapaPortas::mapeado(const QString &porta)
{
    return doMapa(porta.trimmed()).has_value();
}
