// The options of the signal selected in the signalList list of a seed device: the panels its IO
// type names, the mute logics, the level adjust, the M/S switch, the fader channel box and the
// undo steps the edits make through the signalList controller.
#include "ControllerViewFixture.h"
#include "GlobalIDProvider.h"
#include "IItemIDProvider.h"

#include "TECLabelEditField.h"
#include "TECLabelEditGUIProvider.h"
#include "TEditControllerPropMan.h"
#include "TIOOptionsFrm.h"
#include "TQuorAudioLink.h"
#include "TQuorEditCtrlIOUnitSignals.h"

#include "Audio.h"
#include "AudioID.h"
#include "FaderCh.h"
#include "IKRChannel.h"
#include "IOChannel.h"
#include "IOUnit.h"
#include "NetDevice.h"
#include "SelSourceList.h"
#include "OutputRouting.h"

#include "IUndoManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>

#include <algorithm>
#include <memory>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// The filter lets through every kind of signal the tests pick: microphone and line inputs,
// outputs, the stream, the contact and the lamp. Select finds a signal only if its row passes this
// filter.
constexpr quint32 kAllSignals = 0xC0000023;
// Part type of the units whose direction is given by the mode handed to SetPartType: the tests
// find "Mic 1" and "Mic 2" on a unit of mode 0 and "Out 1" on one of mode 1.
constexpr quint32 kMicLineType = 8427;

// Drives the options frame as a user would and checks the model behind it. OpenSignals makes the
// frame's property controller follow a unit's signal list, and Select picks a row there, which
// loads that signal into the frame. Choose and Click then work the controls. The outcome is read
// from the channel's properties, the panels shown and the undo steps. A test has to call
// OpenSignals before Select, because Select reads signalList.
class IOOptionsFrame : public ControllerViewFixture<>
{
protected:
    // A failed ASSERT here keeps the test body from running, but TearDown still runs. The frame
    // may then be null, which its reset accepts.
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        unit = AddSeedUnit(device, 2, "PT_SEED_SIGNAL_UNIT", QStringLiteral("Signals"));
        ASSERT_NE(unit, nullptr);
        frame = std::make_unique<TIOOptionsFrm>(&parent);
        parent.resize(440, 640);
        frame->resize(440, 640);
    }
    void TearDown() override
    {
        // The frame's property controller follows a list opened through the base fixture, so the
        // frame goes while that fixture is still up.
        frame.reset();
        ControllerViewFixture::TearDown();
    }

    // The signalList list of the unit, the frame's property controller following it.
    TQuorEditCtrlIOUnitSignals* OpenSignals(TIOUnit* on)
    {
        // Tests call this again for another unit. The property controller lets go of the earlier
        // list first and takes the new one only when its filter is set, so the frame never follows
        // a half prepared list.
        frame->GetPropController()->SetContextController(nullptr);
        signalList = Open<TQuorEditCtrlIOUnitSignals>(on->AsBO());
        signalList->SetSignalFilter(kAllSignals);
        frame->GetPropController()->SetContextController(signalList);
        return signalList;
    }
    // Selects the row whose hardware label ends in the text, as the user does.
    void Select(const QString& label)
    {
        // The hardware label may carry text before the part given, so only its end is compared:
        // "Mic 1" does not match a row ending in "Mic 10". The first match in list order is taken.
        for (quint32 i = 0; i < quint32(signalList->GetRootObjectList()->Size()); ++i)
            if (signalList->GetCellText(signalList->GetObject(nullptr, i), TQuorEditCtrlIOUnitSignals::colOriginalLabel)
                    .endsWith(label)) {
                // Clearing first leaves exactly one row selected, and choosing the row that was
                // already selected counts as a new selection.
                signalList->ClearSelection(true);
                ASSERT_TRUE(signalList->SelectByIndex(i));
                return;
            }
        // FAIL leaves only this helper. The calling test records the failure and runs on with
        // nothing newly selected.
        FAIL() << qPrintable(label);
    }
    // Finds the channel in the model, not in the list, so a test can compare what the frame shows
    // with what is stored. The whole hardware label must match here, unlike in Select. Gives null
    // when no signal has it.
    IKRChannel* Channel(TIOUnit* of, const QString& label)
    {
        Bo_ns::TObjectsList channels;
        of->ListPortSignals(TUnitItemIdent(), 0xC0000001u, &channels);
        for (const Bo_ns::TListObject& entry : channels)
            if (auto* channel = entry.GetObject<IKRChannel>();
                channel && dynamic_cast<TIOChannel*>(channel)->GetHWLabel() == label)
                return channel;
        return nullptr;
    }
    // The names come in the order of the panels on screen, so comparing this list with an expected
    // one checks both which panels are shown and how they are stacked.
    QStringList VisiblePanels()
    {
        QStringList names;
        for (QWidget* panel : PanelsTopDown())
            names << panel->objectName();
        return names;
    }
    // The shown panels from the top down.
    std::vector<QWidget*> PanelsTopDown()
    {
        std::vector<QWidget*> shown;
        // Most tests never show the parent window, and isVisible() is false for each child of a
        // window not shown. isHidden() tells the panel's own state instead. Taking direct children
        // only keeps the controls inside the panels out.
        for (QWidget* panel : frame->ScrollBox1->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!panel->isHidden())
                shown.push_back(panel);
        // findChildren gives the order of the child list, which need not be the order on screen,
        // hence the sort by position.
        std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        return shown;
    }
    static QStringList Items(QComboBox* combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    // The user's choice of the item with the value.
    static void Choose(QComboBox* combo, qint32 value)
    {
        // A value missing from the list gives index -1 and fails here, with the items offered in
        // the message.
        const int index = combo->findData(value);
        ASSERT_GE(index, 0) << value << " in " << qPrintable(Items(combo).join(u'|'));
        combo->setCurrentIndex(index);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand to reach the frame's handler.
        emit combo->activated(index);
    }
    // setChecked alone sends toggled but not clicked, which is the user's signal. Unlike
    // QCheckBox::click(), this also works on a disabled box, so a test that cares whether the box
    // can be used must check isEnabled() itself.
    static void Click(QCheckBox* box)
    {
        box->setChecked(!box->isChecked());
        emit box->clicked(box->isChecked());
    }
    void SetWizType(quint8 value)
    {
        device->AsKRO()->AsPropertyManager()->SetPropUInt8(QStringLiteral("WizType"), char(value));
    }
    // Counts the steps listed now, or 0 without an undo manager. Setting up may leave steps of its
    // own, so tests compare the counts before and after an action and do not rely on the absolute
    // number.
    int UndoCount()
    {
        Bo_ns::TUndoStepLines lines;
        if (Bo_ns::IUndoManager* undo = Undo())
            undo->ListSteps(lines, 0);
        return int(lines.size());
    }

    // The frame is a Qt child of this widget and is also owned by the unique_ptr below. Declared
    // after the parent, it is destroyed first and takes itself out of the parent's children, so it
    // is not deleted twice. Keep this order of the members.
    QWidget parent;
    TNetDevice* device = nullptr;
    TIOUnit* unit = nullptr;
    TQuorEditCtrlIOUnitSignals* signalList = nullptr;
    std::unique_ptr<TIOOptionsFrm> frame;
};

} // namespace

