/*
 * Sets up Qt and the Quor data before GoogleTest runs the registered tests.
 */
#include "QuorData.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Bo_ns::InitQuorData();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
