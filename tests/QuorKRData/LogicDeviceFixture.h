#pragma once
// The logic tests' project with one network device (ID 3) and its logic object.
#include "LogicFixture.h"

#include "Logic.h"
#include "NetDevice.h"

namespace krtest {

class LogicDeviceTest : public LogicTest
{
protected:
    void SetUp() override
    {
        LogicTest::SetUp();
        device = AddDevice<TNetDevice>(3);
        logic = device->GetLogicObject();
        ASSERT_NE(logic, nullptr);
    }
    void TearDown() override
    {
        device = nullptr;
        logic = nullptr;
        LogicTest::TearDown();
    }

    TNetDevice* device = nullptr;
    TLogic* logic = nullptr;
};

} // namespace krtest
