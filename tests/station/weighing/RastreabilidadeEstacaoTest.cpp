/*
 * Checks how RastreabilidadeEstacao reports stored weights and cancellations to an HTTP service,
 * played here by a LocalHttpPeer. SetUp stores the lot, its register rows and carcasses, then
 * registers the peer's address in the integration tables. Each test builds a station, since the
 * registration is looked up at that point, calls it, and compares two traces: the requests the
 * peer received and the rows of integracao_log_ecotrace. Requests pile up over a test, so tests
 * with several cases note the count first, while the log is emptied between cases.
 */
#include "EstacaoTest.h"
#include "LocalHttpPeer.h"
#include "RastreabilidadeEstacao.h"
#include "TClienteHttp.h"
#include "TFMXEcoTrace.h"

#include <QSqlQuery>
#include <QTimer>

#include <functional>

namespace {

using Pedido = LocalHttpPeer::Pedido;
using Resposta = LocalHttpPeer::Resposta;

// Shared by the API row, the expected authentication body and the check in log() that it does not
// show up in the logged texts.
const QString senha = QStringLiteral("Pes0#Rastreio");

// One row of the exchange log. log() fills it by position, so the order of the fields must follow
// the columns it reads.
struct LinhaLog
{
    QString identificador, situacao, envio, mensagem;
};

} // namespace

// Lot 500 (purchase order 100, lot sequence 3) has three animals in its
// slaughter register (sequences 15, 16, 17); carcass 1 took the first and
// carcass 2 the second when they were stored; carcass 3, of lot 501, has
// no register row.  The traceability service is a local peer.
class RastreabilidadeEstacaoTest : public EstacaoTest
{
protected:
    // The base fixture goes first, as the updates below need the company and the lots to exist
    // already.
    void SetUp() override
    {
        EstacaoTest::SetUp();
        // Stored with punctuation on purpose: the authentication body must carry the digits alone,
        // 12345678000190.
        exec("UPDATE zepra_fis.empresa SET cgc = '12.345.678/0001-90' WHERE codigo_empresa = 1");
        // Together with purchase order 100 this gives the lot number 100-3 expected in bodies and
        // identifiers.
        exec("UPDATE zepra_pec.lote_abate SET sequencia = 3 WHERE id_lote_abate = 500");
        // These rows must precede the carcasses, which take the next free one as they are stored.
        // Their ids are 915, 916 and 917. The time of 5:40 must not show in the bodies, which
        // carry the date only.
        for (const int sequencia : {15, 16, 17})
            exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate) "
                 "VALUES (?, 500, ?, ?)",
                 {900 + sequencia, QDateTime(dataAbate(), QTime(5, 40)), sequencia});
        insereCarcaca({.id = 1, .peso1 = 123.5, .peso2 = 118.25});
        insereCarcaca({.id = 2, .peso1 = 201, .peso2 = 199.75});
        insereCarcaca({.id = 3, .lote = 501, .peso1 = 150, .peso2 = 0});
        cadastraApi(peer.url());
        servico([](const Pedido &) { return Resposta{200, R"({"success":true,"msg":"Peso recebido"})"}; });
    }

    void cadastraApi(const QString &url)
    {
        // Resources go before the API they refer to. Emptying the tables lets a test call this
        // again with another address; note that it clears the log too.
        exec("DELETE FROM zepra_mat.integracao_log_ecotrace");
        exec("DELETE FROM zepra_mat.integracao_recurso");
        exec("DELETE FROM zepra_mat.integracao_api");
        exec("INSERT INTO zepra_mat.integracao_api (id_integracao_api, nome, usuario, senha, url) VALUES (?, ?, ?, ?, ?)",
             {1, "ECOTRACE", "balanca@frigorifico.test", senha, url});
        // The resources get ids 20, 21 and 22. The column stored_procedure holds the full address
        // of the resource, built from url and its name.
        int id = 20;
        for (const char *recurso : {"AtualizaPeso", "AtualizaPesoResgate", "CancelaPeso"})
            exec("INSERT INTO zepra_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure) "
                 "VALUES (?, 1, ?, ?)",
                 {id++, recurso, QStringLiteral("%1/Ecotrace/%2").arg(url, QLatin1String(recurso))});
    }

    // Authentication answers a token; every other request as told.
    void servico(std::function<Resposta(const Pedido &)> operacao)
    {
        // operacao is captured by value because the handler outlives this call. The fixed token
        // lets a test recognise it in the header of the next request.
        peer.setTratador([operacao](const Pedido &p) {
            if (p.caminho == "/Ecotrace/Autenticacao")
                return Resposta{200, R"({"token":"tok-31"})"};
            return operacao(p);
        });
    }

    // The requests other than the authentications, from the request
    // numbered desde.
    QList<Pedido> operacoes(qsizetype desde = 0) const
    {
        QList<Pedido> out;
        // desde is a position among all requests, authentications included, so it can be taken
        // straight from the size of peer.pedidos().
        for (qsizetype i = desde; i < peer.pedidos().size(); ++i)
            if (peer.pedidos()[i].caminho != "/Ecotrace/Autenticacao")
                out << peer.pedidos()[i];
        return out;
    }

    QList<LinhaLog> log()
    {
        QSqlQuery q(database->db());
        // Ordered by id so that the first element is the oldest exchange, which the tests rely on
        // when they index the result.
        q.exec("SELECT identificador, situacao, json_envio, mensagem_retorno FROM zepra_mat.integracao_log_ecotrace "
               "ORDER BY id_integracao_log_ecotrace");
        QList<LinhaLog> linhas;
        while (q.next()) {
            LinhaLog l{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
            // Done on every read, so each test that looks at the log also checks that the password
            // was kept out of it.
            for (const QString &texto : {l.identificador, l.envio, l.mensagem})
                EXPECT_FALSE(texto.contains(senha)) << texto.toStdString();
            linhas << l;
        }
        return linhas;
    }

    // The log holds one exchange, a success, of that identifier and body.
    void umaTrocaExecutada(const QString &identificador, const QByteArray &envio)
    {
        const auto linhas = log();
        // Protects the indexing below. A failure here leaves only this helper, not the test that
        // called it. The whole log is counted, so it must have been emptied before the exchange.
        ASSERT_EQ(linhas.size(), 1);
        EXPECT_EQ(linhas[0].identificador, identificador);
        EXPECT_EQ(linhas[0].situacao, "Executada");
        EXPECT_EQ(linhas[0].envio.toUtf8(), envio);
        EXPECT_EQ(linhas[0].mensagem, "Peso recebido");
    }

    // Brings the log and the service's answer back to their starting state between the cases of a
    // table. The API registration is left alone; cases that change it call cadastraApi as well.
    void limpa()
    {
        exec("DELETE FROM zepra_mat.integracao_log_ecotrace");
        peer.setTratador({});
        servico([](const Pedido &) { return Resposta{200, R"({"success":true,"msg":"Peso recebido"})"}; });
    }

    // A member, so it exists before SetUp asks for its url, and each test gets a new one along
    // with its fixture object.
    LocalHttpPeer peer;
};

