#include <QApplication>

#include <gtest/gtest.h>

// The main of the screen tests: a widget application, offscreen unless a
// platform is set (so the cases are listed without a display too).
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
