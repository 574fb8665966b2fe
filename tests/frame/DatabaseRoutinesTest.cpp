/*
 * Runs the free database routines (clock, user, company, sequences, the IN-clause table, lookups,
 * roles) and some text helpers against known data. The parameterised cases repeat for the
 * databases the suite is instantiated with. The routines take no connection argument, so a case
 * prepares and checks data through the fixture's exec, scalar, dataModule and database, and calls
 * the routine in between. Failure cases tell the cause by exception type and message. The plain
 * TEST cases near the end use no fixture and walk through tables of inputs.
 */
#include "ConexaoPerdida.h"
#include "DatabaseError.h"
#include "DatabaseRoutines.h"
#include "DatabaseTest.h"
#include "ModuleError.h"
#include "Query.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdlib>
#include <functional>
#include <vector>

// Adds nothing to DatabaseTest; a class of its own gives these cases a suite name that
// ZEPRA_ON_ALL_DATABASES can instantiate.
class DatabaseRoutinesTest : public DatabaseTest
{
};

TEST_P(DatabaseRoutinesTest, ServerClockUserAndCompany)
{
    const QDateTime server = DataHoraServidor();
    // qAbs lets the server be ahead or behind. secsTo compares instants, so a different time zone
    // in the two values does not count as a difference.
    EXPECT_LE(qAbs(server.secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_FALSE(UsuarioAtual().isEmpty());
    EXPECT_EQ(EmpresaAtual(), 1);
    // The free function must follow the company held by the module's routines object: 1 before it
    // is set, 12 straight after.
    dataModule->routines().setEmpresa(12);
    EXPECT_EQ(EmpresaAtual(), 12);
}

TEST_P(DatabaseRoutinesTest, NextSequenceValueAscendsAndTrimsTheName)
{
    const qlonglong first = ProximoSequencial(QStringLiteral("ZEPRA_PEC.SQ_CARCACA_PESAGEM"));
    // Exactly first + 1 shows that the name with trailing blanks reaches the same sequence and
    // that one call takes one value.
    const qlonglong second = ProximoSequencial(QStringLiteral("ZEPRA_PEC.SQ_CARCACA_PESAGEM   "));
    EXPECT_EQ(second, first + 1);
}

TEST_P(DatabaseRoutinesTest, MissingSequenceGivesItsMessageAndChangesNothing)
{
    // Taken before the failing calls, so that before + 1 at the end shows they used up no value.
    const qlonglong before = ProximoSequencial(QStringLiteral("ZEPRA_PEC.SQ_CARCACA_PESAGEM"));
    // One name ends in a blank, the other holds a quote and a statement of its own. Both must be
    // reported as a missing sequence, under their trimmed name.
    for (const QString &name : {QStringLiteral("ZEPRA_PEC.SQ_NAO_EXISTE "), QStringLiteral("x'; DROP TABLE zepra.config_zepra; --")}) {
        try {
            ProximoSequencial(name);
            // FAIL returns from the test at once, so the remaining name is not tried when the
            // first one gives no error.
            FAIL() << "no error for " << name.toStdString();
        } catch (const ModuleError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Sequence %1 não existe!").arg(name.trimmed()));
        }
    }
    EXPECT_EQ(ProximoSequencial(QStringLiteral("ZEPRA_PEC.SQ_CARCACA_PESAGEM")), before + 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra.config_zepra").toInt(), 0);
}

// What a failed next value says: a missing sequence its own text, any other
// failure the database's words, a lost connection itself.
TEST_P(DatabaseRoutinesTest, SequenceFailuresKeepTheirCause)
{
    const QString sequencia = QStringLiteral("ZEPRA_PEC.SQ_CARCACA_PESAGEM");
    // One value for each handler below; the handler that is entered compares it with what the case
    // expected.
    enum class Esperado { NaoExiste, MensagemDoBanco, ConexaoPerdida };
    struct Caso {
        const char *nome;
        QString sequencia;
        // Prepares the failure on the test's connection and another one;
        // false when this database cannot have it.
        std::function<bool(QSqlQuery &principal, QSqlQuery &outra)> prepara;
        Esperado esperado;
    };
    // In the busy case a second connection keeps a lock in an open transaction. On SQLite, BEGIN
    // IMMEDIATE takes the write lock, and a busy timeout of 0 makes the test's connection fail at
    // once instead of waiting.
    const std::vector<Caso> casos{
        {"missing", QStringLiteral("ZEPRA_PEC.SQ_NAO_EXISTE"), [](QSqlQuery &, QSqlQuery &) { return true; },
         Esperado::NaoExiste},
        {"busy", sequencia,
         [this](QSqlQuery &principal, QSqlQuery &outra) {
             // Another connection holds what the next value must write.
             if (database->isSqlite())
                 return principal.exec(QStringLiteral("PRAGMA busy_timeout = 0")) && outra.exec(QStringLiteral("BEGIN IMMEDIATE"));
             // ALTER SEQUENCE holds a lock that conflicts with taking a next value until its
             // transaction ends. The waiting side gives up after 100 milliseconds, and the later
             // ROLLBACK undoes the ALTER.
             return principal.exec(QStringLiteral("SET lock_timeout = 100")) && outra.exec(QStringLiteral("BEGIN"))
                 && outra.exec(QStringLiteral("ALTER SEQUENCE zepra_pec.sq_carcaca_pesagem INCREMENT BY 1"));
         },
         Esperado::MensagemDoBanco},
        {"lost", sequencia,
         [this](QSqlQuery &principal, QSqlQuery &outra) {
             // SQLite runs inside this process, so there is no server session to end.
             if (database->isSqlite())
                 return false;
             // The test's connection asks for its own server process number, and the other
             // connection ends that process. The next statement on the first connection then meets
             // a lost connection.
             return principal.exec(QStringLiteral("SELECT pg_backend_pid()")) && principal.next()
                 && outra.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(principal.value(0).toLongLong()));
         },
         Esperado::ConexaoPerdida},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Declared before outra, so the query is destroyed before the connection handle it was
        // made from.
        QSqlDatabase segunda = database->openAnother();
        QSqlQuery principal(database->db());
        QSqlQuery outra(segunda);
        // False has two meanings: the database cannot have this failure, or a preparing statement
        // failed. A failed exec leaves a valid lastError on its query, so the assertion lets only
        // the first meaning pass on to the next case.
        if (!caso.prepara(principal, outra)) {
            ASSERT_FALSE(outra.lastError().isValid() || principal.lastError().isValid())
                << principal.lastError().text().toStdString() << outra.lastError().text().toStdString();
            continue;
        }
        // Handlers are tried from the top, so if one of these types derives from another, the more
        // special one has to stay first.
        try {
            ProximoSequencial(caso.sequencia);
            ADD_FAILURE() << "no error";
        } catch (const ConexaoPerdida &erro) {
            EXPECT_EQ(caso.esperado, Esperado::ConexaoPerdida) << erro.what();
            EXPECT_EQ(erro.message(), dataModule->lostConnectionText());
        } catch (const DatabaseError &erro) {
            EXPECT_EQ(caso.esperado, Esperado::MensagemDoBanco) << erro.what();
            // A sequence that is merely locked must not be reported as missing.
            EXPECT_FALSE(erro.message().contains(QStringLiteral("não existe"))) << erro.what();
            EXPECT_FALSE(erro.databaseText().trimmed().isEmpty());
            // The database's own words must not be blank and must appear within the message the
            // user gets.
            EXPECT_TRUE(erro.message().contains(erro.databaseText().trimmed())) << erro.what();
        } catch (const ModuleError &erro) {
            EXPECT_EQ(caso.esperado, Esperado::NaoExiste) << erro.what();
            EXPECT_EQ(erro.message(), QStringLiteral("Sequence %1 não existe!").arg(caso.sequencia));
        }
        // The other connection lets go; the next value is there again.
        outra.exec(QStringLiteral("ROLLBACK"));
        // Puts the waiting times back, as the connection serves the next case too; 0 turns
        // PostgreSQL's lock timeout off. The lost case has nothing to put back: it sets no
        // timeout, and its session has ended.
        if (database->isSqlite())
            principal.exec(QStringLiteral("PRAGMA busy_timeout = 10000"));
        else if (caso.esperado != Esperado::ConexaoPerdida)
            principal.exec(QStringLiteral("SET lock_timeout = 0"));
        // After the lost case this also shows that the routine recovers, because the ended session
        // cannot deliver a value.
        EXPECT_GT(ProximoSequencial(sequencia), 0);
    }
}

TEST_P(DatabaseRoutinesTest, ClauseListTakesNumbersDatesAndTexts)
{
    const QDateTime when(QDate(2026, 3, 1), QTime(0, 0));
    // The argument's type chooses the column: 42 and 2.5 go to numero, the date to data, the text
    // to caracter. The counts below rely on the other columns staying null.
    InsereClausulaIn(5, 42);
    InsereClausulaIn(5, 2.5);
    InsereClausulaIn(5, when);
    InsereClausulaIn(5, QStringLiteral("Ímpar"));
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra.clausula_in WHERE chave = 5 AND numero IS NOT NULL").toInt(), 2);
    EXPECT_EQ(scalar("SELECT caracter FROM zepra.clausula_in WHERE chave = 5 AND caracter IS NOT NULL").toString(),
              QStringLiteral("Ímpar"));
    Query q(QStringLiteral("SELECT data FROM zepra.clausula_in WHERE chave = 5 AND data IS NOT NULL"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.dateTime("DATA"), when);

    try {
        InsereClausulaIn(5, true);
        FAIL() << "a boolean was accepted";
    } catch (const ModuleError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Tipo de dado inválido!"));
    }
    // Two numbers, one date and one text make four rows; the refused boolean must not have added a
    // fifth.
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra.clausula_in WHERE chave = 5").toInt(), 4);

    // A row under another key, to show that clearing key 5 is limited to that key: of five rows,
    // four go and one stays.
    InsereClausulaIn(6, 1);
    LimpaClausulaIn(5);
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra.clausula_in").toInt(), 1);
}

TEST_P(DatabaseRoutinesTest, LookUpValueBindsTheKeyAndAppliesTheCondition)
{
    exec("INSERT INTO zepra_fis.empresa (codigo_empresa, nome) VALUES (?, ?)", {1, QStringLiteral("Frigorífico Central")});
    exec("INSERT INTO zepra_fis.empresa (codigo_empresa, nome) VALUES (?, ?)", {2, QStringLiteral("Filial O'Neill")});
    EXPECT_EQ(BuscaValor("zepra_fis.empresa", "nome", "codigo_empresa", 2).toString(), QStringLiteral("Filial O'Neill"));
    // The extra condition is joined to the key test, not put in its place: company 2 exists, but
    // its name starts with Filial, so the result is null.
    EXPECT_TRUE(BuscaValor("zepra_fis.empresa", "nome", "codigo_empresa", 2, "nome LIKE 'Frig%'").isNull());
    // A key that is no number finds nothing (SQLite) or is refused by the server (PostgreSQL, Oracle).
    try {
        // The text is bound as one value. Pasted into the statement, it would match both companies
        // and give a name instead of null.
        EXPECT_TRUE(BuscaValor("zepra_fis.empresa", "nome", "codigo_empresa", QStringLiteral("1 OR 1=1")).isNull());
    } catch (const DatabaseError &) {
    }
    // Without a configuration row the answer is a null value, not an error.
    EXPECT_TRUE(LeConfiguracao("gerar_estoque_abate").isNull());
    exec("INSERT INTO zepra.config_zepra (id_config_zepra, gerar_estoque_abate) VALUES (1, 'P')");
    EXPECT_EQ(LeConfiguracao("gerar_estoque_abate").toString(), QStringLiteral("P"));
}

TEST_P(DatabaseRoutinesTest, CompanyLogoIsEmptyWithoutOne)
{
    EXPECT_TRUE(LogotipoEmpresa().isEmpty());
    // The length is given because the bytes are binary: 0x89, P, N, G, carriage return and line
    // feed make 6. They must come back unchanged.
    exec("INSERT INTO zepra_fis.empresa (codigo_empresa, nome, logotipo) VALUES (?, ?, ?)", {1, "A", QByteArray("\x89PNG\r\n", 6)});
    EXPECT_EQ(LogotipoEmpresa(), QByteArray("\x89PNG\r\n", 6));
}

TEST_P(DatabaseRoutinesTest, RoleMembershipIsFalseForAnUngrantedRole)
{
    // A role unknown to the database gives false rather than an exception.
    EXPECT_FALSE(PossuiPapel(QStringLiteral("ZEPRA_PAPEL_INEXISTENTE")));
}

TEST_P(DatabaseRoutinesTest, RoleMembershipIsTrueForAGrantedRoleInAnyCase)
{
    // A role of this run only (PostgreSQL roles belong to the whole server),
    // granted to the session's user; another role stays ungranted.
    const QString granted = QStringLiteral("ZEPRA_PAPEL_TESTE_%1").arg(QCoreApplication::applicationPid());
    // Exists on PostgreSQL but is not granted, so the false result for it cannot come from the
    // role being absent.
    const QString other = granted + QStringLiteral("_OUTRO");
    // There are two branches only: whatever is not sqlite gets the PostgreSQL role statements.
    const bool postgres = GetParam() != "sqlite";
    // Role statements cannot be prepared: run as they are.
    const auto run = [this](const QString &sql) {
        // Throws instead of recording a failure, so a broken setup step ends the test before the
        // membership checks.
        QSqlQuery q(database->db());
        if (!q.exec(sql))
            throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
    };
    if (postgres) {
        // Creating a role needs the login user, not the application role.
        run(QStringLiteral("RESET ROLE"));
        // A run that stopped early leaves its roles on the server, and a process number can come
        // round again; CREATE ROLE would then fail.
        run(QStringLiteral("DROP ROLE IF EXISTS %1").arg(granted.toLower()));
        run(QStringLiteral("DROP ROLE IF EXISTS %1").arg(other.toLower()));
        run(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(granted.toLower()));
        run(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(other.toLower()));
        // The grant goes to the login user, while the check below runs under the application role.
        // Membership must therefore be found through the session's user.
        run(QStringLiteral("GRANT %1 TO SESSION_USER").arg(granted.toLower()));
        run(QStringLiteral("SET ROLE zepra_user"));
    } else {
        // The user as stored may differ in case from the session's.
        exec("INSERT INTO zepra.papel_usuario (usuario, papel) VALUES (?, ?)", {UsuarioAtual().toLower(), granted});
    }
    struct Case { QString role; bool held; };
    // The lower-case spelling must match as well, and an empty role name counts as not held.
    const Case cases[] = {{granted, true}, {granted.toLower(), true}, {other, false}, {QString(), false}};
    for (const Case &c : cases)
        EXPECT_EQ(PossuiPapel(c.role), c.held) << c.role.toStdString();
    // The roles would outlive the test, so they are dropped as the login user. The last statement
    // restores the application role for whatever runs next on this connection.
    if (postgres) {
        run(QStringLiteral("RESET ROLE"));
        run(QStringLiteral("DROP ROLE %1").arg(granted.toLower()));
        run(QStringLiteral("DROP ROLE %1").arg(other.toLower()));
        run(QStringLiteral("SET ROLE zepra_user"));
    }
}

ZEPRA_ON_ALL_DATABASES(DatabaseRoutinesTest);

TEST(BuscaValorSql, ConditionGoesOnItsOwnLine)
{
    // The key's value is never part of the text: it stays the placeholder :valor for the caller to
    // bind.
    EXPECT_EQ(BuscaValorSql("zepra_fis.empresa", "nome", "codigo_empresa", QString()),
              QStringList{QStringLiteral("SELECT nome FROM zepra_fis.empresa WHERE codigo_empresa = :valor")});
    const QStringList two = BuscaValorSql("zepra_fis.empresa", "nome", "codigo_empresa", "ativo = 1");
    // An assertion, because two[1] below needs the second line to exist.
    ASSERT_EQ(two.size(), 2);
    // The parentheses keep an OR inside the condition from escaping the key test, since AND binds
    // more tightly than OR.
    EXPECT_EQ(two[1], QStringLiteral("AND (ativo = 1)"));
    // A table name cannot be bound like a value, so text that is more than a name is refused with
    // an exception.
    EXPECT_THROW(BuscaValorSql("zepra_fis.empresa; DELETE", "nome", "codigo_empresa", QString()), ModuleError);
}

TEST(TextRoutines, HexToText)
{
    struct Case { const char *hex; QString text; };
    // Four digits make one character, low byte first: 4100 is 0x0041, A, and E900 is 0x00E9, é. In
    // the third case the expected text has two characters, the second being zero.
    const Case cases[] = {
        {"41004200", QStringLiteral("AB")},
        {"410042000", QStringLiteral("AB")},     // odd digit count: the last digit is ignored
        {"4100G200", QStringLiteral("A\u0000")}, // a non-digit stops; the rest stays zero
        {"", QString()},
        {"E900", QStringLiteral("é")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HexParaTexto(QString::fromLatin1(c.hex)), c.text) << c.hex;
}

TEST(TextRoutines, ReplaceNeverRescans)
{
    struct Case { QString text, find, replacement, expected; };
    // Inserted text is not searched again: the three a's of banana become three pairs, where
    // rescanning would never end. An empty search text changes nothing, and case matters.
    const Case cases[] = {
        {"banana", "a", "aa", "baanaanaa"},
        {"banana", "", "x", "banana"},
        {"Banana", "b", "c", "Banana"},
        {"/*FILTRO*/", "/*FILTRO*/", "AND x = :x", "AND x = :x"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SubstituiTexto(c.text, c.find, c.replacement), c.expected) << c.text.toStdString();
    // The list is changed in place, line by line. A line left empty stays in the list, so the line
    // count remains three.
    QStringList sql{"SELECT 1", "WHERE 1=1 /*FILTRO*/", "/*FILTRO*/"};
    SubstituiNoSQL(sql, "/*FILTRO*/", "");
    EXPECT_EQ(sql, (QStringList{"SELECT 1", "WHERE 1=1 ", ""}));
}

TEST(TerminalName, ClientNameOrComputerName)
{
    struct Case { const char *client; bool usesClient; };
    // usesClient says whether the variable is accepted. An accepted name is trimmed and
    // upper-cased; otherwise the machine's name, cut to 15 characters and upper-cased, is
    // expected.
    const Case cases[] = {{"abc", false}, {"estac07", true}, {"Console", false}, {"MS Sans Serif", false},
                          {"ab?cd", false}, {"  pesa01  ", true}, {"", false}};
    for (const Case &c : cases) {
        qputenv("ClientName", c.client);
        const QString expected = c.usesClient ? QString::fromLatin1(c.client).trimmed().toUpper()
                                              : QSysInfo::machineHostName().left(15).toUpper();
        EXPECT_EQ(NomeTerminal(), expected) << c.client;
    }
    // The variable belongs to the whole process, so it is removed to keep later tests from seeing
    // the last case.
    qunsetenv("ClientName");
}
