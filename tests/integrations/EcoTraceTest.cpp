/*
 * Runs TFMXEcoTrace against a local HTTP peer and a test database, and checks the requests sent,
 * the value returned and the rows written to the log table. SetUp registers a company, the API and
 * its resources, with addresses that point to the peer. A test then chooses the replies through
 * servico or setTratador, calls an operation, and reads peer.pedidos() and log(). An operation
 * authenticates first and carries the token into its own request, so one successful attempt
 * appears as two requests.
 */
#include "DatabaseTest.h"
#include "IntegrationsTestSupport.h"
#include "LocalHttpPeer.h"
#include "ModuleError.h"
#include "TClienteHttp.h"
#include "TFMXAutenticacao.h"
#include "TFMXEcoTrace.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace {

using Pedido = LocalHttpPeer::Pedido;
using Resposta = LocalHttpPeer::Resposta;

// One log row as text. An empty recurso means the column was null, and temData keeps only whether
// datahora was filled, because the time itself changes with each run.
struct LinhaLog
{
    QString recurso, identificador, chave, situacao, envio, retorno, mensagem;
    bool temData = false;
};

// The cnpj is the company's cgc from SetUp with the punctuation removed: 12.345.678/0001-90
// becomes 12345678000190. The other two values come from the usuario and senha columns of
// integracao_api.
const QByteArray corpoAutenticacao = R"({"cnpj":"12345678000190","email":"balanca@frigorifico.test","password":"S3gr3d0!x"})";

} // namespace

class EcoTraceTest : private AplicacaoQt, public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        exec("INSERT INTO zepra_fis.empresa (codigo_empresa, nome, cgc) VALUES (?, ?, ?)", {1, "Frigorífico", "12.345.678/0001-90"});
        cadastraApi(peer.url());
        // The client is a member and so is built before SetUp runs; the company and the database
        // have to be handed to it here, before a test uses it.
        cliente.setCodigoEmpresaAutenticacao(1);
        cliente.setDataBaseNameLog(dataModule.get());
        cliente.setIdentificador(QStringLiteral("Lote 9-3 - Banda 1 - Sequência 15"));
    }

    // Replaces the whole registration, so a test can call it again to move the client to another
    // address. Resources are deleted before the API row they refer to.
    void cadastraApi(const QString &url)
    {
        exec("DELETE FROM zepra_mat.integracao_recurso");
        exec("DELETE FROM zepra_mat.integracao_api");
        exec("INSERT INTO zepra_mat.integracao_api (id_integracao_api, nome, usuario, senha, url) VALUES (?, ?, ?, ?, ?)",
             {1, "ECOTRACE", "balanca@frigorifico.test", senhaFixture(), url});
        // Ids follow the order of the list below: AtualizaPeso 10, AtualizaPesoResgate 11,
        // CancelaPeso 12, SolicitaCodigoBarras 13, CancelaPesoMorto 14. The tests compare these
        // numbers with the log, so new names belong at the end.
        int id = 10;
        for (const char *recurso : {"AtualizaPeso", "AtualizaPesoResgate", "CancelaPeso", "SolicitaCodigoBarras", "CancelaPesoMorto"})
            exec("INSERT INTO zepra_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure) "
                 "VALUES (?, 1, ?, ?)",
                 {id++, recurso, QStringLiteral("  %1/Ecotrace/%2  ").arg(url, QLatin1String(recurso))});
    }

    // The service: authentication answers a token, every other request as told.
    void servico(std::function<Resposta(const Pedido &)> operacao)
    {
        // The peer keeps this handler after servico has returned, so operacao is captured by
        // value.
        peer.setTratador([operacao](const Pedido &p) {
            if (p.caminho == "/Ecotrace/Autenticacao")
                return Resposta{200, R"({"token":"tok-77"})"};
            return operacao(p);
        });
    }

    // Rows of the log; unless told otherwise, none may hold the password.
    QList<LinhaLog> log(bool semSenha = true)
    {
        QSqlQuery q(database->db());
        // Sorting by id puts the rows in the order they were written, which the tests rely on when
        // they index the list.
        q.exec("SELECT id_integracao_recurso, identificador, chave, situacao, json_envio, json_retorno, mensagem_retorno, datahora "
               "FROM zepra_mat.integracao_log_ecotrace ORDER BY id_integracao_log_ecotrace");
        QList<LinhaLog> linhas;
        while (q.next()) {
            // A null resource id would turn into 0 through toLongLong, so it is mapped to an empty
            // string first.
            LinhaLog l{q.value(0).isNull() ? QString() : QString::number(q.value(0).toLongLong()),
                       q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                       q.value(5).toString(), q.value(6).toString(), !q.value(7).isNull()};
            // When semSenha is false the condition is false from the start and the check passes. A
            // failed check does not stop the loop, so the remaining texts and rows are still
            // examined.
            for (const QString &texto : {l.identificador, l.envio, l.retorno, l.mensagem})
                EXPECT_FALSE(semSenha && texto.contains(senhaFixture())) << texto.toStdString();
            linhas << l;
        }
        return linhas;
    }

    // One row that serves AtualizaPeso, AtualizaPesoResgate and CancelaPeso alike: each body takes
    // only the columns its field list names. The first leaves out the lot, the last leaves out the
    // weight.
    static TRegistros pesoLado1()
    {
        return {registro({{"DATA_ABATE", QDateTime(QDate(2026, 3, 2), QTime(0, 0))},
                          {"SEQUENCIA", 15},
                          {"CARCACA", 1},
                          {"PESO", 123.5},
                          {"ID_LOTE_ECOTRACE", "9-3"}})};
    }

    // Declared before the client, so it is built first and destroyed last; the client never
    // outlives the server it talks to.
    LocalHttpPeer peer;
    TFMXEcoTrace cliente;
};

