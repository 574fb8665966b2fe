/*
 * Runs tRizuvediDuv against a local HTTP peer and a test database, and checks the request, the
 * returned TResultado and the rows of integracao_log. SetUp stores one lot with its production
 * line, purchase order and two weighings; integrarPesagensAbate turns these into the body. A test
 * changes the registration, the line or the peer's reply first and creates the client afterwards,
 * because the constructor already reads the address. Failures can show up twice, as a log row and
 * as a ModuleError.
 */
#include "DatabaseTest.h"
#include "IntegrationsTestSupport.h"
#include "LocalHttpPeer.h"
#include "ModuleError.h"
#include "tRizuvediDuv.h"

#include <QDate>
#include <QSqlQuery>

namespace {

using Pedido = LocalHttpPeer::Pedido;
using Resposta = LocalHttpPeer::Resposta;

// One row of integracao_log. The -1 defaults differ from the 0 and 5 that the tests expect, so a
// field that was not filled cannot pass for a real value.
struct EntradaLog
{
    QString recurso, identificador, chave, situacao, envio, retorno, mensagem;
    int resolve = -1;
    qlonglong contingencia = -1;
};

// The lot is stored with midnight as its time, while this value says 6:30; the lot is still found,
// so only the day counts.
const QDateTime diaAbate(QDate(2026, 3, 2), QTime(6, 30));

} // namespace

class RizuvediDuvTest : private AplicacaoQt, public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        exec("INSERT INTO zepra_fis.empresa (codigo_empresa, nome, cgc) VALUES (?, ?, ?)", {1, "Frigorífico", "12.345.678/0001-90"});
        exec("INSERT INTO zepra_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, utiliza_integ_api_dravinor, "
             "modo_operacao_integracao) VALUES (3, 1, 'Bovinos', 1, 0)");
        exec("INSERT INTO zepra_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao, "
             "id_ordem_compra_integracao) VALUES (40, 1, 3, 'OC-9')");
        exec("INSERT INTO zepra_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, data, sequencia, data_encerramento, "
             "usuario_encerramento) VALUES (?, ?, ?, ?, ?, ?)",
             {7, 40, QDateTime(QDate(2026, 3, 2), QTime(0, 0)), 3, QDateTime(QDate(2026, 3, 2), QTime(17, 0, 1)), "OPERADOR"});
        exec("INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1, peso2, tara, "
             "origem, modificado, nome_terminal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {501, 7, 1, 2, 123.5, 120.0, 2.5, "B", 0, "BALANCA1"});
        // The second weighing has no tare, so its object in the body must lack the tara key.
        exec("INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1, peso2, tara, "
             "origem, modificado, nome_terminal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {502, 7, 3, 4, 101.25, 99.0, QVariant(), "B", 1, "BALANCA1"});
        // The address holds only host and port; the path comes from the resource row.
        cadastraApi(QStringLiteral("http://127.0.0.1:%1").arg(peer.porta()));
    }

    // Replaces the API row and its resource, so that a test can point the client elsewhere. It
    // must be called before the client is created.
    void cadastraApi(const QString &url)
    {
        exec("DELETE FROM zepra_mat.integracao_recurso");
        exec("DELETE FROM zepra_mat.integracao_api");
        exec("INSERT INTO zepra_mat.integracao_api (id_integracao_api, nome, usuario, senha, url) VALUES (?, ?, ?, ?, ?)",
             {2, "RIZUVEDIDUV", "erp-api", senhaFixture(), url});
        exec("INSERT INTO zepra_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure) "
             "VALUES (21, 2, 'PesagemAbate', '/api/v1/pesagens-abate')");
    }

    // Rows of the log; unless told otherwise, none may hold the password.
    QList<EntradaLog> log(bool semSenha = true)
    {
        QSqlQuery q(database->db());
        q.exec("SELECT id_integracao_recurso, identificador, chave, situacao, json_envio, json_retorno, mensagem_retorno, "
               "resolve_pendencia, id_rizuvediduv_contingencia FROM zepra_mat.integracao_log ORDER BY id_integracao_log");
        QList<EntradaLog> linhas;
        while (q.next()) {
            // A null contingency id reads as 0 here, since toLongLong turns null into 0.
            EntradaLog l{QString::number(q.value(0).toLongLong()), q.value(1).toString(), q.value(2).toString(),
                         q.value(3).toString(), q.value(4).toString(), q.value(5).toString(), q.value(6).toString(),
                         q.value(7).toInt(), q.value(8).toLongLong()};
            for (const QString &texto : {l.envio, l.retorno, l.mensagem})
                EXPECT_FALSE(semSenha && texto.contains(senhaFixture())) << texto.toStdString();
            linhas << l;
        }
        return linhas;
    }

    LocalHttpPeer peer;
};

