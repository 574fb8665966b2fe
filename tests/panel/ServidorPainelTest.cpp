/*
 * Sends raw HTTP requests to a real panel server on the loopback interface and checks status,
 * headers and body. Each test gets a freshly filled plant, a folder with three page files, a
 * snapshot source and a server built on both. Requests go through one helper that reads from the
 * port held in the fixture, so a test can point it at a server of its own. The cases cover access,
 * paths, methods and parameters, the cookie, the sharing of snapshots, a lot's carcasses, and
 * answering while the journal check runs in the background.
 */
#include "DatabaseTest.h"
#include "ErpConnection.h"
#include "FotoPlanta.h"
#include "PlantaPainel.h"
#include "ServidorPainel.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The server on a free loopback port over the example day, with a token.
class ServidorPainelTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base class comes first because the plant is written through its dataModule. The
        // chain heads are written last, after the carcasses whose entries they close.
        DatabaseTest::SetUp();
        PlantaPainel planta(*dataModule);
        planta.diaDeExemplo(QDate::currentDate());
        planta.fechaDiario();
        // Each file's text names the file, so a test can tell which one was served. The chart
        // library is left out on purpose of the list: its path then answers 404 with "Arquivo do
        // painel ausente", not the "Não encontrado" of an unknown path.
        for (const char *nome : {"index.html", "painel.js", "painel.css"}) {
            QFile f(pasta.filePath(QString::fromLatin1(nome)));
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray("conteudo de ") + nome);
        }
        foto = std::make_unique<FotoPlanta>(*dataModule, LimitesPainel{});
        // The last argument is the snapshot interval; it is long enough that requests made within
        // one test share a snapshot.
        servidor = std::make_unique<ServidorPainel>(*foto, pasta.path(), ChavePainel("segredo"), 60000);
        // Port 0 lets the system pick a free one, so parallel runs do not collide. A returned 0
        // means that listening failed.
        porta = servidor->listen(QHostAddress::LocalHost, 0);
        ASSERT_NE(porta, 0);
    }

    void TearDown() override
    {
        // Torn down in the reverse order of creation: the server was built on foto, and foto on
        // the base class's dataModule.
        servidor.reset();
        foto.reset();
        DatabaseTest::TearDown();
    }

    // A status of 0 means that no HTTP/1.1 status line came back.
    struct Resposta {
        int status = 0;
        QByteArray cabecalhos;
        QByteArray corpo;
    };

    // Sends `bruto` as it is and reads the response (or the connection's end).
    Resposta pede(const QByteArray &bruto)
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, porta);
        // qWaitFor runs the event loop while it waits, so that objects living in this thread, the
        // server among them, can do their work. A plain blocking wait would not give them that
        // chance.
        EXPECT_TRUE(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000));
        socket.write(bruto);
        QByteArray lido;
        // Called repeatedly, it adds what has arrived and tells whether the response is whole.
        // Until the blank line is seen, only a lost connection ends the wait. After it, the size
        // must reach the headers, the 4 bytes of the blank line and the announced body: headers of
        // 100 bytes and a length of 20 make 124.
        const auto completa = [&] {
            lido += socket.readAll();
            const int fim = lido.indexOf("\r\n\r\n");
            if (fim < 0)
                return socket.state() != QAbstractSocket::ConnectedState;
            const int pos = lido.toLower().indexOf("content-length:");
            // 15 is the length of "content-length:". The search runs on a lower-case copy, whose
            // positions are the same as in the original. Without the header the body counts as
            // empty.
            const int tamanho = pos < 0 ? 0 : lido.mid(pos + 15, lido.indexOf("\r\n", pos) - pos - 15).trimmed().toInt();
            return lido.size() >= fim + 4 + tamanho;
        };
        (void)QTest::qWaitFor(completa, 5000);
        Resposta r;
        const int fim = lido.indexOf("\r\n\r\n");
        r.cabecalhos = lido.left(fim);
        r.corpo = fim < 0 ? QByteArray() : lido.mid(fim + 4);
        // "HTTP/1.1 " takes 9 characters, so the three digits of the status start at position 9.
        if (lido.startsWith("HTTP/1.1 "))
            r.status = lido.mid(9, 3).toInt();
        return r;
    }

    // Each header in `mais` must bring its own line end, since the final one here closes the
    // header block. An empty `mais` sends the request without the token.
    static QByteArray get(const QByteArray &alvo, const QByteArray &mais = "Authorization: Bearer segredo\r\n")
    {
        return "GET " + alvo + " HTTP/1.1\r\nHost: painel\r\n" + mais + "\r\n";
    }

    QTemporaryDir pasta;
    std::unique_ptr<FotoPlanta> foto;
    std::unique_ptr<ServidorPainel> servidor;
    // The port pede() connects to.
    quint16 porta = 0;
};

