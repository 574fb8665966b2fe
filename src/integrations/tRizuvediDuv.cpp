/*
 * Reports the weighings of a slaughter lot to a web service, or withdraws them, and logs the
 * outcome. The constructor loads address and credentials; integrarPesagensAbate then drives one
 * call: it reads the production line's settings, finds the resource, builds the body, sends it,
 * interprets the answer and writes the log. The steps pass their results through members such as
 * FModoOperacao, FServicoHost and FHttpClient, so their order matters and one object should not
 * run two calls at once. In offline mode everything but the sending takes place.
 */
#include "tRizuvediDuv.h"

#include "TiposCampo.h"

#include "ErpServerRoutines.h"
#include "ModuleError.h"
#include "Query.h"
#include "TClienteHttp.h"
#include "TDMRizuvediDUV.h"
#include "TDataModule_Library.h"
#include "TObjetoJSON.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QSqlField>
#include <QUrl>

namespace {

// Must stay in upper case, because lookups compare it with UPPER(nome).
const QString nomeIntegracao = QStringLiteral("RIZUVEDIDUV");


bool ehData(int tipo)
{
    return tipo == QMetaType::QDate || tipo == QMetaType::QDateTime;
}

// The member value of a field, or an invalid variant to leave it out.
QVariant valorLinha(const QSqlField &campo)
{
    // The type of the value and the declared type of the column can differ, for instance when a
    // number arrives as text, so both are consulted. The value's own type decides first.
    const QVariant v = campo.value();
    const int tipoValor = v.metaType().id();
    const int tipoCampo = campo.metaType().id();
    if (TiposCampo::ehInteiro(tipoValor) || TiposCampo::ehReal(tipoValor))
        return v;
    if (ehData(tipoValor))
        return Dialect::toDateTime(v).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Text is converted to what the column declares: "12.50" in a floating column becomes the
    // number 12.5, while in a text column it stays text.
    if (tipoValor == QMetaType::QString) {
        if (TiposCampo::ehReal(tipoCampo))
            return v.toDouble();
        if (TiposCampo::ehInteiro(tipoCampo))
            return v.toLongLong();
        if (ehData(tipoCampo))
            return Dialect::toDateTime(v).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return v;
    }
    // Other types, such as booleans and byte arrays, yield an invalid variant, and linhasParaJSON
    // then leaves the member out.
    return QVariant();
}

} // namespace

tRizuvediDuv::tRizuvediDuv(TDataModule_Library &dataBase)
    : FDataBase(&dataBase), FDM(std::make_unique<TDMRizuvediDUV>(dataBase))
{
    Query configuracao(dataBase, QStringLiteral("SELECT url, usuario, senha FROM zepra_mat.integracao_api WHERE nome = :nome"));
    configuracao.bind(QStringLiteral("nome"), nomeIntegracao).exec();
    // Without a configuration row the object is still built, with an empty host and port 0. The
    // port check applies only when a row exists.
    if (configuracao.next()) {
        // "scheme://host:port": the host is what comes before the second
        // ":" and the port what follows it.
        const QString url = configuracao.value(QStringLiteral("url")).toString();
        const qsizetype primeiro = url.indexOf(QLatin1Char(':'));
        const qsizetype segundo = primeiro >= 0 ? url.indexOf(QLatin1Char(':'), primeiro + 1) : -1;
        FHost = segundo >= 0 ? url.left(segundo) : url;
        const QString porta = segundo >= 0 ? url.mid(segundo + 1) : QString();
        bool ok = false;
        FPorta = porta.toInt(&ok);
        if (!ok)
            throw ModuleError(QStringLiteral("Porta de comunicação não detectada na url RizuvediDUV\" Por favor verifique"));
        FUsuario = configuracao.value(QStringLiteral("usuario")).toString();
        FSenha = configuracao.value(QStringLiteral("senha")).toString();
    }
    // Prepared once and bound again by each buscaRecurso call.
    QBuscaRecurso = std::make_unique<Query>(
        dataBase, QStringLiteral("SELECT r.ID_INTEGRACAO_RECURSO, r.ID_INTEGRACAO_API, r.NOME_RECURSO, r.STORED_PROCEDURE "
                                 "FROM ZEPRA_MAT.INTEGRACAO_RECURSO r "
                                 "JOIN zepra_mat.integracao_api a ON a.ID_INTEGRACAO_API = r.ID_INTEGRACAO_API "
                                 "WHERE UPPER(a.NOME) = :NOME_API AND r.NOME_RECURSO = :NOME_RECURSO"));
    FResolve = 0;
}

