// The project-data controller base over a created project's device vector: its kind and the
// kind query, the label filter, the undo captions and names, the rename default, the default
// context from the navigator, and the project's ID checks around a paste.
#include "FakeKR5App.h"

#include "TEditControllerKRBOBase.h"

#include "ControlTypes.h"
#include "TECLabelEditGUIProvider.h"
#include "TQuorEditClipboard.h"
#include "TQuorEditCtrlDragObject.h"

#include "ProjectFixture.h"

#include "CharFilter.h"
#include "IItemRegister.h"
#include "IUndoManager.h"
#include "ItemIDProvider.h"
#include "NetDevice.h"

#include <gtest/gtest.h>

#include <memory>

using namespace krtest;
using namespace krlogictest;

namespace {

// An edit object that is no block object: the caption walk passes over it.
class TPlainObject : public Bo_ns::TQuorEditObject
{
public:
    QString GetName() const override { return QStringLiteral("plain"); }
    bool SetName(const QString&) override { return false; }
    // The object lives on the stack of the test that uses it, so a release must not delete it.
    void ReleaseEditObject(Bo_ns::IQuorEditObject*) override {}
};

// An ID provider whose display text is fixed.
class TNamedProvider : public Bo_ns::TItemIDProvider
{
public:
    TNamedProvider() : Bo_ns::TItemIDProvider(5, nullptr, nullptr) {}
    using Bo_ns::TItemIDProvider::GetText;
    // This override would hide the base's other GetText overloads, so the using declaration above
    // keeps them callable.
    QString GetText(Bo_ns::IBlockObject*) override { return QStringLiteral("Group A"); }
};

// Each pasted object brings one provider of 8 audio inputs; the target's device has the inputs
// the test names in use.
class TPasteProbe : public TEditControllerKRBOBase
{
public:
    explicit TPasteProbe(IQuorEditClipboard* clipboard) : TEditControllerKRBOBase(nullptr, nullptr)
    {
        // The member is set directly because the base constructor gets two nulls here.
        // CheckPasteIDRanges then works on the clipboard the test fills.
        FClipboard = clipboard;
    }
    // Records the devices in the order the check asks for them, so a test can see which device was
    // found above the target and how often it was asked for.
    std::vector<Krd_ns::IBaseDevice*> devicesAsked;

protected:
    void CollectPasteProviders(Krd_ns::IKRObject*, std::vector<TPasteIDRequest>& requests) override
    {
        // The 1 is the same key that CollectDeviceRanges fills in Used, so request and used range
        // meet. The pasted object itself is ignored: two objects simply make two requests, 16
        // inputs together.
        requests.push_back({1, 8});
    }
    void CollectDeviceRanges(Krd_ns::IBaseDevice* device, TPasteDeviceRanges& ranges) override
    {
        devicesAsked.push_back(device);
        // One closed range from 1 to used stands for everything taken, so the room left starts at
        // used + 1.
        ranges.Used[1] = {{1, used}};
    }

public:
    // Inputs 1 to used are taken.
    quint32 used = 0;
};

// Holds a project with two devices and a controller in edit mode whose context is the device
// vector, so the devices are its list entries 0 and 1.
class KRBOBaseTest : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        // Registered before the project and the controller are created, and taken back in TearDown
        // after both are gone.
        RegisterControlTypes();
        project = std::make_unique<TKRProject>(nullptr, 0, nullptr);
        // The application gets a plain pointer while the fixture keeps ownership. A test that
        // destroys the project early has to clear this pointer itself.
        app.project = project.get();
        devices = project->GetNetDevices();
        // The two devices differ in label and in LastChange, 7 against 9, so a caption shows which
        // of them it was read from.
        first = AddDevice(QStringLiteral("NH1"), 7);
        second = AddDevice(QStringLiteral("NH2"), 9);
        controller = std::make_unique<TEditControllerKRBOBase>(nullptr, nullptr);
        controller->SetEditMode(cmEdit);
        controller->SetContext(devices->GetBlockObject(), true, nullptr);
        // The key is the property's qualified name, not the bare LastChange. Captions find the
        // readable name under it.
        app.translations[first->GetQualifiedName(QStringLiteral("LastChange"))] = QStringLiteral("Last change");
    }
    void TearDown() override
    {
        // The controller goes first: its context lies in the project, and its release may still
        // give the ID checks back to the project's register. Resetting is harmless for a test that
        // has already released one of them.
        controller.reset();
        project.reset();
        UnregisterControlTypes();
        ProjectTest::TearDown();
    }
    TNetDevice* AddDevice(const QString& name, quint32 lastChange)
    {
        auto* device = new TNetDevice(devices->GetBlockObject());
        // The size is read before the insertion, so the first device gets ID 1 and the second ID
        // 2.
        device->SetID(devices->Size() + 1, 1);
        // Position -1 as an unsigned number appends, which is why NH2 is found at index 1 later
        // on.
        devices->InsertElem(quint32(-1), device, false);
        device->SetLabel(name);
        device->SetPropUInt32(QStringLiteral("LastChange"), lastChange);
        return device;
    }
    // Keeps the objects in the order given. That order matters, because a caption for several
    // objects takes its value from the first usable one.
    std::unique_ptr<TQuorEditCtrlDragObject> Params(std::initializer_list<Bo_ns::IQuorEditObject*> objects)
    {
        auto params = std::make_unique<TQuorEditCtrlDragObject>(nullptr, controller.get());
        for (Bo_ns::IQuorEditObject* object : objects)
            params->AddObject(object, nullptr);
        return params;
    }
    static Bo_ns::IQuorEditObject* Edit(TNetDevice* device) { return device->AsEditObject(); }

    TFakeKR5App app;
    std::unique_ptr<TKRProject> project;
    Bo_ns::IBOBaseVector* devices = nullptr;
    TNetDevice* first = nullptr;
    TNetDevice* second = nullptr;
    std::unique_ptr<TEditControllerKRBOBase> controller;
};