TEST_P(ServidorPainelTest, EveryRequestIsAnsweredAndEveryBadOneWithA4xx)
{
    // The padding alone is as long as the limit, so the text before it takes the address over. The
    // answer must be 414 although the unknown parameter x would otherwise give 400.
    const QByteArray longa = "/api/foto?token=segredo&x=" + QByteArray(ServidorPainel::tamanhoMaximoUrl, 'a');
    // A body fragment is checked beside the status, because several causes share a code. An id
    // beyond 64 bits is invalid (400), while a well-formed id with no lot, such as 999, is not
    // found (404). The count after the loop expects the example day's five lots: 101, 102, 201,
    // 202 and the one of the day before.
    const struct {
        QByteArray pedido;
        int status;
        QByteArray contem;
    } casos[] = {
        // The token, on every path.
        {get("/api/foto", ""), 401, "Acesso negado"},
        {get("/", ""), 401, "Acesso negado"},
        {get("/painel.js", ""), 401, "Acesso negado"},
        {get("/api/lote?id=102", ""), 401, "Acesso negado"},
        {get("/api/foto", "Authorization: Bearer errado\r\n"), 401, "Acesso negado"},
        {get("/api/foto", "Authorization: Bearer segredo2\r\n"), 401, "Acesso negado"},
        {get("/api/foto", "Authorization: Basic segredo\r\n"), 401, "Acesso negado"},
        {get("/api/foto?token=segred", ""), 401, "Acesso negado"},
        {get("/api/foto", "Cookie: zepra_painel=errado\r\n"), 401, "Acesso negado"},
        {get("/api/foto"), 200, "\"linhas\""},
        {get("/api/foto?token=segredo", ""), 200, "\"linhas\""},
        {get("/api/foto", "Cookie: outro=1; zepra_painel=segredo\r\n"), 200, "\"linhas\""},
        {get("/"), 200, "conteudo de index.html"},
        {get("/painel.css"), 200, "conteudo de painel.css"},
        // Paths.
        {get("/nada"), 404, "Não encontrado"},
        {get("/index.html/.."), 404, "Não encontrado"},
        {get("/../../etc/passwd"), 404, "Não encontrado"},
        {get("/%2e%2e/%2e%2e/etc/passwd"), 404, "Não encontrado"},
        {get("/node_modules/chart.js/package.json"), 404, "Não encontrado"},
        {get("/api"), 404, "Não encontrado"},
        {get("/lib/chart.umd.min.js"), 404, "Arquivo do painel ausente"},
        // Methods.
        {"POST /api/foto HTTP/1.1\r\nHost: painel\r\nAuthorization: Bearer segredo\r\nContent-Length: 2\r\n\r\n{}", 405, "Só GET"},
        {"DELETE / HTTP/1.1\r\nHost: painel\r\nAuthorization: Bearer segredo\r\n\r\n", 405, "Só GET"},
        {"PUT /api/lote?id=102 HTTP/1.1\r\nHost: painel\r\nAuthorization: Bearer segredo\r\nContent-Length: 0\r\n\r\n", 405, "Só GET"},
        // Parameters.
        {get("/api/foto?x=1"), 400, "Parâmetro desconhecido: x"},
        {get("/api/foto?id=1"), 400, "Parâmetro desconhecido: id"},
        {get("/?token=segredo&token=segredo", ""), 400, "Parâmetro repetido: token"},
        {get("/api/lote?id=102&id=101"), 400, "Parâmetro repetido: id"},
        {get("/api/lote"), 400, "Lote inválido"},
        {get("/api/lote?id="), 400, "Lote inválido"},
        {get("/api/lote?id=abc"), 400, "Lote inválido"},
        {get("/api/lote?id=-1"), 400, "Lote inválido"},
        {get("/api/lote?id=0"), 400, "Lote inválido"},
        {get("/api/lote?id=1.5"), 400, "Lote inválido"},
        {get("/api/lote?id=102%20OR%201=1"), 400, "Lote inválido"},
        {get("/api/lote?id=102;DROP%20TABLE%20zepra_pec.lote_abate"), 400, "Lote inválido"},
        {get("/api/lote?id=99999999999999999999"), 400, "Lote inválido"},
        {get("/api/lote?id=999"), 404, "Lote 999 não encontrado"},
        {get("/api/lote?id=102"), 200, "\"carcacas\""},
        // Over-long.
        {get(longa, ""), 414, "Endereço longo demais"},
        {get(longa), 414, "Endereço longo demais"},
    };
    for (const auto &caso : casos) {
        // Cut to 120 characters so that the over-long address does not flood a failure message.
        SCOPED_TRACE(caso.pedido.left(120).toStdString());
        const Resposta r = pede(caso.pedido);
        EXPECT_EQ(r.status, caso.status) << r.cabecalhos.constData();
        EXPECT_TRUE(r.corpo.contains(caso.contem)) << r.corpo.left(200).constData();
    }
    // Nothing was changed, and the server still serves.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM zepra_pec.lote_abate").toInt(), 5);
    EXPECT_EQ(pede(get("/api/foto")).status, 200);
}

