// The paint-command storage: its groups and indexes, look-ups, the commands client, clearing,
// the dump of an index, and the list context's set-up.
#include "IQuorUnitPainterCmdsClient.h"
#include "TPaintCmdListContext.h"
#include "TPaintCmdStorage.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Krd_ns;

namespace {

// The storage's keys pack an ident into one word, the unit in the high 16 bits and the item in the
// low 16, so unit 1 with item 5 has the port word 0x00010005. The parent's unit, 1 unless given,
// decides the unit group, even when the port names another unit.
TPaintCmd Cmd(quint32 kind, quint16 unit, quint16 item, quint16 parentUnit = 1)
{
    TPaintCmd command;
    command.SetType(kind);
    command.PortIdent = TUnitItemIdent(unit, item);
    command.ParentIdent = TUnitItemIdent(parentUnit, 0);
    return command;
}

// Records what the storage tells; each link answers the next number.
class RecordingClient : public IQuorUnitPainterCmdsClient
{
public:
    void AttachPainter(TQuorUnitPainter*) override { calls << QStringLiteral("attach"); }
    void DetachPainter(TQuorUnitPainter*) override { calls << QStringLiteral("detach"); }
    void BeginLinkNodes(TQuorUnitPainter*) override { calls << QStringLiteral("begin"); }
    void ClearLinkedNodes(TQuorUnitPainter*) override { calls << QStringLiteral("clear"); }
    void EndLinkNodes(TQuorUnitPainter*) override { calls << QStringLiteral("end"); }
    qint32 LinkNode(TPaintCmd* command) override
    {
        calls << QStringLiteral("link %1").arg(command->PortIdent.Item);
        return next++;
    }
    void UnlinkNode(qint32 index, TPaintCmd* command) override
    {
        // The command must still be alive: its kind is read here.
        calls << QStringLiteral("unlink %1 %2").arg(index).arg(TPaintCmd::KindName(command->Type));
    }
    QStringList calls;
    // Starting at 10 keeps link numbers apart from the commands' positions 0 and 1, so a test can
    // tell which of the two was stored.
    qint32 next = 10;
};

TEST(PaintCmdStorage, AddCmdFillsTheIndexesOfTheCommand)
{
    TPaintCmdStorage storage;
    TPaintCmd key = Cmd(TPaintCmd::pcKey, 1, 5);
    key.ElemIdent = TUnitItemIdent(2, 0);
    TPaintCmd* stored = storage.AddCmd(0x00010005, key, true);
    ASSERT_EQ(storage.Cmds.size(), 1u);
    EXPECT_EQ(stored, &storage.Cmds.front());
    EXPECT_EQ(storage.ByGiven.at(0x00010005).Cmds, std::vector<TPaintCmd*>{stored});
    EXPECT_EQ(storage.ByGiven.at(0x00010005).Kind, 4);
    // A key equal to the command's port word adds no port ident.
    EXPECT_TRUE(storage.ByGiven.at(0x00010005).PortIdents.empty());
    EXPECT_EQ(storage.ByUnit.at(0x00010000).Cmds.size(), 1u);
    // The element index is keyed by the port word 1.5, not by the 2.0 held in ElemIdent.
    EXPECT_EQ(storage.ByElement.at(0x00010005).Cmds.size(), 1u);
    // OwnerIdent was left at its default, so the command enters no owner group.
    EXPECT_TRUE(storage.ByOwner.empty());
    ASSERT_TRUE(storage.FindPortGroup(0x00010005));
    EXPECT_EQ(storage.FindPortGroup(0x00010005)->Kind, 64);
    EXPECT_EQ(storage.FindPortGroup(0x00010005)->Ident, TUnitItemIdent(1, 5));

    // Under another key: the port word is remembered in that group; without indexAll no port group.
    TPaintCmd rect = Cmd(TPaintCmd::pcRect, 1, 7);
    rect.OwnerIdent = TUnitItemIdent(1, 9);
    storage.AddCmd(0x00010000, rect, false);
    EXPECT_EQ(storage.ByGiven.at(0x00010000).PortIdents, std::set<quint32>{0x00010007});
    // Sequence follows the order in which groups are made, not key order: 0x00010000 sorts before
    // 0x00010005 but was made second, so it has 1.
    EXPECT_EQ(storage.ByGiven.at(0x00010000).Sequence, 1);
    EXPECT_FALSE(storage.FindPortGroup(0x00010007));
    // The rect names an owner, 1.9, yet without indexAll it is not filed by owner. The next call
    // passes true, and the owner group then appears under the port word 1.7, not under 1.9.
    EXPECT_TRUE(storage.ByOwner.empty());
    storage.AddCmd(0x00010007, rect, true);
    EXPECT_EQ(storage.ByOwner.at(0x00010007).Cmds.size(), 1u);
    // The stored network connection got its two points on insertion.
    EXPECT_EQ(storage.AddCmd(1, Cmd(TPaintCmd::pcNetConnection, 0, 1), true)->ConnectionPoints.size(), 2u);
}

TEST(PaintCmdStorage, LookupsAnswerNullOrTheNullCommand)
{
    TPaintCmdStorage storage;
    TPaintCmd display = Cmd(TPaintCmd::pcDisplay, 1, 3);
    display.ElemIdent = TUnitItemIdent(4, 0);
    display.TypeMask = TPaintCmd::tmDisplay;
    TPaintCmd* stored = storage.AddCmd(0x00010003, display, true);
    // A match needs the group key, the type mask and the element ident together. The first three
    // calls each get one of them wrong, in that order, and the fourth gets all right. A miss
    // answers the shared null command, whereas the group look-ups below answer nullptr.
    EXPECT_EQ(storage.FindCmd(0x00090009, 4, TUnitItemIdent(4, 0), TUnitItemIdent()), TPaintCmd::NullCmd());
    EXPECT_EQ(storage.FindCmd(0x00010003, 2, TUnitItemIdent(4, 0), TUnitItemIdent()), TPaintCmd::NullCmd());
    EXPECT_EQ(storage.FindCmd(0x00010003, 4, TUnitItemIdent(), TUnitItemIdent()), TPaintCmd::NullCmd());
    EXPECT_EQ(storage.FindCmd(0x00010003, 4, TUnitItemIdent(4, 0), TUnitItemIdent()), stored);
    EXPECT_EQ(storage.FindPortGroup(1), nullptr);
    EXPECT_EQ(storage.FindUnitGroup(0x00050000), nullptr);
    EXPECT_EQ(storage.FindElementGroup(0x00020000), nullptr);
    TPaintCmdsGroup* element = storage.FindElementGroup(0x00010003);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->Kind, 8);
    EXPECT_EQ(element->Ident, TUnitItemIdent(1, 3));
}

