// The guided set-up's controller over a seed project's device: the actions 100 to 110 with their
// parameters by name as one undo step each, the status elements of the main TFT views, and the
// answers of the element message for the wizard data's units.
#include "ControllerViewFixture.h"

#include "TEditControllerWizard.h"

#include "AudioID.h"
#include "IIOUnit.h"
#include "ITFTControl.h"
#include "ITFTScheme.h"
#include "ITFTView.h"
#include "IOUnit.h"
#include "SelSourceList.h"
#include "KRObjectVec.h"
#include "LogicID.h"
#include "Audio.h"
#include "NetDevice.h"
#include "TFTRect.h"
#include "WizardData.h"
#include "ISumBus.h"
#include "VirtualMixer.h"

#include "UID.h"

#include "IQuorPropertyManager.h"

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Prepares a device with wizard data, the two main views and the controls their status terms name,
// and opens the wizard controller on it. The tests then run actions with named parameters or send
// the element message, and read the results back from the controls, the bus, the audio lists and
// the undo list.
class WizardCtrlTest : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        // A device's wizard data is made on first use.
        device->RefreshWizardData();
        data = device->GetWizardDataObject();
        ASSERT_NE(data, nullptr);
        ITFTScheme* scheme = device->GetTFTScheme();
        ASSERT_NE(scheme, nullptr);
        // The seed's main views are 1 and 32; their status terms name controls 1, 2 and 1.
        for (quint32 id : {1u, 32u}) {
            ITFTView* view = nullptr;
            // The loop ends at the first view with the wanted ID, as the condition also tests that
            // none was found yet.
            for (quint32 i = 0; i < device->GetTFTViewCount() && !view; ++i)
                if (device->GetTFTView(i)->GetID() == id)
                    view = dynamic_cast<ITFTView*>(device->GetTFTView(i));
            if (!view) {
                view = scheme->AddView();
                ASSERT_NE(view, nullptr);
                // A view made here gets the wanted ID in place of the one it was added with,
                // because the status terms find their views by number.
                view->AsKRO()->AsBO()->SetID(id, 0);
            }
            // The order of the loop fixes the indexes: entry 0 is view 1 and entry 1 is view 32.
            views.push_back(view);
        }
        // Element index 0 thus reaches control 1 in both views. Index 1 reaches control 2, a
        // button, in view 1 and nothing in view 32, whose terms end after one.
        status1 = AddControl(views[0], TET_TRANSPARENT, 1, 0);
        button = AddControl(views[0], TET_BUTTON, 2, 20);
        status32 = AddControl(views[1], TET_TRANSPARENT, 1, 0);
        // Opened last, once the wizard data, the views and the controls it works on are in place.
        wizard = Open<TEditControllerWizard>(device->AsKRO()->AsBO());
    }
    // Adds a control 20 wide and 10 high and gives it the ID a status term expects. A fatal ASSERT
    // cannot be used in a function that returns a value, so a failure is recorded, null is
    // returned and the ID is skipped.
    ITFTControl* AddControl(ITFTView* view, quint16 type, quint32 id, qint32 top)
    {
        ITFTControl* control = view->AddControl(type, TTFTRect{0, top, 20, top + 10}, nullptr);
        EXPECT_NE(control, nullptr);
        if (control)
            control->AsKRO()->AsBO()->SetID(id, 0);
        return control;
    }
    static QString Label(ITFTControl* control) { return control->AsKRO()->GetLabelValue()->GetText(); }
    // Gives 0 both when the property holds no logic ID and when the ID's value is 0, so a check
    // with it should compare against a value other than 0.
    static quint32 Logic1(ITFTControl* control)
    {
        auto* id = dynamic_cast<TLogicID*>(
            control->AsKRO()->AsPropertyManager()->GetPropObject(QStringLiteral("logic1"), true));
        return id ? id->GetValue() : 0;
    }
    // The path with a dot reaches the index inside the colour property, not the property as a
    // whole.
    static quint8 BackColor(ITFTControl* control)
    {
        return control->AsKRO()->AsPropertyManager()->GetPropUInt8(QStringLiteral("BACKCOLOR.__color_idx"));
    }
    // Lets the controller make the parameter object for the action, so a test fills in values by
    // name the way a caller of the action would.
    TQuorEditCtrlDragObject* Params(TQuorEditControllerAction action)
    {
        return wizard->CreateActionParams(action, nullptr, false, false);
    }
    // Counts the lines of the undo list. The tests compare two counts, so steps already there from
    // the set-up do not matter.
    size_t StepCount()
    {
        Bo_ns::TUndoStepLines lines;
        Undo()->ListSteps(lines, 0);
        return lines.size();
    }
    // A missing audio object, an index past the end and an empty list all give 0. A result of 0
    // proves a removal only after the same index has given more than 0 before.
    quint32 SourcesInList(quint32 index)
    {
        auto* audio = dynamic_cast<TAudio*>(device->GetAudio());
        TKRObjectVec* lists = audio ? audio->GetVector(TAudio::SelSourceLists) : nullptr;
        auto* list = lists && index < lists->Size() ? dynamic_cast<ISelSourceList*>(lists->GetByIndex(index)) : nullptr;
        return list ? list->GetSources()->Size() : 0;
    }

    TNetDevice* device = nullptr;
    TWizardData* data = nullptr;
    std::vector<ITFTView*> views;
    ITFTControl* status1 = nullptr;
    ITFTControl* button = nullptr;
    ITFTControl* status32 = nullptr;
    TEditControllerWizard* wizard = nullptr;
};

