/*
 * Accepts loopback connections, gathers the bytes of each until one whole request is there,
 * records it and writes back what the handler returns. The partial request is kept in a property
 * of its socket, so several connections can be read side by side. Everything runs through signals,
 * so the thread's event loop must turn for a request to be answered.
 */
#include "LocalHttpPeer.h"

#include <QTcpSocket>
#include <QUrl>

LocalHttpPeer::LocalHttpPeer(Tratador tratador) : m_tratador(std::move(tratador))
{
    m_servidor.listen(QHostAddress::LocalHost, 0);
    connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal can stand for several waiting sockets, so the queue is emptied.
        while (QTcpSocket *socket = m_servidor.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { leia(socket); });
        }
    });
}

LocalHttpPeer::~LocalHttpPeer() = default;

quint16 LocalHttpPeer::portaFechada()
{
    QTcpServer servidor;
    servidor.listen(QHostAddress::LocalHost, 0);
    const quint16 porta = servidor.serverPort();
    servidor.close();
    return porta;
}

void LocalHttpPeer::leia(QTcpSocket *socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const qsizetype fimCabecalho = buffer.indexOf("\r\n\r\n");
    if (fimCabecalho < 0)
        return;
    Pedido pedido;
    const QList<QByteArray> linhas = buffer.left(fimCabecalho).split('\n');
    const QList<QByteArray> inicio = linhas.value(0).trimmed().split(' ');
    pedido.metodo = inicio.value(0);
    pedido.alvo = inicio.value(1);
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const qsizetype doisPontos = linhas[i].indexOf(':');
        if (doisPontos > 0)
            pedido.cabecalhos.insert(linhas[i].left(doisPontos).trimmed().toLower(), linhas[i].mid(doisPontos + 1).trimmed());
    }
    const qsizetype tamanho = pedido.cabecalhos.value("content-length", "0").toLongLong();
    // The 4 is the length of the blank-line separator: with it found at index 100 and a
    // content-length of 20, nothing is answered before 124 bytes are in.
    if (buffer.size() < fimCabecalho + 4 + tamanho)
        return;
    pedido.corpo = buffer.mid(fimCabecalho + 4, tamanho);
    const QUrl url(QString::fromLatin1(pedido.alvo));
    pedido.caminho = url.path(QUrl::FullyEncoded).toLatin1();
    pedido.consulta = url.query(QUrl::FullyEncoded).toLatin1();
    socket->setProperty("buffer", QByteArray());
    // Recorded before the handler runs, so pedidos() already holds this request inside it.
    m_pedidos.append(pedido);

    const Resposta resposta = m_tratador ? m_tratador(pedido) : Resposta{};
    if (!resposta.responde)
        return; // keeps the connection open and silent
    QByteArray texto = "HTTP/1.1 " + QByteArray::number(resposta.status) + (resposta.status < 400 ? " OK" : " Error") +
                       "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                       QByteArray::number(resposta.corpo.size()) + "\r\nConnection: close\r\n\r\n" + resposta.corpo;
    socket->write(texto);
    // Closes only after the pending bytes of the answer are written.
    socket->disconnectFromHost();
}
