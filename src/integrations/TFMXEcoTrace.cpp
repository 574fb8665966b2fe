/*
 * Turns dataset rows into JSON bodies or query strings and exchanges them with the ECOTRACE
 * service. A typical operation looks up the address into FServico, builds its body, then makes up
 * to three attempts, each with a new token, a request and a log row; the last successful reply
 * stays in FMSGRetorno. FRestClient serves the main service and RESTClient the methods ending in
 * _IA. The address, the reply and the barcode texts are members shared by all operations, so one
 * object can run only one operation at a time.
 */
#include "TFMXEcoTrace.h"

#include "TiposCampo.h"

#include "Dialect.h"
#include "ErpServerRoutines.h"
#include "ModuleError.h"
#include "Query.h"
#include "TClienteHttp.h"
#include "TDataModule_Library.h"
#include "TFMXAutenticacao.h"
#include "TFMXRecursosAPI.h"
#include "TObjetoJSON.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlField>
#include <QUrl>

namespace {

const QString nomeApi = QStringLiteral("ECOTRACE");
const QString mascaraSenha = QStringLiteral("******");

// Broken JSON, or a root that is not an object, gives an empty object, so callers can look up
// members without a check. Those that must tell an empty object from bad text pass ok.
QJsonObject objetoDe(const QByteArray &texto, bool *ok = nullptr)
{
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(texto, &erro);
    if (ok)
        *ok = erro.error == QJsonParseError::NoError && doc.isObject();
    return doc.object();
}

// A member as text: strings as they are, anything else as its JSON text.
QString textoDe(const QJsonValue &valor)
{
    switch (valor.type()) {
    case QJsonValue::String:
        return valor.toString();
    case QJsonValue::Bool:
        return valor.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // Numbers go through the same writer as the request bodies, so they look the same in both.
        return TObjetoJSON::valor(valor.toVariant());
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(valor.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(valor.toArray()).toJson(QJsonDocument::Compact));
    default:
        // Null and undefined become empty text, which the callers read as "member not there"
        // before they try the next one.
        return {};
    }
}

bool ehColunaInteira(const QVariant &valor)
{
    return TiposCampo::ehInteiro(valor.metaType().id());
}

// Null counts as 0. Integer columns skip the conversion to double, which would lose digits above
// 2^53; other values are rounded, so 12.6 gives 13.
qlonglong inteiroDe(const QVariant &valor)
{
    if (valor.isNull())
        return 0;
    if (ehColunaInteira(valor))
        return valor.toLongLong();
    return qRound64(valor.toDouble());
}

// Null, blank and unreadable dates all give a null value, so no half-formed date text reaches the
// service.
QVariant dataDe(const QVariant &valor, const char *formato)
{
    if (valor.isNull() || valor.toString().trimmed().isEmpty())
        return QVariant();
    const QDateTime quando = Dialect::toDateTime(valor);
    if (!quando.isValid())
        return QVariant();
    return quando.toString(QLatin1String(formato));
}

} // namespace

struct TFMXEcoTrace::TAutenticacao
{
    TRespostaHttp resposta;
};

// The clients are separate because each keeps its own header list and last method; the token
// header of one service is thus not sent to the other.
TFMXEcoTrace::TFMXEcoTrace(const QString &, const QString &)
    : FRestClient(std::make_unique<TClienteHttp>()), RESTClient(std::make_unique<TClienteHttp>())
{
    FRestClient->setConnectTimeout(1000);
    FRestClient->setReadTimeout(1000);
    RESTClient->setConnectTimeout(1000);
    RESTClient->setReadTimeout(1000);
}

TFMXEcoTrace::~TFMXEcoTrace() = default;

// The resource lookup is tied to a database, so it is dropped and built again on the new one. With
// a null pointer it is made later by recursos(), and RegistraLogIntegracao writes nothing.
void TFMXEcoTrace::setDataBaseNameLog(TDataModule_Library *dataBase)
{
    FDataBaseNameLog = dataBase;
    FRecursoAPI.reset();
    if (dataBase)
        FRecursoAPI = std::make_unique<TFMXRecursosAPI>(*dataBase, FIdApiIntegracao, nomeApi);
}

// Without a log database, the work goes to the module's current data module.
TDataModule_Library &TFMXEcoTrace::base() const
{
    return FDataBaseNameLog ? *FDataBaseNameLog : TDataModule_Library::current();
}

// Creates the lookup on first need if setDataBaseNameLog has not already done so.
TFMXRecursosAPI &TFMXEcoTrace::recursos()
{
    if (!FRecursoAPI)
        FRecursoAPI = std::make_unique<TFMXRecursosAPI>(base(), FIdApiIntegracao, nomeApi);
    return *FRecursoAPI;
}

