// The hardware-parts browser over the seed database's lists, read through its view's model.
#include "TCtrlHWPartsTree.h"

#include "ControllerViewFixture.h"

#include "RegisterCtrlTypes.h"
#include "TCtrlHWPartData.h"
#include "TQuorUnitDragCtrlObj.h"

#include "CapturedEngineLog.h"
#include "EditControllerTrace.h"

#include "IHWPartInfo.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

using Bo_ns::IQuorEditObject;
using krlogictest::TRegisteredAction;

// Drives the parts tree through a real item view and checks what reaches the view's model, the
// tree's own records, its filter, its thumbnails and its drag object. OpenTree attaches a new tree
// to the shared view and brings it into edit mode with a context; the tests then act on the
// returned pointer. The tree starts with the connectable-only filter on, so tests that need
// visible parts switch it off first. Hiding and thumbnails both come after the fill: Hidden runs
// the event loop before it looks, and RenderAll takes the place of the timer.
class HWPartsTreeTest : public krlogictest::ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture<>::SetUp();
        RegisterCtrlTypes();
    }
    // The fixture's controller member owns the tree. The returned pointer is only borrowed and
    // ends with the next OpenTree call or whenever that member is reset.
    TCtrlHWPartsTree* OpenTree(const QString& root = QStringLiteral("HWTREE_ROOT_SEED"))
    {
        // The old controller has to go before the new one is built on the same view. The
        // assignment further down would destroy it only after the new tree was constructed, so two
        // would share the view for a while.
        controller.reset();
        TCtrlHWPartsTreeInit init;
        init.Control = &view;
        init.FilterText = root;
        auto made = std::make_unique<TCtrlHWPartsTree>(&container, &init);
        TCtrlHWPartsTree* raw = made.get();
        controller = std::move(made);
        raw->Initialize();
        raw->SetEditMode(cmEdit);
        raw->SetContext(active, true, nullptr);
        return raw;
    }
    // The part info is looked up by type alone, so the mode does not affect it.
    // Candidate("PT_SEED_CORE", 1) therefore differs from the tree's own core record, which has
    // mode 0, in the mode only.
    Krd_ns::TPartIDModeID Candidate(const char* name, quint32 mode = 0)
    {
        return {PartType(name), mode, db->GetPartInfo(PartType(name))};
    }
    QModelIndex Index(int row, const QModelIndex& parent = {}) { return view.model()->index(row, 0, parent); }
    // The view applies the filter after the refresh, from the event loop.
    bool Hidden(int row, const QModelIndex& parent = {})
    {
        QCoreApplication::processEvents();
        return view.isRowHidden(row, parent);
    }
    // Renders every waiting thumbnail as the timer would, tick by tick.
    void RenderAll(TCtrlHWPartsTree* tree)
    {
        // The limit of 20 ticks ends the loop even if the timer never stops, so such an error
        // shows up in a later expectation and not as a hanging test. The seed tree has four parts,
        // well below the limit.
        for (int tick = 0; tick < 20 && tree->IsRenderTimerActive(); ++tick)
            tree->RenderNextThumbnail();
    }
};