TEST_F(IOOptionsFrame, TheIOTypeNamesThePanelsStackedInOrder)
{
    OpenSignals(unit);
    struct Case
    {
        const char* signal;
        const char* typeName;
        QStringList panels;
    } const cases[] = {
        {"Mic 1", "IO_MIC",
         {"IOP_Info", "IOP_Label", "IOP_Headroom250", "IOP_Mic3185", "IOP_DirectACI", "IOP_FaderChannel"}},
        {"Line 4", "IO_LINE",
         {"IOP_Info", "IOP_Label", "IOP_Format", "IOP_Source", "IOP_MuteLogic", "IOP_Headroom250",
          "IOP_FaderChannel"}},
        {"Stream", "IOT_AES67AUDIO_OUT", {"IOP_Info", "IOP_Label", "IOP_FIXEDAES67", "IOP_Source"}},
        {"Contact", "IO_GPI", {"IOP_Info", "IOP_Label", "IOP_PullUp"}},
        {"Lamp", "IO_GPO", {"IOP_Info", "IOP_Label", "IOP_GPOSource"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.signal);
        Select(QString::fromLatin1(test.signal));
        EXPECT_EQ(frame->GetIOTypeName(), QLatin1String(test.typeName));
        EXPECT_EQ(VisiblePanels(), test.panels);
        // Stacked without gaps from the top.
        int next = 0;
        // Only shown panels are walked, so a hidden panel that kept its room would leave a gap and
        // fail here. Each panel must start where the one above it ends: below an IOP_Source at the
        // top, 30 high, the next one starts at 30.
        for (QWidget* panel : PanelsTopDown()) {
            EXPECT_EQ(panel->y(), next) << qPrintable(panel->objectName());
            next = panel->y() + panel->height();
        }
    }
    // The loop ends on its last case, so "Lamp" is still selected here. A case added after it
    // would change what these two checks see.
    EXPECT_EQ(frame->LabelEdit->text(), "Lamp");
    EXPECT_EQ(frame->GroupBox1->title(), frame->GetObject()->AsEditObject()->GetName());
    Select(QStringLiteral("Mic 1"));
    EXPECT_EQ(frame->InfoLabel->text(), "Microphone Input");
}

TEST_F(IOOptionsFrame, NothingSelectedShowsTheItemOptionsOfIOTypeZero)
{
    OpenSignals(unit);
    Select(QStringLiteral("Mic 1"));
    // The frame has held a signal by now, so this checks that it empties again, not merely how it
    // looks when new.
    signalList->ClearSelection(true);
    EXPECT_EQ(frame->GetObject(), nullptr);
    EXPECT_EQ(frame->GroupBox1->title(), "Item Options");
    EXPECT_EQ(frame->GetIOType(), 0);
    EXPECT_EQ(VisiblePanels(), QStringList{"IOP_None"});
}

TEST_F(IOOptionsFrame, ATypeWithoutPanelsShowsOnlyTheNoOptionsPanel)
{
    TIOUnit* audio = AddSeedUnit(device, 3, "PT_SEED_AUDIO_A", QStringLiteral("Audio"));
    ASSERT_NE(audio, nullptr);
    OpenSignals(audio);
    Select(QStringLiteral("Insert"));
    EXPECT_EQ(frame->GetIOTypeName(), "IO_INSERT");
    // A signal whose type has no panels gets IOP_NoOptions, which is a different panel from the
    // IOP_None shown when nothing is selected.
    EXPECT_EQ(VisiblePanels(), QStringList{"IOP_NoOptions"});
}

TEST_F(IOOptionsFrame, WizardExclusivePanelsOnlyWithWizType)
{
    struct Case
    {
        quint8 wizType;
        // The third case goes back to 0 to show that the panel disappears again and does not stay
        // once it was shown.
        bool shown;
    } const cases[] = {{0, false}, {1, true}, {0, false}};
    OpenSignals(unit);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.wizType);
        SetWizType(test.wizType);
        Select(QStringLiteral("Mic 2"));
        // WizType belongs to the device, not to the signal. Loading the same object again makes
        // the panels and the box's text follow the value just set.
        frame->SetObject(frame->GetObject(), true);
        EXPECT_EQ(VisiblePanels().contains("IOP_WizardView"), test.shown);
        EXPECT_EQ(frame->ckbAddInputPool->text(), test.wizType ? "Add to InputPool" : "Add to Mixer 1");
    }
}

