// The IO units browser over a seed project's network device: what each browse mode lists, the
// ports page with its "Connected to" column and its drags that move or swap connections, the unit
// list filtered by part type, the parts menu, and a screenshot of one unit with its signals.
#include "MappedUnitsFixture.h"
#include "IOUnitTestSupport.h"
#include "FakeTreeLayoutConfig.h"

#include "TCtrlIOUnitBrowseData.h"
#include "TQuorEditCtrlIOUnitBrowse.h"
#include "TQuorEditCtrlIOUnitSignals.h"

#include "BUnitItemIdent.h"
#include "IOUnit.h"
#include "KRObject.h"
#include "NetDevice.h"

#include "IObjectTag.h"
#include "TQuorCellColors.h"
#include "TVSTItemDelegate.h"

#include "IHWInfoDB.h"

#include "QuorPropertyManager.h"

#include <QColor>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>

#include <utility>
#include <vector>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

using TEdit = std::pair<int32_t, int32_t>;
using B = TQuorEditCtrlIOUnitBrowse;

// Base of the tests below. Each test prepares the units a, b and c of the device, opens one
// browser through OpenBrowser, and then reads the result either from the controller (Visible,
// GetObject) or from the Qt model (Outline). Edits that the unit edit controller finishes end up
// in the shared edits list, so a test that counts them clears it between steps.
class IOUnitBrowseTest : public MappedUnitsFixture
{
protected:
    // The browser in the mode, aimed at the context afterwards, as the IO configuration frame does.
    B* OpenBrowser(quint32 mode, Bo_ns::IBlockObject* context, quint32 filter = 0)
    {
        // Filter, mode and part filter are set before the context, because the columns and rows of
        // a page follow at SetContext: a change of mode alone leaves the old header standing, as
        // the column layout test shows.
        auto* ctrl = Open<B>(nullptr);
        ctrl->SetUnitFilter(filter);
        ctrl->SetBrowseMode(mode);
        ctrl->SetPartFilter(QStringLiteral("IO_UNITS"));
        ctrl->SetContext(context, true, nullptr);
        Krd_ns::TQuorUnitEditController* uec = ctrl->GetUnitEditController(true);
        // The hook stays on the edit controller and writes into the fixture, so edits made long
        // after this call are recorded too. Stops for which EditOfStop returns false are dropped.
        uec->OnEditStop = [this, uec](void* sender) {
            TEdit edit;
            if (krlogictest::EditOfStop(uec, sender, edit))
                edits.push_back(edit);
        };
        return ctrl;
    }
    // The view's rows as an indented outline: "text" per row, children two spaces in.
    QStringList Outline(const QModelIndex& parent = {}, const QString& indent = {})
    {
        // Depth first: a row is followed by its whole subtree before the next sibling. A unit "A"
        // with one port "Net" gives {"A", "  Net"}. It walks the model, so collapsed children are
        // included; an empty page gives an empty list.
        QStringList rows;
        QAbstractItemModel* model = view.model();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            rows << indent + model->data(index).toString();
            rows << Outline(index, indent + QStringLiteral("  "));
        }
        return rows;
    }
    // The rows the controller lets the view show, top level only.
    QStringList Visible(B* ctrl, int column = 0)
    {
        // Hidden rows are skipped here but still count as an index. In the unit list "Core-1" can
        // be row 0 and hidden, so the first text is "A" although A is row 1.
        QStringList texts;
        for (uint32_t i = 0; i < uint32_t(ctrl->GetRootObjectList()->Size()); ++i)
            if (Bo_ns::IQuorEditObject* object = ctrl->GetObject(nullptr, i); ctrl->IsObjectVisible(object))
                texts << ctrl->GetCellText(object, column);
        return texts;
    }

    // The finished edits in order, as (edit kind, result). A move dragged over a free port adds
    // {11, 1}, and its drop adds {12, 3}.
    std::vector<TEdit> edits;
};

// Both kinds of signal in both directions. With this filter the unit page lists the signals below
// their ports, and the all-units page keeps the units that have some.
constexpr quint32 kSignals = TIOUnit::sfAudio | TIOUnit::sfLogic | TIOUnit::sfInputs | TIOUnit::sfOutputs;

