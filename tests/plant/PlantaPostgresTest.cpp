// A plant's database on a PostgreSQL server of the test's own: the database
// tool creates what is missing, the stations' login gets only what it
// needs, the password comes from a file and shows nowhere, and TLS is
// verified when asked.

#include "BancoPlanta.h"
#include "ErpConnection.h"
#include "FotoPlanta.h"
#include "ModuleError.h"
#include "TDataModule_Library.h"
#include "ServidorPostgres.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// ZEPRA_BIN_DIR has to be a string literal macro, because it is joined with "/" at compile time:
// programa("zepra-db") gives the build's binary directory followed by /zepra-db.
QString programa(const char *nome)
{
    return QStringLiteral(ZEPRA_BIN_DIR "/") + QLatin1String(nome);
}

// codigo is the program's own exit code, except for two values roda() sets: -1 when the program
// did not start or did not finish in time, and -2 when it crashed.
struct Saida {
    int codigo = -1;
    QByteArray saida;
    QByteArray erros;
};

Saida roda(const QString &programa, const QStringList &argumentos, const QProcessEnvironment &ambiente = QProcessEnvironment::systemEnvironment())
{
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.start(programa, argumentos);
    Saida s;
    // On a timeout or a failed start the result keeps codigo -1 and empty texts. A program still
    // running is killed when processo is destroyed on return.
    if (!processo.waitForFinished(120000))
        return s;
    s.saida = processo.readAllStandardOutput();
    s.erros = processo.readAllStandardError();
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is mapped to -2
    // and cannot pass for a success.
    s.codigo = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -2;
    return s;
}

