#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class OpcoesPostgres;

// What a plant's PostgreSQL database needs beside its tables: the database
// itself, the roles and their privileges.
//
//   zepra_admin   owns the schemas and every object in them (the DDL role);
//                 logs in only through the logins granted it
//   zepra_user    the stations' login: reads and writes the ERP's tables,
//                 takes sequence numbers and runs the stand-in routines;
//                 no DDL, no other schema, the weighing journal append-only
//   zepra_leitura the plant panel's login: SELECT on the tables the panel
//                 reads (tabelasLeitura), nothing else
//
// Each step is checked first and done only where missing: running it again
// on a plant is harmless.  A step the login may not do ends with one line
// saying what the server's administrator should run.
class BancoPlanta
{
public:
    static QString papelDono() { return QStringLiteral("zepra_admin"); }
    static QString papelEstacoes() { return QStringLiteral("zepra_user"); }
    static QString papelLeitura() { return QStringLiteral("zepra_leitura"); }
    // What the panel reads: the day's lines, lots, carcasses and classes,
    // and the weighing journal it verifies.
    static QStringList tabelasLeitura();

    // The roles, when missing, and the spec's database, when it does not
    // exist (created from the maintenance database "postgres", owned by
    // zepra_admin); throws ModuleError.
    static void preparaServidor(const OpcoesPostgres &spec);

    // On the plant's database: the schema installed by zepra_admin when
    // missing (returns whether it was), and the privileges of the roles.
    static bool instala(QSqlDatabase db);
};
