#include "IdentFixture.h"
#include "MsgTarget.h"
#include "QuorClass.h"
#include "QuorDataObjectsProvider.h"
#include "UID.h"
#include "UIDAuto.h"
#include "UIDLookupRecord.h"

#include <gtest/gtest.h>

using namespace Bo_ns;
using identtest::TNode;

namespace {
const TQuorClassID SectionClassID(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));

// A node that is also a registered class, for FindObject.
class TSection : public IQuorClass, public TNode
{
public:
    TSection(IBlockObject* parent, quint32 id) : IQuorClass(&SectionClassID), TNode(parent, id) {}
};

class DataObjectsProviderTest : public identtest::IdentFixture
{
protected:
    TQuorDataObjectsProvider& provider() { return *TQuorDataObjectsProvider::Instance(); }

    intptr_t Lookup(const char* uidText, IBlockObject*& result)
    {
        TUID uid;
        uid.FromUIDString(QString::fromLatin1(uidText));
        TUIDLookupRecord record{nullptr, &uid};
        const intptr_t answer =
            provider().GetWindow()->send(Quorapp::WM_QUOR_GETOBJECTBYUID, quintptr(&record), 0);
        result = record.Result;
        return answer;
    }
};
} // namespace

TEST_F(DataObjectsProviderTest, StatisticsCountNotices)
{
    DeinitDataObjectsProvider();
    ASSERT_TRUE(InitDataObjectsProvider());
    EXPECT_EQ(provider().GetStatistics(),
              QStringLiteral("\nRoots-NOW: 0\nReferenced-NOW: 0\nCreated: 0\nDeleted: 0"));
    EXPECT_FALSE(QuorDataObjects->ObjectDestroyed(nullptr));
    EXPECT_TRUE(QuorDataObjects->ObjectCreated(false));
    EXPECT_TRUE(QuorDataObjects->ObjectCreated(true));
    {
        TNode node(nullptr, 5);
    }
    EXPECT_EQ(provider().GetStatistics(),
              QStringLiteral("\nRoots-NOW: 0\nReferenced-NOW: 0\nCreated: 1\nDeleted: 1"));
}

TEST_F(DataObjectsProviderTest, RegistersEachReferenceOncePerObject)
{
    TNode* a = root->Add(2);
    TUIDAuto reference(nullptr, 0);
    reference.SetObject(a); // registers
    EXPECT_FALSE(QuorDataObjects->RegisterReference(&reference, true));
    EXPECT_EQ(provider().GetReferences(a).size(), 1u);

    TUIDAuto unresolved(nullptr, 0);
    EXPECT_FALSE(QuorDataObjects->RegisterReference(&unresolved, true));

    // The last reference leaves: the entry goes, the object keeps its bit.
    reference.Unregister();
    EXPECT_EQ(QuorDataObjects->GetReferencedCount(), 0u);
    EXPECT_TRUE(a->GetOptions() & boReferenced);
    EXPECT_FALSE(QuorDataObjects->ReleaseReferences(a));
}

TEST_F(DataObjectsProviderTest, ReleasingAnObjectResetsAllItsReferences)
{
    TNode* a = root->Add(2);
    TUIDAuto r1(nullptr, 0), r2(nullptr, 0), r3(nullptr, 0);
    for (TUIDAuto* r : {&r1, &r2, &r3})
        r->SetObject(a);
    EXPECT_TRUE(QuorDataObjects->ReleaseReferences(a));
    for (TUIDAuto* r : {&r1, &r2, &r3}) {
        EXPECT_EQ(r->GetObject(), nullptr);
        EXPECT_EQ(r->GetPath().Count(), 0u);
    }
    EXPECT_EQ(QuorDataObjects->GetReferencedCount(), 0u);
    EXPECT_FALSE(a->GetOptions() & boReferenced);
}

TEST_F(DataObjectsProviderTest, RootsFollowNormalIDChangesAndUnregisterByPointer)
{
    IBlockObject* found = nullptr;
    EXPECT_EQ(Lookup("UID_1", found), 1);
    EXPECT_EQ(found, root.get());

    root->SetID(7, sidNormal);
    EXPECT_EQ(Lookup("UID_1", found), 0);
    EXPECT_EQ(Lookup("UID_7", found), 1);
    EXPECT_EQ(found, root.get());

    // A quiet change leaves the entry under the old ID; unregistering still
    // removes it, so it cannot outlive the root.
    root->SetID(8, sidQuiet);
    EXPECT_TRUE(QuorDataObjects->RegisterRoot(root.get(), false));
    EXPECT_EQ(Lookup("UID_7", found), 0);
    EXPECT_FALSE(root->GetOptions() & boRoot);
    EXPECT_FALSE(QuorDataObjects->RegisterRoot(root.get(), false));
}