// Makes a certificate authority and a server certificate it signs for
// 127.0.0.1 with openssl; returns false when openssl fails.
bool certificados(const QString &pasta, const QString &ca, bool servidor)
{
    // Each call runs in pasta, so the file names in the arguments are relative to it, and it waits
    // for the end because a later step reads what an earlier one wrote.
    const auto openssl = [&](const QStringList &args) {
        QProcess p;
        p.setWorkingDirectory(pasta);
        p.start(QStringLiteral("openssl"), args);
        return p.waitForFinished(60000) && p.exitCode() == 0;
    };
    // Shared by both key-making calls. -nodes leaves the private key without a passphrase, which
    // the server needs because nobody is there to type one when it starts.
    const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                         QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // -x509 makes the certificate self-signed, so it can serve as a root. With ca = "outra" this
    // writes outra.key and outra.crt, with /CN=outra as the subject.
    if (!openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec
                 + QStringList{QStringLiteral("-keyout"), ca + QStringLiteral(".key"), QStringLiteral("-out"), ca + QStringLiteral(".crt"),
                               QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=") + ca}))
        return false;
    // An authority that signs nothing is enough for the refusal cases: the TLS test offers it as
    // the root for a server certificate it never signed.
    if (!servidor)
        return true;
    QFile ext(pasta + QStringLiteral("/ext.cnf"));
    if (!ext.open(QIODevice::WriteOnly))
        return false;
    ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    ext.close();
    // The request must exist before the authority can sign it, and && stops at the first failure.
    // The extensions are given at the signing step, through -extfile.
    return openssl(QStringList{QStringLiteral("req")} + ec
                   + QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"), QStringLiteral("server.csr"),
                                 QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")})
           && openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"), QStringLiteral("-CA"),
                       ca + QStringLiteral(".crt"), QStringLiteral("-CAkey"), ca + QStringLiteral(".key"), QStringLiteral("-CAcreateserial"),
                       QStringLiteral("-out"), QStringLiteral("server.crt"), QStringLiteral("-days"), QStringLiteral("2"),
                       QStringLiteral("-extfile"), QStringLiteral("ext.cnf")});
}

QByteArray leArquivo(const QString &caminho)
{
    // A file that cannot be opened reads as empty. The scan of /proc relies on this, since a
    // process may end between the listing and the reading.
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// One server and one plant database serve the whole suite, so what a test leaves in them is there
// for the next one. SetUpTestSuite() returns at the first step that fails and sets s_pronto only
// at its end; SetUp() then turns a missing s_pronto into a failure of each test, with the reason.
class PlantaPostgresTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (qEnvironmentVariableIsEmpty("ZEPRA_TEST_PG"))
            return;
        s_pasta = new QTemporaryDir;
        s_servidor = new ServidorPostgres;
        if (!s_servidor->pronto())
            return;
        if (!certificados(s_pasta->path(), QStringLiteral("ca"), true) || !certificados(s_pasta->path(), QStringLiteral("outra"), false))
            return;
        // With ssl = on the server does not start unless it can load its certificate and key, so
        // both files and the settings are handed over before inicia().
        s_servidor->entregaArquivo(QStringLiteral("server.crt"), leArquivo(s_pasta->filePath(QStringLiteral("server.crt"))));
        s_servidor->entregaArquivo(QStringLiteral("server.key"), leArquivo(s_pasta->filePath(QStringLiteral("server.key"))));
        s_servidor->acrescentaConfiguracao({QStringLiteral("ssl = on"), QStringLiteral("ssl_cert_file = 'server.crt'"),
                                            QStringLiteral("ssl_key_file = 'server.key'")});
        if (!s_servidor->inicia())
            return;
        // The plant, in a database that does not exist yet.
        s_criacao = new Saida(roda(programa("zepra-db"), {QStringLiteral("create"), opcoesBanco(QStringLiteral("plant"))}));
        // Any code but 0 stops here, including roda()'s -1 and -2. s_criacao stays allocated so
        // that SetUp() can print what the tool wrote to its error output.
        if (s_criacao->codigo != 0)
            return;
        // A random 64-bit number in base 36 takes at most 13 characters, so the password has at
        // most 16, all letters and digits. None of them needs escaping in the password file, where
        // a colon or a backslash would, and a match in a log or a command line cannot be a
        // coincidence.
        s_senha = QStringLiteral("Sx%1q").arg(QRandomGenerator::global()->generate64(), 0, 36);
        {
            // The inner block destroys the query and the handle before close(): Qt wants no copy
            // of a connection in use when it is removed.
            QSqlDatabase db = ErpConnection::open(opcoesBanco(QStringLiteral("plant")), QStringLiteral("planta_admin"));
            QSqlQuery q(db);
            // ALTER ROLE takes no bound parameters, so the password has to be part of the
            // statement's text. The driver's formatValue() turns the field into a quoted SQL
            // literal.
            QSqlField senha(QStringLiteral("senha"), QMetaType(QMetaType::QString));
            senha.setValue(s_senha);
            // The password goes to the server once, and not into its log.
            q.exec(QStringLiteral("SET log_statement = 'none'"));
            q.exec(QStringLiteral("ALTER ROLE zepra_user PASSWORD %1").arg(db.driver()->formatValue(senha)));
            // Both logins share one password, so a single search text covers them both.
            q.exec(QStringLiteral("ALTER ROLE zepra_leitura PASSWORD %1").arg(db.driver()->formatValue(senha)));
            q.exec(QStringLiteral("RESET log_statement"));
            // A schema made outside the database tool and without any grant: the stations' login
            // and the panel's login must both be refused on its table.
            q.exec(QStringLiteral("CREATE SCHEMA outro"));
            q.exec(QStringLiteral("CREATE TABLE outro.segredo (x INTEGER)"));
        }
        ErpConnection::close(QStringLiteral("planta_admin"));
        s_arquivoSenha = s_pasta->filePath(QStringLiteral("pgpass"));
        QFile pgpass(s_arquivoSenha);
        pgpass.open(QIODevice::WriteOnly);
        pgpass.write(QStringLiteral("127.0.0.1:%1:*:zepra_user:%2\n").arg(s_servidor->porta()).arg(s_senha).toUtf8());
        pgpass.write(QStringLiteral("127.0.0.1:%1:*:zepra_leitura:%2\n").arg(s_servidor->porta()).arg(s_senha).toUtf8());
        pgpass.close();
        // On Unix libpq ignores a password file that the group or others can access, and the
        // logins would then fail for lack of a password.
        pgpass.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        s_pronto = true;
    }

    static void TearDownTestSuite()
    {
        // Also runs after a setup that stopped early, when some of these are still null; deleting
        // a null pointer does nothing.
        delete s_criacao;
        delete s_servidor;
        delete s_pasta;
        s_criacao = nullptr;
        s_servidor = nullptr;
        s_pasta = nullptr;
    }

    void SetUp() override
    {
        // The same condition as in SetUpTestSuite(), so a run without PostgreSQL is reported as
        // skipped and not as a failed setup.
        if (qEnvironmentVariableIsEmpty("ZEPRA_TEST_PG"))
            GTEST_SKIP() << "no PostgreSQL (./test starts one)";
        // Either pointer may be null here, depending on how far the setup got, so each is tested
        // before its text is used.
        ASSERT_TRUE(s_pronto) << (s_servidor ? s_servidor->erro().toStdString() : std::string())
                              << (s_criacao ? s_criacao->erros.toStdString() : std::string());
        // Only the password file of a spec gives the password.
        qunsetenv("PGPASSWORD");
        // A path that does not exist keeps libpq from falling back to the .pgpass in the home
        // directory of whoever runs the tests. A passfile= in the spec takes precedence over this
        // variable.
        qputenv("PGPASSFILE", "/nonexistent");
    }

    static QString opcoesBanco(const QString &banco, const QString &mais = {})
    {
        // A spec for the server's superuser. mais holds further options; when it is empty,
        // trimmed() removes the space left before it.
        return QStringLiteral("postgres:%1 dbname=%2 %3").arg(s_servidor->opcoesSuperusuario(), banco, mais).trimmed();
    }
    static QString daEstacao(const QString &mais = {})
    {
        // A spec for the stations' login that names the password file but holds no password.
        // Called with "sslmode=require", it ends in "passfile=<path> sslmode=require".
        return QStringLiteral("postgres:host=127.0.0.1 port=%1 dbname=plant user=zepra_user passfile=%2 %3")
            .arg(s_servidor->porta())
            .arg(s_arquivoSenha, mais)
            .trimmed();
    }

    static inline ServidorPostgres *s_servidor = nullptr;
    static inline QTemporaryDir *s_pasta = nullptr;
    static inline Saida *s_criacao = nullptr;
    static inline QString s_senha;
    static inline QString s_arquivoSenha;
    static inline bool s_pronto = false;
};