// One weight report and what it must produce. corpo is compared byte for byte, so the order of the
// keys and the form of the numbers count: 201 is sent without decimals, 118.25 with both.
struct CasoPeso
{
    const char *nome;
    int carcaca;
    int banda;
    // Goes to the station's constructor. When true, the report must use AtualizaPesoResgate and
    // add the lot number to the body.
    bool dif;
    QByteArray caminho;
    QByteArray corpo;
    QString identificador;
};

TEST_P(RastreabilidadeEstacaoTest, ReportsTheStoredSideWithTheOperationOfTheTerminal)
{
    // Carcass 1 holds sequence 15 and carcass 2 holds 16, and the side picks peso1 or peso2.
    // Carcass 2, side 2, for instance, must give sequence 16 and weight 199.75.
    const QList<CasoPeso> casos{
        {"banda 1", 1, 1, false, "/Ecotrace/AtualizaPeso",
         R"({"in_dt_abate":"2026-03-02","in_nr_sequencial":15,"in_nr_banda":1,"in_peso":123.5})",
         QStringLiteral("Lote 100-3 - Banda 1 - Sequência 15")},
        {"banda 2", 1, 2, false, "/Ecotrace/AtualizaPeso",
         R"({"in_dt_abate":"2026-03-02","in_nr_sequencial":15,"in_nr_banda":2,"in_peso":118.25})",
         QStringLiteral("Lote 100-3 - Banda 2 - Sequência 15")},
        {"banda 1 DIF", 1, 1, true, "/Ecotrace/AtualizaPesoResgate",
         R"({"in_dt_abate":"2026-03-02","in_nr_sequencial":15,"in_nr_banda":1,"in_peso":123.5,"in_nr_lote_abate":"100-3"})",
         QStringLiteral("Lote 100-3 - Banda 1 - Sequência 15")},
        {"banda 2 DIF", 1, 2, true, "/Ecotrace/AtualizaPesoResgate",
         R"({"in_dt_abate":"2026-03-02","in_nr_sequencial":15,"in_nr_banda":2,"in_peso":118.25,"in_nr_lote_abate":"100-3"})",
         QStringLiteral("Lote 100-3 - Banda 2 - Sequência 15")},
        {"outra carcaça banda 1", 2, 1, false, "/Ecotrace/AtualizaPeso",
         R"({"in_dt_abate":"2026-03-02","in_nr_sequencial":16,"in_nr_banda":1,"in_peso":201})",
         QStringLiteral("Lote 100-3 - Banda 1 - Sequência 16")},
        {"outra carcaça banda 2 DIF", 2, 2, true, "/Ecotrace/AtualizaPesoResgate",
         R"({"in_dt_abate":"2026-03-02","in_nr_sequencial":16,"in_nr_banda":2,"in_peso":199.75,"in_nr_lote_abate":"100-3"})",
         QStringLiteral("Lote 100-3 - Banda 2 - Sequência 16")},
    };
    for (const CasoPeso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        limpa();
        // Requests of earlier cases are still in the peer's list, so this case's own start here.
        const qsizetype antes = peer.pedidos().size();
        RastreabilidadeEstacao rastreio(*dataModule, 1, caso.dif, 0);
        ASSERT_TRUE(rastreio.IntegracaoRastreabilidadeAtiva());
        ASSERT_NE(rastreio.cliente(), nullptr);

        rastreio.EnviaPesoRastreabilidade(qlonglong(caso.carcaca), caso.banda);

        // Exactly one authentication followed by one report; a repeated attempt would show up as a
        // third request.
        ASSERT_EQ(peer.pedidos().size(), antes + 2);
        const Pedido &autenticacao = peer.pedidos()[antes];
        EXPECT_EQ(autenticacao.caminho, "/Ecotrace/Autenticacao");
        EXPECT_EQ(autenticacao.corpo,
                  QByteArray(R"({"cnpj":"12345678000190","email":"balanca@frigorifico.test","password":")") +
                      senha.toUtf8() + "\"}");
        const Pedido &peso = peer.pedidos()[antes + 1];
        EXPECT_EQ(peso.metodo, "POST");
        EXPECT_EQ(peso.caminho, caso.caminho);
        EXPECT_EQ(peso.corpo, caso.corpo);
        // The token from the authentication answer must travel with the report.
        EXPECT_EQ(peso.cabecalhos.value("x-access-token"), "tok-31");

        umaTrocaExecutada(caso.identificador, caso.corpo);
    }
}

