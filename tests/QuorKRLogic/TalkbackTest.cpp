// The talkback matrix over a seed project's talkback system: the grid's rows, columns and widths,
// the header texts, the member limit, the click parts of a cell and their undo steps, the row
// list actions, the source frames, and a screenshot of the grid.
#include "MixerCtrlFixture.h"

#include "AudioFrameHost.h"
#include "TQuorLogicFrame.h"
#include "TEditControllerTalkback.h"
#include "TKRCtrlFactory.h"
#include "TQuorEditCtrlInitTypeSingleLogicSingleAudio.h"

#include "StandardVisualizers.h"
#include "TGridVisualizer.h"
#include "TQuorGrid.h"
#include "VisualizerFactory.h"

#include "AudioID.h"
#include "GlobalData.h"
#include "LogicID.h"
#include "TalkbackMatrix.h"
#include "TalkbackMember.h"
#include "TalkbackSystem.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// SetUp points the talkback system at the fixture's device, Make fills the matrix and runs the
// controller on the grid, and the tests then read matrix entries and undo captions. Member indexes
// count from 0 while grid row and column 0 hold the names, so entry (0, 1) is shown in row 1,
// column 2.
class TalkbackCtrlTest : public MixerCtrlTest
{
protected:
    void SetUp() override
    {
        MixerCtrlTest::SetUp();
        // The factory is set before a controller is made, because Paint needs a grid visualizer
        // from it. It stays set beyond this object, so TearDown clears it again.
        SetVisualizerFactory(&CreateStandardVisualizer);
        auto* global = dynamic_cast<TGlobalData*>(active->GetGlobalData());
        ASSERT_NE(global, nullptr);
        system = dynamic_cast<TTalkbackSystem*>(global->GetTalkbackSystem());
        ASSERT_NE(system, nullptr);
        matrix = system->GetTalkbackMatrix();
        // The device is stored by its ID. The check after it makes sure that this ID leads back to
        // the same device, which also sets the size limit of the matrix.
        system->SetPropUInt32(QStringLiteral("MatrixDeviceID"), device->GetID());
        ASSERT_EQ(system->GetMatrixDevice(), static_cast<IBaseDevice*>(device));
        // A fixed font, pixel size and grid size keep the painted layout independent of the
        // desktop's defaults.
        QFont font("DejaVu Sans");
        font.setPixelSize(11);
        grid.setFont(font);
        grid.resize(560, 200);
    }
    void TearDown() override
    {
        // The controller goes first, while the grid, the factory and the base fixture's objects it
        // works on still exist.
        talkback.reset();
        SetVisualizerFactory({});
        MixerCtrlTest::TearDown();
    }
    // Members named "Studio 1" ... in the matrix, then the controller on the grid over them.
    void Make(quint32 members, int dpi = 96, TQuorEditCtrlBaseInit* init = nullptr)
    {
        for (quint32 i = 0; i < members; ++i) {
            TTalkbackMember* member = matrix->AddMember();
            ASSERT_NE(member, nullptr);
            member->GetLabelValue()->SetText(QStringLiteral("Studio %1").arg(i + 1));
        }
        // This record is used when the caller gives none. It is local to Make, so the controller
        // may use it only until Make returns; a record from the caller gets the fixture's grid as
        // its control.
        TQuorEditCtrlBaseInit plain;
        plain.Control = &grid;
        if (init)
            init->Control = &grid;
        talkback = std::make_unique<TEditControllerTalkback>(nullptr, init ? init : &plain, dpi);
        Run(*talkback, matrix->GetMembers());
    }
    QString Cell(int row, int column)
    {
        return talkback->GetCellText(talkback->GetObject(nullptr, uint32_t(row)), column);
    }
    quint8 Entry(quint32 source, quint32 destination) { return matrix->GetEntry(source, destination); }
    void Select(uint32_t row)
    {
        // Clearing first leaves exactly one row selected, which the row list actions rely on.
        talkback->ClearSelection(false);
        talkback->SelectByIndex(row);
    }
    void Trigger(int id)
    {
        talkback->GetActionList();
        talkback->GetAction(id)->trigger();
    }
    // Paints the grid once, so that the cells register their click areas.
    std::vector<TQuorActionDef> Paint()
    {
        // Rendering into an image runs the grid's painting without showing a window. The click
        // areas are copied out afterwards, and without a grid visualizer the result is an empty
        // list.
        QImage image(grid.size(), QImage::Format_ARGB32);
        grid.render(&image);
        auto* visualizer = dynamic_cast<TGridVisualizer*>(talkback->GetVisualizer());
        return visualizer ? visualizer->GetActionMgr().Actions() : std::vector<TQuorActionDef>();
    }

