// The signal list of a seed unit: columns and colours, the rows of its channels and logic ports,
// what the in-place editors allow, drops of audio sources on outputs and inputs, and a screenshot.
#include "ControllerViewFixture.h"
#include "FakeTreeLayoutConfig.h"

#include "TEditControllerFaderChs.h"
#include "TVSTItemDelegate.h"
#include "LinkIcon.h"
#include "TLinkCtrlNotify.h"
#include "TQuorEditCtrlIOUnitSignals.h"

#include "QuorColorConverter.h"

#include "Audio.h"
#include "AudioID.h"
#include "FaderCh.h"
#include "IOChannel.h"
#include "IOUnit.h"
#include "LogicID.h"
#include "NetDevice.h"

#include "IHWInfoDB.h"
#include "IObjectTag.h"
#include "TQuorCellColors.h"
#include "OutputRouting.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPixmap>
#include <QScopeGuard>

#include <tuple>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// The filter under which the seed unit lists its microphones, its stream output and its logic
// ports together. OpenSignals applies it unless a test passes another; the test of rows shows that
// a narrower value drops the "Stream" row.
constexpr quint32 kAllSignals = 0xC0000023;

// Row objects belong to the list and go when it is rebuilt, which a source drop, a rename and a
// format switch do. The tests therefore look rows up again through RowOf after such a step, while
// a TIOChannel taken from a row stays usable across drops and renames.
class IOUnitSignalsCtrlTest : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the device is added to what it sets up. A failed
        // ASSERT here leaves SetUp, and GoogleTest then skips the test body, so the tests may use
        // device and unit without checking them.
        ControllerViewFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        unit = device->AddUnit(2);
        ASSERT_NE(unit, nullptr);
        const quint32 mode = 0;
        // The part type is looked up by its constant's name in the hardware database, so the tests
        // depend on the seed's name for it and not on its number.
        unit->SetPartType(quint32(db->GetConstByName(QStringLiteral("PARTTYPE.PT_SEED_SIGNAL_UNIT")).Value), &mode,
                          nullptr, nullptr);
        // This text becomes the front part of every original label, as in "Signals.Mic 1", which
        // some tests compare in full.
        unit->GetLabelValue()->SetText(QStringLiteral("Signals"));
    }
    // A second unit with mono and stereo line inputs and outputs.
    TIOUnit* AddAudioUnit()
    {
        // Number 3 keeps clear of unit 2, which SetUp has made. The unit exists only in tests that
        // call this method; they check the result, since a failed add gives null.
        TIOUnit* audio = device->AddUnit(3);
        if (!audio)
            return nullptr;
        const quint32 mode = 0;
        audio->SetPartType(quint32(db->GetConstByName(QStringLiteral("PARTTYPE.PT_SEED_AUDIO_A")).Value), &mode,
                           nullptr, nullptr);
        audio->GetLabelValue()->SetText(QStringLiteral("Audio"));
        return audio;
    }
    // Opens the list on the given unit, or on the fixture's own unit if none is named, and sets
    // the filter on the open controller. The controller stays with the fixture; the pointer
    // returned is for use within the test.
    TQuorEditCtrlIOUnitSignals* OpenSignals(quint32 filter = kAllSignals, TIOUnit* on = nullptr)
    {
        auto* ctrl = Open<TQuorEditCtrlIOUnitSignals>((on ? on : unit)->AsBO());
        ctrl->SetSignalFilter(filter);
        return ctrl;
    }
    // The row of the channel or port whose hardware label ends in the text.
    Bo_ns::IQuorEditObject* RowOf(TQuorEditCtrlIOUnitSignals* ctrl, const QString& label)
    {
        // Labels carry the unit's name in front, so the end of the text is compared and the first
        // match wins. "Mic 1" finds "Signals.Mic 1", and "Out 3-4" does not find "Out 3-4 R",
        // because that label ends differently. Without a match the result is null, which tests use
        // to show that a row is gone.
        for (uint32_t i = 0; i < uint32_t(ctrl->GetRootObjectList()->Size()); ++i)
            if (Bo_ns::IQuorEditObject* object = ctrl->GetObject(nullptr, i);
                ctrl->GetCellText(object, TQuorEditCtrlIOUnitSignals::colOriginalLabel).endsWith(label))
                return object;
        return nullptr;
    }
    TIOChannel* ChannelOfRow(Bo_ns::IQuorEditObject* object)
    {
        // Null comes back both for an object that is no signal row and for a row whose signal is
        // not a TIOChannel, so callers that walk the whole list have to check the result.
        auto* row = TQuorEditCtrlIOUnitSignals::AsRow(object);
        return row ? dynamic_cast<TIOChannel*>(row->Signal) : nullptr;
    }

    // Action parameters carrying the source, aimed at the row.
    TQuorEditCtrlDragObject* CreateDrop(TQuorEditCtrlIOUnitSignals* ctrl, Bo_ns::IQuorEditObject* target,
                                        TAudioID* source)
    {
        // The source is handed on by address, so the caller keeps it alive until the action has
        // run and the parameters are reset. DropSource does this with its by-value copy, the test
        // of the mono source with a local of its body.
        TQuorEditCtrlDragObject* drag =
            ctrl->CreateActionParams(TQuorEditCtrlIOUnitSignals::kActSetOutputAudioSource, nullptr, false, false);
        drag->AddObject(source, nullptr);
        drag->AddTarget(target, -1, nullptr);
        return drag;
    }

    // Runs action 175 with the source aimed at the row, with the side parameters given.
    bool DropSource(TQuorEditCtrlIOUnitSignals* ctrl, Bo_ns::IQuorEditObject* target, TAudioID source,
                    bool left = false, bool right = false)
    {
        // The side parameters are set only when asked for, so a drop with neither names no side
        // and concerns the whole output. With TAudioID::Empty() as the source the same path clears
        // a routing.
        auto* drag = CreateDrop(ctrl, target, &source);
        if (left)
            SetActionParam<bool>(drag, QStringLiteral("LEFTSOURCE"), true);
        if (right)
            SetActionParam<bool>(drag, QStringLiteral("RIGHTSOURCE"), true);
        // The answer is kept before Reset, and Reset runs while the local source still exists,
        // since the drag was given its address.
        const bool changed = ctrl->ExecuteAction(TQuorEditCtrlIOUnitSignals::kActSetOutputAudioSource, drag);
        drag->Reset();
        return changed;
    }
    // Runs action 178 on the selection with the mute logic's index and state.
    bool SetMuteLogic(TQuorEditCtrlIOUnitSignals* ctrl, int index, int on)
    {
        // No target is added here, unlike in the drops: the rows to change are those selected when
        // the action runs. A test has to select them first, and again after anything that rebuilt
        // the list.
        auto* params = ctrl->CreateActionParams(TQuorEditCtrlIOUnitSignals::kActSetMuteLogics, nullptr, true, false);
        SetActionParam<int>(params, QLatin1String(TQuorEditCtrlIOUnitSignals::kParamMuteLogicIndex), index);
        SetActionParam<int>(params, QLatin1String(TQuorEditCtrlIOUnitSignals::kParamMuteLogicOn), on);
        const bool changed = ctrl->ExecuteAction(TQuorEditCtrlIOUnitSignals::kActSetMuteLogics, params);
        params->Reset();
        return changed;
    }
    // The "Stereo" cells of the output channels, in row order.
    QStringList OutputFormats(TQuorEditCtrlIOUnitSignals* ctrl)
    {
        QStringList formats;
        for (uint32_t i = 0; i < uint32_t(ctrl->GetRootObjectList()->Size()); ++i)
            if (TIOChannel* channel = ChannelOfRow(ctrl->GetObject(nullptr, i));
                channel && channel->GetAudioID(0).IsOutput())
                formats << ctrl->GetCellText(ctrl->GetObject(nullptr, i), TQuorEditCtrlIOUnitSignals::colStereo);
        return formats;
    }
    // The source routed to a sub-channel of the channel; unassigned without a routing.
    static TAudioID Routed(TIOChannel* channel, quint32 subChannel)
    {
        // A sub-channel that was never routed, or was cleared, may have no routing object at all.
        // Turning that into an empty identifier lets the tests ask IsAssigned without a null check
        // of their own.
        IOutputRouting* routing = channel->GetOutputRouting(subChannel, -1);
        return routing ? routing->GetSource().Detached() : TAudioID::Empty();
    }

    TNetDevice* device = nullptr;
    TIOUnit* unit = nullptr;
};

// The program settings as the settings object names them, with "AutoSelectNext" only.
class TAutoSelectSettings : public Bo_ns::TQuorPropertyManager
{
public:
    // Offers one property over a plain field, just enough for the controller to find
    // "AutoSelectNext" when the object is set as the program's configuration.
    TAutoSelectSettings() : TQuorPropertyManager(nullptr)
    {
        using namespace Bo_ns;
        // The storage entry takes the address of the field and the access is direct, so a test
        // switches the setting by assigning to autoSelectNext, even with the list already open.
        TQuorPropertyInfoTypesEx set[] = {
            {QStringLiteral("AutoSelectNext"), *ttypInt32(), tstor(&autoSelectNext, 0, 32), *taccDirect(),
             *tpresDefault()},
        };
        // The count is taken from the array itself, so a further entry in the set needs no change
        // here.
        CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    }
    quint32 autoSelectNext = 0;
};