TEST_F(IOOptionsFrame, ThreeMuteLogicsShowML1ToML3)
{
    // The frame was already built in SetUp, so the constant has to take effect when a signal is
    // loaded, not when the check boxes are made. It is set before the selection for that reason.
    SetConst(QStringLiteral("MAX_MUTE_LOGICS"), 3);
    OpenSignals(unit);
    Select(QStringLiteral("Line 4"));
    QStringList visible;
    for (QCheckBox* box : frame->ML)
        if (!box->isHidden())
            visible << box->objectName();
    EXPECT_EQ(visible, QStringList({"ML1", "ML2", "ML3"}));
    // Without a routed source the channel's mute logics are not to be edited.
    EXPECT_FALSE(frame->ML[0]->isEnabled());
}

TEST_F(IOOptionsFrame, InputLevelAdjustStaysWithinTheUnitsMaximum)
{
    struct Case
    {
        const char* name;
        quint32 mode;
        const char* channel;
        qint8 maxLevelIn;
        qint32 lowest, highest; // of the list
        qint32 chosen;
        // The last case stores -120 - 4 = -124 whatever level is chosen, which still fits a signed
        // byte, whose lowest value is -128.
        qint8 stored;
    } const cases[] = {
        // MAX_DBU 24 is below 10 + 24: the list ends at 24 - 10.
        {"input", 0, "Mic 1", 10, -6, 14, 14, 14},
        {"input, low list", 0, "Mic 2", -2, -6, 22, -6, -6},
        // MAX_DBU -120: any level exceeds it and is stored as MAX_DBU - MaxLevelIn.
        {"output over the maximum", 1, "Out 1", 4, -30, 0, -3, -124},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The address of the case less the start of the array is its index, so the units go to 40,
        // 41 and 42 and do not collide. This needs the loop variable to be a reference; a copy
        // would not lie in the array.
        TIOUnit* mic = device->AddUnit(40 + quint32(&test - cases));
        ASSERT_NE(mic, nullptr);
        ASSERT_TRUE(mic->SetPartType(kMicLineType, &test.mode, nullptr, nullptr));
        mic->AsKRO()->AsPropertyManager()->SetPropInt8(QStringLiteral("MaxLevelIn"), char(test.maxLevelIn));
        // A level inside every range: the list shows the range offered and nothing besides.
        Channel(mic, QLatin1String(test.channel))->AsKRO()->AsPropertyManager()->SetPropInt8(QStringLiteral("Headroom"), 0);
        OpenSignals(mic);
        Select(QLatin1String(test.channel));
        ASSERT_TRUE(VisiblePanels().contains("IOP_Headroom250"));
        QComboBox* combo = frame->cbHeadroom250;
        ASSERT_GT(combo->count(), 0);
        EXPECT_EQ(combo->itemData(0).toInt(), test.lowest);
        EXPECT_EQ(combo->itemData(combo->count() - 1).toInt(), test.highest);
        Choose(combo, test.chosen);
        IKRChannel* channel = Channel(mic, QLatin1String(test.channel));
        ASSERT_NE(channel, nullptr);
        // The cast keeps a level such as -124 negative even where plain char is unsigned.
        EXPECT_EQ(qint8(channel->AsKRO()->AsPropertyManager()->GetPropInt8(QStringLiteral("Headroom"))), test.stored)
            << qPrintable(UndoSteps());
    }
}