TEST_F(KRBOBaseTest, ReportsItsKindUnlessTheKindQueryAnswersTrue)
{
    EXPECT_EQ(controller->GetControllerTypeID(), 0x01120066u);
    const struct
    {
        const char* name;
        bool answer;
        uint32_t written;
        uint32_t expected;
    } cases[] = {
        {"the query answers false", false, 0x01120029, 0x01120066},
        {"the query answers true", true, 0x01120029, 0x01120029},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        IQuorEditController* asked = nullptr;
        // The query writes its kind in both cases and differs only in its answer. With false the
        // written 0x01120029 has to be dropped and the controller's own 0x01120066 returned.
        controller->SetOnGetControllerTypeID([&](IQuorEditController* face, uint32_t* kind) {
            asked = face;
            *kind = tc.written;
            return tc.answer;
        });
        EXPECT_EQ(controller->GetControllerTypeID(), tc.expected);
        EXPECT_EQ(asked, static_cast<IQuorEditController*>(controller.get()));
    }
}

TEST_F(KRBOBaseTest, LabelsTypedInTheListPassTheFirmwareFilter)
{
    // A missing provider ends the test here, since the next line reads through the pointer.
    ASSERT_NE(controller->GetLabelEditProvider(), nullptr);
    EXPECT_EQ(controller->GetLabelEditProvider()->GetCharFilter(), Bo_ns::CharsFWCompliant);
}

TEST_F(KRBOBaseTest, ChangePropertyCaptionsNameTheObjectThePropertyAndTheValue)
{
    TPlainObject plain;
    const struct
    {
        const char* name;
        // The count and the order both matter. One object is named in the caption and may show the
        // given text; with NH2 before NH1 the object name is left out, the given x is ignored and
        // NH2's own 9 is shown.
        std::vector<Bo_ns::IQuorEditObject*> objects;
        const char* valueText;
        bool translated;
        const char* caption;
    } cases[] = {
        {"one object, the value read back", {Edit(first)}, "", true, "Set NH1 Last change '7'"},
        {"one object, the given value text", {Edit(first)}, "0x07", true, "Set NH1 Last change '0x07'"},
        {"no translation: two blanks", {Edit(first)}, "", false, "Set NH1  '7'"},
        {"several: the first object's value", {Edit(second), Edit(first)}, "x", true, "Set Last change '9'"},
        {"the first without properties is passed over", {&plain, Edit(second), Edit(first)}, "", true,
         "Set Last change '9'"},
    };
    const QString key = first->GetQualifiedName(QStringLiteral("LastChange"));
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // The cases share one application, so the translation is put in or removed anew for each
        // of them and no case depends on the one before.
        if (tc.translated)
            app.translations[key] = QStringLiteral("Last change");
        else
            app.translations.remove(key);
        // Built by hand because Params takes an initializer list and the table holds vectors.
        auto params = std::make_unique<TQuorEditCtrlDragObject>(nullptr, controller.get());
        for (Bo_ns::IQuorEditObject* object : tc.objects)
            params->AddObject(object, nullptr);
        // Action 58 reads its property from PropertyName, whereas the assign action 59 below reads
        // it from Property.
        SetActionParam<QString>(params.get(), QStringLiteral("PropertyName"), QStringLiteral("LastChange"));
        SetActionParam<QString>(params.get(), QStringLiteral("PropertyValueStr"), QString::fromUtf8(tc.valueText));
        EXPECT_EQ(controller->GetActionCaption(58, params.get()), QString::fromUtf8(tc.caption));
    }
}

