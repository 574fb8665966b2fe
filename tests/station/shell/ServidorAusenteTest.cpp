// The database server stays away while the operator works: each action of
// the operator's meets the lost connection once and says so once.

#include "ControlesEstacao.h"
#include "ErpConnection.h"
#include "EstacaoAberta.h"
#include "EstacaoTest.h"
#include "ExceptionGuard.h"
#include "Query.h"
#include "RecordingOperatorUi.h"

#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace C = ControlesEstacao;

class ServidorAusenteTest : public EstacaoTest
{
protected:
    void SetUp() override
    {
        EstacaoTest::SetUp();
        if (database->isSqlite())
            GTEST_SKIP() << "the embedded database has no server to lose";
        loteParaPesar();
        estacaoSemBalanca();
        operador(0, 0);
        m_banco = scalar("SELECT current_database()").toString();
        // A database lets connections in or not by a setting made from another.
        m_admin = ErpConnection::open(QStringLiteral("postgres:%1 dbname=postgres").arg(qEnvironmentVariable("ZEPRA_TEST_PG")),
                                      m_nomeAdmin);
    }

    void TearDown() override
    {
        if (m_admin.isValid()) {
            permiteConexoes(true);
            m_admin = QSqlDatabase();
            ErpConnection::close(m_nomeAdmin);
        }
        m_estacao.estacao.reset();
        EstacaoTest::TearDown();
    }

    // The station's session ends and no new one is let in: to the station
    // the server is away.
    void servidorAusente()
    {
        QSqlQuery pid(database->db());
        ASSERT_TRUE(pid.exec(QStringLiteral("SELECT pg_backend_pid()")) && pid.next());
        permiteConexoes(false);
        QSqlQuery fim(m_admin);
        ASSERT_TRUE(fim.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid.value(0).toLongLong())));
    }

    void permiteConexoes(bool sim)
    {
        QSqlQuery q(m_admin);
        ASSERT_TRUE(q.exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS %2").arg(m_banco, sim ? "true" : "false")))
            << q.lastError().text().toStdString();
    }

    RecordingOperatorUi operatorUi;
    EstacaoAberta m_estacao;
    QString m_banco;
    const QString m_nomeAdmin = QStringLiteral("servidor_ausente_admin");
    QSqlDatabase m_admin;
};

TEST_P(ServidorAusenteTest, EachOperatorActionShowsOneMessage)
{
    m_estacao.abre(*dataModule, dataAbate());
    EstacaoPesagem &e = *m_estacao.estacao;
    // Side 1 read while the server is there; then it goes.
    e.entraCampo(C::Peso1);
    e.pesoLido(1, 130, 0);
    servidorAusente();
    struct Acao {
        const char *nome;
        std::function<void()> faz;
    } acoes[] = {
        {"side 1 registered", [&] { e.saiCampo(C::Peso1); }},
        {"the weighing opened again", [&] { e.comando(EstacaoPesagem::Comando::AbrirPesagem); }},
    };
    for (const Acao &acao : acoes) {
        SCOPED_TRACE(acao.nome);
        operatorUi.entries.clear();
        ExceptionGuard::run(acao.faz);
        EXPECT_EQ(operatorUi.entries.size(), 1u) << operatorUi.texts().join('|').toStdString();
    }
    permiteConexoes(true);
    Query carcacas(*dataModule, QStringLiteral("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem"));
    EXPECT_EQ(carcacas.scalar().toInt(), 0);
}

ZEPRA_ON_ALL_DATABASES(ServidorAusenteTest);
