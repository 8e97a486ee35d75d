// The seed database's painter module in the unit painter: its frame, captions and the three
// strips embedded at its ports with their controls numbered after the module's own, the
// hidden fourth place, the false condition and the encoder of style 100 left out.
#include "TQuorUnitPainter.h"

#include "PainterTestSupport.h"
#include "SeedDatabaseFixture.h"
#include "TestSupport.h"

#include "IHWPartInfo.h"
#include "TUPCellAction.h"

#include <gtest/gtest.h>

using namespace Krd_ns;

namespace {

class SeedPainterModule : public krtest::SeedProjectTest
{
};

TEST_F(SeedPainterModule, BuildsTheModuleWithItsEmbeddedStripsAndControls)
{
    Hwinfo_ns::IHWPartInfo* module = db->GetPartInfo(125);
    ASSERT_TRUE(module);
    TQuorUnitPainter painter;
    painter.SetDataBase(db.get());
    // The data set's painter constants replace the built-in 200 and 0.
    EXPECT_EQ(painter.GetConCircleWidth(), 160);
    ASSERT_TRUE(painter.SetPartView(module, false, QPoint(0, 0), 1.0f, 1));
    EXPECT_EQ(painter.GetExtent(), QRectF(0, 0, 2000, 1900));
    // Worked out by hand from xml/part_paintermodule.xml: the module's frame and caption, then
    // each embedded part's drawing at its Sens command's corner ((50 + 400 n, 150) for strip n,
    // (1650, 150) for the master), its keys, display and encoder numbered after the parts before
    // it (a strip counts two keys, one display and two encoders), then its Sens. The style-100
    // encoder and the red Rect under a false condition are left out; the fourth place is
    // hidden, only its Sens stays.
    QStringList expected{QStringLiteral("Rect@1(0,0) 0.0"), QStringLiteral("Text@2(50,30) 0.0")};
    int order = 2;
    const auto add = [&](const char* kind, int place, int x, int y, int item) {
        expected << QStringLiteral("%1@%2(%3,%4) 0.%5")
                        .arg(QString::fromLatin1(kind))
                        .arg(place)
                        .arg(x)
                        .arg(y)
                        .arg(item);
    };
    for (int strip = 0; strip < 3; ++strip) {
        const int x = 50 + 400 * strip;
        add("Rect", ++order, x + 10, 160, 0);
        add("Elipse", ++order, x + 200, 1270, 0);
        add("Line", ++order, x + 40, 1400, 0);
        add("Text", ++order, x + 20, 1650, 0);
        add("Key", 1000 + ++order, x + 200, 330, 1 + 2 * strip);
        add("Key", 1000 + ++order, x + 200, 570, 2 + 2 * strip);
        add("Display", 1000 + ++order, x + 200, 790, 1 + strip);
        add("Encoder", 1000 + ++order, x + 200, 1050, 1 + 2 * strip);
        add("Sens", ++order, x, 150, strip + 1);
    }
    add("Sens", 30, 1250, 150, 4);
    add("Rect", 31, 1660, 150, 0);
    add("Key", 1032, 1800, 300, 9);
    add("Key", 1033, 1800, 540, 10);
    add("Display", 1034, 1800, 820, 5);
    add("Encoder", 1035, 1800, 1150, 9);
    add("Sens", 36, 1650, 150, 5);
    EXPECT_EQ(StoredCommands(painter).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    EXPECT_EQ(TPaintCmdStorage::DumpPaintCmdsMap(painter.MainStorage().ByPort),
              QStringLiteral("DumpPaintCmdsMap - BEGIN, format: <unitd>.<itmid>:<len> ....\n"
                             "0.0:15; 0.1:4; 0.2:3; 0.3:4; 0.4:2; 0.5:4; 0.6:1; 0.9:2; 0.10:1; "
                             "\nDumpPaintCmdsMap - END"));
}

TEST_F(SeedPainterModule, TakesItsColoursStylesAndSizesFromTheDataSet)
{
    TQuorUnitPainter painter;
    painter.SetDataBase(db.get());
    ASSERT_TRUE(painter.SetPartView(db->GetPartInfo(125), false, QPoint(0, 0), 1.0f, 1));
    const auto& cmds = painter.MainStorage().Cmds;
    ASSERT_EQ(cmds.size(), 36u);
    // The frame's shading word (alpha 0x80) and the master section's (0x81) are kept as written.
    EXPECT_EQ(cmds[0].PColor, 0xFF101010u);
    EXPECT_EQ(cmds[0].BColor, 0x80404850u);
    EXPECT_EQ(cmds[30].BColor, 0x81707880u);
    EXPECT_EQ(cmds[1].Text, QStringLiteral("Seed Painter Module"));
    // A strip's key carries its text and type, its display type 2, its encoder style 3; the
    // master's display is of type 1 and its encoder of style 1.
    EXPECT_EQ(cmds[6].Text, QStringLiteral("ON"));
    EXPECT_EQ(cmds[6].Options & 0xFF, 7u);
    EXPECT_EQ(cmds[8].Options & 0xFF, 2u);
    EXPECT_EQ(cmds[9].Options & 0xFF, 3u);
    EXPECT_EQ(cmds[31].Text, QStringLiteral("TB"));
    EXPECT_EQ(cmds[33].Options & 0xFF, 1u);
    EXPECT_EQ(cmds[34].Options & 0xFF, 1u);
}

TEST_F(SeedPainterModule, AConnectorTakesTheDataSetsCircleWidthAndSensOffset)
{
    TQuorUnitPainter painter;
    painter.SetDataBase(db.get());
    painter.SetCenterViewOn(false);
    painter.SetScreenScale(1.0f);
    painter.MainStorage().AddUnitGroup(0, nullptr);
    TPaintCmd connector;
    connector.SetType(TPaintCmd::pcConnector);
    connector.TypeMask = 64;
    connector.PortIdent = TUnitItemIdent(0, 2);
    connector.X1 = 1000;
    connector.Y1 = 500;
    connector.X2 = 100;
    painter.MainStorage().AddCmd(0, connector, true);
    painter.SetRegisterAction(true);
    CanvasRenderer renderer;
    painter.Render(&renderer);
    ASSERT_FALSE(painter.CellActions().empty());
    // Circle 160, offset 20: the margin is the half circle, 80, the larger of the two.
    EXPECT_EQ(painter.CellActions()[0].Rect, QRect(1000, 420, 260, 160));
}

TEST_F(SeedPainterModule, ItsViewOfAllKindsKeepsEachKindWithItsOwnOptions)
{
    TQuorUnitPainter painter;
    painter.SetDataBase(db.get());
    ASSERT_TRUE(painter.SetPartView(db->GetPartInfo(125), false, QPoint(0, 0), 1.0f, 3));
    // Worked out by hand from view 3 of xml/part_paintermodule.xml: every command in its order,
    // the one under the false condition left out and not counted; no controls in this view.
    const QStringList expected{
        QStringLiteral("Rect@1(0,0) 0.0"),          QStringLiteral("Rect@2(50,50) 0.0"),
        QStringLiteral("Rect@3(400,50) 0.0"),       QStringLiteral("Elipse@4(900,150) 0.0"),
        QStringLiteral("Hole@5(1200,150) 0.0"),     QStringLiteral("XLR4@6(1400,150) 0.0"),
        QStringLiteral("Encoder@7(100,450) 0.0"),   QStringLiteral("Encoder@8(300,450) 0.0"),
        QStringLiteral("Encoder@9(550,450) 0.0"),   QStringLiteral("Encoder@10(800,450) 0.0"),
        QStringLiteral("Encoder@11(1000,450) 0.0"), QStringLiteral("Encoder@12(1200,450) 0.0"),
        QStringLiteral("Encoder@13(1400,450) 0.0"), QStringLiteral("Encoder@14(1800,650) 0.0"),
        QStringLiteral("Display@15(200,750) 0.0"),  QStringLiteral("Display@16(500,750) 0.0"),
        QStringLiteral("Display@17(900,750) 0.0"),  QStringLiteral("Display@18(1000,950) 0.0"),
        QStringLiteral("Display@19(1400,750) 0.0"), QStringLiteral("Text@20(50,1120) 0.0"),
        QStringLiteral("Text@21(800,1120) 0.0"),    QStringLiteral("Connector@22(1550,1200) 0.0"),
    };
    EXPECT_EQ(StoredCommands(painter).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    const auto& cmds = painter.MainStorage().Cmds;
    ASSERT_EQ(cmds.size(), 22u);
    EXPECT_EQ(cmds[0].BColor >> 24, 0x80u);
    EXPECT_EQ(cmds[1].BColor >> 24, 0x81u);
    const quint32 styles[] = {0, 1, 2, 3, 4, 5, 7, 6};
    for (size_t i = 0; i < std::size(styles); ++i)
        EXPECT_EQ(cmds[6 + i].Options & 0xFF, styles[i]) << i;
    for (quint32 size = 1; size <= 5; ++size)
        EXPECT_EQ(cmds[13 + size].Options & 0xFF, size);
    EXPECT_EQ(cmds[19].Facing, 1u);
    EXPECT_EQ(cmds[20].Facing, 2u);
    EXPECT_EQ(cmds[21].Y2, 45.0f);
}

} // namespace
