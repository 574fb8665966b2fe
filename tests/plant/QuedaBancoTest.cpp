// The database server goes away while a station registers sides: fast
// shutdown (the server ends its sessions) and immediate shutdown (killed).
// Afterwards every side the station acknowledged is stored once, nothing it
// did not acknowledge is, and the station goes on once the server is back,
// without being opened again.

#include "ControlesEstacao.h"
#include "EstacaoAberta.h"
#include "EstacaoTest.h"
#include "ConexaoPerdida.h"
#include "ExceptionGuard.h"
#include "Query.h"
#include "Transaction.h"
#include "LadoEmDuvida.h"
#include "RecordingOperatorUi.h"
#include "RegistroPesagem.h"
#include "ServidorPostgres.h"

#include <QProcess>
#include <QSet>

#include <memory>

namespace C = ControlesEstacao;

namespace {

// The station's own server: the tests' database template on it, and the
// tests' databases made there while the fixture runs.
class ServidorDaEstacao
{
public:
    ServidorDaEstacao()
    {
        if (!m_servidor.pronto() || !m_servidor.inicia())
            return;
        QProcess criacao;
        criacao.start(QStringLiteral(ZEPRA_BIN_DIR "/zepra-db"),
                      {QStringLiteral("create"), QStringLiteral("postgres:%1 dbname=zepra_template").arg(m_servidor.opcoesSuperusuario())});
        m_pronto = criacao.waitForFinished(120000) && criacao.exitCode() == 0;
    }
    bool pronto() const { return m_pronto; }
    ServidorPostgres &servidor() { return m_servidor; }

private:
    ServidorPostgres m_servidor;
    bool m_pronto = false;
};

} // namespace

class QuedaBanco : public EstacaoTest
{
protected:
    void SetUp() override
    {
        if (GetParam() != "postgres")
            GTEST_SKIP() << "the embedded database has no server to lose";
        m_servidor = std::make_unique<ServidorDaEstacao>();
        ASSERT_TRUE(m_servidor->pronto()) << m_servidor->servidor().erro().toStdString();
        m_testes = qgetenv("ZEPRA_TEST_PG");
        qputenv("ZEPRA_TEST_PG", m_servidor->servidor().opcoesSuperusuario().toUtf8());
        EstacaoTest::SetUp();
        loteParaPesar();
        exec("UPDATE zepra_pec.item_recebimento_gado SET quantidade = 1000 WHERE id_item_recebimento_gado = 1");
        exec("UPDATE zepra_pec.lote_abate_curral SET quantidade = 1000 WHERE id_lote_abate_curral = 1");
        estacaoSemBalanca();
        operador(0, 0);
    }

    void TearDown() override
    {
        if (m_servidor) {
            m_estacao.estacao.reset();
            EstacaoTest::TearDown();
            qputenv("ZEPRA_TEST_PG", m_testes);
        }
    }

    // The errors shown and the sides reported as failed.
    int erros() const
    {
        int n = 0;
        for (const auto &e : operatorUi.entries)
            n += e.kind == QLatin1String("error") || e.text.startsWith(RegistroPesagem::mensagemFalhaPrimeiro())
                || e.text.startsWith(RegistroPesagem::mensagemFalhaSegundo());
        return n;
    }

    int gravadosEmDuvida() const
    {
        return int(operatorUi.texts().filter(QStringLiteral(" foi gravado: ")).size());
    }

