/*
 * Sets up a PostgreSQL server and a plant database for the ERP. preparaServidor works from the
 * maintenance database and makes sure the roles and the database exist; instala then works on a
 * connection to the plant database itself, installs the schema if it is absent and issues the
 * grants. Both rely on the current user being a member of zepra_admin, which owns what is created.
 * Steps that need more rights than the user has end in a ModuleError carrying the command for the
 * administrator.
 */
#include "BancoPlanta.h"

#include "DatabaseError.h"
#include "ErpConnection.h"
#include "ErpSchema.h"
#include "OpcoesPostgres.h"
#include "ModuleError.h"

#include <QDebug>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// For statements without parameters; a failure becomes a DatabaseError that carries the SQL. The
// QSqlDatabase is a handle, so passing it by value still uses the same connection.
void executa(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw DatabaseError(query.lastError(), sql);
}

// Answers a yes/no question from the first column of the first row: a COUNT(*) of 0, a null or no
// row at all gives false. The SQL must contain :nome, the one value bound here.
bool consulta(QSqlDatabase db, const QString &sql, const QString &nome)
{
    QSqlQuery query(db);
    query.prepare(sql);
    query.bindValue(QStringLiteral(":nome"), nome);
    if (!query.exec())
        throw DatabaseError(query.lastError(), sql);
    return query.next() && query.value(0).toBool();
}

// DDL takes no bound parameters, so the name has to be spliced into the text. The pattern allows
// one character plus up to 62 more, which is PostgreSQL's limit of 63; a name such as planta-1 is
// refused for its hyphen. Quoting also keeps upper case letters as written.
QString identificador(QSqlDatabase db, const QString &nome)
{
    // A name of the command line goes into DDL only as a plain, quoted name.
    static const QRegularExpression simples(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!simples.match(nome).hasMatch())
        throw ModuleError(QStringLiteral("The database name \"%1\" must be letters, digits and underscores.").arg(nome));
    return db.driver()->escapeIdentifier(nome, QSqlDriver::TableName);
}

// The user in the spec wins, then PGUSER, then USER. The result serves the messages and the lookup
// of the right to create databases.
QString usuario(const OpcoesPostgres &spec)
{
    const QString user = spec.valor(QStringLiteral("user"));
    return user.isEmpty() ? qEnvironmentVariable("PGUSER", qEnvironmentVariable("USER")) : user;
}

// Roles belong to the whole server, not to one database, so this can run before the plant database
// exists.
void criaPapeis(QSqlDatabase db, const OpcoesPostgres &spec)
{
    const QString existe = QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_roles WHERE rolname = :nome");
    // Looking first lets a user without the right to create roles pass once an administrator has
    // made all three.
    if (consulta(db, existe, BancoPlanta::papelDono()) && consulta(db, existe, BancoPlanta::papelEstacoes())
        && consulta(db, existe, BancoPlanta::papelLeitura()))
        return;
    try {
        // Another tool creating them at the same moment is no failure.
        executa(db, QStringLiteral("DO $$ BEGIN CREATE ROLE zepra_admin NOLOGIN; "
                                   "EXCEPTION WHEN duplicate_object THEN NULL; END $$"));
        // The stations log in with it once the administrator gives it a
        // password (or a certificate); none is built in.
        executa(db, QStringLiteral("DO $$ BEGIN CREATE ROLE zepra_user LOGIN; "
                                   "EXCEPTION WHEN duplicate_object THEN NULL; END $$"));
        // The plant panel reads with it, never with the stations' login.
        executa(db, QStringLiteral("DO $$ BEGIN CREATE ROLE zepra_leitura LOGIN; "
                                   "EXCEPTION WHEN duplicate_object THEN NULL; END $$"));
    } catch (const DatabaseError &) {
        throw ModuleError(QStringLiteral("the roles zepra_admin, zepra_user and zepra_leitura are missing on %1 and user \"%2\" "
                                         "may not create them; ask its administrator to run: psql -c \"CREATE ROLE zepra_admin NOLOGIN\" "
                                         "-c \"CREATE ROLE zepra_user LOGIN\" -c \"CREATE ROLE zepra_leitura LOGIN\"")
                              .arg(spec.servidor(), usuario(spec)));
    }
}