TEST_F(DataObjectsProviderTest, DestroyedRootLeavesTheTable)
{
    auto other = std::make_unique<TNode>(nullptr, 4);
    QuorDataObjects->RegisterRoot(other.get(), true);
    other->SetID(9, sidQuiet);
    other.reset();
    IBlockObject* found = nullptr;
    EXPECT_EQ(Lookup("UID_4", found), 0);
    EXPECT_EQ(provider().GetStatistics().section(u'\n', 1, 1), QStringLiteral("Roots-NOW: 1"));
}

TEST_F(DataObjectsProviderTest, RootIDChangedIgnoresObjectsThatAreNoRoots)
{
    TNode loose(nullptr, 3);
    EXPECT_EQ(QuorDataObjects->RootIDChanged(&loose, 3, 4), 0);
    IBlockObject* found = nullptr;
    EXPECT_EQ(Lookup("UID_3", found), 0);
    EXPECT_EQ(Lookup("UID_4", found), 0);
}

TEST_F(DataObjectsProviderTest, LookupAnswersForRegisteredRootsOnly)
{
    TNode* a = root->Add(2);
    IBlockObject* found = nullptr;
    EXPECT_EQ(Lookup("UID_1_2", found), 1);
    EXPECT_EQ(found, a);
    found = a;
    EXPECT_EQ(Lookup("UID_1_3", found), 1); // answered, nothing there
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(Lookup("UID_2_3", found), 0);
    EXPECT_EQ(Lookup("UID", found), 0);

    // Through the application's bus as the block objects ask.
    TUID uid(a, nullptr, 0);
    EXPECT_EQ(IBlockObject::GetObjectByUID(&uid), a);
}

TEST_F(DataObjectsProviderTest, FindObjectWalksFromTheRoot)
{
    auto* outer = new TSection(root.get(), 2);
    std::unique_ptr<TSection> ownOuter(outer);
    auto* inner = new TSection(outer, 3);
    std::unique_ptr<TSection> ownInner(inner);
    TNode* leaf = inner->Add(4);

    IBlockObject* found = nullptr;
    EXPECT_TRUE(QuorDataObjects->FindObject(SectionClassID, leaf, found, -1));
    EXPECT_EQ(found, outer);
    EXPECT_TRUE(QuorDataObjects->FindObject(SectionClassID, leaf, found, 3));
    EXPECT_EQ(found, inner);
    found = leaf;
    EXPECT_FALSE(QuorDataObjects->FindObject(SectionClassID, leaf, found, 9));
    EXPECT_EQ(found, leaf);
    EXPECT_FALSE(QuorDataObjects->FindObject(TQuorClassID(), leaf, found, -1));
    EXPECT_EQ(QuorDataObjects->GetReferencedCount(), 0u);
}

TEST_F(DataObjectsProviderTest, RegistersItsWindowOnTheApplicationsBus)
{
    EXPECT_EQ(app->IsMessageRegistered(Quorapp::WM_QUOR_GETOBJECTBYUID), true);
    DeinitDataObjectsProvider();
    EXPECT_EQ(app->IsMessageRegistered(Quorapp::WM_QUOR_GETOBJECTBYUID), false);
    EXPECT_TRUE(DeinitDataObjectsProvider()); // nothing left to do
    ASSERT_TRUE(InitDataObjectsProvider());
    EXPECT_TRUE(InitDataObjectsProvider());
    EXPECT_EQ(app->IsMessageRegistered(Quorapp::WM_QUOR_GETOBJECTBYUID), true);
    QuorDataObjects->RegisterRoot(root.get(), true); // a new provider starts empty

    // The application's own answer comes first; the provider is asked only
    // when that answer is 0.
    TNode* a = root->Add(2);
    TNode other(nullptr, 1);
    app->SetOwnHandler([&](uint32_t msg, quintptr wParam, intptr_t) -> intptr_t {
        if (msg != Quorapp::WM_QUOR_GETOBJECTBYUID)
            return 0;
        auto* record = reinterpret_cast<TUIDLookupRecord*>(wParam);
        record->Result = other.GetByUID(record->UID);
        return record->Result ? 1 : 0;
    });
    const TUID toRoot(root.get(), nullptr, 0);
    EXPECT_EQ(IBlockObject::GetObjectByUID(&toRoot), &other);
    const TUID toA(a, nullptr, 0);
    EXPECT_EQ(IBlockObject::GetObjectByUID(&toA), a);
}
