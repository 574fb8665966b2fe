// Two stations of a plant weigh one lot at once, each a real host process
// with its own simulated scale, played by a scripted operator: the side
// numbers of the lot come out unique and without gaps, and the lot's
// figures add up.

#include "ErpConnection.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Carcasses each station weighs.  The scales run a rail line's pace: each
// load settles for 0.3 s, holds stable for 0.6 s, is taken off and the
// scale stays empty for 0.3 s, ten frames a second; the stations keep up,
// so a hundred carcasses a station take some four minutes.
constexpr int Carcacas = 100;
constexpr int Lote = 4;
constexpr int IntervaloQuadrosMs = 100;
constexpr int AssentaMs = 300;
constexpr int EstavelMs = 600;
constexpr int VazioMs = 300;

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
                 // The stations read every frame of their scale as it comes.
                 QStringLiteral("UPDATE zepra_pcp.parametro_balanca SET sleep = 0 WHERE %1 > 0"),
                 // The chambers take the whole lot: full, the station moves
                 // to the next address and says so in a box the scripted
                 // operator does not answer.
                 QStringLiteral("UPDATE zepra_mat.camara SET capacidade = 1000 WHERE %1 > 0"),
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
    QString numeroLote;
    {
        QSqlDatabase db = ErpConnection::open(spec, QStringLiteral("duas_numero"));
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT numero_lote FROM zepra_pec.lote_abate WHERE id_lote_abate = %1").arg(Lote));
        ASSERT_TRUE(q.next());
        numeroLote = q.value(0).toString();
    }
    ErpConnection::close(QStringLiteral("duas_numero"));
    ErpConnection::close(QStringLiteral("duas"));

    // Each scale waits with an empty scale until both weighings are open;
    // then its line starts ("line" on its input).
    std::vector<std::unique_ptr<QProcess>> processos;
    for (int i = 0; i < 2; ++i) {
        auto balanca = std::make_unique<QProcess>();
        balanca->start(programa("scale-sim"),
                       {QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:%1").arg(portas[i]), QStringLiteral("--interactive"),
                        QStringLiteral("--interval"), QString::number(IntervaloQuadrosMs), QStringLiteral("--seed"),
                        QString::number(i + 1), QStringLiteral("--line-min"), QStringLiteral("140"), QStringLiteral("--line-max"),
                        QStringLiteral("170"), QStringLiteral("--line-settle"), QString::number(AssentaMs),
                        QStringLiteral("--line-stable"), QString::number(EstavelMs), QStringLiteral("--line-empty"),
                        QString::number(VazioMs), QStringLiteral("--line-sides"), QString::number(2 * Carcacas)});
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
                            .arg(numeroLote));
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
    QSqlQuery lados(db);
    lados.prepare(QStringLiteral("SELECT COUNT(CASE WHEN peso1 > 0 THEN 1 END) + COUNT(CASE WHEN peso2 > 0 THEN 1 END) "
                                 "FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = :lote AND nome_terminal = :terminal"));
    const auto guardados = [&](int i) {
        lados.bindValue(QStringLiteral(":lote"), Lote);
        lados.bindValue(QStringLiteral(":terminal"), terminais[i]);
        return lados.exec() && lados.next() ? lados.value(0).toInt() : 0;
    };
    QByteArray erros[2];
    const auto acompanha = [&] {
        // The processes' output is taken in as it comes, so that none ever
        // blocks on a full pipe.
        for (int i = 0; i < 2; ++i) {
            processos[i]->waitForReadyRead(0);
            processos[i]->readAllStandardOutput();
            processos[2 + i]->waitForReadyRead(0);
            processos[2 + i]->readAllStandardOutput();
            erros[i] += processos[2 + i]->readAllStandardError();
        }
    };
    // Ready: both weighings open and F6 pressed.
    QElapsedTimer total;
    total.start();
    while (total.elapsed() < 120000 && !(erros[0].contains("script: tecla F6") && erros[1].contains("script: tecla F6"))) {
        acompanha();
        QThread::msleep(50);
    }
    ASSERT_TRUE(erros[0].contains("script: tecla F6") && erros[1].contains("script: tecla F6"))
        << erros[0].constData() << erros[1].constData();
    for (int i = 0; i < 2; ++i) {
        processos[i]->write("line\n");
        processos[i]->waitForBytesWritten(1000);
    }
    const int ladosLinha = 2 * Carcacas * (AssentaMs + EstavelMs + VazioMs);
    QElapsedTimer ritmo;
    ritmo.start();
    while (ritmo.elapsed() < ladosLinha + 60000 && (guardados(0) < 2 * Carcacas || guardados(1) < 2 * Carcacas)) {
        acompanha();
        QThread::msleep(200);
    }
    std::fprintf(stderr, "two stations: %d and %d sides in %.1f s\n", guardados(0), guardados(1), ritmo.elapsed() / 1000.0);
    lados = QSqlQuery();
    for (auto &p : processos) {
        p->terminate();
        p->waitForFinished(10000);
    }
    const QByteArray saida = erros[0] + processos[2]->readAllStandardError() + erros[1] + processos[3]->readAllStandardError();

    EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = %1")), 2 * Carcacas)
        << saida.constData();
    for (const QString &terminal : terminais)
        EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = %1 AND nome_terminal = '")
                           + terminal + QStringLiteral("'")),
                  Carcacas)
            << terminal.toStdString();
    // Side numbers 1 to four times the carcasses of a station, each once.
    EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(DISTINCT n) FROM (SELECT carcaca1 AS n FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = %1 "
                                      "UNION ALL SELECT carcaca2 FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = %1) x")),
              4 * Carcacas);
    EXPECT_EQ(contagem(QStringLiteral("SELECT MIN(carcaca1) FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = %1")), 1);
    EXPECT_EQ(contagem(QStringLiteral("SELECT MAX(carcaca2) FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = %1")), 4 * Carcacas);
    db = QSqlDatabase();
    ErpConnection::close(QStringLiteral("duas_contagem"));

    // The office's weighing list shows the lot's figures.
    QProcess escritorio;
    auto ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.insert(QStringLiteral("ClientName"), QStringLiteral("ESCRITORIO"));
    escritorio.setProcessEnvironment(ambiente);
    escritorio.start(programa("zepra-host"), {QStringLiteral("--database"), spec, QStringLiteral("--quit-after"), QStringLiteral("2000"),
                                              QStringLiteral("--report")});
    ASSERT_TRUE(escritorio.waitForFinished(60000));
    QStringList linha;
    for (const QByteArray &texto : escritorio.readAllStandardOutput().split('\n')) {
        if (texto.startsWith("row=" + numeroLote.toUtf8() + '|'))
            linha = QString::fromUtf8(texto.mid(4)).split(QLatin1Char('|'));
    }
    ASSERT_EQ(linha.size(), 10) << linha.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(linha[6], QStringLiteral("200")); // Cabeças
    EXPECT_EQ(linha[7], QString::number(2 * Carcacas)); // Pesadas
}