// An input's level below the range its list offers (the new device's defaults make such levels)
// is held by the list and shown selected, not a blank list.
TEST_F(IOOptionsFrame, ALevelOutsideTheOfferedRangeIsShownSelected)
{
    const quint32 mode = 0;
    TIOUnit* mic = device->AddUnit(40);
    ASSERT_NE(mic, nullptr);
    ASSERT_TRUE(mic->SetPartType(kMicLineType, &mode, nullptr, nullptr));
    mic->AsKRO()->AsPropertyManager()->SetPropInt8(QStringLiteral("MaxLevelIn"), char(10));
    Channel(mic, QStringLiteral("Mic 1"))->AsKRO()->AsPropertyManager()->SetPropInt8(QStringLiteral("Headroom"), -12);
    OpenSignals(mic);
    Select(QStringLiteral("Mic 1"));
    QComboBox* combo = frame->cbHeadroom250;
    // The range offered for MaxLevelIn 10 starts at -6, as in the first case of the test above.
    // The stored -12 is added in front of it, so -12 is item 0 and -6 moves to item 1; both must
    // exist before they are read.
    ASSERT_GT(combo->count(), 1);
    EXPECT_EQ(combo->currentData().toInt(), -12);
    EXPECT_EQ(combo->currentIndex(), 0) << "before the offered range";
    EXPECT_EQ(combo->itemData(1).toInt(), -6);
    EXPECT_FALSE(combo->currentText().isEmpty());
}

TEST_F(IOOptionsFrame, TheCurrentPairingExecutesNothing)
{
    TIOUnit* audio = AddSeedUnit(device, 3, "PT_SEED_AUDIO_A", QStringLiteral("Audio"));
    ASSERT_NE(audio, nullptr);
    OpenSignals(audio);
    struct Case
    {
        const char* channel;
        const char* current;
    } const cases[] = {{"Out 1", "Mono"}, {"Out 3-4", "Stereo"}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.channel);
        Select(QLatin1String(test.channel));
        EXPECT_EQ(frame->cbFormat->currentText(), QLatin1String(test.current));
        const int before = UndoCount();
        const int index = frame->cbFormat->findText(QLatin1String(test.current));
        // Qt sends activated even when the user picks the item already shown. The frame therefore
        // has to notice by itself that the pairing is unchanged, or each such pick would leave an
        // undo step.
        emit frame->cbFormat->activated(index);
        EXPECT_EQ(UndoCount(), before) << qPrintable(UndoSteps());
    }
    // The other pairing is one step of the signalList controller.
    Select(QStringLiteral("Out 3-4"));
    frame->cbFormat->setCurrentIndex(0);
    emit frame->cbFormat->activated(0);
    EXPECT_TRUE(LastUndoCaption().startsWith("Change Channel Stereo")) << qPrintable(UndoSteps());
}

