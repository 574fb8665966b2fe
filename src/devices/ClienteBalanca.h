#pragma once

#include <QString>
#include <QTcpSocket>

// The client socket of a network scale: a non-blocking TCP client that
// keeps the address and port it is meant to reach, also while it is not
// connected.
class ClienteBalanca : public QTcpSocket
{
    Q_OBJECT
public:
    explicit ClienteBalanca(QObject *parent = nullptr) : QTcpSocket(parent) {}

    QString host() const { return m_host; }
    void setHost(const QString &host) { m_host = host; }
    qint32 porta() const { return m_porta; }
    void setPorta(qint32 porta) { m_porta = porta; }

    // Starts connecting; the connection completes in the event loop.
    void abre() { connectToHost(m_host, quint16(m_porta)); }
    bool ativo() const { return state() == QAbstractSocket::ConnectedState; }

private:
    QString m_host;
    qint32 m_porta = 0;
};
