/*
 * Sends one HTTP request and turns Qt's asynchronous reply into a plain return value. The settings
 * are kept in members and applied when executa builds the request; a local event loop then runs
 * until the reply finishes or a timer expires. The result holds either an HTTP answer with its
 * status or an error text, never both.
 */
#include "TClienteHttp.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace {

// Failures below HTTP in the words the operators and the log rows know.
QString textoFalhaRede(QNetworkReply::NetworkError erro, const QString &textoQt)
{
    switch (erro) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("Socket Error # 10061\nConnection refused.");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Socket Error # 11001\nHost not found.");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("Socket Error # 10054\nConnection reset by peer.");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        // The fixed first line keeps the "Socket Error" prefix, which TFMXEcoTrace::textoErroRede
        // searches for; Qt's own text follows it.
        return QStringLiteral("Socket Error # 10065\n") + textoQt;
    default:
        return textoQt;
    }
}

} // namespace

TClienteHttp::TClienteHttp() = default;

TClienteHttp::~TClienteHttp() = default;

void TClienteHttp::setProxy(const QNetworkProxy &proxy)
{
    // Kept even when no manager exists yet, since executa applies it when it creates one.
    m_proxy = proxy;
    if (m_rede)
        m_rede->setProxy(proxy);
}

void TClienteHttp::setAutenticacaoBasica(const QString &usuario, const QString &senha)
{
    m_autorizacao = "Basic " + (usuario + QLatin1Char(':') + senha).toUtf8().toBase64();
}

TRespostaHttp TClienteHttp::executa(const QByteArray &metodo, const QUrl &url, const QByteArray &corpo)
{
    m_ultimoMetodo = metodo;
    // Created on first use, on the thread (and application) that sends.
    if (!m_rede) {
        m_rede = std::make_unique<QNetworkAccessManager>();
        m_rede->setProxy(m_proxy);
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // A 3xx answer comes back to the caller with its own status instead of being followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto &[nome, valor] : m_cabecalhos)
        request.setRawHeader(nome, valor);
    // Set after the custom headers, so it replaces an Authorization header found among them.
    if (!m_autorizacao.isEmpty())
        request.setRawHeader("Authorization", m_autorizacao);

    QNetworkReply *reply = nullptr;
    if (metodo == "GET")
        reply = m_rede->get(request);
    else if (metodo == "POST")
        reply = m_rede->post(request, corpo);
    else if (metodo == "PUT")
        reply = m_rede->put(request, corpo);
    else
        reply = m_rede->sendCustomRequest(request, metodo, corpo);

    // Connect timeout until the request has gone out, then read timeout
    // between two signs of progress.
    QEventLoop loop;
    QTimer prazo;
    prazo.setSingleShot(true);
    // Tells the two phases apart, both for choosing the timeout and for the wording of the error.
    bool enviado = false;
    bool esgotado = false;
    // The flag is set before abort(), because abort() itself finishes the reply and the result
    // must still be read as a timeout.
    QObject::connect(&prazo, &QTimer::timeout, &loop, [&] {
        esgotado = true;
        reply->abort();
        loop.quit();
    });
    QObject::connect(reply, &QNetworkReply::requestSent, &loop, [&] {
        enviado = true;
        prazo.start(m_readTimeout);
    });
    // Progress before the request has gone out does not extend the connect timeout. Afterwards
    // each sign of progress restarts the clock: with 1000 ms, an answer arriving in pieces 500 ms
    // apart may take several seconds in total.
    auto progresso = [&] {
        if (enviado)
            prazo.start(m_readTimeout);
    };
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, progresso);
    QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, progresso);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    prazo.start(m_connectTimeout);
    // A reply that is already finished would not emit its signal again, and the loop would then
    // wait for the timer. User input is held back during the wait, so a click cannot start a
    // second request in the middle of this one.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    prazo.stop();

    TRespostaHttp resposta;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Tested before the status, since an aborted reply may already have received its headers.
    if (esgotado) {
        resposta.erro = enviado ? QStringLiteral("Read timed out.") : QStringLiteral("Connect timed out.");
    } else if (status.isValid()) {
        // Any HTTP status counts as an answer, 4xx and 5xx included; judging it is left to the
        // caller.
        resposta.respondeu = true;
        resposta.status = status.toInt();
        resposta.razao = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        resposta.corpo = reply->readAll();
    } else {
        resposta.erro = textoFalhaRede(reply->error(), reply->errorString());
    }
    // The lambdas refer to local variables, but they are connected with the loop as context, so
    // they are disconnected when it goes out of scope, before the reply is deleted.
    reply->deleteLater();
    return resposta;
}