// Hides the password in texts bound for messages and log rows. It knows only the password stored
// by the latest authentication, so that must run first.
QString TFMXEcoTrace::semSenha(const QString &texto) const
{
    // Replacing an empty text would insert the mask between all the characters.
    if (FSenhaMascara.isEmpty())
        return texto;
    QString out = texto;
    out.replace(FSenhaMascara, mascaraSenha);
    return out;
}

// A text containing "socket error" in any case becomes one short message for the operator; others,
// such as "Read timed out.", pass unchanged.
QString TFMXEcoTrace::textoErroRede(const QString &erro)
{
    if (erro.toUpper().contains(QLatin1String("SOCKET ERROR")))
        return QStringLiteral("Socket Error - Servidor não Localizado");
    return erro;
}

// ---------------------------------------------------------------- bodies

QVariant TFMXEcoTrace::valorCampo(const QSqlRecord &registro, const TDeDadosParaJSON &entrada)
{
    const int indice = registro.indexOf(entrada.FNomeColunaDataSet);
    // A column missing from the row is not an error. Text becomes empty, a boolean false and a
    // number 0, while dates stay null, so the key is still written with a neutral value.
    if (indice < 0) {
        switch (entrada.FTipoDoCampoJSON) {
        case TJSONTipoCampo::tpString:
            return QString();
        case TJSONTipoCampo::tpBoolean:
            return false;
        case TJSONTipoCampo::tpDate:
        case TJSONTipoCampo::tpDateTime:
            return QVariant();
        case TJSONTipoCampo::tpMoney:
            return QVariant::fromValue(nullptr);
        default:
            return qlonglong(0);
        }
    }
    const QVariant valor = registro.value(indice);
    switch (entrada.FTipoDoCampoJSON) {
    case TJSONTipoCampo::tpString:
        return valor.isNull() ? QString() : valor.toString();
    case TJSONTipoCampo::tpInteger:
        return inteiroDe(valor);
    case TJSONTipoCampo::tpNumeric:
        // Whole-number columns stay integers instead of passing through double; a null in another
        // kind of column becomes 0.0.
        if (ehColunaInteira(valor))
            return valor.toLongLong();
        return valor.isNull() ? 0.0 : valor.toDouble();
    case TJSONTipoCampo::tpBoolean:
        return valor.toBool();
    case TJSONTipoCampo::tpDate:
        return dataDe(valor, "yyyy-MM-dd");
    case TJSONTipoCampo::tpDateTime:
        // The text carries milliseconds and no zone offset, as in "2026-12-15T07:30:00.000".
        return dataDe(valor, "yyyy-MM-ddTHH:mm:ss.zzz");
    case TJSONTipoCampo::tpMoney:
        return QVariant::fromValue(nullptr);
    }
    return QVariant();
}

// Writes one row as a JSON object under the API's key names. Columns missing from the row still
// get a key, through the defaults of valorCampo.
QString TFMXEcoTrace::MontaJSONRegistro(const QSqlRecord &registro, const TListaDeDadosParaJSON &lista)
{
    TObjetoJSON objeto;
    for (const TDeDadosParaJSON &entrada : lista.entradas()) {
        // Money entries are left out altogether, so their key does not appear, not even as null.
        if (entrada.FTipoDoCampoJSON == TJSONTipoCampo::tpMoney)
            continue;
        objeto.adiciona(entrada.FNomeColunaAPI, valorCampo(registro, entrada));
    }
    return objeto.texto();
}

// Builds one object per row and joins them into a JSON array, in row order.
QString TFMXEcoTrace::MontaJSONLista(const TRegistros &registros, const TListaDeDadosParaJSON &lista)
{
    QStringList objetos;
    objetos.reserve(registros.size());
    for (const QSqlRecord &registro : registros)
        objetos << MontaJSONRegistro(registro, lista);
    return TObjetoJSON::lista(objetos);
}

// Builds the array of schedule rows, each with the invoices nested inside it. The invoice list is
// built once, and every row receives that same complete list.
QString TFMXEcoTrace::MontaJSONEscala(const TRegistros &escala, const TRegistros &notasFiscais)
{
    // Empty text makes executaOperacao log a body failure and send nothing.
    if (escala.isEmpty())
        return QString();
    const QString notas = MontaJSONLista(notasFiscais, TListaDeDadosParaJSON::NotasFiscais());
    QStringList objetos;
    for (const QSqlRecord &registro : escala) {
        QString objeto = MontaJSONRegistro(registro, TListaDeDadosParaJSON::EscalaAbate());
        // Removes the closing brace to add one more member: {"a":1} becomes
        // {"a":1,"notas_fiscais":[...]}. This needs an object with at least one member, or the
        // comma would come straight after the opening brace.
        objeto.chop(1);
        objeto += QStringLiteral(",\"notas_fiscais\":") + notas + QLatin1Char('}');
        objetos << objeto;
    }
    return ReplaceHexToString(TObjetoJSON::lista(objetos));
}

