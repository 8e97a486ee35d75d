/*
 * Checks a reference that keeps an ID path and resolves it into one entry per level. SetObject
 * fills path and entries at once, while SetUID with a different path leaves the reference
 * unresolved until Update looks the objects up. Resolved objects are registered with the shared
 * provider, so destroying one of them empties the references whose path runs through it.
 */
#include "UIDAuto.h"
#include "IdentFixture.h"
#include "QuorDataObjectsProvider.h"
#include "UID.h"
#include "UIDLookupRecord.h"

#include <gtest/gtest.h>

using namespace Bo_ns;
using identtest::TNode;

namespace {
class UIDAutoTest : public identtest::IdentFixture
{
protected:
    void SetUp() override
    {
        // The base set-up goes first, since root is used right after it. With root as ID 1, the
        // node c gets the path 1, 2, 5, 4.
        IdentFixture::SetUp();
        a = root->Add(2);
        b = a->Add(5);
        c = b->Add(4);
    }

    TNode* a = nullptr;
    TNode* b = nullptr;
    TNode* c = nullptr;
};
} // namespace

TEST_F(UIDAutoTest, NewReferenceIsEmpty)
{
    TUIDAuto reference(nullptr, 0);
    EXPECT_EQ(reference.GetObject(), nullptr);
    reference.Update();
    EXPECT_EQ(reference.GetAutoObjs()->Size(), 0);
    EXPECT_EQ(reference.GetPath().Count(), 0u);
}

TEST_F(UIDAutoTest, SetObjectResolvesTheWholeChainAndRegistersIt)
{
    TUIDAuto reference(nullptr, 0);
    reference.SetObject(c);
    EXPECT_EQ(reference.GetPath().ToUIDString(), QStringLiteral("UID_1_2_5_4"));
    TUIDAutoData& objects = *reference.GetAutoObjs();
    ASSERT_EQ(objects.Size(), 4);
    IBlockObject* chain[] = {root.get(), a, b, c};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(objects[i].GetObject<IBlockObject>(), chain[i]);
        EXPECT_EQ(quint32(objects[i].GetValue()), chain[i]->GetID());
        // The parents are flagged as well as the target, because destroying a parent must also
        // reach the reference.
        EXPECT_TRUE(chain[i]->GetOptions() & boReferenced);
    }
    EXPECT_EQ(reference.GetObject(), c);
    EXPECT_EQ(QuorDataObjects->GetReferencedCount(), 4u);
}

TEST_F(UIDAutoTest, DestroyingAnObjectOfTheChainEmptiesTheReference)
{
    TUIDAuto toC(nullptr, 0);
    TUIDAuto toA(nullptr, 0);
    toC.SetObject(c);
    toA.SetObject(a);
    a->Remove(b); // b and c die
    EXPECT_EQ(toC.GetObject(), nullptr);
    EXPECT_EQ(toC.GetPath().Count(), 0u);
    EXPECT_EQ(toC.GetAutoObjs()->Size(), 0);
    EXPECT_EQ(toA.GetObject(), a);
    EXPECT_EQ(TQuorDataObjectsProvider::Instance()->GetReferences(a).count(&toC), 0u);
    // The path of toA runs through root and a alone, so two of the four registered objects remain.
    EXPECT_EQ(QuorDataObjects->GetReferencedCount(), 2u);
}

TEST_F(UIDAutoTest, MissingLevelsGiveEmptyEntries)
{
    TUIDAuto reference(nullptr, 0);
    TUID path;
    path.FromUIDString(QStringLiteral("UID_1_2_9"));
    reference.SetUID(&path);
    EXPECT_EQ(reference.GetObject(), nullptr);
    reference.Update();
    TUIDAutoData& objects = *reference.GetAutoObjs();
    // IDs 1 and 2 are found and 9 is not, yet the unfound level keeps its place as an entry with a
    // null object and value 0.
    ASSERT_EQ(objects.Size(), 3);
    EXPECT_EQ(objects[2].GetObject<IBlockObject>(), nullptr);
    EXPECT_EQ(objects[2].GetValue(), 0);
    EXPECT_EQ(objects[2].Caption(), TUIDAuto::NoObjectCaption);
    EXPECT_EQ(reference.GetObject(), nullptr);
}

TEST_F(UIDAutoTest, SetUIDKeepsTheResolutionOnlyForTheSamePath)
{
    TUIDAuto reference(nullptr, 0);
    reference.SetObject(c);
    TUID same(c, nullptr, 0);
    reference.SetUID(&same);
    EXPECT_EQ(reference.GetObject(), c);

    TUID other(b, nullptr, 0);
    reference.SetUID(&other);
    EXPECT_EQ(reference.GetObject(), nullptr);
    // A different path drops the old registrations at once, before Update resolves the new one.
    EXPECT_EQ(QuorDataObjects->GetReferencedCount(), 0u);
    reference.Update();
    EXPECT_EQ(reference.GetObject(), b);
}

TEST_F(UIDAutoTest, ResolvesWithoutProviderAndDoesNotStackEntries)
{
    TUIDAuto reference(nullptr, 0);
    DeinitDataObjectsProvider();
    // Without the provider the application answers nothing for root 1.
    app->SetOwnHandler([this](uint32_t msg, quintptr wParam, intptr_t) -> intptr_t {
        if (msg != Quorapp::WM_QUOR_GETOBJECTBYUID)
            return 0;
        auto* record = reinterpret_cast<TUIDLookupRecord*>(wParam);
        record->Result = root->GetByUID(record->UID);
        return 1;
    });
    reference.SetObject(c);
    reference.Update();
    // The second resolution replaces the entries of the first: four levels stay four entries and
    // do not become eight.
    EXPECT_EQ(reference.GetAutoObjs()->Size(), 4);
    EXPECT_EQ(reference.GetObject(), c);
}

TEST_F(UIDAutoTest, AssignCopiesThePath)
{
    TUIDAuto source(nullptr, 0);
    source.SetObject(b);
    TUIDAuto target(nullptr, 0);
    EXPECT_TRUE(target.Assign(&source));
    // Unlike after SetUID with a new path, the object is there without a call to Update.
    EXPECT_EQ(target.GetObject(), b);
    EXPECT_FALSE(target.Assign(nullptr));
}
