// The display page of a unit editor over a seed project's fader module: the display controller
// follows the display chosen in the unit's element list and switches it between the shared and an
// own display, one undo step each; the line list shows number, mode, parameter and layer and edits
// them in place with the hardware database's lists; and a screenshot of the lines.
#include "ControllerViewFixture.h"

#include "TEditControllerDisplay.h"
#include "TEditControllerDisplayLine.h"
#include "TEditControllerKRIOUnit.h"
#include "TQuorEditCtrlInitIOUnit.h"

#include "TQuorComboBox.h"

#include "Display.h"
#include "DisplayLine.h"
#include "IOUnit.h"
#include "KRObjectVec.h"
#include "NetDevice.h"
#include "VirtualMixer.h"

#include "IHWInfoDB.h"

#include "IDataObjRef.h"
#include "QuorClass.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Two fader-module units on one mixer are the ground for these tests: module holds its display
// itself, strip falls back on the one of its type's default unit. The switching tests give strip a
// display of its own and take it away again, while the line tests read and edit the two lines of
// module's display. For the display page, an element list serves as the remote controller whose
// selection the display controller follows. Results are checked both in the controllers' cells and
// in the properties of the objects, and edits also in the undo steps.
class DisplayControllersTest : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        // The mixer has to exist before the units, since each is bound to it by its number further
        // down.
        mixer = AddVirtualMixer(device);
        ASSERT_NE(mixer, nullptr);
        // A fader module of the mixer used without fader holds its displays itself.
        module = Unit(3, "PT_SEED_FADER_MODULE", QStringLiteral("Desk"));
        ASSERT_NE(module, nullptr);
        // The fader setting is what separates the two units: PFaderNone here, 0 for strip below.
        // Both are bound to the same mixer afterwards.
        module->SetPropUInt8(QStringLiteral("PFader"), TIOUnit::PFaderNone);
        ASSERT_TRUE(module->SetMixerKey(mixer->GetMixerNumber()));
        ASSERT_NE(module->GetDisplay(0), nullptr);
        // A fader module of the mixer shares the displays of its type's default unit.
        strip = Unit(4, "PT_SEED_FADER_MODULE", QStringLiteral("Strip"));
        ASSERT_NE(strip, nullptr);
        strip->SetPropUInt8(QStringLiteral("PFader"), 0);
        ASSERT_TRUE(strip->SetMixerKey(mixer->GetMixerNumber()));
        auto* meta = dynamic_cast<TIOUnit*>(strip->GetDefaultUnit());
        ASSERT_NE(meta, nullptr);
        // A display is added to the default unit only if it has none, so one that already exists
        // is left alone. The new one gets ID 0, and strip is then asked for display 0.
        if (meta->GetDisplays()->Size() == 0)
            if (auto* display = dynamic_cast<TKRObject*>(meta->GetDisplays()->InsertNewKRObject(quint32(-1))))
                display->SetID(0, Bo_ns::sidNormal);
        ASSERT_NE(strip->GetDisplay(0), nullptr);
        // The switching tests rely on this starting point: strip can show a display, but does not
        // own it.
        ASSERT_FALSE(strip->HasOwnDisplay(strip->GetDisplay(0)));
    }
    void TearDown() override
    {
        // The element list was built on the container of the base fixture, so it is destroyed
        // before the base is torn down.
        elements.reset();
        ControllerViewFixture::TearDown();
    }

    TIOUnit* Unit(quint32 number, const char* type, const QString& label)
    {
        return AddSeedUnit(device, number, type, label);
    }
    // The unit's element list with its keys and displays, as the display page's remote controller.
    TEditControllerKRIOUnit* OpenElements(TIOUnit* unit)
    {
        TQuorEditCtrlInitIOUnit init;
        // The list is to hold both kinds, because the tests select a display in it and then a key.
        init.IdentKinds = TEditControllerKRIOUnit::ikKeys | TEditControllerKRIOUnit::ikDisplays;
        elements = std::make_unique<TEditControllerKRIOUnit>(&container, &init);
        elements->Initialize();
        elements->SetEditMode(cmEdit);
        elements->SetContext(unit->AsBO(), true, nullptr);
        // The caller gets a bare pointer; elements keeps the ownership, and another call would
        // destroy the earlier list.
        return elements.get();
    }
    // The row of the remote list that stands for a display (key) of the unit.
    int32_t RowOf(uint32_t kind)
    {
        // The first row that fits is returned, or -1 if there is none. Callers check for that
        // before casting to unsigned, where -1 would turn into 4294967295.
        for (uint32_t i = 0; i < elements->GetFlatCount(); ++i) {
            IKRObject* object = elements->AsKRObject(elements->GetObject(nullptr, i));
            const bool display = object && dynamic_cast<IDisplay*>(object->AsBO());
            // Only displays are really recognised. With ikDisplays the left side is true and a
            // display row matches; with ikKeys it is false and the first row that is not a display
            // matches, whatever it holds.
            if ((kind == TEditControllerKRIOUnit::ikDisplays) == display)
                return int32_t(i);
        }
        return -1;
    }
    // "PIOUnit" carries a reference to the unit (none: an empty reference); with byReference false
    // the unit itself, which the controller does not take.
    TQuorEditCtrlDragObject* SwitchParams(TEditControllerDisplay* ctrl, bool value, qint32 number, TIOUnit* unit,
                                          bool byReference = true)
    {
        TQuorEditCtrlDragObject* params = ctrl->CreateActionParams(100, nullptr, false, false);
        SetActionParam<bool>(params, QStringLiteral("Value"), value);
        SetActionParam<qint32>(params, QStringLiteral("DisplayID"), number);
        // The parameter carries only a pointer, so the reference has to outlive this call; the
        // fixture keeps it.
        references.push_back(std::make_unique<TUnitRef>(unit));
        // A null unit passed by reference still gives a valid object, one whose GetDataObject
        // returns null. That is a different input from a null parameter.
        Bo_ns::IQuorClass* carried = byReference ? static_cast<Bo_ns::IQuorClass*>(references.back().get()) : unit;
        SetActionParam<Bo_ns::IQuorClass*>(params, QStringLiteral("PIOUnit"), carried);
        return params;
    }
    static Bo_ns::IBlockObject* LinesOf(TDisplay* display)
    {
        return dynamic_cast<Bo_ns::IBlockObject*>(display->GetLines());
    }
    TDisplay* ModuleDisplay() { return dynamic_cast<TDisplay*>(module->GetDisplay(0)); }
    static TDisplayLine* LineOf(TDisplay* display, quint32 index)
    {
        return dynamic_cast<TDisplayLine*>(display->GetLines()->GetKRObject(index));
    }

    // A data-object reference as a host hands one in.
    class TUnitRef : public Bo_ns::IQuorClass, public Bo_ns::IDataObjRef
    {
    public:
        // Two bases are needed: IQuorClass lets the object be carried in a parameter, IDataObjRef
        // lets the receiver ask for the unit behind it.
        explicit TUnitRef(TIOUnit* unit) : IQuorClass(nullptr), m_unit(unit) {}
        Bo_ns::IBlockObject* GetDataObject() override { return m_unit ? m_unit->AsBO() : nullptr; }

    private:
        TIOUnit* m_unit;
    };
    // Holding the references by unique_ptr keeps their addresses fixed when the vector grows, so
    // parameters made earlier stay valid.
    std::vector<std::unique_ptr<TUnitRef>> references;

    TNetDevice* device = nullptr;
    TVirtualMixer* mixer = nullptr;
    TIOUnit* module = nullptr;
    TIOUnit* strip = nullptr;
    std::unique_ptr<TEditControllerKRIOUnit> elements;
};

