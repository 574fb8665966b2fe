#include "DecimaisGlobais.h"

#include <QLocale>

#include <gtest/gtest.h>

TEST(DecimaisGlobaisTest, WeightsUseAPointWhateverTheMachineLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(DecimaisGlobais::formataPeso(1234.56), QStringLiteral("1234.6"));
    bool ok = false;
    EXPECT_DOUBLE_EQ(DecimaisGlobais::lePeso(QStringLiteral(" 118.25 "), &ok), 118.25);
    EXPECT_TRUE(ok);
    DecimaisGlobais::lePeso(QStringLiteral("abc"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(DecimaisGlobais::ativo());

    DecimaisGlobais::setarDecimaisGlobal();
    EXPECT_TRUE(DecimaisGlobais::ativo());
    EXPECT_EQ(QLocale().toString(2.5, 'f', 1), QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(QLocale().toDouble(QStringLiteral("2.5")), 2.5);
    QLocale::setDefault(before);
}