    TTalkbackSystem* system = nullptr;
    TTalkbackMatrix* matrix = nullptr;
    Quor_ctrls::TQuorGrid grid;
    std::unique_ptr<TEditControllerTalkback> talkback;
};

TEST_F(TalkbackCtrlTest, FactoryMakesTheMatrixUnderItsKind)
{
    TKRCtrlFactory factory;
    // The controller is made from its kind number alone and has to report the same number as its
    // type. It is given back through the factory and not deleted here.
    IQuorEditController* made = factory.CreateController(nullptr, 0x0112005A, nullptr);
    ASSERT_NE(made, nullptr);
    auto* controller = dynamic_cast<TEditControllerTalkback*>(made->GetSelf());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetControllerTypeID(), 0x0112005Au);
    EXPECT_EQ(controller->GetElementName(), QStringLiteral("Talkback"));
    factory.ReleaseController(nullptr, made);
}

TEST_F(TalkbackCtrlTest, ActionsKeepTheProgramsKeysAndCaptions)
{
    Make(1);
    struct TRow
    {
        int id;
        const char* key;
        const char* caption;
    } rows[] = {{1, "ECA_ADD_MEMBER", "Add"},
                {7, "ECA_DEL_MEMBER", "Remove"},
                {102, "ECA_SEL_AUDIO", "Select..."},
                {103, "ECA_SEL_LOGIC", "Select..."},
                {104, "ECA_LIST_NONE", "List all Destinations"},
                {105, "ECA_LIST_ALL", "List no Destinations"},
                {106, "ECA_UNASSIGNED", "List not assigned Destinations"}};
    // QObject keeps its children in the order they were added, so the direct children are the
    // actions in their registered order.
    QList<QAction*> actions =
        talkback->GetActionList()->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
    // The size is checked fatally because the loop below uses the action's index to read the
    // expected rows.
    ASSERT_EQ(actions.size(), int(std::size(rows)));
    for (int i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(rows[i].key);
        EXPECT_EQ(actions[i]->data().toInt(), rows[i].id);
        EXPECT_EQ(actions[i]->objectName(), QString::fromLatin1(rows[i].key));
        EXPECT_EQ(actions[i]->text(), QString::fromLatin1(rows[i].caption));
        EXPECT_TRUE(actions[i]->shortcut().isEmpty());
    }
}

TEST_F(TalkbackCtrlTest, GridHasOneRowAndColumnMoreThanMembersAndNamesThem)
{
    // Three members give a grid of 4 by 4: row 0 and column 0 carry the names, and the cells from
    // (1, 1) on belong to the matrix.
    Make(3);
    EXPECT_EQ(talkback->GetFlatCount(), 4u);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.ColCount(), 4);
    EXPECT_EQ(grid.ColWidth(0), 110);
    EXPECT_EQ(grid.ColWidth(3), 66);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Source \\ Destination"));
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Cell(i, 0), QStringLiteral("Studio %1").arg(i));
        EXPECT_EQ(Cell(0, i), QStringLiteral("Studio %1").arg(i));
        // On the diagonal a member would talk to itself; such a cell has no text.
        EXPECT_EQ(Cell(i, i), QString());
    }
    // The header row has an object, so that its texts can be asked for like those of other rows,
    // but it does not count as a real one.
    EXPECT_FALSE(talkback->IsRealObject(talkback->GetObject(nullptr, 0)));
    EXPECT_TRUE(talkback->IsRealObject(talkback->GetObject(nullptr, 1)));
}

TEST_F(TalkbackCtrlTest, ColumnWidthsFollowThePixelsPerInch)
{
    // The widths are 66 and 110 at 96 pixels per inch and scale with the resolution, halves
    // rounding up: at 120 the factor is 1.25, so 82.5 becomes 83 and 137.5 becomes 138.
    struct TCase
    {
        int dpi;
        int other;
        int first;
    } cases[] = {{96, 66, 110}, {144, 99, 165}, {120, 83, 138}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.dpi);
        TQuorEditCtrlBaseInit init;
        init.Control = &grid;
        // Making the controller is enough to set the widths; it is not run on any list here.
        TEditControllerTalkback controller(nullptr, &init, c.dpi);
        EXPECT_EQ(grid.DefaultColWidth, c.other);
        EXPECT_EQ(grid.ColWidth(0), c.first);
    }
}

