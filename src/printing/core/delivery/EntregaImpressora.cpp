/*
 * Delivers printer bytes to a socket, a device, a file or a CUPS queue. `envia` fixes one
 * deadline, chooses the route from the port name and hands the waiting routes to `foraDaTela`,
 * which keeps the interface thread's events running. The socket and device routes share
 * non-blocking writes measured against that deadline and report failure by throwing, while the
 * spooler route returns false. The configured time limit and the observer are shared by the whole
 * process.
 */
#include "EntregaImpressora.h"

#include "MapaPortas.h"
#include "ModuleError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

#include <cups/cups.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <exception>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Zero or less means not configured; `tempoLimiteMs` then turns to the environment and last to
// 5000.
std::atomic<int> tempoConfigurado{0};

std::function<void(const QString &, qsizetype)> &observador()
{
    static std::function<void(const QString &, qsizetype)> o;
    return o;
}

using Relogio = std::chrono::steady_clock;

ModuleError erroAbrir(const QString &porta)
{
    return ModuleError(QStringLiteral("Problemas ao abrir a porta %1 da impressora !").arg(porta));
}

ModuleError erroEnviar()
{
    return ModuleError(QStringLiteral("Problemas ao enviar dados para a impressora !"));
}

ModuleError erroFechar()
{
    return ModuleError(QStringLiteral("Problemas ao fechar a conexão com a impressora !"));
}

int restante(Relogio::time_point limite)
{
    // Every wait gets only what is left of the one deadline: after 1200 ms of a 5000 ms limit,
    // about 3800. It stops at 0 because poll takes a negative timeout as no limit.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Relogio::now()).count();
    return ms < 0 ? 0 : int(ms);
}

// Waits until the descriptor is ready for the events or the limit passes.
bool espera(int fd, short eventos, Relogio::time_point limite)
{
    for (;;) {
        pollfd p{fd, eventos, 0};
        // A positive result also covers an error or hang-up on the descriptor; the caller's next
        // read, write or SO_ERROR query brings that out. After a signal the loop polls again with
        // the shorter remaining time.
        const int r = ::poll(&p, 1, restante(limite));
        if (r > 0)
            return true;
        if (r == 0)
            return false;
        if (errno != EINTR)
            return false;
    }
}

void escreveTudo(int fd, const QByteArray &dados, Relogio::time_point limite)
{
    qsizetype enviado = 0;
    while (enviado < dados.size()) {
        // A write may take only part: if 600 of 1000 bytes go, the next starts at offset 600. The
        // deadline is consulted only on EAGAIN, so a device or socket must be opened non-blocking
        // for it to count.
        const ssize_t n = ::write(fd, dados.constData() + enviado, size_t(dados.size() - enviado));
        if (n > 0) {
            enviado += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!espera(fd, POLLOUT, limite))
                throw erroEnviar();
            continue;
        }
        throw erroEnviar();
    }
}

struct Descritor
{
    int fd = -1;
    ~Descritor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    void fecha()
    {
        // The field is cleared before closing so that the destructor does not close the same
        // number again when this throws. Success paths call `fecha` to have a close error
        // reported; the destructor, used while unwinding, ignores it.
        const int f = fd;
        fd = -1;
        if (f >= 0 && ::close(f) != 0 && errno != EINTR)
            throw erroFechar();
    }
};

void enviaTcp(const QString &porta, const QByteArray &dados, Relogio::time_point limite)
{
    const QUrl url(porta);
    const QString host = url.host();
    const int numero = url.port(9100);
    if (host.isEmpty() || numero <= 0)
        throw erroAbrir(porta);
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo *enderecos = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), QByteArray::number(numero).constData(), &dica, &enderecos) != 0)
        throw erroAbrir(porta);
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> guarda(enderecos, &::freeaddrinfo);
    Descritor s;
    // Addresses are tried in turn until one connects, all against the same deadline, so a silent
    // first address can use up the time of the others.
    for (addrinfo *a = enderecos; a && s.fd < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        int r = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (r != 0 && errno == EINPROGRESS && espera(fd, POLLOUT, limite)) {
            // Becoming writable only means that the connection attempt has ended; SO_ERROR tells
            // whether it succeeded.
            int erro = 0;
            socklen_t tamanho = sizeof erro;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &tamanho);
            r = erro == 0 ? 0 : -1;
        }
        if (r == 0)
            s.fd = fd;
        else
            ::close(fd);
    }
    if (s.fd < 0)
        throw erroAbrir(porta);
    escreveTudo(s.fd, dados, limite);
    // The job ends when the printer has read it all and closes its side.
    ::shutdown(s.fd, SHUT_WR);
    char resposta[512];
    for (;;) {
        // Whatever the printer answers is discarded; only the end of its stream matters. A reset
        // at this stage also counts as the end, while silence until the deadline is a sending
        // error.
        const ssize_t n = ::read(s.fd, resposta, sizeof resposta);
        if (n == 0)
            break;
        if (n > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!espera(s.fd, POLLIN, limite))
                throw erroEnviar();
            continue;
        }
        if (errno == ECONNRESET)
            break;
        throw erroEnviar();
    }
    s.fecha();
}

