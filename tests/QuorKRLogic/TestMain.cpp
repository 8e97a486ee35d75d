#include <QApplication>

#include <gtest/gtest.h>

// The controllers' platform actions need a GUI application, as in the program; the visualizer
// and tree view tests make widgets, so it is a widget application.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
