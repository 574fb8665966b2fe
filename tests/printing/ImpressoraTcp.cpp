/*
 * Plays a network label printer inside the test's own thread, so it moves only while that thread
 * runs its event loop. Each accepted connection gets the next number, gathers bytes until the
 * sender closes its side, and is then filed in trabalhos and eventos.
 */
#include "ImpressoraTcp.h"

#include <QTcpServer>
#include <QTcpSocket>

ImpressoraTcp::ImpressoraTcp(Modo modo) : m_modo(modo)
{
    m_servidor = new QTcpServer(this);
    // Port 0 lets the system pick a free port; m_numero keeps it for porta() and for listening
    // again.
    m_servidor->listen(QHostAddress::LocalHost, 0);
    m_numero = m_servidor->serverPort();
    connect(m_servidor, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = m_servidor->nextPendingConnection()) {
            const int n = ++m_conexoes;
            eventos << QStringLiteral("+%1").arg(n);
            // With a one-byte buffer that is never read, the system's own buffers fill up and the
            // sender stalls.
            if (m_modo == Modo::NuncaLe) {
                s->setReadBufferSize(1);
                continue;
            }
            auto *dados = new QByteArray;
            connect(s, &QTcpSocket::readyRead, this, [s, dados] { dados->append(s->readAll()); });
            // Disconnects the signals before closing, since close() can emit disconnected and run
            // this again after dados is deleted.
            auto fim = [this, s, dados, n] {
                dados->append(s->readAll());
                trabalhos << *dados;
                eventos << QStringLiteral("-%1").arg(n);
                delete dados;
                s->disconnect(this);
                s->close();
                s->deleteLater();
            };
            connect(s, &QTcpSocket::readChannelFinished, this, fim);
            connect(s, &QTcpSocket::disconnected, this, [s, fim] {
                if (s->isOpen())
                    fim();
            });
        }
    });
    if (modo == Modo::Recusa) {
        // Nobody listens on the port any more.
        m_servidor->close();
    }
}

ImpressoraTcp::~ImpressoraTcp() = default;

void ImpressoraTcp::setModo(Modo modo)
{
    m_modo = modo;
    if (modo == Modo::Recusa)
        m_servidor->close();
    else if (!m_servidor->isListening())
        m_servidor->listen(QHostAddress::LocalHost, m_numero);
}

QString ImpressoraTcp::porta() const
{
    return QStringLiteral("tcp://127.0.0.1:%1").arg(m_numero);
}