// Checks what the user sees of an open list before any row is looked at: captions, widths, the
// hidden column, the background and the header's height.
TEST_F(IOUnitSignalsCtrlTest, ColumnsCaptionsWidthsAndTreeColour)
{
    OpenSignals();
    const struct
    {
        // "Tag" has its width in the table for completeness, but the loop does not compare it: Qt
        // reports a size of 0 for a hidden section.
        const char* caption;
        int width;
        bool hidden;
    } expected[] = {{"Tag", 30, true},     {"Original Label", 100, false}, {"Label", 100, false},
                    {"Stereo", 50, false}, {"Info", 30, false},           {"Source", 100, false},
                    {"Mute", 100, false}};
    // A fatal check, because the loop below asks the model for seven columns by index.
    ASSERT_EQ(view.model()->columnCount(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(expected[i].caption);
        EXPECT_EQ(view.model()->headerData(i, Qt::Horizontal).toString(), QLatin1String(expected[i].caption));
        if (!expected[i].hidden) {
            EXPECT_EQ(view.header()->sectionSize(i), expected[i].width);
        }
        EXPECT_EQ(view.isColumnHidden(i), expected[i].hidden);
    }
    // The colour is written as 0x00BBGGRR, so 0x00C3DFE6 has red 0xE6, green 0xDF and blue 0xC3.
    // The next line states the result literally, which would also catch a conversion that swaps
    // red and blue.
    EXPECT_EQ(view.palette().color(QPalette::Base), Quorpaint_ns::ToQColor(0x00C3DFE6));
    EXPECT_EQ(view.palette().color(QPalette::Base), QColor(0xE6, 0xDF, 0xC3));
    // Height 17 goes with visible columns. Other tests expect height 1 once the list has no
    // context, and use the height to tell the two states apart.
    EXPECT_EQ(view.header()->height(), 17);
}

TEST_F(IOUnitSignalsCtrlTest, ColumnLayoutIsSavedBeforeTheColumnsGoAndLoadedAfterTheyAreSet)
{
    using TCall = TFakeTreeLayoutConfig::TCall;
    TFakeTreeLayoutConfig layouts;
    // Widths the user left in the settings, column by column.
    layouts.storedWidths = {30, 90, 140, 60, 30, 120, 80};
    // Set before the list is opened, so that the load made while opening is recorded and gets the
    // stored widths.
    app.config = &layouts;
    const QStringList columns{"Tag", "Original Label", "Label", "Stereo", "Info", "Source", "Mute"};
    auto* ctrl = OpenSignals();
    ASSERT_FALSE(layouts.calls.empty());
    // Only the last call is compared, since opening may set the columns more than once. What
    // counts is that the final step was a load which saw all seven columns.
    EXPECT_EQ(layouts.calls.back(), (TCall{TCall::Load, QString(), &view, columns, true}));
    // The loaded widths win over the built-in ones.
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(view.header()->sectionSize(i), layouts.storedWidths[i]) << i;
    // Every column but the hidden "Tag" can be resized by the user, or there were nothing to keep.
    EXPECT_EQ(view.header()->sectionResizeMode(0), QHeaderView::Fixed);
    // Starts at 1 because "Tag" is hidden and has a fixed section.
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(view.header()->sectionResizeMode(i), QHeaderView::Interactive) << i;

    // Without a context the layout is saved while the columns are still there; the load that
    // follows sees none.
    layouts.calls.clear();
    // Taking the context away removes the columns. The order is what matters: a save made after
    // that would find no widths and lose those the user had set.
    ctrl->SetContext(nullptr, true, nullptr);
    // The two records differ in their columns: the save still names all seven, the load that
    // follows finds a single one without a caption.
    EXPECT_EQ(layouts.calls, (std::vector<TCall>{{TCall::Save, QString(), &view, columns, true},
                                                 {TCall::Load, QString(), &view, {""}, false}}));
    EXPECT_EQ(view.header()->height(), 1);

    // Back on a unit: the columns again, then the layout loaded, and nothing saved.
    layouts.calls.clear();
    // There is nothing to save on the way back, since the list had no columns in between. A save
    // here would overwrite the user's layout with an empty one.
    ctrl->SetContext(unit->AsBO(), true, nullptr);
    EXPECT_EQ(layouts.calls, (std::vector<TCall>{{TCall::Load, QString(), &view, columns, true}}));
    // Section 2 is "Label", and entry 2 of the stored widths, counted from zero, is 140; the
    // built-in width would be 100.
    EXPECT_EQ(view.header()->sectionSize(2), 140);
    EXPECT_EQ(view.header()->height(), 17);
}

TEST_F(IOUnitSignalsCtrlTest, RowsOfChannelsAndLogicPorts)
{
    auto* ctrl = OpenSignals();
    EXPECT_EQ(ctrl->GetControllerTypeID(), 0x01120061u);
    EXPECT_EQ(ctrl->GetElementName(), QStringLiteral("IOUnit Signal"));
    Bo_ns::IQuorEditObject* mic = RowOf(ctrl, QStringLiteral("Mic 1"));
    Bo_ns::IQuorEditObject* stream = RowOf(ctrl, QStringLiteral("Stream"));
    ASSERT_TRUE(mic && stream);
    // The original label joins the unit's label and the hardware's name of the signal with a dot.
    // RowOf relies on this form when it compares the end only.
    EXPECT_EQ(ctrl->GetCellText(mic, TQuorEditCtrlIOUnitSignals::colOriginalLabel), QStringLiteral("Signals.Mic 1"));
    EXPECT_EQ(ctrl->GetCellText(mic, TQuorEditCtrlIOUnitSignals::colStereo), QStringLiteral("Mono"));
    EXPECT_EQ(ctrl->GetCellText(stream, TQuorEditCtrlIOUnitSignals::colStereo), QStringLiteral("Stereo"));
    // The starting value -1 is neither of the two expected answers, so a call that leaves the
    // style untouched fails the check.
    int style = -1;
    ctrl->GetCellStyle(mic, 2, 0, style);
    EXPECT_EQ(style, 1);
    ctrl->GetCellStyle(stream, 2, 0, style);
    EXPECT_EQ(style, 0);
    // "Info" never carries text; a channel without links shows no icon.
    EXPECT_EQ(ctrl->GetCellText(stream, TQuorEditCtrlIOUnitSignals::colInfo), QString());
    EXPECT_EQ(ctrl->GetImageIndex(mic, TQuorEditCtrlIOUnitSignals::colInfo), -1);
    EXPECT_EQ(ctrl->GetImageIndex(mic, TQuorEditCtrlIOUnitSignals::colLabel), -1);
    // A filter of inputs only leaves the output out.
    ctrl->SetSignalFilter(0x40000001);
    // The new filter replaces the rows, so mic and stream are not used any more and both rows are
    // looked up afresh.
    EXPECT_NE(RowOf(ctrl, QStringLiteral("Mic 1")), nullptr);
    EXPECT_EQ(RowOf(ctrl, QStringLiteral("Stream")), nullptr);
}

// The two microphones are different signals behind one port identifier. A comparison by the
// identifier alone would take one row for the other, in the selection as well as in the search.
TEST_F(IOUnitSignalsCtrlTest, RowsOfOnePortAreToldApartByTheirSignal)
{
    auto* ctrl = OpenSignals();
    Bo_ns::IQuorEditObject* mic1 = RowOf(ctrl, QStringLiteral("Mic 1"));
    Bo_ns::IQuorEditObject* mic2 = RowOf(ctrl, QStringLiteral("Mic 2"));
    ASSERT_TRUE(mic1 && mic2);
    ctrl->ClearSelection(true);
    ctrl->Select(mic2, true);
    EXPECT_TRUE(ctrl->IsObjectSelected(mic2));
    EXPECT_FALSE(ctrl->IsObjectSelected(mic1));
    // The selection holds copies; each finds its own row.
    int32_t index = -1;
    // The search starts from the selection's copy and has to give back the listed object itself,
    // hence the comparison with mic2. The index counts from zero, so 1 is the second row; a match
    // by port alone would have stopped at "Mic 1" with 0.
    EXPECT_EQ(ctrl->FindListObject((*ctrl->GetSelectedList())[0].GetEditObject(), index, nullptr), mic2);
    EXPECT_EQ(index, 1);
}

TEST_F(IOUnitSignalsCtrlTest, LabelEditorHoldsSixteenCharactersAndRenames)
{
    auto* ctrl = OpenSignals();
    Bo_ns::IQuorEditObject* mic = RowOf(ctrl, QStringLiteral("Mic 1"));
    ASSERT_NE(mic, nullptr);
    // Starts as false, so the label's permission has to come from the controller. The true it
    // leaves is then the starting value for the "Source" cell, whose refusal is proved in the same
    // way.
    bool allowed = false;
    ctrl->InplaceEditing(&view, mic, TQuorEditCtrlIOUnitSignals::colLabel, allowed);
    EXPECT_TRUE(allowed);
    ctrl->InplaceEditing(&view, mic, TQuorEditCtrlIOUnitSignals::colSource, allowed);
    EXPECT_FALSE(allowed);
    QWidget* editor = nullptr;
    // The editor is made directly and not through the view, so the test holds it and deletes it at
    // the end.
    ctrl->CreateInplaceEditor(&view, mic, TQuorEditCtrlIOUnitSignals::colLabel, editor);
    auto* edit = qobject_cast<QLineEdit*>(editor);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->maxLength(), 16);
    TIOChannel* channel = ChannelOfRow(mic);
    ASSERT_NE(channel, nullptr);
    // The row is selected before the change is reported, so that the check after the rename can
    // show that the selection passed to the channel's new row.
    ctrl->Select(mic, true);
    // "Presenter" has nine characters and fits the limit of sixteen; QLineEdit would cut a longer
    // text, and the comparison below would fail.
    edit->setText(QStringLiteral("Presenter"));
    // The controller reads the new text from the editor widget given here. After this call mic
    // belongs to the old list and is not used again.
    ctrl->InplaceEditChanged(&view, mic, TQuorEditCtrlIOUnitSignals::colLabel, edit);
    EXPECT_EQ(channel->GetLabel(), QStringLiteral("Presenter"));
    // The rename rebuilt the list: the new row of the channel shows the label and stays selected.
    Bo_ns::IQuorEditObject* renamed = RowOf(ctrl, QStringLiteral("Mic 1"));
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(ChannelOfRow(renamed), channel);
    EXPECT_EQ(ctrl->GetCellText(renamed, TQuorEditCtrlIOUnitSignals::colLabel), QStringLiteral("Presenter"));
    EXPECT_TRUE(ctrl->IsObjectSelected(renamed));
    // The unit behind the row's identifier keeps its label.
    EXPECT_EQ(unit->GetLabelValue()->GetText(), QStringLiteral("Signals"));
    delete editor;
}

