#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

// A raw network label printer on the loopback (port 9100's protocol): it
// takes a job per connection and closes when the sender has closed its
// side.  It may instead accept and never read, or refuse connections.
class ImpressoraTcp : public QObject
{
    Q_OBJECT
public:
    enum class Modo { Recebe, NuncaLe, Recusa };

    explicit ImpressoraTcp(Modo modo = Modo::Recebe);
    ~ImpressoraTcp() override;

    // "tcp://127.0.0.1:PORT".
    QString porta() const;
    // Changes how the next connections are met; a printer that refused
    // listens again on its port.
    void setModo(Modo modo);
    // The jobs received whole, in the order they ended.
    QList<QByteArray> trabalhos;
    // The order in which connections began and jobs ended ("+1", "-1", ...).
    QStringList eventos;

private:
    Modo m_modo;
    QTcpServer *m_servidor = nullptr;
    quint16 m_numero = 0;
    int m_conexoes = 0;
};