    // One side, as the line hands it over, each event under the guard the
    // screen runs it under; whether the station took it without a word (it
    // stored it).
    bool umLado(int n)
    {
        EstacaoPesagem &e = *m_estacao.estacao;
        const int antes = erros();
        const double peso = 120 + n % 40;
        const auto id = [&e] { return e.Q_Principal().value(QStringLiteral("ID_CARCACA_PESAGEM")).toLongLong(); };
        if (e.carcaca().peso() == 0) {
            ExceptionGuard::run([&] { m_estacao.pesaLado1(peso); });
            // Stored: the record holds side 1 and is no longer a row to insert.
            const int linha = e.Q_Principal().currentRow();
            if (erros() == antes && e.carcaca().peso() > 0 && linha >= 0
                && e.Q_Principal().rowStatus(linha) != CachedUpdateDataSet::RowStatus::Inserted)
                m_lado1 << id();
        } else {
            const qlonglong carcaca = id();
            ExceptionGuard::run([&] { m_estacao.pesaLado2(peso - 2); });
            // Stored: the station went on to the next carcass.
            if (erros() == antes && (id() != carcaca || e.carcaca().peso() == 0))
                m_lado2 << carcaca;
        }
        if (m_estacao.tela.habilitado(C::AbrirPesagem)) {
            // A side left in doubt is looked up when the weighing opens
            // again; the station says so when it was stored.
            const LadoEmDuvida duvida = e.carcaca().duvida();
            const int gravados = gravadosEmDuvida();
            ExceptionGuard::run([&] { e.comando(EstacaoPesagem::Comando::AbrirPesagem); });
            if (duvida.pendente() && gravadosEmDuvida() > gravados)
                (duvida.lado() == 1 ? m_lado1 : m_lado2) << duvida.idCarcaca().toLongLong();
        }
        return erros() == antes;
    }

    RecordingOperatorUi operatorUi;
    std::unique_ptr<ServidorDaEstacao> m_servidor;
    QByteArray m_testes;
    EstacaoAberta m_estacao;
    QSet<qlonglong> m_lado1;
    QSet<qlonglong> m_lado2;
};

TEST_P(QuedaBanco, NothingAcknowledgedIsLostNothingElseIsStoredAndTheStationGoesOn)
{
    m_estacao.abre(*dataModule, dataAbate());
    ServidorPostgres &servidor = m_servidor->servidor();
    int n = 0;
    for (const QString &modo : {QStringLiteral("fast"), QStringLiteral("immediate")}) {
        SCOPED_TRACE(modo.toStdString());
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(umLado(++n)) << operatorUi.texts().join('|').toStdString();

        // The server stops while the station weighs, side after side.
        const int errosAntes = erros();
        std::unique_ptr<QProcess> parada = servidor.paraSemEsperar(modo);
        for (int voltas = 0; voltas < 100000 && parada->state() != QProcess::NotRunning; ++voltas) {
            umLado(++n);
            parada->waitForFinished(0);
        }
        parada->waitForFinished(60000);
        ASSERT_EQ(parada->exitCode(), 0);
        // Down: every side is refused, with words.
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(umLado(++n));
        ASSERT_GT(erros(), errosAntes);
        // The words name the database that went away (lost during a
        // statement, or found gone before the next one and still away),
        // never a module that was not connected.
        const QStringList textos = operatorUi.texts();
        EXPECT_FALSE(textos.filter(QStringLiteral("foi perdida")).isEmpty()
                     && textos.filter(QStringLiteral("continua inacessível")).isEmpty())
            << textos.join('|').toStdString();
        EXPECT_TRUE(textos.filter(QStringLiteral("não está conectado")).isEmpty()) << textos.join('|').toStdString();

        // Back: the station stores the next carcasses as it is.
        ASSERT_TRUE(servidor.inicia());
        const qsizetype completas = m_lado2.size();
        for (int i = 0; i < 40 && m_lado2.size() < completas + 3; ++i)
            umLado(++n);
        EXPECT_GE(m_lado2.size(), completas + 3) << operatorUi.texts().join('|').toStdString();
    }

    // Every acknowledged side is stored; nothing else is.
    QSqlQuery linhas(database->db());
    ASSERT_TRUE(linhas.exec(QStringLiteral("SELECT id_carcaca_pesagem, peso1, peso2 FROM zepra_pec.carcaca_pesagem "
                                           "WHERE id_lote_abate = 500")));
    QSet<qlonglong> guardadas;
    while (linhas.next()) {
        const qlonglong id = linhas.value(0).toLongLong();
        guardadas << id;
        // No row whose side 1 the station did not show as stored.
        EXPECT_TRUE(m_lado1.contains(id)) << id;
        EXPECT_GT(linhas.value(1).toDouble(), 0) << id;
        if (m_lado2.contains(id)) {
            EXPECT_GT(linhas.value(2).toDouble(), 0) << id;
        }
    }
    for (const qlonglong id : std::as_const(m_lado1))
        EXPECT_TRUE(guardadas.contains(id)) << id;
    for (const qlonglong id : std::as_const(m_lado2))
        EXPECT_TRUE(guardadas.contains(id)) << id;
    EXPECT_EQ(scalar("SELECT COUNT(*) - COUNT(DISTINCT carcaca1) FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = 500").toInt(), 0);
    EXPECT_GE(m_lado2.size(), 12);
}

