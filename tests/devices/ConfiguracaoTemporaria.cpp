/*
 * Saves two environment variables on construction, redirects them into the temporary folder, and
 * puts them back on destruction; pastaEsperada asks QStandardPaths at each call, so it follows the
 * redirected values.
 */
#include "ConfiguracaoTemporaria.h"

#include <QDir>
#include <QStandardPaths>

namespace {
// The flag tells a variable that was unset from one set to empty, so restoring removes the former
// instead of leaving it behind empty.
void restaura(const char *nome, bool tinha, const QByteArray &valor)
{
    if (tinha)
        qputenv(nome, valor);
    else
        qunsetenv(nome);
}
} // namespace

ConfiguracaoTemporaria::ConfiguracaoTemporaria()
    : m_xdg(qgetenv("XDG_CONFIG_HOME")), m_home(qgetenv("HOME")), m_tinhaXdg(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")),
      m_tinhaHome(qEnvironmentVariableIsSet("HOME"))
{
    qputenv("HOME", m_raiz.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", QDir(m_raiz.path()).filePath(QStringLiteral("config")).toLocal8Bit());
}

ConfiguracaoTemporaria::~ConfiguracaoTemporaria()
{
    restaura("XDG_CONFIG_HOME", m_tinhaXdg, m_xdg);
    restaura("HOME", m_tinhaHome, m_home);
}

QString ConfiguracaoTemporaria::pastaEsperada() const
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
               .filePath(QStringLiteral("DRAVINOR/pesagemabate"))
           + QLatin1Char('/');
}