TEST_F(IOUnitSignalsCtrlTest, StereoCellEditableOnlyWithFormatOptionAndCapacity)
{
    auto* ctrl = OpenSignals();
    // "Line 3" is of an IO type whose define list offers the format option, but mono: capacity 1.
    struct Case
    {
        const char* label;
        bool editable;
    } const cases[] = {{"Mic 1", false}, {"Line 3", false}, {"Stream", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Bo_ns::IQuorEditObject* row = RowOf(ctrl, QLatin1String(c.label));
        ASSERT_NE(row, nullptr);
        // Starts as true, the opposite of what all three cases expect, so each refusal has to be
        // written by the controller.
        bool allowed = true;
        ctrl->InplaceEditing(&view, row, TQuorEditCtrlIOUnitSignals::colStereo, allowed);
        EXPECT_EQ(allowed, c.editable);
    }
    QWidget* editor = nullptr;
    // The editor can be created although the cell refuses editing: the permission is a separate
    // question, asked through InplaceEditing. This part checks only what the combo box offers and
    // shows.
    ctrl->CreateInplaceEditor(&view, RowOf(ctrl, QStringLiteral("Stream")), TQuorEditCtrlIOUnitSignals::colStereo,
                              editor);
    auto* list = qobject_cast<QComboBox*>(editor);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 2);
    // Entry 0 is "Mono" and entry 1 is "Stereo". The stream output is stereo, so the second entry
    // is the current one.
    EXPECT_EQ(list->currentIndex(), 1);
    delete editor;
}

