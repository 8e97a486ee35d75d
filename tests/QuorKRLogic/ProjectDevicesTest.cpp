// The project devices controller over a project of a real project manager: its actions with
// their keys and captions, the device limit read as "MAX_PROJECT_DEVS", adding and removing
// devices as undo steps, and the navigation memory across hibernation.
#include "FakeKR5App.h"

#include "TCtrlKRProjectBase.h"

#include "ControlTypes.h"
#include "TQuorEditCtrlDragObject.h"

#include "FakeHWDB.h"
#include "ProjectFixture.h"

#include "IBaseDevice.h"
#include "IUndoManager.h"
#include "KRProjectManager.h"
#include "NetDevice.h"

#include <QAction>

#include <gtest/gtest.h>

using namespace krtest;
using namespace krlogictest;

namespace {

class ProjectDevicesTest : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        RegisterControlTypes();
        // A limit of 2 lets a test stand one below it after one add and reach it with the second.
        // It is put into the database before the manager and the controller are made.
        db.rootDefines[QStringLiteral("MAX_PROJECT_DEVS")] = Hwinfo_ns::TResourceValue{2, 4};
        manager = std::make_unique<TKRProjectManager>();
        manager->SetProgramVersion(0x08012500);
        manager->NewProject(0);
        active = manager->GetActive();
        app.manager = manager.get();
        app.project = active;
        app.root = active;
        // Built without a parent and without init data, so no view takes part: the tests look at
        // the controller's own lists, selection and actions.
        controller = std::make_unique<TCtrlKRProjectBase>(nullptr, nullptr);
        controller->SetEditMode(cmEdit);
        controller->SetContext(active, true, nullptr);
        controller->AttachUndoManager();
    }
    void TearDown() override
    {
        // The controller holds a project of the manager as its context, so it is released before
        // the manager.
        controller.reset();
        manager.reset();
        UnregisterControlTypes();
        ProjectTest::TearDown();
    }
    IBaseDevice* Device(quint32 index)
    {
        // Null when the object at this index is not a device; callers that depend on it check for
        // that first.
        return dynamic_cast<IBaseDevice*>(active->GetAllDevices()->GetByIndex(index));
    }
    bool SelectDevice(IBaseDevice* device)
    {
        Bo_ns::IQuorEditObject* entry = controller->FindListObjectOfKRObject(device->AsKRO());
        // Select may return false for an entry that was selected already, so that case is asked
        // for separately. The result is true when the device's entry is selected afterwards, and
        // false when the device has no entry at all.
        return entry && (controller->Select(entry, false) || controller->IsObjectSelected(entry));
    }

    TFakeHWDB db;
    TFakeKR5App app;
    std::unique_ptr<TKRProjectManager> manager;
    // Not owned here: it comes from the manager and must not be used once TearDown has reset that.
    TKRProject* active = nullptr;
    std::unique_ptr<TCtrlKRProjectBase> controller;
};

TEST_F(ProjectDevicesTest, RegistersItsActionsInOrderWithKeysAndCaptions)
{
    const struct
    {
        // The rows stand in the order of registration, not of their ids: 7 comes after 109 and
        // before 107. A new action needs its row at the same position, since the loop compares by
        // index.
        TQuorEditControllerAction id;
        const char* key;
        const char* caption;
    } rows[] = {
        {100, "ECA_ADD_DUMMYDEVICE", "Add Third Party Device"},
        {101, "ECA_ADD_NET_DEVICE", "Add 61/NH"},
        {102, "ECA_ADD_61RB_DEVICE", "Add 61/RB"},
        {103, "ECA_ADD_61KV_CONFIG", "Add 61/KV Config"},
        {104, "ECA_ADD_61MZ_CONFIG", "Add 61/MZ Config"},
        {109, "ECA_ADD_PLEMORA", "Add Plemora"},
        {7, "ECA_DEVICE_DELETE", "Delete Device"},
        {107, "ECA_COPYDEVICE", "Duplicate Device"},
        {108, "ECA_ADDCLONEDEVICE", "Clone ..."},
    };
    const QList<QAction*> actions = controller->GetActionList()->findChildren<QAction*>();
    // An assertion rather than an expectation: with fewer actions than rows the loop below would
    // index past the end of the list.
    ASSERT_EQ(actions.size(), qsizetype(std::size(rows)));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].key);
        EXPECT_EQ(actions[qsizetype(i)]->data().toInt(), int(rows[i].id));
        EXPECT_EQ(actions[qsizetype(i)]->objectName(), QString::fromUtf8(rows[i].key));
        EXPECT_EQ(actions[qsizetype(i)]->text(), QString::fromUtf8(rows[i].caption));
        EXPECT_TRUE(actions[qsizetype(i)]->shortcut().isEmpty());
        EXPECT_EQ(actions[qsizetype(i)]->property("category").toString(), QString());
    }
    EXPECT_EQ(controller->GetActionName(7), QStringLiteral("Delete Device"));
    EXPECT_EQ(controller->GetActionName(101), QStringLiteral("Add 61/NH"));
    EXPECT_EQ(controller->GetControllerTypeID(), 0x01120064u);
}

