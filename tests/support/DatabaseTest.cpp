/*
 * Gives each database test its own database and a data module working on it. SetUp creates both
 * for the backend named by the test parameter, and exec and scalar then send SQL over the
 * database's main connection after the module's dialect has translated it. A statement that fails
 * throws std::runtime_error with its SQL and the driver's text, which ends the test there.
 */
#include "DatabaseTest.h"

#include "ModuleError.h"
#include "Query.h"
#include "StandInServerRoutines.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

// Qt SQL drivers (and timers, sockets, serial ports) want an application object.
void ensureApplication()
{
    if (!QCoreApplication::instance()) {
        // QCoreApplication keeps a reference to argc and the argv pointer, so both must outlive
        // this function; hence the statics.
        static int argc = 1;
        static char name[] = "zepra-tests";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
}

DatabaseTest::DatabaseTest()
{
    ensureApplication();
}

void DatabaseTest::SetUp()
{
    database = std::make_unique<TestDatabase>(GetParam());
    dataModule = std::make_unique<TDataModule_Library>();
    dataModule->adopt(database->db());
    dataModule->setRoutines(std::make_unique<StandInServerRoutines>(*dataModule));
}

void DatabaseTest::TearDown()
{
    // The module goes before the database whose connection it adopted.
    dataModule.reset();
    database.reset();
}

void DatabaseTest::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(database->db());
    // A statement without values runs as it is (PostgreSQL prepares no
    // schema change).
    if (values.isEmpty()) {
        if (!query.exec(dataModule->dialect().translate(sql)))
            throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
        return;
    }
    if (!query.prepare(dataModule->dialect().translate(sql)))
        throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
    for (const QVariant &value : values)
        query.addBindValue(dataModule->dialect().bindValue(value));
    if (!query.exec())
        throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
}

QVariant DatabaseTest::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(database->db());
    if (!query.prepare(dataModule->dialect().translate(sql)))
        throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
    for (const QVariant &value : values)
        query.addBindValue(dataModule->dialect().bindValue(value));
    if (!query.exec())
        throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
    // Only the first column of the first row counts; no row gives an invalid QVariant.
    return query.next() ? query.value(0) : QVariant();
}

std::string backendName(const ::testing::TestParamInfo<std::string> &info)
{
    // GoogleTest accepts only letters, digits and underscores here, which the names from
    // testBackends satisfy.
    return info.param;
}