// Gives local failures the "msg" and "success" members that RegistraLogIntegracao reads from a
// service reply, so both kinds are logged by the same path.
QString TFMXEcoTrace::MontaErroJSON(const QString &mensagem)
{
    TObjetoJSON erro;
    erro.adiciona(QStringLiteral("msg"), mensagem);
    erro.adiciona(QStringLiteral("success"), false);
    return erro.texto();
}

QString TFMXEcoTrace::ReplaceHexToString(const QString &texto)
{
    static const QRegularExpression escape(QStringLiteral("\\\\u([0-9A-Fa-f]{4})"));
    QString out;
    qsizetype ultimo = 0;
    auto it = escape.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(texto).mid(ultimo, m.capturedStart() - ultimo);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        ultimo = m.capturedEnd();
    }
    // Adds what follows the last match, or the whole text when there was none.
    out += QStringView(texto).mid(ultimo);
    return out;
}

// ---------------------------------------------------------- authentication

TFMXEcoTrace::TAutenticacao TFMXEcoTrace::autentica()
{
    // The credentials are read from the database at each authentication, so a changed password
    // takes effect on the next attempt. Id 0 selects the API by its name.
    const TFMXAutenticacao credenciais(base(), 0, nomeApi, FCodigoEmpresaAutenticacao);
    // Stored before the request goes out, so that an error text from this very call can already be
    // masked.
    FSenhaMascara = credenciais.SENHA();
    TObjetoJSON corpo;
    corpo.adiciona(QStringLiteral("cnpj"), credenciais.CNPJ());
    corpo.adiciona(QStringLiteral("email"), credenciais.EMAIL());
    corpo.adiciona(QStringLiteral("password"), credenciais.SENHA());
    FRestClient->setCabecalhos({{"Cache-Control", "no-cache"}, {"Content-Type", "application/json"}});
    return {FRestClient->executa("POST", QUrl(credenciais.BASEURL() + QStringLiteral("/Ecotrace/Autenticacao")),
                                 corpo.texto().toUtf8())};
}

// The variant that does not pass failures on: it tries up to three times, logs each failure and
// returns an empty token after the last. CancelaPesoMortoEcotraceMETODO checks for that empty
// text.
QString TFMXEcoTrace::AutenticacaoEcoTraceMETODO()
{
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        QString erro;
        try {
            const TAutenticacao a = autentica();
            if (a.resposta.sucesso())
                return objetoDe(a.resposta.corpo).value(QLatin1String("token")).toString();
            // An HTTP failure is worded like a status line, for example "HTTP/1.1 401
            // Unauthorized"; trimming removes the space left by an empty reason.
            erro = a.resposta.respondeu
                       ? QStringLiteral("HTTP/1.1 %1 %2").arg(a.resposta.status).arg(a.resposta.razao).trimmed()
                       : a.resposta.erro;
        } catch (const std::exception &e) {
            erro = QString::fromUtf8(e.what());
        }
        RegistraLogIntegracao(QStringLiteral("Não foi possível autenticar o serviço. Verifique as credenciais cadastradas. "),
                              QStringLiteral("{\"msg\": %1, \"success\": false}")
                                  .arg(TObjetoJSON::textoLiteral(semSenha(textoErroRede(erro)))));
    }
    return {};
}

// The variant that raises an exception and tries only once; repeating is left to its callers,
// whose loops count a failed login as one failed attempt.
QString TFMXEcoTrace::AutenticacaoExceptionEcoTraceMETODO()
{
    const TAutenticacao a = autentica();
    if (!a.resposta.respondeu)
        throw ModuleError(semSenha(QStringLiteral("Autenticação falhou: ") + textoErroRede(a.resposta.erro)));
    const QJsonObject resposta = objetoDe(a.resposta.corpo);
    if (a.resposta.erroProtocolo()) {
        // The first of the two members with text becomes the message; if neither has any, the raw
        // body is shown. Each is masked, because a service may echo the password back.
        for (const char *chave : {"error", "message"}) {
            const QString texto = textoDe(resposta.value(QLatin1String(chave)));
            if (!texto.isEmpty())
                throw ModuleError(semSenha(texto));
        }
        throw ModuleError(semSenha(QStringLiteral("Autenticação falhou: ") + QString::fromUtf8(a.resposta.corpo)));
    }
    return resposta.value(QLatin1String("token")).toString();
}

