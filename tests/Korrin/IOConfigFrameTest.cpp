// The IO configuration frame on a seed project's device: its caption, the filter word its tool
// bar builds, the layout of each view mode, the option frame of the selected entry, the next
// entry selected after a connect, the parts menus and the link to the options dialog.
#include "MappedUnitsFixture.h"
#include "MicLineUnit.h"

#include "TCtrlIOUnitBrowseData.h"
#include "TEditControllerPropMan.h"
#include "TFrameRegistry.h"
#include "TIOConfigFrm.h"
#include "TIOOptionsFrm.h"
#include "TKRConfig.h"
#include "TModeMenuItem.h"
#include "TPortOptionsFrm.h"
#include "TQuorEditCtrlOUnitConnect.h"
#include "TQuorUnitDragCtrlObj.h"
#include "TUnitOptionsFrm.h"
#include "TempRegistry.h"

#include "BUnitItemIdent.h"
#include "IOUnit.h"
#include "NetDevice.h"

#include "IQuorPropertyManager.h"
#include "MsgTarget.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <utility>
#include <vector>
#include <memory>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

using B = TQuorEditCtrlIOUnitBrowse;
// Part type that the "Mic" unit has after the exchange item of the Change menu is triggered.
constexpr quint32 kLimitedInputType = 157;
// Part type looked for among the Add menu's items and counted on the device before and after the
// item runs.
constexpr quint32 kMappedType = 151;

// Builds the frame under test on top of the mapped units' device, with settings of its own. The
// base fixture supplies the device and the mapped unit "a" that the tests use.
class IOConfigFrame : public MappedUnitsFixture
{
protected:
    void SetUp() override
    {
        MappedUnitsFixture::SetUp();
        // The settings are in place before the frame is constructed, so its constructor already
        // finds them through app.config.
        config = std::make_unique<TKRConfig>();
        app.config = config.get();
        frame = std::make_unique<TIOConfigFrm>(&parent);
        parent.resize(1000, 600);
        frame->resize(1000, 600);
    }
    void TearDown() override
    {
        // Reverse of SetUp: the frame goes while the settings still exist, and app.config is
        // cleared before the object it points to is freed.
        frame.reset();
        app.config = nullptr;
        config.reset();
        MappedUnitsFixture::TearDown();
    }
    // Writes one integer setting straight into the settings object. The tests call it again for
    // each case, so a value stays in force until the next call or the end of the test.
    void SetSetting(const char* name, qint32 value)
    {
        config->GetPropertyManager()->SetPropInt32(QLatin1StringView(name), value);
    }
    TIOUnit* AddMic()
    {
        // Unit number 5 is what the tests pass to ShowUnit and GetUnit to reach this unit; "Mic"
        // is the text they look for in the browser's rows.
        return AddMicLineUnit(device, 5, QStringLiteral("Mic"));
    }
    // The shown option frame: 2 unit, 3 port, 4 signal options, 0 none.
    int ShownOptionFrame()
    {
        int shown = 0;
        // Counting the visible frames makes the helper fail the test when two show at once, where
        // the returned kind alone would hide the first of them.
        int count = 0;
        const std::pair<QWidget*, int> frames[] = {{frame->UnitOptionsFrame(), 2},
                                                   {frame->PortOptionsFrame(), 3},
                                                   {frame->IOOptionsFrame(), 4}};
        // The parent widget is not shown in these tests, so isVisible() would be false throughout.
        // isVisibleTo() tells whether the widget would show if the frame did.
        for (const auto& [widget, kind] : frames)
            if (widget->isVisibleTo(frame.get())) {
                shown = kind;
                ++count;
            }
        EXPECT_LE(count, 1);
        return shown;
    }

    // Declared before the settings, so it is set up ahead of them and outlives them.
    TempRegistry registry;
    std::unique_ptr<TKRConfig> config;
    // Declared before the frame, so the frame is destroyed first. The other way round, the parent
    // would delete its child and the unique_ptr would delete it a second time.
    QWidget parent;
    std::unique_ptr<TIOConfigFrm> frame;
};