// ---- the display --------------------------------------------------------------------------------

TEST_F(DisplayControllersTest, TheDisplayChosenInTheElementListIsShownAKeyShowsNone)
{
    TEditControllerKRIOUnit* remote = OpenElements(module);
    auto* ctrl = Open<TEditControllerDisplay>(nullptr);
    // The controller was opened without a context of its own; unit and display reach it through
    // the remote list's selection.
    ctrl->SetContextController(remote);
    const int32_t displayRow = RowOf(TEditControllerKRIOUnit::ikDisplays);
    const int32_t keyRow = RowOf(TEditControllerKRIOUnit::ikKeys);
    ASSERT_GE(displayRow, 0);
    ASSERT_GE(keyRow, 0);

    ASSERT_TRUE(remote->SelectByIndex(uint32_t(displayRow)));
    EXPECT_EQ(ctrl->GetUnit(), static_cast<IIOUnit*>(module));
    EXPECT_EQ(ctrl->GetDisplayIndex(), 0);
    ASSERT_EQ(ctrl->GetFlatCount(), 1u);
    EXPECT_EQ(ctrl->GetObject(nullptr, 0), ModuleDisplay()->AsEditObject());
    EXPECT_EQ(ctrl->GetContextCaption(), QStringLiteral("Display"));

    // A key keeps the unit as the context; no display is chosen then.
    remote->ClearSelection(true);
    ASSERT_TRUE(remote->SelectByIndex(uint32_t(keyRow)));
    EXPECT_EQ(ctrl->GetContext(), module->AsBO());
    // -1 stands for no display, as opposed to 0, which is the index of the first one.
    EXPECT_EQ(ctrl->GetDisplayIndex(), -1);
    EXPECT_EQ(ctrl->GetFlatCount(), 0u);
    // The controller stops following the list here, because TearDown destroys the list before the
    // base fixture is torn down.
    ctrl->SetContextController(nullptr);
}