// Follows one stereo output through a split into two mono channels and back into a pair, with the
// second switch made from the right half.
TEST_F(IOUnitSignalsCtrlTest, StereoCellOfALineChannelWithCapacityIsEditableAndSwitchesTheFormat)
{
    TIOUnit* audio = AddAudioUnit();
    ASSERT_NE(audio, nullptr);
    auto* ctrl = OpenSignals(kAllSignals, audio);
    // Line channels offer the format switch; only a channel of two or more takes it.
    struct Case
    {
        const char* label;
        bool editable;
    } const cases[] = {{"Out 3-4", true}, {"Line 3-4", true}, {"Out 1", false}, {"Mic 1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Bo_ns::IQuorEditObject* row = RowOf(ctrl, QLatin1String(c.label));
        ASSERT_NE(row, nullptr);
        // Starts as the opposite of the expected answer, so the check fails if the controller
        // leaves the variable alone in either direction.
        bool allowed = !c.editable;
        ctrl->InplaceEditing(&view, row, TQuorEditCtrlIOUnitSignals::colStereo, allowed);
        EXPECT_EQ(allowed, c.editable);
    }
    // The combo's "Mono" makes the stereo output two mono channels.
    Bo_ns::IQuorEditObject* out = RowOf(ctrl, QStringLiteral("Out 3-4"));
    ASSERT_EQ(ctrl->GetCellText(out, TQuorEditCtrlIOUnitSignals::colStereo), QStringLiteral("Stereo"));
    // The count before the split is the reference for both steps: one more row after it, and the
    // same number again once the pair is restored.
    const int rows = RowCount();
    QWidget* editor = nullptr;
    ctrl->CreateInplaceEditor(&view, out, TQuorEditCtrlIOUnitSignals::colStereo, editor);
    auto* list = qobject_cast<QComboBox*>(editor);
    ASSERT_NE(list, nullptr);
    // The choice is made in the combo box first, because InplaceEditChanged takes the wanted
    // format from the widget.
    list->setCurrentIndex(0);
    ctrl->Select(out, true);
    ctrl->InplaceEditChanged(&view, out, TQuorEditCtrlIOUnitSignals::colStereo, list);
    delete editor;
    EXPECT_EQ(RowCount(), rows + 1);
    // Four mono outputs: "Out 1", "Out 2" and the two halves of the former "Out 3-4".
    EXPECT_EQ(OutputFormats(ctrl), QStringList(4, QStringLiteral("Mono")));
    EXPECT_EQ(LastUndoCaption().left(21), QStringLiteral("Change Channel Stereo"));

    // The halves of the hardware's pair are told apart, and either can make the pair again.
    Bo_ns::IQuorEditObject* left = RowOf(ctrl, QStringLiteral("Out 3-4"));
    // After the split the left half keeps the pair's hardware label and the right one gets an "R"
    // behind it. As RowOf compares the end of the text, the two searches cannot meet in the same
    // row.
    Bo_ns::IQuorEditObject* right = RowOf(ctrl, QStringLiteral("Out 3-4 R"));
    ASSERT_TRUE(left && right);
    EXPECT_NE(ChannelOfRow(left), ChannelOfRow(right));
    // Both halves are mono now, yet their cells stay editable, unlike that of "Out 1": what counts
    // is that the hardware has them as a pair, not their present format.
    for (Bo_ns::IQuorEditObject* half : {left, right}) {
        bool allowed = false;
        ctrl->InplaceEditing(&view, half, TQuorEditCtrlIOUnitSignals::colStereo, allowed);
        EXPECT_TRUE(allowed) << ctrl->GetCellText(half, TQuorEditCtrlIOUnitSignals::colOriginalLabel).toStdString();
    }
    // The first editor has been deleted, so the pointer is cleared before it is passed by
    // reference again.
    editor = nullptr;
    ctrl->CreateInplaceEditor(&view, right, TQuorEditCtrlIOUnitSignals::colStereo, editor);
    list = qobject_cast<QComboBox*>(editor);
    ASSERT_NE(list, nullptr);
    list->setCurrentIndex(1);
    ctrl->Select(right, true);
    // The change is reported for the right half. The pair it makes is listed under the plain label
    // again, and the row with the "R" disappears.
    ctrl->InplaceEditChanged(&view, right, TQuorEditCtrlIOUnitSignals::colStereo, list);
    delete editor;
    EXPECT_EQ(RowCount(), rows);
    EXPECT_EQ(ctrl->GetCellText(RowOf(ctrl, QStringLiteral("Out 3-4")), TQuorEditCtrlIOUnitSignals::colStereo),
              QStringLiteral("Stereo"));
    EXPECT_EQ(RowOf(ctrl, QStringLiteral("Out 3-4 R")), nullptr);
}

// The action runs over a selection that holds both halves of the future pair, so the second one
// must be recognised as already taken when its turn comes.
TEST_F(IOUnitSignalsCtrlTest, StereoOnPairsAnEvenMonoChannelWithTheNextOne)
{
    TIOUnit* audio = AddAudioUnit();
    ASSERT_NE(audio, nullptr);
    auto* ctrl = OpenSignals(kAllSignals, audio);
    Bo_ns::IQuorEditObject* out1 = RowOf(ctrl, QStringLiteral("Out 1"));
    Bo_ns::IQuorEditObject* out2 = RowOf(ctrl, QStringLiteral("Out 2"));
    ASSERT_TRUE(out1 && out2);
    // States the precondition: a pair starts at an even address, so "Out 1" is the channel that
    // can take the next one in.
    ASSERT_EQ(ChannelOfRow(out1)->GetAudioID(0).GetAddress() & 1, 0u);
    const int rows = RowCount();
    ctrl->ClearSelection(true);
    ctrl->Select(out1, true);
    ctrl->Select(out2, true);
    auto* params = ctrl->CreateActionParams(TQuorEditCtrlIOUnitSignals::kActChangeChannelStereo, nullptr, false, false);
    SetActionParam<bool>(params, QStringLiteral("StereoON"), true);
    EXPECT_TRUE(ctrl->ExecuteAction(TQuorEditCtrlIOUnitSignals::kActChangeChannelStereo, params));
    params->Reset();
    // One stereo channel in place of the two, not a second switch of the odd one.
    EXPECT_EQ(RowCount(), rows - 1);
    // The two entries are the new pair and "Out 3-4", which was stereo from the start.
    EXPECT_EQ(OutputFormats(ctrl), QStringList({QStringLiteral("Stereo"), QStringLiteral("Stereo")}));
}

// A format switch replaces channels and rows, so the selection cannot be kept by pointer. It is
// restored by place in the list, both for an action on the selection and for a cell editor on
// another row.
TEST_F(IOUnitSignalsCtrlTest, StereoSwitchSelectsTheRowsAtTheSwitchedPlacesAgain)
{
    TIOUnit* audio = AddAudioUnit();
    ASSERT_NE(audio, nullptr);
    auto* ctrl = OpenSignals(kAllSignals, audio);
    // The index stays at -1 if the object is not in the list, which the checks below use as "not
    // listed".
    const auto indexOf = [&](Bo_ns::IQuorEditObject* object) {
        int32_t index = -1;
        ctrl->FindListObject(object, index, nullptr);
        return index;
    };
    // True if each selected entry is found in the list and carries a channel that still counts as
    // a block object, so no entry refers to something the switch removed. An empty selection
    // passes as well, which is why the tests check the count separately.
    const auto selectedAreListedRows = [&] {
        for (const Bo_ns::TListObject& entry : *ctrl->GetSelectedList()) {
            TIOChannel* channel = ChannelOfRow(entry.GetEditObject());
            if (indexOf(entry.GetEditObject()) < 0 || !channel || !Bo_ns::IBlockObject::IsBlockObject(channel))
                return false;
        }
        return true;
    };
    // Two selected mono outputs become one pair: the rows now at their two places are selected.
    Bo_ns::IQuorEditObject* out1 = RowOf(ctrl, QStringLiteral("Out 1"));
    Bo_ns::IQuorEditObject* out2 = RowOf(ctrl, QStringLiteral("Out 2"));
    ASSERT_TRUE(out1 && out2);
    // The places and the address are noted before the switch, because out1 and out2 no longer
    // stand for listed rows after it.
    const int32_t first = indexOf(out1);
    const int32_t second = indexOf(out2);
    ASSERT_TRUE(first >= 0 && second >= 0);
    const quint32 pairAddress = ChannelOfRow(out1)->GetAudioID(0).GetAddress();
    ctrl->ClearSelection(true);
    ctrl->Select(out1, true);
    ctrl->Select(out2, true);
    auto* params = ctrl->CreateActionParams(TQuorEditCtrlIOUnitSignals::kActChangeChannelStereo, nullptr, false, false);
    SetActionParam<bool>(params, QStringLiteral("StereoON"), true);
    ASSERT_TRUE(ctrl->ExecuteAction(TQuorEditCtrlIOUnitSignals::kActChangeChannelStereo, params));
    params->Reset();
    // Still two selected rows, although the two outputs became one: the pair stands at the first
    // place, and at the second there is now the row that moved up.
    EXPECT_EQ(ctrl->GetSelectedCount(), 2u);
    Bo_ns::IQuorEditObject* pair = ctrl->GetObject(nullptr, uint32_t(first));
    EXPECT_TRUE(ctrl->IsObjectSelected(pair));
    EXPECT_TRUE(ctrl->IsObjectSelected(ctrl->GetObject(nullptr, uint32_t(second))));
    ASSERT_NE(ChannelOfRow(pair), nullptr);
    // The pair carries the address that the first channel had, which identifies it without relying
    // on its label.
    EXPECT_EQ(ChannelOfRow(pair)->GetAudioID(0).GetAddress(), pairAddress);
    EXPECT_EQ(ctrl->GetCellText(pair, TQuorEditCtrlIOUnitSignals::colStereo), QStringLiteral("Stereo"));
    EXPECT_TRUE(selectedAreListedRows());

    // The cell editor of a row that is not selected: the old selection goes, that place is selected.
    Bo_ns::IQuorEditObject* mic = RowOf(ctrl, QStringLiteral("Mic 1"));
    Bo_ns::IQuorEditObject* out34 = RowOf(ctrl, QStringLiteral("Out 3-4"));
    ASSERT_TRUE(mic && out34);
    // This time the row is split through its editor while "Mic 1" is the selected one, so the
    // place has to come from the row passed to InplaceEditChanged.
    const int32_t place = indexOf(out34);
    const quint32 splitAddress = ChannelOfRow(out34)->GetAudioID(0).GetAddress();
    ctrl->ClearSelection(true);
    ctrl->Select(mic, true);
    QWidget* editor = nullptr;
    ctrl->CreateInplaceEditor(&view, out34, TQuorEditCtrlIOUnitSignals::colStereo, editor);
    auto* list = qobject_cast<QComboBox*>(editor);
    ASSERT_NE(list, nullptr);
    list->setCurrentIndex(0);
    ctrl->InplaceEditChanged(&view, out34, TQuorEditCtrlIOUnitSignals::colStereo, list);
    delete editor;
    ASSERT_EQ(ctrl->GetSelectedCount(), 1u);
    EXPECT_FALSE(ctrl->IsObjectSelected(RowOf(ctrl, QStringLiteral("Mic 1"))));
    Bo_ns::IQuorEditObject* split = ctrl->GetSelectedObject();
    // The left half appears where the pair was; the address check below confirms that it is this
    // half and not the right one.
    EXPECT_EQ(indexOf(split), place);
    ASSERT_NE(ChannelOfRow(split), nullptr);
    EXPECT_EQ(ChannelOfRow(split)->GetAudioID(0).GetAddress(), splitAddress);
    EXPECT_EQ(ctrl->GetCellText(split, TQuorEditCtrlIOUnitSignals::colStereo), QStringLiteral("Mono"));
    EXPECT_TRUE(selectedAreListedRows());
}

// Covers both answers of the subscription action: a change adds the target row to the selection, a
// repeated text leaves the selection as it is.
TEST_F(IOUnitSignalsCtrlTest, StreamSubscriptionSelectsTheChangedRow)
{
    TIOUnit* aes = device->AddUnit(4);
    ASSERT_NE(aes, nullptr);
    const quint32 mode = 0;
    ASSERT_TRUE(aes->SetPartType(8346, &mode, nullptr, nullptr));
    auto* ctrl = OpenSignals(kAllSignals, aes);
    Bo_ns::IQuorEditObject* rx2 = RowOf(ctrl, QStringLiteral("Rx 2"));
    Bo_ns::IQuorEditObject* tx1 = RowOf(ctrl, QStringLiteral("Tx 1"));
    ASSERT_TRUE(rx2 && tx1);
    // Carries the stream's name as a text parameter and the row as target. The target is
    // independent of the selection, so the lambda can aim at a row that is not selected.
    const auto subscribe = [&](Bo_ns::IQuorEditObject* target, const QString& text) {
        auto* params =
            ctrl->CreateActionParams(TQuorEditCtrlIOUnitSignals::kActSetStreamSubscription, nullptr, false, false);
        SetActionParam<QString>(params, QStringLiteral("STREAM_SOURCE"), text);
        params->AddTarget(target, -1, nullptr);
        const bool changed = ctrl->ExecuteAction(TQuorEditCtrlIOUnitSignals::kActSetStreamSubscription, params);
        params->Reset();
        return changed;
    };
    ctrl->ClearSelection(true);
    ctrl->Select(tx1, true);
    // Dropped on a row that is not selected: that row joins the selection.
    ASSERT_TRUE(subscribe(rx2, QStringLiteral("Studio A")));
    // The row is looked up again and the text read from its channel, so the check covers the
    // stored subscription and not just what the cell shows.
    EXPECT_EQ(ChannelOfRow(RowOf(ctrl, QStringLiteral("Rx 2")))->GetDefaultSubscription(), QStringLiteral("Studio A"));
    EXPECT_EQ(ctrl->GetSelectedCount(), 2u);
    EXPECT_TRUE(ctrl->IsObjectSelected(RowOf(ctrl, QStringLiteral("Rx 2"))));
    EXPECT_TRUE(ctrl->IsObjectSelected(RowOf(ctrl, QStringLiteral("Tx 1"))));
    // The same subscription again changes nothing and selects nothing.
    ctrl->ClearSelection(true);
    ctrl->Select(RowOf(ctrl, QStringLiteral("Tx 1")), true);
    // The action answers false if nothing changed. The count of 1 and the unselected "Rx 2" show
    // that selecting belongs to the change and not to the mere attempt.
    EXPECT_FALSE(subscribe(RowOf(ctrl, QStringLiteral("Rx 2")), QStringLiteral("Studio A")));
    EXPECT_EQ(ctrl->GetSelectedCount(), 1u);
    EXPECT_FALSE(ctrl->IsObjectSelected(RowOf(ctrl, QStringLiteral("Rx 2"))));
}

TEST_F(IOUnitSignalsCtrlTest, ARowRefersToTheFaderChannelItsSignalFeeds)
{
    auto* ctrl = OpenSignals();
    Bo_ns::IQuorEditObject* mic1 = RowOf(ctrl, QStringLiteral("Mic 1"));
    Bo_ns::IQuorEditObject* mic2 = RowOf(ctrl, QStringLiteral("Mic 2"));
    ASSERT_TRUE(mic1 && mic2);
    auto* audio = dynamic_cast<TAudio*>(device->GetAudio());
    ASSERT_NE(audio, nullptr);
    // Two fader channels are made but only one gets a source. The other makes sure that the row
    // looks for the channel its signal feeds and does not take whichever exists.
    TFaderCh* other = audio->InsertFaderCh(0);
    TFaderCh* fed = audio->InsertFaderCh(0);
    ASSERT_TRUE(other && fed);
    // Feeds the fader channel from the first microphone by copying that channel's audio identifier
    // into its source.
    fed->Source().SetFromAudioID(ChannelOfRow(mic1)->GetAudioID(0));
    // The field is read only after the row has been updated and a cell asked for, so the result
    // reflects the fader channels as they are now and not as they were when the list was built.
    const auto faderChannelOf = [&](Bo_ns::IQuorEditObject* row) {
        ctrl->DoUpdateObject(row);
        ctrl->GetCellText(row, TQuorEditCtrlIOUnitSignals::colLabel);
        return TQuorEditCtrlIOUnitSignals::AsRow(row)->FaderChannel;
    };
    EXPECT_EQ(faderChannelOf(mic1), fed);
    EXPECT_EQ(faderChannelOf(mic2), nullptr);
    // Once the fader channel is gone, the refilled row lets go of it.
    ASSERT_TRUE(audio->DeleteFaderCh(fed->GetID()));
    // Null is expected and not the former pointer, which would refer to a deleted fader channel.
    EXPECT_EQ(faderChannelOf(mic1), nullptr);
}

TEST_F(IOUnitSignalsCtrlTest, AudioDropsOnInputsOtherThanStreamsAreRefused)
{
    auto* ctrl = OpenSignals();
    Bo_ns::IQuorEditObject* mic = RowOf(ctrl, QStringLiteral("Mic 1"));
    ASSERT_NE(mic, nullptr);
    TAudioID source = ChannelOfRow(RowOf(ctrl, QStringLiteral("Mic 2")))->GetAudioID(0);
    TQuorEditCtrlDragObject drag(nullptr, ctrl);
    drag.AddObject(&source, nullptr);
    drag.AddTarget(mic, -1, nullptr);
    // Acceptance is set in advance, so the check below passes only if OnDragOver withdraws it.
    drag.SetAccepted(true);
    EXPECT_FALSE(ctrl->OnDragOver(&drag));
    EXPECT_FALSE(drag.GetAccepted());
    // More than one carried object: the earlier answer stands.
    drag.AddObject(&source, nullptr);
    // The drag carries two objects from here on. With acceptance set again, the positive answer
    // shows that the refusal above applies to a single carried source only.
    drag.SetAccepted(true);
    EXPECT_TRUE(ctrl->OnDragOver(&drag));
}

// A mono source dropped without naming a side goes to sub-channel 0 alone. This differs from a
// drop on the left side, which also feeds an empty right side, as a later test shows.
TEST_F(IOUnitSignalsCtrlTest, MonoSourceOnStereoOutputFillsTheLeftSubChannelOnly)
{
    auto* ctrl = OpenSignals();
    TIOChannel* output = ChannelOfRow(RowOf(ctrl, QStringLiteral("Stream")));
    ASSERT_NE(output, nullptr);
    TAudioID source = ChannelOfRow(RowOf(ctrl, QStringLiteral("Mic 1")))->GetAudioID(0);
    ASSERT_TRUE(source.IsAssigned());
    // Each drop aims at the rows the list shows now: the one before rebuilt them.
    const auto drop = [&]() {
        auto* drag = CreateDrop(ctrl, RowOf(ctrl, QStringLiteral("Stream")), &source);
        // An input as the last target is skipped; the answer is that of any change.
        drag->AddTarget(RowOf(ctrl, QStringLiteral("Mic 2")), -1, nullptr);
        // The targets are the stereo output and then an input. The input changes nothing, so an
        // answer taken from the last target alone would be false.
        const bool changed = ctrl->ExecuteAction(TQuorEditCtrlIOUnitSignals::kActSetOutputAudioSource, drag);
        drag->Reset();
        return changed;
    };
    EXPECT_TRUE(drop());
    EXPECT_NE(output->GetOutputRouting(0, -1), nullptr);
    // No routing object exists for the right side at all, which is more than having one with an
    // empty source.
    EXPECT_EQ(output->GetOutputRouting(1, -1), nullptr);
    // The same source again changes nothing, and the action says so.
    EXPECT_FALSE(drop());
}

TEST_F(IOUnitSignalsCtrlTest, StereoSourceOnStereoOutputFillsBothSubChannelsWithItsHalves)
{
    TIOUnit* audio = AddAudioUnit();
    ASSERT_NE(audio, nullptr);
    auto* ctrl = OpenSignals(kAllSignals, audio);
    TIOChannel* out = ChannelOfRow(RowOf(ctrl, QStringLiteral("Out 3-4")));
    TIOChannel* line = ChannelOfRow(RowOf(ctrl, QStringLiteral("Line 3-4")));
    ASSERT_TRUE(out && line);
    const TAudioID source = line->GetAudioID(0);
    ASSERT_EQ(source.GetProviderFormat(), 1u);
    // No side is named, so the two halves of the stereo source are spread over the two
    // sub-channels of the output.
    EXPECT_TRUE(DropSource(ctrl, RowOf(ctrl, QStringLiteral("Out 3-4")), source));
    const TAudioID left = Routed(out, 0);
    const TAudioID right = Routed(out, 1);
    ASSERT_TRUE(left.IsAssigned() && right.IsAssigned());
    EXPECT_TRUE(TAudioID::IsSameProvider(left, source));
    EXPECT_TRUE(TAudioID::IsSameProvider(right, source));
    // Both sub-channels name the same provider and differ in the offset alone: 0 for the left
    // half, 1 for the right.
    EXPECT_EQ(left.GetChannelOffset(), 0u);
    EXPECT_EQ(right.GetChannelOffset(), 1u);
}

TEST_F(IOUnitSignalsCtrlTest, SideDropsOnStereoOutputKeepTheOtherSideOnceRouted)
{
    TIOUnit* audio = AddAudioUnit();
    ASSERT_NE(audio, nullptr);
    auto* ctrl = OpenSignals(kAllSignals, audio);
    TIOChannel* out = ChannelOfRow(RowOf(ctrl, QStringLiteral("Out 3-4")));
    ASSERT_NE(out, nullptr);
    // Every drop takes the output's row as the list shows it then: a drop rebuilds the rows.
    const auto row = [&] { return RowOf(ctrl, QStringLiteral("Out 3-4")); };
    // The identifiers are copied out before the first drop, so they do not depend on rows that the
    // drops replace.
    const TAudioID mic1 = ChannelOfRow(RowOf(ctrl, QStringLiteral("Mic 1")))->GetAudioID(0);
    const TAudioID mic2 = ChannelOfRow(RowOf(ctrl, QStringLiteral("Mic 2")))->GetAudioID(0);
    // A mono source on the left of an empty stereo output feeds the right as well.
    EXPECT_TRUE(DropSource(ctrl, row(), mic1, true, false));
    EXPECT_EQ(Routed(out, 0).GetValue(), mic1.GetValue());
    EXPECT_EQ(Routed(out, 1).GetValue(), mic1.GetValue());
    // The right side takes its own source; a later left drop leaves it.
    EXPECT_TRUE(DropSource(ctrl, row(), mic2, false, true));
    EXPECT_EQ(Routed(out, 1).GetValue(), mic2.GetValue());
    EXPECT_EQ(Routed(out, 0).GetValue(), mic1.GetValue());
    const TAudioID line5 = ChannelOfRow(RowOf(ctrl, QStringLiteral("Line 5")))->GetAudioID(0);
    // The same kind of drop as the first one, but the right side has a source by now, so this time
    // the left sub-channel alone is written.
    EXPECT_TRUE(DropSource(ctrl, row(), line5, true, false));
    EXPECT_EQ(Routed(out, 0).GetValue(), line5.GetValue());
    EXPECT_EQ(Routed(out, 1).GetValue(), mic2.GetValue());

    // Clearing the right side tells the audio source window first, then clears sub-channel 1 only.
    bool rightStillSetWhenTold = false;
    // The order can only be seen from inside the message: the handler looks at the routing at the
    // moment the message arrives. Checked after the action, the right side would be empty in
    // either order.
    app.onReceived = [&](uint32_t msg, quintptr, intptr_t) {
        if (msg == TQuorEditCtrlIOUnitSignals::kMsgAimAudioSource)
            rightStillSetWhenTold = Routed(out, 1).IsAssigned();
    };
    // Messages from the earlier drops are thrown away, so that exactly one is expected from the
    // clearing drop.
    app.received.clear();
    EXPECT_TRUE(DropSource(ctrl, row(), TAudioID::Empty(), false, true));
    // The handler refers to locals of this body by reference, so it is taken out as soon as the
    // drop is done.
    app.onReceived = nullptr;
    const auto told = app.Got(0x400 + 113);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].w, 0u);
    ASSERT_NE(told[0].l, 0);
    EXPECT_TRUE(reinterpret_cast<const TAudioID*>(told[0].l)->IsUnassigned());
    EXPECT_TRUE(rightStillSetWhenTold);
    EXPECT_FALSE(Routed(out, 1).IsAssigned());
    EXPECT_EQ(Routed(out, 0).GetValue(), line5.GetValue());
}