// One cancellation. The lot's values are variants because the caller passes them as its list holds
// them, in whatever type that is.
struct CasoCancela
{
    const char *nome;
    int banda;
    QVariant sequencia;
    QVariant ordemCompra;
    QVariant sequenciaLote;
    int modoClassificacaoFinal;
    QByteArray corpo;
    QString identificador;
};

TEST_P(RastreabilidadeEstacaoTest, CancelsTheReversedSideOfTheListsLot)
{
    // The lot's values as the weighing list may hold them: integers, or
    // decimals and texts as a database returns numbers.
    const QList<CasoCancela> casos{
        {"banda 1", 1, 15, 100, 3, 0,
         R"({"in_dt_abate":"2026-03-02","in_nr_sequencial":15,"in_nr_banda":1,"in_nr_lote_abate":"100-3"})",
         QStringLiteral("Lote 100-3 - Banda 1 - Sequência 15")},
        {"banda 2, números decimais", 2, 16.0, 100.0, QStringLiteral("3"), 0,
         R"({"in_dt_abate":"2026-03-02","in_nr_sequencial":16,"in_nr_banda":2,"in_nr_lote_abate":"100-3"})",
         QStringLiteral("Lote 100-3 - Banda 2 - Sequência 16")},
        {"classificação final: cancela também", 2, QStringLiteral("17"), QStringLiteral("100"), 3.0, 1,
         R"({"in_dt_abate":"2026-03-02","in_nr_sequencial":17,"in_nr_banda":2,"in_nr_lote_abate":"100-3"})",
         QStringLiteral("Lote 100-3 - Banda 2 - Sequência 17")},
        {"lote sem sequência", 1, 15, 100, QVariant(), 0,
         R"({"in_dt_abate":"2026-03-02","in_nr_sequencial":15,"in_nr_banda":1,"in_nr_lote_abate":"100-"})",
         QStringLiteral("Lote 100- - Banda 1 - Sequência 15")},
    };
    for (const CasoCancela &caso : casos) {
        SCOPED_TRACE(caso.nome);
        limpa();
        const qsizetype antes = peer.pedidos().size();
        RastreabilidadeEstacao rastreio(*dataModule, 1, false, caso.modoClassificacaoFinal);
        // Asks whether the integration is configured, not active: with final classification on, it
        // is not active, yet the cancellation must still be sent.
        ASSERT_TRUE(rastreio.IntegracaoConfigurada());

        // Works from the values passed in, not from a stored carcass: the case with sequence 17
        // uses a register row that no carcass has taken.
        rastreio.CancelaPesoRastreabilidade(caso.banda, caso.sequencia, caso.ordemCompra, caso.sequenciaLote, dataAbate());

        // Authentications are filtered out here; only the cancellation itself is counted.
        const auto enviados = operacoes(antes);
        ASSERT_EQ(enviados.size(), 1);
        EXPECT_EQ(enviados[0].metodo, "POST");
        EXPECT_EQ(enviados[0].caminho, "/Ecotrace/CancelaPeso");
        EXPECT_EQ(enviados[0].corpo, caso.corpo);
        umaTrocaExecutada(caso.identificador, caso.corpo);
    }
}

