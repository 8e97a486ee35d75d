#include <QApplication>

#include <gtest/gtest.h>

// One application object for the program; widgets need the GUI one.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
