#include <QGuiApplication>

#include <gtest/gtest.h>

// A GUI application object: the screenshot runs grab the screen the programs show on.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