// A combination of registration and mode with the two answers expected from the station.
struct CasoAtiva
{
    const char *nome;
    bool cadastrada;
    int modoClassificacaoFinal;
    bool configurada;
    bool ativa;
};

TEST_P(RastreabilidadeEstacaoTest, ActiveWithTheRowAndWithoutFinalClassification)
{
    // Configured follows the registration alone; active also needs the final classification mode
    // to be 0.
    const QList<CasoAtiva> casos{
        {"cadastrada, modo 0", true, 0, true, true},
        {"cadastrada, classificação final", true, 1, true, false},
        {"sem a API", false, 0, false, false},
        {"sem a API, classificação final", false, 1, false, false},
    };
    for (const CasoAtiva &caso : casos) {
        SCOPED_TRACE(caso.nome);
        limpa();
        // The case before may have deleted the registration, so it is written again each time.
        cadastraApi(peer.url());
        if (!caso.cadastrada) {
            exec("DELETE FROM zepra_mat.integracao_recurso");
            exec("DELETE FROM zepra_mat.integracao_api");
        }
        const qsizetype antes = peer.pedidos().size();
        RastreabilidadeEstacao rastreio(*dataModule, 1, false, caso.modoClassificacaoFinal);
        EXPECT_EQ(rastreio.IntegracaoConfigurada(), caso.configurada);
        EXPECT_EQ(rastreio.IntegracaoRastreabilidadeAtiva(), caso.ativa);
        // The client depends on the registration, not on the mode: it exists even when final
        // classification makes the integration inactive.
        EXPECT_EQ(rastreio.cliente() != nullptr, caso.cadastrada);
        // A missing registration is a normal setup and must not be reported as a failure to create
        // the client.
        EXPECT_TRUE(rastreio.falhaCriacao().isEmpty());
        if (!caso.cadastrada) {
            // Without a client nothing is sent nor logged.
            rastreio.EnviaPesoRastreabilidade(qlonglong(1), 1);
            rastreio.CancelaPesoRastreabilidade(1, 15, 100, 3, dataAbate());
            EXPECT_EQ(peer.pedidos().size(), antes);
            EXPECT_TRUE(log().isEmpty());
        }
    }
}

TEST_P(RastreabilidadeEstacaoTest, TheRowIsReadOncePerStation)
{
    // Built before the rows are deleted, so the answers below can only come from what it read at
    // that point.
    RastreabilidadeEstacao rastreio(*dataModule, 1, false, 0);
    exec("DELETE FROM zepra_mat.integracao_recurso");
    exec("DELETE FROM zepra_mat.integracao_api");
    EXPECT_TRUE(rastreio.IntegracaoRastreabilidadeAtiva());
    // The mode, unlike the registration, takes effect at once on an existing station.
    rastreio.setModoClassificacaoFinal(1);
    EXPECT_FALSE(rastreio.IntegracaoRastreabilidadeAtiva());
    EXPECT_TRUE(rastreio.IntegracaoConfigurada());
}

