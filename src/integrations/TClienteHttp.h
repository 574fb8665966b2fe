#pragma once

#include "TRespostaHttp.h"

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;

// The HTTP client of the integrations, on Qt's network module.
//
// One request at a time; execute() waits for the answer in a local event
// loop, so the user-interface thread keeps painting and serving its sockets
// while the caller still gets its answer before it goes on.  TLS uses Qt's
// defaults (certificates are checked).  A connection that makes no progress
// for the connect or read timeout is aborted and reported as a failure.
class TClienteHttp
{
public:
    TClienteHttp();
    ~TClienteHttp();

    TClienteHttp(const TClienteHttp &) = delete;
    TClienteHttp &operator=(const TClienteHttp &) = delete;

    int connectTimeout() const { return m_connectTimeout; }
    int readTimeout() const { return m_readTimeout; }
    void setConnectTimeout(int ms) { m_connectTimeout = ms; }
    void setReadTimeout(int ms) { m_readTimeout = ms; }

    void setProxy(const QNetworkProxy &proxy);

    // Replaces the custom headers sent with every request.
    void setCabecalhos(const QList<QPair<QByteArray, QByteArray>> &cabecalhos) { m_cabecalhos = cabecalhos; }
    const QList<QPair<QByteArray, QByteArray>> &cabecalhos() const { return m_cabecalhos; }

    // HTTP basic authentication, sent with the first request.
    void setAutenticacaoBasica(const QString &usuario, const QString &senha);

    // The method of the last request (a request without an explicit method
    // reuses it, as the traceability service expects).
    const QByteArray &ultimoMetodo() const { return m_ultimoMetodo; }

    // Sends one request and waits for its answer.
    TRespostaHttp executa(const QByteArray &metodo, const QUrl &url, const QByteArray &corpo = {});

private:
    std::unique_ptr<QNetworkAccessManager> m_rede;
    QNetworkProxy m_proxy{QNetworkProxy::NoProxy};
    QList<QPair<QByteArray, QByteArray>> m_cabecalhos;
    QByteArray m_autorizacao;
    QByteArray m_ultimoMetodo = "GET";
    int m_connectTimeout = 1000;
    int m_readTimeout = 1000;
};
