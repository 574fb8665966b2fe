// zepra-db: creates ERP stand-in databases.
//
//   zepra-db create SPEC        installs the ERP schema on an empty database
//   zepra-db demo SPEC          installs the schema when it is missing and fills
//                               the demo plant on a new database (one without a
//                               company or a lot) and seals its weighing
//                               journal over the demo's weighings; a database
//                               with a plant is left as it is
//   zepra-db station SPEC NAME PORT
//                               adds a weighing station to the demo plant: the
//                               settings of its first station under the
//                               terminal name NAME, its network scale on
//                               127.0.0.1:PORT
//
// On PostgreSQL create and demo also create the database when it does not
// exist and the roles zepra_admin, zepra_user and zepra_leitura with their privileges
// (BancoPlanta); running them again on a plant is harmless.

#include "BancoPlanta.h"
#include "ErpConnection.h"
#include "ErpDemoPlant.h"
#include "ErpSchema.h"
#include "ModuleError.h"
#include "OpcoesPostgres.h"
#include "SeloDiario.h"
#include "StandInServerRoutines.h"
#include "TDataModule_Library.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {
int usage()
{
    std::fputs("usage: zepra-db create|demo SPEC\n"
               "       zepra-db station SPEC NAME PORT\n"
               "  SPEC: sqlite:PATH or postgres:\"host=H port=P dbname=D user=U [passfile=FILE] [sslmode=MODE ...]\"\n",
               stderr);
    return 2;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString command = args.value(1);
    const bool station = command == QLatin1String("station");
    if (args.size() != (station ? 5 : 3))
        return usage();
    if (command != QLatin1String("create") && command != QLatin1String("demo") && !station)
        return usage();
    try {
        const QString spec = args.at(2);
        const bool postgres = spec.startsWith(QLatin1String("postgres:"));
        if (postgres && !station)
            BancoPlanta::preparaServidor(OpcoesPostgres(spec.mid(9)));
        QSqlDatabase db = ErpConnection::open(spec, QStringLiteral("zepra-db"));
        if (station) {
            TDataModule_Library dataModule;
            dataModule.adopt(db);
            bool ok = false;
            const int port = args.at(4).toInt(&ok);
            if (!ok || port <= 0 || port > 65535)
                return usage();
            ErpDemoPlant(dataModule).addStation(args.at(3), port);
            return 0;
        }
        const bool installed = postgres ? BancoPlanta::instala(db) : !ErpConnection::hasSchema(db);
        if (installed && !postgres)
            ErpSchema::install(db);
        if (!installed && command == QLatin1String("create"))
            std::fputs(postgres ? "zepra-db: the database has the ERP schema already; roles and privileges checked\n"
                                : "zepra-db: the database has the ERP schema already; left as it is\n",
                       stderr);
        if (command == QLatin1String("demo")) {
            TDataModule_Library dataModule;
            dataModule.adopt(db);
            dataModule.setRoutines(std::make_unique<StandInServerRoutines>(dataModule));
            if (ErpDemoPlant::isNew(dataModule)) {
                ErpDemoPlant(dataModule).fill();
                // The demo's weighings are the plant's history: the journal
                // starts from them, so a first verification finds it whole.
                SeloDiario(dataModule).sela();
            } else {
                std::fputs("zepra-db: the database has a plant already; left as it is\n", stderr);
            }
        }
    } catch (const ModuleError &error) {
        QTextStream(stderr) << "zepra-db: " << error.message() << '\n';
        return 1;
    }
    return 0;
}