// A new file in a folder that collects labels.
QString novoArquivo(const QString &pasta)
{
    // Separates labels made in the same millisecond by this process; the seventh name ends in
    // "_0007.prn".
    static std::atomic<int> contador{0};
    const QString base = QStringLiteral("etiqueta_%1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss_zzz")));
    return QDir(pasta).filePath(QStringLiteral("%1_%2.prn").arg(base).arg(++contador, 4, 10, QLatin1Char('0')));
}

void enviaDispositivo(const QString &porta, const QByteArray &dados, Relogio::time_point limite,
                      EntregaImpressora::Arquivo arquivo)
{
    const bool acrescenta = arquivo == EntregaImpressora::Arquivo::Acrescenta;
    static const QRegularExpression padrao(QStringLiteral("^(COM|LPT)\\d+$"), QRegularExpression::CaseInsensitiveOption);
    const QString nome = porta.trimmed();
    const bool mapeado = MapaPortas::mapeado(nome);
    // An unmapped name must be COM or LPT plus digits, so "LPT1" goes on to the lookup and
    // "/tmp/x" is refused here.
    if (!mapeado && !padrao.match(nome).hasMatch())
        throw erroAbrir(porta);
    const QString caminho = MapaPortas::dispositivo(nome);
    if (caminho.isEmpty())
        throw erroAbrir(porta);
    const QFileInfo info(caminho);
    Descritor d;
    if (info.isDir()) {
        // O_EXCL refuses a name already taken, for instance by another process, and each retry
        // draws a new counter value. Any other error ends the loop at once, since a new name would
        // not cure it.
        for (int tentativa = 0; tentativa < 100 && d.fd < 0; ++tentativa) {
            d.fd = ::open(QFile::encodeName(novoArquivo(caminho)).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (d.fd < 0 && errno != EEXIST)
                break;
        }
    } else if (info.exists()) {
        // A regular file is written anew, as a port is, unless the delivery
        // adds to what the port received before.
        const int truncar = !info.isFile() ? 0 : acrescenta ? O_APPEND : O_TRUNC;
        // O_NONBLOCK keeps a device that is not ready from holding the open or the writes, and
        // O_NOCTTY keeps a serial line from becoming the controlling terminal. Devices get neither
        // O_APPEND nor O_TRUNC.
        d.fd = ::open(QFile::encodeName(caminho).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | truncar);
    } else if (mapeado && QFileInfo(info.absolutePath()).isDir()) {
        // Creation needs a mapped name and an existing parent folder. A dangling link also counts
        // as not existing, and O_NOFOLLOW stops the file from being created at its target.
        d.fd = ::open(QFile::encodeName(caminho).constData(),
                      O_WRONLY | O_CREAT | (acrescenta ? O_APPEND : O_TRUNC) | O_NOFOLLOW | O_CLOEXEC, 0644);
    }
    // Also reached when no branch above applied, such as an unmapped port whose device is absent.
    if (d.fd < 0)
        throw erroAbrir(porta);
    escreveTudo(d.fd, dados, limite);
    d.fecha();
}

// Whether a port maps to a plain file or a folder (or to nothing yet).
bool arquivoComum(const QString &porta)
{
    if (!MapaPortas::mapeado(porta.trimmed()))
        return false;
    const QFileInfo info(MapaPortas::dispositivo(porta.trimmed()));
    // A target that does not exist counts as plain, because creating it or refusing it involves no
    // waiting for a printer.
    return info.isDir() || info.isFile() || !info.exists();
}

} // namespace

int EntregaImpressora::tempoLimiteMs()
{
    const int configurado = tempoConfigurado.load();
    if (configurado > 0)
        return configurado;
    bool ok = false;
    const int ambiente = qEnvironmentVariableIntValue("ZEPRA_IMPRESSORA_TEMPO_MS", &ok);
    return ok && ambiente > 0 ? ambiente : 5000;
}

void EntregaImpressora::setTempoLimiteMs(int ms)
{
    tempoConfigurado.store(ms);
}