TEST_F(PlantaPostgresTest, CreatesThePlantInADatabaseThatDoesNotExistAndAgainLeavesItAsItIs)
{
    QSqlDatabase db = ErpConnection::open(opcoesBanco(QStringLiteral("plant")), QStringLiteral("verifica"));
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT tableowner FROM pg_tables WHERE schemaname = 'zepra_pec' AND tablename = 'carcaca_pesagem'")));
    ASSERT_TRUE(q.next());
    // The tool was run as the superuser, yet the table, and below it the database, must belong to
    // zepra_admin.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("zepra_admin"));
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = 'plant'")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("zepra_admin"));
    // The query and the handle are replaced by empty ones so that nothing refers to the connection
    // when it is closed.
    q = QSqlQuery();
    db = QSqlDatabase();
    ErpConnection::close(QStringLiteral("verifica"));

    // Again: nothing to do, nothing broken.
    const Saida again = roda(programa("zepra-db"), {QStringLiteral("create"), opcoesBanco(QStringLiteral("plant"))});
    EXPECT_EQ(again.codigo, 0) << again.erros.constData();
    EXPECT_TRUE(again.erros.contains("roles and privileges checked")) << again.erros.constData();

    // The demo plant, as a newcomer asks for it, twice.
    for (int vez = 0; vez < 2; ++vez) {
        // The first round has to create the database and fill it; the second finds it there and
        // must still end with 0.
        const Saida demo = roda(programa("zepra-db"), {QStringLiteral("demo"), opcoesBanco(QStringLiteral("demo_nova"))});
        EXPECT_EQ(demo.codigo, 0) << demo.erros.constData();
    }
    {
        QSqlDatabase demo = ErpConnection::open(opcoesBanco(QStringLiteral("demo_nova")), QStringLiteral("demo"));
        QSqlQuery lotes(demo);
        ASSERT_TRUE(lotes.exec(QStringLiteral("SELECT COUNT(*) FROM zepra_pec.lote_abate")));
        ASSERT_TRUE(lotes.next());
        EXPECT_GT(lotes.value(0).toInt(), 0);
    }
    ErpConnection::close(QStringLiteral("demo"));
}