TEST_F(IOConfigFrame, WithoutDeviceTheCaptionNamesNoDeviceAndNoOptionFrameShows)
{
    frame->EnableFrame();
    EXPECT_EQ(frame->GetCaption(), QStringLiteral("\"<NO Device>\", Audio and Logic I/O  Configuration"));
    EXPECT_EQ(ShownOptionFrame(), 0);
    EXPECT_TRUE(frame->lblNoOptions->isVisibleTo(frame.get()));
    EXPECT_EQ(frame->lblNoOptions->text(), QStringLiteral("There is no item selected or there are no options"));
    EXPECT_EQ(frame->GetLayoutName(), QStringLiteral("TIOConfigFrm"));
    std::set<int> flags;
    frame->AddFrameFlags(flags);
    EXPECT_EQ(flags, std::set<int>{1});
    // A name given to the constructor replaces the class name as the layout name.
    TIOConfigFrm named(&parent, QStringLiteral("TWizKRIOIOCfg"));
    EXPECT_EQ(named.GetLayoutName(), QStringLiteral("TWizKRIOIOCfg"));
}

TEST_F(IOConfigFrame, ShownUnitNamesItsDeviceInTheCaption)
{
    AddMic();
    frame->EnableFrame();
    // The identifier holds the unit, then the port. Port 0 means the unit itself and leads to view
    // mode 2; port 3 of the same unit, further down, leads to view mode 3.
    frame->ShowUnit(device, TBUnitItemIdent(5, 0, TBUnitItemIdent::itUnitOrPort));
    ASSERT_EQ(frame->GetBrowseController()->GetContextDevice(), device);
    // Just the end of the caption is compared, because other text comes before the device name;
    // the whole caption is printed on failure.
    const QString caption = frame->GetCaption();
    EXPECT_TRUE(caption.endsWith(QStringLiteral(" \"Studio\", Audio and Logic I/O  Configuration")))
        << qPrintable(caption);
    EXPECT_EQ(frame->GetViewMode(), 2);
    frame->ShowUnit(device, TBUnitItemIdent(5, 3, TBUnitItemIdent::itUnitOrPort));
    EXPECT_EQ(frame->GetViewMode(), 3);
    EXPECT_EQ(frame->GetCurrentIdent().GetPort(), 3);
}

TEST_F(IOConfigFrame, FilterButtonsBuildTheSignalFilterWord)
{
    // The buttons start as Input, Output, Audio and Logic down.
    EXPECT_EQ(frame->GetSignalFilter(), 0xC0004023u);
    // Each button adds its own bits to 0x4000, which is there even with all buttons up: Input
    // 0x40000000, Output 0x80000000, Audio 0x1, Logic 0x22, all ports 0x400, used only 0x8000. The
    // third case is thus 0x40000000 + 0x4000 + 0x8000 + 0x22 = 0x4000C022.
    const struct
    {
        bool in, out, audio, logic, ports, used;
        quint32 word;
    } cases[] = {
        {true, true, false, false, true, false, 0xC0004400},
        {false, false, false, false, false, false, 0x00004000},
        {true, false, false, true, false, true, 0x4000C022},
        {false, true, true, false, false, false, 0x80004001},
    };
    // Same order as the flags in downs below, since the loop pairs them by index.
    QToolButton* buttons[] = {frame->sbFIn,    frame->sbFOut,       frame->sbFAudio,
                              frame->sbFLogic, frame->sbFAllPorts, frame->sbFUsedOnly};
    for (const auto& c : cases) {
        const bool downs[] = {c.in, c.out, c.audio, c.logic, c.ports, c.used};
        for (int i = 0; i < 6; ++i)
            buttons[i]->defaultAction()->setChecked(downs[i]);
        // setChecked() on an action emits toggled but not triggered, so the click handler is
        // called by hand. One call is enough for all six buttons, and it hands the word on to both
        // controllers.
        frame->sbFInClick();
        EXPECT_EQ(frame->GetSignalFilter(), c.word);
        EXPECT_EQ(frame->GetSignalsController()->GetSignalFilter(), c.word);
        EXPECT_EQ(frame->GetBrowseController()->GetUnitFilter(), c.word);
    }
    // The word sets the buttons back; one logic bit is enough for "Logic".
    frame->SetSignalFilter(0x40000020);
    EXPECT_TRUE(frame->sbFIn->isChecked());
    EXPECT_FALSE(frame->sbFOut->isChecked());
    EXPECT_TRUE(frame->sbFLogic->isChecked());
    EXPECT_FALSE(frame->sbFAudio->isChecked());
}