TEST_F(KRBOBaseTest, AssignCaptionsNameTheProviderAndTheProperty)
{
    TNamedProvider provider;
    const struct
    {
        // With one object the caption names it before the property; with several the object part
        // drops out, and with it the preposition's target becomes the property alone.
        bool several;
        bool assign;
        const char* caption;
    } cases[] = {
        {false, true, "Assign Group A to NH1 'Last change'"},
        {false, false, "Unassign Group A from NH1 'Last change'"},
        {true, true, "Assign Group A to 'Last change'"},
        {true, false, "Unassign Group A from 'Last change'"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.caption);
        auto params = tc.several ? Params({Edit(first), Edit(second)}) : Params({Edit(first)});
        SetActionParam<QString>(params.get(), QStringLiteral("Property"), QStringLiteral("LastChange"));
        SetActionParam<bool>(params.get(), QStringLiteral("Value"), tc.assign);
        // The provider is handed over as its IQuorClass face, so the controller has to get from
        // there to the display text Group A.
        SetActionParam<Bo_ns::IQuorClass*>(params.get(), QStringLiteral("Provider"),
                                           static_cast<Bo_ns::IQuorClass*>(&provider));
        EXPECT_EQ(controller->GetActionCaption(59, params.get()), QString::fromUtf8(tc.caption));
    }
}

TEST_F(KRBOBaseTest, ActionNamesAddTwoCaptionsToTheFrameworks)
{
    // 201 and 226 are the two added names, 7 is answered by the framework, and 300 stands for a
    // number nobody names. Its fallback text holds the number and the controller's own name.
    const struct
    {
        TQuorEditControllerAction action;
        QString name;
    } cases[] = {
        {201, QStringLiteral("Set Auth group")},
        {226, QStringLiteral("Set Loadable to")},
        {7, QStringLiteral("Delete")},
        {300, QStringLiteral("Unkown ActionType(300) from ") + controller->GetName()},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.action);
        EXPECT_EQ(controller->GetActionName(tc.action), tc.name);
    }
    // Other actions, and Change Property without parameters, take the base caption.
    EXPECT_EQ(controller->GetActionCaption(58, nullptr), QStringLiteral("Change Property Element"));
}

TEST_F(KRBOBaseTest, RenameProposesTheDisplayNameOfOneObjectOnly)
{
    auto one = Params({Edit(first)});
    controller->InitRenameParams(one.get());
    EXPECT_EQ(GetActionParamStr(one.get(), QStringLiteral("LabelText")), first->GetDisplayName());
    auto two = Params({Edit(first), Edit(second)});
    controller->InitRenameParams(two.get());
    // With two objects no single name fits, so the framework's text stays in the parameter and
    // neither device's name is proposed.
    EXPECT_EQ(GetActionParamStr(two.get(), QStringLiteral("LabelText")), QStringLiteral("<Base MultiRename>"));
}

