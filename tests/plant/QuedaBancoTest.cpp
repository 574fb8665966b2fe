// The database server goes away while a station registers sides: fast
// shutdown (the server ends its sessions) and immediate shutdown (killed).
// Afterwards every side the station acknowledged is stored once, nothing it
// did not acknowledge is, and the station goes on once the server is back,
// without being opened again.

#include "ControlesEstacao.h"
#include "EstacaoAberta.h"
#include "EstacaoTest.h"
#include "RecordingOperatorUi.h"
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

    int erros() const
    {
        int n = 0;
        for (const auto &e : operatorUi.entries)
            n += e.kind == QLatin1String("error");
        return n;
    }

    // One side, as the line hands it over; whether the station took it
    // without a word (it stored it).
    bool umLado(int n)
    {
        EstacaoPesagem &e = *m_estacao.estacao;
        const int antes = erros();
        const double peso = 120 + n % 40;
        if (e.carcaca().peso() == 0) {
            m_estacao.pesaLado1(peso);
            if (erros() == antes && e.carcaca().peso() > 0)
                m_lado1 << e.Q_Principal().value(QStringLiteral("ID_CARCACA_PESAGEM")).toLongLong();
        } else {
            const qlonglong id = e.Q_Principal().value(QStringLiteral("ID_CARCACA_PESAGEM")).toLongLong();
            m_estacao.pesaLado2(peso - 2);
            if (erros() == antes)
                m_lado2 << id;
        }
        if (m_estacao.tela.habilitado(C::AbrirPesagem))
            e.comando(EstacaoPesagem::Comando::AbrirPesagem);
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
        for (int voltas = 0; voltas < 100000 && !parada->waitForFinished(0); ++voltas)
            umLado(++n);
        ASSERT_TRUE(parada->waitForFinished(60000));
        // Down: every side is refused, with words.
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(umLado(++n));
        ASSERT_GT(erros(), errosAntes);
        int perdida = 0;
        for (size_t i = 0; i < operatorUi.entries.size(); ++i)
            perdida += operatorUi.entries[i].text.contains(QStringLiteral("foi perdida")) ? 1 : 0;
        EXPECT_GE(perdida, 1) << operatorUi.texts().join('|').toStdString();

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
        EXPECT_TRUE(m_lado1.contains(id)) << id;
        EXPECT_GT(linhas.value(1).toDouble(), 0) << id;
        EXPECT_EQ(linhas.value(2).toDouble() > 0, m_lado2.contains(id)) << id;
    }
    for (const qlonglong id : std::as_const(m_lado1))
        EXPECT_TRUE(guardadas.contains(id)) << id;
    EXPECT_EQ(scalar("SELECT COUNT(*) - COUNT(DISTINCT carcaca1) FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = 500").toInt(), 0);
    EXPECT_GT(m_lado2.size(), 12);
}

ZEPRA_ON_ALL_DATABASES(QuedaBanco);
