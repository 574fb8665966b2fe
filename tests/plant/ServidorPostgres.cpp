/*
 * Builds and drives a private PostgreSQL cluster by running the server's own command-line
 * programs. The constructor finds the programs, creates the data folder, replaces the access rules
 * and writes the base configuration, but does not start the server. Callers check pronto(), add
 * settings or files, then call inicia(). Commands that are awaited go through roda(), which puts a
 * failing program's output in m_erro, so pronto() can also turn false after construction.
 */
#include "ServidorPostgres.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>

#include <algorithm>

#include <unistd.h>

namespace {

bool comoRoot()
{
    return geteuid() == 0;
}

// Returns the bin folder of the highest version that holds pg_ctl, or an empty string.
QString pastaProgramas()
{
    QDir base(QStringLiteral("/usr/lib/postgresql"));
    QStringList versoes = base.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Names are compared as numbers, since as text "9" would sort after "16".
    std::sort(versoes.begin(), versoes.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    for (auto it = versoes.crbegin(); it != versoes.crend(); ++it) {
        const QString bin = base.filePath(*it + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return {};
}

int portaLivre()
{
    // Port 0 lets the system pick a free port. The socket closes on return, which leaves the port
    // for the server to bind.
    QTcpServer servidor;
    servidor.listen(QHostAddress::LocalHost, 0);
    return servidor.serverPort();
}

} // namespace

ServidorPostgres::ServidorPostgres()
    : m_pasta(std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/zepra-pgproprio-XXXXXX"))), m_bin(pastaProgramas())
{
    if (m_bin.isEmpty()) {
        m_erro = QStringLiteral("no PostgreSQL server programs under /usr/lib/postgresql");
        return;
    }
    // PostgreSQL refuses to run as root, so its programs run as postgres, which must own the
    // folder to create data in it.
    if (comoRoot() && !roda({QStringLiteral("chown"), QStringLiteral("postgres"), pasta()})) {
        m_erro = QStringLiteral("the folder cannot be given to the postgres user");
        return;
    }
    if (!roda({m_bin + QStringLiteral("/initdb"), QStringLiteral("-D"), pasta() + QStringLiteral("/data"), QStringLiteral("-U"),
               QStringLiteral("zepra"), QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
               QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"), QStringLiteral("-N")})) {
        m_erro = QStringLiteral("initdb failed");
        return;
    }
    // The superuser without a password on the loopback; everyone else with one.
    QFile regras(pasta() + QStringLiteral("/data/pg_hba.conf"));
    // The first matching line decides, so the zepra line has to stand before the general one.
    // Truncating keeps the owner the file got from initdb.
    if (regras.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        regras.write("local all all trust\n"
                     "host all zepra 127.0.0.1/32 trust\n"
                     "host all all 127.0.0.1/32 scram-sha-256\n");
        regras.close();
    }
    m_porta = portaLivre();
    acrescentaConfiguracao({QStringLiteral("port = %1").arg(m_porta), QStringLiteral("listen_addresses = '127.0.0.1'"),
                            QStringLiteral("unix_socket_directories = '%1'").arg(pasta()), QStringLiteral("fsync = off"),
                            QStringLiteral("log_connections = on"), QStringLiteral("log_statement = 'all'")});
}

// Tests m_bin instead of m_ativo because paraSemEsperar() clears m_ativo while the server may
// still be shutting down. m_pasta is destroyed after this body, so the folder goes only once the
// stop has been tried.
ServidorPostgres::~ServidorPostgres()
{
    // Also after a stop that was not awaited.
    if (!m_bin.isEmpty())
        para(QStringLiteral("immediate"));
}

// As root, prefixes the command with runuser; the "--" keeps options such as -D from being read as
// runuser's own. chown stays with root, which alone may give files away. The list must not be
// empty.
QStringList ServidorPostgres::comandoComoDono(const QStringList &comando) const
{
    if (comoRoot() && comando.first() != QLatin1String("chown"))
        return QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + comando;
    return comando;
}

// The caller must keep the returned process until it finishes: destroying a running QProcess kills
// it, here pg_ctl.
std::unique_ptr<QProcess> ServidorPostgres::paraSemEsperar(const QString &modo)
{
    QStringList argumentos = comandoComoDono({m_bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), pasta() + QStringLiteral("/data"),
                                              QStringLiteral("-m"), modo, QStringLiteral("-w"), QStringLiteral("stop")});
    auto processo = std::make_unique<QProcess>();
    const QString programa = argumentos.takeFirst();
    processo->start(programa, argumentos);
    processo->waitForStarted(10000);
    m_ativo = false;
    return processo;
}

// Succeeds only on a normal exit with code 0 within 120 seconds. A timeout returns false without
// touching m_erro.
bool ServidorPostgres::roda(const QStringList &comando)
{
    QProcess processo;
    QStringList argumentos = comandoComoDono(comando);
    const QString programa = argumentos.takeFirst();
    processo.setWorkingDirectory(pasta());
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(programa, argumentos);
    if (!processo.waitForFinished(120000))
        return false;
    const bool ok = processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0;
    if (!ok)
        m_erro = QString::fromLocal8Bit(processo.readAll());
    return ok;
}

// PostgreSQL takes the last value of a repeated setting, so later lines override the
// constructor's. The final newline lets the next call start on a fresh line.
void ServidorPostgres::acrescentaConfiguracao(const QStringList &linhas)
{
    QFile conf(pasta() + QStringLiteral("/data/postgresql.conf"));
    if (conf.open(QIODevice::Append))
        conf.write((linhas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

QString ServidorPostgres::entregaArquivo(const QString &nome, const QByteArray &conteudo)
{
    const QString caminho = pasta() + QStringLiteral("/data/") + nome;
    QFile arquivo(caminho);
    if (arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        arquivo.write(conteudo);
        arquivo.close();
    }
    // PostgreSQL rejects a private key of its own that group or others can read.
    arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (comoRoot())
        roda({QStringLiteral("chown"), QStringLiteral("postgres"), caminho});
    return caminho;
}

// pg_ctl gives up after 60 seconds, inside the 120 of roda(), so a slow start still ends with its
// message in m_erro. The -l option names the file that log() reads.
bool ServidorPostgres::inicia()
{
    m_ativo = roda({m_bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), pasta() + QStringLiteral("/data"), QStringLiteral("-l"),
                    pasta() + QStringLiteral("/server.log"), QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
                    QStringLiteral("start")});
    return m_ativo;
}

bool ServidorPostgres::para(const QString &modo)
{
    const bool ok = roda({m_bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), pasta() + QStringLiteral("/data"), QStringLiteral("-m"),
                          modo, QStringLiteral("-w"), QStringLiteral("stop")});
    if (ok)
        m_ativo = false;
    return ok;
}

QString ServidorPostgres::opcoesSuperusuario() const
{
    return QStringLiteral("host=127.0.0.1 port=%1 user=zepra").arg(m_porta);
}

QByteArray ServidorPostgres::log() const
{
    QFile arquivo(pasta() + QStringLiteral("/server.log"));
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}
