// The global resources of a seed project and the subscribers of the selected one: the actions
// and their enabling (a device, the limits counted over the whole project, the master device),
// the missing logic address, the subscriber list following the resource list, the cut rule, and
// the factory's kinds.
#include "ControllerViewFixture.h"

#include "TEditControllerGlobalRes.h"
#include "TEditControllerGlobalResSub.h"

#include "GlobalData.h"
#include "GlobalResource.h"
#include "Subscriber.h"

#include "BOBaseVector.h"

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// The base fixture's controller and view show the resource list, while a second controller on its
// own view shows the subscribers. The two meet through the context controller: selecting a row in
// the first list decides whose subscribers the second one works on. Tests therefore steer the
// subscriber list with SelectRows and do not set its context themselves.
class GlobalResCtrlTest : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the active project read below comes from it.
        ControllerViewFixture<>::SetUp();
        SetColumns({QStringLiteral("No."), QStringLiteral("Name"), QStringLiteral("Note")});
        resources = active->GetGlobalData()->GetGlobalResources();
        // A fatal failure here keeps the test body from running, so the tests can use the vector
        // without checking it again.
        ASSERT_NE(resources, nullptr);
    }
    void TearDown() override
    {
        // The subscriber controller was built on the base fixture's container and follows its
        // resource list, so it goes before the base takes those down.
        subscribers.reset();
        ControllerViewFixture<>::TearDown();
    }

    TEditControllerGlobalRes* OpenResources() { return Open<TEditControllerGlobalRes>(resources); }
    // The subscriber list on its own view, following the resource list.
    TEditControllerGlobalResSub* OpenSubscribers(TQuorEditControllerBase* remote)
    {
        TQuorEditCtrlBaseInit init;
        // The controller is tied to its view through this init record. The view is a member
        // declared ahead of the controller, so it is destroyed after it.
        init.Control = &subscriberView;
        subscribers = std::make_unique<TEditControllerGlobalResSub>(&container, &init);
        subscribers->Initialize();
        subscribers->SetEditMode(cmEdit);
        // From here on the subscriber list takes its resource from the selection in the remote
        // list, which is why callers open the resource list first.
        subscribers->SetContextController(remote);
        subscribers->AttachUndoManager();
        return subscribers.get();
    }
    // A resource added through the list, named, with the device as master (none for 0).
    TGlobalResource* AddResource(const QString& label, Krd_ns::TNetDevice* master)
    {
        // The old size serves as both check and index: with two resources present, a successful
        // add gives size 3 and the new one sits at index 2. If the action does not run or the size
        // does not grow by exactly one, the helper returns null.
        const uint32_t before = resources->Size();
        if (!Run(1) || resources->Size() != before + 1)
            return nullptr;
        auto* resource = dynamic_cast<TGlobalResource*>(resources->GetByIndex(before));
        resource->GetLabelValue()->SetText(label);
        // The master is stored as the device's object ID, with 0 standing for no master. The label
        // and this property are written past the list, so the list is refreshed afterwards.
        resource->SetPropUInt32(QStringLiteral("Master"), master ? master->AsKRO()->AsBO()->GetID() : 0);
        controller->UpdateObjectsList();
        return resource;
    }
    // Subscribers added through the subscriber list of the resource in the row.
    void AddSubscribers(uint32_t row, int count)
    {
        // OpenSubscribers must have run before this. The row stays selected afterwards, so a later
        // OnAdd in the test still goes to the same resource.
        SelectRows({row});
        for (int i = 0; i < count; ++i)
            subscribers->OnAdd(nullptr);
    }

    // Points into the active project's global data and is not owned here.
    TKRObjectVec* resources = nullptr;
    TVTFilterableStringTree subscriberView;
    std::unique_ptr<TEditControllerGlobalResSub> subscribers;
};