TEST_P(EcoTraceTest, WeightUpdateSendsTheExactRequestsAndLogsTheExchange)
{
    servico([](const Pedido &) { return Resposta{200, R"({"success":true,"msg":"Peso atualizado"})"}; });

    EXPECT_TRUE(cliente.AtualizaPesoEcotraceMETODO(pesoLado1()));

    // One authentication and one operation. ASSERT is needed because the lines below index the
    // list.
    ASSERT_EQ(peer.pedidos().size(), 2);
    const Pedido &autenticacao = peer.pedidos()[0];
    EXPECT_EQ(autenticacao.metodo, "POST");
    EXPECT_EQ(autenticacao.caminho, "/Ecotrace/Autenticacao");
    EXPECT_EQ(autenticacao.corpo, corpoAutenticacao);
    EXPECT_EQ(autenticacao.cabecalhos.value("cache-control"), "no-cache");
    EXPECT_EQ(autenticacao.cabecalhos.value("content-type"), "application/json");

    const Pedido &peso = peer.pedidos()[1];
    EXPECT_EQ(peso.metodo, "POST"); // reuses the method of the authentication
    EXPECT_EQ(peso.caminho, "/Ecotrace/AtualizaPeso");
    // The row also holds ID_LOTE_ECOTRACE, but this operation does not send it.
    EXPECT_EQ(peso.corpo, R"({"in_dt_abate":"2026-03-02","in_nr_sequencial":15,"in_nr_banda":1,"in_peso":123.5})");
    EXPECT_EQ(peso.cabecalhos.value("x-access-token"), "tok-77");
    EXPECT_EQ(peso.cabecalhos.value("cache-control"), "no-cache");
    EXPECT_EQ(peso.cabecalhos.value("content-type"), "application/json");

    const auto linhas = log();
    ASSERT_EQ(linhas.size(), 1);
    // Both recurso and chave hold the id that cadastraApi gave to AtualizaPeso.
    EXPECT_EQ(linhas[0].recurso, "10");
    EXPECT_EQ(linhas[0].chave, "10");
    EXPECT_EQ(linhas[0].identificador, "Lote 9-3 - Banda 1 - Sequência 15");
    EXPECT_EQ(linhas[0].situacao, "Executada");
    // The log must hold the very text that went over the wire, not a rebuilt one.
    EXPECT_EQ(linhas[0].envio.toUtf8(), peso.corpo);
    EXPECT_EQ(linhas[0].retorno, R"({"success":true,"msg":"Peso atualizado"})");
    // Taken from the msg key of the reply, while json_retorno keeps the whole reply.
    EXPECT_EQ(linhas[0].mensagem, "Peso atualizado");
    EXPECT_TRUE(linhas[0].temData);
}

