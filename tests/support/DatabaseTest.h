#pragma once

#include "TestDatabase.h"
#include "ErpServerRoutines.h"
#include "TDataModule_Library.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>

// Failures show Qt texts as text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '{' << texts.join(QStringLiteral("\", \"")).prepend('"').append('"').toStdString() << '}';
}

// Makes the Qt application object when there is none yet (a core one).
void ensureApplication();

// A test that runs once per database backend, with a fresh ERP database
// adopted by a module data module (DataModule_Library) and the stand-in
// server routines.  Use TEST_P and ZEPRA_ON_ALL_DATABASES(Fixture).
class DatabaseTest : public ::testing::TestWithParam<std::string>
{
protected:
    // Makes sure a Qt application object exists before the members of a
    // derived fixture (servers, sockets, clients) are built.
    DatabaseTest();

    void SetUp() override;
    void TearDown() override;

    // Runs a statement with positional values; for fixtures.
    void exec(const QString &sql, const QVariantList &values = {});
    QVariant scalar(const QString &sql, const QVariantList &values = {});

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<TDataModule_Library> dataModule;
};

std::string backendName(const ::testing::TestParamInfo<std::string> &info);

#define ZEPRA_ON_ALL_DATABASES(Fixture) \
    INSTANTIATE_TEST_SUITE_P(Db, Fixture, ::testing::ValuesIn(testBackends()), backendName)
