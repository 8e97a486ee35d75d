// The options of the IO unit selected in a unit browser of a seed project: the panels the part
// names, the browser's selection followed, levels and headroom, modes with their question, the
// exchange types and the power text.
#include "MappedUnitsFixture.h"
#include "MicLineUnit.h"

#include "TPropertyFrm.h"
#include "TQuorEditCtrlIOUnitBrowse.h"
#include "TUnitOptionsFrm.h"
#include "TXMLGUIFrm.h"

#include "IHWInfoDB.h"
#include "AudioID.h"
#include "DeviceLink.h"
#include "DeviceLinks.h"
#include "GlobalData.h"
#include "IKRChannel.h"
#include "IOChannel.h"
#include "IOUnit.h"
#include "NetDevice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>

#include <memory>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

using B = TQuorEditCtrlIOUnitBrowse;
// The part type of the unit "Mic", compared both with the frame's GetPartID() and with the unit's
// own GetPartType().
constexpr quint32 kMicLineType = 8427;
constexpr quint32 kLimitedInputType = 157;
// The answers a test puts into `answers` before it makes a choice that asks a question.
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;

// Shared ground of the frame tests: `mic` is a unit on the fixture's device, `browser` lists the
// device's units, and `frame` shows the options of the unit selected there. SetUp leaves the frame
// without a controller, so a test starts with Attach or hands a unit to ShowUnitOptions itself.
class UnitOptionsFrame : public MappedUnitsFixture
{
protected:
    // The base comes first, since the device that takes the unit is its work. A failed assertion
    // here keeps the test body from running, but TearDown still runs and finds `frame` null, which
    // reset() accepts.
    void SetUp() override
    {
        MappedUnitsFixture::SetUp();
        mic = AddMicLineUnit(device, 5, QStringLiteral("Mic"));
        ASSERT_NE(mic, nullptr);
        browser = Open<B>(nullptr);
        browser->SetBrowseMode(B::bmUnitList);
        // The context is set after "Mic" was added, so its row is in the list. Tests that add
        // units later set the context again before they select them.
        browser->SetContext(device->AsBO(), true, nullptr);
        frame = std::make_unique<TUnitOptionsFrm>(&parent);
        parent.resize(780, 640);
        frame->resize(780, 640);
    }
    void TearDown() override
    {
        // The frame goes while the fixture's browser and device are still there, and it takes
        // itself off the children of `parent`, so the parent does not delete it a second time.
        frame.reset();
        MappedUnitsFixture::TearDown();
    }

