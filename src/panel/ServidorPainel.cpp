/*
 * Answers the panel's HTTP requests: the page's own files, the plant snapshot and one lot's
 * carcasses. Each request goes through atende, which checks its size, method, key and parameters,
 * in that order, before it reads the database or a file. Replies leave through responde, so
 * refusals carry the same headers as data. The snapshot is kept as ready JSON and shared by the
 * requests that arrive within the interval, so more open pages do not mean more database work.
 */
#include "ServidorPainel.h"

#include "FotoPlanta.h"
#include "ModuleError.h"

#include <QDir>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QTextStream>
#include <QUrlQuery>

namespace {

using Status = QHttpServerResponder::StatusCode;

const QByteArray nomeCookie = QByteArrayLiteral("zepra_painel");

void responde(QHttpServerResponder &responder, Status status, const QByteArray &corpo, const QByteArray &tipo,
              const QByteArray &cookie = {})
{
    // The responder writes to the socket as it is called, so the status line comes first and every
    // header must be written before the body.
    responder.writeStatusLine(status);
    responder.writeHeader(QByteArrayLiteral("Content-Type"), tipo);
    responder.writeHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store"));
    responder.writeHeader(QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff"));
    // The page loads nothing but what this server serves.
    responder.writeHeader(QByteArrayLiteral("Content-Security-Policy"),
                          QByteArrayLiteral("default-src 'self'; img-src 'self' data:; frame-ancestors 'none'"));
    // With no expiry the cookie lasts for the browser's session. HttpOnly hides it from the page's
    // scripts, but the browser still sends it with their requests.
    if (!cookie.isEmpty())
        responder.writeHeader(QByteArrayLiteral("Set-Cookie"),
                              nomeCookie + '=' + cookie + QByteArrayLiteral("; Path=/; HttpOnly; SameSite=Strict"));
    responder.writeHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(corpo.size()));
    responder.writeBody(corpo);
}

void recusa(QHttpServerResponder &responder, Status status, const QString &texto)
{
    responde(responder, status, texto.toUtf8() + '\n', QByteArrayLiteral("text/plain; charset=utf-8"));
}

// Gives the value of the panel's cookie, or empty when there is none. From "a=1; zepra_painel=abc"
// it gives "abc": the trim drops the space after the semicolon, and matching up to the '=' keeps a
// longer name with the same start from being taken.
QByteArray cookie(const QHttpServerRequest &request)
{
    for (const QByteArray &parte : request.value(QByteArrayLiteral("Cookie")).split(';')) {
        const QByteArray p = parte.trimmed();
        if (p.startsWith(nomeCookie + '='))
            return p.mid(nomeCookie.size() + 1);
    }
    return {};
}

// Ties a request path to a file and its content type. The path is compared whole with `caminho`,
// so no text of the request ever becomes part of a file name.
struct Recurso {
    const char *caminho;
    const char *arquivo;   // under the web folder
    const char *tipo;
};

// The files the page is made of; nothing else of the folder is served.
const Recurso recursos[] = {
    {"/", "index.html", "text/html; charset=utf-8"},
    {"/painel.js", "painel.js", "text/javascript; charset=utf-8"},
    {"/painel.css", "painel.css", "text/css; charset=utf-8"},
    {"/lib/chart.umd.min.js", "node_modules/chart.js/dist/chart.umd.min.js", "text/javascript; charset=utf-8"},
};

} // namespace

ServidorPainel::ServidorPainel(FotoPlanta &foto, const QString &pastaWeb, ChavePainel chave, int intervaloMs, QObject *parent)
    : QAbstractHttpServer(parent), m_foto(foto), m_pastaWeb(pastaWeb), m_chave(std::move(chave)), m_intervaloMs(intervaloMs)
{
}

bool ServidorPainel::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    atende(request, responder);
    // True tells Qt the request has been dealt with, refusals included; otherwise it would go on
    // to missingHandler.
    return true;
}

void ServidorPainel::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    recusa(responder, Status::NotFound, QStringLiteral("Não encontrado"));
}

// Gives the stored snapshot while it is younger than the interval and computes another otherwise.
// If the database throws, neither the stored text nor its clock has been touched, so the next
// request tries again instead of serving the old figures.
QByteArray ServidorPainel::fotoAtual()
{
    if (m_ultima.isEmpty() || !m_idade.isValid() || m_idade.elapsed() >= m_intervaloMs) {
        m_ultima = QJsonDocument(m_foto.calcula(m_foto.agoraDoBanco())).toJson(QJsonDocument::Compact);
        // The age counts from the end of the calculation: with an interval of 5000 ms, a slow
        // snapshot still serves for a full 5000 ms.
        m_idade.start();
        ++m_fotos;
    }
    return m_ultima;
}