TEST_F(IOUnitSignalsCtrlTest, MuteLogicsSwitchOneBitOnTheSelectedOutputs)
{
    auto* ctrl = OpenSignals();
    ASSERT_TRUE(RowOf(ctrl, QStringLiteral("Stream")) && RowOf(ctrl, QStringLiteral("Mic 2")));
    TIOChannel* output = ChannelOfRow(RowOf(ctrl, QStringLiteral("Stream")));
    // Mute logics are kept with an output's routing, so the stream output needs a source before
    // one can be switched.
    ASSERT_TRUE(DropSource(ctrl, RowOf(ctrl, QStringLiteral("Stream")),
                           ChannelOfRow(RowOf(ctrl, QStringLiteral("Mic 1")))->GetAudioID(0)));
    // The drop rebuilt the rows: the selection and the cells read the rows the list shows now.
    ctrl->ClearSelection(true);
    ctrl->Select(RowOf(ctrl, QStringLiteral("Stream")), true);
    // An input has no routing to mute; it is passed over.
    ctrl->Select(RowOf(ctrl, QStringLiteral("Mic 2")), true);
    const auto mute = [&](int index, int on) { return SetMuteLogic(ctrl, index, on); };
    // The row is looked up at each call, because every successful switch may have replaced the
    // rows since the last one.
    const auto streamCell = [&](int column) {
        return ctrl->GetCellText(RowOf(ctrl, QStringLiteral("Stream")), column);
    };
    bool sourceSet = false;
    // "Source" names the routed channel; "Mute" stays apart from it.
    const QString source = streamCell(TQuorEditCtrlIOUnitSignals::colSource);
    EXPECT_TRUE(source.contains(QStringLiteral("Mic 1"))) << source.toStdString();
    EXPECT_EQ(streamCell(TQuorEditCtrlIOUnitSignals::colMute), QString());
    EXPECT_TRUE(mute(2, 1));
    // Logic 2 is bit 2, counted from zero, so the value is 1 shifted left by 2, which is 0x04.
    EXPECT_EQ(output->GetMuteLogics(sourceSet), 0x04);
    EXPECT_EQ(streamCell(TQuorEditCtrlIOUnitSignals::colMute), QStringLiteral("*"));
    EXPECT_EQ(streamCell(TQuorEditCtrlIOUnitSignals::colSource), source);
    // Cell reads from the view, streamCell from the controller. This line shows that the view was
    // refreshed as well; the stream output is its fifth row, index 4.
    EXPECT_EQ(Cell(4, TQuorEditCtrlIOUnitSignals::colMute), QStringLiteral("*"));
    // Nothing left to change, and no logic of that number.
    EXPECT_FALSE(mute(2, 1));
    // The valid numbers run from 0 to 7, so -1 and 8 are the nearest ones outside at either end.
    // Both are refused, and the value checked below stays as it was.
    EXPECT_FALSE(mute(-1, 1));
    EXPECT_FALSE(mute(8, 1));
    EXPECT_EQ(output->GetMuteLogics(sourceSet), 0x04);
    EXPECT_TRUE(mute(2, 0));
    EXPECT_EQ(output->GetMuteLogics(sourceSet), 0x00);
    EXPECT_EQ(streamCell(TQuorEditCtrlIOUnitSignals::colMute), QString());
}

