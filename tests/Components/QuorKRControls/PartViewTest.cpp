// Part views in the unit painter: the commands of a view from a hand-made database, their order,
// conditions, the embedding of sub-parts with offsets and hidden sub-parts, the controls, the
// dump of the port index and a missing view.
#include "TQuorUnitPainter.h"

#include "HWInfoDB.h"
#include "HWInfoRoot.h"
#include "HWTestObjects.h"
#include "IHWInfo.h"
#include "IHWPartCombi.h"
#include "IHWPartInfo.h"
#include "IQuorPropertyManager.h"
#include "PainterTestSupport.h"
#include "TestSupport.h"
#include "XMLImport.h"

#include <gtest/gtest.h>

using namespace Krd_ns;
using namespace hwtest;

namespace {

// Two parts, written by hand: a sub-part (11) with a rectangle and a key, and a main part (10)
// holding it twice. The main view has a line, a Sens embedding sub-part 1, a Rect embedding the
// hidden sub-part 2, a Rect embedding sub-part 1 again, a Rect whose condition is false, and
// a key, two encoders (one of style 100) and a display. Bit 31 of a view's options shows its controls.
const char* const kParts = R"(<PARTLIST>
  <PART typeid="11" name="Sub" defaultlabel="S">
    <KEY ID="1" type="0" text="S1" Pos="20,30"/>
    <VIEW ID="1" NAME="Front" boundingbox="200;100" Options="$80000000">
      <DRAW Type="2" X1="10" Y1="10" X2="50" Y2="50"/>
    </VIEW>
    <PARTMODE ID="0" NAME="Only" ACTIVEFCTBLOCKS="0"/>
  </PART>
  <PART typeid="10" name="Main" defaultlabel="M">
    <SUBPART ID="1" type="11" Label="Left"/>
    <SUBPART ID="2" type="11" Label="Right"/>
    <KEY ID="1" type="0" text="M1" Pos="5,5"/>
    <ENCODER EncoderID="1" Style="100" Pos="0,0"/>
    <ENCODER EncoderID="2" Style="3" Pos="60,60"/>
    <DISPLAY DisplayID="0" type="0" Pos="0,80" Cols="8" Rows="1"/>
    <VIEW ID="1" NAME="Front" boundingbox="1000;500" Options="$80000000">
      <RELATION key="HIDDEN_SUBPARTS" terms="2"/>
      <DRAW Type="3" X1="0" Y1="0" X2="1000" Y2="0"/>
      <DRAW Type="1" PortID="1" embed="1" X1="100" Y1="200" X2="300" Y2="300"/>
      <DRAW Type="2" PortID="2" embed="1" X1="500" Y1="200" X2="700" Y2="300"/>
      <DRAW Type="2" PortID="1" embed="1" X1="400" Y1="0" X2="450" Y2="50"/>
      <DRAW Type="2" condition="0" X1="1" Y1="1" X2="2" Y2="2"/>
    </VIEW>
    <VIEW ID="2" NAME="Bare" boundingbox="10;10">
      <DRAW Type="2" X1="0" Y1="0" X2="10" Y2="10"/>
    </VIEW>
    <PARTMODE ID="0" NAME="Only" ACTIVEFCTBLOCKS="0"/>
  </PART>
  <PART typeid="12" name="Loop" defaultlabel="L">
    <SUBPART ID="1" type="12" Label="Itself"/>
    <VIEW ID="1" NAME="Front" boundingbox="10;10">
      <DRAW Type="1" PortID="1" embed="1" X1="1" Y1="0" X2="2" Y2="2"/>
    </VIEW>
    <PARTMODE ID="0" NAME="Only" ACTIVEFCTBLOCKS="0"/>
  </PART>
</PARTLIST>)";

class PainterPartView : public THWImportTest
{
protected:
    void SetUp() override
    {
        THWImportTest::SetUp();
        WriteFile(
            QStringLiteral("master.xml"),
            QStringLiteral("<XML><INFO Version=\"1\">Test</INFO>"
                           "<DEFINE type=\"PaintCmdParam\" Name=\"ConCircleWidth\" Value=\"150\"/>%1</XML>")
                .arg(QString::fromLatin1(kParts)));
        TXMLImport import(root, dir.path());
        import.Import();
        main = db->GetPartInfo(10);
        ASSERT_TRUE(main);
        // The first sub-part's controls start at key port 10.
        Hwinfo_ns::IHWPartCombi* left = db->GetPartCombi(main, 1, main->GetDefaultFctBlockBits());
        ASSERT_TRUE(left);
        left->GetHWInfo()->GetPropertyManager()->SetPropUInt32(QStringLiteral("KeyOffset"), 10);
        painter = std::make_unique<TQuorUnitPainter>();
        painter->SetDataBase(db.get());
    }
    void TearDown() override
    {
        painter.reset();
        THWImportTest::TearDown();
    }
    QStringList Commands() { return StoredCommands(*painter); }

