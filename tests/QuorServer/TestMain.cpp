#include "QuorData.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// The main thread is the application object's thread, as in the server, and the data core is up
// (device addresses are block objects).
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Bo_ns::InitQuorData();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