TEST_F(DisplayControllersTest, ADisplayIsMadeIndependentAndDefaultAgainOneStepEach)
{
    auto* ctrl = Open<TEditControllerDisplay>(strip->AsBO());
    EXPECT_EQ(ctrl->GetActionName(100), QStringLiteral("Switch Independante"));
    EXPECT_TRUE(Enabled(100));
    // The shared display is remembered so that the way back can be checked by identity: after the
    // second switch strip must show this very object, not a copy of it.
    TKRObject* shared = strip->GetDisplay(0);

    ASSERT_TRUE(Run(100, SwitchParams(ctrl, true, 0, strip)));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Make Display independent")) << UndoSteps().toStdString();
    TKRObject* own = strip->GetDisplay(0);
    EXPECT_NE(own, shared);
    EXPECT_TRUE(strip->HasOwnDisplay(own));

    ASSERT_TRUE(Run(100, SwitchParams(ctrl, false, 0, strip)));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Make Display default")) << UndoSteps().toStdString();
    EXPECT_EQ(strip->GetDisplay(0), shared);
    // GetDisplays counts the unit's own displays, so it is 0 while the shared one is shown and 1
    // again after the undo.
    EXPECT_EQ(strip->GetDisplays()->Size(), 0u);

    // The step undone gives the unit its own display back.
    Undo()->Undo();
    EXPECT_EQ(strip->GetDisplays()->Size(), 1u);
}

TEST_F(DisplayControllersTest, ASwitchWithoutParametersOrDisplayDoesNothing)
{
    auto* ctrl = Open<TEditControllerDisplay>(strip->AsBO());
    TIOUnit* other = Unit(9, "PT_SEED_SINGLE_STRIP", QStringLiteral("Plain"));
    ASSERT_NE(other, nullptr);
    const struct
    {
        const char* name;
        bool value;
        qint32 number;
        TIOUnit* unit;
    } cases[] = {
        {"negative number", true, -1, strip},
        {"no unit", true, 0, nullptr},
        {"a unit without displays", true, 0, other},
        {"default already", false, 0, strip},
        {"the unit itself, not a reference to it", true, 0, strip},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // The comparison goes through string_view because comparing two char pointers with !=
        // would compare addresses, not text.
        const bool byReference = std::string_view(tc.name) != "the unit itself, not a reference to it";
        // The method is called directly here, and its own result tells that nothing was switched.
        EXPECT_FALSE(ctrl->SwitchIndependent(SwitchParams(ctrl, tc.value, tc.number, tc.unit, byReference)));
        // It is strip that is checked in each case, also where the parameters name another unit or
        // none, since strip is the controller's context.
        EXPECT_EQ(strip->GetDisplays()->Size(), 0u);
    }
    EXPECT_FALSE(ctrl->SwitchIndependent(nullptr));
}

// ---- the lines ----------------------------------------------------------------------------------