TEST_F(IOUnitSignalsCtrlTest, RenameWithAutoSelectNextEditsTheNextRowsLabel)
{
    TAutoSelectSettings settings;
    // The settings object is in place before the list opens; its one property is still 0, so the
    // first rename runs with the setting off.
    app.configProperties = &settings;
    auto* ctrl = OpenSignals();
    // The view has to be shown, because a child widget counts as visible in Qt only if its parents
    // are, and the search for the editor below relies on that.
    view.show();
    // Plays a complete label edit by hand with an editor of its own, which it deletes afterwards.
    // The row is selected alone first, so the selection after the change shows where the
    // controller moved it.
    const auto rename = [&](const QString& label, const QString& text) {
        Bo_ns::IQuorEditObject* row = RowOf(ctrl, label);
        ctrl->ClearSelection(true);
        ctrl->Select(row, true);
        QWidget* editor = nullptr;
        ctrl->CreateInplaceEditor(&view, row, TQuorEditCtrlIOUnitSignals::colLabel, editor);
        auto* edit = qobject_cast<QLineEdit*>(editor);
        edit->setText(text);
        ctrl->InplaceEditChanged(&view, row, TQuorEditCtrlIOUnitSignals::colLabel, edit);
        delete editor;
    };
    // Without the setting the renamed row stays selected and nothing is posted.
    rename(QStringLiteral("Mic 1"), QStringLiteral("Presenter"));
    EXPECT_EQ(ChannelOfRow(RowOf(ctrl, QStringLiteral("Mic 1")))->GetLabel(), QStringLiteral("Presenter"));
    EXPECT_EQ(ctrl->GetSelectedObject(), RowOf(ctrl, QStringLiteral("Mic 1")));
    EXPECT_EQ(ctrl->GetHandle()->pendingCount(TQuorEditCtrlIOUnitSignals::kMsgEditSelectedCell), 0);

    settings.autoSelectNext = 1;
    rename(QStringLiteral("Mic 1"), QStringLiteral("Guest"));
    EXPECT_EQ(ctrl->GetSelectedObject(), RowOf(ctrl, QStringLiteral("Mic 2")));
    // The request is only posted at this point: one message is waiting and no editor is open yet.
    // The new editor thus cannot appear while the one that reported the change is still in use.
    EXPECT_EQ(ctrl->GetHandle()->pendingCount(TQuorEditCtrlIOUnitSignals::kMsgEditSelectedCell), 1);
    EXPECT_FALSE(view.IsEditing());
    QCoreApplication::processEvents();
    // The posted message opens the label editor of the row now selected.
    ASSERT_TRUE(view.IsEditing());
    // Finds the row by its text in the view, since the view's index is needed for the cell's
    // rectangle.
    int micRow = -1;
    for (int r = 0; r < RowCount(); ++r)
        if (Cell(r, TQuorEditCtrlIOUnitSignals::colOriginalLabel) == QStringLiteral("Signals.Mic 2"))
            micRow = r;
    ASSERT_GE(micRow, 0);
    const QRect cell = view.visualRect(view.model()->index(micRow, TQuorEditCtrlIOUnitSignals::colLabel));
    QLineEdit* edit = nullptr;
    // Editors that are hidden may still be children of the viewport, so only a visible one is
    // taken.
    for (QLineEdit* child : view.viewport()->findChildren<QLineEdit*>())
        if (child->isVisible())
            edit = child;
    ASSERT_NE(edit, nullptr);
    // Ties the editor to its place: it has to lie over the label cell of "Mic 2" and not over that
    // of the row just renamed.
    EXPECT_TRUE(edit->geometry().intersects(cell));
    EXPECT_EQ(edit->maxLength(), 16);
    EXPECT_EQ(edit->text(), ChannelOfRow(RowOf(ctrl, QStringLiteral("Mic 2")))->GetLabel());
    // Closes the editor before the next rename, which brings its own.
    view.CancelEditNode();
    // The last row has no next one: nothing is posted.
    rename(QStringLiteral("Port in"), QStringLiteral("Door"));
    EXPECT_EQ(ctrl->GetHandle()->pendingCount(TQuorEditCtrlIOUnitSignals::kMsgEditSelectedCell), 0);
    // The settings object is a local of this body while app belongs to the fixture, so app lets go
    // of it before it is destroyed.
    app.configProperties = nullptr;
}

TEST_F(IOUnitSignalsCtrlTest, InfoOfAnOutputLogicShowsTheFlankOfItsSource)
{
    auto* ctrl = OpenSignals();
    Bo_ns::IQuorEditObject* lamp = RowOf(ctrl, QStringLiteral("Lamp"));
    ASSERT_NE(lamp, nullptr);
    auto* port = TQuorEditCtrlIOUnitSignals::AsRow(lamp)->Signal;
    // This is the port's own source object, not a copy, so writing to it below changes what the
    // row shows.
    auto* source = dynamic_cast<TLogicID*>(port->AsPropertyManager()->GetPropObject(QStringLiteral("Source")));
    ASSERT_NE(source, nullptr);
    // Unassigned: no picture.
    EXPECT_EQ(ctrl->GetImageIndex(lamp, TQuorEditCtrlIOUnitSignals::colInfo), -1);
    const struct
    {
        quint8 flank;
        const char* image;
    } cases[] = {{0, "LOGIC_FLANK_HIGH"}, {1, "LOGIC_FLANK_LOW"}, {2, "LOGIC_FLANK_RISING"}, {3, "LOGIC_FLANK_FALLING"}};
    const auto* images = static_cast<const std::vector<QIcon>*>(ctrl->GetImageList());
    // The link symbol comes first, at index 0, and the four flank pictures follow it.
    ASSERT_EQ(images->size(), 5u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        // The device's number goes into the top byte, so device 1 gives 0x01000012. The value is
        // set before the flank, since the flank's bits are part of the value and would be
        // overwritten the other way round.
        source->SetValue((quint32(device->GetID()) << 24) | 0x12);
        source->SetFlankType(c.flank);
        ASSERT_TRUE(source->IsAssigned());
        const int index = ctrl->GetImageIndex(lamp, TQuorEditCtrlIOUnitSignals::colInfo);
        // The picture's index is one more than the flank type, because index 0 is the link symbol:
        // type 0 gives 1 and type 3 gives 4.
        EXPECT_EQ(index, 1 + c.flank);
        // Each picture is the program's own bitmap of that name.
        const QImage expected = QPixmap(QStringLiteral(":/") + QLatin1String(c.image)).toImage();
        ASSERT_FALSE(expected.isNull());
        EXPECT_FALSE((*images)[size_t(index)].isNull());
    }
}

// A linked channel's "Info" cell shows the program's built-in link symbol.
TEST_F(IOUnitSignalsCtrlTest, TheLinkImageIsTheBuiltInLinkIcon)
{
    auto* ctrl = OpenSignals();
    const auto* images = static_cast<const std::vector<QIcon>*>(ctrl->GetImageList());
    ASSERT_FALSE(images->empty());
    QIcon builtIn;
    ASSERT_TRUE(LoadLinkIcon(&builtIn));
    // QImage compares size, format and pixels, so both icons are brought to the same size and
    // format before they are compared.
    const QImage expected = builtIn.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage shown = images->front().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown, expected);
}

// As the list goes, both source pop-ups are told which tree no longer takes their drops: the
// record names the tree and no controller, for the audio (1) and then the logic (2) window.
TEST_F(IOUnitSignalsCtrlTest, GoingItTellsTheSourceWindowsItsTree)
{
    OpenSignals();
    std::vector<std::tuple<IQuorEditController*, QObject*, intptr_t>> told;
    // The first message argument is the address of a record that belongs to the sender, so the
    // fields are copied while the message is being handled and the pointer is not kept.
    app.onReceived = [&told](uint32_t msg, quintptr w, intptr_t l) {
        if (msg == TLinkCtrlNotify::kMsgLinkControlGone && w) {
            const auto* record = reinterpret_cast<const TLinkCtrlNotify*>(w);
            told.emplace_back(record->Controller, record->Control, l);
        }
    };
    // Destroying the controller sends the messages. The handler is removed right after, since it
    // writes to a local of this body.
    controller.reset();
    app.onReceived = {};
    using TTold = std::tuple<IQuorEditController*, QObject*, intptr_t>;
    // The comparison covers the order too, and the null controller: the tree is the only thing
    // that still identifies the list while it is being destroyed.
    EXPECT_EQ(told, (std::vector<TTold>{{nullptr, &view, TLinkCtrlNotify::kLinkAudio},
                                        {nullptr, &view, TLinkCtrlNotify::kLinkLogic}}));
}

// The columns stand while the list has a context, also one that names no device of the project.
TEST_F(IOUnitSignalsCtrlTest, TheColumnsFollowTheContext)
{
    auto* ctrl = OpenSignals();
    ASSERT_EQ(view.header()->count(), 7);
    // The project itself: a context that names no device.
    ctrl->SetContext(active, true, nullptr);
    EXPECT_EQ(view.header()->count(), 7);
    EXPECT_EQ(view.header()->height(), 17);
    // From a unit to no context at all: the columns go.
    ctrl->SetContext(unit->AsBO(), true, nullptr);
    ctrl->SetContext(nullptr, true, nullptr);
    EXPECT_EQ(view.header()->height(), 1);
}

