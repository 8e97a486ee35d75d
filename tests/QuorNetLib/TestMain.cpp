#include <QCoreApplication>

#include <gtest/gtest.h>

// The main thread is the application object's thread: deferred socket operations run on it.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