// Logs in to the other service through RESTClient. The credentials are chosen by FIdApiIntegracao,
// or by name when it is 0, and the body carries no tax number.
QString TFMXEcoTrace::AutenticacaoExceptionEcoTraceMETODO_IA()
{
    const TFMXAutenticacao credenciais(base(), FIdApiIntegracao, nomeApi, FCodigoEmpresaAutenticacao);
    FSenhaMascara = credenciais.SENHA();
    TObjetoJSON corpo;
    corpo.adiciona(QStringLiteral("email"), credenciais.EMAIL());
    corpo.adiciona(QStringLiteral("password"), credenciais.SENHA());
    RESTClient->setCabecalhos({{"Content-Type", "application/json"}});
    const TRespostaHttp r =
        RESTClient->executa("POST", QUrl(credenciais.BASEURL() + QStringLiteral("/auth/get-token")), corpo.texto().toUtf8());
    if (!r.respondeu)
        throw ModuleError(semSenha(QStringLiteral("Autenticação falhou. Código: 0 Mensagem: ") + textoErroRede(r.erro)));
    const QJsonObject resposta = objetoDe(r.corpo);
    // Only 200 is accepted here; even another 2xx status raises the error.
    if (r.status != 200) {
        // An empty body has no message to quote, so a fixed text takes its place.
        if (r.corpo.trimmed().isEmpty())
            throw ModuleError(QStringLiteral("Autenticação falhou. Código: %1 Mensagem:  Erro desconhecido").arg(r.status));
        throw ModuleError(semSenha(QStringLiteral("Autenticação falhou. Código: %1 Mensagem: %2")
                                      .arg(r.status)
                                      .arg(textoDe(resposta.value(QLatin1String("message"))))));
    }
    return resposta.value(QLatin1String("token")).toString();
}

// ---------------------------------------------------------------- sending

bool TFMXEcoTrace::ExecutaRequisicao(const QByteArray &metodo, const QString &token, const QString &texto, bool bearer,
                                     const QString &prefixoErro)
{
    QList<QPair<QByteArray, QByteArray>> cabecalhos{{"Cache-Control", "no-cache"}, {"Content-type", "application/json"}};
    // The token travels in one of two headers, depending on what the called service expects.
    if (bearer)
        cabecalhos.append({"Authorization", "Bearer " + token.toUtf8()});
    else
        cabecalhos.append({"x-access-token", token.toUtf8()});
    // Replaces the header list left behind by the authentication, which runs on this same client.
    FRestClient->setCabecalhos(cabecalhos);

    // For GET the text is the query string and must arrive already encoded; for other methods it
    // is sent as the body in UTF-8.
    const TRespostaHttp r = metodo == "GET"
                                ? FRestClient->executa(metodo, QUrl(FServico + QLatin1Char('?') + texto))
                                : FRestClient->executa(metodo, QUrl(FServico), texto.toUtf8());
    if (r.sucesso()) {
        FMSGRetorno = QString::fromUtf8(r.corpo);
        return true;
    }
    QString erro;
    if (r.respondeu) {
        const QJsonObject resposta = objetoDe(r.corpo);
        // The first member with text wins: {"message":"x","code":5} gives "x". Without any of the
        // three, the raw body is used.
        for (const char *chave : {"error", "message", "code"}) {
            erro = textoDe(resposta.value(QLatin1String(chave)));
            if (!erro.isEmpty())
                break;
        }
        if (erro.isEmpty())
            erro = QString::fromUtf8(r.corpo);
    } else {
        erro = textoErroRede(r.erro);
    }
    // Failure always leaves by exception, so the return value is never false and callers need a
    // try block rather than a test.
    throw ModuleError(prefixoErro + erro);
}

// ---------------------------------------------------------------- logging

void TFMXEcoTrace::RegistraLogIntegracao(const QString &envio, const QString &retorno)
{
    // A blank reply is not logged, and neither is anything while no log database is set.
    if (retorno.trimmed().isEmpty() || !FDataBaseNameLog)
        return;
    try {
        bool ehJSON = false;
        const QJsonObject resposta = objetoDe(retorno.toUtf8(), &ehJSON);
        QString mensagem;
        QString jsonRetorno;
        QString sucesso;
        if (ehJSON) {
            // Replies use "msg" or "error" for their text; "msg" is preferred when present, even
            // if it is empty.
            mensagem = resposta.contains(QLatin1String("msg")) ? textoDe(resposta.value(QLatin1String("msg")))
                                                                 : textoDe(resposta.value(QLatin1String("error")));
            jsonRetorno = retorno;
            sucesso = textoDe(resposta.value(QLatin1String("success")));
            // A reply that does not state its success is logged as a failure. textoDe gives the
            // same "false" for the boolean and for the text, so both forms work in the comparison
            // below.
            if (sucesso.isEmpty())
                sucesso = QStringLiteral("false");
        } else {
            // A reply that is not a JSON object is kept whole as the message, and the JSON column
            // stays empty.
            mensagem = retorno;
            sucesso = QStringLiteral("false");
        }
        const bool falhou = sucesso == QLatin1String("false");
        QString identificador = FIdentificador;
        // Barcode requests are identified by the animal side asked for, for example "Sequência: 12
        // Banda: 1 Lote: 345", and a successful reply is replaced by a short message.
        if (FisMSGCodigoBarras) {
            identificador = FSeqCodBarras + FBandaCodBarras + FLoteCodBarras;
            if (!falhou)
                mensagem = QStringLiteral("Código Solicitado com Sucesso");
        }
        // Without a resource lookup object the row is written with id 0.
        const int idRecurso = FRecursoAPI ? FRecursoAPI->ULTIMOIDINTEGRACAO() : 0;
        FDataBaseNameLog->routines().inserirLogEcotrace(
            idRecurso, QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy  HH:mm:ss")), identificador,
            QString::number(idRecurso), falhou ? QStringLiteral("Falha na Execução") : QStringLiteral("Executada"),
            envio, jsonRetorno, mensagem);
    } catch (...) {
        // A log that cannot be written never stops the exchange.
    }
}

