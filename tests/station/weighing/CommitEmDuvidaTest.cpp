// The connection goes while a side's COMMIT is on its way, cut by a relay
// between the station and its PostgreSQL server: once after the server has
// stored the side (its answer never reaches the station), once before the
// server hears the COMMIT.  The station looks the side up when the server
// answers again: what it shows as stored is stored once, what it shows as
// failed is not stored, and the journal stays whole.

#include "ControlesEstacao.h"
#include "ErpConnection.h"
#include "EstacaoAberta.h"
#include "EstacaoTest.h"
#include "ExceptionGuard.h"
#include "LadoEmDuvida.h"
#include "RecordingOperatorUi.h"
#include "RegistroPesagem.h"
#include "ReleCommit.h"

#include <QProcess>
#include <QRegularExpression>

#include <memory>

namespace C = ControlesEstacao;

class CommitEmDuvidaTest : public EstacaoTest
{
protected:
    void SetUp() override
    {
        EstacaoTest::SetUp();
        if (database->isSqlite())
            GTEST_SKIP() << "the embedded database has no connection to lose";
        loteParaPesar();
        estacaoSemBalanca();
        operador(0, 0);
        // The station reaches the server through the relay, in clear.
        const QRegularExpression porta(QStringLiteral("port=(\\d+)"));
        const QRegularExpressionMatch achado = porta.match(database->spec());
        ASSERT_TRUE(achado.hasMatch()) << database->spec().toStdString();
        m_rele = std::make_unique<ReleCommit>("127.0.0.1", achado.captured(1).toInt());
        ASSERT_GT(m_rele->porta(), 0);
        QString spec = database->spec();
        spec.replace(porta, QStringLiteral("port=%1").arg(m_rele->porta()));
        dataModule->adopt(ErpConnection::open(spec + QStringLiteral(" sslmode=disable"), m_nome));
    }

    void TearDown() override
    {
        m_estacao.estacao.reset();
        if (m_rele) {
            dataModule->adopt(database->db());
            ErpConnection::close(m_nome);
            m_rele.reset();
        }
        EstacaoTest::TearDown();
    }

    QStringList textos(const char *parte) const { return operatorUi.texts().filter(QString::fromUtf8(parte)); }

    RecordingOperatorUi operatorUi;
    EstacaoAberta m_estacao;
    std::unique_ptr<ReleCommit> m_rele;
    const QString m_nome = QStringLiteral("pela_rele");
};

TEST_P(CommitEmDuvidaTest, ASideCutAtItsCommitIsLookedUpAndNeverStoredTwice)
{
    struct Caso {
        const char *nome;
        int lado;
        ReleCommit::Corte corte;
        bool gravado;
    } casos[] = {
        {"side 1 stored, answer lost", 1, ReleCommit::Corte::DepoisDaResposta, true},
        {"side 1 cut before the server", 1, ReleCommit::Corte::AntesDoServidor, false},
        {"side 2 stored, answer lost", 2, ReleCommit::Corte::DepoisDaResposta, true},
        {"side 2 cut before the server", 2, ReleCommit::Corte::AntesDoServidor, false},
    };
    m_estacao.abre(*dataModule, dataAbate());
    EstacaoPesagem &e = *m_estacao.estacao;
    double peso = 130;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        peso += 1;
        if (caso.lado == 2)
            ExceptionGuard::run([&] { m_estacao.pesaLado1(peso); });
        const int carcacas = scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem").toInt();
        operatorUi.entries.clear();
        const double pesoLado = caso.lado == 1 ? peso : peso - 3;
        const QString campo = caso.lado == 1 ? C::Peso1 : C::Peso2;
        ExceptionGuard::run([&] {
            e.entraCampo(campo);
            e.pesoLido(caso.lado, pesoLado, 0);
        });
        m_rele->arma(caso.corte);
        ExceptionGuard::run([&] { e.saiCampo(campo); });
        ASSERT_TRUE(m_rele->cortou());
        const QString coluna = caso.lado == 1 ? QStringLiteral("peso1") : QStringLiteral("peso2");
        const int guardados = scalar(QStringLiteral("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE %1 = ?").arg(coluna),
                                     {pesoLado})
                                  .toInt();
        const QString falha = caso.lado == 1 ? RegistroPesagem::mensagemFalhaPrimeiro() : RegistroPesagem::mensagemFalhaSegundo();
        if (caso.gravado) {
            EXPECT_EQ(guardados, 1);
            EXPECT_EQ(textos("foi gravado").size(), 1) << operatorUi.texts().join('|').toStdString();
            EXPECT_TRUE(operatorUi.texts().filter(falha).isEmpty()) << operatorUi.texts().join('|').toStdString();
            EXPECT_FALSE(m_estacao.tela.habilitado(C::AbrirPesagem));
        } else {
            EXPECT_EQ(guardados, 0);
            EXPECT_EQ(operatorUi.texts().filter(falha).size(), 1) << operatorUi.texts().join('|').toStdString();
            EXPECT_EQ(textos("não chegou a ser gravado").size(), 1) << operatorUi.texts().join('|').toStdString();
            // The operator opens the weighing again and weighs the side again.
            ExceptionGuard::run([&] { e.comando(EstacaoPesagem::Comando::AbrirPesagem); });
            if (caso.lado == 1)
                ExceptionGuard::run([&] { m_estacao.pesaLado1(pesoLado); });
            else
                ExceptionGuard::run([&] { m_estacao.pesaLado2(pesoLado); });
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE %1 = ?").arg(coluna),
                             {pesoLado})
                          .toInt(),
                      1);
        }
        // The carcass goes on to its end; nothing is stored twice.
        if (caso.lado == 1)
            ExceptionGuard::run([&] { m_estacao.pesaLado2(peso - 3); });
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem").toInt(), carcacas + (caso.lado == 1 ? 1 : 0));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE peso2 = 0").toInt(), 0);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) - COUNT(DISTINCT carcaca1) FROM zepra_pec.carcaca_pesagem").toInt(), 0);

    QProcess verificacao;
    verificacao.setProcessChannelMode(QProcess::MergedChannels);
    verificacao.start(QStringLiteral(ZEPRA_JOURNAL), {QStringLiteral("verify"), database->spec()});
    ASSERT_TRUE(verificacao.waitForFinished(60000));
    EXPECT_EQ(verificacao.exitCode(), 0) << verificacao.readAll().toStdString();
}

ZEPRA_ON_ALL_DATABASES(CommitEmDuvidaTest);