TEST_F(HWPartsTreeTest, RowsAndCellsComeFromTheSeedListsGroupsFirstAsListed)
{
    auto* tree = OpenTree();
    tree->SetCompatibleOnly(false);
    EXPECT_EQ(Column(0), (QStringList{QStringLiteral("Seed modules"), QStringLiteral("Seed Core"),
                                      QStringLiteral("Seed IO Box")}));
    const QModelIndex group = Index(0);
    EXPECT_EQ(Column(0, group),
              (QStringList{QStringLiteral("Seed Fader Module"), QStringLiteral("Seed Painter Module")}));
    EXPECT_EQ(RowCount(Index(1)), 0); // a part has no children

    // The records: the group by its list name, the parts by type, default mode and item status.
    auto* groupData = dynamic_cast<TCtrlHWPartData*>(tree->GetObject(nullptr, 0));
    ASSERT_NE(groupData, nullptr);
    EXPECT_FALSE(groupData->IsPart());
    // The record keeps the list's key, while the cell shows the readable text "Seed modules".
    EXPECT_EQ(groupData->Name, QStringLiteral("HWTREE_SEED_MODULES"));
    EXPECT_EQ(groupData->TypeID, 0u);
    // Flat order: the group, its two parts, then the root's parts.
    auto* core = dynamic_cast<TCtrlHWPartData*>(tree->GetObject(nullptr, 3));
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->TypeID, PartType("PT_SEED_CORE"));
    EXPECT_EQ(core->PartInfo, db->GetPartInfo(PartType("PT_SEED_CORE")));
    EXPECT_EQ(core->ModeID, 0u);
    EXPECT_EQ(core->ItemStatus, 1u); // the seed core's "ITEMSTATUS"
    // With a parent given, the index counts that parent's children: 0 is the fader module here,
    // which is flat index 1 under the null parent.
    auto* fader = dynamic_cast<TCtrlHWPartData*>(tree->GetObject(groupData, 0));
    ASSERT_NE(fader, nullptr);
    // A part's path key is the path hash of the entry it sits under, here the group at flat index
    // 0. The core sits directly under the root, so its key must differ.
    EXPECT_EQ(fader->PathKey, tree->GetObjectPathHash(tree->GetListEntry(0, nullptr)));
    EXPECT_NE(fader->PathKey, core->PathKey);

    // Every part is offered once, in fill order, also after a refill.
    const auto types = [tree] {
        std::vector<quint32> out;
        for (const Krd_ns::TPartIDModeID& c : tree->GetPartCandidates())
            out.push_back(c.TypeID);
        // Sorting both sides makes the comparison independent of order, yet a part offered twice
        // still fails because the vector keeps duplicates.
        std::sort(out.begin(), out.end());
        return out;
    };
    std::vector<quint32> expected{PartType("PT_SEED_CORE"), PartType("PT_SEED_IO_BOX"),
                                  PartType("PT_SEED_FADER_MODULE"), PartType("PT_SEED_PAINTER_MODULE")};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(types(), expected);
    // A refill must replace the candidates; appending them to the old ones would give eight types
    // where four are expected.
    tree->UpdateObjectsList();
    EXPECT_EQ(types(), expected);
}

TEST_F(HWPartsTreeTest, AnotherRootListRebuildsAndTheSameOneChangesNothing)
{
    auto* tree = OpenTree();
    tree->SetCompatibleOnly(false);
    // The result tells whether the text changed: OpenTree already set this root, so the same name
    // gives false.
    EXPECT_FALSE(tree->SetFilterText(QStringLiteral("HWTREE_ROOT_SEED")));
    EXPECT_TRUE(tree->SetFilterText(QStringLiteral("HWTREE_SEED_MODULES")));
    EXPECT_EQ(tree->GetFilterText(), QStringLiteral("HWTREE_SEED_MODULES"));
    // The former group list is now the root itself, so its two parts stand at the top level
    // without a group row.
    EXPECT_EQ(Column(0), (QStringList{QStringLiteral("Seed Fader Module"), QStringLiteral("Seed Painter Module")}));
    // Switched off, the text is kept for the next fill; a list the database lacks gives no rows.
    tree->SetEditMode(cmOff);
    EXPECT_TRUE(tree->SetFilterText(QStringLiteral("NO_SUCH_LIST")));
    EXPECT_EQ(tree->GetFilterText(), QStringLiteral("NO_SUCH_LIST"));
    tree->SetEditMode(cmEdit);
    tree->UpdateObjectsList();
    EXPECT_EQ(RowCount(), 0);
    // The parts of the previous root must leave the candidates together with their rows.
    EXPECT_TRUE(tree->GetPartCandidates().empty());
}

TEST_F(HWPartsTreeTest, RegistersItsThreeFilterActions)
{
    OpenTree();
    const std::vector<TRegisteredAction> actions = Actions();
    const std::vector<TRegisteredAction> expected{
        {100, QStringLiteral("ECA_GRP_FLTR_SHOWALL"), QStringLiteral("Show all"), QString()},
        {101, QStringLiteral("ECA_GRP_FLTR_COMPAT"), QStringLiteral("Show only connectable to context"), QString()},
        {102, QStringLiteral("ECA_INCLD_DESCR_ONOFF"), QStringLiteral("Show descriptions"), QString()},
    };
    // Each action is searched for on its own, so neither the order of registration nor further
    // actions of the controller matter.
    for (const TRegisteredAction& action : expected)
        EXPECT_NE(std::find(actions.begin(), actions.end(), action), actions.end()) << action;
    EXPECT_EQ(controller->GetControllerTypeID(), 0x01120050u);
}