// A reply from the service together with what the operation must return and log for it. The field
// nome labels the round in failure output.
struct RespostaRuim
{
    const char *nome;
    int status;
    QByteArray corpo;
    bool resultado;        // what the operation returns
    int linhasLog;         // one per attempt
    QString mensagemLog;   // mensagem_retorno of each row
    bool retornoVazio;     // json_retorno empty (not JSON)
};

TEST_P(EcoTraceTest, BadRepliesAreLoggedAsFailures)
{
    // The HTTP status decides about retries. A 200 is final: the call returns true and logs one
    // row, even when the content reports a failure. A 400 or 500 is tried three times, logs three
    // rows and returns false. The message comes from the error, message or code value, so code 42
    // gives the text 42; a reply that is not JSON is used whole, and json_retorno stays empty.
    const QList<RespostaRuim> casos{
        {"error sem msg", 200, R"({"error":"Lote inexistente"})", true, 1, "Lote inexistente", false},
        {"nao JSON", 200, "<html>erro</html>", true, 1, "<html>erro</html>", true},
        {"HTTP 500", 500, R"({"message":"Falha interna"})", false, 3, "Falha interna", false},
        // The answer of a call other than the authentication is logged as it is.
        {"HTTP 500 que repete a senha", 500, R"({"error":"senha S3gr3d0!x recusada"})", false, 3, "senha S3gr3d0!x recusada", false},
        {"HTTP 400 sem texto", 400, R"({"code":42})", false, 3, "42", false},
    };
    for (const RespostaRuim &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Removes the rows of the previous round, so that the count below belongs to this case
        // alone.
        exec("DELETE FROM zepra_mat.integracao_log_ecotrace");
        // The captured reference stays valid during the call because casos lives until the test
        // ends; each round installs a new handler.
        servico([&](const Pedido &) { return Resposta{caso.status, caso.corpo}; });
        EXPECT_EQ(cliente.CancelaPesoEcotraceMETODO(pesoLado1()), caso.resultado);
        const auto linhas = log(false);
        ASSERT_EQ(linhas.size(), caso.linhasLog);
        for (const LinhaLog &l : linhas) {
            EXPECT_EQ(l.situacao, "Falha na Execução");
            EXPECT_EQ(l.mensagem, caso.mensagemLog);
            // The id of CancelaPeso, third in the list of cadastraApi.
            EXPECT_EQ(l.recurso, "12");
            EXPECT_EQ(l.envio, R"({"in_dt_abate":"2026-03-02","in_nr_sequencial":15,"in_nr_banda":1,"in_nr_lote_abate":"9-3"})");
            EXPECT_EQ(l.retorno.isEmpty(), caso.retornoVazio);
        }
    }
}

TEST_P(EcoTraceTest, ServerThatNeverAnswersTimesOutThreeTimes)
{
    // The false in the third place makes the peer leave the request without an answer.
    // Authentication is still answered by servico, so it is the operation itself that times out.
    servico([](const Pedido &) { return Resposta{200, {}, false}; });
    // These are the limits the client starts with, in milliseconds, read before the test shortens
    // one of them.
    EXPECT_EQ(cliente.RestClient().readTimeout(), 1000);
    EXPECT_EQ(cliente.RestClient().connectTimeout(), 1000);
    // Shorter than the one second of the field, to keep the test quick.
    cliente.RestClient().setReadTimeout(150);

    EXPECT_FALSE(cliente.AtualizaPesoResgateEcotraceMETODO(pesoLado1()));
    // Each of the three attempts authenticates again before it sends the weight: 3 x 2 = 6
    // requests.
    EXPECT_EQ(peer.pedidos().size(), 6);
    const auto linhas = log();
    ASSERT_EQ(linhas.size(), 3);
    for (const LinhaLog &l : linhas) {
        EXPECT_EQ(l.situacao, "Falha na Execução");
        EXPECT_EQ(l.mensagem, "Read timed out.");
        // No reply arrived, so the client builds this JSON itself, in the same compact form as
        // MontaErroJSON.
        EXPECT_EQ(l.retorno, R"({"msg":"Read timed out.","success":false})");
        EXPECT_TRUE(l.envio.endsWith(QStringLiteral(",\"in_nr_lote_abate\":\"9-3\"}")));
    }
}