TEST_F(PlantaPostgresTest, ALoginThatMayNotCreateTheDatabaseIsToldWhatToRun)
{
    const Saida s = roda(programa("zepra-db"),
                         {QStringLiteral("create"),
                          QStringLiteral("postgres:host=127.0.0.1 port=%1 dbname=outra user=zepra_user passfile=%2")
                              .arg(s_servidor->porta())
                              .arg(s_arquivoSenha)});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.erros.count('\n'), 1) << s.erros.constData();
    EXPECT_TRUE(s.erros.contains("createdb -h 127.0.0.1 -p " + QByteArray::number(s_servidor->porta()) + " -O zepra_admin outra"))
        << s.erros.constData();
    EXPECT_FALSE(s.erros.contains(s_senha.toUtf8()));
}

TEST_F(PlantaPostgresTest, TheStationsLoginReadsAndWritesTheErpTablesAndNothingElse)
{
    {
        QSqlDatabase admin = ErpConnection::open(opcoesBanco(QStringLiteral("plant")), QStringLiteral("admin_depois"));
        QSqlQuery q(admin);
        // A table the owner's role adds later is the stations' as well.
        ASSERT_TRUE(q.exec(QStringLiteral("SET ROLE zepra_admin")));
        // The table is created under SET ROLE so that zepra_admin owns it. PostgreSQL applies
        // default privileges according to the role that creates an object, so one created as the
        // superuser would not test them.
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS zepra_pec.acrescentada (x INTEGER)")));
    }
    ErpConnection::close(QStringLiteral("admin_depois"));

    // Privileges are checked even when no row matches, so conditions such as id_lote_abate = -1
    // test the right without aiming at real data. Outside a transaction each statement stands
    // alone, and a refused one does not block the next.
    const struct {
        const char *sql;
        bool permitido;
    } casos[] = {
        {"SELECT COUNT(*) FROM zepra_pec.lote_abate", true},
        {"UPDATE zepra_pec.lote_abate SET observacoes = observacoes WHERE id_lote_abate = -1", true},
        {"DELETE FROM zepra.zepra_session WHERE name = 'nada'", true},
        {"SELECT nextval('zepra_pec.sq_carcaca_pesagem')", true},
        {"INSERT INTO zepra_pec.acrescentada (x) VALUES (1)", true},
        {"INSERT INTO zepra_pec.diario_pesagem_cabeca (estacao, sequencia, hash) VALUES ('X', 0, 'h')", true},
        {"CREATE TABLE zepra_pec.nova (x INTEGER)", false},
        {"DROP TABLE zepra_pec.lote_abate", false},
        {"ALTER TABLE zepra_pec.lote_abate ADD COLUMN x INTEGER", false},
        {"TRUNCATE zepra_pec.lote_abate", false},
        {"CREATE INDEX ix_nova ON zepra_pec.lote_abate (observacoes)", false},
        {"CREATE SCHEMA propria", false},
        {"CREATE TABLE public.nova (x INTEGER)", false},
        {"SELECT * FROM outro.segredo", false},
        {"DELETE FROM zepra_pec.diario_pesagem", false},
        {"UPDATE zepra_pec.diario_pesagem SET hash = hash", false},
        {"CREATE ROLE intrusa", false},
    };
    QSqlDatabase db = ErpConnection::open(daEstacao(), QStringLiteral("estacao"));
    QSqlQuery q(db);
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.sql);
        const bool ok = q.exec(QString::fromLatin1(caso.sql));
        EXPECT_EQ(ok, caso.permitido) << q.lastError().text().toStdString();
        // 42501 is the SQLSTATE for insufficient privilege. Requiring it keeps a misspelled table
        // or a syntax error from passing as a refusal.
        if (!caso.permitido)
            EXPECT_EQ(q.lastError().nativeErrorCode(), QStringLiteral("42501")) << q.lastError().text().toStdString();
    }
    q = QSqlQuery();
    db = QSqlDatabase();
    ErpConnection::close(QStringLiteral("estacao"));
}