TEST_F(HWPartsTreeTest, TheFilterActionsSwitchByTheirCheckedState)
{
    auto* tree = OpenTree();
    // The table below is worked out from this starting state, with both switches on.
    ASSERT_TRUE(tree->GetCompatibleOnly());
    ASSERT_TRUE(tree->GetShowDescriptions());
    struct Step
    {
        TQuorEditControllerAction action;
        bool compatibleOnly;
        bool descriptions;
    };
    // Each click flips the item's check: "Show all" checked shows all, and so on.
    const Step steps[] = {{100, false, true}, {100, true, true}, {101, false, true}, {101, true, true},
                          {102, true, false}, {102, true, true}};
    // All steps run on one tree, so each starts from the state the previous one left. "Show all"
    // (100) starts unchecked: its first click checks it and turns the filter off, its second turns
    // it on again. 101 and 102 start checked, so their first click switches them off.
    for (const Step& step : steps) {
        ASSERT_TRUE(Trigger(step.action)) << step.action;
        EXPECT_EQ(tree->GetCompatibleOnly(), step.compatibleOnly) << step.action;
        EXPECT_EQ(tree->GetShowDescriptions(), step.descriptions) << step.action;
    }
}

TEST_F(HWPartsTreeTest, OnlyConnectableShowsTheCompatiblePartsAndNothingWithoutAny)
{
    auto* tree = OpenTree();
    {
        CapturedEngineLog log(&EditControllerTrace::SetEngine, 0x3FFFFF0F);
        // No compatible parts have been set yet, and the message is expected from this refresh, so
        // the capture must already be running.
        tree->UpdateObjectsList();
        // The filter hides rows in the view but leaves them in the model: the count stays 3
        // although every row is hidden.
        ASSERT_EQ(RowCount(), 3);
        for (int row = 0; row < 3; ++row)
            EXPECT_TRUE(Hidden(row)) << row;
        EXPECT_TRUE(log.has(QStringLiteral("TCtrlHWPartsTree -> NO Compat parts."))) << qPrintable(log.lines().join(u'\n'));
    }
    struct Row
    {
        const char* what;
        Krd_ns::TPartIDModeIDList compatible;
        std::vector<bool> hidden; // group, core, IO box
    };
    // The view hides a group none of whose parts is shown.
    const Row rows[] = {
        {"the core", {Candidate("PT_SEED_CORE")}, {true, false, true}},
        {"the core in another mode", {Candidate("PT_SEED_CORE", 1)}, {true, true, true}},
        {"the core listed twice", {Candidate("PT_SEED_CORE"), Candidate("PT_SEED_CORE")}, {true, true, true}},
        {"core and box", {Candidate("PT_SEED_IO_BOX"), Candidate("PT_SEED_CORE")}, {true, false, false}},
        {"a module of the group", {Candidate("PT_SEED_FADER_MODULE")}, {false, true, true}},
    };
    // Both type and mode have to match, so the core in mode 1 leaves everything hidden, and so
    // does the core listed twice. The order of the list does not matter: the box is named before
    // the core and both are shown.
    for (const Row& row : rows) {
        // Each call replaces the list before it; otherwise the core of the first row would still
        // be visible in the last.
        tree->SetCompatibleParts(row.compatible);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Hidden(i), row.hidden[size_t(i)]) << row.what << " row " << i;
    }
    // With the filter off, even an empty list of compatible parts hides nothing, the reverse of
    // the first block.
    tree->SetCompatibleOnly(false);
    tree->SetCompatibleParts({});
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(Hidden(row)) << row;
}

TEST_F(HWPartsTreeTest, RowHeightsFollowDescriptionsAndThumbnails)
{
    auto* tree = OpenTree();
    tree->SetCompatibleOnly(false);
    // By flat index: a refresh makes the entries anew.
    enum { group = 0, fader = 1, core = 3, box = 4 };
    const auto height = [tree](uint32_t flat) {
        // Starting at -1 makes a height the tree did not fill in show up as a failure.
        int h = -1;
        tree->MeasureRowHeight(tree->GetObject(nullptr, flat), h);
        return h;
    };
    // The view asked for every part's picture: while they wait, part rows are as high as one.
    EXPECT_EQ(height(core), 120);
    // A group has neither picture nor description, so it keeps one text line of 18 in all the
    // states checked here; two lines make the 36 of a described part.
    EXPECT_EQ(height(group), 18);
    RenderAll(tree);
    // The core and the box have no view, so no picture: a text row, two lines with descriptions.
    EXPECT_EQ(height(core), 36);
    EXPECT_EQ(height(box), 36);
    EXPECT_EQ(height(fader), 120);
    tree->SetShowDescriptions(false);
    EXPECT_EQ(height(core), 18);
    // The picture's 120 is more than either text height, so switching descriptions off changes
    // only the rows without a picture.
    EXPECT_EQ(height(fader), 120);
    EXPECT_EQ(height(group), 18);
}