TEST_P(EcoTraceTest, AuthenticationTimesOutAfterOneSecond)
{
    // Set directly instead of through servico, which would answer the authentication with a token.
    peer.setTratador([](const Pedido &) { return Resposta{200, {}, false}; });
    try {
        // This form of the authentication raises instead of returning a result, and puts its own
        // prefix before the transport's message.
        cliente.AutenticacaoExceptionEcoTraceMETODO();
        FAIL() << "the authentication should have timed out";
    } catch (const ModuleError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Autenticação falhou: Read timed out."));
    }
}

TEST_P(EcoTraceTest, AnAuthenticationErrorThatEchoesThePasswordIsReduced)
{
    // Authentication is refused here, so the error text must come from the 401 reply and not from
    // the operation's branch below.
    peer.setTratador([](const Pedido &p) {
        if (p.caminho == "/Ecotrace/Autenticacao")
            return Resposta{401, R"({"error":"senha S3gr3d0!x recusada em 2026"})"};
        return Resposta{200, R"({"success":true,"msg":"ok"})"};
    });
    EXPECT_FALSE(cliente.CancelaPesoEcotraceMETODO(pesoLado1()));
    const auto linhas = log(); // none holds the password
    // A failed authentication counts as a failed attempt of the operation, so it too is repeated
    // three times.
    ASSERT_EQ(linhas.size(), 3);
    for (const LinhaLog &l : linhas) {
        // Only the secret is replaced; the words around it and the number 2026 stay, so the
        // message can still be used for diagnosis.
        EXPECT_EQ(l.mensagem, "senha ****** recusada em 2026");
        // The request body of the call is logged as it is.
        EXPECT_EQ(l.envio, R"({"in_dt_abate":"2026-03-02","in_nr_sequencial":15,"in_nr_banda":1,"in_nr_lote_abate":"9-3"})");
    }
}

TEST_P(EcoTraceTest, RefusedConnectionIsAServerNotFound)
{
    // Registers an address on a port where nothing listens, so the connection is refused at once
    // and no time limit has to pass.
    cadastraApi(QStringLiteral("http://127.0.0.1:%1").arg(LocalHttpPeer::portaFechada()));

    EXPECT_FALSE(cliente.AtualizaPesoEcotraceMETODO(pesoLado1()));
    auto linhas = log();
    // Here the operation logs the failure, one row per attempt, with the prefix that the raising
    // form of the authentication adds.
    ASSERT_EQ(linhas.size(), 3);
    for (const LinhaLog &l : linhas)
        EXPECT_EQ(l.mensagem, "Autenticação falhou: Socket Error - Servidor não Localizado");

    // The first authentication form logs each of its three attempts itself.
    exec("DELETE FROM zepra_mat.integracao_log_ecotrace");
    // The empty dataset does not matter: authentication fails first, and the rows below speak of
    // that and not of a missing body.
    EXPECT_FALSE(cliente.CancelaPesoMortoEcotraceMETODO({}));
    linhas = log();
    ASSERT_EQ(linhas.size(), 3);
    for (const LinhaLog &l : linhas) {
        EXPECT_EQ(l.envio, "Não foi possível autenticar o serviço. Verifique as credenciais cadastradas. ");
        // This text has a space after each colon, unlike the compact JSON logged for a timeout, so
        // the two are not interchangeable in a comparison.
        EXPECT_EQ(l.retorno, R"({"msg": "Socket Error - Servidor não Localizado", "success": false})");
        EXPECT_EQ(l.recurso, "14");
    }
}

