// zepra-host: stands in for the ERP's host program.  Opens the ERP
// connection, stores the session parameter rows, loads the weighing module
// at run time and calls its three entry points in the order the module
// requires.

#include "ErpConnection.h"
#include "ModuleError.h"
#include "RoteiroOperador.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

using DBSyncFn = void (*)(void *, void *, void *);
using ExFn = void (*)(void *, bool);
using LibExitFn = void (*)();

// Asked before QApplication is built, because Qt aborts the process when it finds no display to
// open. A QT_QPA_PLATFORM that is set counts as a display whatever it names, so "offscreen" passes
// with neither DISPLAY nor WAYLAND_DISPLAY.
bool hasDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Inserts one row per NAME=VALUE pair, numbered from 1 in list order: "LANGUAGE=1" in third place
// becomes name "*BDE*LANGUAGE", value "1", position 3. The first insert that fails throws, and the
// pairs after it are not stored.
void storeSessionRows(QSqlDatabase db, const QStringList &parameters)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO zepra.zepra_session (name, c_value, n_value) VALUES (:name, :value, :position)"));
    int position = 0;
    for (const QString &parameter : parameters) {
        query.bindValue(QStringLiteral(":name"), QStringLiteral("*BDE*") + parameter.section(QLatin1Char('='), 0, 0));
        // Only the first '=' separates, so a value may hold others: "FILTRO=A=B" stores "A=B".
        query.bindValue(QStringLiteral(":value"), parameter.section(QLatin1Char('='), 1));
        query.bindValue(QStringLiteral(":position"), ++position);
        if (!query.exec())
            throw ModuleError(query.lastError().text());
    }
}

// What the --report option prints: the session's company, then one line
// per visible window with its title and the texts of its tool buttons,
// followed by a line per row of its grids.
void printReport(QSqlDatabase db)
{
    std::printf("company=%d\n", ErpConnection::company(db));
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        QStringList buttons;
        // isVisibleTo asks whether the button would show if w did, so a button hidden by itself or
        // by a parent inside the window is left out, as is one without text.
        for (QToolButton *button : w->findChildren<QToolButton *>())
            if (button->isVisibleTo(w) && !button->text().isEmpty())
                buttons << button->text();
        std::printf("window=%s|%s\n", qPrintable(w->windowTitle()), qPrintable(buttons.join(QLatin1Char(','))));
        for (const QTableView *grid : w->findChildren<QTableView *>()) {
            const QAbstractItemModel *model = grid->model();
            // A grid without a model prints no rows.
            for (int row = 0; model && row < model->rowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < model->columnCount(); ++column)
                    cells << model->index(row, column).data().toString();
                std::printf("row=%s\n", qPrintable(cells.join(QLatin1Char('|'))));
            }
        }
    }
    // stdout is block-buffered when it goes to a pipe; the flush gets the report to its reader
    // before the windows are closed.
    std::fflush(stdout);
}

} // namespace