TEST_F(HWPartsTreeTest, WithDescriptionsPartCellsAreDrawnByTheBrowserAndOthersByTheView)
{
    auto* tree = OpenTree();
    tree->SetCompatibleOnly(false);
    EXPECT_EQ(view.iconSize(), QSize(60, 120));
    struct Row
    {
        const char* what;
        uint32_t flat;
        bool descriptions;
        bool browserDraws;
    };
    const Row rows[] = {{"a part", 3, true, true}, {"a group", 0, true, false}, {"descriptions off", 3, false, false}};
    for (const Row& row : rows) {
        tree->SetShowDescriptions(row.descriptions);
        QImage cell(200, 36, QImage::Format_ARGB32_Premultiplied);
        cell.fill(Qt::white);
        // QImage shares its pixels until one copy is written to, so this copy stays white while
        // the painter changes the cell.
        const QImage blank = cell;
        // The flag goes in as true, and the browser clears it only when it has drawn the cell
        // itself.
        bool defaultDraw = true;
        {
            // The inner block ends the painter before the image is compared, so that all drawing
            // is finished by then.
            QPainter canvas(&cell);
            canvas.setFont(view.font());
            tree->DrawCell(tree->GetObject(nullptr, row.flat), row.flat, canvas, 0, QString(), cell.rect(),
                           defaultDraw);
        }
        EXPECT_EQ(defaultDraw, !row.browserDraws) << row.what;
        // Where the view is to draw, the browser must also leave the canvas untouched; the flag
        // alone would not show that.
        EXPECT_EQ(cell != blank, row.browserDraws) << row.what;
    }
}

TEST_F(HWPartsTreeTest, OneThumbnailPerPartTypeRenderedOnceAndNoneWithoutAView)
{
    auto* tree = OpenTree();
    const quint32 fader = PartType("PT_SEED_FADER_MODULE");
    const quint32 painter = PartType("PT_SEED_PAINTER_MODULE");
    const quint32 core = PartType("PT_SEED_CORE");
    // Here -1 means "not made yet": asking for the index is itself a request that queues the part
    // and leaves the timer running.
    EXPECT_EQ(tree->GetPartImageIndex(fader), -1);
    EXPECT_TRUE(tree->IsRenderTimerActive());
    // Asked again while waiting: queued once.
    EXPECT_EQ(tree->GetPartImageIndex(fader), -1);
    tree->RequestThumbnail(painter);
    tree->RequestThumbnail(core);
    RenderAll(tree);
    EXPECT_FALSE(tree->IsRenderTimerActive());
    // Three types were requested, but the core adds no entry to the list. The indices follow the
    // order of the requests, fader 0 and painter 1.
    ASSERT_EQ(tree->Thumbnails().size(), 2u);
    const int faderIndex = tree->GetPartImageIndex(fader);
    const int painterIndex = tree->GetPartImageIndex(painter);
    EXPECT_EQ(faderIndex, 0);
    EXPECT_EQ(painterIndex, 1);
    QImage blank(60, 120, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::white);
    for (const QIcon& icon : tree->Thumbnails()) {
        // QImage treats images of different formats as unequal, so without the conversion an empty
        // picture could pass the comparison below.
        const QImage image = icon.pixmap(QSize(60, 120)).toImage().convertToFormat(blank.format());
        EXPECT_EQ(image.size(), QSize(60, 120));
        EXPECT_NE(image, blank); // something was drawn
    }
    // The core has no view: no picture, and it is not asked for again.
    EXPECT_EQ(tree->GetPartImageIndex(core), -1);
    EXPECT_FALSE(tree->IsRenderTimerActive());
    EXPECT_EQ(tree->Thumbnails().size(), 2u);
}

