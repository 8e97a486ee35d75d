#include <QGuiApplication>

#include <gtest/gtest.h>

// Posted messages need the application object of the main thread, as in the program; the
// controllers' platform actions need a GUI application.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
