/*
 * Checks how the module takes over its session settings. synchronize moves rows of the session
 * table into the module's parameter list and sets the language; afterConnect then takes the
 * company from that list. The plain tests cover the parsing of the language and the comparison of
 * clocks without a database.
 */
#include "DatabaseTest.h"
#include "ModuleLifecycle.h"

class ModuleLifecycleTest : public DatabaseTest
{
};

TEST_P(ModuleLifecycleTest, SessionRowsAreReadInOrderStrippedAndDeleted)
{
    // Inserted with n_value 3, 1, 2 so that insertion order cannot pass for the expected order.
    // The last row lacks the *BDE* prefix: it must stay out of the list and survive as the one
    // remaining row.
    exec("INSERT INTO zepra.zepra_session (name, c_value, n_value) VALUES (?, ?, ?)", {"*BDE*SERVER NAME", "erp01", 3});
    exec("INSERT INTO zepra.zepra_session (name, c_value, n_value) VALUES (?, ?, ?)", {"*BDE*LANGUAGE", "3", 1});
    exec("INSERT INTO zepra.zepra_session (name, c_value, n_value) VALUES (?, ?, ?)", {"*BDE*DEFAULT COMPANY", "12", 2});
    exec("INSERT INTO zepra.zepra_session (name, c_value, n_value) VALUES (?, ?, ?)", {"OUTRO", "fica", 4});

    ModuleLifecycle::synchronize(*dataModule, database->db());

    EXPECT_EQ(dataModule->params(), (QStringList{"LANGUAGE=3", "DEFAULT COMPANY=12", "SERVER NAME=erp01"}));
    EXPECT_EQ(dataModule->language(), 3);
    EXPECT_EQ(dataModule->param("DEFAULT COMPANY"), QStringLiteral("12"));
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra.zepra_session").toInt(), 1);
    EXPECT_TRUE(dataModule->isConnected());
}

TEST_P(ModuleLifecycleTest, NoSessionRowsGiveAnEmptyListAndPortuguese)
{
    // Set to 2 first, so that the 1 below shows a reset and not merely an untouched start value.
    dataModule->setLanguage(2);
    ModuleLifecycle::synchronize(*dataModule, database->db());
    EXPECT_TRUE(dataModule->params().isEmpty());
    EXPECT_EQ(dataModule->language(), 1);
}

TEST_P(ModuleLifecycleTest, AfterConnectSetsTheDefaultCompany)
{
    struct Case { QStringList params; int company; };
    // A missing or non-numeric company falls back to 1. The first case leaves 12 behind, so the
    // later ones also show that the old company is replaced.
    const Case cases[] = {{{"DEFAULT COMPANY=12"}, 12}, {{}, 1}, {{"DEFAULT COMPANY=doze"}, 1}};
    for (const Case &c : cases) {
        dataModule->setParams(c.params);
        dataModule->afterConnect();
        EXPECT_EQ(dataModule->routines().getEmpresa(), c.company) << c.params.join(',').toStdString();
    }
}

ZEPRA_ON_ALL_DATABASES(ModuleLifecycleTest);

TEST(ModuleLifecycle, LanguageIndex)
{
    struct Case { QStringList params; int language; };
    // A blank before the number is accepted, and the entry is found at any position.
    const Case cases[] = {{{"LANGUAGE=2"}, 2}, {{}, 1}, {{"LANGUAGE=x"}, 1}, {{"SERVER NAME=a", "LANGUAGE= 3"}, 3}};
    for (const Case &c : cases)
        EXPECT_EQ(ModuleLifecycle::languageFromParameters(c.params), c.language);
}

TEST(ModuleLifecycle, ClockWindowIsThreeHoursBothWays)
{
    const QDateTime local(QDate(2026, 12, 15), QTime(12, 0, 0));
    struct Case { qint64 serverAhead; bool agree; };
    // The limit itself still agrees: 10800 seconds pass and 10801 do not, in both directions.
    const Case cases[] = {{0, true}, {3 * 3600, true}, {3 * 3600 + 1, false}, {-3 * 3600, true}, {-3 * 3600 - 1, false}};
    for (const Case &c : cases)
        EXPECT_EQ(ModuleLifecycle::clocksAgree(local.addSecs(c.serverAhead), local), c.agree) << c.serverAhead;
}