// Runs the modes as a table with a fresh OpenBrowser per case, so no page depends on the one
// before. The single-port page stands apart from the table because it needs a port as well as a
// context.
TEST_F(IOUnitBrowseTest, EachBrowseModeListsItsTopLevelAndChildren)
{
    // The box is unit 5, after the core and the three mapped units. Its two ports carry two
    // signals each, which gives the unit page its seven rows.
    TIOUnit* box = Unit(5, "PT_SEED_XCHG_OLD", QStringLiteral("Box"));
    ASSERT_NE(box, nullptr);
    // "All Units" lists the units the filter word lets through: of the core, the three mapped
    // units and the box only the box has signals.
    const QStringList allUnits{"All Units", "  Box", "    Net", "    Aux"};
    struct Case
    {
        quint32 mode;
        Bo_ns::IBlockObject* context;
        QStringList outline;
    } const cases[] = {
        {B::bmNone, device->AsBO(), {}},
        {B::bmDeviceOnly, device->AsBO(), {"All Units"}},
        {B::bmAllUnits, device->AsBO(), allUnits},
        {B::bmUnit, box->AsBO(), {"Box", "  Net", "    (GPI 1): Door", "    (GPO 32769): Lamp", "  Aux",
                                  "    (GPI 3): Spare", "    (GPO 32770): Horn"}},
        {B::bmUnitList, device->AsBO(), {"Core-1", "A", "B", "C", "Box"}},
        // Without a context unit the unit pages stay empty.
        {B::bmUnit, device->AsBO(), {}},
        {B::bmUnitPorts, device->AsBO(), {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mode);
        OpenBrowser(test.mode, test.context, kSignals);
        EXPECT_EQ(Outline(), test.outline);
    }
    // One port: the context port's label.
    auto* ctrl = OpenBrowser(B::bmPort, a->AsBO());
    // The port is given after the context, and the page must then follow without another
    // SetContext.
    ctrl->SetPort(3, true);
    EXPECT_EQ(Outline(), QStringList{"Net 3"});
    EXPECT_EQ(ctrl->GetControllerTypeID(), 0x01120057u);
}

// GetObject with a null parent counts rows flat, children included. On the unit page row 0 is the
// unit and its ports follow, so for a unit without listed signals row 3 is port 3.
TEST_F(IOUnitBrowseTest, RowsCarryTheirIdentifiersAndObjects)
{
    auto* ctrl = OpenBrowser(B::bmUnit, a->AsBO());
    auto* unitRow = dynamic_cast<TCtrlIOUnitBrowseData*>(ctrl->GetObject(nullptr, 0));
    ASSERT_NE(unitRow, nullptr);
    EXPECT_EQ(unitRow->RowKind, TCtrlIOUnitBrowseData::rkUnit);
    EXPECT_EQ(unitRow->GetUnit(), 2u);
    EXPECT_EQ(unitRow->GetPort(), 0u);
    // The row keeps the device number in eight bits, so the device's ID is narrowed in the same
    // way before the comparison.
    EXPECT_EQ(unitRow->GetDevice(), quint8(device->GetID()));
    EXPECT_EQ(unitRow->GetRefObject(), a->AsEditObject());
    EXPECT_EQ(ctrl->AsKRObject(unitRow), static_cast<IKRObject*>(a));
    auto* portRow = dynamic_cast<TCtrlIOUnitBrowseData*>(ctrl->GetObject(nullptr, 3));
    ASSERT_NE(portRow, nullptr);
    EXPECT_EQ(portRow->RowKind, TCtrlIOUnitBrowseData::rkPort);
    EXPECT_EQ(portRow->GetPort(), 3u);
    EXPECT_EQ(portRow->SecondValue, 3);
    // A port row stands for its unit.
    EXPECT_EQ(ctrl->AsKRObject(portRow), static_cast<IKRObject*>(a));
    // A null row is allowed and gives a fixed text instead of a crash.
    EXPECT_EQ(ctrl->GetCellText(nullptr, 0), QStringLiteral("dataobject invalid"));
    // On the device-only page every row stands for the device.
    ctrl = OpenBrowser(B::bmDeviceOnly, device->AsBO());
    EXPECT_EQ(ctrl->AsKRObject(ctrl->GetObject(nullptr, 0)), static_cast<IKRObject*>(device));
}

// The signal list follows the browser as the IO configuration frame wires them: a signal row
// chosen in the browser is selected in the list at once, a port row leaves the list unselected.
TEST_F(IOUnitBrowseTest, SignalChosenInTheBrowserIsSelectedInTheSignalList)
{
    TIOUnit* box = Unit(5, "PT_SEED_XCHG_OLD", QStringLiteral("Box"));
    ASSERT_NE(box, nullptr);
    auto* browser = OpenBrowser(B::bmUnit, box->AsBO(), kSignals);
    TCtrlIOUnitBrowseData* portRow = nullptr;
    TCtrlIOUnitBrowseData* signalRow = nullptr;
    // Walks the flat rows until GetObject gives no browse row; 200 is only an upper bound that
    // stops a runaway loop. For the box it finds the port "Net" at index 1 and the signal "Door"
    // at index 2.
    for (uint32_t i = 0; i < 200; ++i) {
        auto* row = dynamic_cast<TCtrlIOUnitBrowseData*>(browser->GetObject(nullptr, i));
        if (!row)
            break;
        if (row->RowKind == TCtrlIOUnitBrowseData::rkPort && !portRow)
            portRow = row;
        if (row->RowKind == TCtrlIOUnitBrowseData::rkSignal && !signalRow)
            signalRow = row;
    }
    ASSERT_NE(portRow, nullptr);
    ASSERT_NE(signalRow, nullptr);

    // The tree and the init record are declared before the signal list, so they are destroyed
    // after it and the list's pointer to its control stays valid for its whole life.
    TVTFilterableStringTree signalView;
    TQuorEditCtrlInitIOUnitBase init;
    init.Control = &signalView;
    TQuorEditCtrlIOUnitSignals signalList(&container, &init);
    signalList.Initialize();
    signalList.SetEditMode(cmEdit);
    // The list gets the same signal filter as the browser. A signal that the browser shows but the
    // list filters out could not be selected there.
    signalList.SetSignalFilter(kSignals);
    signalList.SetContextController(browser);

    ASSERT_TRUE(browser->Select(signalRow, true));
    // The list must have rows before its selection count means anything; otherwise the 0 expected
    // for the port row would hold for an empty list as well.
    ASSERT_GT(signalList.GetRootObjectList()->Size(), 0);
    EXPECT_EQ(signalList.GetSelectedCount(), 1u);

    // Both selections are emptied before the port row is chosen, so the count of 0 below says that
    // a port row selects nothing, without relying on an old selection being taken back.
    browser->ClearSelection(false);
    signalList.ClearSelection(false);
    ASSERT_TRUE(browser->Select(portRow, true));
    ASSERT_GT(signalList.GetRootObjectList()->Size(), 0);
    EXPECT_EQ(signalList.GetSelectedCount(), 0u);
    // Unhooks the list from the browser before the list goes out of scope, while both still exist.
    signalList.SetContextController(nullptr);
}

TEST_F(IOUnitBrowseTest, PortsPageShowsWhatEachPortIsConnectedTo)
{
    // C gets a label and a location, B neither. The page must therefore write "Stagebox.Net 4
    // (location)" for C but a plain "B.Net 5" for B.
    c->GetLabelValue()->SetText(QStringLiteral("Stagebox"));
    c->SetPropUInt32(QStringLiteral("LocationID"), 2);
    // The location's text is read back from the property and not written into the test. It must
    // not be empty, or the expected " (...)" suffix would check nothing.
    const QString location = c->GetPropertyText(QStringLiteral("LocationID"), nullptr, QString());
    ASSERT_FALSE(location.isEmpty());
    // Two cables are made by hand, A.3 to B.5 and A.4 to C.4. Ports 1 and 6 are filled by the
    // device, so the page shows four connected ports, and only 2 and 5 stay free.
    ASSERT_TRUE(a->ConnectPart(3, b, 5, false));
    ASSERT_TRUE(a->ConnectPart(4, c, 4, false));
    // The device links the units' further net ports along with the cable to C.
    ASSERT_EQ(a->GetConnectedUnit(1), static_cast<IIOUnit*>(c));
    ASSERT_EQ(a->GetConnectedUnit(5), nullptr);
    auto* ctrl = OpenBrowser(B::bmUnitPorts, a->AsBO());
    EXPECT_EQ(Visible(ctrl, 0), (QStringList{"Net 1", "Sub net", "Net 3", "Net 4", "Net 5", "Net 6"}));
    const QString at = QStringLiteral(" (%1)").arg(location);
    EXPECT_EQ(Visible(ctrl, 1), (QStringList{"Stagebox.Net 6" + at, "", "B.Net 5", "Stagebox.Net 4" + at, "",
                                             "Stagebox.Net 1" + at}));
    // The ports page has no unit row, so row n is port n + 1: row 2 is port 3, one less than on
    // the unit page. The row's object here is the unit at the other end of the cable, B, and not A
    // whose ports are listed.
    auto* row = dynamic_cast<TCtrlIOUnitBrowseData*>(ctrl->GetObject(nullptr, 2));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->PeerUnit, 3u);
    EXPECT_EQ(row->PeerPort, 5u);
    EXPECT_EQ(row->GetRefObject(), b->AsEditObject());

    // The header: two columns on the ports page, none elsewhere.
    EXPECT_FALSE(view.header()->isHidden());
    ASSERT_EQ(view.model()->columnCount(), 2);
    EXPECT_EQ(view.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Port"));
    EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Connected to"));
    EXPECT_EQ(view.header()->sectionSize(0), 100);
    EXPECT_EQ(view.header()->sectionSize(1), 200);
    // Opening the unit page on the same view must hide the header that the ports page showed.
    OpenBrowser(B::bmUnit, a->AsBO());
    EXPECT_TRUE(view.header()->isHidden());
}

// Follows the header through three steps: ports page opened, another page opened, ports page
// again. The fake config records each load and save together with the column captions at that
// moment, which lets the test check the order of layout calls and column changes.
TEST_F(IOUnitBrowseTest, ColumnLayoutIsLoadedOnThePortsPageAndSavedBeforeOtherPages)
{
    using TCall = TFakeTreeLayoutConfig::TCall;
    TFakeTreeLayoutConfig layouts;
    // These widths differ from the 100 and 180-free defaults of the ports page, 100 and 200, so
    // sections of 150 and 180 can only come from the stored layout.
    layouts.storedWidths = {150, 180};
    app.config = &layouts;
    const QStringList ports{"Port", "Connected to"};
    auto* ctrl = OpenBrowser(B::bmUnitPorts, a->AsBO());
    ASSERT_FALSE(layouts.calls.empty());
    // The ports page loads the layout once its two columns are there, and saves nothing.
    EXPECT_EQ(layouts.calls.back(), (TCall{TCall::Load, QString(), &view, ports, true}));
    // Saving under these captions while the page is being opened would overwrite the stored widths
    // with the defaults. Other calls are tolerated, only a save with the two port captions is not.
    for (const TCall& call : layouts.calls)
        EXPECT_FALSE(call.Kind == TCall::Save && call.Captions == ports) << call;
    EXPECT_EQ(view.header()->sectionSize(0), 150);
    EXPECT_EQ(view.header()->sectionSize(1), 180);

    // A change of mode alone leaves the columns as they are.
    layouts.calls.clear();
    // From here to the next SetContext the mode is already the unit page while the view still has
    // the columns of the ports page.
    ctrl->SetBrowseMode(B::bmUnit);
    EXPECT_TRUE(layouts.calls.empty());
    EXPECT_FALSE(view.header()->isHidden());
    EXPECT_EQ(view.model()->columnCount(), 2);

    // The next context on another page saves the ports page's layout first, then drops the columns.
    ctrl->SetContext(b->AsBO(), true, nullptr);
    // The saved captions are still the two of the ports page, which proves that the save ran while
    // the columns existed. Saved after they were dropped, the call would carry other captions.
    EXPECT_EQ(layouts.calls, (std::vector<TCall>{{TCall::Save, QString(), &view, ports, true}}));
    EXPECT_TRUE(view.header()->isHidden());
    EXPECT_EQ(view.model()->headerData(0, Qt::Horizontal).toString(), QString());

    // Back to the ports page: the columns, then the layout.
    layouts.calls.clear();
    ctrl->SetBrowseMode(B::bmUnitPorts);
    ctrl->SetContext(a->AsBO(), true, nullptr);
    // Exactly one call: coming from a page without these columns there is nothing to save, only
    // the layout to load.
    EXPECT_EQ(layouts.calls, (std::vector<TCall>{{TCall::Load, QString(), &view, ports, true}}));
    EXPECT_EQ(view.header()->sectionSize(0), 150);
}

// The rows picked below are controller rows, not visible positions. The core is row 0 and hidden
// by the part filter, A is row 1 and C is row 3.
TEST_F(IOUnitBrowseTest, UnitListShowsAndRemovesOnlyPartTypesOfThePartFilter)
{
    auto* ctrl = OpenBrowser(B::bmUnitList, device->AsBO());
    // The name IO_UNITS given in OpenBrowser resolves to a list with a single part type, that of
    // A, B and C. Hence the core is neither shown nor removable.
    ASSERT_EQ(ctrl->GetPartFilterList().Size(), 1);
    EXPECT_EQ(ctrl->GetPartFilterList()[0].GetValue(), qint32(PartType("PT_SEED_MAPPED_UNIT")));
    EXPECT_EQ(Visible(ctrl), (QStringList{"A", "B", "C"}));
    const std::pair<uint32_t, bool> rows[] = {{0, false}, {1, true}, {3, true}};
    for (const auto& [row, removable] : rows) {
        SelectRows({row});
        EXPECT_EQ(Enabled(7), removable) << row;
    }
    // The unit page removes nothing.
    ctrl->SetBrowseMode(B::bmUnit);
    ctrl->SetContext(a->AsBO(), true, nullptr);
    // Row 0 is unit A itself here, the same unit whose row could be removed on the unit list, so
    // the refusal comes from the page and not from the unit.
    SelectRows({0});
    EXPECT_FALSE(Enabled(7));
}

// The ident is passed by pointer and changed in place. The unit list has no port rows, so port 4
// of unit 3 is reduced to the unit, (3, 4) becoming (3, 0); on the unit page, which has port rows,
// the same ident keeps its port.
TEST_F(IOUnitBrowseTest, UnitPainterPortSelectsItsUnitRowInTheUnitList)
{
    auto* ctrl = OpenBrowser(B::bmUnitList, device->AsBO());
    TBUnitItemIdent ident(3, 4, TBUnitItemIdent::itUnitOrPort);
    ctrl->OnUnitItemSelected(&ident);
    EXPECT_EQ(ident.GetPort(), 0u);
    EXPECT_EQ(ident.GetUnit(), 3u);
    ctrl->SetBrowseMode(B::bmUnit);
    TBUnitItemIdent other(3, 4, TBUnitItemIdent::itUnitOrPort);
    ctrl->OnUnitItemSelected(&other);
    EXPECT_EQ(other.GetPort(), 4u);
}

// A row keeps its label text until it is told of a change. The names are altered first, then
// notifications are sent one by one to see which of them makes the rows read the names again.
TEST_F(IOUnitBrowseTest, RenameRefreshesTheLabelsOfTheChangedRows)
{
    auto* ctrl = OpenBrowser(B::bmUnit, a->AsBO());
    a->GetLabelValue()->SetText(QStringLiteral("Renamed"));
    ASSERT_TRUE(a->SetInterfaceLabel(3, QStringLiteral("Uplink")));
    // Another reason leaves the labels as they were.
    ctrl->NotifyElementsChanged(7, TQuorECIndexSet{0, 3});
    EXPECT_EQ(ctrl->GetCellText(ctrl->GetObject(nullptr, 0), 0), QStringLiteral("A"));
    // The unit's row is refreshed by reason 8 and the port's by reason 121, each for the given
    // index only. Index 3 is port 3, because row 0 is the unit.
    ctrl->NotifyElementsChanged(8, TQuorECIndexSet{0});
    ctrl->NotifyElementsChanged(121, TQuorECIndexSet{3});
    EXPECT_EQ(ctrl->GetCellText(ctrl->GetObject(nullptr, 0), 0), QStringLiteral("Renamed"));
    EXPECT_EQ(ctrl->GetCellText(ctrl->GetObject(nullptr, 3), 0), QStringLiteral("Uplink"));
}

// The answer depends on the second number and on the controller's own edit mode. Awake, it wants
// to hibernate for 2 but not for 6 or 3; once in cmSleep the answers for 2 and 6 are reversed, so
// a sleeping controller does not ask to sleep again.
TEST_F(IOUnitBrowseTest, SleepsThroughAUnitModeSwitch)
{
    auto* ctrl = OpenBrowser(B::bmUnit, a->AsBO());
    EXPECT_TRUE(ctrl->NeedsHibernate(109, 2, nullptr));
    EXPECT_FALSE(ctrl->NeedsHibernate(109, 6, nullptr));
    EXPECT_FALSE(ctrl->NeedsHibernate(109, 3, nullptr));
    ctrl->SetEditMode(cmSleep);
    EXPECT_FALSE(ctrl->NeedsHibernate(109, 2, nullptr));
    EXPECT_TRUE(ctrl->NeedsHibernate(109, 6, nullptr));
}

// ---- selection announce and tag colours -------------------------------------------------------------

TEST_F(IOUnitBrowseTest, SelectionsAreAnnouncedExceptOnThePortPages)
{
    // One controller switched through the pages, as the IO configuration frame does.
    auto* ctrl = OpenBrowser(B::bmUnitList, a->AsBO());
    // The port page needs a port to show a row. Without it the row count check in the loop would
    // stop the test at bmPort.
    ctrl->SetPort(3, true);
    // Announcing and silent pages alternate, and the list ends on the page it was opened with, so
    // a switch that turned announcing off for good would be noticed.
    const std::pair<quint32, bool> pages[] = {
        {B::bmAllUnits, true}, {B::bmPort, false},    {B::bmUnit, true},
        {B::bmUnitPorts, false}, {B::bmDeviceOnly, true}, {B::bmUnitList, true},
    };
    for (const auto& [mode, announced] : pages) {
        SCOPED_TRACE(mode);
        ctrl->SetBrowseMode(mode);
        EXPECT_EQ(ctrl->GetNotifyFocusedObject(), announced);
        ASSERT_GT(view.model()->rowCount(), 0);
        // The old selection goes first and the message log is emptied after it, so a message
        // caused by the clearing is not counted as the click's.
        view.selectionModel()->clearSelection();
        app.received.clear();
        // The user clicks the first row.
        view.selectionModel()->select(view.model()->index(0, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // On the silent pages the row must still be selected; only the message is left out.
        ASSERT_NE(ctrl->GetFirstSelectedEntry(), nullptr);
        const auto got = app.Got(QUOR_WM_EC_FOCUSED_OBJECT);
        ASSERT_EQ(got.size(), announced ? 1u : 0u);
        if (announced) {
            // The pointer is cast to the base class before it becomes a number, since with several
            // base classes a derived and a base pointer to one object can differ in value.
            EXPECT_EQ(got[0].w, quintptr(static_cast<TQuorEditControllerBase*>(ctrl)));
            EXPECT_EQ(got[0].l, intptr_t(ctrl->GetBlockObject(ctrl->GetFirstSelectedEntry())));
        }
    }
}

// Adds coloured tag groups to the browser tests: group 1 gets 0x00102030 and group 2 gets
// 0x00405060. The two helpers read the rows and their colours through the fixture's current
// controller, so OpenBrowser has to run before either is used.
class IOUnitBrowseTagTest : public IOUnitBrowseTest
{
protected:
    void SetUp() override
    {
        // The base comes first because it provides the active project whose tag store is used
        // below.
        IOUnitBrowseTest::SetUp();
        // The project's classes tag no IO units; the test lets it, to see the rows take the colour.
        TKRObject::GetTaggableClasses().insert(TIOUnit::ClassID);
        Bo_ns::IObjectTagManager* store = active->GetTagStore();
        ASSERT_NE(store, nullptr);
        for (const auto& [id, color] : {std::pair<quint32, qint32>{1, 0x00102030}, {2, 0x00405060}}) {
            auto* group = dynamic_cast<Bo_ns::IObjectGroup*>(store->GetGroups()->GetByID(id));
            ASSERT_NE(group, nullptr);
            group->SetColor(color);
        }
    }
    void TearDown() override
    {
        // The set of taggable classes is static and outlives the test, so the entry is taken out
        // again or later tests would run with taggable units. GoogleTest calls TearDown even after
        // a fatal failure in SetUp, so this also holds when a group was not found.
        TKRObject::GetTaggableClasses().erase(TIOUnit::ClassID);
        IOUnitBrowseTest::TearDown();
    }
    // The flat index of the first row with the label; -1 when none.
    int RowOf(const QString& label)
    {
        // The declaration in the loop condition ends the search at the first index without a
        // browse row. Children and hidden rows are counted, so the result fits GetObject and
        // ColourOf directly.
        for (uint32_t i = 0; auto* row = dynamic_cast<TCtrlIOUnitBrowseData*>(controller->GetObject(nullptr, i)); ++i)
            if (row->GetNameText() == label)
                return int(i);
        return -1;
    }
    // The colour the controller gives the cell; -1 for none.
    qint64 ColourOf(uint32_t row, int column)
    {
        // No colour has two forms, a false return or an empty band list, and both become -1. The
        // 64-bit result keeps -1 apart from every 32-bit colour value.
        TQuorCellColors colors;
        if (!controller->GetCellColors(controller->GetObject(nullptr, row), column, colors) || colors.Bands.empty())
            return -1;
        return colors.Bands.front();
    }
};

// Separates three cases that could look alike: a tag with groups, a tag without a group, and no
// tag. Only the first gives a colour.
TEST_F(IOUnitBrowseTagTest, UnitRowsWearTheColourOfTheirFirstTagGroup)
{
    // A: groups 2 and 1, the manager's order puts group 1 first; B: a tag without groups; C: none.
    ASSERT_TRUE(a->GetObjectTag(true)->AddGroup(2));
    ASSERT_TRUE(a->GetObjectTag(false)->AddGroup(1));
    ASSERT_NE(b->GetObjectTag(true), nullptr);
    OpenBrowser(B::bmUnitList, device->AsBO());
    ASSERT_EQ(Column(0), (QStringList{"Core-1", "A", "B", "C"}));
    struct Case
    {
        uint32_t row;
        int column;
        qint64 colour;
    } const cases[] = {
        {1, 0, 0x00102030}, {1, -1, 0x00102030}, {1, 1, -1}, {2, 0, -1}, {3, 0, -1}, {3, -1, -1},
    };
    // Column 0 and column -1 carry the colour, while column 1 of the same tagged row does not.
    for (const Case& test : cases)
        EXPECT_EQ(ColourOf(test.row, test.column), test.colour) << test.row << " column " << test.column;
    // The view paints it: 0x00BBGGRR.
    const QVariantList bands = view.model()->index(1, 0).data(TVSTItemDelegate::ColorsRole).toList();
    ASSERT_EQ(bands.size(), 1);
    // The lowest byte is red: 0x00102030 splits into blue 0x10, green 0x20 and red 0x30, so QColor
    // gets them in reverse order.
    EXPECT_EQ(bands[0].value<QColor>(), QColor(0x30, 0x20, 0x10));
    EXPECT_TRUE(view.model()->index(3, 0).data(TVSTItemDelegate::ColorsRole).toList().isEmpty());
}

TEST_F(IOUnitBrowseTagTest, OnlyUnitRowsAreColoured)
{
    TIOUnit* box = Unit(5, "PT_SEED_XCHG_OLD", QStringLiteral("Box"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->GetObjectTag(true)->AddGroup(2));
    // The device row of the all-units page and the unit row below it.
    OpenBrowser(B::bmAllUnits, device->AsBO(), kSignals);
    // Flat rows on this page are "All Units" at 0, the box at 1 and its first port at 2. The box
    // is looked up by label, and must not be row 0, which is the device's.
    EXPECT_EQ(ColourOf(0, -1), -1);
    const int boxRow = RowOf(QStringLiteral("Box"));
    ASSERT_GT(boxRow, 0);
    EXPECT_EQ(ColourOf(uint32_t(boxRow), 0), 0x00405060);
    EXPECT_EQ(ColourOf(uint32_t(boxRow) + 1, 0), -1) << "its first port";
    // On the unit page the signal rows stay plain even when their signal is tagged too.
    OpenBrowser(B::bmUnit, box->AsBO(), kSignals);
    // Row 0 is the box, row 1 its port "Net" and row 2 the signal "Door". The kind is checked
    // before the object is used, so a changed row order fails here and not in the colour check.
    auto* signalRow = dynamic_cast<TCtrlIOUnitBrowseData*>(controller->GetObject(nullptr, 2));
    ASSERT_NE(signalRow, nullptr);
    ASSERT_EQ(signalRow->RowKind, TCtrlIOUnitBrowseData::rkSignal);
    auto* signal = dynamic_cast<IKRObject*>(signalRow->GetRefObject());
    ASSERT_NE(signal, nullptr);
    Bo_ns::IObjectTag* tag = signal->AsTaggable()->GetObjectTag(true);
    ASSERT_NE(tag, nullptr);
    // Group 1 has a colour, so the signal would have one to show. The -1 expected for row 2
    // therefore comes from the kind of row and not from a missing tag.
    ASSERT_TRUE(tag->AddGroup(1));
    EXPECT_EQ(ColourOf(0, 0), 0x00405060);
    EXPECT_EQ(ColourOf(1, 0), -1);
    EXPECT_EQ(ColourOf(2, 0), -1);
}

TEST_F(IOUnitBrowseTagTest, ScreenshotOfTheUnitListWithATaggedUnit)
{
    if (!CanTakePicture())
        GTEST_SKIP() << "needs an X server";
    ASSERT_TRUE(b->GetObjectTag(true)->AddGroup(2));
    auto* group = dynamic_cast<Bo_ns::IObjectGroup*>(active->GetTagStore()->GetGroups()->GetByID(2));
    ASSERT_NE(group, nullptr);
    // A light orange (0x00BBGGRR) that a person tells apart from the selection.
    group->SetColor(0x0080C0FF);
    // Opened after the tag and the colour are set, so the picture shows the final state. The test
    // itself checks only the rows and that a picture was written; the look is left to a person.
    OpenBrowser(B::bmUnitList, device->AsBO());
    ASSERT_EQ(Column(0), (QStringList{"Core-1", "A", "B", "C"}));
    EXPECT_FALSE(SavePicture(QStringLiteral("ioUnitBrowseTagged.png")).isEmpty());
}

// ---- moving connections on the ports page -----------------------------------------------------------

TEST_F(IOUnitBrowseTest, PortDragsEvaluateThenMoveOrSwapConnections)
{
    struct Case
    {
        const char* name;
        // Both are row indexes, one less than the port. From 2 onto 4 drags port 3 to the free
        // port 5; from 2 onto 3 drags it to port 4, which holds the cable to C.
        uint32_t from;
        uint32_t onto;
        bool considered;
        std::vector<TEdit> over;
        std::vector<TEdit> drop;
    } const cases[] = {
        {"onto itself", 2, 2, false, {}, {}},
        {"onto a free port", 2, 4, true, {{11, 1}}, {{12, 3}}},
        {"onto a connected port", 2, 3, true, {{13, 1}}, {{14, 3}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case leaves its cables moved, so all six ports are freed and the same two cables
        // laid again. This also removes the links the device adds by itself.
        for (quint32 port = 1; port <= 6; ++port)
            a->DisconnectPort(port);
        ASSERT_TRUE(a->ConnectPart(3, b, 5, false));
        ASSERT_TRUE(a->ConnectPart(4, c, 4, false));
        auto* ctrl = OpenBrowser(B::bmUnitPorts, a->AsBO());
        auto* drag = dynamic_cast<TQuorUnitDragCtrlObj*>(ctrl->CreateActionParams(105, nullptr, false, false));
        ASSERT_NE(drag, nullptr);
        // The controller only considers drags it owns itself; with another owner OnDragOver
        // returns false.
        drag->SetOwner(ctrl);
        drag->AddObject(ctrl->GetObject(nullptr, test.from), true, nullptr);
        drag->AddTarget(ctrl->GetObject(nullptr, test.onto), true, int32_t(test.onto), nullptr);
        edits.clear();
        EXPECT_EQ(ctrl->OnDragOver(drag), test.considered);
        EXPECT_EQ(edits, test.over);
        EXPECT_EQ(drag->GetAccepted(), test.considered);
        // Emptied between hover and drop, so each list holds the edits of its own step.
        edits.clear();
        ctrl->OnDragDrop(drag);
        EXPECT_EQ(edits, test.drop);
        drag->Reset();
    }
    // The last case swapped: B's cable is at port 4 now, C's at port 3.
    EXPECT_EQ(a->GetConnectedUnit(4), static_cast<IIOUnit*>(b));
    EXPECT_EQ(b->GetConnectedUnit(5), static_cast<IIOUnit*>(a));
    EXPECT_EQ(a->GetConnectedUnit(3), static_cast<IIOUnit*>(c));
    EXPECT_EQ(a->GetPortOf(c), 3u);
    // The browser of the last case is fetched from the fixture, since ctrl belonged to the loop.
    // Its texts must have followed the swap without a new SetContext.
    const QStringList after = Visible(dynamic_cast<B*>(controller.get()), 1);
    ASSERT_EQ(after.size(), 6);
    EXPECT_EQ(after[2], QStringLiteral("C.Net 4"));
    EXPECT_EQ(after[3], QStringLiteral("B.Net 5"));
}

// Only A's end of the cable moves: A.3 to B.5 becomes A.5 to B.5. Both units are asked, because
// each end keeps its own record of the connection.
TEST_F(IOUnitBrowseTest, FreePortDropMovesTheCable)
{
    ASSERT_TRUE(a->ConnectPart(3, b, 5, false));
    auto* ctrl = OpenBrowser(B::bmUnitPorts, a->AsBO());
    auto* drag = dynamic_cast<TQuorUnitDragCtrlObj*>(ctrl->CreateActionParams(105, nullptr, false, false));
    ASSERT_NE(drag, nullptr);
    drag->SetOwner(ctrl);
    drag->AddObject(ctrl->GetObject(nullptr, 2), true, nullptr);
    drag->AddTarget(ctrl->GetObject(nullptr, 4), true, 4, nullptr);
    ASSERT_TRUE(ctrl->OnDragOver(drag));
    ASSERT_TRUE(drag->GetAccepted());
    ctrl->OnDragDrop(drag);
    drag->Reset();
    EXPECT_EQ(a->GetConnectedUnit(3), nullptr);
    EXPECT_EQ(a->GetConnectedUnit(5), static_cast<IIOUnit*>(b));
    EXPECT_EQ(b->GetPortOf(a), 5u);
    const QStringList after = Visible(ctrl, 1);
    ASSERT_EQ(after.size(), 6);
    EXPECT_EQ(after[2], QString());
    EXPECT_EQ(after[4], QStringLiteral("B.Net 5"));
}

// Two undo steps are stacked, first the cable to C and then the drag. One undo must take back the
// whole drag, including all the disconnecting and connecting inside it, and a second one only the
// cable to C.
TEST_F(IOUnitBrowseTest, AMovedOrSwappedCableIsOneUndoStep)
{
    struct Case
    {
        const char* name;
        uint32_t onto;
    } const cases[] = {{"onto a free port", 4}, {"onto a connected port", 3}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The browser of the case before must be gone before its ports are disconnected and new
        // ones made. For the first case there is nothing to release.
        controller.reset();
        for (quint32 port = 1; port <= 6; ++port)
            a->DisconnectPort(port);
        // An earlier step of the user: the cable A.4 - C.4.
        ASSERT_TRUE(a->ConnectPart(3, b, 5, false));
        Undo()->BeginEditOperation();
        ASSERT_TRUE(a->ConnectPart(4, c, 4, false));
        Undo()->EndEditOperation(QStringLiteral("Cable to C"));
        auto* ctrl = OpenBrowser(B::bmUnitPorts, a->AsBO());
        auto* drag = dynamic_cast<TQuorUnitDragCtrlObj*>(ctrl->CreateActionParams(105, nullptr, false, false));
        ASSERT_NE(drag, nullptr);
        drag->SetOwner(ctrl);
        drag->AddObject(ctrl->GetObject(nullptr, 2), true, nullptr);
        drag->AddTarget(ctrl->GetObject(nullptr, test.onto), true, int32_t(test.onto), nullptr);
        ASSERT_TRUE(ctrl->OnDragOver(drag));
        ASSERT_TRUE(drag->GetAccepted());
        ctrl->OnDragDrop(drag);
        drag->Reset();
        // GetPortOf gives the unit's own port that leads to the other one, 0 meaning no
        // connection. B must still have its cable and A must hold it at another port than 3, or
        // the undo below would have nothing to prove.
        ASSERT_NE(b->GetPortOf(a), 0u);
        ASSERT_NE(a->GetPortOf(b), 3u) << "the cable moved";
        EXPECT_EQ(LastUndoCaption(), QStringLiteral("Reconnect IOUnit")) << qPrintable(UndoSteps());
        // The undo makes new objects of the rows' units: the view lets go first.
        controller.reset();
        Undo()->Undo();
        EXPECT_EQ(a->GetPortOf(b), 3u);
        EXPECT_EQ(b->GetPortOf(a), 5u);
        EXPECT_EQ(a->GetConnectedUnit(5), nullptr);
        quint32 peerPort = 0;
        // After the first undo C's cable is back at both ends, A.4 and C.4. In the swap case it
        // had been at A.3 in between.
        EXPECT_EQ(a->GetConnectedUnitAndPort(4, peerPort), static_cast<IIOUnit*>(c));
        EXPECT_EQ(peerPort, 4u);
        // Undoing the earlier step too leaves both ends of every cable agreeing.
        Undo()->Undo();
        EXPECT_EQ(a->GetConnectedUnit(4), nullptr);
        EXPECT_EQ(c->GetConnectedUnit(4), nullptr);
        EXPECT_EQ(b->GetConnectedUnitAndPort(5, peerPort), static_cast<IIOUnit*>(a));
        EXPECT_EQ(peerPort, 3u);
    }
}

// The hover is accepted first, then its answer is overwritten on the drag object. The drop must go
// by the answer stored there and not evaluate again or rely on the earlier acceptance.
TEST_F(IOUnitBrowseTest, ARefusedDropChangesNothingAndLeavesNoUndoStep)
{
    ASSERT_TRUE(a->ConnectPart(3, b, 5, false));
    auto* ctrl = OpenBrowser(B::bmUnitPorts, a->AsBO());
    // Taken after the cable is laid, so only the drop could add a step. The pointers are compared,
    // hence even an empty step would be noticed.
    Bo_ns::IUndoStep* before = Undo()->GetLastStep();
    auto* drag = dynamic_cast<TQuorUnitDragCtrlObj*>(ctrl->CreateActionParams(105, nullptr, false, false));
    ASSERT_NE(drag, nullptr);
    drag->SetOwner(ctrl);
    drag->AddObject(ctrl->GetObject(nullptr, 2), true, nullptr);
    drag->AddTarget(ctrl->GetObject(nullptr, 4), true, 4, nullptr);
    ASSERT_TRUE(ctrl->OnDragOver(drag));
    // The answer of an evaluation that refuses the port.
    drag->FEditResult = Krd_ns::uer_NotAccepted;
    drag->SetAccepted(false);
    edits.clear();
    ctrl->OnDragDrop(drag);
    drag->Reset();
    EXPECT_TRUE(edits.empty());
    EXPECT_EQ(a->GetConnectedUnit(3), static_cast<IIOUnit*>(b));
    EXPECT_EQ(a->GetConnectedUnit(5), nullptr);
    EXPECT_EQ(Undo()->GetLastStep(), before) << qPrintable(UndoSteps());
}

// The same source and target rows are offered throughout. First the owner is wrong, then the owner
// is right but the page is not, so each condition is seen to refuse by itself.
TEST_F(IOUnitBrowseTest, DragsFromElsewhereOrOnOtherPagesAreNotConsidered)
{
    ASSERT_TRUE(a->ConnectPart(3, b, 5, false));
    auto* ctrl = OpenBrowser(B::bmUnitPorts, a->AsBO());
    auto* drag = dynamic_cast<TQuorUnitDragCtrlObj*>(ctrl->CreateActionParams(105, nullptr, false, false));
    ASSERT_NE(drag, nullptr);
    drag->AddObject(ctrl->GetObject(nullptr, 2), true, nullptr);
    drag->AddTarget(ctrl->GetObject(nullptr, 0), true, 0, nullptr);
    // Not started here.
    drag->SetOwner(nullptr);
    EXPECT_FALSE(ctrl->OnDragOver(drag));
    drag->SetOwner(ctrl);
    // Only the mode changes here, without a new context: the page is checked at every hover, even
    // though the rows in the drag still come from the ports page.
    ctrl->SetBrowseMode(B::bmUnit);
    EXPECT_FALSE(ctrl->OnDragOver(drag));
    drag->Reset();
    EXPECT_TRUE(edits.empty());
    EXPECT_EQ(a->GetConnectedUnit(3), static_cast<IIOUnit*>(b));
}

// Calls the edit callback directly, without a view drag. Kind 13 is the check, answered by 1
// (accepted) or 2 (refused), and kind 14 the exchange itself, answered by 3 when done.
TEST_F(IOUnitBrowseTest, ExchangeNeedsTwoConnectedPortsAndSwapsTheirPeers)
{
    auto* ctrl = OpenBrowser(B::bmUnitPorts, a->AsBO());
    Krd_ns::TQuorUnitEditController* uec = ctrl->GetUnitEditController(true);
    // The idents below name only a unit and a port, so the controller is told the device
    // beforehand.
    uec->SetDevice(device);
    ASSERT_TRUE(a->ConnectPart(3, b, 5, false));
    // The source goes into the drag's target ident and the other port into its peer ident;
    // swapped, the exchange would start from the wrong end. Each call uses a new drag object, so
    // no result is carried over.
    const auto run = [&](int32_t kind, TUnitItemIdent source, TUnitItemIdent target) {
        TQuorUnitDragCtrlObj drag(nullptr, ctrl);
        drag.FEditType = Krd_ns::TUnitEditType(kind);
        drag.GetTargetIdent() = source;
        drag.GetPeerIdent() = target;
        bool handled = false;
        uec->OnEditCB(&drag, &handled);
        return drag.FEditResult;
    };
    // The target port is free: no exchange, and the exchange itself stops at its precondition (5).
    EXPECT_EQ(run(13, TUnitItemIdent(3, 5), TUnitItemIdent(2, 1)), 2);
    EXPECT_EQ(run(14, TUnitItemIdent(3, 5), TUnitItemIdent(2, 1)), 5);
    // The source's own peer is connected and its interface fits: the check accepts it.
    EXPECT_EQ(run(13, TUnitItemIdent(3, 5), TUnitItemIdent(2, 3)), 1);
    // The accepted check must not have changed anything yet.
    EXPECT_EQ(a->GetConnectedUnit(3), static_cast<IIOUnit*>(b));
    ASSERT_TRUE(a->ConnectPart(4, c, 4, false));
    // Source B.5 is cabled to A.3 and target A.4 to C.4. After the exchange B.5 leads to A.4 and
    // C.4 to A.3: the ports of B and C stay, and the two ports of A trade places.
    EXPECT_EQ(run(13, TUnitItemIdent(3, 5), TUnitItemIdent(2, 4)), 1);
    EXPECT_EQ(run(14, TUnitItemIdent(3, 5), TUnitItemIdent(2, 4)), 3);
    EXPECT_EQ(b->GetPortOf(a), 5u);
    EXPECT_EQ(a->GetPortOf(b), 4u);
    EXPECT_EQ(a->GetPortOf(c), 3u);
    EXPECT_EQ(c->GetPortOf(a), 4u);
}

// ---- adding units -----------------------------------------------------------------------------------

TEST_F(IOUnitBrowseTest, AddAndConnectSelectsTheNewUnitsRow)
{
    auto* ctrl = OpenBrowser(B::bmUnitList, device->AsBO());
    // Unit 2, port 4 is A's free port 4, to which the new unit is to be connected.
    const TBUnitItemIdent target(2, 4, TBUnitItemIdent::itUnitOrPort, nullptr, quint8(device->GetID()));
    TBUnitItemIdent made;
    ASSERT_TRUE(ctrl->AddConnectIOUnit(PartType("PT_SEED_MAPPED_UNIT"), nullptr, &target, &made));
    // The number of the new unit comes back through the last argument. It has to be non-zero
    // before it is compared with the selected row, as 0 names no unit.
    ASSERT_NE(made.GetUnit(), 0u);
    auto* selected = dynamic_cast<TCtrlIOUnitBrowseData*>(ctrl->GetSelectedObject());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->GetUnit(), made.GetUnit());
    EXPECT_EQ(selected->RowKind, TCtrlIOUnitBrowseData::rkUnit);
}

TEST_F(IOUnitBrowseTest, PartsMenuHoldsOnlyTypesPassingTheItemFilter)
{
    auto* ctrl = OpenBrowser(B::bmUnitList, device->AsBO());
    QMenu menu;
    // A null list and an empty list differ: with null the menu offers the one type of the part
    // filter, with an empty list nothing. Each call replaces the earlier entries, so the same menu
    // can be filled again and again.
    ctrl->BuildTreeMenu(&menu, {}, {}, nullptr);
    EXPECT_EQ(menu.actions().size(), 1);
    Bo_ns::TObjectsList empty;
    ctrl->BuildTreeMenu(&menu, {}, {}, &empty);
    EXPECT_TRUE(menu.actions().isEmpty());
    // The core's item status is 1: the default filter (bit 0) lets it not pass, bit 1 does.
    Bo_ns::TObjectsList cores;
    cores.Add(Bo_ns::TListObject(qint32(PartType("PT_SEED_CORE")), QString()));
    ctrl->BuildTreeMenu(&menu, {}, {}, &cores);
    EXPECT_TRUE(menu.actions().isEmpty());
    // The list stays the same and only the item filter changes, so the entry that now appears is
    // due to the filter.
    ctrl->SetItemFilter(2);
    ctrl->BuildTreeMenu(&menu, {}, {}, &cores);
    EXPECT_EQ(menu.actions().size(), 1);
}

TEST_F(IOUnitBrowseTest, ScreenshotOfAUnitWithItsPortsAndSignals)
{
    if (!CanTakePicture())
        GTEST_SKIP() << "needs an X server";
    // Taken before a browser is opened, as the picture to compare with. If it could not be
    // written, opening the file below fails the test.
    const QString empty = SavePicture(QStringLiteral("ioUnitBrowseEmpty.png"));
    TIOUnit* box = Unit(5, "PT_SEED_XCHG_OLD", QStringLiteral("Exchange"));
    ASSERT_NE(box, nullptr);
    OpenBrowser(B::bmUnit, box->AsBO(), kSignals);
    // The picture shows only expanded rows, whereas Outline counts collapsed ones too. The seven
    // rows are the unit, its two ports and their four signals.
    view.expandAll();
    ASSERT_EQ(Outline().size(), 7);
    const QString path = SavePicture(QStringLiteral("ioUnitBrowseUnit.png"));
    ASSERT_FALSE(path.isEmpty());
    QFile before(empty);
    QFile after(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly) && after.open(QIODevice::ReadOnly));
    // Compares the bytes of the two files: a view that painted nothing would give the same picture
    // twice.
    EXPECT_NE(before.readAll(), after.readAll());
}

} // namespace
