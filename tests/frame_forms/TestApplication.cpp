#include <QApplication>

#include <gtest/gtest.h>

namespace {
// The forms need a widget application; it is made before any test runs.
class WidgetApplication : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "frame-forms-tests";
            static char *argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }
};

[[maybe_unused]] ::testing::Environment *const widgetApplication = ::testing::AddGlobalTestEnvironment(new WidgetApplication);
} // namespace
