/*
 * Checks the object that carries a unit edit during a drag: which fields a reset, a full clear, a
 * copy and a prepared check change, and which they leave alone. FillEdit gives the fields values
 * that no reset produces, so a field that was wrongly skipped shows up when it is read back. Both
 * constructor arguments are null throughout, since nothing checked here needs them. The last test
 * covers the cursor, which depends on acceptance and not on the position, and the image, which is
 * hidden until a list of images is set.
 */
#include "TQuorUnitDragCtrlObj.h"

#include <gtest/gtest.h>

using namespace Krd_ns;

namespace {

// A non-null address that is only compared here and never dereferenced.
auto* const kPart = reinterpret_cast<Hwinfo_ns::IHWPartInfo*>(0x1000);

// A drag object with every edit field set to something other than its reset value.
void FillEdit(TQuorUnitDragCtrlObj& drag)
{
    drag.FPartInfo = kPart;
    drag.FModeID = 7;
    drag.SetPeerIdent(TUnitItemIdent(3, 11, 2));
    drag.SetTargetIdent(TUnitItemIdent(4, 12, 5));
    drag.FPeerType = 1;
    drag.FTargetType = 6;
    drag.FItemIndex = 9;
    drag.FEditType = uet_SwapUnits;
    drag.FEditResult = uer_Success;
    drag.FExtra = 21;
    drag.FState = 33;
}

} // namespace

TEST(UnitDragObject, ResetEditClearsTheEditButKeepsDeviceNumbersAndState)
{
    TQuorUnitDragCtrlObj drag(nullptr, nullptr);
    FillEdit(drag);
    drag.ResetEdit();

    EXPECT_EQ(drag.FPartInfo, nullptr);
    EXPECT_EQ(drag.FModeID, 0u);
    // Only the first number of each ident survives the reset: (3, 11, 2) becomes (3, 0, 0).
    EXPECT_EQ(drag.GetPeerIdent(), TUnitItemIdent(3, 0, 0));
    EXPECT_EQ(drag.GetTargetIdent(), TUnitItemIdent(4, 0, 0));
    EXPECT_EQ(drag.FItemIndex, -1);
    EXPECT_EQ(drag.FEditType, uet_Unkown);
    EXPECT_EQ(drag.FEditResult, uer_UnknownResult);
    EXPECT_EQ(drag.FExtra, 0);
    EXPECT_EQ(drag.FPeerType, 0u);
    EXPECT_EQ(drag.FTargetType, 0u);
    // Only a full clear resets the state.
    EXPECT_EQ(drag.FState, 33);
    drag.Clear();
    EXPECT_EQ(drag.FState, 0);
}

TEST(UnitDragObject, ANewObjectIsClearedWithOwnIdents)
{
    TQuorUnitDragCtrlObj drag(nullptr, nullptr);
    TQuorUnitDragCtrlObj other(nullptr, nullptr);
    EXPECT_EQ(drag.GetPeerIdent(), TUnitItemIdent());
    EXPECT_EQ(drag.GetTargetIdent(), TUnitItemIdent());
    // Addresses are compared because freshly cleared idents are equal by value; a shared ident
    // would let a change to one side show up in the other.
    EXPECT_NE(&drag.GetPeerIdent(), &drag.GetTargetIdent());
    EXPECT_NE(&drag.GetPeerIdent(), &other.GetPeerIdent());
    EXPECT_EQ(drag.FItemIndex, -1);
    EXPECT_EQ(drag.GetDragImages(), nullptr);
}