TEST_F(TalkbackCtrlTest, AddStopsAtTheSystemsSize)
{
    // The size is the matrix device's.
    const quint32 limit = system->GetMaxTalkbackSize();
    ASSERT_GT(limit, 1u);
    // One member fewer than the limit, so the first add still succeeds and the second is refused.
    Make(limit - 1);
    ASSERT_TRUE(talkback->ExecuteAction(1, nullptr));
    EXPECT_EQ(matrix->GetMemberCount(), limit);
    // The grid has the header row on top of the members, hence one row more than the limit.
    EXPECT_EQ(grid.RowCount(), int(limit) + 1);
    EXPECT_FALSE(talkback->IsActionEnabled(1, nullptr));
    EXPECT_FALSE(talkback->ExecuteAction(1, nullptr));
    EXPECT_EQ(matrix->GetMemberCount(), limit);
    EXPECT_TRUE(StepCaptions().contains(QStringLiteral("Add Talkback"))) << StepCaptions().join('|').toStdString();
}

TEST_F(TalkbackCtrlTest, ClickPartsToggleTheCellAsOneStepEach)
{
    Make(2);
    // The destination of the priority part has a red-light logic.
    auto* redLight = dynamic_cast<TLogicID*>(matrix->GetMember(1)->GetPropObject(QStringLiteral("RedLightLogic"), true));
    ASSERT_NE(redLight, nullptr);
    redLight->SetValue(0x00010001);
    // The cases build on each other, so their order counts: the connection sets 0x01, the priority
    // adds 0x80 to make 0x81, and the list part adds 0x40 to make 0xC1.
    struct TCase
    {
        uint32_t part;
        const char* caption;
        quint8 after;
    } cases[] = {{TEditControllerTalkback::ccConnection, "Switch Talkback Connection", 0x01},
                 {TEditControllerTalkback::ccPriority, "Switch Talkback Priority", 0x81},
                 {TEditControllerTalkback::ccList, "Switch Talkback List Entry", 0xC1}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.caption);
        talkback->ClickCell(0, 1, c.part);
        EXPECT_EQ(Entry(0, 1), c.after);
        EXPECT_EQ(StepCaptions().last(), QString::fromLatin1(c.caption)) << StepCaptions().join('|').toStdString();
    }
    // Each direction has an entry of its own, so the clicks on source 0 to destination 1 leave the
    // way back untouched.
    EXPECT_EQ(Entry(1, 0), 0);
    EXPECT_FALSE(talkback->IsGUILocked());
}

TEST_F(TalkbackCtrlTest, PaintedCellsOfferThePartsTheirStateAllows)
{
    Make(2);
    talkback->ClickCell(0, 1, TEditControllerTalkback::ccConnection);
    // Row 1 (source 0): the connected cell to destination 1 offers the list part too.
    std::vector<TQuorActionDef> areas = Paint();
    // An area's ID holds the destination in its upper 16 bits and the source in its lower ones: (1
    // << 16) | 0 is source 0 to destination 1. The parameter is the part that a click there runs.
    auto parts = [&areas](uint32_t id) {
        std::vector<uint32_t> found;
        for (const TQuorActionDef& area : areas)
            if (area.Id == id)
                found.push_back(area.Parameter);
        return found;
    };
    EXPECT_EQ(parts((0u << 16) | 0u), std::vector<uint32_t>({0}));
    EXPECT_EQ(parts((1u << 16) | 0u), std::vector<uint32_t>({0, 2}));
    EXPECT_EQ(parts((0u << 16) | 1u), std::vector<uint32_t>({0}));
    // With a red-light logic on the destination the priority part shows as well.
    dynamic_cast<TLogicID*>(matrix->GetMember(1)->GetPropObject(QStringLiteral("RedLightLogic"), true))
        ->SetValue(0x00010001);
    // The areas are registered while painting, so the new part shows up only after another paint.
    areas = Paint();
    EXPECT_EQ(parts((1u << 16) | 0u), std::vector<uint32_t>({0, 1, 2}));
    // A click through the action manager runs the part.
    auto* visualizer = dynamic_cast<TGridVisualizer*>(talkback->GetVisualizer());
    // The click goes to the middle of the priority area and takes the entry from 0x01 to 0x81.
    // Should no area match, nothing is clicked and the check after the loop fails.
    for (const TQuorActionDef& area : areas)
        if (area.Id == ((1u << 16) | 0u) && area.Parameter == TEditControllerTalkback::ccPriority) {
            ASSERT_TRUE(visualizer->GetActionMgr().HandleClick(area.Area.center().x(), area.Area.center().y(), 1));
        }
    EXPECT_EQ(Entry(0, 1), 0x81);
}

