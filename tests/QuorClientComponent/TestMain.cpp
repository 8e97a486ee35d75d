#include "QuorData.h"
#include "TQuorCommunicationClient.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// The component lives on the application object's thread, and device addresses are block objects.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Bo_ns::InitQuorData();
    TQuorCommunicationClient::RegisterKestraTypes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