TEST_F(DisplayControllersTest, LinesShowNumberModeAndLayerAndAParameterOnlyForEncoderModes)
{
    TDisplay* display = ModuleDisplay();
    ASSERT_EQ(display->GetLines()->Size(), 2u);
    SetColumns({QStringLiteral("No"), QStringLiteral("Mode"), QStringLiteral("Parameter"), QStringLiteral("Layer")});
    auto* ctrl = Open<TEditControllerDisplayLine>(LinesOf(display));
    EXPECT_EQ(ctrl->GetContextCaption(), QStringLiteral("DisplayLine"));
    ASSERT_EQ(RowCount(), 2);
    // Cells are read from the controller anew at each call, so the same lambda shows the changed
    // properties further down. It asks for five columns although the list has four, and the fifth
    // must come back empty.
    const auto row = [ctrl](uint32_t index) {
        QStringList cells;
        for (int column = 0; column < 5; ++column)
            cells << ctrl->GetCellText(ctrl->GetObject(nullptr, index), column);
        return cells;
    };
    // The channel's name (no parameter) over the first encoder's value; nothing past the layer.
    EXPECT_EQ(row(0), (QStringList{"1", "Channel name", "", "Active layer", ""}));
    EXPECT_EQ(row(1), (QStringList{"2", "Encoder value", "Encoder 1",
                                   "Active layer", ""}));
    // The stored parameter counts from 0 and the text from 1: the line read "Encoder 1" with 0 and
    // reads "Encoder 2" with 1.
    ASSERT_EQ(LineOf(display, 1)->SetPropUInt16(QStringLiteral("LineParm"), 1), 1);
    ASSERT_EQ(LineOf(display, 0)->SetPropUInt32(QStringLiteral("LineLayer"), 1), 1);
    EXPECT_EQ(row(0), (QStringList{"1", "Channel name", "", "Hidden layer", ""}));
    EXPECT_EQ(row(1)[2], QStringLiteral("Encoder 2"));
    EXPECT_EQ(Cell(1, 0), QStringLiteral("2"));
}

TEST_F(DisplayControllersTest, TheParameterIsEditableOnlyInTheEncoderModes)
{
    TDisplay* display = ModuleDisplay();
    auto* ctrl = Open<TEditControllerDisplayLine>(LinesOf(display));
    TDisplayLine* line = LineOf(display, 0);
    const struct
    {
        quint8 mode;
        bool parameter;
    } modes[] = {{0, false}, {1, false}, {4, false}, {5, true}, {6, true}, {7, true}, {8, false}};
    for (const auto& tc : modes) {
        SCOPED_TRACE(int(tc.mode));
        ASSERT_EQ(line->SetPropUInt8(QStringLiteral("LineMode"), tc.mode), 1);
        // The flag starts as the opposite of the expected answer, so a call that leaves it
        // untouched fails. For mode 5 it starts false and must become true; for mode 4 it starts
        // true and must become false.
        bool allowed = !tc.parameter;
        ctrl->IsCellEditable(&view, line->AsEditObject(), 2, allowed);
        EXPECT_EQ(allowed, tc.parameter);
        // The hardware database agrees on which modes show an encoder.
        EXPECT_EQ(ctrl->UsesEncoder(line), tc.parameter);
        // What can be edited and what is shown go together: a line outside the encoder modes has
        // an empty parameter cell.
        EXPECT_EQ(ctrl->GetCellText(line->AsEditObject(), 2).isEmpty(), !tc.parameter);
    }
    // The number never, mode and layer always; another column keeps the answer it came with.
    const struct
    {
        int column;
        bool in;
        bool out;
    } columns[] = {{0, true, false}, {1, false, true}, {3, false, true}, {4, true, true}, {4, false, false}};
    // The line is still in mode 8 from the loop above, so mode and layer prove editable in a mode
    // without a parameter. Column 4 appears with both starting values, as only that shows the flag
    // is passed through.
    for (const auto& tc : columns) {
        SCOPED_TRACE(tc.column);
        bool allowed = tc.in;
        ctrl->IsCellEditable(&view, line->AsEditObject(), tc.column, allowed);
        EXPECT_EQ(allowed, tc.out);
    }
}

TEST_F(DisplayControllersTest, TheEditorsListTheDatabasesItemsWithTheCurrentValueChosen)
{
    TDisplay* display = ModuleDisplay();
    auto* ctrl = Open<TEditControllerDisplayLine>(LinesOf(display));
    // The second line is used because it is in an encoder mode, which gives the parameter column a
    // value to preselect. Its mode 7, parameter 0 and layer 0 are the current values in the table.
    TDisplayLine* line = LineOf(display, 1);
    const struct
    {
        int column;
        int items;
        qint32 current;
    } cases[] = {{1, 9, 7}, {2, 8, 0}, {3, 2, 0}};
    std::map<int, QString> texts;
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.column);
        QWidget* editor = nullptr;
        ctrl->CreateEditor(&view, line->AsEditObject(), tc.column, editor);
        auto* list = dynamic_cast<Quor_ctrls::TQuorComboBox*>(editor);
        ASSERT_NE(list, nullptr);
        // The editor must be a child of the view but still hidden; showing it is not the
        // controller's part.
        EXPECT_EQ(list->parent(), &view);
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(list->GetActionLinkName(), TEditControllerDisplayLine::LinkNameOf(tc.column));
        EXPECT_EQ(list->count(), tc.items);
        EXPECT_EQ(list->GetValue(), tc.current);
        // The last item is kept as a sample of the translated texts. For the parameter it is
        // "Encoder 8", the eighth item, again counted from 1.
        texts[tc.column] = list->itemText(list->count() - 1);
        // The test deletes the editor in each round, so that it does not remain as a child of the
        // view.
        delete list;
    }
    // The items read as the database translates them.
    EXPECT_EQ(texts, (std::map<int, QString>{{1, "Last channel snapshot"}, {2, "Encoder 8"}, {3, "Hidden layer"}}));
    QWidget* none = nullptr;
    // The number column has no editor, and the pointer passed in stays null.
    ctrl->CreateEditor(&view, line->AsEditObject(), 0, none);
    EXPECT_EQ(none, nullptr);
}