TEST_F(PlantaPostgresTest, APasswordFromAFileReachesTheServerAndShowsNowhere)
{
    const QByteArray senha = s_senha.toUtf8();
    // Without it the server refuses; the message names the server and the
    // database, never a password.
    const struct {
        // Three ways to log in: the password file named in the spec, no password at all, and
        // PGPASSWORD. The second must fail because SetUp() has closed the other sources.
        QString spec;
        QByteArray ambiente;
        bool conecta;
    } casos[] = {
        {daEstacao(), {}, true},
        {QStringLiteral("postgres:host=127.0.0.1 port=%1 dbname=plant user=zepra_user").arg(s_servidor->porta()), {}, false},
        {QStringLiteral("postgres:host=127.0.0.1 port=%1 dbname=plant user=zepra_user").arg(s_servidor->porta()), senha, true},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.spec.toStdString());
        if (!caso.ambiente.isEmpty())
            qputenv("PGPASSWORD", caso.ambiente);
        try {
            ErpConnection::open(caso.spec, QStringLiteral("senha"));
            // Reached only when open() did not throw, so a connection made without a password
            // fails here, while a refusal that was not expected fails in the handler.
            EXPECT_TRUE(caso.conecta);
        } catch (const ModuleError &erro) {
            EXPECT_FALSE(caso.conecta) << erro.what();
            EXPECT_TRUE(erro.message().contains(QStringLiteral("\"plant\" em 127.0.0.1:%1").arg(s_servidor->porta()))) << erro.what();
            EXPECT_FALSE(erro.message().contains(s_senha));
        }
        // Cleared after each case so that the password does not carry over to the next. The
        // close() below also runs after a failed open() and frees the name for reuse.
        qunsetenv("PGPASSWORD");
        ErpConnection::close(QStringLiteral("senha"));
    }
    // A password on the command line is refused before anything runs.
    EXPECT_THROW(ErpConnection::open(daEstacao(QStringLiteral("password=") + s_senha), QStringLiteral("linha")), ModuleError);
    ErpConnection::close(QStringLiteral("linha"));

    // The host on the plant's database as the stations' login.
    auto ambiente = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the host build its windows on a machine without a display.
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.insert(QStringLiteral("PGPASSFILE"), QStringLiteral("/nonexistent"));
    ambiente.remove(QStringLiteral("PGPASSWORD"));
    QProcess host;
    host.setProcessEnvironment(ambiente);
    host.start(programa("zepra-host"), {QStringLiteral("--database"), daEstacao(), QStringLiteral("--quit-after"), QStringLiteral("3000"),
                                        QStringLiteral("--report")});
    ASSERT_TRUE(host.waitForStarted(10000));
    // Gives the host time to connect and open its window, yet looks at the processes while it
    // still runs, well before --quit-after ends it.
    QThread::msleep(1500);
    // No process of the machine shows it.
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        // Entries of /proc that are not process ids, such as "self" or "sys", convert to 0 and are
        // passed over.
        if (pid.toInt() <= 0)
            continue;
        EXPECT_FALSE(leArquivo(QStringLiteral("/proc/%1/cmdline").arg(pid)).contains(senha)) << pid.toStdString();
    }
    // Proves that the scan could see something: the host was alive, its command line was readable,
    // and it held the path of the file instead of the password.
    EXPECT_TRUE(leArquivo(QStringLiteral("/proc/%1/cmdline").arg(host.processId())).contains("passfile="));
    ASSERT_TRUE(host.waitForFinished(60000));
    const QByteArray saida = host.readAllStandardOutput() + host.readAllStandardError();
    EXPECT_EQ(host.exitCode(), 0) << saida.constData();
    // The expected title is cut after "Carca" and so is plain ASCII, which keeps the check
    // independent of the output's encoding.
    EXPECT_TRUE(saida.contains("window=Pesagem da Carca")) << saida.constData();
    EXPECT_FALSE(saida.contains(senha));
    EXPECT_FALSE(saida.contains("permission denied")) << saida.constData();
    // The server saw the stations' login, and never the password.
    const QByteArray log = s_servidor->log();
    // PostgreSQL writes this line only while log_connections is on, so the check depends on how
    // ServidorPostgres configures the server. A failure prints just the last 2000 bytes of the
    // log.
    EXPECT_TRUE(log.contains("connection authorized: user=zepra_user database=plant")) << log.right(2000).constData();
    EXPECT_FALSE(log.contains(senha));
}

