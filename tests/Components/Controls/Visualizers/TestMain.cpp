#include <QApplication>

#include <gtest/gtest.h>

// One widget application for the program, on the main thread, as in the program; offscreen
// unless the caller names a platform (the screenshot runs under X).
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