// The pictures are made after the rows are shown, one by timer tick: each row shows its picture
// once made, and the part the user picked meanwhile stays picked.
TEST_F(HWPartsTreeTest, APictureMadeAfterItsRowWasShownAppearsAndThePickedPartStaysPicked)
{
    auto* tree = OpenTree();
    tree->SetCompatibleOnly(false);
    view.expandAll();
    // The rows have to be shown before any picture exists, otherwise the test would not cover the
    // later update.
    QCoreApplication::processEvents();
    const QModelIndex group = Index(0);
    const QModelIndex fader = Index(0, group);
    const QModelIndex painter = Index(1, group);
    ASSERT_EQ(fader.data().toString(), QStringLiteral("Seed Fader Module"));
    EXPECT_TRUE(fader.data(Qt::DecorationRole).isNull());
    view.selectionModel()->select(painter, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCoreApplication::processEvents();
    // This pointer is used only until the pictures are made. A refresh creates new entries, so the
    // selection is fetched again afterwards and compared by name.
    IQuorEditObject* picked = tree->GetSelectedObject();
    ASSERT_NE(picked, nullptr);
    ASSERT_EQ(picked->GetName(), QStringLiteral("Seed Painter Module"));
    ASSERT_TRUE(tree->IsRenderTimerActive());
    RenderAll(tree);
    QCoreApplication::processEvents();
    // The indices are taken from the model again, because those fetched before rendering may no
    // longer be valid after a refresh.
    EXPECT_FALSE(Index(0, Index(0)).data(Qt::DecorationRole).isNull());
    EXPECT_FALSE(Index(1, Index(0)).data(Qt::DecorationRole).isNull());
    ASSERT_NE(tree->GetSelectedObject(), nullptr);
    EXPECT_EQ(tree->GetSelectedObject()->GetName(), QStringLiteral("Seed Painter Module"));
    // The view's own selection is checked as well, since the tree could still report the part
    // while the row had lost its mark.
    EXPECT_TRUE(view.selectionModel()->isRowSelected(1, Index(0)));
}

TEST_F(HWPartsTreeTest, DraggingAPartStartsAUnitDragWithItsPartModeAndPicture)
{
    auto* tree = OpenTree();
    tree->SetCompatibleOnly(false);
    tree->RequestThumbnail(PartType("PT_SEED_FADER_MODULE"));
    RenderAll(tree);
    TQuorEditCtrlDragObject* made = nullptr;
    ASSERT_TRUE(tree->CreateDragObject(&view, made));
    // The caller owns the object that comes back through the out parameter. Taking it over at once
    // frees it even when a later assertion leaves the test.
    std::unique_ptr<TQuorEditCtrlDragObject> owned(made);
    auto* drag = dynamic_cast<Krd_ns::TQuorUnitDragCtrlObj*>(made);
    ASSERT_NE(drag, nullptr);

    // A group cannot be dragged out.
    SelectRows({0});
    EXPECT_FALSE(Enabled(TCtrlHWPartsTree::kActionDragOut));
    // The start is called although the action is disabled, to show that a selected group leaves
    // the drag object without a part.
    tree->DoDragStart(drag);
    EXPECT_EQ(drag->FPartInfo, nullptr);

    // The fader module (first child of the group) has a picture, the core none.
    ASSERT_TRUE(tree->SelectByIndex(1));
    EXPECT_TRUE(Enabled(TCtrlHWPartsTree::kActionDragOut));
    // Values other than the expected ones go in first, so that the reset can be seen: unit 4 and
    // item 5 become 0 and item index 7 becomes -1, while device 2 must be kept.
    drag->GetTargetIdent().Unit = 4;
    drag->GetTargetIdent().Item = 5;
    drag->GetTargetIdent().Device = 2;
    drag->FItemIndex = 7;
    tree->DoDragStart(drag);
    EXPECT_EQ(drag->FPartInfo, db->GetPartInfo(PartType("PT_SEED_FADER_MODULE")));
    EXPECT_EQ(drag->FModeID, 0u);
    EXPECT_EQ(drag->GetTargetIdent().Unit, 0);
    EXPECT_EQ(drag->GetTargetIdent().Item, 0);
    EXPECT_EQ(drag->GetTargetIdent().Device, 2);
    EXPECT_EQ(drag->FItemIndex, -1);
    ASSERT_NE(drag->GetDragImages(), nullptr);
    EXPECT_EQ(drag->GetDragImages()->size(), 1u);

    ASSERT_TRUE(tree->SelectByIndex(3));
    // The same drag object is used again, so the fader's picture has to be removed and not carried
    // over to the core.
    tree->DoDragStart(drag);
    EXPECT_EQ(drag->FPartInfo, db->GetPartInfo(PartType("PT_SEED_CORE")));
    EXPECT_EQ(drag->GetDragImages(), nullptr);
}

TEST_F(HWPartsTreeTest, ScreenshotOfThePartsBrowserWithThumbnails)
{
    if (!CanTakePicture())
        GTEST_SKIP() << "needs an X server";
    auto* tree = OpenTree();
    tree->SetCompatibleOnly(false);
    for (quint32 type : {PartType("PT_SEED_FADER_MODULE"), PartType("PT_SEED_PAINTER_MODULE"),
                         PartType("PT_SEED_CORE"), PartType("PT_SEED_IO_BOX")})
        tree->RequestThumbnail(type);
    // The pictures must be finished before the screenshot, because no timer tick is awaited here.
    RenderAll(tree);
    view.expandAll();
    view.resize(360, 560);
    // Only the saving is checked; what the picture shows is not compared with anything.
    EXPECT_FALSE(SavePicture(QStringLiteral("hwPartsBrowser.png")).isEmpty());
}

} // namespace