    // The browser's row of the unit selected, as the user selects it.
    void Select(const QString& label)
    {
        // Compares the first column of the root rows and takes the first match, so labels must be
        // unique within a test. The assertions leave just this helper: after a failure the caller
        // runs on with the selection as it was.
        for (uint32_t i = 0; i < uint32_t(browser->GetRootObjectList()->Size()); ++i)
            if (browser->GetCellText(browser->GetObject(nullptr, i), 0) == label) {
                ASSERT_TRUE(browser->SelectByIndex(i));
                return;
            }
        FAIL() << qPrintable(label);
    }
    void Attach(const QString& label)
    {
        // Selecting before attaching means that the frame must pick up a selection that already
        // exists and cannot rely on a change notice. Following later changes is tested by calling
        // Select alone.
        Select(label);
        frame->SetBrowseController(browser);
    }
    QStringList VisiblePanels()
    {
        QStringList names;
        // The result has the order of this list, not that of the screen, so the stacking needs its
        // own check. isHidden() is asked because `parent` is not shown here: isVisible() would be
        // false for every panel, while isHidden() tells whether the panel itself was hidden.
        for (QWidget* panel : {frame->UOP_Info, frame->UOP_Name, frame->UOP_LinkName, frame->UOP_Location,
                               frame->UOP_PowerInfo, frame->UOP_Mode, frame->UOP_DigiLevel, frame->UOP_AnalogLevel,
                               frame->UOP_Headroom250, frame->UOP_Props, frame->UOP_SubTypes, frame->UOP_XMLOpt})
            if (!panel->isHidden())
                names << panel->objectName();
        return names;
    }
    static QStringList Items(QComboBox* combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    // The user's choice of the item with the text.
    static void Choose(QComboBox* combo, const QString& text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << qPrintable(text) << " in " << qPrintable(Items(combo).join(u'|'));
        // setCurrentIndex() alone does not emit activated(), which Qt keeps for choices made by
        // the user, so the signal is sent by hand. The frame's handler thus finds the combo
        // already on the new item, as after a real click.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    std::vector<qint8> AnalogLevels()
    {
        std::vector<qint8> levels;
        Bo_ns::TObjectsList channels;
        // The same selection mask as in the test that writes the levels, so both work on the same
        // channels. Entries that are no IKRChannel are skipped, and the cast to qint8 keeps a
        // level such as -12 negative even where plain char is unsigned.
        mic->ListPortSignals(TUnitItemIdent(), 0xC0000001u, &channels);
        for (const Bo_ns::TListObject& listed : channels)
            if (IKRChannel* channel = listed.GetObject<IKRChannel>())
                levels.push_back(qint8(channel->AsKRO()->AsPropertyManager()->GetPropInt8(QStringLiteral("Headroom"))));
        return levels;
    }

    // Declared before `frame`, so that it is destroyed after it: members go in reverse order, and
    // a parent that went first would delete the frame while the unique_ptr still held it.
    QWidget parent;
    TIOUnit* mic = nullptr;
    B* browser = nullptr;
    std::unique_ptr<TUnitOptionsFrm> frame;
};

} // namespace

TEST_F(UnitOptionsFrame, ThePartNamesThePanelsAndInfoComesFirst)
{
    struct Case
    {
        const char* unit;
        QStringList panels;
    } const cases[] = {
        // Without "UnitOptions": name and location.
        {"A", {"UOP_Info", "UOP_Name", "UOP_Location"}},
        {"Mic",
         {"UOP_Info", "UOP_Name", "UOP_Location", "UOP_PowerInfo", "UOP_Mode", "UOP_DigiLevel", "UOP_AnalogLevel",
          "UOP_Headroom250", "UOP_Props", "UOP_SubTypes", "UOP_XMLOpt"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.unit);
        Attach(QString::fromLatin1(test.unit));
        EXPECT_EQ(VisiblePanels(), test.panels);
        EXPECT_EQ(frame->PanelList()[0].Caption(), "UOP_Info");
        // Stacked from the top in list order.
        int top = -1;
        // Entries without a visible widget are skipped. The start value -1 lets the first panel
        // lie at y = 0, and the strict comparison rejects two panels at the same height.
        for (const Bo_ns::TListObject& entry : frame->PanelList()) {
            QWidget* panel = frame->findChild<QWidget*>(entry.Caption(), Qt::FindChildrenRecursively);
            if (!panel || panel->isHidden())
                continue;
            EXPECT_GT(panel->y(), top) << qPrintable(entry.Caption());
            top = panel->y();
        }
    }
    // The frame still shows the last case of the loop, so "Mic" has to stay last in the table.
    EXPECT_EQ(frame->lblType->text(), "Type: Seed Mic/Line Module");
    EXPECT_EQ(frame->EditName->text(), "Mic");

    // Without a controller no unit: the info panel alone says so.
    frame->SetBrowseController(nullptr);
    EXPECT_EQ(frame->GetUnit(), nullptr);
    EXPECT_EQ(VisiblePanels(), QStringList{"UOP_Info"});
    EXPECT_EQ(frame->lblType->text(), "No unit selected!");
    EXPECT_EQ(frame->lblDescription->text(), "");
}

TEST_F(UnitOptionsFrame, FollowsTheBrowsersSelectionUntilTheBrowserGoes)
{
    Attach(QStringLiteral("A"));
    EXPECT_EQ(frame->GetUnit(), static_cast<IIOUnit*>(a));
    // Only the browser's selection changes here, the frame is not called: it has to hear of the
    // change through its controller.
    Select(QStringLiteral("Mic"));
    EXPECT_EQ(frame->GetUnit(), static_cast<IIOUnit*>(mic));
    EXPECT_EQ(frame->GetPartID(), kMicLineType);
    EXPECT_EQ(frame->lblType->text(), "Type: Seed Mic/Line Module");
    // The same controller again changes nothing.
    frame->SetBrowseController(browser);
    EXPECT_EQ(frame->GetUnit(), static_cast<IIOUnit*>(mic));

    // The browser goes while the frame is still attached. The frame must drop both its controller
    // and its unit, and `browser` must not be used from here on.
    controller.reset();
    EXPECT_EQ(frame->GetBrowseController(), nullptr);
    EXPECT_EQ(frame->GetUnit(), nullptr);
}

TEST_F(UnitOptionsFrame, LevelListsShowTheChannelsLevelsAndChangeThemInOneStep)
{
    // One analog channel set apart from the others.
    Bo_ns::TObjectsList channels;
    mic->ListPortSignals(TUnitItemIdent(), 0xC0000001u, &channels);
    // Two channels are the least that can differ: the one at index 1 gets -12, the others -3. This
    // also keeps the later loop over AnalogLevels() from passing on an empty list.
    ASSERT_GE(channels.Size(), 2u);
    for (quint32 i = 0; i < quint32(channels.Size()); ++i)
        channels[i].GetObject<IKRChannel>()->AsKRO()->AsPropertyManager()->SetPropInt8(QStringLiteral("Headroom"),
                                                                                       char(i == 1 ? -12 : -3));
    Attach(QStringLiteral("Mic"));
    // The module has no digital channels; its analog ones differ.
    EXPECT_EQ(Items(frame->cbDigiLevel), QStringList{"(no such channel)"});
    const QStringList analog = Items(frame->cbAnalogLevel);
    // "(various)" at index 0 and 31 levels after it, from -30 at index 1 to 0 at index 31. Once
    // the levels agree the extra entry goes and 31 items remain.
    ASSERT_EQ(analog.size(), 32);
    EXPECT_EQ(analog.first(), "(various)");
    EXPECT_EQ(frame->cbAnalogLevel->currentIndex(), 0);
    EXPECT_EQ(frame->cbAnalogLevel->currentData().toInt(), TUnitOptionsFrm::kVariousLevels);
    EXPECT_EQ(frame->cbAnalogLevel->itemData(1).toInt(), -30);
    EXPECT_EQ(frame->cbAnalogLevel->itemData(31).toInt(), 0);
    // Choosing "(various)" keeps every channel's own level and records nothing.
    const std::vector<qint8> before = AnalogLevels();
    const QString undoBefore = UndoSteps();
    Choose(frame->cbAnalogLevel, QStringLiteral("(various)"));
    EXPECT_EQ(AnalogLevels(), before);
    EXPECT_EQ(UndoSteps(), undoBefore);

    // The item is looked up by its value, so the test does not depend on how the list words a
    // level.
    Choose(frame->cbAnalogLevel, frame->cbAnalogLevel->itemText(frame->cbAnalogLevel->findData(-6)));
    for (qint8 level : AnalogLevels())
        EXPECT_EQ(level, -6);
    EXPECT_EQ(LastUndoCaption(), "Set AnalogLevel to IOUnit Channels IOUnit(Mic)") << qPrintable(UndoSteps());
    // All alike now: no "(various)", the common level selected.
    frame->ShowUnitOptions(mic, true);
    EXPECT_EQ(frame->cbAnalogLevel->count(), 31);
    EXPECT_EQ(frame->cbAnalogLevel->currentData().toInt(), -6);
}

TEST_F(UnitOptionsFrame, HeadroomRunsToThePartsMaximumAndWritesMaxLevelIn)
{
    Attach(QStringLiteral("Mic"));
    EXPECT_EQ(Items(frame->cbHeadroom250), (QStringList{"0 dB", "1 dB", "2 dB", "3 dB"}));
    Choose(frame->cbHeadroom250, QStringLiteral("2 dB"));
    EXPECT_EQ(qint8(mic->GetPropInt8(QStringLiteral("MaxLevelIn"))), 2);
    frame->ShowUnitOptions(mic, true);
    EXPECT_EQ(frame->cbHeadroom250->currentText(), "2 dB");

    // A part without the maximum offers 0 dB alone.
    frame->ShowUnitOptions(a, false);
    // "A" does not show this panel, so its filling is asked for directly.
    frame->OnGroupPanelShown(frame->UOP_Headroom250);
    EXPECT_EQ(Items(frame->cbHeadroom250), QStringList{"0 dB"});
}

TEST_F(UnitOptionsFrame, AMarkedModeAsksFirstAndNoKeepsTheMode)
{
    TNetDevice* remote = AddNetDevice(QStringLiteral("Remote"));
    ASSERT_NE(remote, nullptr);
    auto* links = dynamic_cast<TDeviceLinks*>(active->GetGlobalData()->GetDeviceLinks());
    ASSERT_NE(links, nullptr);
    TIOUnit* linked = AddSeedUnit(device, 20, "PT_SEED_LINKMODE_UNIT", QStringLiteral("Linked"));
    TIOUnit* far = AddSeedUnit(remote, 20, "PT_SEED_LINKMODE_UNIT", QStringLiteral("Far"));
    ASSERT_TRUE(linked && far);
    for (TIOUnit* unit : {linked, far})
        unit->SetMode(3, 0xFFFFFFFF);
    // The first audio channel of the unit in the given direction, or null when it has none.
    const auto firstChannel = [](TIOUnit* unit, quint32 direction) -> IKRChannel* {
        Bo_ns::TObjectsList list;
        unit->ListPortSignals(TUnitItemIdent(), TIOUnit::sfAudio | direction, &list);
        return list.Size() ? list[0].GetObject<IKRChannel>() : nullptr;
    };
    auto made = std::unique_ptr<TDeviceLink>(dynamic_cast<TDeviceLink*>(links->NewElement()));
    ASSERT_NE(made, nullptr);
    TAudioID from = firstChannel(linked, TIOUnit::sfOutputs)->GetAudioID(0);
    TAudioID to = firstChannel(far, TIOUnit::sfInputs)->GetAudioID(0);
    made->SetPropObject(QStringLiteral("Source"), &from);
    made->SetPropObject(QStringLiteral("Target"), &to);
    made->SetLinkType(TDeviceLink::InterlinkLink);
    ASSERT_TRUE(links->AddLink(made.get()));
    // The link counts from the unit's output that a routing feeds: its first one here.
    auto* routed = dynamic_cast<TIOChannel*>(firstChannel(linked, TIOUnit::sfOutputs));
    IKRChannel* input = firstChannel(linked, TIOUnit::sfInputs);
    ASSERT_TRUE(routed && input);
    ASSERT_TRUE(routed->SetSubChannelSource(input->GetAudioID(0), 0));
    // The device's link count for the unit is 0 here, and still the choice of "Empty *" below has
    // to bring the question about output routings.
    ASSERT_EQ(device->GetUnitLinkCount(linked), 0);
    browser->SetContext(device->AsBO(), true, nullptr);

    Attach(QStringLiteral("Linked"));
    frame->OnGroupPanelShown(frame->UOP_Mode);
    EXPECT_EQ(Items(frame->cbModes), (QStringList{"One", "Empty *", "Pair"}));
    EXPECT_EQ(frame->cbModes->currentText(), "One");
    const quint32 before = linked->GetPartMode();

    // The answer is queued before the choice, because the question is asked and answered while
    // Choose emits its signal.
    answers = {kAnswerNo};
    Choose(frame->cbModes, QStringLiteral("Empty *"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Id, TUnitOptionsFrm::kMsgOutputRoutings);
    EXPECT_EQ(shown[0].Letters, "YN");
    EXPECT_EQ(linked->GetPartMode(), before);
    // Choose had already moved the combo to "Empty *", so after a No the frame must set it back as
    // well as leave the unit alone.
    EXPECT_EQ(frame->cbModes->currentText(), "One");

    // An unmarked mode changes at once.
    shown.clear();
    Choose(frame->cbModes, QStringLiteral("Pair"));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(linked->GetPartMode(), 2u);

    answers = {kAnswerYes};
    // The unit is now in mode 2, so the frame is shown it afresh before the marked mode is chosen
    // again, this time with Yes.
    frame->ShowUnitOptions(linked, true);
    frame->OnGroupPanelShown(frame->UOP_Mode);
    Choose(frame->cbModes, QStringLiteral("Empty *"));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(linked->GetPartMode(), 1u);
}

TEST_F(UnitOptionsFrame, TheOwnTypeIsOfferedBesideTheExchangeTypes)
{
    Attach(QStringLiteral("Mic"));
    const QStringList items = Items(frame->cbSubTypes);
    ASSERT_EQ(items.size(), 2) << qPrintable(items.join(u'|'));
    // Just the beginning is compared; what follows the bracket is left open.
    EXPECT_TRUE(items[0].startsWith("Seed Limited Input (")) << qPrintable(items[0]);
    EXPECT_TRUE(items[1].startsWith("Seed Mic/Line Module (")) << qPrintable(items[1]);
    // The own type with its base mode is the one selected.
    EXPECT_EQ(frame->cbSubTypes->currentIndex(), 1);

    // No to the warning: the type stays.
    answers = {kAnswerNo};
    Choose(frame->cbSubTypes, items[0]);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Text, "Changing the type of the unit may discard its settings. Do you want to continue?");
    EXPECT_EQ(mic->GetPartType(), kMicLineType);
    answers = {kAnswerYes};
    // `items` was copied before the first choice, so its texts serve again. Even if the combo
    // already stood on this item, Choose would emit activated() and the question would come.
    Choose(frame->cbSubTypes, items[0]);
    EXPECT_EQ(mic->GetPartType(), kLimitedInputType);
}

TEST_F(UnitOptionsFrame, ThePropertyGroupsOfThePartEditTheUnitsWords)
{
    Attach(QStringLiteral("Mic"));
    TPropertyFrm* properties = frame->PropertyFrame();
    ASSERT_EQ(properties->Groups().size(), 2u);
    EXPECT_EQ(properties->GetNeededHeight(), 10 + 90 + 55);
    EXPECT_EQ(frame->UOP_Props->height(), properties->GetNeededHeight());
    QCheckBox* pad = nullptr;
    for (const auto& [name, group] : properties->Groups())
        if (group.Box->title() == "Line inputs")
            pad = group.Props.at(0).CheckBox;
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->text(), "Pad");
    EXPECT_FALSE(pad->isChecked());
    // click() toggles the box and emits clicked() as a user's press does; setChecked() would not
    // emit clicked(). The whole first word is compared below, so a further bit set in it would
    // fail the test.
    pad->click();
    TIOUnit::TNumberList* words = mic->GetPropertyDataList();
    ASSERT_GE(words->Size(), 1u);
    EXPECT_EQ((*words)[0], 0x10u);
}

// The supply's load comes from capacity less remaining, not from the unit's own consumption:
// 100000 - 60000 = 40000 mW gives 40W and 40%, beside a consumption of 20W. A capacity of 0 gives
// 0% instead of a division, 12500 mW is cut to 12W, and 1000000000 × 100 would not fit into 32
// bits.
TEST(UnitOptionsPower, TheTextGivesWattsAndTheLoadOfTheSupply)
{
    struct Case
    {
        bool known;
        qint32 capacity, consumption, remaining;
        const char* text;
    } const cases[] = {
        {true, 100000, 20000, 60000, "Power Consumption: 20W (PSU: 40W of 100W, 40% load)"},
        {true, 0, 5000, 0, "Power Consumption: 5W (PSU: 0W of 0W, 0% load)"},
        // Signs do not count.
        {true, -50000, -12500, -25000, "Power Consumption: 12W (PSU: 25W of 50W, 50% load)"},
        {true, 30000, 30000, 0, "Power Consumption: 30W (PSU: 30W of 30W, 100% load)"},
        // Milliwatts of a large supply: the load is not cut by a 32-bit product.
        {true, 2000000000, 1000000, 1000000000, "Power Consumption: 1000W (PSU: 1000000W of 2000000W, 50% load)"},
        {false, 100000, 20000, 60000, "Power Consumption: (unable to determine)"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(TUnitOptionsFrm::PowerInfoText(test.known, test.capacity, test.consumption, test.remaining),
                  QString::fromLatin1(test.text));
}

TEST_F(UnitOptionsFrame, PowerPanelWithAndWithoutUnit)
{
    // A host that draws 18 W from the 60 W supply its part wants at its port 3.
    Krd_ns::TIOUnit* host = device->AddUnit(40);
    ASSERT_NE(host, nullptr);
    const quint32 standard = 0;
    ASSERT_TRUE(host->SetPartType(quint32(Hwinfo_ns::GetHWInfoDB()
                                              ->GetConstByName(QStringLiteral("PARTTYPE.PT_SEED_RELATED_HOST"))
                                              .Value),
                                  &standard, nullptr, nullptr));
    host->GetLabelValue()->SetText(QStringLiteral("Host"));
    browser->SetContext(device->AsBO(), true, nullptr);
    Attach(QStringLiteral("Host"));
    ASSERT_TRUE(VisiblePanels().contains(QStringLiteral("UOP_PowerInfo")));
    // The host is the one load on its supply: 18 W of 60 W is 30%.
    EXPECT_EQ(frame->lblPowerInfo->text(), "Power Consumption: 18W (PSU: 18W of 60W, 30% load)");

    Select(QStringLiteral("Mic"));
    EXPECT_EQ(frame->lblPowerInfo->text(), "Power Consumption: (unable to determine)");
    // No unit at all reads "(-)", unlike a unit whose power cannot be determined. The panel is
    // filled by a direct call, as without a unit it need not be on show.
    frame->ShowUnitOptions(nullptr, false);
    frame->OnGroupPanelShown(frame->UOP_PowerInfo);
    EXPECT_EQ(frame->lblPowerInfo->text(), "Power Consumption: (-)");
}