TEST_P(EcoTraceTest, MissingResourceOrAddressRaisesAndSendsNothing)
{
    // Only this resource is removed; the API row stays, so the error is about the resource and not
    // about the credentials.
    exec("DELETE FROM zepra_mat.integracao_recurso WHERE nome_recurso = 'CancelaPeso'");
    try {
        // The resource is looked up before the authentication is sent: the peer sees no request at
        // all, as checked at the end of the test.
        cliente.CancelaPesoEcotraceMETODO(pesoLado1());
        FAIL() << "a missing resource must raise";
    } catch (const ModuleError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("CancelaPeso , Recurso não encontrado/não cadastrado"));
    }
    // An address made of spaces counts as not filled in.
    exec("UPDATE zepra_mat.integracao_api SET url = '  '");
    try {
        // The constructor itself makes the check. The name is given in lower case and appears in
        // upper case in the message.
        TFMXAutenticacao credenciais(*dataModule, 0, QStringLiteral("ecotrace"), 1);
        FAIL() << "a missing address must raise";
    } catch (const ModuleError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Atenção! URL não informada na API ECOTRACE"));
    }
    // Configuration errors reach the caller as exceptions only: they cause no request, no retry
    // and no log row.
    EXPECT_TRUE(peer.pedidos().isEmpty());
    EXPECT_TRUE(log().isEmpty());
}

TEST_P(EcoTraceTest, EmptyDatasetLogsTheBodyFailureOnce)
{
    // Without a row there is no body, so the operation stops before authenticating. Repeating
    // could not help, and a single row is logged instead of three.
    EXPECT_FALSE(cliente.AtualizaPesoEcotraceMETODO({}));
    EXPECT_TRUE(peer.pedidos().isEmpty());
    const auto linhas = log();
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].envio, "Problema com a geração do JSON em AtualizaPesoResgateMETODO");
    EXPECT_EQ(linhas[0].mensagem, "Não foi possível gerar o JSON em AtualizaPesoResgateMETODO.");
}

TEST_P(EcoTraceTest, BarCodesAreRequestedStoredAndLogged)
{
    servico([](const Pedido &p) {
        // The side is the last query parameter, which lets one handler give a different answer for
        // each side.
        const bool lado1 = p.consulta.endsWith("in_nr_lado=1");
        // Side 2 leaves out the seal type and the weights, to show what is stored for missing
        // values.
        const QByteArray dados = lado1 ? R"({"dt_abate":"2026-03-02T00:00:00.000Z","cod_barra":"7891","nr_sequencial":15,)"
                                         R"("nr_lote_abate":"9-3","tipo_selo":"A","pesoVivo":480.5,"pesoCarcaca":123.5,)"
                                         R"("pesoPagadoria":120,"nr_lado":1})"
                                       : R"({"dt_abate":"2026-03-02T00:00:00.000Z","cod_barra":"7892","nr_sequencial":15,)"
                                         R"("nr_lote_abate":"9-3","nr_lado":2})";
        // The bar code data travels as JSON text inside the msg string, so the client has to parse
        // twice: first the reply, then the content of msg.
        QJsonObject resposta{{"success", true}, {"msg", QString::fromUtf8(dados)}};
        return Resposta{200, QJsonDocument(resposta).toJson(QJsonDocument::Compact)};
    });
    // Two sides of the same carcass: they share id_carcaca_pesagem and differ in nr_lado, and each
    // becomes one row in the table.
    const TRegistros lados{
        registro({{"dt_abate", QDate(2026, 3, 2)}, {"nr_sequencial", 15}, {"nr_lote_abate", "9-3"}, {"nr_lado", 1}, {"id_carcaca_pesagem", 501}}),
        registro({{"dt_abate", QDate(2026, 3, 2)}, {"nr_sequencial", 15}, {"nr_lote_abate", "9-3"}, {"nr_lado", 2}, {"id_carcaca_pesagem", 501}}),
    };

    EXPECT_TRUE(cliente.SolicitaCodigoBarrasEcotraceMETODO(lados));

    // Each side authenticates and then asks for its code, 2 x 2 = 4 requests, so index 1 is the
    // request for side 1.
    ASSERT_EQ(peer.pedidos().size(), 4);
    EXPECT_EQ(peer.pedidos()[1].metodo, "GET");
    EXPECT_EQ(peer.pedidos()[1].caminho, "/Ecotrace/SolicitaCodigoBarras");
    // The values go in the query string, not in a body. The id_carcaca_pesagem is not sent; it
    // only links the stored row to the weighing.
    EXPECT_EQ(peer.pedidos()[1].consulta, "in_dt_abate=2026-03-02&in_nr_sequencial=15&in_nr_lote_abate=9-3&in_nr_lado=1");
    EXPECT_EQ(peer.pedidos()[1].cabecalhos.value("x-access-token"), "tok-77");

    QSqlQuery q(database->db());
    q.exec("SELECT codigo_barra, data_abate, sequencial, numero_lote_abate, tipo_selo, peso_vivo, peso_carcaca, "
           "peso_pagadoria, numero_lado FROM zepra_pec.carcaca_pesagem_ecotrace WHERE id_carcaca_pesagem = 501 "
           "ORDER BY numero_lado");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "7891");
    EXPECT_EQ(Dialect::toDateTime(q.value(1)).date(), QDate(2026, 3, 2));
    EXPECT_EQ(q.value(2).toInt(), 15);
    EXPECT_EQ(q.value(3).toString(), "9-3");
    EXPECT_EQ(q.value(4).toString(), "A");
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 480.5);
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 123.5);
    EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 120.0);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "7892");
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 0.0); // no "pesoCarcaca": 0
    // A missing live weight is stored as null, whereas the missing carcass weight above became 0.
    EXPECT_TRUE(q.value(5).isNull());
    EXPECT_EQ(q.value(8).toInt(), 2);

    const auto linhas = log();
    ASSERT_EQ(linhas.size(), 2);
    // This operation builds the identifier from each row, so the one set in SetUp does not appear.
    EXPECT_EQ(linhas[0].identificador, "Sequência: 15 Banda: 1 Lote: 9-3");
    EXPECT_EQ(linhas[1].identificador, "Sequência: 15 Banda: 2 Lote: 9-3");
    EXPECT_EQ(linhas[0].envio, "in_dt_abate=2026-03-02&in_nr_sequencial=15&in_nr_lote_abate=9-3&in_nr_lado=1");
    // Since msg holds data here and not a message, a fixed text is logged in its place.
    EXPECT_EQ(linhas[0].mensagem, "Código Solicitado com Sucesso");
    EXPECT_EQ(linhas[0].situacao, "Executada");
}