TEST_F(KRBOBaseTest, DefaultContextIsTheNavigatedObjectElseTheNode)
{
    Bo_ns::IBlockObject* context = nullptr;
    // Neither a node object nor a navigated one is set yet, so the call returns false and leaves
    // the context null.
    EXPECT_FALSE(controller->GetDefaultContext(context, nullptr));
    EXPECT_EQ(context, nullptr);

    app.navigator.nodeObject = second;
    EXPECT_TRUE(controller->GetDefaultContext(context, nullptr));
    EXPECT_EQ(context, static_cast<Bo_ns::IBlockObject*>(second));

    // While a navigation runs, the object navigated to comes first.
    app.navigator.navigating = true;
    // The node object is still NH2, so getting NH1 proves the order of precedence and not just
    // that some object was found.
    app.navigator.navigated = first;
    EXPECT_TRUE(controller->GetDefaultContext(context, nullptr));
    EXPECT_EQ(context, static_cast<Bo_ns::IBlockObject*>(first));
    ASSERT_FALSE(app.navigator.asked.empty());
    // The last question put to the navigator is checked as well: it names category 106 and asks
    // for an answer only while a navigation runs.
    EXPECT_EQ(app.navigator.asked.back().category, 106u);
    EXPECT_TRUE(app.navigator.asked.back().onlyWhileNavigating);

    EXPECT_EQ(controller->GetPreferredSelection(), static_cast<Bo_ns::IBlockObject*>(first));

    // An inactive application has neither.
    app.inactive = true;
    // Cleared because the earlier calls left NH1 in it. The navigator still offers both objects,
    // so the false below comes from the inactive application alone.
    context = nullptr;
    EXPECT_FALSE(controller->GetDefaultContext(context, nullptr));
    EXPECT_EQ(context, nullptr);
    EXPECT_EQ(controller->GetPreferredSelection(), nullptr);
}

TEST_F(KRBOBaseTest, ADoneElementActionIsReportedToTheApplicationWindow)
{
    auto params = Params({Edit(second)});
    controller->OnElementActionDone(58, params.get());
    const auto done = app.Got(1326);
    ASSERT_EQ(done.size(), 1u);
    // The sender is compared as a TQuorEditControllerBase pointer. With several base classes
    // another face of the same object can have another address, so a receiver must cast back from
    // this very type.
    EXPECT_EQ(done[0].w, quintptr(static_cast<TQuorEditControllerBase*>(controller.get())));
    EXPECT_EQ(done[0].l, intptr_t(params.get()));
}

TEST_F(KRBOBaseTest, APasteSwitchesTheProjectsIDChecksOffUntilItIsDone)
{
    Bo_ns::IItemRegister* reg = project->AsIR();
    TEditControllerKRBOBase* self = controller.get();
    // Action 4 is the paste. Begin switches the checks off, Enter leaves them off, and Done
    // switches them on again.
    self->NotifyActionState(self, self, 4, eatActionBegin, nullptr);
    EXPECT_TRUE(reg->IsNoIDCheck());
    self->NotifyActionState(self, self, 4, eatActionEnter, nullptr);
    EXPECT_TRUE(reg->IsNoIDCheck());
    self->NotifyActionState(self, self, 4, eatActionDone, nullptr);
    EXPECT_FALSE(reg->IsNoIDCheck());

    // Another controller's paste, or another action, leaves them alone.
    TEditControllerKRBOBase other(nullptr, nullptr);
    self->NotifyActionState(&other, &other, 4, eatActionBegin, nullptr);
    // Action 1 comes from the controller itself, so here the action decides and not the sender.
    // The one expectation below covers both calls.
    self->NotifyActionState(self, self, 1, eatActionBegin, nullptr);
    EXPECT_FALSE(reg->IsNoIDCheck());
}

TEST_F(KRBOBaseTest, TheIDChecksComeBackWhenAPasteNeverReportsItsEnd)
{
    Bo_ns::IItemRegister* reg = project->AsIR();
    TEditControllerKRBOBase* self = controller.get();
    // An exception skipped the end: the next paste's begin does not switch them off twice.
    self->NotifyActionState(self, self, 4, eatActionBegin, nullptr);
    // No Done came between the two begins. A single Done must still bring the checks back, so
    // begins may not be counted up.
    self->NotifyActionState(self, self, 4, eatActionBegin, nullptr);
    self->NotifyActionState(self, self, 4, eatActionDone, nullptr);
    EXPECT_FALSE(reg->IsNoIDCheck());
    // A controller released while its paste runs gives them back.
    self->NotifyActionState(self, self, 4, eatActionBegin, nullptr);
    EXPECT_TRUE(reg->IsNoIDCheck());
    controller.reset();
    EXPECT_FALSE(reg->IsNoIDCheck());
}

