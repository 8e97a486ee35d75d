// A desk in the painter before and after a module is added onto one of its bays through the unit
// edit controller: the module's view appears in the bay, at the bay's place in the desk.
#include "BayDeskFixture.h"

#include "TQuorUnitPainter.h"

#include "IHWPartInfo.h"

#include <gtest/gtest.h>

using namespace Krd_ns;

namespace {

class MountedModuleView : public krlogictest::BayDeskFixture
{
protected:
    void SetUp() override
    {
        BayDeskFixture::SetUp();
        if (HasFatalFailure())
            return;
        painter = std::make_unique<TQuorUnitPainter>();
        painter->SetDataBase(db.get());
        // The painter is a view of the controller: the controller's edits rebuild it.
        painter->SetEditController(uec.get());
    }
    void TearDown() override
    {
        painter.reset();
        BayDeskFixture::TearDown();
    }
    // The drawn commands (not the controls) that one unit's view gave inside the desk: "Kind(x,y)",
    // in storage order.
    QStringList CommandsOf(quint16 unit)
    {
        QStringList out;
        for (const TPaintCmd& c : painter->MainStorage().Cmds)
            if (c.PortIdent.Unit == unit && c.OwnerIdent.Unit == quint16(desk->GetID()) && c.Order < 1000)
                out << QStringLiteral("%1(%2,%3)")
                           .arg(TPaintCmd::KindName(c.Type))
                           .arg(double(c.X1))
                           .arg(double(c.Y1));
        return out;
    }
    // The module's keys: "x,y unit.key".
    QStringList KeysOf(quint16 unit)
    {
        QStringList out;
        for (const TPaintCmd& c : painter->MainStorage().Cmds)
            if (c.Type == TPaintCmd::pcKey && c.PortIdent.Unit == unit)
                out << QStringLiteral("%1,%2 %3.%4")
                           .arg(double(c.X1))
                           .arg(double(c.Y1))
                           .arg(c.PortIdent.Unit)
                           .arg(c.PortIdent.Item);
        return out;
    }

    std::unique_ptr<TQuorUnitPainter> painter;
};

TEST_F(MountedModuleView, AModuleAddedOntoABayIsDrawnAtTheBaysPlace)
{
    ASSERT_TRUE(painter->SetPartView(desk, nullptr, false, QPoint(0, 0), 1.0f, 1));
    // Before: the desk's own module at port 1; the two bays show their outlines and Sens only.
    const quint16 own = quint16(desk->FindChildUnit(1)->AsKRO()->AsBO()->GetID());
    const QStringList ownBefore = CommandsOf(own);
    ASSERT_EQ(ownBefore.value(0).toStdString(), "Rect(40,180)");
    const auto embeddedAtBay3 = [this] {
        int count = 0;
        for (const TPaintCmd& c : painter->MainStorage().Cmds)
            count += c.OwnerIdent.Unit == quint16(desk->GetID()) && c.OwnerIdent.Item == 3 ? 1 : 0;
        return count;
    };
    EXPECT_EQ(embeddedAtBay3(), 0);
    TIOUnit* added = AddOntoDesk("PT_SEED_FADER_MODULE", 3);
    ASSERT_NE(added, nullptr);
    const quint16 module = NumberOf(added);
    ASSERT_EQ(desk->GetConnectedUnit(3), device->GetUnit(module));
    // Bay 3's Sens is at (2520, 180): the module's frame, strip rules, caption and fader mark are
    // moved by it, worked out from the seed's module view.
    EXPECT_EQ(CommandsOf(module).join(u' ').toStdString(),
              std::string("Rect(2520,180) Line(2820,200) Line(3120,200) Line(3420,200) Text(2540,1155) "
                          "Fader(2760,190)"));
    // Not the desk's own sub-unit: its keys keep their own numbers under the module's number.
    const QStringList keys = KeysOf(module);
    ASSERT_EQ(keys.size(), 8);
    EXPECT_EQ(keys.front().toStdString(), QStringLiteral("2670,350 %1.1").arg(module).toStdString());
    EXPECT_EQ(keys.back().toStdString(), QStringLiteral("3570,580 %1.8").arg(module).toStdString());
    // The embedding Sens names the module it embeds.
    bool found = false;
    for (const TPaintCmd& c : painter->MainStorage().Cmds)
        if (c.Type == TPaintCmd::pcSens && c.PortIdent.Unit == quint16(desk->GetID()) &&
            c.PortIdent.Item == 3) {
            found = true;
            EXPECT_EQ(c.ElemIdent, TUnitItemIdent(quint8(device->GetID()), module, 3));
        }
    EXPECT_TRUE(found);
    // Its six drawn commands, eight keys, four displays and four encoders.
    EXPECT_EQ(embeddedAtBay3(), 6 + 8 + 4 + 4);
    // The desk's own module is drawn as before.
    EXPECT_EQ(CommandsOf(own), ownBefore);
}

} // namespace