// Membership is needed twice: to create a database owned by zepra_admin and to SET ROLE to it in
// instala. A superuser counts as a member of every role, so for one the check returns at once.
void entraNoPapelDono(QSqlDatabase db, const OpcoesPostgres &spec)
{
    if (consulta(db, QStringLiteral("SELECT pg_has_role(current_user, :nome, 'MEMBER')"), BancoPlanta::papelDono()))
        return;
    try {
        executa(db, QStringLiteral("GRANT zepra_admin TO CURRENT_USER"));
    } catch (const DatabaseError &) {
        throw ModuleError(QStringLiteral("user \"%1\" is not a member of zepra_admin on %2; ask its administrator to run: "
                                         "psql -c \"GRANT zepra_admin TO %1\"")
                              .arg(usuario(spec), spec.servidor()));
    }
}

} // namespace

// Can be repeated: roles and a database that already exist are left alone. The schema is not
// touched here; that is the work of instala.
void BancoPlanta::preparaServidor(const OpcoesPostgres &spec)
{
    const QString banco = spec.banco();
    if (banco.isEmpty())
        throw ModuleError(QStringLiteral("the spec names no database (dbname=NAME)"));
    const QString conexao = QStringLiteral("zepra-db-manutencao");
    {
        // CREATE DATABASE has to be sent from a connection to some other database, hence postgres.
        // The block ends the life of db before the connection is closed by name below, as Qt
        // expects no handle to be in use when a connection is removed.
        QSqlDatabase db = ErpConnection::open(spec.comBanco(QStringLiteral("postgres")).texto(), conexao);
        criaPapeis(db, spec);
        if (!consulta(db, QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_database WHERE datname = :nome"), banco)) {
            const QString nome = identificador(db, banco);
            // Asking for the right beforehand allows a message with the exact createdb command
            // instead of a bare server error.
            if (!consulta(db, QStringLiteral("SELECT rolsuper OR rolcreatedb FROM pg_catalog.pg_roles WHERE rolname = :nome"),
                          usuario(spec))) {
                // The handle is emptied first because the throw below leaves the block only after
                // the connection has been closed.
                db = QSqlDatabase();
                ErpConnection::close(conexao);
                const QString host = spec.valor(QStringLiteral("host"));
                const QString porta = spec.valor(QStringLiteral("port"));
                // Host and port appear only if the spec gives them: host srv, port 5433 and
                // database planta end in "createdb -h srv -p 5433 -O zepra_admin planta".
                throw ModuleError(QStringLiteral("the database \"%1\" does not exist on %2 and user \"%3\" may not create it; "
                                                 "ask its administrator to run: createdb%4%5 -O zepra_admin %1")
                                      .arg(banco, spec.servidor(), usuario(spec),
                                           host.isEmpty() ? QString() : QStringLiteral(" -h ") + host,
                                           porta.isEmpty() ? QString() : QStringLiteral(" -p ") + porta));
            }
            entraNoPapelDono(db, spec);
            // PostgreSQL refuses CREATE DATABASE inside a transaction block, so this connection
            // must not have one open.
            executa(db, QStringLiteral("CREATE DATABASE %1 OWNER zepra_admin ENCODING 'UTF8'").arg(nome));
        }
    }
    ErpConnection::close(conexao);
}

// Entries must be written as schema.table, since instala takes the part before the dot as the
// schema to open. Adding an entry widens what zepra_leitura can read at the next run of instala;
// removing one does not withdraw a grant already given.
QStringList BancoPlanta::tabelasLeitura()
{
    return {QStringLiteral("zepra.config_zepra"), // the check that the database holds the ERP
            QStringLiteral("zepra_pcp.linha_producao"),
            QStringLiteral("zepra_pec.ordem_compra_gado"),
            QStringLiteral("zepra_ven.entidade"),
            QStringLiteral("zepra_pec.lote_abate"),
            QStringLiteral("zepra_pec.lote_abate_curral"),
            QStringLiteral("zepra_pec.item_recebimento_gado"),
            QStringLiteral("zepra_pec.especie_gado"),
            QStringLiteral("zepra_pec.classificacao_pesagem"),
            QStringLiteral("zepra_pec.carcaca_pesagem"),
            QStringLiteral("zepra_pec.diario_pesagem"),
            QStringLiteral("zepra_pec.diario_pesagem_cabeca"),
            QStringLiteral("zepra_pec.diario_pesagem_base")};
}

// Returns true only if this call installed the schema. The grants are issued on every call, so
// running it on an existing database brings its privileges up to the current list.
bool BancoPlanta::instala(QSqlDatabase db)
{
    // This spec is rebuilt from the open connection merely to name the user and server in the
    // messages of entraNoPapelDono.
    const OpcoesPostgres spec(QStringLiteral("dbname=%1 user=%2").arg(db.databaseName(), db.userName()));
    entraNoPapelDono(db, spec);
    const QString banco = identificador(db, db.databaseName());
    // The owner's role creates what it will own; it may create schemas in
    // the plant's database.
    if (!consulta(db, QStringLiteral("SELECT has_database_privilege(:nome, current_database(), 'CREATE')"), papelDono()))
        executa(db, QStringLiteral("GRANT CREATE, CONNECT, TEMPORARY ON DATABASE %1 TO zepra_admin").arg(banco));
    // The database and its public schema: by their owner (or a superuser).
    // A database made by someone else keeps what its owner gave; the
    // stations still reach nothing but the ERP's schemas through their role.
    for (const QString &sql : {QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO zepra_user").arg(banco),
                               QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC").arg(banco),
                               // No schema but the ERP's: not even the public one.
                               QStringLiteral("REVOKE ALL ON SCHEMA public FROM PUBLIC")}) {
        // A refusal here is logged and passed over, unlike in executa. That relies on no
        // transaction being open, because PostgreSQL would reject every later statement of a
        // failed one.
        QSqlQuery query(db);
        if (!query.exec(sql))
            qInfo().noquote() << "zepra-db: left as it is:" << sql;
    }
    // From here on new objects belong to zepra_admin, whoever is logged in. The role stays with
    // the session, so both the normal and the failing way out must reset it.
    executa(db, QStringLiteral("SET ROLE zepra_admin"));
    bool instalado = false;
    try {
        if (!ErpConnection::hasSchema(db)) {
            ErpSchema::install(db);
            instalado = true;
        }
        // The owner's role grants what it owns.
        QStringList concessoes{QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO zepra_user").arg(banco)};
        // This follows the installation because ON ALL TABLES, SEQUENCES and FUNCTIONS reaches
        // only objects that exist at that moment; the default privileges cover those created
        // later.
        for (const QString &schema : ErpSchema::schemas()) {
            concessoes << QStringLiteral("REVOKE ALL ON SCHEMA %1 FROM PUBLIC").arg(schema)
                       << QStringLiteral("GRANT USAGE ON SCHEMA %1 TO zepra_user").arg(schema)
                       << QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO zepra_user").arg(schema)
                       << QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA %1 TO zepra_user").arg(schema)
                       << QStringLiteral("REVOKE ALL ON ALL FUNCTIONS IN SCHEMA %1 FROM PUBLIC").arg(schema)
                       << QStringLiteral("GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %1 TO zepra_user").arg(schema)
                       // What zepra_admin adds later is the stations' as well.
                       << QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE zepra_admin IN SCHEMA %1 "
                                         "GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO zepra_user")
                              .arg(schema)
                       << QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE zepra_admin IN SCHEMA %1 "
                                         "GRANT USAGE, SELECT ON SEQUENCES TO zepra_user")
                              .arg(schema)
                       << QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE zepra_admin IN SCHEMA %1 "
                                         "GRANT EXECUTE ON FUNCTIONS TO zepra_user")
                              .arg(schema);
        }
        // The weighing journal is appended to, never rewritten.
        concessoes << QStringLiteral("REVOKE UPDATE, DELETE ON zepra_pec.diario_pesagem FROM zepra_user");
        // The panel's login reads what the panel shows, and nothing more.
        concessoes << QStringLiteral("GRANT CONNECT ON DATABASE %1 TO zepra_leitura").arg(banco);
        QStringList esquemas;
        for (const QString &tabela : tabelasLeitura()) {
            const QString esquema = tabela.section(QLatin1Char('.'), 0, 0);
            // USAGE is granted once per schema, though several tables share one:
            // zepra_pec.lote_abate and zepra_pec.especie_gado both yield zepra_pec. Without it the
            // SELECT grants on the tables would be of no use.
            if (!esquemas.contains(esquema)) {
                esquemas << esquema;
                concessoes << QStringLiteral("GRANT USAGE ON SCHEMA %1 TO zepra_leitura").arg(esquema);
            }
            concessoes << QStringLiteral("GRANT SELECT ON %1 TO zepra_leitura").arg(tabela);
        }
        // The order of the list matters: the grant on all tables of zepra_pec gives zepra_user
        // UPDATE and DELETE on the journal at each run, and the later REVOKE takes them away
        // again.
        for (const QString &sql : concessoes)
            executa(db, sql);
    } catch (...) {
        // The result is ignored on purpose, so that the caller receives the original exception and
        // not one from the reset.
        QSqlQuery(db).exec(QStringLiteral("RESET ROLE"));
        throw;
    }
    executa(db, QStringLiteral("RESET ROLE"));
    return instalado;
}