TEST(PaintCmdStorage, UnitGroupsAndToolCommands)
{
    TPaintCmdStorage storage;
    storage.AddCmd(5, Cmd(TPaintCmd::pcRect, 0, 5, 3), true); // makes the unit group of 3 on demand
    int unit = 0;
    // The pointer leads to a plain int, so this test holds only while AddUnitGroup does not call
    // through it.
    TPaintCmdsGroup* group = storage.AddUnitGroup(0x00070000, reinterpret_cast<Bo_ns::IBlockObject*>(&unit));
    EXPECT_EQ(group->Kind, 1);
    // The group of unit 3, made by the AddCmd above, came first, so this one is numbered 1.
    EXPECT_EQ(group->Sequence, 1);
    EXPECT_EQ(group->Ident, TUnitItemIdent(7, 0));
    EXPECT_EQ(storage.FindUnitGroup(0x00070000), group);
    // A unit group made on demand by AddCmd has kind 4; one added explicitly has kind 1.
    EXPECT_EQ(storage.FindUnitGroup(0x00030000)->Kind, 4);

    storage.AddToolCmd(Cmd(TPaintCmd::pcToolText, 0, 0));
    EXPECT_EQ(storage.ToolGroup.Cmds.size(), 1u);
    EXPECT_EQ(storage.ToolGroup.Kind, 2);
    storage.ClearToolCmds();
    EXPECT_TRUE(storage.ToolGroup.Cmds.empty());
    EXPECT_TRUE(storage.ToolCmds.empty());
    // Tool commands are kept apart from Cmds: clearing them leaves the one rect stored at the
    // start.
    EXPECT_EQ(storage.Cmds.size(), 1u);
}

TEST(PaintCmdStorage, AClientLinksEveryCommandAndIsToldBeforeTheyGo)
{
    // Declared before the storage, the client is destroyed after it, so the storage's pointer to
    // it stays valid throughout.
    RecordingClient client;
    TPaintCmdStorage storage;
    // The client has to be set before the first AddCmd, because a command is linked while it is
    // being added.
    storage.Client = &client;
    TPaintCmd* first = storage.AddCmd(1, Cmd(TPaintCmd::pcKey, 0, 1), true);
    storage.AddCmd(2, Cmd(TPaintCmd::pcRect, 0, 2), true);
    // The link number is written into the stored command. Reading it through the first pointer
    // after a second AddCmd also relies on stored commands keeping their addresses, as the groups
    // do with their bare pointers.
    EXPECT_EQ(first->LinkedNodeIndex, 10);
    // AddCmd is not what fills this group here. It holds a bare pointer into Cmds, so Clear must
    // empty it too or the pointer would dangle.
    storage.BlinkGroup.Cmds.push_back(first);
    storage.Clear();
    // Unlinking runs in the order of insertion and hands back the number each link answered. Clear
    // sends one unlink per command and no clear, begin or end call.
    EXPECT_EQ(client.calls, (QStringList{QStringLiteral("link 1"), QStringLiteral("link 2"),
                                         QStringLiteral("unlink 10 Key"), QStringLiteral("unlink 11 Rect")}));
    EXPECT_TRUE(storage.Cmds.empty());
    EXPECT_TRUE(storage.ByPort.empty());
    EXPECT_TRUE(storage.ByGiven.empty());
    EXPECT_TRUE(storage.BlinkGroup.Cmds.empty());
    // With the client taken away, destroying the storage has nobody left to tell.
    storage.Client = nullptr;
}