// Placed here because the header only forward-declares the classes held by the unique_ptr members.
tRizuvediDuv::~tRizuvediDuv() = default;

QString tRizuvediDuv::linhasParaJSON(const TRegistros &linhas)
{
    QStringList objetos;
    objetos.reserve(linhas.size());
    for (const QSqlRecord &linha : linhas) {
        TObjetoJSON objeto;
        for (int i = 0; i < linha.count(); ++i) {
            const QSqlField campo = linha.field(i);
            // Null fields are omitted rather than written as null. A row with nothing but nulls
            // still yields {}, so the array keeps one element per row.
            if (campo.isNull())
                continue;
            const QVariant v = valorLinha(campo);
            if (v.isValid())
                objeto.adiciona(campo.name().toLower(), v);
        }
        objetos << objeto.texto();
    }
    return TObjetoJSON::lista(objetos);
}

QString tRizuvediDuv::corpoPesagens(const TRegistros &cnpj, const TRegistros &lote, const TRegistros &pesagens)
{
    TObjetoJSON corpo;
    // The arrays are already JSON text, so they go in through adicionaJSON; adiciona would turn
    // them into quoted strings.
    corpo.adicionaJSON(QStringLiteral("cnpj"), linhasParaJSON(cnpj));
    corpo.adicionaJSON(QStringLiteral("lote_abate"), linhasParaJSON(lote));
    corpo.adicionaJSON(QStringLiteral("carcaca_pesagem"), linhasParaJSON(pesagens));
    return corpo.texto();
}

// Has three outcomes: true when the resource is found, with the service members and a fresh HTTP
// client ready for envia; an exception when the integration exists but lacks this resource; false
// when the integration itself is not registered.
bool tRizuvediDuv::buscaRecurso(const QString &nome)
{
    Query &q = *QBuscaRecurso;
    q.bind(QStringLiteral("NOME_API"), nomeIntegracao).bind(QStringLiteral("NOME_RECURSO"), nome).exec();
    if (q.next()) {
        FServicoIdRecurso = q.value(QStringLiteral("ID_INTEGRACAO_RECURSO")).toInt();
        FServico = q.value(QStringLiteral("STORED_PROCEDURE")).toString();
        // Joined without a separator, so the stored resource address has to bring its own leading
        // slash. The port is not part of this text.
        FServicoHost = FHost + FServico;
        q.sqlQuery().finish();
        // The configured host and port serve as the proxy of the request.
        FHttpClient = std::make_unique<TClienteHttp>();
        FHttpClient->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QUrl(FHost).host(), quint16(FPorta)));
        // The limit is in milliseconds: 120000 is the 120 s given in the header.
        FHttpClient->setConnectTimeout(FTempoLimite);
        FHttpClient->setReadTimeout(FTempoLimite);
        return true;
    }
    q.sqlQuery().finish();
    FServico.clear();
    // Tells a missing resource, which is a configuration error, from a missing integration, which
    // just means there is nothing to report to.
    Query existe(*FDataBase, QStringLiteral("SELECT id_integracao_api FROM zepra_mat.integracao_api WHERE UPPER(nome) = :nome"));
    existe.bind(QStringLiteral("nome"), nomeIntegracao).exec();
    if (existe.next())
        throw ModuleError(QStringLiteral("Recurso ") + nome + QStringLiteral(" não parametrizado na RizuvediDUV! Por forvor verifique"));
    return false;
}

