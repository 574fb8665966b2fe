#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

// A small HTTP/1.1 server on 127.0.0.1 and a free port, run by a test in its
// own thread's event loop: it records every request and answers each as the
// test's handler says (or never, to make the client time out).
class LocalHttpPeer : public QObject
{
    Q_OBJECT
public:
    struct Pedido
    {
        QByteArray metodo;
        // The request target as sent (absolute when sent through a proxy).
        QByteArray alvo;
        QByteArray caminho;
        QByteArray consulta;
        QMap<QByteArray, QByteArray> cabecalhos; // lower-case names
        QByteArray corpo;
    };
    struct Resposta
    {
        int status = 200;
        QByteArray corpo;
        bool responde = true;
    };
    using Tratador = std::function<Resposta(const Pedido &)>;

    explicit LocalHttpPeer(Tratador tratador = {});
    ~LocalHttpPeer() override;

    quint16 porta() const { return m_servidor.serverPort(); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(porta()); }
    void setTratador(Tratador tratador) { m_tratador = std::move(tratador); }
    const QList<Pedido> &pedidos() const { return m_pedidos; }

    // A port on which nobody listens (connections are refused).
    static quint16 portaFechada();

private:
    void leia(class QTcpSocket *socket);

    QTcpServer m_servidor;
    Tratador m_tratador;
    QList<Pedido> m_pedidos;
};