TEST_P(RizuvediDuvTest, ClosingReportsTheWeighingsThroughTheConfiguredProxy)
{
    exec("INSERT INTO zepra_pcp.rizuvediduv_contingencia (id_rizuvediduv_contingencia, id_linha_producao, data_inicio) "
         "VALUES (5, 3, ?)", {QDateTime(QDate(2026, 3, 1), QTime(8, 0))});
    peer.setTratador([](const Pedido &) { return Resposta{200, R"({"result":1,"status":"OK"})"}; });
    tRizuvediDuv cliente(*dataModule);
    // The constructor splits the registered address into host and port.
    EXPECT_EQ(cliente.Host(), "http://127.0.0.1");
    EXPECT_EQ(cliente.Porta(), peer.porta());

    const TResultado r = cliente.integrarPesagensAbate(7, diaAbate, tInsere);

    // The expected body, in exact key order. The cnpj is reduced to its digits, whole doubles lose
    // their fraction (120.0 becomes 120), and weighing 502 has no tara because the column is null.
    const QString corpo =
        QStringLiteral(R"({"cnpj":[{"cnpj":"12345678000190"}],)"
                       R"("lote_abate":[{"id_ordem_compra_integracao":"OC-9","id_lote_abate":7,)"
                       R"("data_encerramento":"2026-03-02 17:00:01","usuario_encerramento":"OPERADOR"}],)"
                       R"("carcaca_pesagem":[)"
                       R"({"id_carcaca_pesagem":501,"carcaca1":1,"carcaca2":2,"peso1":123.5,"peso2":120,"id_lote_abate":7,)"
                       R"("origem":"B","modificado":0,"tara":2.5,"nome_terminal":"BALANCA1"},)"
                       R"({"id_carcaca_pesagem":502,"carcaca1":3,"carcaca2":4,"peso1":101.25,"peso2":99,"id_lote_abate":7,)"
                       R"("origem":"B","modificado":1,"nome_terminal":"BALANCA1"}]})");
    EXPECT_TRUE(r.result);
    EXPECT_EQ(r.jsonEnvio, corpo);
    EXPECT_EQ(r.jsonRetorno, R"({"result":1,"status":"OK"})");
    EXPECT_EQ(r.mensagemRetorno, "OK");
    EXPECT_EQ(r.situacaoIntegracao, "Executada");

    ASSERT_EQ(peer.pedidos().size(), 1);
    const Pedido &p = peer.pedidos()[0];
    // Sending a closed lot uses PUT; withdrawing one uses POST, as the next test shows.
    EXPECT_EQ(p.metodo, "PUT");
    // Sent to the configured host and port as a proxy: the request names
    // the host and the resource path, without the port.
    EXPECT_EQ(p.alvo, "http://127.0.0.1/api/v1/pesagens-abate");
    EXPECT_EQ(p.cabecalhos.value("content-type"), "application/json");
    // Basic authentication: user and password from integracao_api, joined by a colon and encoded
    // in Base64.
    EXPECT_EQ(p.cabecalhos.value("authorization"), "Basic " + QByteArray("erp-api:S3gr3d0!x").toBase64());
    EXPECT_EQ(QString::fromUtf8(p.corpo), corpo);

    const auto linhas = log();
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].recurso, "21");
    // The identifier names the operation and the kind of key, and chave then holds the key's
    // value, the lot id.
    EXPECT_EQ(linhas[0].identificador, "enviarPesagensAbate (id_lote_abate)");
    EXPECT_EQ(linhas[0].chave, "7");
    EXPECT_EQ(linhas[0].situacao, "Executada");
    EXPECT_EQ(linhas[0].envio, corpo);
    EXPECT_EQ(linhas[0].mensagem, "OK");
    EXPECT_EQ(linhas[0].resolve, 0);
    EXPECT_EQ(linhas[0].contingencia, 5);
}