TEST_P(ServidorPainelTest, ThePageOpenedWithTheTokenGivesItsScriptsACookie)
{
    // The page's own script and style requests carry no token in their address; the cookie set
    // here lets them through.
    const Resposta pagina = pede(get("/?token=segredo", ""));
    ASSERT_EQ(pagina.status, 200);
    EXPECT_TRUE(pagina.cabecalhos.contains("Set-Cookie: zepra_painel=segredo; Path=/; HttpOnly; SameSite=Strict"))
        << pagina.cabecalhos.constData();
    EXPECT_TRUE(pagina.cabecalhos.contains("Content-Security-Policy: default-src 'self'")) << pagina.cabecalhos.constData();
    // A request that brings the token in its header gets no cookie.
    EXPECT_FALSE(pede(get("/")).cabecalhos.contains("Set-Cookie"));
}

TEST_P(ServidorPainelTest, ViewersWithinTheIntervalShareOneSnapshot)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pede(get("/api/foto")).status, 200);
    // The server is new for this test, so the count covers these five requests alone.
    EXPECT_EQ(servidor->fotos(), 1);
}

TEST_P(ServidorPainelTest, ALotsCarcassesComeInSideOrder)
{
    const Resposta r = pede(get("/api/lote?id=201"));
    ASSERT_EQ(r.status, 200);
    const QJsonObject lote = QJsonDocument::fromJson(r.corpo).object();
    EXPECT_EQ(lote[QStringLiteral("numero")].toString(), QStringLiteral("201"));
    const QJsonArray carcacas = lote[QStringLiteral("carcacas")].toArray();
    ASSERT_EQ(carcacas.size(), 3);
    // The lot's six sides are numbered 1 to 6, two to a carcass, so the third carcass begins at 5.
    EXPECT_EQ(carcacas[2][QStringLiteral("carcaca1")].toInt(), 5);
    EXPECT_DOUBLE_EQ(carcacas[2][QStringLiteral("peso2")].toDouble(), 101.0);
    // 99 + 101 is exactly 200 kg, and "Leve" ends below 200, so the class is "Médio".
    EXPECT_EQ(carcacas[2][QStringLiteral("classe")].toString(), QStringLiteral("Médio"));
}

TEST_P(ServidorPainelTest, ARequestIsAnsweredWhileTheJournalIsVerified)
{
    // A weight changed behind the station's back: the journal does not verify.
    exec("UPDATE zepra_pec.carcaca_pesagem SET peso1 = 99 WHERE id_lote_abate = 102 AND carcaca1 = 1");
    FotoPlanta f(*dataModule, LimitesPainel{});
    // The verification holds at its start until the test lets it go on.
    QSemaphore comecou, segue;
    // The verification calls this to open its own connection, as Qt allows a connection to be used
    // only in the thread that created it. Blocking here holds the verification open while the test
    // sends requests; the wait gives up after 10 s.
    f.verificaEmSegundoPlano([&](const QString &nome) {
        comecou.release();
        segue.tryAcquire(1, 10000);
        return ErpConnection::open(database->spec(), nome);
    });
    // Interval 0, so that the last request is not answered from a snapshot taken before the
    // verification ended.
    ServidorPainel s(f, pasta.path(), ChavePainel("segredo"), 0);
    // From here on pede() talks to this server, not to the fixture's.
    porta = s.listen(QHostAddress::LocalHost, 0);
    // Asks for a new snapshot and counts its alerts of type "diario".
    const auto alertasDiario = [&] {
        const Resposta r = pede(get("/api/foto"));
        EXPECT_EQ(r.status, 200);
        int n = 0;
        for (const QJsonValue &a : QJsonDocument::fromJson(r.corpo)[QStringLiteral("alertas")].toArray())
            n += a[QStringLiteral("tipo")].toString() == QLatin1String("diario") ? 1 : 0;
        return n;
    };

    EXPECT_EQ(alertasDiario(), 0); // answered; the verification started
    ASSERT_TRUE(comecou.tryAcquire(1, 5000));
    EXPECT_TRUE(f.verificando());
    EXPECT_EQ(alertasDiario(), 0); // answered while it runs
    EXPECT_TRUE(f.verificando());
    segue.release();
    // Waits for the verification to be counted as finished; only then can its result show up as an
    // alert.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.verificacoes() == 1; }, 10000));
    EXPECT_EQ(alertasDiario(), 1);
}

// TEST_P bodies run only for the parameters their suite is instantiated with.
ZEPRA_ON_ALL_DATABASES(ServidorPainelTest);

} // namespace
