// A module added and connected onto a desk through the unit edit controller completes its mounting:
// it is mapped to the desk it was mounted on (so the desk holds it at that bay), and a module without
// a fader of its own then takes the fader of the module one bay before it.
#include "BayDeskFixture.h"

#include "IOUnit.h"

#include "IHWInfoDB.h"
#include "IHWPartInfo.h"

using namespace krlogictest;
using namespace Krd_ns;

namespace {

using UnitMountCompletionTest = BayDeskFixture;

TEST_F(UnitMountCompletionTest, TheAddedModuleIsMappedToItsDeskAndFollowsItsNeighboursFader)
{
    const struct
    {
        const char* what;
        const char* type;
        quint16 bay;          // asked for; 0 lets the device choose
        bool neighbourInBay2; // a fader module with fader 6 already in bay 2
        quint16 expectedBay;
        quint8 expectedPFader;
    } cases[] = {
        // The desk's own module sits at port 1, which is no mount place: the first free bay is 2.
        {"a fader module in the first free bay", "PT_SEED_FADER_MODULE", 0, false, 2, TIOUnit::PFaderDefault},
        {"a follower beside a fader module", "PT_SEED_BAY_FOLLOWER", 3, true, 3, 6},
        // Nothing is mounted one bay before bay 2: the follower has no fader.
        {"a follower in the first bay", "PT_SEED_BAY_FOLLOWER", 2, false, 2, TIOUnit::PFaderNone},
    };
    quint32 number = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TIOUnit* neighbour = nullptr;
        if (c.neighbourInBay2) {
            neighbour = Mount(number++, "PT_SEED_FADER_MODULE", QStringLiteral("Before"), desk, 2);
            ASSERT_NE(neighbour, nullptr);
            ASSERT_EQ(neighbour->SetPropUInt8(QStringLiteral("PFader"), 6), 1);
        }
        TIOUnit* added = AddOntoDesk(c.type, c.bay);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(desk->GetConnectedUnit(c.expectedBay), static_cast<IIOUnit*>(added));
        EXPECT_EQ(added->GetMetaUnitId(), quint16(desk->GetID()));
        EXPECT_EQ(desk->GetSubUnitAtPort(c.expectedBay), static_cast<IIOUnit*>(added));
        EXPECT_EQ(added->GetPropUInt8(QStringLiteral("PFader")), c.expectedPFader);
        // The controller selects the new unit at its mount port.
        EXPECT_EQ(uec->GetSelectedIdent()->GetUnit(), quint16(added->GetID()));
        // Out of the way of the next case.
        device->DeleteIOUnit(added->GetID());
        if (neighbour)
            device->DeleteIOUnit(neighbour->GetID());
    }
}

TEST_F(UnitMountCompletionTest, ADeskHoldsItsOwnSubUnitsAndOnlyTheModulesMappedToIt)
{
    IIOUnit* own = desk->FindChildUnit(1);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(desk->GetSubUnitAtPort(1), own);
    EXPECT_EQ(desk->GetSubUnitAtPort(0), nullptr);
    // A module connected to a bay without the add-and-connect edit is not mapped, so not held.
    TIOUnit* cabled = Mount(30, "PT_SEED_FADER_MODULE", QStringLiteral("Cabled"), desk, 2);
    ASSERT_NE(cabled, nullptr);
    EXPECT_EQ(cabled->GetMetaUnitId(), 0);
    EXPECT_EQ(desk->GetSubUnitAtPort(2), nullptr);
    // An empty bay holds nothing; a module mapped to another unit is not held either.
    EXPECT_EQ(desk->GetSubUnitAtPort(3), nullptr);
    cabled->SetMetaUnitId(quint16(desk->GetID() + 1));
    EXPECT_EQ(desk->GetSubUnitAtPort(2), nullptr);
    cabled->SetMetaUnitId(quint16(desk->GetID()));
    EXPECT_EQ(desk->GetSubUnitAtPort(2), static_cast<IIOUnit*>(cabled));
    // Taken off the bay, the module is no longer held there, mapped or not.
    ASSERT_TRUE(cabled->DisconnectPort(MountPortOf(cabled)));
    EXPECT_EQ(desk->GetSubUnitAtPort(2), nullptr);
}

} // namespace