// Stores the barcode data of a reply in the database. An unusable reply raises an exception, which
// the caller's attempt loop logs and counts as a failed attempt.
void TFMXEcoTrace::GravaCodigoBarras(const QString &retorno, const QVariant &idCarcacaPesagem)
{
    bool ok = false;
    const QJsonObject resposta = objetoDe(retorno.toUtf8(), &ok);
    if (!ok)
        throw ModuleError(QStringLiteral("Retorno inválido do serviço: %1").arg(retorno));
    const QJsonValue msg = resposta.value(QLatin1String("msg"));
    QJsonObject dados = msg.toObject();
    // "msg" may hold the data as an object or as a text that itself contains JSON; the text form
    // needs a second parse.
    if (msg.isString()) {
        dados = objetoDe(msg.toString().toUtf8(), &ok);
        if (!ok)
            throw ModuleError(QStringLiteral("Retorno inválido do serviço: %1").arg(msg.toString()));
    }
    // A missing member and a JSON null are both stored as SQL null.
    auto valor = [&](const char *chave) {
        const QJsonValue v = dados.value(QLatin1String(chave));
        return v.isUndefined() || v.isNull() ? QVariant() : v.toVariant();
    };
    // "2026-12-15T00:00:00.000Z": the date before the "T".
    const QString dia = dados.value(QLatin1String("dt_abate")).toString().section(QLatin1Char('T'), 0, 0);
    // A date that cannot be read is stored as null by the bind below and does not stop the insert.
    const QDate dataAbate = QDate::fromString(dia, QStringLiteral("yyyy-MM-dd"));
    QVariant pesoCarcaca = valor("pesoCarcaca");
    // Unlike the other weights, a missing carcass weight is stored as 0 instead of null.
    if (pesoCarcaca.isNull())
        pesoCarcaca = 0;

    Query(base(), QStringLiteral("INSERT INTO ZEPRA_PEC.CARCACA_PESAGEM_ECOTRACE "
                                 "(ID_CARCACA_PESAGEM, CODIGO_BARRA, DATA_ABATE, SEQUENCIAL, NUMERO_LOTE_ABATE, TIPO_SELO, "
                                 "PESO_VIVO, PESO_CARCACA, PESO_PAGADORIA, NUMERO_LADO) "
                                 "VALUES (:id_carcaca_pesagem, :codigo_barra, :data_abate, :sequencial, :numero_lote_abate, "
                                 ":tipo_selo, :peso_vivo, :peso_carcaca, :peso_pagadoria, :numero_lado)"))
        .bind(QStringLiteral("id_carcaca_pesagem"), idCarcacaPesagem)
        .bind(QStringLiteral("codigo_barra"), valor("cod_barra"))
        .bind(QStringLiteral("data_abate"), dataAbate.isValid() ? QVariant(dataAbate) : QVariant())
        .bind(QStringLiteral("sequencial"), valor("nr_sequencial"))
        .bind(QStringLiteral("numero_lote_abate"), valor("nr_lote_abate"))
        .bind(QStringLiteral("tipo_selo"), valor("tipo_selo"))
        .bind(QStringLiteral("peso_vivo"), valor("pesoVivo"))
        .bind(QStringLiteral("peso_carcaca"), pesoCarcaca)
        .bind(QStringLiteral("peso_pagadoria"), valor("pesoPagadoria"))
        .bind(QStringLiteral("numero_lado"), valor("nr_lado"))
        .exec();
}

// -------------------------------------------------------------- operations

void TFMXEcoTrace::registraFalhaCorpo(const QString &nomeOperacao)
{
    // Leaves a trace in the log when no request is sent because there was no body.
    RegistraLogIntegracao(QStringLiteral("Problema com a geração do JSON em ") + nomeOperacao,
                          MontaErroJSON(QStringLiteral("Não foi possível gerar o JSON em ") + nomeOperacao + QLatin1Char('.')));
}

