#include <QApplication>

#include <gtest/gtest.h>

// One application object for the program; widgets need the GUI one.
int main(int argc, char **argv)
{
    // Headless also where the test list is read without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