TEST_P(RizuvediDuvTest, ReopeningWithdrawsTheLot)
{
    peer.setTratador([](const Pedido &) { return Resposta{200, R"({"result":1,"status":"Removido"})"}; });
    tRizuvediDuv cliente(*dataModule);
    // The value tDelete selects the withdrawal, which sends the lot id alone, without weighings or
    // company.
    const TResultado r = cliente.integrarPesagensAbate(7, diaAbate, tDelete);
    EXPECT_TRUE(r.result);
    ASSERT_EQ(peer.pedidos().size(), 1);
    EXPECT_EQ(peer.pedidos()[0].metodo, "POST");
    EXPECT_EQ(peer.pedidos()[0].corpo, R"({"id_lote_abate":7})");
    const auto linhas = log();
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].identificador, "excluirPesagensAbate (id_lote_abate)");
    EXPECT_EQ(linhas[0].envio, R"({"id_lote_abate":7})");
    // This test creates no contingency for the line, so the id reads as 0.
    EXPECT_EQ(linhas[0].contingencia, 0);
}

// A reply and the error text it must lead to. The same text is expected in the exception and in
// the log row.
struct Falha
{
    const char *nome;
    int status;
    QByteArray resposta;
    QString mensagem; // the exception's text; empty: none raised
};

TEST_P(RizuvediDuvTest, FailedAnswersAreLoggedAndRaiseTheirMessage)
{
    // How the message is chosen: with result 0 it is the status text; without result, or when the
    // reply is not JSON, it is the whole reply. An HTTP failure joins a fixed prefix, the resource
    // path and the reply. An empty 200 reply raises nothing but still counts as a failure.
    const QList<Falha> casos{
        {"result 0", 200, R"({"result":0,"status":"Lote sem ordem de compra"})", QStringLiteral("Lote sem ordem de compra")},
        {"sem result", 200, R"({"status":"??"})", QStringLiteral(R"({"status":"??"})")},
        {"nao JSON", 200, "pagina", QStringLiteral("pagina")},
        {"HTTP 500", 500, R"({"erro":"senha S3gr3d0!x invalida"})",
         // The answer of a call other than the authentication is logged and raised as it is.
         QStringLiteral(R"(Erro na requisição/api/v1/pesagens-abate{"erro":"senha S3gr3d0!x invalida"})")},
        {"resposta vazia", 200, "", QString()},
    };
    for (const Falha &caso : casos) {
        SCOPED_TRACE(caso.nome);
        exec("DELETE FROM zepra_mat.integracao_log");
        peer.setTratador([&](const Pedido &) { return Resposta{caso.status, caso.resposta}; });
        tRizuvediDuv cliente(*dataModule);
        // Stays empty when nothing is raised, which is what the case with the empty reply expects.
        QString levantada;
        try {
            const TResultado r = cliente.integrarPesagensAbate(7, diaAbate, tInsere);
            // Reached only for the empty reply, since the other cases leave through the exception.
            EXPECT_FALSE(r.result);
            EXPECT_EQ(r.situacaoIntegracao, "Falha na Execução");
        } catch (const ModuleError &e) {
            levantada = e.message();
        }
        EXPECT_EQ(levantada, caso.mensagem) << levantada.toStdString();
        const auto linhas = log(false);
        // One row for each case: unlike the EcoTrace client, this one does not repeat a failed
        // request.
        ASSERT_EQ(linhas.size(), 1);
        EXPECT_EQ(linhas[0].situacao, "Falha na Execução");
        EXPECT_EQ(linhas[0].mensagem, caso.mensagem);
    }
}