TEST_F(GlobalResCtrlTest, BothListsRegisterTheFiveActionsTheSubscribersKeepCutCopyPasteOff)
{
    // The vectors are compared element by element, so the order of registration counts as well as
    // the IDs, names, captions and shortcuts.
    const std::vector<TRegisteredAction> expected{{1, "ECA_ADD", "Add", ""},
                                                  {7, "ECA_DEL", "Remove", ""},
                                                  {5, "ECA_CUT", "Cut", "Ctrl+X"},
                                                  {3, "ECA_COPY", "Copy", "Ctrl+C"},
                                                  {4, "ECA_PASTE", "Paste", "Ctrl+V"}};
    TNetDevice* studio = AddNumberedDevice(3, QStringLiteral("Studio"));
    ASSERT_NE(studio, nullptr);
    auto* list = OpenResources();
    EXPECT_EQ(Actions(), expected);
    EXPECT_EQ(list->GetControllerTypeID(), 0x01120037u);
    EXPECT_EQ(list->GetElementName(), "Global Resource");
    ASSERT_NE(AddResource(QStringLiteral("Phone"), studio), nullptr);
    auto* subs = OpenSubscribers(list);
    AddSubscribers(0, 1);
    ASSERT_EQ(subscribers->GetElementCount(), 1u);
    EXPECT_EQ(subs->GetControllerTypeID(), 0x01120038u);
    EXPECT_EQ(subs->GetElementName(), "Resource Subscriber");

    std::vector<TRegisteredAction> registered;
    for (QAction* action : subs->GetActionList()->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        registered.push_back({action->data().toInt(), action->objectName(), action->text(),
                              action->shortcut().toString(QKeySequence::PortableText)});
    EXPECT_EQ(registered, expected);
    // Exactly one subscriber is selected before the check. Remove being enabled below shows that
    // the selection is valid, so Cut, Copy and Paste are not off merely for want of a selected
    // row.
    subs->ClearSelection(true);
    ASSERT_TRUE(subs->SelectByIndex(0));
    subs->UpdateActions();
    for (TQuorEditControllerAction id : {3, 4, 5}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(subs->GetAction(id)->isEnabled());
    }
    EXPECT_TRUE(subs->GetAction(7)->isEnabled());
}

TEST_F(GlobalResCtrlTest, AddNeedsADeviceInBothListsAndAMasterForSubscribers)
{
    auto* list = OpenResources();
    Bo_ns::IBlockObject* fallback = nullptr;
    ASSERT_TRUE(list->GetDefaultContext(fallback, nullptr));
    EXPECT_EQ(fallback, static_cast<Bo_ns::IBlockObject*>(resources));
    EXPECT_EQ(list->GetLimit(), 8u);
    // The list is empty and its limit is 8, so the missing device is what keeps Add off.
    EXPECT_FALSE(Enabled(1)) << "no device";
    // A resource from an older project without devices: its subscribers cannot be added either.
    auto* lone = dynamic_cast<TGlobalResource*>(resources->InsertNew(0xFFFFFFFFu));
    // The resource went straight into the vector because Add is disabled at this point. The list
    // must then be updated, or row 0 would not be there to select.
    ASSERT_NE(lone, nullptr);
    list->UpdateObjectsList();
    auto* subs = OpenSubscribers(list);
    SelectRows({0});
    ASSERT_EQ(subs->GetResource(), static_cast<IGlobalResource*>(lone));
    EXPECT_FALSE(subs->IsActionEnabled(1, nullptr)) << "no device";

    TNetDevice* studio = AddNumberedDevice(3, QStringLiteral("Studio"));
    ASSERT_NE(studio, nullptr);
    EXPECT_TRUE(Enabled(1));
    // A device in the project is enough for adding resources, but a subscriber also needs the
    // resource itself to name a master, and this one has none yet.
    EXPECT_FALSE(subs->IsActionEnabled(1, nullptr)) << "a Master of 0";
    lone->SetPropUInt32(QStringLiteral("Master"), studio->AsKRO()->AsBO()->GetID());
    // The row is not selected again after the property changes: the enabling is worked out from
    // the resource's present state when asked.
    EXPECT_TRUE(subs->IsActionEnabled(1, nullptr));
    subs->OnAdd(nullptr);
    EXPECT_EQ(lone->GetSubscribers()->Size(), 1u);
    EXPECT_TRUE(shown.empty());
}

TEST_F(GlobalResCtrlTest, SubscriberLimitCountsEveryResourceOfTheProject)
{
    TNetDevice* studio = AddNumberedDevice(3, QStringLiteral("Studio"));
    ASSERT_NE(studio, nullptr);
    auto* list = OpenResources();
    TGlobalResource* phone = AddResource(QStringLiteral("Phone"), studio);
    TGlobalResource* codec = AddResource(QStringLiteral("Codec"), studio);
    ASSERT_TRUE(phone && codec);
    auto* subs = OpenSubscribers(list);
    AddSubscribers(0, 2);
    AddSubscribers(1, 1);
    ASSERT_EQ(subs->GetLimit(), 4u) << "RESOURCE.MAX_GLOBAL_RESOURCE_SubscriberS of the seed";
    // Two subscribers in Phone and one in Codec make 3 of 4, so one place is left.
    EXPECT_TRUE(subs->IsActionEnabled(1, nullptr));
    // The fourth reaches the limit at once, without another change of the context.
    subs->OnAdd(nullptr);
    // Codec is still the selected row after the last AddSubscribers call, so the fourth subscriber
    // went there and Phone keeps its 2.
    ASSERT_EQ(phone->GetSubscribers()->Size(), 2u);
    ASSERT_EQ(codec->GetSubscribers()->Size(), 2u);
    EXPECT_FALSE(subs->IsActionEnabled(1, nullptr));
    // OnAdd is called past the disabled action on purpose: the handler checks the limit too, and
    // Codec stays at 2.
    subs->OnAdd(nullptr);
    EXPECT_EQ(codec->GetSubscribers()->Size(), 2u);
    SelectRows({0});
    EXPECT_EQ(subs->GetResource(), static_cast<IGlobalResource*>(phone));
    // Phone has just 2 subscribers of its own, yet it is blocked as well, since the count is 2 + 2
    // over both resources.
    EXPECT_FALSE(subs->IsActionEnabled(1, nullptr));
    // One removed anywhere frees a place for either resource.
    subs->ClearSelection(true);
    ASSERT_TRUE(subs->SelectByIndex(0));
    ASSERT_TRUE(subs->ExecuteAction(7, nullptr));
    EXPECT_EQ(phone->GetSubscribers()->Size(), 1u);
    // The place was freed in Phone, giving 1 + 2 = 3, and the check is made on Codec to show that
    // it may use that place.
    SelectRows({1});
    EXPECT_TRUE(subs->IsActionEnabled(1, nullptr));
}

TEST_F(GlobalResCtrlTest, SelectingAnotherResourceSwitchesTheSubscriberList)
{
    TNetDevice* studio = AddNumberedDevice(3, QStringLiteral("Studio"));
    ASSERT_NE(studio, nullptr);
    auto* list = OpenResources();
    TGlobalResource* phone = AddResource(QStringLiteral("Phone"), studio);
    TGlobalResource* codec = AddResource(QStringLiteral("Codec"), studio);
    ASSERT_TRUE(phone && codec);
    EXPECT_EQ(Row(0, 3), (QStringList{"1", "Phone", ""}));
    EXPECT_EQ(Row(1, 3), (QStringList{"2", "Codec", ""}));
    auto* subs = OpenSubscribers(list);
    AddSubscribers(0, 2);
    AddSubscribers(1, 1);
    // The renamed subscribers sit at different indexes, 1 in Phone and 0 in Codec, and the lists
    // differ in length, so a list that stayed with the old resource would show up in the checks
    // below.
    dynamic_cast<TSubscriber*>(phone->GetSubscribers()->GetByIndex(1))->SetName(QStringLiteral("Host"));
    dynamic_cast<TSubscriber*>(codec->GetSubscribers()->GetByIndex(0))->SetName(QStringLiteral("Guest"));

    SelectRows({0});
    // The context is the resource's subscriber vector, while GetResource gives the resource that
    // owns it.
    EXPECT_EQ(subs->GetContext(), static_cast<Bo_ns::IBlockObject*>(phone->GetSubscribers()));
    subs->UpdateObjectsList();
    ASSERT_EQ(subs->GetElementCount(), 2u);
    EXPECT_EQ(subs->GetCellText(subs->GetObject(nullptr, 1), 0), "2");
    EXPECT_EQ(subs->GetCellText(subs->GetObject(nullptr, 1), 1), "Host");
    SelectRows({1});
    EXPECT_EQ(subs->GetResource(), static_cast<IGlobalResource*>(codec));
    subs->UpdateObjectsList();
    ASSERT_EQ(subs->GetElementCount(), 1u);
    EXPECT_EQ(subs->GetCellText(subs->GetObject(nullptr, 0), 1), "Guest");
    EXPECT_EQ(subs->GetCellText(subs->GetObject(nullptr, 0), 2), "");
}

TEST_F(GlobalResCtrlTest, NoFreeLogicAddressInTheMasterShowsTheMessageAndAddsNothing)
{
    // The master device has no logic address to give: a range must end below the limit 1.
    SetConst(QStringLiteral("MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"), 1);
    TNetDevice* studio = AddNumberedDevice(3, QStringLiteral("Studio"));
    ASSERT_NE(studio, nullptr);
    // Confirms the precondition: without it, a changed constant could let the add succeed and the
    // test would check the wrong path.
    ASSERT_FALSE(studio->GetAllocProvider()->CanAllocateLogicRanges(1, 1));
    auto* list = OpenResources();
    TGlobalResource* phone = AddResource(QStringLiteral("Phone"), studio);
    ASSERT_NE(phone, nullptr);
    auto* subs = OpenSubscribers(list);
    SelectRows({0});
    // The action stays enabled although no address is left. The shortage is found when the add is
    // carried out, and then reported by the message.
    ASSERT_TRUE(subs->IsActionEnabled(1, nullptr));
    const QString before = LastUndoCaption();
    subs->OnAdd(nullptr);
    EXPECT_EQ(phone->GetSubscribers()->Size(), 0u);
    ASSERT_EQ(ShownIds(), std::vector<uint32_t>{0x21020025u});
    EXPECT_EQ(shown[0].Letters, "O");
    EXPECT_TRUE(shown[0].Text.contains("There are no more logic addresses available."));
    // The caption of the last undo step is unchanged, so the refused add did not leave a step of
    // its own on top.
    EXPECT_EQ(LastUndoCaption(), before);
}

TEST_F(GlobalResCtrlTest, ACutResourceIsNotPastedBackACopiedOneIsWithinTheLimit)
{
    TNetDevice* studio = AddNumberedDevice(3, QStringLiteral("Studio"));
    ASSERT_NE(studio, nullptr);
    OpenResources();
    ASSERT_NE(AddResource(QStringLiteral("Phone"), studio), nullptr);
    SelectRows({0});
    ASSERT_TRUE(Run(5));
    // Cutting fills the clipboard, but Paste stays off for a resource that was cut.
    EXPECT_FALSE(Enabled(4));
    SelectRows({0});
    ASSERT_TRUE(Run(3));
    EXPECT_TRUE(Enabled(4));
    ASSERT_TRUE(Run(4));
    // The cut resource stayed in the list, where it could be selected again and copied. One
    // resource plus the pasted copy gives 2.
    EXPECT_EQ(resources->Size(), 2u);
}

TEST_F(GlobalResCtrlTest, RemovingSeveralResourcesRemovesExactlyThoseSelected)
{
    TNetDevice* studio = AddNumberedDevice(3, QStringLiteral("Studio"));
    ASSERT_NE(studio, nullptr);
    OpenResources();
    for (const char* label : {"Phone", "Codec", "Hybrid", "Talkback"})
        ASSERT_NE(AddResource(QString::fromLatin1(label), studio), nullptr) << label;
    // The selection has a gap and reaches the last row. Removing by row number without allowing
    // for the shift would go wrong here: once row 0 is gone, row 2 holds Talkback instead of
    // Hybrid.
    SelectRows({0, 2, 3});
    ASSERT_EQ(controller->GetSelectedCount(), 3u);
    ASSERT_TRUE(Run(7));
    ASSERT_EQ(resources->Size(), 1u);
    EXPECT_EQ(dynamic_cast<TGlobalResource*>(resources->GetByIndex(0))->GetName(), "Codec");
    EXPECT_EQ(Column(1), (QStringList{"Codec"}));
}

TEST_F(GlobalResCtrlTest, TheFactoryMakesTheThreeListsByKind)
{
    const struct
    {
        uint32_t kind;
        const char* made;
    } cases[] = {
        {0x01120037, "TEditControllerGlobalRes"},
        {0x01120038, "TEditControllerGlobalResSub"},
        {0x01120026, "TEditControllerObjGroups"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.made);
        IQuorEditController* made = factory.CreateController(&container, tc.kind, nullptr);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetSelf()->GetClassName(), QString::fromUtf8(tc.made));
        EXPECT_EQ(made->GetControllerTypeID(), tc.kind);
        // The controller goes back through the factory that made it, with the same container, and
        // the test does not delete it.
        EXPECT_TRUE(factory.ReleaseController(&container, made));
    }
}

} // namespace
