#include "MapaPortas.h"

#include <QRegularExpression>
#include <QStringList>

QString MapaPortas::dispositivo(const QString &porta)
{
    const QString nome = porta.trimmed();
    if (nome.isEmpty())
        return QString();
    const QStringList entradas = qEnvironmentVariable("ZEPRA_PORTS").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &entrada : entradas) {
        const qsizetype igual = entrada.indexOf(QLatin1Char('='));
        if (igual > 0 && entrada.left(igual).trimmed().compare(nome, Qt::CaseInsensitive) == 0)
            return entrada.mid(igual + 1).trimmed();
    }
    if (nome.startsWith(QLatin1Char('/')))
        return nome;
    static const QRegularExpression padrao(QStringLiteral("^(COM|LPT)(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = padrao.match(nome);
    if (m.hasMatch()) {
        const int numero = m.captured(2).toInt();
        if (numero >= 1) {
            const bool serial = m.captured(1).compare(QLatin1String("COM"), Qt::CaseInsensitive) == 0;
            return (serial ? QStringLiteral("/dev/ttyS") : QStringLiteral("/dev/lp")) + QString::number(numero - 1);
        }
    }
    return QStringLiteral("/dev/") + nome;
}
