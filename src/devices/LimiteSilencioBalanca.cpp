/*
 * Reads the silence limit of a network scale in seconds and returns milliseconds, falling back to
 * the default when the folder, file, key or number cannot be used.
 */
#include "LimiteSilencioBalanca.h"

#include "Rotinas.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cmath>

int LimiteSilencioBalancaMs()
{
    const QString pasta = PastaConfiguracao();
    return pasta.isEmpty() ? limiteSilencioPadraoMs : LimiteSilencioBalancaMs(QDir(pasta).filePath(QStringLiteral("PORT.INI")));
}

int LimiteSilencioBalancaMs(const QString &arquivoIni)
{
    if (!QFileInfo::exists(arquivoIni))
        return limiteSilencioPadraoMs;
    QSettings ini(arquivoIni, QSettings::IniFormat);
    const QVariant valor = ini.value(QStringLiteral("ComPort/LimiteSilencio"));
    if (!valor.isValid())
        return limiteSilencioPadraoMs;
    bool ok = false;
    // A decimal comma is taken as a point, so "2,5" is read as 2.5 and returns 2500.
    const double segundos = valor.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || segundos < 0 || segundos > 3600)
        return limiteSilencioPadraoMs;
    return int(std::lround(segundos * 1000));
}