void ServidorPainel::arquivo(QHttpServerResponder &responder, const QString &relativo, const QByteArray &tipo,
                             const QByteArray &cookie)
{
    // Read from disk at each request, so an edited page file shows at the next load without a
    // restart.
    QFile f(QDir(m_pastaWeb).filePath(relativo));
    if (!f.open(QIODevice::ReadOnly)) {
        recusa(responder, Status::NotFound, QStringLiteral("Arquivo do painel ausente: %1").arg(relativo));
        return;
    }
    responde(responder, Status::Ok, f.readAll(), tipo, cookie);
}

void ServidorPainel::atende(const QHttpServerRequest &request, QHttpServerResponder &responder)
{
    const QUrl url = request.url();
    if (url.toEncoded().size() > tamanhoMaximoUrl)
        return recusa(responder, Status::UriTooLong, QStringLiteral("Endereço longo demais"));
    if (request.method() != QHttpServerRequest::Method::Get)
        return recusa(responder, Status::MethodNotAllowed, QStringLiteral("Só GET"));

    // The token first: nothing is told to a request without it.
    const QUrlQuery query(url);
    // Names are compared decoded, so "id" and "%69d" count as the same parameter below.
    const QList<QPair<QString, QString>> itens = query.queryItems(QUrl::FullyDecoded);
    QByteArray oferecida;
    const QByteArray autorizacao = request.value(QByteArrayLiteral("Authorization"));
    // The first place that carries a key decides: the header, then the query, then the cookie. A
    // wrong ?token= is refused even when the browser also holds a good cookie.
    if (autorizacao.startsWith("Bearer "))
        oferecida = autorizacao.mid(7).trimmed();
    else if (query.hasQueryItem(QStringLiteral("token")))
        oferecida = query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded).toUtf8();
    else
        oferecida = cookie(request);
    if (!m_chave.confere(oferecida))
        return recusa(responder, Status::Unauthorized, QStringLiteral("Acesso negado: chave ausente ou errada"));

    const QString caminho = url.path(QUrl::FullyDecoded);
    const bool lote = caminho == QLatin1String("/api/lote");
    QStringList vistos;
    for (const auto &[nome, valor] : itens) {
        // queryItemValue gives only the first of repeated values, so a repeated name is refused
        // rather than half ignored. The name is cut to 40 characters in the reply.
        if (vistos.contains(nome))
            return recusa(responder, Status::BadRequest, QStringLiteral("Parâmetro repetido: %1").arg(nome.left(40)));
        vistos << nome;
        // "token" is accepted on every path, "id" only on /api/lote.
        if (nome != QLatin1String("token") && !(lote && nome == QLatin1String("id")))
            return recusa(responder, Status::BadRequest, QStringLiteral("Parâmetro desconhecido: %1").arg(nome.left(40)));
    }

    try {
        if (caminho == QLatin1String("/api/foto"))
            return responde(responder, Status::Ok, fotoAtual(), QByteArrayLiteral("application/json"));
        if (lote) {
            bool ok = false;
            const QString texto = query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded);
            const qlonglong id = texto.toLongLong(&ok);
            // A missing id is an empty text, which fails the conversion. The size limit counts
            // characters, leading zeros included.
            if (!ok || id <= 0 || texto.size() > 12)
                return recusa(responder, Status::BadRequest, QStringLiteral("Lote inválido: informe id=número"));
            const QJsonObject json = m_foto.carcacasLote(id);
            // carcacasLote answers an unknown lot with an empty object, which becomes a 404 here.
            if (json.isEmpty())
                return recusa(responder, Status::NotFound, QStringLiteral("Lote %1 não encontrado").arg(id));
            return responde(responder, Status::Ok, QJsonDocument(json).toJson(QJsonDocument::Compact),
                            QByteArrayLiteral("application/json"));
        }
    } catch (const ModuleError &erro) {
        // The database's message goes to the error output only; the browser gets a general 503.
        QTextStream(stderr) << "zepra-panel: " << erro.message() << '\n';
        return recusa(responder, Status::ServiceUnavailable, QStringLiteral("Banco de dados indisponível"));
    }
    for (const Recurso &r : recursos) {
        if (caminho == QLatin1String(r.caminho)) {
            // The page opened with ?token= keeps it for its scripts and requests.
            const QByteArray biscoito = m_chave.exigida() && query.hasQueryItem(QStringLiteral("token")) ? oferecida : QByteArray();
            // The cookie is set only when a key is required and the address carried one; by here
            // that key has passed confere. Later requests from the page then need no token in
            // their address.
            return arquivo(responder, QString::fromLatin1(r.arquivo), QByteArray(r.tipo), biscoito);
        }
    }
    recusa(responder, Status::NotFound, QStringLiteral("Não encontrado"));
}
