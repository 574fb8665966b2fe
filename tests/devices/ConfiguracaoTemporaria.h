#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points the user's configuration folder at a temporary folder for as long
// as it lives: XDG_CONFIG_HOME and HOME (which Qt's test mode uses) are set
// to it and restored afterwards, so a test never writes the real user's
// settings folder.
class ConfiguracaoTemporaria
{
public:
    ConfiguracaoTemporaria();
    ~ConfiguracaoTemporaria();
    ConfiguracaoTemporaria(const ConfiguracaoTemporaria &) = delete;
    ConfiguracaoTemporaria &operator=(const ConfiguracaoTemporaria &) = delete;

    bool valida() const { return m_raiz.isValid(); }
    // The temporary folder standing in for the user's home.
    QString raiz() const { return m_raiz.path(); }
    // Where the settings folder must be: the module's subfolder of the
    // configuration location (the test-mode one when that mode is on).
    QString pastaEsperada() const;

private:
    QTemporaryDir m_raiz;
    QByteArray m_xdg, m_home;
    bool m_tinhaXdg, m_tinhaHome;
};