// Exit codes: 0 after a full run, 1 when the database, the module or a call fails with an error, 2
// without --database, 3 without a display. A script step that fails ends the process with 5 from
// inside RoteiroOperador, past all the cleanup here.
int main(int argc, char *argv[])
{
    if (!hasDisplay()) {
        std::fputs("zepra-host: no display to show the module on (set DISPLAY, or QT_QPA_PLATFORM=offscreen).\n", stderr);
        return 3;
    }
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("zepra-host"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Loads the carcass-weighing module on an ERP database."));
    parser.addHelpOption();
    QCommandLineOption database(QStringLiteral("database"), QStringLiteral("sqlite:PATH or postgres:OPTIONS"), QStringLiteral("spec"));
    QCommandLineOption module(QStringLiteral("module"), QStringLiteral("The module library (default: beside this program)."), QStringLiteral("path"));
    QCommandLineOption user(QStringLiteral("user"), QStringLiteral("User name (default ZEPRA)."), QStringLiteral("name"), QStringLiteral("ZEPRA"));
    QCommandLineOption language(QStringLiteral("language"), QStringLiteral("1 Portuguese, 2 Spanish, 3 English."), QStringLiteral("n"), QStringLiteral("1"));
    QCommandLineOption company(QStringLiteral("company"), QStringLiteral("Default company code."), QStringLiteral("n"), QStringLiteral("1"));
    QCommandLineOption param(QStringLiteral("param"), QStringLiteral("Another session parameter NAME=VALUE (repeatable)."), QStringLiteral("pair"));
    QCommandLineOption nonModal(QStringLiteral("non-modal"), QStringLiteral("Show the weighing list without waiting."));
    QCommandLineOption quitAfter(QStringLiteral("quit-after"), QStringLiteral("Close the windows after this many milliseconds."), QStringLiteral("ms"));
    QCommandLineOption report(QStringLiteral("report"),
                              QStringLiteral("Before closing the windows, print the session's company and each window's title and tool buttons."));
    parser.addOptions({database, module, user, language, company, param, nonModal, quitAfter, report});
    // process() ends the program by itself on --help and on options it does not know.
    parser.process(app);
    if (!parser.isSet(database)) {
        std::fputs("zepra-host: --database is required\n", stderr);
        return 2;
    }

    const QString spec = parser.value(database);
    // Shared by the two ways of having no tables: a SQLite file that is missing and a database
    // that opens without the schema.
    const auto noErpTables = [&spec] {
        std::fprintf(stderr, "zepra-host: %s has no ERP tables; create it with zepra-db create %s\n", qPrintable(spec),
                     qPrintable(spec));
        return 1;
    };
    // A SQLite file that does not exist is not created here.
    if (spec.startsWith(QLatin1String("sqlite:")) && !QFileInfo::exists(spec.mid(7)))
        return noErpTables();

    try {
        QSqlDatabase db = ErpConnection::open(spec, QStringLiteral("host"), parser.value(user));
        if (!ErpConnection::hasSchema(db)) {
            // Qt wants no QSqlDatabase copy left in use when a connection is removed, so the local
            // one is emptied before the close.
            db = QSqlDatabase();
            ErpConnection::close(QStringLiteral("host"));
            return noErpTables();
        }
        // The ERP's session carries the company the user chose.
        bool companyOk = false;
        // A company that is not a number falls back to 1.
        const int companyCode = parser.value(company).toInt(&companyOk);
        ErpConnection::setCompany(db, companyOk ? companyCode : 1);
        // The part before the first ':' is the server name: "sqlite:/tmp/a.db" gives "sqlite".
        QStringList parameters{QStringLiteral("SERVER NAME=") + spec.section(QLatin1Char(':'), 0, 0),
                               QStringLiteral("USER NAME=") + parser.value(user),
                               QStringLiteral("LANGUAGE=") + parser.value(language),
                               QStringLiteral("DEFAULT COMPANY=") + parser.value(company)};
        // Pairs given with --param follow the four fixed ones, so their positions start at 5.
        parameters << parser.values(param);
        storeSessionRows(db, parameters);

        const QString path = parser.isSet(module) ? parser.value(module)
                                                  : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libpesagemabate.so"));
        QLibrary library(path);
        if (!library.load()) {
            std::fprintf(stderr, "zepra-host: %s\n", qPrintable(library.errorString()));
            return 1;
        }
        // The symbols are looked up by their plain C names, and the casts are taken on trust by
        // the compiler: a changed signature in the module has to be changed in the aliases above
        // too.
        auto dbSync = reinterpret_cast<DBSyncFn>(library.resolve("DBSync"));
        auto show = reinterpret_cast<ExFn>(library.resolve("Ex_F_PesagemAbate"));
        auto libExit = reinterpret_cast<LibExitFn>(library.resolve("LibExit"));
        if (!dbSync || !show || !libExit) {
            std::fputs("zepra-host: the module does not export DBSync, Ex_F_PesagemAbate and LibExit\n", stderr);
            return 1;
        }

        // Armed before the module shows its window, since a modal show keeps control until it is
        // done; the timer then fires in whichever event loop is running. The parser and the option
        // are held by reference, which works because both live as long as main.
        if (parser.isSet(quitAfter))
            QTimer::singleShot(parser.value(quitAfter).toInt(), &app, [&parser, &report, db] {
                // The report has to come before the closing, as printReport passes over windows
                // that are not visible.
                if (parser.isSet(report))
                    printReport(db);
                for (QWidget *w : QApplication::topLevelWidgets())
                    w->close();
                QCoreApplication::quit();
            });

        // A scripted operator, for tests and demonstrations without a person.
        std::unique_ptr<RoteiroOperador> roteiro;
        // Started before show for the same reason as the timer above. The pointer is declared
        // outside the condition so that the player lives on through the module's calls.
        if (!qEnvironmentVariableIsEmpty("ZEPRA_HOST_ROTEIRO")) {
            roteiro = std::make_unique<RoteiroOperador>(qEnvironmentVariable("ZEPRA_HOST_ROTEIRO"));
            roteiro->inicia();
        }

        // The module gets the address of the local db, not a copy, so db must stay in place until
        // libExit has returned.
        dbSync(nullptr, &db, nullptr);
        if (parser.isSet(nonModal)) {
            // Without the modal wait show returns at once, and app.exec keeps the windows alive
            // until the application quits.
            show(nullptr, false);
            app.exec();
        } else {
            show(nullptr, true);
        }
        // LibExit is code of the library itself, so it has to run before the unload takes that
        // code out of memory.
        libExit();
        library.unload();
    } catch (const ModuleError &error) {
        std::fprintf(stderr, "zepra-host: %s\n", error.message().toLocal8Bit().constData());
        return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "zepra-host: %s\n", error.what());
        return 1;
    }
    // Stands after the try block so that db has already gone out of scope when the connection is
    // closed.
    ErpConnection::close(QStringLiteral("host"));
    return 0;
}