TEST(PaintCmdStorage, DumpListsEachGroupWithALineBreakBeforeEvery20thEntry)
{
    // Written by hand from the format: "%hu.%hu:%u; " per group, in key order.
    TPaintCmdStorage::TIndex empty;
    EXPECT_EQ(TPaintCmdStorage::DumpPaintCmdsMap(empty),
              QStringLiteral(
                  "DumpPaintCmdsMap - BEGIN, format: <unitd>.<itmid>:<len> ....\n\nDumpPaintCmdsMap - END"));

    TPaintCmdStorage storage;
    storage.AddCmd(0x00010002, Cmd(TPaintCmd::pcKey, 1, 2), true);
    // A second command with the same port word joins the existing group, which is why the dump
    // shows one entry, 1.2, with length 2.
    storage.AddCmd(0x00010002, Cmd(TPaintCmd::pcKey, 1, 2), true);
    storage.AddCmd(0x00020001, Cmd(TPaintCmd::pcRect, 2, 1), true);
    // The capture must exist before the dump runs, since the dump also writes its text to the log.
    CapturedLog log;
    EXPECT_EQ(TPaintCmdStorage::DumpPaintCmdsMap(storage.ByPort),
              QStringLiteral("DumpPaintCmdsMap - BEGIN, format: <unitd>.<itmid>:<len> ....\n"
                             "1.2:2; 2.1:1; \nDumpPaintCmdsMap - END"));
    EXPECT_TRUE(log.lines().join(u'\n').contains(QStringLiteral("1.2:2; 2.1:1;")));

    TPaintCmdStorage many;
    // The port idents run from 0.1 to 0.21, giving 21 groups of one command each, already in key
    // order.
    for (quint16 i = 1; i <= 21; ++i)
        many.AddCmd(i, Cmd(TPaintCmd::pcRect, 0, i), true);
    QString expected = QStringLiteral("DumpPaintCmdsMap - BEGIN, format: <unitd>.<itmid>:<len> ....\n");
    for (int i = 1; i <= 21; ++i) {
        // The break comes before the 20th entry, not after it: 19 entries stand on the first line,
        // and 0.20 and 0.21 on the second.
        if (i == 20)
            expected += u'\n';
        expected += QStringLiteral("0.%1:1; ").arg(i);
    }
    expected += QStringLiteral("\nDumpPaintCmdsMap - END");
    EXPECT_EQ(TPaintCmdStorage::DumpPaintCmdsMap(many.ByPort), expected);
}

TEST(PaintCmdListContext, HoldsThePassWordsAndItsOwnFormatters)
{
    TPaintCmdStorage storage;
    TPaintCmdListContext context(nullptr, nullptr, &storage, nullptr, TUnitItemIdent(1, 2),
                                 TUnitItemIdent(3, 4), 2, 4, 0.5f, 640, 480, -10, 20);
    EXPECT_EQ(context.Storage, &storage);
    EXPECT_EQ(context.Ident, TUnitItemIdent(1, 2));
    EXPECT_EQ(context.SubIdent, TUnitItemIdent(3, 4));
    EXPECT_EQ(context.SelectedType, 2);
    EXPECT_EQ(context.DragDestType, 4);
    EXPECT_EQ(context.Scale, 0.5f);
    EXPECT_EQ(context.PaintWidth, 640);
    EXPECT_EQ(context.OffsetY, 20);
    // No command has been listed yet, so the extent starts out null.
    EXPECT_TRUE(context.Extent.isNull());
    ASSERT_TRUE(context.Formatters);
    EXPECT_EQ(context.Formatters->Entries()[3].PenColor, 0xFF0067FFu);
    // The transform is absent until CreateTransform is called for the first time.
    EXPECT_FALSE(context.Transform);
    context.CreateTransform().scale(2, 2);
    // A second call returns the transform that is already there instead of a new one: the scale of
    // 2 is still in place, where a fresh transform would answer 1.0.
    EXPECT_EQ(context.CreateTransform().m11(), 2.0);
    context.FreeTransform();
    EXPECT_FALSE(context.Transform);
}

} // namespace