TEST_F(PlantaPostgresTest, ThePanelsLoginReadsWhatThePanelShowsAndNothingElse)
{
    const QString spec = QStringLiteral("postgres:host=127.0.0.1 port=%1 dbname=plant user=zepra_leitura passfile=%2")
                             .arg(s_servidor->porta())
                             .arg(s_arquivoSenha);
    {
        // The panel's snapshot and its journal check, as the panel's login.
        TDataModule_Library dataModule;
        // The block ends before the connection is closed. foto is declared after the data module
        // it works on, so it is destroyed first.
        dataModule.adopt(ErpConnection::open(spec, QStringLiteral("painel")));
        FotoPlanta foto(dataModule, LimitesPainel{});
        EXPECT_NO_THROW(foto.calcula(foto.agoraDoBanco()));
        // One calcula() must have made exactly one journal check, which shows that the check
        // really ran under the panel's login.
        EXPECT_EQ(foto.verificacoes(), 1);
        EXPECT_NO_THROW(foto.carcacasLote(1));
    }
    ErpConnection::close(QStringLiteral("painel"));

    // The first character of each entry is the expected result: + for allowed, - for refused. The
    // allowed ones are built from BancoPlanta::tabelasLeitura(), so a table added to that list is
    // tested without a change here.
    QStringList casos;
    for (const QString &tabela : BancoPlanta::tabelasLeitura())
        casos << QStringLiteral("+SELECT COUNT(*) FROM %1").arg(tabela);
    // The refused ones include tables in the same schema as the permitted ones, so a grant on the
    // whole schema would show. PostgreSQL lets every login create temporary tables by default;
    // that entry passes only if the right was taken away.
    casos << QStringLiteral("-INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1) VALUES (-1, -1, -1)")
          << QStringLiteral("-UPDATE zepra_pec.carcaca_pesagem SET peso1 = peso1 WHERE id_carcaca_pesagem = -1")
          << QStringLiteral("-DELETE FROM zepra_pec.carcaca_pesagem WHERE id_carcaca_pesagem = -1")
          << QStringLiteral("-UPDATE zepra_pec.lote_abate SET observacoes = observacoes WHERE id_lote_abate = -1")
          << QStringLiteral("-DELETE FROM zepra_pec.lote_abate WHERE id_lote_abate = -1")
          << QStringLiteral("-INSERT INTO zepra_pec.diario_pesagem_cabeca (estacao, sequencia, hash) VALUES ('X', 0, 'h')")
          << QStringLiteral("-UPDATE zepra_pec.diario_pesagem SET hash = hash")
          << QStringLiteral("-DELETE FROM zepra_pec.diario_pesagem_base")
          << QStringLiteral("-TRUNCATE zepra_pec.carcaca_pesagem")
          << QStringLiteral("-SELECT nextval('zepra_pec.sq_carcaca_pesagem')")
          << QStringLiteral("-SELECT COUNT(*) FROM zepra_rh.funcionario")
          << QStringLiteral("-SELECT COUNT(*) FROM zepra_pec.registro_abate")
          << QStringLiteral("-SELECT COUNT(*) FROM zepra.zepra_session")
          << QStringLiteral("-SELECT COUNT(*) FROM outro.segredo")
          << QStringLiteral("-CREATE TABLE zepra_pec.nova (x INTEGER)")
          << QStringLiteral("-CREATE TABLE public.nova (x INTEGER)")
          << QStringLiteral("-CREATE TEMPORARY TABLE temporaria (x INTEGER)")
          << QStringLiteral("-DROP TABLE zepra_pec.lote_abate")
          << QStringLiteral("-ALTER TABLE zepra_pec.carcaca_pesagem ADD COLUMN x INTEGER")
          << QStringLiteral("-CREATE SCHEMA propria")
          << QStringLiteral("-CREATE ROLE intrusa");
    QSqlDatabase db = ErpConnection::open(spec, QStringLiteral("leitura"));
    QSqlQuery q(db);
    for (const QString &caso : casos) {
        SCOPED_TRACE(caso.toStdString());
        // mid(1) drops the mark, so "-DROP TABLE ..." is sent as "DROP TABLE ...".
        const bool ok = q.exec(caso.mid(1));
        EXPECT_EQ(ok, caso.startsWith(QLatin1Char('+'))) << q.lastError().text().toStdString();
        if (!ok)
            EXPECT_EQ(q.lastError().nativeErrorCode(), QStringLiteral("42501")) << q.lastError().text().toStdString();
    }
    q = QSqlQuery();
    db = QSqlDatabase();
    ErpConnection::close(QStringLiteral("leitura"));
}