// A way for the service to be down. prepara sets it up after the normal state has been restored,
// and mensagem is what each failed attempt must log.
struct CasoForaDoAr
{
    const char *nome;
    std::function<void()> prepara;
    QString mensagem;
};

TEST_P(RastreabilidadeEstacaoTest, AServiceDownCostsTheTimeoutsAndLeavesTheStationWorking)
{
    // One case fails while connecting, to a port where nobody listens. In the other the peer
    // accepts the request but withholds its answer, so the read timeout has to end the wait.
    const QList<CasoForaDoAr> casos{
        {"conexão recusada",
         [this] {
             cadastraApi(QStringLiteral("http://127.0.0.1:%1").arg(LocalHttpPeer::portaFechada()));
         },
         QStringLiteral("Autenticação falhou: Socket Error - Servidor não Localizado")},
        {"aceita e não responde",
         [this] { peer.setTratador([](const Pedido &) { return Resposta{200, {}, false}; }); },
         QStringLiteral("Autenticação falhou: Read timed out.")},
    };
    // Both failures happen at the authentication, before the operation is sent, but the log must
    // still show the body that was meant to go out.
    const QByteArray corpoPeso = R"({"in_dt_abate":"2026-03-02","in_nr_sequencial":15,"in_nr_banda":1,"in_peso":123.5})";
    const QByteArray corpoCancela =
        R"({"in_dt_abate":"2026-03-02","in_nr_sequencial":15,"in_nr_banda":1,"in_nr_lote_abate":"100-3"})";
    for (const CasoForaDoAr &caso : casos) {
        SCOPED_TRACE(caso.nome);
        limpa();
        // Order matters: the good registration first, then the change made by the case, and the
        // station last because it looks up the registration when it is built.
        cadastraApi(peer.url());
        caso.prepara();
        RastreabilidadeEstacao rastreio(*dataModule, 1, false, 0);
        ASSERT_NE(rastreio.cliente(), nullptr);
        // Shorter than the second of the field, to keep the test quick.
        rastreio.cliente()->RestClient().setReadTimeout(100);
        rastreio.cliente()->RestClient().setConnectTimeout(100);

        // The event loop keeps running while the station waits.
        int voltas = 0;
        // A zero interval fires on each pass of the event loop. The test runs no loop itself, so
        // voltas can grow only if the station processes events while it waits.
        QTimer relogio;
        QObject::connect(&relogio, &QTimer::timeout, [&voltas] { ++voltas; });
        relogio.start(0);

        // An unreachable service must not interrupt the weighing with an exception; the log is
        // where the failure shows.
        EXPECT_NO_THROW(rastreio.EnviaPesoRastreabilidade(qlonglong(1), 1));
        auto linhas = log();
        ASSERT_EQ(linhas.size(), 3); // one per attempt
        for (const LinhaLog &l : linhas) {
            EXPECT_EQ(l.situacao, "Falha na Execução");
            EXPECT_EQ(l.mensagem, caso.mensagem);
            EXPECT_EQ(l.envio.toUtf8(), corpoPeso);
            EXPECT_EQ(l.identificador, "Lote 100-3 - Banda 1 - Sequência 15");
        }
        EXPECT_GT(voltas, 0);

        // Emptied so that the three attempts of the cancellation are counted by themselves.
        exec("DELETE FROM zepra_mat.integracao_log_ecotrace");
        EXPECT_NO_THROW(rastreio.CancelaPesoRastreabilidade(1, 15, 100, 3, dataAbate()));
        linhas = log();
        ASSERT_EQ(linhas.size(), 3);
        for (const LinhaLog &l : linhas) {
            EXPECT_EQ(l.mensagem, caso.mensagem);
            EXPECT_EQ(l.envio.toUtf8(), corpoCancela);
        }
        relogio.stop();

        // The weighing stays as it was stored.
        EXPECT_DOUBLE_EQ(scalar("SELECT peso1 FROM zepra_pec.carcaca_pesagem WHERE id_carcaca_pesagem = 1").toDouble(), 123.5);
        EXPECT_DOUBLE_EQ(scalar("SELECT peso2 FROM zepra_pec.carcaca_pesagem WHERE id_carcaca_pesagem = 1").toDouble(), 118.25);

        // The service back: the same station's next report goes through.
        cadastraApi(peer.url());
        servico([](const Pedido &) { return Resposta{200, R"({"success":true,"msg":"Peso recebido"})"}; });
        exec("DELETE FROM zepra_mat.integracao_log_ecotrace");
        // Side 2 this time, so the body with 118.25 cannot be confused with the failed reports of
        // side 1.
        rastreio.EnviaPesoRastreabilidade(qlonglong(1), 2);
        umaTrocaExecutada(QStringLiteral("Lote 100-3 - Banda 2 - Sequência 15"),
                          R"({"in_dt_abate":"2026-03-02","in_nr_sequencial":15,"in_nr_banda":2,"in_peso":118.25})");
    }
}