TEST_F(KRBOBaseTest, AProjectClosedDuringAPasteTakesItsRegisterAlong)
{
    TEditControllerKRBOBase* self = controller.get();
    self->NotifyActionState(self, self, 4, eatActionBegin, nullptr);
    // Without this the test would prove nothing: the controller must really hold the checks off
    // when the project disappears.
    ASSERT_TRUE(self->HoldsIDChecksOff());
    // The context lies in the project, so it is dropped first, then the application's pointer, and
    // only then the project itself.
    self->SetContext(nullptr, true, nullptr);
    app.project = nullptr;
    project.reset();
    // The register went with its project: releasing the controller leaves it alone.
    controller.reset();
}

TEST_F(KRBOBaseTest, FindsTheListEntryOfAProjectObject)
{
    // Starts at a value no entry has, so the 1 expected below must have been written by the call.
    int32_t index = -1;
    uint32_t count = 0;
    EXPECT_EQ(controller->FindListObjectOfKRObject(second, &index, &count), Edit(second));
    EXPECT_EQ(index, 1);
    // The list holds two devices, yet the count is 1, so it is not the length of the list.
    EXPECT_EQ(count, 1u);
    // A null object finds nothing and must leave the index alone, which the 7 makes visible. The
    // count pointer may be null too.
    index = 7;
    EXPECT_EQ(controller->FindListObjectOfKRObject(nullptr, &index, nullptr), nullptr);
    EXPECT_EQ(index, 7);
    EXPECT_EQ(controller->GetKRObject(controller->GetListEntry(0, nullptr)), static_cast<IKRObject*>(first));
}

TEST_F(KRBOBaseTest, TheUndoManagerIsTheContextsProjects)
{
    EXPECT_EQ(TEditControllerKRBOBase::FindUndoManager(devices->GetBlockObject()), project->GetUndoManager());
    EXPECT_EQ(TEditControllerKRBOBase::FindUndoManager(nullptr), nullptr);
    // The static lookup only finds the manager; this call makes it the controller's own.
    controller->AttachUndoManager();
    EXPECT_EQ(controller->GetUndoManager(), project->GetUndoManager());
}

TEST_F(KRBOBaseTest, APasteNeedsFreeAudioRangesOnTheTargetsDevice)
{
    TQuorEditClipboard clipboard(nullptr, nullptr);
    // The probe keeps a pointer to the clipboard, so it is declared after it and destroyed before
    // it.
    TPasteProbe probe(&clipboard);
    // Takes the device's first child without a test for an empty list, so the device must bring at
    // least one child of its own.
    Bo_ns::IBlockObject* inner = *first->AsBO()->GetChildren()->begin();
    const struct
    {
        const char* name;
        int objects;
        quint32 used;
        Bo_ns::IBlockObject* target;
        bool passes;
    } cases[] = {
        // 1 to 65519 taken leaves one block of 8 below 0xFFFF: 65520 to 65527.
        {"one block fits the room left", 1, 65519, first, true},
        {"a second would overlap the first", 2, 65519, first, false},
        {"a target below the device finds it", 2, 65519, inner, false},
        {"without a device above the target", 2, 65528, project.get(), true},
        {"inputs 1 to 65528 taken", 1, 65528, first, false},
        {"nothing on the clipboard", 0, 65528, first, true},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        clipboard.Clear();
        // The first object is NH1, the second NH2. With 65519 inputs taken the first gets 65520 to
        // 65527; the second would need 65528 to 65535, and 65535 is 0xFFFF itself, so it no longer
        // fits.
        for (int i = 0; i < tc.objects; ++i)
            clipboard.Add(&probe, 3, Edit(i == 0 ? first : second));
        probe.used = tc.used;
        // The probe serves all the cases, so the record is emptied to count the questions of this
        // check alone.
        probe.devicesAsked.clear();
        EXPECT_EQ(probe.CheckPasteIDRanges(tc.target), tc.passes);
        // A target without a device above it, or an empty clipboard, leaves no device to compare
        // with, so nothing is asserted about the record there.
        if (tc.target != project.get() && tc.objects != 0) {
            // One question is enough however many objects are pasted: the two-object cases ask
            // once as well, and a target inside the device leads to the same device.
            ASSERT_EQ(probe.devicesAsked.size(), 1u);
            EXPECT_EQ(probe.devicesAsked[0], static_cast<Krd_ns::IBaseDevice*>(first));
        }
    }
}

} // namespace