TEST_P(EcoTraceTest, BodiesFromQueryRowsOnEveryDatabase)
{
    // The time 14:30 is stored on purpose: the body must contain the date alone.
    exec("INSERT INTO zepra_pec.carcaca_pesagem_ecotrace (id_carcaca_pesagem, numero_lado, data_abate, sequencial, peso_carcaca, "
         "numero_lote_abate) VALUES (?, ?, ?, ?, ?, ?)",
         {77, 1, QDateTime(QDate(2026, 3, 2), QTime(14, 30)), 15, 123.5, "9-3"});
    // The aliases are the column names that the field list looks up. Databases differ in the case
    // of unquoted aliases and in the types they return for numbers and dates, which rows made by
    // registro cannot show.
    Query q(*dataModule, QStringLiteral("SELECT data_abate AS DATA_ABATE, sequencial AS SEQUENCIA, numero_lado AS CARCACA, "
                                        "peso_carcaca AS PESO, numero_lote_abate AS ID_LOTE_ECOTRACE "
                                        "FROM zepra_pec.carcaca_pesagem_ecotrace WHERE id_carcaca_pesagem = :id"));
    q.bind(QStringLiteral("id"), 77).exec();
    const TRegistros linhas = lerRegistros(q);
    ASSERT_EQ(linhas.size(), 1);
    // The same text is expected on every database, whatever types the driver delivered.
    EXPECT_EQ(TFMXEcoTrace::MontaJSONRegistro(linhas[0], TListaDeDadosParaJSON::AtualizaPesoResgate()),
              QStringLiteral(R"({"in_dt_abate":"2026-03-02","in_nr_sequencial":15,"in_nr_banda":1,"in_peso":123.5,"in_nr_lote_abate":"9-3"})"));
}

// Tests written with TEST_P run only once the suite is instantiated, which this line does.
ZEPRA_ON_ALL_DATABASES(EcoTraceTest);