// Sends one body up to three times, stopping at the first success. Each attempt logs in again, so
// a token that has expired does not spoil the next one, and each leaves its own log row: two
// failures followed by a success make three rows.
bool TFMXEcoTrace::tentativas(const QString &corpo, const QByteArray &metodo, const QString &prefixoErro)
{
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        try {
            const QString token = AutenticacaoExceptionEcoTraceMETODO();
            // Without a method of its own a request reuses the one of the
            // authentication before it (POST).
            ExecutaRequisicao(metodo.isEmpty() ? FRestClient->ultimoMetodo() : metodo, token, corpo, false, prefixoErro);
            // Being inside the try block does no harm: RegistraLogIntegracao swallows its own
            // errors, so a failed log write cannot cause the request to be sent again.
            RegistraLogIntegracao(corpo, FMSGRetorno);
            return true;
        } catch (const std::exception &e) {
            RegistraLogIntegracao(corpo, MontaErroJSON(QString::fromUtf8(e.what())));
        }
    }
    return false;
}

// The common path of the operations that send a single body. The builder comes as a function so
// that its exceptions are caught here, and it runs after the shared members have been set.
bool TFMXEcoTrace::executaOperacao(TIntegracao integracao, const QString &recurso, const QString &nomeOperacao,
                                   const std::function<QString()> &montaCorpo, const QByteArray &metodo,
                                   const QString &prefixoErro)
{
    // Outside the try block, so a failed lookup goes to the caller and is not logged here.
    FServico = recursos().BuscaRecurso(recurso);
    FIntegracao = integracao;
    FisMSGCodigoBarras = false;
    QString corpo;
    try {
        corpo = montaCorpo();
    } catch (const std::exception &) {
        // A builder that fails is treated like one that returns nothing: one log row, no request
        // and false.
        corpo.clear();
    }
    if (corpo.isEmpty()) {
        registraFalhaCorpo(nomeOperacao);
        return false;
    }
    return tentativas(corpo, metodo, prefixoErro);
}

// Sends only the first row of the dataset; an empty dataset gives no body and therefore false.
bool TFMXEcoTrace::AtualizaPesoEcotraceMETODO(const TRegistros &ADataSet)
{
    return executaOperacao(TIntegracao::tiAtualizaPeso, QStringLiteral("AtualizaPeso"), QStringLiteral("AtualizaPesoResgateMETODO"),
                           [&] { return ADataSet.isEmpty() ? QString() : MontaJSONRegistro(ADataSet.first(), TListaDeDadosParaJSON::AtualizaPeso()); },
                           {});
}

// Takes the first row too, but with the column list and address of the AtualizaPesoResgate
// resource.
bool TFMXEcoTrace::AtualizaPesoResgateEcotraceMETODO(const TRegistros &ADataSet)
{
    return executaOperacao(
        TIntegracao::tiPesoResgate, QStringLiteral("AtualizaPesoResgate"), QStringLiteral("AtualizaPesoResgateMETODO"),
        [&] { return ADataSet.isEmpty() ? QString() : MontaJSONRegistro(ADataSet.first(), TListaDeDadosParaJSON::AtualizaPesoResgate()); },
        {});
}

// Takes the last row, where the two weight updates take the first, so the order of the dataset
// decides which weighing is cancelled.
bool TFMXEcoTrace::CancelaPesoEcotraceMETODO(const TRegistros &ADataSet)
{
    return executaOperacao(
        TIntegracao::tiCancelaPeso, QStringLiteral("CancelaPeso"), QStringLiteral("CancelaPesoMETODO"),
        [&] { return ADataSet.isEmpty() ? QString() : MontaJSONRegistro(ADataSet.last(), TListaDeDadosParaJSON::CancelaPeso()); },
        "POST");
}

// Sends the first row by POST. The extra try block covers what executaOperacao lets through, such
// as a failure while looking up the address.
bool TFMXEcoTrace::EnviaCorrelacionamentoAbateEcotraceMETODO(const TRegistros &ADataSet)
{
    const QString nomeOperacao = QStringLiteral("EnviaCorrelacionamentoAbateMETODO");
    try {
        return executaOperacao(
            TIntegracao::tiCorrelacionamento, QStringLiteral("EnviaCorrelacionamentoAbate"), nomeOperacao,
            [&] {
                return ADataSet.isEmpty() ? QString()
                                          : MontaJSONRegistro(ADataSet.first(), TListaDeDadosParaJSON::EnviaCorrelacionamentoAbate());
            },
            "POST");
    } catch (const std::exception &e) {
        // Outside the attempts the reply carries "success" as a text.
        RegistraLogIntegracao(nomeOperacao, QStringLiteral("{\"msg\":%1,\"success\":\"false\"}")
                                                .arg(TObjetoJSON::textoLiteral(QString::fromUtf8(e.what()))));
        // Logged and then passed on, so the caller still learns that the operation never reached
        // its attempts.
        throw;
    }
}

