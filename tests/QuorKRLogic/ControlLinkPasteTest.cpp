// A control link copied and pasted in its list, as the user does it: the new link takes the
// copied link's label, module ID and conditions.
#include "ControllerViewFixture.h"

#include "TEditControllerControlLink.h"

#include "ControlLink.h"
#include "Logic.h"
#include "NetDevice.h"

#include "QuorPropertyManager.h"

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Walks one control link through the list's own actions and compares the result with its source.
// The controller, opened on the device's link list, runs action 1 to get the first link; label,
// module ID and conditions are then set straight on that object. Actions 3 and 4 work on the
// selected row, after which the list must hold a second link with the same values. The two helpers
// reach into the list by index.
class ControlLinkPasteTest : public ControllerViewFixture<>
{
protected:
    static Bo_ns::IBOBaseVector* Elements(IKRObjectVec* vector) { return vector->AsBaseObjectVector()->GetBOBaseVector(); }
    // Null when the element is not a TControlLink, so callers assert before using it.
    static TControlLink* LinkAt(IKRObjectVec* links, quint32 index)
    {
        return dynamic_cast<TControlLink*>(Elements(links)->GetByIndex(index));
    }
};

TEST_F(ControlLinkPasteTest, APastedLinkCarriesTheCopiedLinksValuesAndConditions)
{
    // Lasts for this test only: the fixture's TearDown reloads the constants.
    SetConst(QStringLiteral("RESOURCE.MAX_CONTROL_LINKS"), 4);
    TNetDevice* device = AddNetDevice(QStringLiteral("Core"));
    ASSERT_NE(device, nullptr);
    IKRObjectVec* links = device->GetLogicObject()->GetControlLinks();
    Open<TEditControllerControlLink>(links->AsBaseObjectVector()->GetBlockObject());
    ASSERT_TRUE(Run(1));
    TControlLink* copied = LinkAt(links, 0);
    ASSERT_NE(copied, nullptr);
    copied->SetLabel(QStringLiteral("To OB van"));
    copied->SetPropUInt16(QStringLiteral("LocalModuleID"), 12);
    // Index -1 puts each condition after the last: 7 lands at 0 and 8 at 1. The differing numbers
    // let the check at index 1 notice a lost order or a first condition copied twice.
    for (quint16 module : {7, 8}) {
        IKRObject* condition = copied->GetConditions()->InsertNewKRObject(quint32(-1));
        ASSERT_NE(condition, nullptr);
        condition->AsPropertyManager()->SetPropUInt16(QStringLiteral("RemoteModuleID"), module);
    }
    // The values above bypassed the controller, so its list is refreshed before a row is selected.
    controller->UpdateObjectsList();

    SelectRows({0});
    ASSERT_TRUE(Run(3));
    ASSERT_TRUE(Enabled(4));
    ASSERT_TRUE(Run(4));
    ASSERT_EQ(Elements(links)->Size(), 2u);
    TControlLink* pasted = LinkAt(links, 1);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetLabel(), QStringLiteral("To OB van"));
    EXPECT_EQ(pasted->GetPropUInt16(QStringLiteral("LocalModuleID")), 12);
    ASSERT_EQ(pasted->GetConditions()->Size(), 2u);
    EXPECT_EQ(pasted->GetConditions()->GetKRObject(1)->AsPropertyManager()->GetPropUInt16(
                  QStringLiteral("RemoteModuleID")),
              8);
    // The copied link is unchanged.
    EXPECT_EQ(copied->GetConditions()->Size(), 2u);
}

} // namespace