TEST_F(DisplayControllersTest, AChosenItemIsWrittenToTheSelectedLinesInOneStep)
{
    TDisplay* display = ModuleDisplay();
    auto* ctrl = Open<TEditControllerDisplayLine>(LinesOf(display));
    TDisplayLine* first = LineOf(display, 0);
    TDisplayLine* second = LineOf(display, 1);
    SelectRows({0});
    QWidget* editor = nullptr;
    ctrl->CreateEditor(&view, first->AsEditObject(), 3, editor);
    auto* list = dynamic_cast<Quor_ctrls::TQuorComboBox*>(editor);
    ASSERT_NE(list, nullptr);
    list->SetValue(1);
    // SetValue only changes the list; it is this call that writes the chosen value to the line.
    ctrl->EditChanged(editor, first->AsEditObject(), 3, editor);
    EXPECT_EQ(first->GetPropUInt32(QStringLiteral("LineLayer")), 1u);
    EXPECT_EQ(second->GetPropUInt32(QStringLiteral("LineLayer")), 0u);
    // Writing locks the GUI for a while; a lock left behind would show here.
    EXPECT_FALSE(ctrl->IsGUILocked());
    EXPECT_FALSE(LastUndoCaption().isEmpty());
    delete list;

    // A line edited outside the selection is the one that changes.
    SelectRows({1});
    ctrl->CreateEditor(&view, first->AsEditObject(), 1, editor);
    list = dynamic_cast<Quor_ctrls::TQuorComboBox*>(editor);
    ASSERT_NE(list, nullptr);
    list->SetValue(5);
    ctrl->EditChanged(editor, first->AsEditObject(), 1, editor);
    EXPECT_EQ(first->GetPropUInt8(QStringLiteral("LineMode")), 5u);
    EXPECT_EQ(second->GetPropUInt8(QStringLiteral("LineMode")), 7u);
    // Mode 5 is an encoder mode, so the parameter cell, empty until now for this line, has a text.
    EXPECT_FALSE(ctrl->GetCellText(first->AsEditObject(), 2).isEmpty());
    // Nothing chosen, or no list: nothing written, and the lock is given back.
    list->setCurrentIndex(-1);
    ctrl->EditChanged(editor, first->AsEditObject(), 1, editor);
    ctrl->EditChanged(nullptr, first->AsEditObject(), 1, nullptr);
    // Both calls above leave the mode at 5: the first has a list without a current item, the
    // second has no editor at all.
    EXPECT_EQ(first->GetPropUInt8(QStringLiteral("LineMode")), 5u);
    EXPECT_FALSE(ctrl->IsGUILocked());
    delete list;
}

TEST_F(DisplayControllersTest, ScreenshotOfADisplaysLines)
{
    TDisplay* display = ModuleDisplay();
    // Hiding one of the two lines puts both layer texts into the picture.
    ASSERT_EQ(LineOf(display, 0)->SetPropUInt32(QStringLiteral("LineLayer"), 1), 1);
    SetColumns({QStringLiteral("No"), QStringLiteral("Mode"), QStringLiteral("Parameter"), QStringLiteral("Layer")});
    Open<TEditControllerDisplayLine>(LinesOf(display));
    ASSERT_EQ(RowCount(), 2);
    // The skip stands after the row count, so that part is tested even where no picture can be
    // taken.
    if (!CanTakePicture())
        GTEST_SKIP() << "no X server";
    EXPECT_FALSE(SavePicture(QStringLiteral("displayLines.png")).isEmpty());
}

} // namespace