// Needs a successful buscaRecurso just before it, because it takes FHttpClient away and leaves the
// member empty. Failures are returned as text and not thrown, so that the caller can log them
// first.
QString tRizuvediDuv::envia(const QString &corpo, const QByteArray &metodo)
{
    // The client lives for this one request.
    std::unique_ptr<TClienteHttp> cliente = std::move(FHttpClient);
    cliente->setCabecalhos({{"Content-Type", "application/json"}});
    cliente->setAutenticacaoBasica(FUsuario, FSenha);
    const TRespostaHttp r = cliente->executa(metodo, QUrl(FServicoHost), metodo == "GET" ? QByteArray() : corpo.toUtf8());
    // Only a 2xx status returns the bare body. The error texts start with a prefix that is not
    // JSON, so interpreta treats them as a failure and uses the whole text as the message.
    if (r.sucesso())
        return QString::fromUtf8(r.corpo);
    if (r.respondeu)
        return QStringLiteral("Erro na requisição") + FServico + QString::fromUtf8(r.corpo);
    return QStringLiteral("Erro na requisição") + FServico + r.erro;
}

// Turns the answer into result, message and situation. It reads FModoOperacao, which therefore has
// to be set for the current lot beforehand.
void tRizuvediDuv::interpreta(TResultado &resultado, const QString &resposta) const
{
    resultado.jsonRetorno = resposta;
    resultado.result = false;
    // A blank answer skips the parsing and leaves the message empty, with result still false. This
    // is also the path of offline mode, where nothing was sent.
    if (!resposta.trimmed().isEmpty()) {
        QJsonParseError erro;
        const QJsonDocument doc = QJsonDocument::fromJson(resposta.toUtf8(), &erro);
        const QJsonObject objeto = doc.object();
        const QJsonValue result = objeto.value(QLatin1String("result"));
        // Requires a JSON object with a non-null "result"; for unparsable text the object is empty
        // and the value undefined, so the raw answer becomes the message.
        if (erro.error == QJsonParseError::NoError && doc.isObject() && !result.isUndefined() && !result.isNull()) {
            resultado.result = result.isString() ? result.toString().trimmed() == QLatin1String("1") : result.toDouble() == 1.0;
            const QJsonValue status = objeto.value(QLatin1String("status"));
            if (!status.isUndefined() && !status.isNull())
                resultado.mensagemRetorno =
                    status.isString() ? status.toString() : TObjetoJSON::valor(status.toVariant()).remove(QLatin1Char('"'));
        } else {
            resultado.mensagemRetorno = resposta;
        }
    }
    resultado.situacaoIntegracao = resultado.result ? QStringLiteral("Executada") : QStringLiteral("Falha na Execução");
    // Has to follow the normal evaluation, since it overrides the failure that the empty offline
    // answer produced.
    if (FModoOperacao == toffline) {
        resultado.result = true;
        resultado.situacaoIntegracao = QStringLiteral("Offline");
    }
}

