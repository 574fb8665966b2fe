/*
 * Checks that weights come out with a point and one decimal while the default locale is German,
 * and that setarDecimaisGlobal makes the default QLocale write and read a point too.
 */
#include "DecimaisGlobais.h"

#include <QLocale>

#include <gtest/gtest.h>

TEST(DecimaisGlobaisTest, WeightsUseAPointWhateverTheMachineLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(DecimaisGlobais::formataPeso(1234.56), QStringLiteral("1234.6"));
    EXPECT_FALSE(DecimaisGlobais::ativo());

    DecimaisGlobais::setarDecimaisGlobal();
    EXPECT_TRUE(DecimaisGlobais::ativo());
    EXPECT_EQ(QLocale().toString(2.5, 'f', 1), QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(QLocale().toDouble(QStringLiteral("2.5")), 2.5);
    QLocale::setDefault(before);
}
