#include "QuorData.h"
#include "TQuorCommunicationClient.h"

#include <QApplication>

#include <gtest/gtest.h>

// The forms need a widget application; device addresses are block objects.
int main(int argc, char **argv)
{
    // Headless also where the test list is read without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bo_ns::InitQuorData();
    TQuorCommunicationClient::RegisterKestraTypes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