    Hwinfo_ns::IHWPartInfo* main = nullptr;
    std::unique_ptr<TQuorUnitPainter> painter;
};

TEST_F(PainterPartView, BuildsCommandsEmbeddedSubPartsAndControlsInOrder)
{
    CapturedLog log;
    EXPECT_EQ(painter->GetConCircleWidth(), 150);
    ASSERT_TRUE(painter->SetPartView(main, false, QPoint(0, 0), 1.0f, 1));
    EXPECT_EQ(painter->GetViewSource(), 2);
    EXPECT_EQ(painter->GetDrawPartInfo(), main);
    EXPECT_EQ(painter->GetViewTypeID(), 1u);
    EXPECT_EQ(painter->GetExtent(), QRectF(0, 0, 1000, 500));
    // Worked out by hand from the fixture: database commands count 1, 2, 3 … with the sub-views
    // in place of their embedding command; the Sens stays, the Rect over a sub-part goes, the
    // Rect over the hidden sub-part stays; the false condition is not counted; controls are
    // 1000 + their running count, the encoder of style 100 left out; offsets are added.
    EXPECT_EQ(Commands(), (QStringList{
                              QStringLiteral("Line@1(0,0) 0.0"),
                              QStringLiteral("Rect@2(110,210) 0.0"),
                              QStringLiteral("Key@1003(120,230) 0.11"),
                              QStringLiteral("Sens@4(100,200) 0.1"),
                              QStringLiteral("Rect@5(500,200) 0.2"),
                              QStringLiteral("Rect@6(410,10) 0.0"),
                              QStringLiteral("Key@1007(420,30) 0.11"),
                              QStringLiteral("Key@1008(5,5) 0.1"),
                              QStringLiteral("Display@1009(0,80) 0.1"),
                              QStringLiteral("Encoder@1010(60,60) 0.3"),
                          }));
    const QString dump = QStringLiteral("DumpPaintCmdsMap - BEGIN, format: <unitd>.<itmid>:<len> ....\n"
                                        "0.0:3; 0.1:3; 0.2:1; 0.3:1; 0.11:2; \nDumpPaintCmdsMap - END");
    EXPECT_EQ(TPaintCmdStorage::DumpPaintCmdsMap(painter->MainStorage().ByPort), dump);
    EXPECT_TRUE(log.lines().join(u'\n').contains(QStringLiteral("0.0:3; 0.1:3; 0.2:1; 0.3:1; 0.11:2;")));
    EXPECT_TRUE(log.lines().join(u'\n').contains(QStringLiteral("UP::SetPartView - done.")));
    // Embedded commands know the command that embedded them.
    EXPECT_EQ(painter->MainStorage().Cmds[1].OwnerIdent, TUnitItemIdent(0, 1));
    EXPECT_EQ(painter->MainStorage().Cmds[0].Modified, 1);
    EXPECT_EQ(painter->MainStorage().Cmds[2].Modified, 0);
}

TEST_F(PainterPartView, AViewWithoutShowControlsHasOnlyItsCommands)
{
    ASSERT_TRUE(painter->SetPartView(main, false, QPoint(0, 0), 1.0f, 2));
    EXPECT_EQ(Commands(), QStringList{QStringLiteral("Rect@1(0,0) 0.0")});
}

TEST_F(PainterPartView, AMissingViewIsTracedAnsweredFalseAndStillShowsTheControls)
{
    CapturedLog log;
    painter->MainStorage().AddCmd(1, TPaintCmd(TPaintCmd::tmPort), true);
    EXPECT_FALSE(painter->SetPartView(main, false, QPoint(0, 0), 1.0f, 7));
    EXPECT_TRUE(log.lines().join(u'\n').contains(
        QStringLiteral("EmbedView - got NO view(7) for this part-type(10) name(Main)")));
    // The previous view's commands are gone; the part's controls are still added.
    EXPECT_EQ(Commands(),
              (QStringList{QStringLiteral("Key@1001(5,5) 0.1"), QStringLiteral("Display@1002(0,80) 0.1"),
                           QStringLiteral("Encoder@1003(60,60) 0.3")}));
    EXPECT_TRUE(painter->GetExtent().isNull());
}

TEST_F(PainterPartView, APartEmbeddingItselfStopsAtTheDepthLimit)
{
    CapturedLog log;
    ASSERT_TRUE(painter->SetPartView(db->GetPartInfo(12), false, QPoint(0, 0), 1.0f, 1));
    // One Sens per level: the outer one and one in each embedded level up to the limit.
    EXPECT_EQ(painter->MainStorage().Cmds.size(), size_t(TEmbedViewContext::kMaxDepth + 1));
    EXPECT_TRUE(log.lines().join(u'\n').contains(
        QStringLiteral("EmbedView - depth(16) reached, part-type(12) port(1) not embedded")));
    // The innermost Sens sits at the sum of the offsets of the levels above it.
    EXPECT_EQ(painter->MainStorage().Cmds.front().X1, float(TEmbedViewContext::kMaxDepth + 1));
}