TEST_F(IOConfigFrame, EachViewModeSetsPanelsToolBarAndBrowseMode)
{
    // View 1 is missing here because a new frame starts in it; the loop checks its browse mode 2
    // before each change. Views 3 and 5 have neither direction bit in their filter word, and views
    // 2 and 4 have the starting word without 0x4000.
    const struct
    {
        int view;
        quint32 browseMode;
        quint32 filter;
        bool left, middle, tools, buttons;
    } cases[] = {
        {0, 0, 0xC0004023, true, true, true, true},  {2, 3, 0xC0000023, false, false, false, false},
        {3, 4, 0x2400, false, false, false, false},  {4, 5, 0xC0000023, false, true, false, false},
        {5, 6, 0x3400, true, false, false, false},   {6, 7, 0xC0004023, true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        // A new frame for each case keeps the panels hidden by one view from affecting the next.
        TIOConfigFrm fresh(&parent);
        // A new frame is in the device editor's view.
        EXPECT_EQ(fresh.GetViewMode(), 1);
        EXPECT_EQ(fresh.GetBrowseController()->GetBrowseMode(), 2u);
        EXPECT_TRUE(fresh.PanelButtons->isVisibleTo(&fresh));
        fresh.SetViewMode(c.view);
        EXPECT_EQ(fresh.GetBrowseController()->GetBrowseMode(), c.browseMode);
        EXPECT_EQ(fresh.GetSignalFilter(), c.filter);
        EXPECT_EQ(fresh.Panel3->isVisibleTo(&fresh), c.left);
        EXPECT_EQ(fresh.Panel4->isVisibleTo(&fresh), c.middle);
        EXPECT_EQ(fresh.ToolBar1->isVisibleTo(&fresh), c.tools);
        EXPECT_EQ(fresh.PanelButtons->isVisibleTo(&fresh), c.buttons);
    }
    TIOConfigFrm ports(&parent);
    ports.SetViewMode(5);
    EXPECT_EQ(ports.GroupBox1->title(), QStringLiteral("Unit Ports"));
    EXPECT_EQ(ports.PortOptionsFrame()->GetPortMode(), 0);
}

TEST_F(IOConfigFrame, ViewModeChangeClearsTheIdentifierAndTheSameModeChangesNothing)
{
    AddMic();
    frame->ShowUnit(device, TBUnitItemIdent(5, 3, TBUnitItemIdent::itUnitOrPort));
    ASSERT_EQ(frame->GetCurrentIdent().GetUnit(), 5);
    // ShowUnit with a port has already put the frame into view mode 3, so this call changes
    // nothing and the shown unit stays. Mode 1 is a real change and drops both the identifier and
    // the device.
    frame->SetViewMode(3);
    EXPECT_EQ(frame->GetCurrentIdent().GetUnit(), 5);
    EXPECT_EQ(frame->GetShowUnitDevice(), device);
    frame->SetViewMode(1);
    EXPECT_EQ(frame->GetCurrentIdent().GetIdent(), 0u);
    EXPECT_EQ(frame->GetShowUnitDevice(), nullptr);
}

TEST_F(IOConfigFrame, OnlyTheFrameOfTheSelectedKindShows)
{
    // Kinds 2, 3 and 4 have an option frame; any other kind, such as 9, falls back to the label
    // that says there are no options.
    const struct
    {
        int kind;
        int shown;
    } cases[] = {{2, 2}, {3, 3}, {4, 4}, {1, 0}, {0, 0}, {9, 0}};
    // All cases run on the same frame, so each step also checks that the option frame shown before
    // is hidden and cut off from the unit tree.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        frame->SelectOptionsPanel(c.kind);
        EXPECT_EQ(ShownOptionFrame(), c.shown);
        EXPECT_EQ(frame->lblNoOptions->isVisibleTo(frame.get()), c.shown == 0);
        // The port frame's list follows the unit tree only while the port frame shows.
        EXPECT_EQ(frame->PortOptionsFrame()->GetConnectController()->GetContextController() != nullptr,
                  c.shown == 3);
        EXPECT_EQ(frame->IOOptionsFrame()->GetPropController()->GetContextController() != nullptr, c.shown == 4);
        EXPECT_EQ(frame->UnitOptionsFrame()->GetBrowseController() != nullptr, c.shown == 2);
    }
}

// The selected kind is still recorded as 3, but the port frame stays hidden and its connect list
// is not linked to the unit tree.
TEST_F(IOConfigFrame, InWizardModeAPortEntryKeepsThePortFrameHidden)
{
    frame->EnterWizardMode();
    EXPECT_EQ(frame->GetViewMode(), 4);
    frame->SelectOptionsPanel(3);
    EXPECT_EQ(frame->GetOptionsPanelKind(), 3);
    EXPECT_EQ(ShownOptionFrame(), 0);
    EXPECT_EQ(frame->PortOptionsFrame()->GetConnectController()->GetContextController(), nullptr);
}