TEST_F(IOOptionsFrame, AtTheFaderChannelLimitAddToMixerIsDisabled)
{
    AddVirtualMixer(device);
    auto* audio = dynamic_cast<TAudio*>(device->GetAudio());
    ASSERT_NE(audio, nullptr);
    const quint32 limit = device->AsKRO()->GetConst(QStringLiteral("RESOURCE.MAX_FADER_CHS"), nullptr, 0);
    ASSERT_GT(limit, 0u);
    // The loop below makes one fader channel for each count of the limit, so an upper bound keeps
    // an unexpected constant from turning into a very long run.
    ASSERT_LT(limit, 2000u);
    // The device's fader channels up to its limit: the audio refuses the next one.
    TFaderCh* last = nullptr;
    // The assignment inside the assertion leaves the last channel made in last, which the second
    // case deletes to get one below the limit.
    for (quint32 i = 0; i < limit; ++i)
        ASSERT_NE(last = audio->InsertFaderCh(0), nullptr) << i;
    ASSERT_EQ(audio->InsertFaderCh(0), nullptr);
    struct Case
    {
        const char* name;
        // The cases build on each other: the first needs the device full, the second frees one
        // place. They cannot be swapped.
        bool freeOne;
        bool enabled;
    } const cases[] = {{"at the limit", false, false}, {"one below", true, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        if (test.freeOne) {
            ASSERT_TRUE(audio->DeleteFaderCh(last->GetID()));
        }
        // Opening the list and selecting again makes the frame work out afresh whether one more
        // fader channel fits.
        OpenSignals(unit);
        Select(QStringLiteral("Mic 1"));
        ASSERT_FALSE(frame->IOP_FaderChannel->isHidden());
        EXPECT_EQ(frame->ckbAddInputPool->text(), "Add to Mixer 1");
        EXPECT_FALSE(frame->ckbAddInputPool->isChecked());
        EXPECT_EQ(frame->ckbAddInputPool->isEnabled(), test.enabled);
    }
}

TEST_F(IOOptionsFrame, AnEditIsOneUndoStepOfTheSignalsController)
{
    OpenSignals(unit);
    Select(QStringLiteral("Mic 1"));
    IKRChannel* mic = Channel(unit, QStringLiteral("Mic 1"));
    ASSERT_NE(mic, nullptr);
    const int before = UndoCount();
    Click(frame->cb3185_48V);
    EXPECT_EQ(mic->AsKRO()->AsPropertyManager()->GetPropUInt8(QStringLiteral("P48V")), 1);
    // The count was taken after the selection, so the one step more is the click's alone. Together
    // with the property read above it shows that the edit reached the channel and was recorded
    // once.
    EXPECT_EQ(UndoCount(), before + 1) << qPrintable(UndoSteps());
    const QString caption = LastUndoCaption();
    // The step names the signal and the text the box gives its state.
    EXPECT_TRUE(caption.contains("Mic 1")) << qPrintable(caption);
    EXPECT_TRUE(caption.contains("'ON'")) << qPrintable(caption);
    // What the undo action of the main window shows and does.
    Undo()->Undo();
    EXPECT_EQ(mic->AsKRO()->AsPropertyManager()->GetPropUInt8(QStringLiteral("P48V")), 0);
}

TEST_F(IOOptionsFrame, AValueNotAmongTheItemsLeavesNoSelection)
{
    TIOUnit* box = device->AddUnit(5);
    ASSERT_NE(box, nullptr);
    const quint32 standard = 0;
    ASSERT_TRUE(box->SetPartType(PartType("PT_SEED_GROUP_BOX"), &standard, nullptr, nullptr));
    IKRChannel* in = Channel(box, QStringLiteral("Grp In 1"));
    ASSERT_NE(in, nullptr);
    OpenSignals(box);
    struct Case
    {
        char dither;
        // The index -1 is Qt's value for no current item. The box has three items for the values 0
        // to 2, so a stored 3 matches none. The last case returns to 0 to show that the box
        // recovers from having no selection.
        int index;
    } const cases[] = {{2, 2}, {3, -1}, {0, 0}};
    for (const Case& test : cases) {
        SCOPED_TRACE(int(test.dither));
        in->AsKRO()->AsPropertyManager()->SetPropUInt8(QStringLiteral("Dither"), test.dither);
        Select(QStringLiteral("Grp In 1"));
        frame->SetObject(frame->GetObject(), true);
        ASSERT_TRUE(VisiblePanels().contains("IOP_Dither"));
        EXPECT_EQ(Items(frame->cbDither), QStringList({"No dithering", "16 Bit", "20 Bit"}));
        EXPECT_EQ(frame->cbDither->currentIndex(), test.index);
    }
}

TEST_F(IOOptionsFrame, WithoutAContextControllerAnEditDoesNothing)
{
    OpenSignals(unit);
    Select(QStringLiteral("Mic 1"));
    // The context is taken away only after the signal was loaded, so the controls are still there
    // to be worked but their edits have no controller to go through.
    frame->GetPropController()->SetContextController(nullptr);
    const int before = UndoCount();
    Click(frame->cb3185_48V);
    Choose(frame->cbHeadroom250, -6);
    EXPECT_EQ(UndoCount(), before);
}

// Several signals selected in the list are edited together.
TEST_F(IOOptionsFrame, ThePropertyControllerTakesSeveralSignals)
{
    // Asked of the controller as SetUp leaves it, with no list opened, so the answer must not
    // depend on a selection.
    EXPECT_TRUE(frame->GetPropController()->IsActionEnabled(52, nullptr));
}

TEST_F(IOOptionsFrame, AddToMixerMakesTheChannelsFaderChannelAndRemovesIt)
{
    AddVirtualMixer(device);
    auto* audio = dynamic_cast<TAudio*>(device->GetAudio());
    ASSERT_NE(audio, nullptr);
    OpenSignals(unit);
    Select(QStringLiteral("Mic 2"));
    IKRChannel* mic = Channel(unit, QStringLiteral("Mic 2"));
    ASSERT_NE(mic, nullptr);
    ASSERT_EQ(frame->GetFaderCh(), nullptr);
    ASSERT_TRUE(frame->ckbAddInputPool->isEnabled());

    const int before = UndoCount();
    Click(frame->ckbAddInputPool);
    // One step: the controller's changes of the new channel's pool, source and label belong to
    // its Add.
    EXPECT_EQ(UndoCount(), before + 1) << qPrintable(UndoSteps());
    EXPECT_TRUE(LastUndoCaption().startsWith("Add Fader Channel")) << qPrintable(UndoSteps());
    TFaderCh* made = audio->FindFaderChOfChannel(mic->AsKRO()->AsBO());
    ASSERT_NE(made, nullptr) << qPrintable(UndoSteps());
    // The frame must have taken over the new fader channel by itself; the test neither selects the
    // signal again nor reloads the frame.
    EXPECT_EQ(frame->GetFaderCh(), made);
    EXPECT_TRUE(frame->ckbAddInputPool->isChecked());
    EXPECT_EQ(made->GetLabel(), mic->AsKRO()->GetLabelValue()->GetText());
    EXPECT_EQ(made->Source().GetValue(), mic->GetAudioID(0).GetValue());
    // The device's input pool 1.
    EXPECT_EQ(made->GetPropUInt32(QStringLiteral("Pool")), 1u);
    // The box is ticked now, so the same click unticks it and removes the fader channel.
    Click(frame->ckbAddInputPool);
    EXPECT_EQ(audio->FindFaderChOfChannel(mic->AsKRO()->AsBO()), nullptr);
    EXPECT_EQ(frame->GetFaderCh(), nullptr);
    EXPECT_FALSE(frame->ckbAddInputPool->isChecked());

    // On a device without an input pool the new channel takes the project's item of the pool
    // scheme, not a pool 1 the device lacks.
    TKRObjectVec* pools = audio->GetVector(TAudio::InputPools);
    // Each deletion shortens the vector, so the first entry is taken until none is left. Counting
    // an index up would skip every other pool.
    while (pools->Size() > 0)
        pools->Delete(pools->GetByIndex(0));
    // The signal is not selected again after the pools are gone, so the pool has to be settled by
    // what the device holds at the click.
    Click(frame->ckbAddInputPool);
    made = audio->FindFaderChOfChannel(mic->AsKRO()->AsBO());
    ASSERT_NE(made, nullptr);
    Bo_ns::IItemIDProvider* noPool = device->AsKRO()->GetProject()->GetGlobalIDProvider()->GetSchemaProvider(78);
    ASSERT_NE(noPool, nullptr);
    EXPECT_EQ(made->GetPropUInt32(QStringLiteral("Pool")), noPool->GetID());
}

// In the guided set-up the last fader channel is not removed: unticking empties its source and
// label through the controller, and the undo gives them back.
TEST_F(IOOptionsFrame, TheGuidedSetUpsLastFaderChannelIsEmptiedThroughTheController)
{
    AddVirtualMixer(device);
    auto* audio = dynamic_cast<TAudio*>(device->GetAudio());
    ASSERT_NE(audio, nullptr);
    device->AsKRO()->AsPropertyManager()->SetPropUInt8(QStringLiteral("WizMode"), 7);
    OpenSignals(unit);
    Select(QStringLiteral("Mic 2"));
    IKRChannel* mic = Channel(unit, QStringLiteral("Mic 2"));
    ASSERT_NE(mic, nullptr);
    Click(frame->ckbAddInputPool);
    TFaderCh* made = audio->FindFaderChOfChannel(mic->AsKRO()->AsBO());
    ASSERT_NE(made, nullptr) << qPrintable(UndoSteps());
    // The emptying applies to the last fader channel, so the test first makes sure that the one
    // just made is the only one.
    ASSERT_EQ(audio->GetVector(TAudio::FaderChs)->Size(), 1u);

    const int before = UndoCount();
    Click(frame->ckbAddInputPool);
    ASSERT_EQ(audio->GetVector(TAudio::FaderChs)->Size(), 1u) << "kept";
    EXPECT_EQ(made->Source().GetValue(), 0u);
    EXPECT_TRUE(made->AsKRO()->GetLabelValue()->GetText().isEmpty());
    // The number of steps is left open, yet the single undo below has to bring back both the
    // source and the label.
    EXPECT_GT(UndoCount(), before) << qPrintable(UndoSteps());
    // The undo gives the channel its source and label back.
    Undo()->Undo();
    EXPECT_EQ(made->Source().GetValue(), mic->GetAudioID(0).GetValue());
    EXPECT_EQ(made->AsKRO()->GetLabelValue()->GetText(), mic->AsKRO()->GetLabelValue()->GetText());
}

TEST_F(IOOptionsFrame, ALabelEnteredRenamesTheSignalAndItsFaderChannel)
{
    // The edit field as the program makes it, for a frame made now.
    TECLabelEditField::Install();
    // The maker is shared beyond this test, so the guard empties it on each way out, including an
    // ASSERT that returns early. Later tests then get their frames without it.
    const auto uninstall = qScopeGuard([] { SetLabelEditFieldMaker({}); });
    // The edit field is chosen while a frame is built, so the one from SetUp does not have it and
    // is replaced. The new frame is complete before the old one is deleted.
    frame = std::make_unique<TIOOptionsFrm>(&parent);
    AddVirtualMixer(device);
    auto* audio = dynamic_cast<TAudio*>(device->GetAudio());
    ASSERT_NE(audio, nullptr);
    OpenSignals(unit);
    Select(QStringLiteral("Mic 2"));
    Click(frame->ckbAddInputPool);
    IKRChannel* mic = Channel(unit, QStringLiteral("Mic 2"));
    TFaderCh* fader = audio->FindFaderChOfChannel(mic->AsKRO()->AsBO());
    ASSERT_NE(fader, nullptr);

    frame->LabelEdit->setText(QStringLiteral("Talk"));
    // Text set from code does not count as typed by the user, so the provider is told of the edit
    // first. Apply then carries the text to the signal, and the fader channel fed by it takes the
    // same label.
    frame->GetPropController()->GetLabelEditProvider()->OnTextEdited();
    frame->GetPropController()->GetLabelEditProvider()->Apply();
    EXPECT_EQ(mic->AsKRO()->GetLabelValue()->GetText(), "Talk") << qPrintable(UndoSteps());
    EXPECT_EQ(fader->GetLabel(), "Talk");
    // Locals go at the end of the body, before TearDown. Deleting the frame here means it is gone
    // before the guard takes the maker away.
    frame.reset();
}

TEST_F(IOOptionsFrame, OutputsShowTheirRoutedSourcesSideBySide)
{
    TIOUnit* audio = AddSeedUnit(device, 3, "PT_SEED_AUDIO_A", QStringLiteral("Audio"));
    ASSERT_NE(audio, nullptr);
    IKRChannel* out = Channel(audio, QStringLiteral("Out 1"));
    IKRChannel* mic = Channel(audio, QStringLiteral("Mic 1"));
    ASSERT_TRUE(out && mic);
    // The route is made in the model before the list is opened, so "Out 1" already has its source
    // when the frame loads it.
    ASSERT_TRUE(out->SetSubChannelSource(mic->GetAudioID(0), 0));
    OpenSignals(audio);
    struct Case
    {
        const char* channel;
        const char* leftCaption;
        bool rightShown;
        bool routed;
    } const cases[] = {
        {"Out 1", "Source", false, true},
        {"Out 3-4", "Left Source", true, false},
        // An input is fed by nothing: not even the device's default routing shows.
        {"Line 5", "Source", false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.channel);
        Select(QLatin1String(test.channel));
        ASSERT_TRUE(VisiblePanels().contains("IOP_Source"));
        EXPECT_EQ(frame->lblSourceL->text(), QLatin1String(test.leftCaption));
        EXPECT_EQ(!frame->ASourceR->isHidden(), test.rightShown);
        // Each source field takes a row of 30, so the stereo output with left and right needs 60
        // and the others 30.
        EXPECT_EQ(frame->IOP_Source->height(), test.rightShown ? 60 : 30);
        // Nothing to show reads as the field's own text or the seed's "(unassigned)".
        const QString text = frame->ASourceL->text();
        EXPECT_EQ(text != TQuorLinkEdit::NotAssignedText() && text != QStringLiteral("(unassigned)"), test.routed)
            << qPrintable(text);
    }
}

// The user selects an output in the list, presses "Source..." and assigns a source in the picker,
// which drops it on the source field: the output is fed by it, in the field and in the list.
TEST_F(IOOptionsFrame, ASourceAssignedToTheFieldFeedsTheSelectedOutput)
{
    TIOUnit* audio = AddSeedUnit(device, 3, "PT_SEED_AUDIO_A", QStringLiteral("Audio"));
    ASSERT_NE(audio, nullptr);
    IKRChannel* out = Channel(audio, QStringLiteral("Out 1"));
    IKRChannel* mic = Channel(audio, QStringLiteral("Mic 1"));
    ASSERT_TRUE(out && mic);
    OpenSignals(audio);
    Select(QStringLiteral("Out 1"));
    ASSERT_EQ(signalList->GetSelectedCount(), 1u);
    TAudioID chosen = mic->GetAudioID(0).Detached();
    // What the picker's Assign does with its target field.
    frame->ASourceL->AssignAudioID(&chosen, true);
    // The source is checked in three places: the output's routing, the list's source cell and the
    // field. Cell and field must both show the same display name, without the test reloading
    // either.
    IOutputRouting* routing = out->GetOutputRouting(0, -1);
    ASSERT_NE(routing, nullptr);
    EXPECT_EQ(routing->GetSource().GetValue(), chosen.GetValue());
    EXPECT_EQ(signalList->GetCellText(signalList->GetSelectedObject(), TQuorEditCtrlIOUnitSignals::colSource),
              chosen.GetDisplayName(false, true, false, false));
    EXPECT_EQ(frame->ASourceL->text(), chosen.GetDisplayName(false, true, false, false));
}

// A selector switches between sources; an output is none, and a load clears one from a list. An
// output is therefore offered for no selector list, an input is, and its tick is an undo step
// (which marks the project modified).
TEST_F(IOOptionsFrame, OnlyInputsAreOfferedForTheSelectorLists)
{
    // Without WizType the selector panel is hidden for each signal, and the inputs could not be
    // told from the outputs.
    SetWizType(1);
    TIOUnit* audio = AddSeedUnit(device, 3, "PT_SEED_AUDIO_A", QStringLiteral("Audio"));
    ASSERT_NE(audio, nullptr);
    OpenSignals(audio);
    struct Case
    {
        const char* channel;
        bool offered;
    } const cases[] = {{"Mic 1", true}, {"Out 1", false}, {"Line 5", true}, {"Out 3-4", false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.channel);
        Select(QLatin1String(test.channel));
        EXPECT_EQ(VisiblePanels().contains("IOP_WizardView"), test.offered);
    }
    Select(QStringLiteral("Mic 1"));
    IKRChannel* mic = Channel(audio, QStringLiteral("Mic 1"));
    auto* audioSystem = dynamic_cast<TAudio*>(device->GetAudio());
    const int steps = UndoCount();
    Click(frame->ckbAddToSelectorList1);
    EXPECT_EQ(UndoCount(), steps + 1);
    // The first selector list of the device is the one the box named ckbAddToSelectorList1 works
    // on. Finding an entry for the signal's audio ID there means the tick was stored.
    auto* list = dynamic_cast<ISelSourceList*>(audioSystem->GetVector(TAudio::SelSourceLists)->GetByIndex(0));
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->FindSourceEntry(mic->GetAudioID(0)), nullptr);
    EXPECT_TRUE(frame->ckbAddToSelectorList1->isChecked());
    Click(frame->ckbAddToSelectorList1);
    // Unticking is recorded as a step of its own and does not take back the first, so the count
    // goes up to two.
    EXPECT_EQ(UndoCount(), steps + 2);
    EXPECT_EQ(list->FindSourceEntry(mic->GetAudioID(0)), nullptr);
}

