#include "TKRApplication.h"

#include <gtest/gtest.h>

// The program's entry runs its message loop in the program's application object.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TKRApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
