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

#include <gtest/gtest.h>

#include <memory>

namespace {

// Carcasses each station weighs: each side takes about two seconds (the
// reconnection of the scale at every weight field and the empty scale after
// it), so a hundred a station take some eight minutes.
constexpr int Carcacas = 100;
constexpr int Lote = 4;
// The scales send ten frames a second, as a slow indicator of the line does.
// The station keeps the last 200 characters its scale sent (about seven
// frames) and takes one frame per read: after a pause it runs that many
// frames behind.
constexpr int IntervaloQuadrosMs = 100;
// A station reconnects its network scale each time the focus enters a weight
// field and reads nothing for a while after (the connection's confirmation),
// then only the last frames it received: the empty scale between two loads
// must last past that, or the station never sees the scale empty and does
// not take the next load.
constexpr int VazioDepoisDaConexaoMs = 900;
// The empty scale when no reconnection is due (a load placed again).
constexpr int VazioMs = 900;
// A load not taken by then is taken off and placed again.
constexpr int CargaNaoTomadaMs = 5000;
// A stored side whose reconnection was not seen: the load comes anyway.
constexpr int SemConexaoMs = 4000;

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

    // Each scale is played from the test, one load at a time (scale-sim
    // reading its commands from its input).
    std::vector<std::unique_ptr<QProcess>> processos;
    for (int i = 0; i < 2; ++i) {
        auto balanca = std::make_unique<QProcess>();
        balanca->start(programa("scale-sim"), {QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:%1").arg(portas[i]),
                                               QStringLiteral("--interactive"), QStringLiteral("--interval"),
                                               QString::number(IntervaloQuadrosMs)});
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
    // Each line: a side placed on the scale, taken off once the station
    // stored it, the next placed once the station has reconnected its scale
    // and seen it empty; a load the station let pass (still starting, say)
    // is taken off and placed again.
    QSqlQuery lados(db);
    lados.prepare(QStringLiteral("SELECT COUNT(CASE WHEN peso1 > 0 THEN 1 END) + COUNT(CASE WHEN peso2 > 0 THEN 1 END) "
                                 "FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = :lote AND nome_terminal = :terminal"));
    struct Linha {
        int guardados = 0;
        bool carregada = false;
        // Removed after a stored side: the station's reconnection is due.
        bool esperaConexao = false;
        int conexoes = 0;
        int conexoesNaCarga = 0;
        QByteArray saida;
        QElapsedTimer desde;
        QElapsedTimer desdeConexao;
    };
    Linha linhas[2];
    for (Linha &l : linhas) {
        l.desde.start();
        l.desdeConexao.start();
    }
    QElapsedTimer total;
    total.start();
    const auto comando = [&processos](int i, const QString &texto) {
        processos[i]->write(texto.toUtf8() + '\n');
        processos[i]->waitForBytesWritten(1000);
    };
    const auto conectou = [&processos](int i, Linha &l) {
        // The hosts' output is taken in as it comes, so that they never
        // block on a full pipe.
        processos[2 + i]->waitForReadyRead(0);
        processos[i]->waitForReadyRead(0);
        l.saida += processos[i]->readAllStandardOutput();
        const int conexoes = int(l.saida.count("station connected"));
        if (conexoes > l.conexoes) {
            l.conexoes = conexoes;
            l.desdeConexao.restart();
        }
    };
    while (total.elapsed() < 1300000 && (linhas[0].guardados < 2 * Carcacas || linhas[1].guardados < 2 * Carcacas)) {
        for (int i = 0; i < 2; ++i) {
            Linha &l = linhas[i];
            conectou(i, l);
            lados.bindValue(QStringLiteral(":lote"), Lote);
            lados.bindValue(QStringLiteral(":terminal"), terminais[i]);
            const int agora = lados.exec() && lados.next() ? lados.value(0).toInt() : l.guardados;
            if (l.carregada && (agora > l.guardados || l.desde.elapsed() > CargaNaoTomadaMs)) {
                l.esperaConexao = agora > l.guardados;
                l.guardados = agora;
                comando(i, QStringLiteral("remove settle 10 noise 0"));
                l.carregada = false;
                l.desde.restart();
            } else if (!l.carregada && l.guardados < 2 * Carcacas) {
                const bool reconectou = l.conexoes > l.conexoesNaCarga && l.desdeConexao.elapsed() > VazioDepoisDaConexaoMs;
                const bool vazia = l.esperaConexao ? reconectou || l.desde.elapsed() > SemConexaoMs : l.desde.elapsed() > VazioMs;
                if (vazia) {
                    comando(i, QStringLiteral("place %1 settle 20 noise 0").arg(140 + (l.guardados * 7 + i * 3) % 30));
                    l.carregada = true;
                    l.conexoesNaCarga = l.conexoes;
                    l.desde.restart();
                }
            }
        }
        QThread::msleep(20);
    }
    lados = QSqlQuery();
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