TEST_F(IOUnitSignalsCtrlTest, SignalRowsWearTheirSignalsFirstTagColour)
{
    auto* ctrl = OpenSignals();
    Bo_ns::IQuorEditObject* mic1 = RowOf(ctrl, QStringLiteral("Mic 1"));
    Bo_ns::IQuorEditObject* mic2 = RowOf(ctrl, QStringLiteral("Mic 2"));
    Bo_ns::IQuorEditObject* lamp = RowOf(ctrl, QStringLiteral("Lamp"));
    Bo_ns::IQuorEditObject* buzzer = RowOf(ctrl, QStringLiteral("Buzzer"));
    ASSERT_TRUE(mic1 && mic2 && lamp && buzzer);
    // The logic ports' class is let be tagged for the test, and forgotten again after it.
    const Bo_ns::TQuorClassID logicClass = *dynamic_cast<TKRObject*>(TQuorEditCtrlIOUnitSignals::AsRow(lamp)->Signal)
                                                ->GetClassInfo()
                                                ->GetClassID();
    // The set of taggable classes is shared by the whole program, and insert reports whether the
    // class is new in it. It is erased again only in that case, so an entry that was there before
    // stays.
    const bool logicTaggable = TKRObject::GetTaggableClasses().insert(logicClass).second;
    // A scope guard also runs when a failed ASSERT leaves the body early, so later tests do not
    // find the class taggable by accident.
    const auto forget = qScopeGuard([&] {
        if (logicTaggable)
            TKRObject::GetTaggableClasses().erase(logicClass);
    });
    Bo_ns::IObjectTagManager* store = active->GetTagStore();
    ASSERT_NE(store, nullptr);
    for (const auto& [id, color] : {std::pair<quint32, qint32>{1, 0x00102030}, {2, 0x00405060}}) {
        auto* group = dynamic_cast<Bo_ns::IObjectGroup*>(store->GetGroups()->GetByID(id));
        ASSERT_NE(group, nullptr);
        group->SetColor(color);
    }
    // Called for three of the four rows. "Mic 2" is left out on purpose, so that it stands for a
    // signal whose tag was never asked for.
    const auto tagOf = [](Bo_ns::IQuorEditObject* row) {
        return TQuorEditCtrlIOUnitSignals::AsRow(row)->Signal->AsTaggable()->GetObjectTag(true);
    };
    // Mic 1: groups 2 and 1, group 1 comes first; Lamp: group 2; Buzzer: a tag without groups.
    ASSERT_TRUE(tagOf(mic1) && tagOf(mic1)->AddGroup(2) && tagOf(mic1)->AddGroup(1));
    ASSERT_TRUE(tagOf(lamp) && tagOf(lamp)->AddGroup(2));
    ASSERT_NE(tagOf(buzzer), nullptr);
    // Folds "no colours" and "colours without bands" into -1. The wide return type keeps that
    // answer apart from every 32-bit colour.
    const auto colourOf = [&](Bo_ns::IQuorEditObject* row, int column) -> qint64 {
        TQuorCellColors colors;
        if (!ctrl->GetCellColors(row, column, colors) || colors.Bands.empty())
            return -1;
        return colors.Bands.front();
    };
    // Column -1 asks for the row as a whole. The tag's colour is given for the row and for the
    // "Tag" column, but not for a cell such as the label.
    const struct
    {
        const char* name;
        Bo_ns::IQuorEditObject* row;
        int column;
        qint64 colour;
    } cases[] = {
        {"Mic 1 tag column", mic1, TQuorEditCtrlIOUnitSignals::colTag, 0x00102030},
        {"Mic 1 row", mic1, -1, 0x00102030},
        {"Mic 1 label", mic1, TQuorEditCtrlIOUnitSignals::colLabel, -1},
        {"Lamp row", lamp, -1, 0x00405060},
        {"untagged Mic 2", mic2, -1, -1},
        {"Buzzer without groups", buzzer, TQuorEditCtrlIOUnitSignals::colTag, -1},
        {"no row", nullptr, -1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(colourOf(c.row, c.column), c.colour) << c.name;
}

TEST_F(IOUnitSignalsCtrlTest, ClearingTheSourceOfAnOutputLogicResetsItsFlankToHigh)
{
    auto* ctrl = OpenSignals();
    Bo_ns::IQuorEditObject* lamp = RowOf(ctrl, QStringLiteral("Lamp"));
    ASSERT_NE(lamp, nullptr);
    IKRObject* port = TQuorEditCtrlIOUnitSignals::AsRow(lamp)->Signal;
    auto* source = dynamic_cast<TLogicID*>(port->AsPropertyManager()->GetPropObject(QStringLiteral("Source")));
    ASSERT_NE(source, nullptr);
    // The flank sits in the value from bit 22 upwards, so type 3 is 0x00C00000. For device 1 the
    // assigned value below is then 0x01C00012.
    constexpr quint32 kFalling = 3u << 22;
    const quint32 assigned = (quint32(device->GetID()) << 24) | 0x12 | kFalling;
    // An edge chosen while no source is assigned survives a write that changes nothing.
    const struct
    {
        const char* name;
        quint32 before;
        bool manager;
        quint8 flank;
    } cases[] = {
        {"cleared source", 0, true, 0},
        {"assigned source keeps its edge", assigned, true, 3},
        {"failed write", 0, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set as the property editor sets it, so that the port's stored value agrees.
        ASSERT_NE(port->AsPropertyManager()->SetPropertyValue(QStringLiteral("Source"),
                                                              Bo_ns::TQuorPropertyData(c.before)),
                  -1);
        // Writing 0 also clears the flank bits, so the falling edge is set again on the source
        // itself. The assigned value brings its edge along.
        if (c.before == 0)
            source->SetFlankType(3);
        // Each case has to start from the falling edge, or a flank of 0 at the end would prove
        // nothing.
        ASSERT_EQ(source->GetFlankType(), 3);
        // The source is given the value it already holds. The edge may fall back to 0 only if the
        // write succeeded and no source is assigned, so the other two cases keep 3.
        const int32_t result =
            ctrl->SetObjectProperty(lamp, c.manager ? port->AsPropertyManager() : nullptr, QStringLiteral("Source"),
                                    Bo_ns::TQuorPropertyData(source->GetValue()));
        // The result is -1 exactly when no manager was passed.
        EXPECT_EQ(result == -1, !c.manager) << result;
        EXPECT_EQ(source->GetFlankType(), c.flank);
    }
}

TEST_F(IOUnitSignalsCtrlTest, SelectionEventOfTheSelectedRowAnnouncesTheSelection)
{
    auto* ctrl = OpenSignals();
    Bo_ns::IQuorEditObject* mic1 = RowOf(ctrl, QStringLiteral("Mic 1"));
    Bo_ns::IQuorEditObject* mic2 = RowOf(ctrl, QStringLiteral("Mic 2"));
    Bo_ns::IQuorEditObject* lamp = RowOf(ctrl, QStringLiteral("Lamp"));
    ASSERT_TRUE(mic1 && mic2 && lamp);
    ctrl->ClearSelection(true);
    ctrl->Select(mic1, true);
    ctrl->Select(mic2, true);
    // Without a listener nothing happens.
    ctrl->RaiseSelectionEvent(ctrl->GetSelectedObject(), 0);
    std::vector<uint32_t> announced;
    // Records the size of each announced list, with 0 for a missing one, so both the number of
    // events and their content can be compared.
    ctrl->SetOnMultiSelect([&](TQuorEditControllerBase* from, Bo_ns::TObjectsList* list) {
        EXPECT_EQ(from, ctrl);
        announced.push_back(list ? uint32_t(list->Size()) : 0u);
    });
    ctrl->RaiseSelectionEvent(lamp, 0);
    EXPECT_TRUE(announced.empty()) << "a row that is not the selected one";
    ctrl->RaiseSelectionEvent(ctrl->GetSelectedObject(), 0);
    // One event that lists both selected rows, although it was raised for just one of them.
    EXPECT_EQ(announced, std::vector<uint32_t>{2});
    // The listener writes to a local of this body and the controller outlives it, so the listener
    // is taken out first.
    ctrl->SetOnMultiSelect({});
}

TEST_F(IOUnitSignalsCtrlTest, FaderChannelAddsAndDeletesDropTheRowsUntilDone)
{
    auto* ctrl = OpenSignals();
    TQuorEditCtrlBaseInit init;
    // This controller only serves as the sender: the list decides by its type and by the action
    // whether a notice concerns it. No fader channel is really added or deleted here.
    TEditControllerFaderChs faders(&container, &init);
    ASSERT_EQ(faders.GetControllerTypeID(), 0x01120021u);
    const uint32_t rows = ctrl->GetRootObjectList()->Size();
    ASSERT_GT(rows, 3u);
    Bo_ns::IQuorEditObject* mic2 = RowOf(ctrl, QStringLiteral("Mic 2"));
    ctrl->ClearSelection(true);
    ctrl->Select(mic2, true);
    const int32_t selected = ctrl->GetSelectedIndex();
    ASSERT_GE(selected, 0);
    for (TQuorEditControllerAction action : {1, 7}) {
        SCOPED_TRACE(action);
        ctrl->NotifyActionState(&faders, &faders, action, eatActionBegin, nullptr);
        EXPECT_EQ(ctrl->GetRootObjectList()->Size(), rows);
        // Entering the action empties the list and its selection and locks the display. Rows hold
        // pointers to fader channels, which must not be used while these are being added or
        // deleted.
        ctrl->NotifyActionState(&faders, &faders, action, eatActionEnter, nullptr);
        EXPECT_TRUE(ctrl->IsGUILocked());
        EXPECT_EQ(ctrl->GetRootObjectList()->Size(), 0u);
        EXPECT_EQ(ctrl->GetSelectedCount(), 0u);
        // Success alone does not bring the rows back; the lock stays until the action is reported
        // as done.
        ctrl->NotifyActionState(&faders, &faders, action, eatActionSucceded, nullptr);
        EXPECT_TRUE(ctrl->IsGUILocked());
        ctrl->NotifyActionState(&faders, &faders, action, eatActionDone, nullptr);
        EXPECT_FALSE(ctrl->IsGUILocked());
        EXPECT_EQ(ctrl->GetRootObjectList()->Size(), rows);
        // The selection comes back by place, and the row there is a new object, so it is compared
        // with a fresh lookup and not with mic2.
        EXPECT_EQ(ctrl->GetSelectedIndex(), selected);
        EXPECT_EQ(ctrl->GetSelectedObject(), RowOf(ctrl, QStringLiteral("Mic 2")));
    }
    // A done that had no enter (the action was refused) unlocks nothing; other actions and other
    // controllers leave the rows alone.
    ctrl->NotifyActionState(&faders, &faders, 7, eatActionDone, nullptr);
    // The lock is counted, so a release without a matching enter has to leave the level at 0 and
    // not take it below.
    EXPECT_EQ(ctrl->GetGUILockLevel(), 0u);
    ctrl->NotifyActionState(&faders, &faders, 2, eatActionEnter, nullptr);
    // Action 7 again, but sent by the signal list itself. It must not empty its own rows, so the
    // action's number alone is not enough.
    ctrl->NotifyActionState(ctrl, ctrl, 7, eatActionEnter, nullptr);
    EXPECT_FALSE(ctrl->IsGUILocked());
    EXPECT_EQ(ctrl->GetRootObjectList()->Size(), rows);
    EXPECT_EQ(ctrl->GetSelectedIndex(), selected);
}

TEST_F(IOUnitSignalsCtrlTest, SourceDropRefreshesTheChangedRowsAndKeepsTheSelection)
{
    auto* ctrl = OpenSignals();
    Bo_ns::IQuorEditObject* stream = RowOf(ctrl, QStringLiteral("Stream"));
    Bo_ns::IQuorEditObject* mic2 = RowOf(ctrl, QStringLiteral("Mic 2"));
    ASSERT_TRUE(stream && RowOf(ctrl, QStringLiteral("Lamp")) && mic2);
    // Searches the view and not the controller, because this test is about cells that are drawn
    // anew.
    const auto rowOfView = [&](const QString& label) {
        for (int r = 0; r < RowCount(); ++r)
            if (Cell(r, TQuorEditCtrlIOUnitSignals::colOriginalLabel).endsWith(label))
                return r;
        return -1;
    };
    const int streamRow = rowOfView(QStringLiteral("Stream"));
    const int lampRow = rowOfView(QStringLiteral("Lamp"));
    ASSERT_TRUE(streamRow >= 0 && lampRow >= 0);
    // The source cell must not name the microphone yet, or the check after the drop would pass
    // without any refresh.
    EXPECT_FALSE(Cell(streamRow, TQuorEditCtrlIOUnitSignals::colSource).contains(QStringLiteral("Mic 1")));
    ctrl->ClearSelection(true);
    ctrl->Select(mic2, true);
    // Dropped on a row that is not selected: that row changes, the selection stays.
    ASSERT_TRUE(DropSource(ctrl, stream, ChannelOfRow(RowOf(ctrl, QStringLiteral("Mic 1")))->GetAudioID(0)));
    // The row number noted before the drop is used again: the rows were rebuilt, but they stand in
    // the same order.
    EXPECT_TRUE(Cell(streamRow, TQuorEditCtrlIOUnitSignals::colSource).contains(QStringLiteral("Mic 1")))
        << Cell(streamRow, TQuorEditCtrlIOUnitSignals::colSource).toStdString();
    EXPECT_EQ(ctrl->GetSelectedCount(), 1u);
    EXPECT_EQ(ctrl->GetSelectedObject(), RowOf(ctrl, QStringLiteral("Mic 2")));

    // The drop rebuilt the rows; the lamp's is taken as the list shows it now.
    IKRObject* port = TQuorEditCtrlIOUnitSignals::AsRow(RowOf(ctrl, QStringLiteral("Lamp")))->Signal;
    auto* own = dynamic_cast<TLogicID*>(port->AsPropertyManager()->GetPropObject(QStringLiteral("Source")));
    ASSERT_NE(own, nullptr);
    // The logic identifier is a local whose address goes into the drag, so it has to live until
    // Reset.
    TLogicID logic((quint32(device->GetID()) << 24) | 0x12, 0);
    auto* drag = ctrl->CreateActionParams(TQuorEditCtrlIOUnitSignals::kActSetOutputLogicSource, nullptr, false, false);
    drag->AddObject(&logic, nullptr);
    drag->AddTarget(RowOf(ctrl, QStringLiteral("Lamp")), -1, nullptr);
    EXPECT_TRUE(ctrl->ExecuteAction(TQuorEditCtrlIOUnitSignals::kActSetOutputLogicSource, drag));
    drag->Reset();
    // Taken from the port before the second drop, this object is the one the action wrote to, so
    // the drop changes the port's source in place.
    EXPECT_TRUE(own->IsAssigned());
    EXPECT_FALSE(Cell(lampRow, TQuorEditCtrlIOUnitSignals::colSource).isEmpty());
    // The view and the controller have to agree; a cell that kept its old text would differ here.
    EXPECT_EQ(Cell(lampRow, TQuorEditCtrlIOUnitSignals::colSource),
              ctrl->GetCellText(RowOf(ctrl, QStringLiteral("Lamp")), TQuorEditCtrlIOUnitSignals::colSource));
    EXPECT_EQ(ctrl->GetSelectedObject(), RowOf(ctrl, QStringLiteral("Mic 2")));
}

TEST_F(IOUnitSignalsCtrlTest, MuteLogicsAreUndoneStepByStep)
{
    auto* ctrl = OpenSignals();
    Bo_ns::IQuorEditObject* stream = RowOf(ctrl, QStringLiteral("Stream"));
    ASSERT_NE(stream, nullptr);
    // The channel is taken before the drop replaces the rows, and it is asked for its mute logics
    // throughout the test.
    TIOChannel* output = ChannelOfRow(stream);
    ASSERT_TRUE(DropSource(ctrl, stream, ChannelOfRow(RowOf(ctrl, QStringLiteral("Mic 1")))->GetAudioID(0)));
    ctrl->ClearSelection(true);
    ctrl->Select(RowOf(ctrl, QStringLiteral("Stream")), true);
    const auto mute = [&](int index, int on) { return SetMuteLogic(ctrl, index, on); };
    bool sourceSet = false;
    ASSERT_TRUE(mute(2, 1));
    EXPECT_TRUE(LastUndoCaption().startsWith(QStringLiteral("Set MuteLogics on Outputroutings")))
        << qPrintable(UndoSteps());
    ASSERT_TRUE(mute(5, 1));
    // Bits 2 and 5 together: 0x04 and 0x20 make 0x24. Each switch is an undo step of its own, so
    // the first undo leaves 0x04 and the second leaves 0x00.
    ASSERT_EQ(output->GetMuteLogics(sourceSet), 0x24);
    Undo()->Undo();
    EXPECT_EQ(output->GetMuteLogics(sourceSet), 0x04) << qPrintable(UndoSteps());
    Undo()->Undo();
    // The drop made a step before the two switches. Two undos do not reach it, so the flag filled
    // by this call still reports a source.
    EXPECT_EQ(output->GetMuteLogics(sourceSet), 0x00) << qPrintable(UndoSteps());
    EXPECT_TRUE(sourceSet) << "the routing's source is left as it was";
}

TEST_F(IOUnitSignalsCtrlTest, ScreenshotOfTheSignalList)
{
    if (!CanTakePicture())
        GTEST_SKIP() << "needs an X server";
    auto* ctrl = OpenSignals();
    ASSERT_GT(RowCount(), 3);
    Bo_ns::IQuorEditObject* mic = RowOf(ctrl, QStringLiteral("Mic 1"));
    ASSERT_NE(mic, nullptr);
    ctrl->SetObjectName(mic, QStringLiteral("Presenter"), nullptr);
    // The stream output routed from the microphone, with a mute logic on. The drop rebuilds the
    // rows: the output's channel is taken before it.
    TIOChannel* stream = ChannelOfRow(RowOf(ctrl, QStringLiteral("Stream")));
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(DropSource(ctrl, RowOf(ctrl, QStringLiteral("Stream")), ChannelOfRow(mic)->GetAudioID(0)));
    // The mute logic is set on the channel directly, past the controller, so the list has to be
    // updated by hand before the picture is taken.
    ASSERT_TRUE(stream->SetMuteLogic(0, true));
    ctrl->UpdateObjectsList();
    const QString path = SavePicture(QStringLiteral("ioUnitSignalList.png"));
    ASSERT_FALSE(path.isEmpty());
    const QImage shot(path);
    // Not the empty view: the grid shows rows in more than the background colour.
    QImage empty(shot.size(), shot.format());
    // Filled with the view's background in the size and format of the picture, because images that
    // differ in either are unequal whatever they show.
    empty.fill(view.palette().color(QPalette::Base));
    EXPECT_NE(shot, empty);
}

TEST_F(IOUnitSignalsCtrlTest, TheViewsTagColumnTakesTheSignalsTagColour)
{
    auto* group = dynamic_cast<Bo_ns::IObjectGroup*>(active->GetTagStore()->GetGroups()->GetByID(2));
    ASSERT_NE(group, nullptr);
    group->SetColor(0x0080C0FF);
    auto* ctrl = OpenSignals();
    Bo_ns::IQuorEditObject* mic2 = RowOf(ctrl, QStringLiteral("Mic 2"));
    ASSERT_NE(mic2, nullptr);
    Bo_ns::IObjectTag* tag = TQuorEditCtrlIOUnitSignals::AsRow(mic2)->Signal->AsTaggable()->GetObjectTag(true);
    ASSERT_TRUE(tag && tag->AddGroup(2));
    // The tag is added behind the controller's back after the list was opened, so the rows are
    // refreshed before the view is read.
    ctrl->UpdateObjectsList();
    int micRow = -1;
    for (int r = 0; r < RowCount(); ++r)
        if (Cell(r, TQuorEditCtrlIOUnitSignals::colOriginalLabel) == QStringLiteral("Signals.Mic 2"))
            micRow = r;
    ASSERT_GE(micRow, 0);
    // 0x00BBGGRR as the view paints it.
    const QVariantList bands =
        view.model()->index(micRow, TQuorEditCtrlIOUnitSignals::colTag).data(TVSTItemDelegate::ColorsRole).toList();
    ASSERT_EQ(bands.size(), 1);
    // The group's colour 0x0080C0FF has its red in the lowest byte: red 0xFF, green 0xC0 and blue
    // 0x80.
    EXPECT_EQ(bands[0].value<QColor>(), QColor(0xFF, 0xC0, 0x80));
    // The row below has no tag and must show no band, so the colour belongs to the tagged row and
    // not to the whole column.
    EXPECT_TRUE(view.model()->index(micRow + 1, TQuorEditCtrlIOUnitSignals::colTag)
                    .data(TVSTItemDelegate::ColorsRole)
                    .toList()
                    .isEmpty());
}

} // namespace