TEST_F(TalkbackCtrlTest, RowListActionsWorkOnTheOneSelectedMember)
{
    Make(3);
    // Source 0 is connected to destinations 1 and 2, while its own diagonal entry stays
    // unconnected.
    for (quint32 d : {1u, 2u})
        talkback->ClickCell(0, d, TEditControllerTalkback::ccConnection);
    // Destination 2 is used by a talkback key as well.
    (*(*matrix->GetEntries())[0])[2] = ITalkbackMatrix::StateMatrixAndKey;
    // The three values are entries (0, 1), (0, 2) and (0, 0), and each case starts from what the
    // one before left. Action 105 adds 0x40 to 0x01, 0x02 and 0; action 104 takes it from the two
    // connected entries only; action 106 sets it on the keyed entry and leaves the plain one at
    // 0x01.
    struct TCase
    {
        int action;
        const char* caption;
        quint8 plain, keyed, unconnected;
    } cases[] = {{105, "List no Destinations", 0x41, 0x42, 0x40},
                 {104, "List allDestinations", 0x01, 0x02, 0x40},
                 {106, "List not assigned Destinations", 0x01, 0x42, 0x40}};
    // Row 1 is member 0, the source of the entries checked below.
    Select(1);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.caption);
        Trigger(c.action);
        EXPECT_EQ(Entry(0, 1), c.plain);
        EXPECT_EQ(Entry(0, 2), c.keyed);
        EXPECT_EQ(Entry(0, 0), c.unconnected);
        EXPECT_EQ(StepCaptions().last(), QString::fromLatin1(c.caption));
    }
    // The header row changes nothing.
    const QStringList before = StepCaptions();
    // With only the header row selected the action must neither change an entry nor leave an undo
    // step.
    Select(0);
    Trigger(105);
    EXPECT_EQ(StepCaptions(), before);
    EXPECT_EQ(Entry(0, 1), 0x01);
}

TEST_F(TalkbackCtrlTest, SelectAimsTheFramesAtTheMembersSourceAndRedLight)
{
    TAudioFrameHost host;
    TQuorAudioFrm& audio = *host.frame;
    TQuorLogicFrame logic;
    // Two separate link objects, so that a frame aimed with the other one's link would be noticed.
    QObject audioLink, logicLink;
    TQuorEditCtrlInitTypeSingleLogicSingleAudio init;
    init.AudioFrame = &audio;
    init.LogicFrame = &logic;
    init.AudioLink = &audioLink;
    init.LogicLink = &logicLink;
    Make(2, 96, &init);
    // The header row is no member.
    Select(0);
    Trigger(102);
    EXPECT_FALSE(host.IsShown());
    EXPECT_EQ(audio.GetModeFlags(), 0u) << "never aimed";
    // Row 2 is the second member, which has index 1 in the matrix.
    Select(2);
    // Action 102 opens the audio frame on the member's source and action 103 the logic frame on
    // its red-light logic.
    Trigger(102);
    Trigger(103);
    TTalkbackMember* member = matrix->GetMember(1);
    EXPECT_EQ(audio.GetEditID(), dynamic_cast<TAudioID*>(member->GetPropObject(QStringLiteral("Source"), true)));
    EXPECT_EQ(logic.GetEditID(), static_cast<ILogicID*>(dynamic_cast<TLogicID*>(
                                     member->GetPropObject(QStringLiteral("RedLightLogic"), true))));
    EXPECT_EQ(audio.GetTarget(), &audioLink);
    EXPECT_EQ(logic.GetTarget(), &logicLink);
    EXPECT_EQ(audio.GetDeviceNumber(), int(device->GetID()));
    EXPECT_EQ(logic.GetDeviceNumber(), device->GetID());
    EXPECT_TRUE(host.IsShown() && logic.isVisible());
}

TEST_F(TalkbackCtrlTest, ScreenshotShowsTheGridOfASeedProject)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X server";
    TQuorEditCtrlBaseInit empty;
    // The blank grid has the same font and size, so a difference between the pictures comes from
    // the content.
    Quor_ctrls::TQuorGrid blank;
    blank.setFont(grid.font());
    blank.resize(grid.size());
    Make(4);
    dynamic_cast<TLogicID*>(matrix->GetMember(2)->GetPropObject(QStringLiteral("RedLightLogic"), true))
        ->SetValue(0x00010001);
    // The pairs are source and destination.
    for (auto [s, d] : {std::pair{0u, 1u}, {0u, 2u}, {1u, 0u}, {2u, 3u}, {3u, 2u}})
        talkback->ClickCell(s, d, TEditControllerTalkback::ccConnection);
    // The priority part needs a red-light logic on the destination, which member 2 was given
    // above.
    talkback->ClickCell(0, 2, TEditControllerTalkback::ccPriority);
    talkback->ClickCell(3, 2, TEditControllerTalkback::ccList);
    grid.show();
    blank.show();
    // Both grids get their show and paint events before they are grabbed.
    QCoreApplication::processEvents();
    const QImage shot = grid.grab().toImage();
    EXPECT_NE(shot, blank.grab().toImage());
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("talkback_grid.png"));
    ASSERT_TRUE(shot.save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
}

} // namespace