void EntregaImpressora::foraDaTela(const std::function<void()> &trabalho)
{
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application object there are no events to keep alive, so the work runs directly,
    // as it does on other threads.
    if (!app || QThread::currentThread() != app->thread()) {
        trabalho();
        return;
    }
    struct Estado
    {
        std::exception_ptr erro;
        std::atomic<bool> pronto{false};
    };
    auto estado = std::make_shared<Estado>();
    QEventLoop espera;
    // The quit call is queued to the application's thread and may arrive after this function has
    // returned; the guarded pointer is null by then and the call does nothing.
    QPointer<QEventLoop> alvo(&espera);
    std::thread ajudante([estado, trabalho, alvo] {
        try {
            trabalho();
        } catch (...) {
            // An exception leaving a std::thread would end the program, so it is carried over and
            // thrown again after the join.
            estado->erro = std::current_exception();
        }
        estado->pronto.store(true);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [alvo] {
            if (alvo)
                alvo->quit();
        }, Qt::QueuedConnection);
    });
    // User input is held back during the wait, so a second click cannot start another print from
    // within this one. Timers and other events still run and may re-enter the caller's code.
    if (!estado->pronto.load())
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop can end early, for example when the application quits. Callers pass lambdas that
    // refer to their own locals, so this must not return before the work is done.
    while (!estado->pronto.load())
        QThread::msleep(1);
    ajudante.join();
    if (estado->erro)
        std::rethrow_exception(estado->erro);
}

void EntregaImpressora::setObservador(std::function<void(const QString &, qsizetype)> o)
{
    observador() = std::move(o);
}

void EntregaImpressora::envia(const QString &porta, const QByteArray &dados)
{
    envia(porta, dados, Arquivo::Novo);
}

void EntregaImpressora::envia(const QString &porta, const QByteArray &dados, Arquivo arquivo)
{
    // Taken before the route is chosen, so starting the helper thread counts against the limit
    // too.
    const auto limite = Relogio::now() + std::chrono::milliseconds(tempoLimiteMs());
    if (porta.trimmed().startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive)) {
        foraDaTela([&] { enviaTcp(porta.trimmed(), dados, limite); });
    } else if (arquivoComum(porta)) {
        // A file or a folder never makes the writer wait.
        enviaDispositivo(porta, dados, limite, arquivo);
    } else {
        foraDaTela([&] { enviaDispositivo(porta, dados, limite, arquivo); });
    }
    // Reached only when the delivery did not throw, and on the thread that called `envia`, not on
    // the helper.
    if (observador())
        observador()(porta, dados.size());
}

QString EntregaImpressora::filaSpooler(const QString &fragmento)
{
    cups_dest_t *destinos = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinos);
    QString escolhida;
    const QString procurado = fragmento.trimmed().toUpper();
    // Fragment "lab" picks "Label1" ahead of "Label2" if the server lists it first. A blank
    // fragment skips this loop, since an empty text is contained in every name.
    for (int i = 0; i < n && escolhida.isEmpty() && !procurado.isEmpty(); ++i)
        if (QString::fromUtf8(destinos[i].name).toUpper().contains(procurado))
            escolhida = QString::fromUtf8(destinos[i].name);
    if (escolhida.isEmpty())
        for (int i = 0; i < n && escolhida.isEmpty(); ++i)
            if (destinos[i].is_default)
                escolhida = QString::fromUtf8(destinos[i].name);
    // The names were copied into `escolhida`, so the list can be freed before returning.
    cupsFreeDests(n, destinos);
    return escolhida;
}

bool EntregaImpressora::enviaSpooler(const QString &fragmento, const QByteArray &dados, const QString &titulo)
{
    return enviaDocumentoSpooler(fragmento, dados, QStringLiteral(CUPS_FORMAT_RAW), titulo);
}

bool EntregaImpressora::enviaDocumentoSpooler(const QString &fragmento, const QByteArray &dados, const QString &formato,
                                              const QString &titulo)
{
    // Stays false through each early return below; those returns leave only the lambda.
    bool impresso = false;
    const QByteArray tipo = formato.toUtf8();
    foraDaTela([&] {
        const QString fila = filaSpooler(fragmento);
        if (fila.isEmpty())
            return;
        const QByteArray nome = fila.toUtf8();
        const QByteArray documento = (titulo.isEmpty() ? QStringLiteral("Spooler Document Name") : titulo).toUtf8();
        http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                    tempoLimiteMs(), nullptr);
        if (!http)
            return;
        std::unique_ptr<http_t, decltype(&httpClose)> guarda(http, &httpClose);
        const int job = cupsCreateJob(http, nome.constData(), documento.constData(), 0, nullptr);
        if (job <= 0)
            return;
        if (cupsStartDocument(http, nome.constData(), job, documento.constData(), tipo.constData(), 1) != HTTP_STATUS_CONTINUE) {
            // The job already exists on the server, so each failure from here to the finish
            // cancels it rather than leaving it without a complete document.
            cupsCancelJob2(http, nome.constData(), job, 0);
            return;
        }
        if (cupsWriteRequestData(http, dados.constData(), size_t(dados.size())) != HTTP_STATUS_CONTINUE) {
            cupsFinishDocument(http, nome.constData());
            cupsCancelJob2(http, nome.constData(), job, 0);
            return;
        }
        // True means that CUPS accepted the whole document, not that it is on paper.
        impresso = cupsFinishDocument(http, nome.constData()) == IPP_STATUS_OK;
    });
    return impresso;
}