TEST(UnitDragObject, CopyEditFromTakesTheEditAndKeepsTheDragImages)
{
    // The drag object hands back the very address it was given, so the lists are declared before
    // the drag objects and outlive them.
    const TQuorUnitDragCtrlObj::TDragImages ownImages(2);
    const TQuorUnitDragCtrlObj::TDragImages otherImages(1);
    TQuorUnitDragCtrlObj source(nullptr, nullptr);
    FillEdit(source);
    source.SetDragImages(&otherImages);
    TQuorUnitDragCtrlObj drag(nullptr, nullptr);
    drag.SetDragImages(&ownImages);
    // Differs from the 33 that FillEdit puts in the source, so a state copied by mistake would be
    // noticed.
    drag.FState = 5;

    drag.CopyEditFrom(source);

    EXPECT_EQ(drag.GetDragImages(), &ownImages);
    EXPECT_EQ(drag.FPartInfo, kPart);
    EXPECT_EQ(drag.FModeID, 7u);
    EXPECT_EQ(drag.GetPeerIdent(), TUnitItemIdent(3, 11, 2));
    EXPECT_EQ(drag.GetTargetIdent(), TUnitItemIdent(4, 12, 5));
    EXPECT_EQ(drag.FPeerType, 1u);
    EXPECT_EQ(drag.FTargetType, 6u);
    EXPECT_EQ(drag.FItemIndex, 9);
    EXPECT_EQ(drag.FEditType, uet_SwapUnits);
    EXPECT_EQ(drag.FEditResult, uer_Success);
    EXPECT_EQ(drag.FExtra, 21);
    // The state is the object's own.
    EXPECT_EQ(drag.FState, 5);
    // The idents are copied, not shared.
    source.GetPeerIdent().Unit = 99;
    EXPECT_EQ(drag.GetPeerIdent().Unit, 11);
}

TEST(UnitDragObject, PreparedChecksAskTheAcceptQueryWithAClearedResult)
{
    struct Case
    {
        const char* name;
        // A member pointer lets both prepare methods, which take the same arguments, run through
        // the same checks.
        void (TQuorUnitDragCtrlObj::*prepare)(const TUnitItemIdent&, const TUnitItemIdent&);
        TUnitEditType type;
    };
    const Case cases[] = {
        {"reconnect", &TQuorUnitDragCtrlObj::PrepareReconnectCheck, uet_ReConnectUnitAccept},
        {"disconnect", &TQuorUnitDragCtrlObj::PrepareDisconnectCheck, uet_DisconnectUnitAccept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQuorUnitDragCtrlObj drag(nullptr, nullptr);
        // A result left over from an earlier query must not pass for the answer to the new one.
        drag.FEditResult = uer_Failed;
        (drag.*c.prepare)(TUnitItemIdent(1, 4, 2), TUnitItemIdent(1, 8, 3));
        EXPECT_EQ(drag.FEditType, c.type);
        EXPECT_EQ(drag.FEditResult, uer_UnknownResult);
        // The first argument becomes the target and the second the peer, so swapping them at a
        // call would reverse the check.
        EXPECT_EQ(drag.GetTargetIdent(), TUnitItemIdent(1, 4, 2));
        EXPECT_EQ(drag.GetPeerIdent(), TUnitItemIdent(1, 8, 3));
    }
}

TEST(UnitDragObject, DragCursorAndImageFollowOnlyAcceptanceAndOwnImages)
{
    EXPECT_EQ(TQuorUnitDragCtrlObj::GetDragCursor(true, 0, 0), Qt::DragMoveCursor);
    EXPECT_EQ(TQuorUnitDragCtrlObj::GetDragCursor(true, -40, 900), Qt::DragMoveCursor);
    EXPECT_EQ(TQuorUnitDragCtrlObj::GetDragCursor(false, 0, 0), Qt::ForbiddenCursor);
    EXPECT_EQ(TQuorUnitDragCtrlObj::GetDragCursor(false, 15, 15), Qt::ForbiddenCursor);

    TQuorUnitDragCtrlObj drag(nullptr, nullptr);
    EXPECT_TRUE(drag.HideDragImage());
    const TQuorUnitDragCtrlObj::TDragImages images(1);
    EXPECT_EQ(drag.SetDragImages(&images), &drag);
    EXPECT_FALSE(drag.HideDragImage());
}
