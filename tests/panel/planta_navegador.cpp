// painel-planta: the plant the panel's browser test looks at.
//
//   painel-planta SPEC dia     the example day of today, its 10:00 now
//   painel-planta SPEC grande  the benchmark's day of today (10 lines, 20,000 carcasses)
//
// Each side is stored as a station stores it: the carcass row and its
// entry in the station's journal chain.  (The side the browser test adds
// is stored by the station itself: painel-estacao.)

#include "ErpConnection.h"
#include "ModuleError.h"
#include "PlantaPainel.h"
#include "Query.h"
#include "TDataModule_Library.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    try {
        TDataModule_Library dataModule;
        dataModule.adopt(ErpConnection::open(args[1], QStringLiteral("painel-planta")));
        Query agora(dataModule, QStringLiteral("SELECT {agora} AS AGORA {dual}"));
        agora.exec();
        agora.next();
        const QDateTime now = agora.dateTime(QStringLiteral("AGORA"));
        Transaction unit(dataModule);
        PlantaPainel planta(dataModule);
        if (args[2] == QLatin1String("dia")) {
            planta.diaDeExemplo(now.date(), now);
        } else if (args[2] == QLatin1String("grande")) {
            planta.cadastros(10);
            planta.diaGrande(now.date());
        } else {
            return 2;
        }
        planta.fechaDiario();
        unit.commit();
    } catch (const ModuleError &erro) {
        QTextStream(stderr) << "painel-planta: " << erro.message() << '\n';
        return 3;
    }
    return 0;
}
