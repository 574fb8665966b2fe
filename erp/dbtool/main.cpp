// zepra-db: creates ERP stand-in databases.
//
//   zepra-db create SPEC        installs the ERP schema on an empty database
//   zepra-db demo SPEC          installs the schema when it is missing and fills
//                               the demo plant on a new database (one without a
//                               company or a lot); a database with a plant is
//                               left as it is

#include "ErpConnection.h"
#include "ErpDemoPlant.h"
#include "ErpSchema.h"
#include "ModuleError.h"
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
               "  SPEC: sqlite:PATH or postgres:\"host=H port=P dbname=D user=U\"\n",
               stderr);
    return 2;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return usage();
    const QString command = args.at(1);
    if (command != QLatin1String("create") && command != QLatin1String("demo"))
        return usage();
    try {
        QSqlDatabase db = ErpConnection::open(args.at(2), QStringLiteral("zepra-db"));
        if (ErpConnection::hasSchema(db)) {
            if (command == QLatin1String("create")) {
                std::fputs("zepra-db: the database has the ERP schema already\n", stderr);
                return 1;
            }
        } else {
            ErpSchema::install(db);
        }
        if (command == QLatin1String("demo")) {
            TDataModule_Library dataModule;
            dataModule.adopt(db);
            dataModule.setRoutines(std::make_unique<StandInServerRoutines>(dataModule));
            if (ErpDemoPlant::isNew(dataModule)) {
                ErpDemoPlant(dataModule).fill();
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