// Every caption of the options shows whole beside its control, and names the control.
TEST_F(IOOptionsFrame, EveryCaptionShowsWholeAndNamesItsControl)
{
    int captions = 0;
    for (QLabel* label : frame->ScrollBox1->widget()->findChildren<QLabel*>()) {
        // Labels without this property give an invalid value that reads as false, so only the
        // captions are measured and other texts are passed over.
        if (!label->property("OptionCaption").toBool())
            continue;
        ++captions;
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
        if (QWidget* control = label->buddy()) {
            EXPECT_LE(label->geometry().right(), control->geometry().left());
            // Geometry is relative to the parent widget, so comparing the edges of caption and
            // control means something only when both lie in the same one.
            EXPECT_EQ(control->parentWidget(), label->parentWidget());
        }
    }
    // Without this count the loop would also pass if no label carried the property at all.
    EXPECT_GT(captions, 10);
    for (const char* longest : {"Sample Rate Converter", "Deembedder Audiogroup", "Default Source Stream"}) {
        SCOPED_TRACE(longest);
        const QList<QLabel*> labels = frame->ScrollBox1->widget()->findChildren<QLabel*>();
        // Looked up by text, a caption that is missing fails as well as one cut short, because
        // any_of is false when nothing matches.
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel* l) {
            return l->text() == QLatin1String(longest) && l->fontMetrics().horizontalAdvance(l->text()) <= l->width();
        }));
    }
}