TEST_F(PlantaPostgresTest, TlsIsVerifiedWhenAskedAndAWrongCertificateIsRefused)
{
    // ca.crt belongs to the authority that signed the server's certificate; outra.crt is just as
    // valid a root but signed nothing.
    const QString ca = s_pasta->filePath(QStringLiteral("ca.crt"));
    const QString outra = s_pasta->filePath(QStringLiteral("outra.crt"));
    // verify-full checks the signature chain and the host name, verify-ca only the chain. require
    // encrypts and is given no root here, so it has nothing to verify against.
    const struct {
        QString opcoes;
        bool conecta;
    } casos[] = {
        {QStringLiteral("sslmode=verify-full sslrootcert=") + ca, true},
        {QStringLiteral("sslmode=verify-ca sslrootcert=") + ca, true},
        {QStringLiteral("sslmode=require"), true},
        {QStringLiteral("sslmode=verify-full sslrootcert=") + outra, false},
        {QStringLiteral("sslmode=verify-ca sslrootcert=") + outra, false},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.opcoes.toStdString());
        try {
            // The extra options travel with each TLS mode to show that they work together.
            // connect_timeout counts seconds, statement_timeout milliseconds.
            QSqlDatabase db = ErpConnection::open(daEstacao(caso.opcoes + QStringLiteral(" connect_timeout=10 statement_timeout=5000")),
                                                  QStringLiteral("tls"));
            EXPECT_TRUE(caso.conecta);
            QSqlQuery q(db);
            // Asks the server about this very session, so the answer does not rest on what the
            // client requested.
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")));
            ASSERT_TRUE(q.next());
            EXPECT_TRUE(q.value(0).toBool());
            ASSERT_TRUE(q.exec(QStringLiteral("SHOW statement_timeout")));
            ASSERT_TRUE(q.next());
            // PostgreSQL shows a time in the largest unit that fits evenly, so 5000 milliseconds
            // come back as 5s.
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("5s"));
        } catch (const ModuleError &erro) {
            EXPECT_FALSE(caso.conecta) << erro.what();
            // The refusal has to mention the certificate; a wrong password or an unreachable
            // server would not count.
            EXPECT_TRUE(erro.message().contains(QStringLiteral("certificate"))) << erro.what();
        }
        // db and its query are local to the try block and already gone here, whether the
        // connection was made or refused.
        ErpConnection::close(QStringLiteral("tls"));
    }
}