TEST_P(RizuvediDuvTest, OfflineLineOnlyRecords)
{
    // Mode 1 makes the line work offline; SetUp stored 0.
    exec("UPDATE zepra_pcp.linha_producao SET modo_operacao_integracao = 1");
    tRizuvediDuv cliente(*dataModule);
    const TResultado r = cliente.integrarPesagensAbate(7, diaAbate, tInsere);
    // An offline report counts as success although nothing is sent, so a caller must look at
    // situacaoIntegracao to tell it from a delivered one.
    EXPECT_TRUE(r.result);
    EXPECT_EQ(r.situacaoIntegracao, "Offline");
    EXPECT_TRUE(peer.pedidos().isEmpty());
    const auto linhas = log();
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].situacao, "Offline");
    // The complete body is still built and logged, the same text that is returned to the caller.
    EXPECT_EQ(linhas[0].envio, r.jsonEnvio);
    EXPECT_TRUE(linhas[0].envio.startsWith(QStringLiteral(R"({"cnpj":[{"cnpj":"12345678000190"}],"lote_abate":)")));
}

TEST_P(RizuvediDuvTest, SkippedOrMisconfiguredReports)
{
    {
        SCOPED_TRACE("line without the API");
        // With the flag at 0 the report is skipped quietly: the result is false, and there is no
        // exception, request or log row.
        exec("UPDATE zepra_pcp.linha_producao SET utiliza_integ_api_dravinor = 0");
        tRizuvediDuv cliente(*dataModule);
        EXPECT_FALSE(cliente.integrarPesagensAbate(7, diaAbate, tInsere).result);
        // Switched on again, so that the next step depends on the day alone.
        exec("UPDATE zepra_pcp.linha_producao SET utiliza_integ_api_dravinor = 1");
        SCOPED_TRACE("other day");
        // Lot 7 is from March 2, so asking for March 3 finds nothing to report and does not raise.
        EXPECT_NO_THROW(cliente.integrarPesagensAbate(7, diaAbate.addDays(1), tInsere));
    }
    {
        SCOPED_TRACE("missing resource");
        // The API row remains, so the client can be created and the error comes only from the
        // call.
        exec("DELETE FROM zepra_mat.integracao_recurso");
        tRizuvediDuv cliente(*dataModule);
        try {
            cliente.integrarPesagensAbate(7, diaAbate, tInsere);
            FAIL() << "a missing resource must raise";
        } catch (const ModuleError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Recurso PesagemAbate não parametrizado na RizuvediDUV! Por forvor verifique"));
        }
    }
    {
        SCOPED_TRACE("missing integration");
        // A missing resource raises, but a missing integration is accepted: the client is created
        // without an address and the call does nothing.
        exec("DELETE FROM zepra_mat.integracao_api");
        tRizuvediDuv cliente(*dataModule);
        EXPECT_NO_THROW(cliente.integrarPesagensAbate(7, diaAbate, tInsere));
    }
    // Checked once for all the blocks above: none of them may send a request or write a log row.
    EXPECT_TRUE(peer.pedidos().isEmpty());
    EXPECT_TRUE(log().isEmpty());
}

TEST_P(RizuvediDuvTest, AddressWithoutPortFailsTheCreation)
{
    // The port is required, even where the protocol has a default one.
    cadastraApi(QStringLiteral("http://127.0.0.1"));
    try {
        // The exception comes from the constructor, so no client exists afterwards and no report
        // can be tried.
        tRizuvediDuv cliente(*dataModule);
        FAIL() << "an address without a port must raise";
    } catch (const ModuleError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Porta de comunicação não detectada na url RizuvediDUV\" Por favor verifique"));
    }
}

TEST_P(RizuvediDuvTest, RefusedConnectionIsLoggedAndRaised)
{
    cadastraApi(QStringLiteral("http://127.0.0.1:%1").arg(LocalHttpPeer::portaFechada()));
    tRizuvediDuv cliente(*dataModule);
    // The limit the client starts with. A refused connection fails at once, so the test does not
    // wait for it.
    EXPECT_EQ(cliente.TempoLimite(), 120000);
    try {
        cliente.integrarPesagensAbate(7, diaAbate, tDelete);
        FAIL() << "a refused connection must raise";
    } catch (const ModuleError &e) {
        // Only the fixed prefix and the path are compared; the text after them is left open.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Erro na requisição/api/v1/pesagens-abate"))) << e.what();
    }
    const auto linhas = log();
    // The failed call is logged before the exception leaves it, so the row exists although the
    // caller got no result.
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].situacao, "Falha na Execução");
}

// Runs the tests above once for each configured database; the expected bodies are the same for all
// of them.
ZEPRA_ON_ALL_DATABASES(RizuvediDuvTest);