TEST_F(ProjectDevicesTest, TheDeviceLimitSwitchesTheAddsAndDuplicateOff)
{
    EXPECT_EQ(controller->GetDeviceLimit(), 2u);
    EXPECT_EQ(controller->GetElementName(), QStringLiteral("Device"));
    ASSERT_TRUE(controller->ExecuteAction(101, nullptr));
    ASSERT_NE(Device(0), nullptr);
    EXPECT_EQ(Device(0)->GetDeviceKind(), 7);
    // The new device is selected: one below the limit, it may be duplicated and cloned.
    EXPECT_EQ(controller->GetSelectedObject(), Device(0)->AsKRO()->AsEditObject());
    // One device of two allowed: both the adds and the actions on the selected device are open.
    for (TQuorEditControllerAction action : {7, 100, 101, 107, 108, 109})
        EXPECT_TRUE(controller->IsActionEnabled(action, nullptr)) << action;

    ASSERT_TRUE(controller->ExecuteAction(101, nullptr));
    ASSERT_EQ(active->GetAllDevices()->Size(), 2u);
    // With a device selected, the refusal of 107 and 108 below comes from the limit and not from a
    // missing selection.
    ASSERT_TRUE(SelectDevice(Device(0)));
    for (TQuorEditControllerAction action : {100, 101, 102, 103, 104, 109, 107, 108})
        EXPECT_FALSE(controller->IsActionEnabled(action, nullptr)) << action;
    // Reaching the limit must not block the actions that make no new device, otherwise the user
    // could not get below it again.
    EXPECT_TRUE(controller->IsActionEnabled(7, nullptr));
    EXPECT_TRUE(controller->IsActionEnabled(8, nullptr));
}

TEST_F(ProjectDevicesTest, DuplicateAndCloneOnlyForA61NHDevice)
{
    ASSERT_TRUE(controller->ExecuteAction(100, nullptr));
    IBaseDevice* other = Device(0);
    ASSERT_NE(other, nullptr);
    // Action 100 makes a device of kind 6, while action 101 makes one of kind 7.
    EXPECT_EQ(other->GetDeviceKind(), 6);
    ASSERT_TRUE(SelectDevice(other));
    EXPECT_TRUE(controller->IsActionEnabled(7, nullptr));
    // The project holds one device of two, so the limit is not the cause here: the two actions are
    // off because of the selected device's kind.
    EXPECT_FALSE(controller->IsActionEnabled(107, nullptr));
    EXPECT_FALSE(controller->IsActionEnabled(108, nullptr));
    // Deleting depends on a selection, so the same device can no longer be deleted once nothing is
    // selected.
    controller->ClearSelection(false);
    EXPECT_FALSE(controller->IsActionEnabled(7, nullptr));
}

TEST_F(ProjectDevicesTest, AddingAndDeletingADeviceAreUndoSteps)
{
    ASSERT_TRUE(controller->ExecuteAction(101, nullptr));
    QString steps;
    active->GetUndoManager()->DumpSteps(steps, 0);
    EXPECT_TRUE(steps.contains(QStringLiteral("Add 61/NH Device"))) << steps.toStdString();

    // No device is selected explicitly: the add has left the new one selected, and the delete acts
    // on that.
    ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
    EXPECT_EQ(active->GetAllDevices()->Size(), 0u);
    // The controller's own list has to follow the project's list; an entry left here would stand
    // for a device that is no longer in the project.
    EXPECT_EQ(controller->GetRootObjectList()->Size(), 0u);
    steps.clear();
    active->GetUndoManager()->DumpSteps(steps, 0);
    EXPECT_TRUE(steps.contains(QStringLiteral("Delete Device"))) << steps.toStdString();
}

// A device that no list holds cannot be removed: the removal fails and leaves no "Delete Device"
// record in the edit that was open for it.
TEST_F(ProjectDevicesTest, ADeviceOutsideAListIsNotRemovedAndLeavesNoUndoRecord)
{
    // The device is given the project but is never put into its device list.
    Krd_ns::TNetDevice loose(active);
    // The controller has no entry for this device, so one is made by hand. It is declared after
    // the device and therefore destroyed before it.
    Bo_ns::TListObject entry(static_cast<Bo_ns::IQuorEditObject*>(loose.AsKRO()->AsEditObject()), 0, QString());
    Bo_ns::IUndoManager* undo = active->GetUndoManager();
    Bo_ns::TUndoStepLines before;
    undo->ListSteps(before, 0);
    // DoRemoveElement is called directly instead of through the action, so the test opens and
    // closes the edit operation itself.
    undo->BeginEditOperation();
    EXPECT_FALSE(controller->DoRemoveElement(&entry));
    undo->EndEditOperation(QStringLiteral("Remove"));
    Bo_ns::TUndoStepLines after;
    undo->ListSteps(after, 0);
    // The operation was closed with a caption although nothing was recorded in it. Such an empty
    // operation must add no step, so the count stays as it was.
    EXPECT_EQ(after.size(), before.size());
    QString steps;
    undo->DumpSteps(steps, 0);
    EXPECT_FALSE(steps.contains(QStringLiteral("Delete Device"))) << steps.toStdString();
}

