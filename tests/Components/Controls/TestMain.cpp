#include <QCoreApplication>

#include <gtest/gtest.h>

// The main thread of these tests is the application object's thread, as in the programs.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
