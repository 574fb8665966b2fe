// Two stations of a plant weigh one lot at once, each a real host process
// with its own simulated scale, played by a scripted operator: the side
// numbers of the lot come out unique and without gaps, and the lot's
// figures add up.

#include "ErpConnection.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int Carcacas = 100;
constexpr int Lote = 4;

QString programa(const char *nome)
{
    return QStringLiteral(ZEPRA_BIN_DIR "/") + QLatin1String(nome);
}

int portaLivre()
{
    QTcpServer servidor;
    servidor.listen(QHostAddress::LocalHost, 0);
    return servidor.serverPort();
}

} // namespace

TEST(DuasEstacoes, TwoHostsWeighOneLotWithUniqueSideNumbersAndRightFigures)
{
    const QString servidor = qEnvironmentVariable("ZEPRA_TEST_PG");
    if (servidor.isEmpty())
        GTEST_SKIP() << "no PostgreSQL (./test starts one)";
    QTemporaryDir pasta;
    const QString banco = QStringLiteral("duas_%1").arg(QCoreApplication::applicationPid());
    const QString spec = QStringLiteral("postgres:%1 dbname=%2").arg(servidor, banco);
    ASSERT_EQ(QProcess::execute(programa("zepra-db"), {QStringLiteral("demo"), spec}), 0);

    const QStringList terminais{QStringLiteral("LINHA1"), QStringLiteral("LINHA2")};
    QList<int> portas;
    for (const QString &terminal : terminais) {
        portas << portaLivre();
        ASSERT_EQ(QProcess::execute(programa("zepra-db"), {QStringLiteral("station"), spec, terminal, QString::number(portas.last())}), 0);
    }
    // The lot: 200 oxen (two sides each), nothing weighed yet, no register
    // to follow.
    {
        QSqlDatabase db = ErpConnection::open(spec, QStringLiteral("duas"));
        QSqlQuery q(db);
        for (const QString &sql : {
                 QStringLiteral("DELETE FROM zepra_pec.registro_abate WHERE id_lote_abate = %1"),
                 QStringLiteral("DELETE FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = %1"),
                 QStringLiteral("UPDATE zepra_pec.item_recebimento_gado SET quantidade = 0 WHERE id_item_recebimento_gado IN "
                                "(SELECT id_item_recebimento_gado FROM zepra_pec.lote_abate_curral WHERE id_lote_abate = %1)"),
                 QStringLiteral("UPDATE zepra_pec.lote_abate_curral SET quantidade = 0 WHERE id_lote_abate = %1"),
                 QStringLiteral("UPDATE zepra_pec.item_recebimento_gado SET quantidade = 200, id_especie_gado = 1 WHERE id_item_recebimento_gado = "
                                "(SELECT MIN(id_item_recebimento_gado) FROM zepra_pec.lote_abate_curral WHERE id_lote_abate = %1)"),
                 QStringLiteral("UPDATE zepra_pec.lote_abate_curral SET quantidade = 200 WHERE id_lote_abate_curral = "
                                "(SELECT MIN(id_lote_abate_curral) FROM zepra_pec.lote_abate_curral WHERE id_lote_abate = %1)"),
             })
            ASSERT_TRUE(q.exec(sql.arg(Lote))) << sql.toStdString();
    }
    ErpConnection::close(QStringLiteral("duas"));

    // Each scale: a hundred carcasses, two sides each, placed, settled and
    // taken off.
    std::vector<std::unique_ptr<QProcess>> processos;
    for (int i = 0; i < 2; ++i) {
        QFile roteiro(pasta.filePath(QStringLiteral("balanca%1.txt").arg(i)));
        ASSERT_TRUE(roteiro.open(QIODevice::WriteOnly));
        roteiro.write("hold 4000\n");
        for (int lado = 0; lado < 2 * Carcacas; ++lado)
            roteiro.write(QStringLiteral("place %1 settle 60 noise 0\nhold 350\nremove settle 20 noise 0\nhold 250\n")
                              .arg(140 + (lado * 7 + i * 3) % 30)
                              .toUtf8());
        roteiro.close();
        auto balanca = std::make_unique<QProcess>();
        balanca->start(programa("scale-sim"), {QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:%1").arg(portas[i]),
                                               QStringLiteral("--script"), roteiro.fileName(), QStringLiteral("--interval"),
                                               QStringLiteral("40")});
        ASSERT_TRUE(balanca->waitForStarted(10000));
        processos.push_back(std::move(balanca));
    }
    QThread::msleep(300);
    for (int i = 0; i < 2; ++i) {
        auto ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ambiente.insert(QStringLiteral("ClientName"), terminais[i]);
        ambiente.insert(QStringLiteral("ZEPRA_PORTS"), QStringLiteral("LPT1=%1;LPT2=%2;LPT3=%3")
                                                           .arg(pasta.path(), pasta.filePath(QStringLiteral("lpt2.prn")),
                                                                pasta.filePath(QStringLiteral("lpt3.prn"))));
        ambiente.insert(QStringLiteral("ZEPRA_HOST_ROTEIRO"),
                        QStringLiteral("janela Pesagem; escolhe Lote=%1; botao b_detalhe; janela Detalhes; "
                                       "botao &Abrir Pesagem; espera 500; tecla F6")
                            .arg(Lote));
        auto host = std::make_unique<QProcess>();
        host->setProcessEnvironment(ambiente);
        host->setWorkingDirectory(pasta.path());
        host->start(programa("zepra-host"), {QStringLiteral("--database"), spec});
        ASSERT_TRUE(host->waitForStarted(10000));
        processos.push_back(std::move(host));
    }

    QSqlDatabase db = ErpConnection::open(spec, QStringLiteral("duas_contagem"));
    const auto contagem = [&db](const QString &sql) {
        QSqlQuery q(db);
        q.exec(sql.arg(Lote));
        return q.next() ? q.value(0).toInt() : -1;
    };
    // Both lines run to their end (the scales' scripts end with the last side).
    for (int espera = 0; espera < 3000; ++espera) {
        if (contagem(QStringLiteral("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = %1 AND peso2 > 0"))
            >= 2 * Carcacas)
            break;
        if (processos[2]->state() == QProcess::NotRunning || processos[3]->state() == QProcess::NotRunning)
            break;
        QThread::msleep(100);
    }
    for (auto &p : processos) {
        p->terminate();
        p->waitForFinished(10000);
    }
    const QByteArray saida = processos[2]->readAllStandardError() + processos[3]->readAllStandardError();

    EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = %1")), 2 * Carcacas)
        << saida.constData();
    for (const QString &terminal : terminais)
        EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = %1 AND nome_terminal = '")
                           + terminal + QStringLiteral("'")),
                  Carcacas)
            << terminal.toStdString();
    // Side numbers 1..400, each once.
    EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(DISTINCT n) FROM (SELECT carcaca1 AS n FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = %1 "
                                      "UNION ALL SELECT carcaca2 FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = %1) x")),
              4 * Carcacas);
    EXPECT_EQ(contagem(QStringLiteral("SELECT MIN(carcaca1) FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = %1")), 1);
    EXPECT_EQ(contagem(QStringLiteral("SELECT MAX(carcaca2) FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = %1")), 4 * Carcacas);
    db = QSqlDatabase();
    ErpConnection::close(QStringLiteral("duas_contagem"));
}