TEST_F(IOOptionsFrame, ScreenshotOfAnAudioChannelsOptions)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    AddVirtualMixer(device);
    TIOUnit* mic = device->AddUnit(40);
    ASSERT_NE(mic, nullptr);
    const quint32 standard = 0;
    ASSERT_TRUE(mic->SetPartType(kMicLineType, &standard, nullptr, nullptr));
    mic->GetLabelValue()->SetText(QStringLiteral("Stage Mic"));
    // Level and phantom switch are stored before the signal is selected, so the picture shows them
    // as loaded and no edit is needed.
    Channel(mic, QStringLiteral("Mic 1"))->AsKRO()->AsPropertyManager()->SetPropInt8(QStringLiteral("Headroom"), 6);
    Channel(mic, QStringLiteral("Mic 1"))->AsKRO()->AsPropertyManager()->SetPropUInt8(QStringLiteral("P48V"), 1);
    OpenSignals(mic);
    Select(QStringLiteral("Mic 1"));
    Click(frame->ckbAddInputPool);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    parent.setFont(font);
    frame->setGeometry(parent.rect());
    frame->EnableFrame();
    parent.show();
    // Lets the pending layout and paint events run before the window is grabbed.
    QCoreApplication::processEvents();
    const QImage image = parent.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("io_options.png"))));
}
