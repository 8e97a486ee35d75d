#include <QGuiApplication>

#include <gtest/gtest.h>

// Posted messages need the application object of the main thread, as in the program; the
// controllers' platform actions need a GUI application.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
