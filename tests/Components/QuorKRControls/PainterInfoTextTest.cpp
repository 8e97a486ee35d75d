// The command-info text of the unit painter: with ShowCmdInfo active, the highlighted command
// of a part view gets a hint drawn last at its position, gone once the highlight is.
#include "TQuorUnitPainter.h"

#include "HWInfoDB.h"
#include "HWInfoRoot.h"
#include "HWTestObjects.h"
#include "IHWInfo.h"
#include "IHWPartInfo.h"
#include "IQuorPropertyManager.h"
#include "PainterTestSupport.h"
#include "XMLImport.h"

#include <gtest/gtest.h>

using namespace Krd_ns;
using namespace hwtest;

namespace {

// One part written by hand: a view with a rectangle at port 1.
const char* const kPanel = R"(<PARTLIST>
  <PART typeid="20" name="Panel" defaultlabel="P">
    <VIEW ID="1" NAME="Front" boundingbox="100;100">
      <DRAW Type="2" PortID="1" X1="10" Y1="20" X2="30" Y2="40"/>
    </VIEW>
    <PARTMODE ID="0" NAME="Only" ACTIVEFCTBLOCKS="0"/>
  </PART>
</PARTLIST>)";

// Imports a hand-written part through the real XML import and shows its view in a painter, so the
// hint is built from database content.
class PainterInfoText : public THWImportTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the import root, the directory and the database used
        // below come from it.
        THWImportTest::SetUp();
        WriteFile(
            QStringLiteral("master.xml"),
            QStringLiteral("<XML><INFO Version=\"1\">Test</INFO>%1</XML>").arg(QString::fromLatin1(kPanel)));
        TXMLImport import(root, dir.path());
        import.Import();
        part = db->GetPartInfo(20);
        ASSERT_TRUE(part);
        // The XML carries no description, so it is set as a property; it forms the last part of
        // the hint text.
        part->GetHWInfo()->GetPropertyManager()->SetPropText(QStringLiteral("Description"),
                                                             QStringLiteral("Front panel"));
        painter = std::make_unique<TQuorUnitPainter>();
        painter->SetDataBase(db.get());
        // With the point (0, 0) and the factor 1.0 the drawing's coordinates carry over unchanged,
        // which the hint's position relies on.
        ASSERT_TRUE(painter->SetPartView(part, false, QPoint(0, 0), 1.0f, 1));
    }
    void TearDown() override
    {
        // The painter holds a plain pointer to the database, so it goes before the base class
        // tears that down.
        painter.reset();
        THWImportTest::TearDown();
    }
    void Render() { painter->Render(&renderer); }

    Hwinfo_ns::IHWPartInfo* part = nullptr;
    std::unique_ptr<TQuorUnitPainter> painter;
    CanvasRenderer renderer;
};

TEST_F(PainterInfoText, AHighlightedPortShowsItsPartsHintAtItsPlace)
{
    TPaintCmd* rect = nullptr;
    // Looked up by port, because the commands were created from the imported view and not by the
    // test.
    for (TPaintCmd& command : painter->MainStorage().Cmds)
        if (command.PortIdent.Item == 1)
            rect = &command;
    ASSERT_TRUE(rect);
    ASSERT_TRUE(painter->DoHighlight(rect));
    // Without ShowCmdInfo no hint.
    Render();
    EXPECT_TRUE(painter->MainStorage().ToolCmds.empty());
    // The mode is first permitted and then switched on.
    painter->SetEnabledPainterMode(upeShowCmdInfo, true);
    painter->SetActivePainterMode(upeShowCmdInfo, true, true);
    Render();
    // The hint is kept in a list of its own, apart from the view's commands.
    ASSERT_EQ(painter->MainStorage().ToolCmds.size(), 1u);
    const TPaintCmd& hint = painter->MainStorage().ToolCmds.front();
    EXPECT_EQ(hint.Type, quint32(TPaintCmd::pcToolText));
    // Made up of the type ID, the name and the description of the part.
    EXPECT_EQ(hint.Text, QStringLiteral("20/Panel - Front panel"));
    EXPECT_EQ(QPointF(hint.X1, hint.Y1), QPointF(10, 20));
    EXPECT_EQ(hint.Y2, 11.0f);
    EXPECT_EQ(hint.BColor, 0xFFFFFF99u);
    EXPECT_EQ(hint.PColor, 0xFF000000u);
    // Removing the highlight is not enough by itself; the next render brings the hint list up to
    // date.
    painter->DoHighlight(TPaintCmd::NullCmd());
    Render();
    EXPECT_TRUE(painter->MainStorage().ToolCmds.empty());
}

} // namespace
