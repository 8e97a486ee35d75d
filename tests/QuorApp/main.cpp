#include "VersionRecord.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The version the application object reads from its program file.
QUOR_DEFINE_VERSION_RECORD("OSTREL", "QuorAppTests", "Tests of the application framework", "8.1.1.300");

// Messages sent to the application window from other threads need the main thread's event loop.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