TEST_F(ProjectDevicesTest, WithoutAProjectNothingIsListedOrAdded)
{
    // A second controller that never gets a context, next to the fixture's own one.
    TCtrlKRProjectBase empty(nullptr, nullptr);
    empty.SetEditMode(cmEdit);
    EXPECT_EQ(empty.GetElementName(), QStringLiteral("No Project Conext"));
    EXPECT_EQ(empty.GetDeviceLimit(), 0u);
    EXPECT_FALSE(empty.IsActionEnabled(101, nullptr));
    EXPECT_FALSE(empty.ExecuteAction(101, nullptr));
    // The fixture's project is still the one set in the app, but a controller without a context
    // must not fall back on it.
    EXPECT_EQ(active->GetAllDevices()->Size(), 0u);
}

TEST_F(ProjectDevicesTest, NavigatingSelectsTheNodeThatStandsForTheObjectOnce)
{
    ASSERT_TRUE(controller->ExecuteAction(101, nullptr));
    ASSERT_TRUE(controller->ExecuteAction(101, nullptr));
    IBaseDevice* second = Device(1);
    ASSERT_TRUE(SelectDevice(Device(0)));
    // An object below the device has no entry of its own: the device's entry stands for it.
    Bo_ns::IBlockObject* inner = *second->AsKRO()->AsBO()->GetChildren()->begin();
    ASSERT_NE(inner, nullptr);
    // The first call returns true and moves the selection from the first device to the second. The
    // object asked for and the node that stands for it are kept apart: GetNavigatedBO gives the
    // inner object, GetNavigationNode the device.
    EXPECT_TRUE(controller->SetSelectedBO(inner));
    EXPECT_EQ(controller->GetSelectedObject(), second->AsKRO()->AsEditObject());
    EXPECT_EQ(controller->GetNavigatedBO(), inner);
    EXPECT_EQ(controller->GetNavigationNode(), second->AsKRO()->AsBO());

    // The same object again: nothing changes, even after the user selected another row.
    ASSERT_TRUE(SelectDevice(Device(0)));
    EXPECT_FALSE(controller->SetSelectedBO(inner));
    EXPECT_EQ(controller->GetSelectedObject(), Device(0)->AsKRO()->AsEditObject());
    // The refused call leaves the remembered object in place: the first device is selected, yet
    // the inner object is still the preferred selection.
    EXPECT_EQ(controller->GetPreferredSelection(), inner);
}

TEST_F(ProjectDevicesTest, SelectByUIDWhileHibernatedSelectsAfterWakingUp)
{
    ASSERT_TRUE(controller->ExecuteAction(101, nullptr));
    ASSERT_TRUE(controller->ExecuteAction(101, nullptr));
    // The fake database has no device ID range: give the two their own IDs, so that paths differ.
    for (quint32 i = 0; i < 2; ++i)
        dynamic_cast<Bo_ns::TBlockObject*>(Device(i)->AsKRO()->AsBO())->SetID(i + 1, 1);
    ASSERT_TRUE(SelectDevice(Device(0)));
    Bo_ns::TUID uid;
    // Read after the IDs are set, because the path is built from them and an earlier one would not
    // lead to this device.
    ASSERT_TRUE(Device(1)->AsKRO()->AsBO()->GetUID(uid));

    controller->Hibernate();
    ASSERT_NE(controller->GetEditMode(), cmEdit);
    // During hibernation true means that the request was taken, not that a selection was made:
    // nothing is navigated to until WakeUp.
    EXPECT_TRUE(controller->SelectByUID(uid));
    EXPECT_EQ(controller->GetNavigatedBO(), nullptr);

    controller->WakeUp(nullptr);
    EXPECT_EQ(controller->GetEditMode(), cmEdit);
    // The first device was selected before the sleep, so the request made meanwhile wins over the
    // old selection.
    EXPECT_EQ(controller->GetSelectedObject(), Device(1)->AsKRO()->AsEditObject());

    // A path that names nothing selects nothing.
    Bo_ns::TUID nowhere;
    nowhere.Append(2);
    nowhere.Append(999);
    // The controller is awake now, so the path is looked up at once and the failure is told to the
    // caller.
    EXPECT_FALSE(controller->SelectByUID(nowhere));
}

} // namespace
