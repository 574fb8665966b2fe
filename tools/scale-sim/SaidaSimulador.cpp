/*
 * Carries the simulator's bytes to the station through a pseudo-terminal, a serial device, TCP
 * clients or a file. The constructors of the first three open their channel, and a failure there
 * is not thrown: for serial and TCP, valida tells the outcome. Bytes coming back on those three
 * are emitted as recebido from the event loop, while escreve pushes frames out.
 */
#include "SaidaSimulador.h"

#include "PseudoTerminalBruto.h"

#include <QFile>
#include <QHostAddress>
#include <QSaveFile>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>

#include <fcntl.h>
#include <unistd.h>

SaidaPty::SaidaPty(QObject *parent) : SaidaSimulador(parent)
{
    // The slave end stays open here so that the station may close and
    // reopen it.
    if (!AbrePseudoTerminalBruto(m_master, m_escravo, m_caminho))
        return;
    // Non-blocking, so that a full terminal makes the write fail and EscreveTudo return instead of
    // stalling the event loop.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_leitura = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_leitura, &QSocketNotifier::activated, this, [this] {
        char buffer[512];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0)
            Q_EMIT recebido(QByteArray(buffer, qsizetype(n)));
    });
}

SaidaPty::~SaidaPty()
{
    // The notifier watches m_master, so it must go before that descriptor is closed.
    delete m_leitura;
    if (m_escravo >= 0)
        ::close(m_escravo);
    if (m_master >= 0)
        ::close(m_master);
}

void SaidaPty::escreve(const QByteArray &dados)
{
    EscreveTudo(m_master, dados);
}

SaidaSerial::SaidaSerial(const QString &dispositivo, int velocidade, QObject *parent)
    : SaidaSimulador(parent), m_porta(new QSerialPort(dispositivo, this))
{
    m_porta->setBaudRate(velocidade);
    if (m_porta->open(QIODevice::ReadWrite))
        connect(m_porta, &QIODevice::readyRead, this, [this] { Q_EMIT recebido(m_porta->readAll()); });
}

bool SaidaSerial::valida() const { return m_porta->isOpen(); }
QString SaidaSerial::descricao() const { return QStringLiteral("serial device ") + m_porta->portName(); }
void SaidaSerial::escreve(const QByteArray &dados) { m_porta->write(dados); }

SaidaTcp::SaidaTcp(const QString &endereco, quint16 porta, QObject *parent)
    : SaidaSimulador(parent), m_servidor(new QTcpServer(this))
{
    connect(m_servidor, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket *s = m_servidor->nextPendingConnection()) {
            m_clientes << s;
            // A closed client deletes itself; its QPointer in m_clientes then turns null and the
            // next escreve drops it.
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QIODevice::readyRead, this, [this, s] { Q_EMIT recebido(s->readAll()); });
            Q_EMIT clienteConectado();
        }
    });
    // With port 0 the system picks a free one, which porta and descricao then report.
    m_servidor->listen(QHostAddress(endereco), porta);
}

bool SaidaTcp::valida() const { return m_servidor->isListening(); }
quint16 SaidaTcp::porta() const { return m_servidor->serverPort(); }

QString SaidaTcp::descricao() const
{
    return QStringLiteral("tcp %1:%2").arg(m_servidor->serverAddress().toString()).arg(m_servidor->serverPort());
}

void SaidaTcp::escreve(const QByteArray &dados)
{
    m_clientes.removeAll(nullptr);
    for (const QPointer<QTcpSocket> &s : std::as_const(m_clientes))
        if (s && s->state() == QAbstractSocket::ConnectedState)
            s->write(dados);
}

void SaidaArquivo::escreve(const QByteArray &dados)
{
    // Each call replaces the whole file. QSaveFile writes to a temporary file and renames it on
    // commit, so a reader does not meet a half-written line.
    QSaveFile arquivo(m_caminho);
    if (arquivo.open(QIODevice::WriteOnly)) {
        arquivo.write(dados);
        arquivo.commit();
    }
}
