// The property-manager controller: one entry for a project object as context, none for anything
// else, and multiple selection only when its host switches it on.
#include "FakeKR5App.h"

#include "TEditControllerPropMan.h"

#include "ControlTypes.h"

#include "ProjectFixture.h"

#include "NetDevice.h"

#include <gtest/gtest.h>

using namespace krtest;
using namespace krlogictest;

namespace {

class PropManTest : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        RegisterControlTypes();
        project = std::make_unique<TKRProject>(nullptr, 0, nullptr);
        devices = project->GetNetDevices();
        // The device is built on the vector's block object and goes in at quint32(-1), the largest
        // index there is. The ID 3 and the label set here are what the first test reads back as
        // value and caption.
        device = new TNetDevice(devices->GetBlockObject());
        device->SetID(3, 1);
        devices->InsertElem(quint32(-1), device, false);
        device->SetLabel(QStringLiteral("Studio"));
        controller = std::make_unique<TEditControllerPropMan>(nullptr);
        controller->SetEditMode(cmEdit);
    }
    void TearDown() override
    {
        // Teardown runs in the reverse of SetUp: the controller may still hold the device as its
        // context, so it goes before the project, and the control types are unregistered after
        // both.
        controller.reset();
        project.reset();
        UnregisterControlTypes();
        ProjectTest::TearDown();
    }
    TFakeKR5App app;
    std::unique_ptr<TKRProject> project;
    Bo_ns::IBOBaseVector* devices = nullptr;
    TNetDevice* device = nullptr;
    std::unique_ptr<TEditControllerPropMan> controller;
};

TEST_F(PropManTest, AProjectObjectIsTheOneEntry)
{
    controller->SetContext(device, true, nullptr);
    EXPECT_EQ(controller->GetContextObject(), static_cast<IKRObject*>(device));
    Bo_ns::TObjectsList* list = controller->GetRootObjectList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Size(), 1u);
    EXPECT_EQ((*list)[0].GetEditObject(), device->AsEditObject());
    EXPECT_EQ((*list)[0].GetValue(), 3);
    EXPECT_EQ((*list)[0].GetCaption(), QStringLiteral("Studio"));
}

TEST_F(PropManTest, AnyOtherContextGivesAnEmptyList)
{
    controller->SetContext(device, true, nullptr);
    // With the device set first, this call has to clear a filled list, not merely leave one empty.
    // The list object itself stays: Size() is 0, the pointer is not null.
    controller->SetContext(devices->GetBlockObject(), true, nullptr);
    EXPECT_EQ(controller->GetContextObject(), nullptr);
    ASSERT_NE(controller->GetRootObjectList(), nullptr);
    EXPECT_EQ(controller->GetRootObjectList()->Size(), 0u);
}

TEST_F(PropManTest, MultipleSelectionFollowsItsFlag)
{
    // Action 52 starts disabled, so the flag is off by default; the last query shows that it is
    // not latched once set.
    EXPECT_FALSE(controller->IsActionEnabled(52, nullptr));
    controller->SetMultiSelect(true);
    EXPECT_TRUE(controller->IsActionEnabled(52, nullptr));
    controller->SetMultiSelect(false);
    EXPECT_FALSE(controller->IsActionEnabled(52, nullptr));
}

TEST_F(PropManTest, ItsKindFollowsTheKindQuery)
{
    EXPECT_EQ(controller->GetControllerTypeID(), 0x01120003u);
    // The handler answers through kind and returns true; the query then yields 0x01120040 in place
    // of the built-in 0x01120003.
    controller->SetOnGetControllerTypeID([](IQuorEditController*, uint32_t* kind) {
        *kind = 0x01120040;
        return true;
    });
    EXPECT_EQ(controller->GetControllerTypeID(), 0x01120040u);
}

} // namespace
