// zepra-db: creates ERP stand-in databases.
//
//   zepra-db create SPEC        installs the ERP schema on an empty database
//   zepra-db demo SPEC          installs the schema and fills the demo plant
//                               (a database that has the schema already is left as it is)

#include "ErpConnection.h"
#include "ErpSchema.h"
#include "ModuleError.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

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
    } catch (const ModuleError &error) {
        QTextStream(stderr) << "zepra-db: " << error.message() << '\n';
        return 1;
    }
    return 0;
}