TEST_P(RastreabilidadeEstacaoTest, FailuresBeforeTheExchangeAreLoggedNotRaised)
{
    // A carcass without a register row: the client logs the missing body.
    EXPECT_NO_THROW(RastreabilidadeEstacao(*dataModule, 1, true, 0).EnviaPesoRastreabilidade(qlonglong(3), 1));
    auto linhas = log();
    // One row, not three: a missing body is not tried again. With no register row to supply lot,
    // side or sequence, the identifier is left with its labels alone.
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].envio, "Problema com a geração do JSON em AtualizaPesoResgateMETODO");
    EXPECT_EQ(linhas[0].situacao, "Falha na Execução");
    EXPECT_EQ(linhas[0].identificador, "Lote  - Banda  - Sequência ");

    // A resource not registered.
    exec("DELETE FROM zepra_mat.integracao_log_ecotrace");
    // AtualizaPesoResgate stays registered, so the API is found but not the two operations called
    // below.
    exec("DELETE FROM zepra_mat.integracao_recurso WHERE nome_recurso IN ('AtualizaPeso', 'CancelaPeso')");
    RastreabilidadeEstacao rastreio(*dataModule, 1, false, 0);
    EXPECT_NO_THROW(rastreio.EnviaPesoRastreabilidade(qlonglong(1), 1));
    EXPECT_NO_THROW(rastreio.CancelaPesoRastreabilidade(2, 15, 100, 3, dataAbate()));
    linhas = log();
    // One row for each call, again without repeated attempts. The lot data was found this time, so
    // the identifiers are complete, while envio holds a method name in place of a body.
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].envio, "AtualizaPesoEcotraceMETODO");
    EXPECT_EQ(linhas[0].mensagem, "AtualizaPeso , Recurso não encontrado/não cadastrado");
    EXPECT_EQ(linhas[0].identificador, "Lote 100-3 - Banda 1 - Sequência 15");
    EXPECT_EQ(linhas[1].envio, "CancelaPesoEcotraceMETODO");
    EXPECT_EQ(linhas[1].mensagem, "CancelaPeso , Recurso não encontrado/não cadastrado");
    EXPECT_EQ(linhas[1].identificador, "Lote 100-3 - Banda 2 - Sequência 15");
    for (const LinhaLog &l : linhas)
        EXPECT_EQ(l.situacao, "Falha na Execução");
    // Counts from the first request of the test: no report or cancellation reached the peer.
    EXPECT_TRUE(operacoes().isEmpty());
}

TEST_P(RastreabilidadeEstacaoTest, WithoutAnAddressTheStationOpensWithoutAClient)
{
    // A single blank has to count as no address.
    exec("UPDATE zepra_mat.integracao_api SET url = ' '");
    RastreabilidadeEstacao rastreio(*dataModule, 1, false, 0);
    // The row exists, so the station is configured; the failure to create the client is told by
    // falhaCriacao and a null cliente(), not by an exception.
    EXPECT_TRUE(rastreio.IntegracaoConfigurada());
    EXPECT_EQ(rastreio.falhaCriacao(), QStringLiteral("Atenção! URL não informada na API ECOTRACE"));
    EXPECT_EQ(rastreio.cliente(), nullptr);
    // Both calls must do nothing without a client. Unlike an unregistered resource, this leaves no
    // log row and not even an authentication request.
    EXPECT_NO_THROW(rastreio.EnviaPesoRastreabilidade(qlonglong(1), 1));
    EXPECT_NO_THROW(rastreio.CancelaPesoRastreabilidade(1, 15, 100, 3, dataAbate()));
    EXPECT_TRUE(peer.pedidos().isEmpty());
    EXPECT_TRUE(log().isEmpty());
}

// Instantiates the fixture, without which the tests defined above would not run.
ZEPRA_ON_ALL_DATABASES(RastreabilidadeEstacaoTest);
