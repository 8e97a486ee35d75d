// The service of component "QuorHWDB": its source bits, and the database it
// makes at its start and destroys at its stop.
#include "HWTestObjects.h"

#include "QuorServiceHWDB.h"

#include "QuorAppComponents.h"
#include "TQuorAppServiceBase.h"

namespace {

using namespace hwtest;

// One service goes through all rows, so each expected mask builds on the row before: 0x08, with
// bit 1 0x0A, with bit 2 0x0E, without bit 1 0x0C. Setting a bit twice changes nothing, and bits
// below 0 or above 4 are ignored.
TEST(HWDBService, SwitchesOnlySourceBitsZeroToFour)
{
    TQuorServiceHWDB service;
    EXPECT_EQ(service.GetSources(), 0u);
    const struct
    {
        int bit;
        bool enable;
        quint8 sources;
    } rows[] = {{3, true, 0x08}, {1, true, 0x0A}, {3, true, 0x0A}, {2, true, 0x0E}, {1, false, 0x0C},
                {4, true, 0x1C}, {0, true, 0x1D}, {5, true, 0x1D}, {-1, true, 0x1D}, {31, true, 0x1D},
                {5, false, 0x1D}};
    for (const auto& row : rows) {
        service.SetSource(row.bit, row.enable);
        EXPECT_EQ(service.GetSources(), row.sources) << row.bit;
    }
    EXPECT_EQ(service.GetAppService(), static_cast<Quorapp::IQuorAppService*>(&service));
}

TEST(HWDBService, MakesTheProcessDatabaseAtItsStartAndDestroysItAtItsStop)
{
    // The inner scope destroys the service before DeinitQuorData() runs.
    InitQuorData();
    {
        TQuorServiceHWDB service;
        EXPECT_EQ(service.GetHWInfoDB(), nullptr);
        // No source enabled: the database exists, empty, and the start still succeeds.
        ASSERT_TRUE(service.Init(nullptr, Quorapp::CID_QuorHWDB));
        EXPECT_TRUE(service.SupportsInterface(Quorapp::CID_QuorHWDB));
        ASSERT_NE(service.GetHWInfoDB(), nullptr);
        EXPECT_EQ(service.GetHWInfoDB(), GetHWInfoDB());
        EXPECT_EQ(GetHWInfoDB()->GetActiveDataSetID(), 0u);
        // Init() registers the classes and Exit() removes them, which is why the second half has
        // to register them itself.
        EXPECT_TRUE(AreHWInfoClassesRegistered());
        EXPECT_TRUE(service.Exit(nullptr, Quorapp::CID_QuorHWDB));
        EXPECT_EQ(service.GetHWInfoDB(), nullptr);
        EXPECT_EQ(GetHWInfoDB(), nullptr);
        EXPECT_FALSE(AreHWInfoClassesRegistered());

        // A database the process has already is neither replaced nor deleted.
        RegisterHWInfoClasses();
        {
            // Constructing the object is enough to make it the process database.
            THWInfoDBImpl existing;
            ASSERT_TRUE(service.Init(nullptr, Quorapp::CID_QuorHWDB));
            EXPECT_EQ(GetHWInfoDB(), &existing);
            // Init() succeeds without making a database, and the service reports none of its own;
            // that keeps Exit() from deleting this one.
            EXPECT_EQ(service.GetHWInfoDB(), nullptr);
            EXPECT_TRUE(service.Exit(nullptr, Quorapp::CID_QuorHWDB));
            EXPECT_EQ(GetHWInfoDB(), &existing);
        }
        // The database has left its scope by now, so its classes are unregistered after it.
        UnregisterHWInfoClasses();
    }
    DeinitQuorData();
}

TEST(HWDBService, LoadsTheCompiledInCopyWhenOnlyThatSourceIsEnabled)
{
    InitQuorData();
    {
        TQuorServiceHWDB service;
        service.SetSource(1, true);
        ASSERT_TRUE(service.Init(nullptr, Quorapp::CID_QuorHWDB));
        IHWInfoDB* db = service.GetHWInfoDB();
        ASSERT_NE(db, nullptr);
        IHWInfoRoot* active = db->GetActiveDataSet();
        ASSERT_NE(active, nullptr);
        // Source bit 1 gives a data set of source kind 1.
        EXPECT_EQ(active->GetRootInfo()->SourceKind, 1u);
        EXPECT_EQ(db->CountDataSetsOfKind(1), 1);
        EXPECT_TRUE(service.Exit(nullptr, Quorapp::CID_QuorHWDB));
    }
    DeinitQuorData();
}

TEST(HWDBService, DestroysOnlyWhatItMade)
{
    // With no database there is nothing to destroy, which this call reports as false, while the
    // service variant returns true for null.
    EXPECT_FALSE(DestroyHWDB());
    EXPECT_TRUE(DestroyServiceHWDB(nullptr));
    // This one lives on the stack and was not made by CreateServiceHWDB(), so the call must leave
    // it alone.
    Quorapp::TQuorAppServiceBase other;
    EXPECT_TRUE(DestroyServiceHWDB(&other));
    Quorapp::IQuorAppService* made = CreateServiceHWDB(nullptr);
    ASSERT_NE(dynamic_cast<TQuorServiceHWDB*>(made), nullptr);
    // The pointer must not be used after this call.
    EXPECT_TRUE(DestroyServiceHWDB(made));
}

} // namespace