// Sends one request per row instead of one list. The result is true when at least one row was
// accepted, so true does not mean that all were; rows that failed can be found in the log.
bool TFMXEcoTrace::EnviaClassificaoAbateEcotraceMETODO(const TRegistros &ADataSet)
{
    const QString nomeOperacao = QStringLiteral("EnviaClassificacaoAbateMETODO");
    FServico = recursos().BuscaRecurso(QStringLiteral("EnviaClassificacaoAbate"));
    FIntegracao = TIntegracao::tiClassificacaoAbate;
    FisMSGCodigoBarras = false;
    const QString lista = MontaJSONLista(ADataSet, TListaDeDadosParaJSON::EnviaClassificacaoAbate());
    // The complete list serves only to detect that there is nothing to send; it is not sent
    // itself.
    if (lista.isEmpty() || lista == QLatin1String("[]")) {
        registraFalhaCorpo(nomeOperacao);
        return false;
    }
    bool algum = false;
    for (const QSqlRecord &registro : ADataSet) {
        // Each row has its own three attempts, and a row that fails does not stop those after it.
        if (tentativas(MontaJSONRegistro(registro, TListaDeDadosParaJSON::EnviaClassificacaoAbate()), "POST", {}))
            algum = true;
    }
    return algum;
}

// Sends all schedule rows with their invoices in one request. The last argument is put in front of
// the service's own error text, so the logged message opens with the advice to the operator.
bool TFMXEcoTrace::EscalaAbateEcotraceMETODO(const TRegistros &ADataSet, const TRegistros &ANotaFiscalDS)
{
    return executaOperacao(
        TIntegracao::tiEscalaAbate, QStringLiteral("EscalaAbate"), QStringLiteral("EscalaAbateEcotraceMETODO"),
        [&] { return MontaJSONEscala(ADataSet, ANotaFiscalDS); },
        {},
        QStringLiteral("Não foi possível fechar a Escala de Abate porque houve falha na comunicação! Por favor, contacte o Setor de TI!\n"));
}

// Sends a POST with an empty body, once and without repeating it; only the login before it is
// tried up to three times. Errors from the request are logged and turned into false, while a
// failed address lookup still reaches the caller.
bool TFMXEcoTrace::CancelaPesoMortoEcotraceMETODO(const TRegistros &)
{
    FServico = recursos().BuscaRecurso(QStringLiteral("CancelaPesoMorto"));
    FIntegracao = TIntegracao::tiCancelaPesoMorto;
    FisMSGCodigoBarras = false;
    const QString token = AutenticacaoEcoTraceMETODO();
    if (token.isEmpty()) {
        RegistraLogIntegracao(QStringLiteral("Problema com a geração do Token"), FMSGRetorno);
        return false;
    }
    try {
        ExecutaRequisicao("POST", token, QString());
        RegistraLogIntegracao(QString(), FMSGRetorno);
        return true;
    } catch (const std::exception &e) {
        RegistraLogIntegracao(QString(), MontaErroJSON(QString::fromUtf8(e.what())));
        return false;
    }
}

