// The host loads the module at run time and calls its three entry points.

#include <QCoreApplication>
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

int runProgram(const QString &program, const QStringList &args, QProcessEnvironment env, QByteArray *errors = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForFinished(60000))
        return -1;
    if (errors)
        *errors = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

} // namespace

TEST(Host, LoadsTheModuleShowsTheListAndConsumesTheSessionRows)
{
    QTemporaryDir dir;
    const QString spec = QStringLiteral("sqlite:%1/plant.db").arg(dir.path());
    auto env = QProcessEnvironment::systemEnvironment();
    ASSERT_EQ(runProgram(binary("zepra-db"), {"create", spec}, env), 0);

    env.insert("QT_QPA_PLATFORM", "offscreen");
    QByteArray errors;
    for (const char *mode : {"--non-modal", "--language=3"}) {
        EXPECT_EQ(runProgram(binary("zepra-host"), {"--database", spec, "--quit-after", "300", mode}, env, &errors), 0)
            << errors.constData();
    }

    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
    db.setDatabaseName(dir.path() + "/plant.db.zepra");
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("SELECT count(*) FROM zepra_session"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
}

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

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