TEST_F(IOConfigFrame, SelectedUnitRowShowsItsUnitOptions)
{
    AddMic();
    frame->EnableFrame();
    frame->ShowAllSignals();
    B* browse = frame->GetBrowseController();
    browse->SetContext(device->AsBO(), true, nullptr);
    bool selected = false;
    // The row is found by its text in the first column, so the test does not depend on where the
    // unit is listed. The loop ends as soon as a selection succeeds.
    for (int i = 0; i < browse->GetRootObjectList()->Size() && !selected; ++i)
        if (browse->GetCellText(browse->GetObject(nullptr, uint32_t(i)), 0) == QStringLiteral("Mic"))
            selected = browse->SelectByIndex(uint32_t(i));
    ASSERT_TRUE(selected);
    EXPECT_EQ(frame->GetOptionsPanelKind(), 2);
    EXPECT_EQ(ShownOptionFrame(), 2);
    EXPECT_EQ(frame->UnitOptionsFrame()->GetUnit(), device->GetUnit(5));
    // Dropping the selection must take the unit's options away again.
    browse->ClearSelection(true);
    EXPECT_EQ(ShownOptionFrame(), 0);
}

TEST_F(IOConfigFrame, AfterAConnectWithAutoSelectNextTheNextEntryIsSelected)
{
    frame->EnableFrame();
    frame->ShowAllSignals();
    B* browse = frame->GetBrowseController();
    browse->SetContext(device->AsBO(), true, nullptr);
    ASSERT_GE(browse->GetRootObjectList()->Size(), 3);
    TQuorEditCtrlOUnitConnect* connect = frame->PortOptionsFrame()->GetConnectController();
    // Actions 107, 108 and 110 move the selection from row 0 to row 1. Action 109, the setting at
    // 0, or a failed result each leave it on row 0.
    const struct
    {
        int action;
        int setting;
        int result;
        int selected;
    } cases[] = {{107, 1, uer_Success, 1}, {108, 1, uer_Success, 1}, {110, 1, uer_Success, 1},
                 {109, 1, uer_Success, 0}, {110, 0, uer_Success, 0}, {110, 1, uer_Failed, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        SetSetting("AutoSelectNext", c.setting);
        // The first row, unless it is the selected one already.
        browse->SelectByIndex(0);
        // The previous case may have moved to row 1, so the start is checked before each
        // notification.
        ASSERT_EQ(browse->GetSelectedIndex(), 0);
        TQuorUnitDragCtrlObj drag(nullptr, connect);
        drag.FEditResult = TUnitEditResult(c.result);
        // The notification reports success in every case, the failed one included. What differs
        // there is the result carried by the drag object, so that result must be what holds the
        // selection back.
        connect->NotifyActionState(connect, connect, c.action, eatActionSucceded, &drag);
        EXPECT_EQ(browse->GetSelectedIndex(), c.selected);
    }
}

TEST_F(IOConfigFrame, ChangeTypeMenuHoldsTheUnitsExchangeTypes)
{
    AddMic();
    frame->ShowAllSignals();
    B* browse = frame->GetBrowseController();
    browse->SetContext(device->AsBO(), true, nullptr);
    // Selects the root row with this text and returns false when there is none, so a missing unit
    // stops the test at the ASSERT.
    const auto select = [&](const QString& label) {
        for (int i = 0; i < browse->GetRootObjectList()->Size(); ++i)
            if (browse->GetCellText(browse->GetObject(nullptr, uint32_t(i)), 0) == label)
                return browse->SelectByIndex(uint32_t(i));
        return false;
    };
    ASSERT_TRUE(select(QStringLiteral("Mic")));
    // The handler fills the menu for the selected row, so it is called directly and again after
    // each new selection; no menu is opened on screen.
    frame->PopupMenu1Popup();
    QMenu* change = frame->mnuChange->menu();
    ASSERT_NE(change, nullptr);
    ASSERT_EQ(change->actions().size(), 1);
    EXPECT_TRUE(change->actions().front()->isEnabled());
    // Choosing it retypes the unit.
    change->actions().front()->trigger();
    EXPECT_EQ(device->GetUnit(5)->GetPartType(), kLimitedInputType);
    // A mapped unit lists none.
    ASSERT_TRUE(select(QStringLiteral("A")));
    // The second call must also remove the item that the first one put in for "Mic".
    frame->PopupMenu1Popup();
    EXPECT_TRUE(frame->mnuChange->menu()->actions().isEmpty());
}

TEST_F(IOConfigFrame, LinkLabelShowsUnlessTheItemFilterHasAllLowBits)
{
    // The label hides when all four low bits are set: 7 lacks bit 8 and shows it, 15 has them all,
    // and in 31 the extra higher bit makes no difference.
    const struct
    {
        int filter;
        bool visible;
    } cases[] = {{1, true}, {7, true}, {15, false}, {31, false}};
    for (const auto& c : cases) {
        SetSetting("ItemFilter", c.filter);
        // The frame is switched off and on after each write, so the label is checked on a frame
        // enabled with the new value.
        frame->DisableFrame();
        frame->EnableFrame();
        EXPECT_EQ(frame->LblOptionDialog->isVisibleTo(frame.get()), c.visible) << c.filter;
    }
}

TEST_F(IOConfigFrame, AddMenuAddsTheChosenPartAsAUnit)
{
    // The device editor's tree: the device, its units, their ports.
    frame->EnableFrame();
    B* browse = frame->GetBrowseController();
    browse->SetContext(device->AsBO(), true, nullptr);
    browse->SetItemFilter(0xFFFFFFFF);
    // The new unit connects to the selected port: A's fourth network port.
    Bo_ns::IQuorEditObject* port = nullptr;
    // Walks the tree from the root: depth 0 is the device, 1 its units, 2 their ports. A null
    // child ends a level. The port's text must match together with its unit's, since another unit
    // may have a "Net 4" too. It is a std::function because the lambda calls itself.
    std::function<void(Bo_ns::IQuorEditObject*, int)> find = [&](Bo_ns::IQuorEditObject* parent, int depth) {
        for (uint32_t j = 0; Bo_ns::IQuorEditObject* child = browse->GetObject(parent, j); ++j) {
            const QString text = browse->GetCellText(child, 0);
            if (depth == 2 && text == QStringLiteral("Net 4") && browse->GetCellText(parent, 0) == QStringLiteral("A"))
                port = child;
            else if (depth < 2)
                find(child, depth + 1);
        }
    };
    find(nullptr, 0);
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(browse->Select(port, true));
    EXPECT_EQ(frame->GetOptionsPanelKind(), TIOConfigFrm::opPort);
    frame->PopupAddPopup();
    QAction* partItem = nullptr;
    int items = 0;
    // Parts with several modes hold their items in a submenu.
    std::function<void(QMenu*)> look = [&](QMenu* menu) {
        for (QAction* item : menu->actions()) {
            if (item->menu())
                look(item->menu());
            // Menu items that carry no part entry give null and are left out of the count.
            const Bo_ns::TListObject* entry = ModeMenuEntry(item);
            items += entry ? 1 : 0;
            if (entry && quint32(entry->GetValue()) == kMappedType)
                partItem = item;
        }
    };
    look(frame->PopupAdd);
    // The seed's IO unit list names the mapped unit only.
    EXPECT_EQ(items, 1);
    ASSERT_NE(partItem, nullptr);
    ASSERT_TRUE(partItem->isEnabled());
    // The count is taken before the trigger because the device already has mapped units; the new
    // one must raise it by exactly one.
    const quint32 before = device->CountUnitsOfPartType(kMappedType);
    partItem->trigger();
    EXPECT_EQ(device->CountUnitsOfPartType(kMappedType), before + 1);
    // Port 4 of "A" is the "Net 4" selected above, so the new unit must be the one connected
    // there.
    ASSERT_NE(a->GetConnectedUnit(4), nullptr);
    EXPECT_EQ(a->GetConnectedUnit(4)->GetPartType(), kMappedType);
}

TEST_F(IOConfigFrame, ClickOnTheLinkAsksTheMainWindowForTheOptionsPage)
{
    std::vector<std::pair<uint32_t, QString>> sent;
    platform::MsgTarget mainWindow([&sent](uint32_t msg, quintptr wParam, intptr_t) {
        // The text arrives as a pointer to UTF-16 characters in wParam; it is copied into a
        // QString during the call, so the checks do not depend on how long the sender keeps it.
        sent.emplace_back(msg, wParam ? QString::fromUtf16(reinterpret_cast<const char16_t*>(wParam)) : QString());
        return intptr_t(0);
    });
    TBaseFrame::SetMainWindowLocator([&mainWindow] { return &mainWindow; });
    // A click is a press and a release at the same point inside the label. On the release no
    // button is held any more, hence NoButton in the buttons state.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(frame->LblOptionDialog, &press);
    QCoreApplication::sendEvent(frame->LblOptionDialog, &release);
    // The locator is static and refers to a local object, so it is cleared before the first
    // ASSERT. An ASSERT that fails leaves the function at once, and later tests would then reach a
    // destroyed object.
    TBaseFrame::SetMainWindowLocator({});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, 0x400u + 109);
    EXPECT_EQ(sent[0].second, QStringLiteral("1, 3"));
}

} // namespace
