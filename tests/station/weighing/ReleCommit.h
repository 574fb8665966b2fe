#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

// A TCP relay between a client of PostgreSQL and its server, on its own
// thread (the client blocks in the driver while the relay works).  It reads
// the client's side of the protocol (the link must carry it in clear,
// sslmode=disable) and, once armed, cuts the connection at the first
// COMMIT the client sends: before the server sees it, or after the
// server's reply has reached the relay, which then never hands it over.
// Connections made after the cut are relayed as they are, unless the
// relay is told to refuse them.
class ReleCommit
{
public:
    enum class Corte { AntesDoServidor, DepoisDaResposta };

    ReleCommit(const std::string &hostServidor, int portaServidor);
    ~ReleCommit();
    ReleCommit(const ReleCommit &) = delete;
    ReleCommit &operator=(const ReleCommit &) = delete;

    // The loopback port clients connect to; 0 when the relay could not listen.
    int porta() const { return m_porta; }
    void arma(Corte corte);
    // Whether the armed cut has happened.
    bool cortou() const { return m_cortou; }
    // Waits (at most the time given) until the cut has happened.
    bool esperaCorte(int milissegundos);
    // While on, a connection is closed as soon as it is accepted: the
    // server is away.
    void recusa(bool recusando) { m_recusando = recusando; }

private:
    void roda();
    void relaciona(int cliente);

    std::string m_host;
    int m_portaServidor;
    int m_escuta = -1;
    int m_porta = 0;
    int m_pare[2] = {-1, -1};
    std::atomic<bool> m_armado{false};
    std::atomic<bool> m_cortou{false};
    std::atomic<bool> m_recusando{false};
    std::atomic<Corte> m_corte{Corte::AntesDoServidor};
    std::mutex m_mutex;
    std::condition_variable m_cortado;
    std::thread m_thread;
};
