/*
 * Relays bytes between one client and the server on a background thread, and can break the link at
 * a COMMIT. roda accepts a connection and hands it to relaciona, which stays in its own poll loop
 * until the link ends. Client bytes pass through Mensagens, which gathers them into whole messages
 * so that a COMMIT arriving in pieces is still recognised; server bytes go back unparsed. The
 * caller's thread uses arma and esperaCorte, sharing atomics, a mutex and a condition variable
 * with the relay thread. A byte in the pipe m_pare ends both loops.
 */
#include "ReleCommit.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

// Codes of the requests a client may send before its startup message.
constexpr uint32_t pedidoSsl = 80877103;
constexpr uint32_t pedidoGss = 80877104;

// Reads four bytes in network order, so 00 00 00 0B gives 11. The casts come before the shifts so
// that a high first byte is not shifted into the sign bit of an int.
uint32_t numero(const unsigned char *p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

bool enviaTudo(int fd, const char *dados, size_t n)
{
    while (n > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the process.
        const ssize_t k = ::send(fd, dados, n, MSG_NOSIGNAL);
        if (k <= 0)
            return false;
        dados += k;
        n -= size_t(k);
    }
    return true;
}

// The client's side of the protocol, message by message.
class Mensagens
{
public:
    // Adds what the client sent; returns the bytes of whole messages that
    // may go on, and whether a COMMIT came (its bytes are not returned).
    std::string acrescenta(const char *dados, size_t n, bool procuraCommit, bool &commit)
    {
        m_pendente.append(dados, n);
        std::string pronto;
        commit = false;
        for (;;) {
            const size_t cabecalho = m_inicio ? 4 : 5;
            if (m_pendente.size() < cabecalho)
                break;
            const auto *p = reinterpret_cast<const unsigned char *>(m_pendente.data());
            const uint32_t tamanho = m_inicio ? numero(p) : numero(p + 1);
            // The length counts itself but not the type byte. A query "COMMIT" has length 4 + 6 +
            // 1 = 11 and takes 12 bytes. An incomplete message waits in m_pendente for the next
            // call.
            const size_t total = m_inicio ? tamanho : tamanho + 1;
            if (m_pendente.size() < total)
                break;
            const std::string mensagem = m_pendente.substr(0, total);
            m_pendente.erase(0, total);
            if (m_inicio) {
                const uint32_t codigo = numero(p + 4);
                m_inicio = codigo == pedidoSsl || codigo == pedidoGss;
            } else if (procuraCommit && mensagem[0] == 'Q') {
                std::string texto = mensagem.substr(5);
                for (char &c : texto)
                    c = char(std::toupper(static_cast<unsigned char>(c)));
                // Only the start of a simple query is compared, after upper-casing: "commit;"
                // matches, while a leading blank prevents a match.
                if (texto.rfind("COMMIT", 0) == 0) {
                    commit = true;
                    m_commit = mensagem;
                    return pronto;
                }
            }
            pronto += mensagem;
        }
        return pronto;
    }
    const std::string &commit() const { return m_commit; }

private:
    std::string m_pendente;
    std::string m_commit;
    bool m_inicio = true;
};

} // namespace

ReleCommit::ReleCommit(const std::string &hostServidor, int portaServidor)
    : m_host(hostServidor), m_portaServidor(portaServidor)
{
    if (::pipe(m_pare) != 0)
        return;
    m_escuta = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    endereco.sin_port = 0;
    if (::bind(m_escuta, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco) != 0 || ::listen(m_escuta, 8) != 0)
        return;
    socklen_t tamanho = sizeof endereco;
    ::getsockname(m_escuta, reinterpret_cast<sockaddr *>(&endereco), &tamanho);
    // Port 0 let the kernel choose, so the real number is read back. The thread starts last
    // because roda uses both m_escuta and m_pare.
    m_porta = ntohs(endereco.sin_port);
    m_thread = std::thread([this] { roda(); });
}

ReleCommit::~ReleCommit()
{
    // Nobody reads this byte, so the pipe stays readable: relaciona leaves its loop first, then
    // roda sees the same byte and returns. The descriptors are closed only after the join, as the
    // thread polls them.
    if (m_pare[1] >= 0)
        (void)!::write(m_pare[1], "x", 1);
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : {m_escuta, m_pare[0], m_pare[1]})
        if (fd >= 0)
            ::close(fd);
}

void ReleCommit::arma(Corte corte)
{
    m_corte = corte;
    m_cortou = false;
    // Set last, so that a relay thread that sees the relay armed also sees the new m_corte. A cut
    // disarms it again.
    m_armado = true;
}

bool ReleCommit::esperaCorte(int milissegundos)
{
    std::unique_lock<std::mutex> trava(m_mutex);
    // The predicate is tested before sleeping, so a cut that has already happened returns true at
    // once; a timeout returns false.
    return m_cortado.wait_for(trava, std::chrono::milliseconds(milissegundos), [this] { return m_cortou.load(); });
}

void ReleCommit::roda()
{
    // One connection at a time: the station's own.
    for (;;) {
        pollfd fds[2] = {{m_escuta, POLLIN, 0}, {m_pare[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN))
            return;
        const int cliente = ::accept(m_escuta, nullptr, nullptr);
        if (cliente >= 0 && m_recusando)
            ::close(cliente);
        else if (cliente >= 0)
            relaciona(cliente);
    }
}

void ReleCommit::relaciona(int cliente)
{
    const int servidor = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_port = htons(uint16_t(m_portaServidor));
    ::inet_pton(AF_INET, m_host.c_str(), &endereco.sin_addr);
    if (::connect(servidor, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco) != 0) {
        ::close(servidor);
        ::close(cliente);
        return;
    }
    Mensagens mensagens;
    // True once the COMMIT has been forwarded; the next bytes from the server then trigger the
    // cut.
    bool esperaResposta = false;
    std::vector<char> buffer(65536);
    const auto corta = [&] {
        ::shutdown(cliente, SHUT_RDWR);
        ::close(cliente);
        ::close(servidor);
        {
            // Changing m_cortou under the mutex keeps the notification from falling between the
            // waiter's test and its sleep. The sockets are already closed by then.
            std::lock_guard<std::mutex> trava(m_mutex);
            m_armado = false;
            m_cortou = true;
        }
        m_cortado.notify_all();
    };
    for (;;) {
        pollfd fds[3] = {{cliente, POLLIN, 0}, {servidor, POLLIN, 0}, {m_pare[0], POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0 || (fds[2].revents & POLLIN))
            break;
        // poll reports POLLHUP and POLLERR unasked; ignoring them would make the loop spin. recv
        // then returns 0 or an error and ends the relay.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(cliente, buffer.data(), buffer.size(), 0);
            if (n <= 0)
                break;
            bool commit = false;
            const std::string pronto = mensagens.acrescenta(buffer.data(), size_t(n), m_armado && !esperaResposta, commit);
            if (!enviaTudo(servidor, pronto.data(), pronto.size()))
                break;
            if (commit) {
                if (m_corte == Corte::AntesDoServidor) {
                    corta();
                    return;
                }
                if (!enviaTudo(servidor, mensagens.commit().data(), mensagens.commit().size()))
                    break;
                esperaResposta = true;
            }
        }
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(servidor, buffer.data(), buffer.size(), 0);
            if (n <= 0)
                break;
            if (esperaResposta) {
                // The server has answered the COMMIT: the client never hears it.
                corta();
                return;
            }
            if (!enviaTudo(cliente, buffer.data(), size_t(n)))
                break;
        }
    }
    ::close(cliente);
    ::close(servidor);
}
