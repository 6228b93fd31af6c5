// Widgets need a QApplication, made before any test can make the plain GUI application that
// headless core code asks for; every test of this program then shares it.

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class WidgetsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "pallet_tests";
        static char *argv[] = {name, nullptr};
        static QApplication *app = new QApplication(argc, argv);
        (void)app;
    }
};

[[maybe_unused]] ::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new WidgetsEnvironment);

} // namespace