TEST_F(WizardCtrlTest, ListsTheWizardDataOfItsDevice)
{
    EXPECT_EQ(wizard->GetDevice(), static_cast<IBaseDevice*>(device));
    ASSERT_EQ(wizard->GetFlatCount(), 1u);
    Bo_ns::TListObject* entry = wizard->GetListEntry(0, nullptr);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetEditObject(), data->AsEditObject());
    // The entry's value is the ID of the wizard data, so the list can be matched by number as well
    // as by object.
    EXPECT_EQ(entry->GetValue(), qint32(data->AsBO()->GetID()));
    // Without a context the list is empty and the action is refused, although parameters can still
    // be made for it.
    wizard->SetContext(nullptr, true, nullptr);
    EXPECT_EQ(wizard->GetFlatCount(), 0u);
    EXPECT_FALSE(Run(100, Params(100)));
}

TEST_F(WizardCtrlTest, EachActionReadsItsParametersByNameAndIsOneUndoStep)
{
    // Both IDs are handed to the actions as pointers, so they have to live until the loop over the
    // cases is done.
    TLogicID logic(0x09000042u, 0u);
    TAudioID audio(0x09000007u, 0u);
    TVirtualMixer* mixer = AddVirtualMixer(device);
    ASSERT_NE(mixer, nullptr);
    auto* bus = dynamic_cast<ISumBus*>(mixer->InsertBus());
    ASSERT_NE(bus, nullptr);
    Bo_ns::TUID uid;
    ASSERT_TRUE(dynamic_cast<Bo_ns::IBlockObject*>(bus)->GetUID(uid));
    const QString busUID = uid.ToUIDString();
    // The starting value is 1 so that each later change shows: action 108 sets 0, action 106 sets
    // 1 again, and action 109 must leave that 1 alone. The cases build on each other and cannot be
    // reordered freely.
    ASSERT_TRUE(bus->SetBusFormat(1));
    // Fill writes the parameters before the run, Result is the expected return value, and Check
    // looks at the objects afterwards.
    struct TCase
    {
        const char* What;
        TQuorEditControllerAction Action;
        std::function<void(TQuorEditCtrlDragObject*)> Fill;
        bool Result;
        std::function<void()> Check;
    };
    const TCase cases[] = {
        {"100 labels the status control of both main views", 100,
         [](TQuorEditCtrlDragObject* p) {
             SetActionParam<int>(p, QStringLiteral("ElemIndex"), 0);
             SetActionParam<QString>(p, QStringLiteral("Value"), QStringLiteral("ON AIR"));
         },
         true,
         [&] {
             EXPECT_EQ(Label(status1), QStringLiteral("ON AIR"));
             EXPECT_EQ(Label(status32), QStringLiteral("ON AIR"));
         }},
        {"100 skips a control that is no text and a view whose terms end before", 100,
         [](TQuorEditCtrlDragObject* p) {
             // Both views fail for a different reason: index 1 names the button in view 1 and lies
             // past the end of the terms of view 32. With nothing changed anywhere the action
             // returns false.
             SetActionParam<int>(p, QStringLiteral("ElemIndex"), 1);
             SetActionParam<QString>(p, QStringLiteral("Value"), QStringLiteral("OFF"));
         },
         false, [&] { EXPECT_NE(Label(button), QStringLiteral("OFF")); }},
        {"101 sets the back colour index", 101,
         [](TQuorEditCtrlDragObject* p) {
             SetActionParam<int>(p, QStringLiteral("ElemIndex"), 0);
             SetActionParam<int>(p, QStringLiteral("Value"), 5);
         },
         true,
         [&] {
             EXPECT_EQ(BackColor(status1), 5);
             EXPECT_EQ(BackColor(status32), 5);
         }},
        {"102 sets the status logic", 102,
         [&](TQuorEditCtrlDragObject* p) {
             SetActionParam<int>(p, QStringLiteral("ElemIndex"), 0);
             SetActionParam<Bo_ns::IQuorClass*>(p, QStringLiteral("Value"), logic.AsQuorClass());
         },
         true,
         [&] {
             EXPECT_EQ(Logic1(status1), 0x09000042u);
             EXPECT_EQ(Logic1(status32), 0x09000042u);
         }},
        {"108 sets the bus's numeric parameter", 108,
         [&](TQuorEditCtrlDragObject* p) {
             SetActionParam<QString>(p, QStringLiteral("StrBusUID"), busUID);
             SetActionParam<QString>(p, QStringLiteral("PName"), QStringLiteral("BusFormat"));
             SetActionParam<int>(p, QStringLiteral("Value"), 0);
         },
         true, [&] { EXPECT_EQ(bus->GetBusFormat(), 0u); }},
        {"106 sets the bus's setting", 106,
         [&](TQuorEditCtrlDragObject* p) {
             // No property name is passed here: this action has its setting built in and ends up
             // at the same bus format that action 108 reaches by name.
             SetActionParam<QString>(p, QStringLiteral("StrBusUID"), busUID);
             SetActionParam<int>(p, QStringLiteral("Value"), 1);
         },
         true, [&] { EXPECT_EQ(bus->GetBusFormat(), 1u); }},
        {"109 with a UID that names no bus leaves it to the wizard data, which refuses", 109,
         [&](TQuorEditCtrlDragObject* p) {
             // The text is no UID of a bus, so no bus is found. The check makes sure that the real
             // bus was not changed in its place.
             SetActionParam<QString>(p, QStringLiteral("StrBusUID"), QStringLiteral("no bus"));
             SetActionParam<QString>(p, QStringLiteral("PName"), QStringLiteral("BusFormat"));
         },
         false, [&] { EXPECT_EQ(bus->GetBusFormat(), 1u); }},
        {"103 with an element that names no key changes nothing", 103,
         [&](TQuorEditCtrlDragObject* p) {
             SetActionParam<QString>(p, QStringLiteral("ElementID"), QStringLiteral("NO_SUCH_KEY"));
             SetActionParam<bool>(p, QStringLiteral("Value"), true);
         },
         false, [] {}},
        {"110 adds the audio ID to the source list", 110,
         [&](TQuorEditCtrlDragObject* p) {
             // Add, then remove with the same ID and list index. The count going from 0 to 1 shows
             // that list 0 exists, which gives the later 0 its meaning.
             SetActionParam<bool>(p, QStringLiteral("Add"), true);
             SetActionParam<Bo_ns::IQuorClass*>(p, QStringLiteral("AudioID"), static_cast<Bo_ns::IQuorClass*>(&audio));
             SetActionParam<int>(p, QStringLiteral("IdxSrcList"), 0);
         },
         true, [&] { EXPECT_EQ(SourcesInList(0), 1u); }},
        {"110 without Add removes it again", 110,
         [&](TQuorEditCtrlDragObject* p) {
             SetActionParam<bool>(p, QStringLiteral("Add"), false);
             SetActionParam<Bo_ns::IQuorClass*>(p, QStringLiteral("AudioID"), static_cast<Bo_ns::IQuorClass*>(&audio));
             SetActionParam<int>(p, QStringLiteral("IdxSrcList"), 0);
         },
         true, [&] { EXPECT_EQ(SourcesInList(0), 0u); }},
    };
    // Taken after the mixer and the bus were made, so the undo loop at the end takes back the
    // steps of the actions and leaves that preparation in place.
    const size_t first = StepCount();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const size_t steps = StepCount();
        TQuorEditCtrlDragObject* params = Params(c.Action);
        ASSERT_NE(params, nullptr);
        c.Fill(params);
        EXPECT_EQ(Run(c.Action, params), c.Result);
        c.Check();
        if (c.Result) {
            // Seven of the ten cases succeed and must add exactly one step each, even where two
            // views are changed at once. For the refused ones the number of steps is not checked.
            EXPECT_EQ(StepCount(), steps + 1) << UndoSteps().toStdString();
        }
    }
    // Undoing every step gives the labels back.
    for (size_t n = StepCount(); n > first; --n)
        Undo()->Undo();
    // The step that set the label was the first one made, so it is the last one undone. The old
    // text coming back shows that the whole chain was taken back.
    EXPECT_NE(Label(status1), QStringLiteral("ON AIR"));
}