TResultado tRizuvediDuv::integrarPesagensAbate(double idLoteAbate, const QDateTime &dataAbate, tOperacao operacao)
{
    TResultado resultado;
    // The id arrives as a double and is rounded to a whole number, so queries, body and log all
    // use the same integer.
    const qlonglong lote = qRound64(idLoteAbate);

    Query &linha = FDM->Q_LinhaProducao;
    // The time of day is dropped; the line is looked up with midnight of the slaughter date.
    linha.bind(QStringLiteral("data_abate"), dataAbate.date().startOfDay()).exec();
    // With no production line for the day, or one that does not use the integration, the default
    // result goes back: result false, no log entry and no exception.
    if (!linha.next() || linha.value(QStringLiteral("utiliza_integ_api_dravinor")).toInt() != 1) {
        linha.sqlQuery().finish();
        return resultado;
    }
    FModoOperacao = linha.value(QStringLiteral("modo_operacao_integracao")).toInt() != 0 ? toffline : tonline;
    // Copied before finish() closes the cursor it is read from.
    const QVariant idLinha = linha.value(QStringLiteral("id_linha_producao"));
    linha.sqlQuery().finish();

    Query &contingencia = FDM->Q_RizuvediDuv_Contingencia;
    contingencia.bind(QStringLiteral("id_linha_producao"), idLinha).exec();
    FidRizuvediDUVContingencia = contingencia.next() ? contingencia.value(0) : QVariant();
    // A missing or null contingency id becomes 0, the value the log entry then receives.
    if (FidRizuvediDUVContingencia.isNull())
        FidRizuvediDUVContingencia = 0;
    contingencia.sqlQuery().finish();

    if (!buscaRecurso(QStringLiteral("PesagemAbate")))
        return resultado;

    QString resposta;
    QString identificador;
    if (operacao == tInsere) {
        auto linhas = [&](Query &q) {
            q.bind(QStringLiteral("id_lote_abate"), lote).exec();
            return lerRegistros(q);
        };
        // cnpj: the first 20 digits of the company's tax number.
        TRegistros cnpj;
        for (const QSqlRecord &empresa : linhas(FDM->q_lote_abate_cnpj)) {
            QSqlRecord registro;
            QSqlField campo(QStringLiteral("cnpj"), QMetaType(QMetaType::QString));
            const QVariant cgc = empresa.value(0);
            // Separators are stripped, so "12.345.678/0001-90" becomes "12345678000190". A null
            // number leaves the field null, and that company is written as {}.
            if (!cgc.isNull()) {
                QString digitos;
                for (const QChar c : cgc.toString())
                    if (c.isDigit())
                        digitos += c;
                campo.setValue(digitos.left(20));
            }
            registro.append(campo);
            cnpj << registro;
        }
        const TRegistros pesagens = linhas(FDM->q_carcaca_pesagem);
        const TRegistros loteAbate = linhas(FDM->q_carcaca_pesagem_lote);
        resultado.jsonEnvio = corpoPesagens(cnpj, loteAbate, pesagens);
        // The body is stored in the result before this test, so offline calls log what would have
        // been sent.
        if (FModoOperacao == tonline)
            resposta = envia(resultado.jsonEnvio, "PUT");
        identificador = QStringLiteral("enviarPesagensAbate (id_lote_abate)");
    } else {
        TObjetoJSON corpo;
        // The withdrawal carries only the lot id: lot 123 gives {"id_lote_abate":123}.
        corpo.adiciona(QStringLiteral("id_lote_abate"), lote);
        resultado.jsonEnvio = corpo.texto();
        if (FModoOperacao == tonline)
            resposta = envia(resultado.jsonEnvio, "POST");
        identificador = QStringLiteral("excluirPesagensAbate (id_lote_abate)");
    }
    // envia has already consumed the client when online; offline, the one made by buscaRecurso is
    // still here and is dropped.
    FHttpClient.reset();

    interpreta(resultado, resposta);
    // Logged before the throw below, so failed calls leave an entry too.
    FDataBase->routines().inserirLog(FServicoIdRecurso, identificador, QString::number(lote), resultado.situacaoIntegracao,
                                     resultado.jsonEnvio, resultado.jsonRetorno,
                                     resultado.mensagemRetorno, FResolve, FidRizuvediDUVContingencia.toDouble());
    // Raises only when there is a message. A failure without one, such as a blank answer, reaches
    // the caller as result false.
    if (!resultado.result && !resultado.mensagemRetorno.isEmpty())
        throw ModuleError(resultado.mensagemRetorno);
    return resultado;
}