// The data layer itself: a prepared statement kept across the reopening
// runs again with its values, the session keeps its company, and a unit the
// connection took with it stores nothing.
TEST_P(QuedaBanco, APreparedQuerySurvivesTheReopeningAndALostUnitStoresNothing)
{
    Query lote(*dataModule, QStringLiteral("SELECT numero_lote AS NUMERO, {empresa_atual} AS EMPRESA FROM zepra_pec.lote_abate "
                                           "WHERE id_lote_abate = :lote"));
    lote.bind(QStringLiteral("lote"), 500).exec();
    ASSERT_TRUE(lote.next());
    const QVariant numero = lote.value(QStringLiteral("NUMERO"));
    exec("SELECT set_config('zepra.empresa', '7', false)");
    dataModule->adopt(database->db());
    ServidorPostgres &servidor = m_servidor->servidor();
    for (const QString &modo : {QStringLiteral("fast"), QStringLiteral("immediate")}) {
        SCOPED_TRACE(modo.toStdString());
        {
            Transaction unidade(*dataModule);
            Query::execDirect(*dataModule, QStringLiteral("UPDATE zepra_pec.lote_abate SET observacoes = 'perdida' WHERE id_lote_abate = 500"));
            ASSERT_TRUE(servidor.para(modo));
            EXPECT_THROW(lote.exec(), ConexaoPerdida);
            // Nothing more runs in the lost unit, even with the server back.
            ASSERT_TRUE(servidor.inicia());
            EXPECT_THROW(Query::execDirect(*dataModule, QStringLiteral("SELECT 1")), ConexaoPerdida);
        }
        // The next statement reopens; the kept statement runs with its value.
        lote.exec();
        ASSERT_TRUE(lote.next());
        EXPECT_EQ(lote.value(QStringLiteral("NUMERO")), numero);
        EXPECT_EQ(lote.value(QStringLiteral("EMPRESA")).toInt(), 7);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM zepra_pec.lote_abate WHERE observacoes = 'perdida'").toInt(), 0);
    }
    // While the server is down, each attempt says so.
    ASSERT_TRUE(servidor.para());
    EXPECT_THROW(lote.exec(), ConexaoPerdida);
    try {
        lote.exec();
        ADD_FAILURE();
    } catch (const ConexaoPerdida &erro) {
        EXPECT_TRUE(erro.message().contains(QStringLiteral("continua inacessível"))) << erro.what();
    }
    ASSERT_TRUE(servidor.inicia());
    EXPECT_NO_THROW(lote.exec());
}

// A connection can break while no statement runs: a prepared statement
// freed after the server went away breaks it on the way. The next statement
// finds it lost and says which database is away, and reopens it once the
// server is back.
TEST_P(QuedaBanco, AConnectionBrokenBetweenStatementsIsFoundLostByTheNextOne)
{
    ServidorPostgres &servidor = m_servidor->servidor();
    auto lote = std::make_unique<Query>(*dataModule, QStringLiteral("SELECT numero_lote FROM zepra_pec.lote_abate "
                                                                    "WHERE id_lote_abate = :lote"));
    lote->bind(QStringLiteral("lote"), 500).exec();
    ASSERT_TRUE(servidor.para(QStringLiteral("fast")));
    lote.reset();
    try {
        Query(*dataModule, QStringLiteral("SELECT 1")).exec();
        ADD_FAILURE();
    } catch (const ConexaoPerdida &erro) {
        EXPECT_TRUE(erro.message().contains(QStringLiteral("continua inacessível"))) << erro.what();
    } catch (const std::exception &erro) {
        ADD_FAILURE() << erro.what();
    }
    ASSERT_TRUE(servidor.inicia());
    EXPECT_EQ(Query(*dataModule, QStringLiteral("SELECT 1")).scalar().toInt(), 1);
}

ZEPRA_ON_ALL_DATABASES(QuedaBanco);