TEST_F(PainterPartView, ClearingThePainterDropsViewAndDatabase)
{
    ASSERT_TRUE(painter->SetPartView(main, false, QPoint(0, 0), 1.0f, 1));
    painter->ClearPainter();
    EXPECT_EQ(painter->GetDataBase(), nullptr);
    EXPECT_TRUE(painter->MainStorage().Cmds.empty());
    EXPECT_EQ(painter->GetViewSource(), 1);
}

TEST_F(PainterPartView, NoPartClearsTheView)
{
    ASSERT_TRUE(painter->SetPartView(main, false, QPoint(0, 0), 1.0f, 1));
    EXPECT_FALSE(painter->SetPartView(nullptr, true, QPoint(0, 0), 1.0f, 0));
    EXPECT_EQ(painter->GetViewSource(), 1);
    EXPECT_TRUE(painter->MainStorage().Cmds.empty());
    EXPECT_EQ(painter->GetDrawPartInfo(), nullptr);
}

} // namespace

namespace {

TEST_F(PainterPartView, ZoomIsClampedAndSwitchesAutoFitOff)
{
    int modified = 0, autoFit = 0;
    painter->OnModified = [&](TQuorUnitPainter*) { ++modified; };
    painter->OnAutoFitChanged = [&](TQuorUnitPainter*) { ++autoFit; };
    const struct
    {
        float asked, zoom;
        bool modified;
    } rows[] = {{5.0f, 3.0f, true}, {0.001f, 0.01f, true}, {0.01f, 0.01f, false}, {1.5f, 1.5f, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.asked);
        const int before = modified;
        painter->SetZoom(row.asked);
        EXPECT_FLOAT_EQ(painter->GetZoom(), row.zoom);
        EXPECT_EQ(modified > before, row.modified);
    }
    EXPECT_EQ(autoFit, 1);
    EXPECT_FALSE(painter->GetFitToView());
    const int before = modified;
    painter->SetDeltaZoom(0);
    EXPECT_EQ(modified, before);
    painter->SetDeltaZoom(-0.5f);
    EXPECT_FLOAT_EQ(painter->GetZoom(), 1.0f);
}

// The main part's view is 1000 × 500 units; at screen scale 0.5 and zoom 1 it is 500 × 250 pixels.
TEST_F(PainterPartView, TheOriginIsClampedSoTheDiagramStaysInOrFillsTheClient)
{
    painter->SetScreenScale(0.5f);
    const struct
    {
        int width, height;
        QPoint asked, origin;
    } rows[] = {
        // Smaller than the client: never leaves it.
        {600, 300, {100, 20}, {100, 20}},
        {600, 300, {300, 200}, {200, 100}},
        {600, 300, {-40, -40}, {0, 0}},
        // Wider than the client: never shows empty space beside it.
        {400, 300, {-300, 0}, {-200, 0}},
        {400, 300, {100, 0}, {0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << " " << row.asked.x() << "," << row.asked.y());
        painter->resize(row.width, row.height);
        ASSERT_TRUE(painter->SetPartView(main, false, QPoint(7, 7), 1.0f, 1));
        painter->SetCenterViewOn(false);
        painter->DoPositionView(row.asked);
        EXPECT_EQ(painter->GetOrigin(), row.origin);
    }
}

TEST_F(PainterPartView, FittingAndCentringAgainstValuesWorkedOutByHand)
{
    painter->SetScreenScale(0.5f);
    painter->resize(700, 300);
    // Fitted: 700 / (1000 × 0.5) = 1.4 and 300 / (500 × 0.5) = 1.2, the smaller; centred:
    // ((700 / 0.6) − 1000) × 0.5 = 83.3 → 83 and ((300 / 0.6) − 500) × 0.5 = 0.
    ASSERT_TRUE(painter->SetPartView(main, true, QPoint(0, 0), 1.0f, 1));
    EXPECT_TRUE(painter->GetFitToView());
    EXPECT_FLOAT_EQ(painter->GetZoom(), 1.2f);
    EXPECT_EQ(painter->GetOrigin(), QPoint(83, 0));
    EXPECT_EQ(painter->GetViewPaintRect(), QRect(QPoint(49, 0), QPoint(649, 300)));
    // Nothing left to change.
    EXPECT_FALSE(painter->FitAndCenterView());
    painter->SetZoom(0.5f);
    EXPECT_TRUE(painter->FitAndCenterView());
    EXPECT_FLOAT_EQ(painter->GetZoom(), 1.2f);
}

TEST_F(PainterPartView, AnEmptyExtentIsNeitherFittedNorCentred)
{
    painter->resize(700, 300);
    EXPECT_FALSE(painter->FitAndCenterView());
    EXPECT_FLOAT_EQ(painter->GetZoom(), 1.0f);
    EXPECT_EQ(painter->FitZoom(0, 0), 1.0f);
}

} // namespace