// Asks for the barcode of each row by GET and stores every answer through GravaCodigoBarras. The
// result is true when at least one barcode was stored.
bool TFMXEcoTrace::SolicitaCodigoBarrasEcotraceMETODO(const TRegistros &ADataSet)
{
    FServico = recursos().SolicitaCodigoBarras();
    FIntegracao = TIntegracao::tiCodigoDeBarra;
    // Makes RegistraLogIntegracao identify its rows by the three barcode texts, which are filled
    // in again for each dataset row.
    FisMSGCodigoBarras = true;
    const TListaDeDadosParaJSON &lista = TListaDeDadosParaJSON::SolicitaCodigoBarras();
    bool algum = false;
    for (const QSqlRecord &registro : ADataSet) {
        QString consulta;
        try {
            // The plain values as the object holds them, each percent-encoded.
            QStringList valores;
            for (const TDeDadosParaJSON &entrada : lista.entradas()) {
                const QVariant v = valorCampo(registro, entrada);
                // valor gives the JSON form of the value, so its quotes are taken off before it
                // goes into a query string. A null value is sent as an empty parameter.
                valores << (v.isNull() ? QString() : TObjetoJSON::valor(v).remove(QLatin1Char('"')));
            }
            auto enc = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
            // The values are found by position, so the column list must keep the order date,
            // sequence, lot, side. Changing it there would silently swap the parameters here.
            consulta = QStringLiteral("in_dt_abate=") + enc(valores[0]) + QStringLiteral("&in_nr_sequencial=") + enc(valores[1]) +
                       QStringLiteral("&in_nr_lote_abate=") + enc(valores[2]) + QStringLiteral("&in_nr_lado=") + enc(valores[3]);
            FSeqCodBarras = QStringLiteral("Sequência: ") + valores[1];
            FLoteCodBarras = QStringLiteral(" Lote: ") + valores[2];
            FBandaCodBarras = QStringLiteral(" Banda: ") + valores[3];
        } catch (const std::exception &e) {
            const QString erro = QString::fromUtf8(e.what());
            RegistraLogIntegracao(QStringLiteral("Ocorreu uma exceção na rotina de \"SolicitaCodigoBarrasEcotraceMETODO\". ") + erro,
                                  MontaErroJSON(erro));
            // Leaves the loop over the rows, so the remaining ones are not requested; a failed
            // request below, in contrast, moves on to the next row.
            break;
        }
        // The id is optional: without that column the barcode is stored with a null id.
        const QVariant idCarcaca = registro.indexOf(QStringLiteral("ID_CARCACA_PESAGEM")) >= 0
                                       ? registro.value(QStringLiteral("ID_CARCACA_PESAGEM"))
                                       : QVariant();
        for (int tentativa = 0; tentativa < 3; ++tentativa) {
            try {
                const QString token = AutenticacaoExceptionEcoTraceMETODO();
                ExecutaRequisicao("GET", token, consulta);
                // Storing is part of the attempt, so a reply that cannot be read or inserted leads
                // to a new request, within the limit of three.
                GravaCodigoBarras(FMSGRetorno, idCarcaca);
                RegistraLogIntegracao(consulta, FMSGRetorno);
                algum = true;
                // Leaves only the attempt loop; the next row follows.
                break;
            } catch (const std::exception &e) {
                RegistraLogIntegracao(consulta, MontaErroJSON(QString::fromUtf8(e.what())));
            }
        }
    }
    // Later operations on this object must log with FIdentificador and their own messages again.
    FisMSGCodigoBarras = false;
    return algum;
}

// Looks up one animal side on the other service and hands back the raw reply. ARetorno is written
// only on success; after three failed attempts it keeps what the caller had in it, so the return
// value must be tested first.
bool TFMXEcoTrace::ConsultaSequencialMETODO_IA(const QDate &ADataAbate, int ASequencia, int ABanda, QString &ARetorno)
{
    FServico = recursos().ConsultaSequencialIA();
    FIntegracao = TIntegracao::tiConsultaSequencialIA;
    FisMSGCodigoBarras = false;
    // Sequence 12, side 1 on 15 December 2026 gives
    // "sequenceNr=12&sideNr=1&slaughterDt=2026-12-15". Numbers and an ISO date need no
    // percent-encoding.
    const QString consulta = QStringLiteral("sequenceNr=%1&sideNr=%2&slaughterDt=%3")
                                 .arg(ASequencia)
                                 .arg(ABanda)
                                 .arg(ADataAbate.toString(QStringLiteral("yyyy-MM-dd")));
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        try {
            const QString token = AutenticacaoExceptionEcoTraceMETODO_IA();
            // Here FServico is appended to the base address of the API, while ExecutaRequisicao
            // uses it as the whole address, so the credentials are needed again for the URL.
            const TFMXAutenticacao credenciais(base(), FIdApiIntegracao, nomeApi, FCodigoEmpresaAutenticacao);
            // Replaces the headers of the login, which has just used the same client.
            RESTClient->setCabecalhos({{"Authorization", "Bearer " + token.toUtf8()}});
            const TRespostaHttp r =
                RESTClient->executa("GET", QUrl(credenciais.BASEURL() + FServico + QLatin1Char('?') + consulta));
            // Both checks raise an exception so that a network failure and a bad status share the
            // catch block below, which logs them and lets the loop try again.
            if (!r.respondeu)
                throw ModuleError(textoErroRede(r.erro));
            if (r.status != 200) {
                const QString mensagem = r.corpo.trimmed().isEmpty()
                                             ? QStringLiteral(" Mensagem: Erro desconhecido")
                                             : QStringLiteral(" Mensagem: ") + textoDe(objetoDe(r.corpo).value(QLatin1String("message")));
                throw ModuleError(QStringLiteral("O Serviço (%1) falhou. Código: %2").arg(FServico).arg(r.status) + mensagem);
            }
            FMSGRetorno = QString::fromUtf8(r.corpo);
            ARetorno = FMSGRetorno;
            RegistraLogIntegracao(consulta, FMSGRetorno);
            return true;
        } catch (const std::exception &e) {
            RegistraLogIntegracao(consulta, MontaErroJSON(QString::fromUtf8(e.what())));
        }
    }
    return false;
}