TEST_F(WizardCtrlTest, TheElementMessageAnswersTheWizardDataUnits)
{
    TIOUnit* madi = device->AddUnit(60);
    TIOUnit* giga = device->AddUnit(61);
    TIOUnit* box = device->AddUnit(62);
    TIOUnit* dante = device->AddUnit(63);
    TIOUnit* tft = device->AddUnit(64);
    TIOUnit* usb = device->AddUnit(65);
    TIOUnit* aes = device->AddUnit(66);
    ASSERT_TRUE(madi && giga && box && dante && tft && usb && aes);
    data->m_madiModule = madi;
    data->m_gigabitModule = giga;
    // The empty first entry shows that places count: code 3 asks for entry 0 and gets nothing, and
    // code 4 asks for entry 1 and gets the box. A search that skipped empty entries would answer
    // code 3 with the box.
    data->m_multiIOBoxes = {nullptr, box};
    data->m_danteModule = dante;
    data->m_tftUnit = tft;
    data->m_usbModule = usb;
    data->m_aes67Module = aes;
    // The message returns an address as a number. Where a class has several bases, the address of
    // one base can differ from that of the whole object, so the unit is first cast to IBlockObject
    // and then to a number.
    const auto object = [](TIOUnit* unit) { return intptr_t(static_cast<Bo_ns::IBlockObject*>(unit)); };
    struct TCase
    {
        quintptr Code;
        intptr_t Expected;
    };
    const TCase cases[] = {{1, object(madi)},  {2, object(giga)}, {3, 0},          {4, object(box)},
                           {5, 0},             {6, 0},            {14, object(dante)}, {15, 0},
                           {17, object(tft)},  {18, object(usb)}, {20, object(aes)}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(wizard->HandleECMsg(TEditControllerWizard::kMsgWizardElement, c.Code, 0), c.Expected);
    }
    // The host maps what was found; nothing found stays nothing.
    wizard->SetOnResolveObject([box](Bo_ns::IBlockObject*) { return static_cast<Bo_ns::IBlockObject*>(box); });
    // Code 1 still stands for the unit set above, but the resolver swaps it for the box. Code 6
    // finds nothing, and there the resolver must not put the box in.
    EXPECT_EQ(wizard->HandleECMsg(TEditControllerWizard::kMsgWizardElement, 1, 0), object(box));
    EXPECT_EQ(wizard->HandleECMsg(TEditControllerWizard::kMsgWizardElement, 6, 0), 0);
    wizard->SetContext(nullptr, true, nullptr);
    // The wizard data still holds its units and the resolver is still set, so the 0 comes from the
    // missing context alone.
    EXPECT_EQ(wizard->HandleECMsg(TEditControllerWizard::kMsgWizardElement, 1, 0), 0);
}

} // namespace
