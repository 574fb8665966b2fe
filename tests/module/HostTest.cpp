// The host loads the module at run time and calls its three entry points.

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString binary(const char *name)
{
    return QStringLiteral(ZEPRA_BIN_DIR "/") + QLatin1String(name);
}

// Runs the program to its end and returns its exit code, -1 if it did not start or finish within
// 60 seconds, or -2 if it crashed. Negative values keep these failures apart from the exit codes
// the tests expect. On -1 the two output buffers are left untouched.
int runProgram(const QString &program, const QStringList &args, QProcessEnvironment env, QByteArray *errors = nullptr,
               QByteArray *output = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForFinished(60000))
        return -1;
    if (errors)
        *errors = process.readAllStandardError();
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

} // namespace

// Starts the host three times on one database, so session rows left by any of the runs would still
// be there for the count at the end.
TEST(Host, LoadsTheModuleShowsTheListAndConsumesTheSessionRows)
{
    QTemporaryDir dir;
    const QString spec = QStringLiteral("sqlite:%1/plant.db").arg(dir.path());
    auto env = QProcessEnvironment::systemEnvironment();
    ASSERT_EQ(runProgram(binary("zepra-db"), {"create", spec}, env), 0);

    env.insert("QT_QPA_PLATFORM", "offscreen");
    QByteArray errors;
    const struct {
        QStringList options;
        const char *company;
        const char *exitButton; // the list's exit button in the chosen language
    } cases[] = {
        {{"--non-modal"}, "company=1", "&Sair"},
        {{"--language=3"}, "company=1", "E&xit"},
        {{"--non-modal", "--company=2"}, "company=2", "&Sair"},
    };
    for (const auto &c : cases) {
        QByteArray output;
        // --quit-after makes the host end by itself; without it the run would last until
        // runProgram() gives up and returns -1.
        EXPECT_EQ(runProgram(binary("zepra-host"), QStringList{"--database", spec, "--quit-after", "600", "--report"} + c.options,
                             env, &errors, &output),
                  0)
            << errors.constData();
        EXPECT_TRUE(output.contains(c.company)) << output.constData();
        // The report line is cut from "window=" to the line end and split at '|'; the second field
        // is a comma-separated list of captions. The caption is compared with whole list items, so
        // "&Sair" inside a longer caption does not count, and a line without '|' gives an empty
        // field and a failed check instead of a crash.
        const int window = output.indexOf("window=Pesagem da Carca");
        ASSERT_NE(window, -1) << output.constData();
        const QByteArray line = output.mid(window, output.indexOf('\n', window) - window);
        EXPECT_TRUE(line.split('|').value(1).split(',').contains(c.exitButton)) << line.constData();
    }

    // The session table is read straight from the file beside plant.db, through a connection of
    // its own named "check", after the host processes have ended.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
    db.setDatabaseName(dir.path() + "/plant.db.zepra");
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("SELECT count(*) FROM zepra_session"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
}

// Exit code 3 is expected although the database path does not exist either, so the missing display
// has to be reported ahead of any database error. All three variables are removed because any one
// of them could give Qt a display or platform.
TEST(Host, WithoutADisplayItSaysSoAndExits)
{
    auto env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    QByteArray errors;
    EXPECT_EQ(runProgram(binary("zepra-host"), {"--database", "sqlite:/nonexistent/x.db"}, env, &errors), 3);
    EXPECT_NE(errors.indexOf("no display"), -1);
}

TEST(Host, BadDatabaseSpecIsAClearError)
{
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QByteArray errors;
    EXPECT_EQ(runProgram(binary("zepra-host"), {"--database", "oracle:xyz"}, env, &errors), 1);
    EXPECT_NE(errors.indexOf("Banco de dados inv"), -1) << errors.constData();
}

TEST(Host, ADatabaseWithoutTheErpTablesIsAClearError)
{
    // Two ways of having no tables: a path with no file, and a file of zero bytes, which SQLite
    // accepts as an empty database.
    QTemporaryDir dir;
    QFile empty(dir.filePath("empty.db"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const QString &path : {dir.filePath("missing.db"), dir.filePath("empty.db")}) {
        QByteArray errors;
        EXPECT_EQ(runProgram(binary("zepra-host"), {"--database", "sqlite:" + path, "--quit-after", "300"}, env, &errors), 1);
        const QByteArray expected = "zepra-host: sqlite:" + path.toUtf8() + " has no ERP tables; create it with zepra-db create sqlite:"
                                    + path.toUtf8() + "\n";
        // One line of the host (Qt may warn before it).
        EXPECT_TRUE(errors.endsWith(expected)) << errors.constData();
        // The prefix may occur just once, so a second message of the host, say from a later step
        // that went on after the error, fails the test.
        EXPECT_EQ(errors.count("zepra-host:"), 1) << errors.constData();
    }
    // SQLite creates a missing file when it opens one for writing; the host must not leave such a
    // file behind for a mistyped path.
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.db")));
}

int main(int argc, char **argv)
{
    // The exports' test shows the module's screens without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads the platform variable while QApplication is constructed, so the default has to be
    // set before this line. A platform chosen by the caller is kept.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
