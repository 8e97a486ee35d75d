// A virtual mixer's filtered view of a device-wide vector.
#include "FakeProjectObjects.h"
#include "KRObjectVec.h"
#include "KRClasses.h"
#include "KRObjRedir.h"
#include "KRRedirector.h"

#include "QuorClassBroker.h"

#include "QuorData.h"

#include <gtest/gtest.h>

using namespace krtest;

namespace {

using TRedirector = TKRRedirector<IBOBaseVector>;

class Redirectors : public ::testing::Test
{
protected:
    // The global data comes first, as the objects are built on it. The vector and the mixer both
    // get the device as parent, so the device must exist before them.
    void SetUp() override
    {
        InitQuorData();
        device = std::make_unique<TFakeObject>(nullptr, 64);
        vector = std::make_unique<TKRObjectVec>(&EmptyClassID, device.get(), 5, u"ITEM", 0);
        mixer = std::make_unique<TFakeObject>(device.get(), 1);
    }
    // The reverse of the set-up: children go before the device, and the global data last, once no
    // object is left that could use it.
    void TearDown() override
    {
        mixer.reset();
        vector.reset();
        device.reset();
        DeinitQuorData();
    }
    // Appends an element for the mixer of the given key. The vector owns it, so the returned
    // pointer is valid until the vector deletes it. The ID is the size plus one, so the first
    // element gets 1.
    TFakeMixerChild* Add(const char* name, quint8 key)
    {
        auto* element = new TFakeMixerChild(nullptr, quint32(vector->Size() + 1));
        element->mixerKey = key;
        element->SetLabel(QString::fromLatin1(name));
        vector->InsertElem(0xFFFFFFFF, element, true);
        return element;
    }
    // Reads the vector directly, past the filter, to show the order of the elements of all mixers.
    QStringList SourceNames()
    {
        QStringList names;
        for (quint32 i = 0; i < vector->Size(); ++i)
            names << dynamic_cast<IQuorEditObject*>(vector->GetByIndex(i))->GetName();
        return names;
    }

    std::unique_ptr<TFakeObject> device;
    std::unique_ptr<TKRObjectVec> vector;
    std::unique_ptr<TFakeObject> mixer;
};

} // namespace

TEST_F(Redirectors, ShowOnlyTheMixersElements)
{
    TRedirector redirector(mixer.get(), 20, vector.get());
    // The key is the 1 with which the fixture made the mixer. It is taken from the parent and
    // cannot be set.
    EXPECT_EQ(redirector.GetMixerKey(), 1);
    EXPECT_FALSE(redirector.SetMixerKey(3));
    EXPECT_EQ(redirector.GetCount(), 0u);
    EXPECT_EQ(redirector.GetItem(0), nullptr);
    // The source becomes x, b, y, c with the keys 0, 1, 255, 1. The view shows b and c: its index
    // 0 is source index 1, and its index 1 is source index 3.
    Add("x", 0);
    TFakeMixerChild* b = Add("b", 1);
    Add("y", 255);
    TFakeMixerChild* c = Add("c", 1);
    EXPECT_EQ(redirector.GetCount(), 2u);
    EXPECT_EQ(redirector.GetItem(1), static_cast<IQuorEditObject*>(c));
    EXPECT_EQ(redirector.IndexOfItem(c), 1u);
    EXPECT_EQ(redirector.SourceIndexOf(1), 3u);
    TObjectsList list;
    redirector.AddItemsToList(&list);
    ASSERT_EQ(list.Size(), 2);
    EXPECT_EQ(list[0].GetValue(), qint32(b->GetID()));
    // Deleted in the source without telling the redirector; the count must follow by itself.
    vector->Delete(b);
    EXPECT_EQ(redirector.GetCount(), 1u);
}

TEST_F(Redirectors, SortInOrdinalOrderWithinTheSource)
{
    Add("b", 1);
    Add("z", 0);
    Add("A", 1);
    Add("y", 0);
    Add("a", 1);
    TRedirector redirector(mixer.get(), 20, vector.get());
    // Kind 2 sorts upwards by character code, so "A" (0x41) comes before "a" (0x61) and that
    // before "b". A sort that ignored case could not tell the first two apart.
    redirector.SortItems(2);
    QStringList mine;
    for (quint32 i = 0; i < redirector.GetCount(); ++i)
        mine << redirector.GetItem(i)->GetName();
    EXPECT_EQ(mine, (QStringList{"A", "a", "b"}));
    const QStringList all = SourceNames();
    EXPECT_LT(all.indexOf("z"), all.indexOf("y")); // other mixers keep their order
    // Kind 3 sorts downwards, which brings "b" to the front.
    redirector.SortItems(3);
    EXPECT_EQ(redirector.GetItem(0)->GetName(), QStringLiteral("b"));
    redirector.SortItems(7); // no such kind: nothing moves
    EXPECT_EQ(redirector.GetItem(0)->GetName(), QStringLiteral("b"));
}

TEST_F(Redirectors, SourceAndClassParameters)
{
    // A source that is a single object and no vector: the count is 0, yet GetItem returns the
    // object whatever the index.
    TFakeObject single(nullptr, 9);
    TKRRedirector<IQuorEditObject> toObject(mixer.get(), 21, &single);
    EXPECT_EQ(toObject.GetCount(), 0u);
    EXPECT_EQ(toObject.GetItem(0), static_cast<IQuorEditObject*>(&single));
    EXPECT_EQ(toObject.GetItem(5), static_cast<IQuorEditObject*>(&single));
    // The source travels as a pointer-sized class parameter.
    auto* info = new TQuorClassInfo(&EmptyClassID, TQuorVarParam(TQuorPropertyData((unsigned int)(22)),
                                                                  TQuorPropertyData(static_cast<void*>(
                                                                      static_cast<IBOBaseVector*>(vector.get())))));
    // The constructor gets this second pointer, so info still points to the object that the test
    // deletes at the end.
    TQuorClassInfo* place = info;
    TRedirector fromInfo(mixer.get(), place);
    EXPECT_EQ(fromInfo.GetID(), 22u);
    EXPECT_EQ(fromInfo.GetSource(), static_cast<IBlockObject*>(vector.get()));
    delete info;
}

TEST_F(Redirectors, ShowTheirSourceAsEditObjectAndRefuseRenaming)
{
    TRedirector mapped(mixer.get(), 20, vector.get());
    // The source's class name as its block object gives it.
    const std::string name = "const TQuorEditObjectIKRRD * - \"" + vector->GetClassName().toStdString() + "\"";
    EXPECT_EQ(mapped.GetName().toStdString(), name);
    EXPECT_EQ(mapped.GetDisplayName(), mapped.GetName());
    // The name is derived from the source, so there is nothing to store; the refusal must leave it
    // as it was.
    EXPECT_FALSE(mapped.SetName(QStringLiteral("Other")));
    EXPECT_EQ(mapped.GetName().toStdString(), name);
    EXPECT_TRUE(mapped.IsSame(&mapped));
    // A null source is allowed: the name then carries a fixed text in the place of the class name.
    TRedirector unmapped(mixer.get(), 21, nullptr);
    EXPECT_EQ(unmapped.GetName().toStdString(), "const TQuorEditObjectIKRRD * - \"NO Mapped BO\"");
    EXPECT_FALSE(mapped.IsSame(&unmapped));
    EXPECT_EQ(mapped.AsRedirector(), static_cast<IKRRedirector*>(&mapped));
    EXPECT_EQ(mapped.AsBlockObject(), static_cast<IBlockObject*>(&mapped));
    EXPECT_EQ(mapped.AsVirtualMixerChild(), static_cast<IVirtualMixerVirtualChild*>(&mapped));
}

TEST_F(Redirectors, TheStandAloneRedirectorIsMadeByTheClassFactory)
{
    RegisterKRClasses();
    Add("b", 1);
    // The cast to IBOBaseVector comes before the one to void pointer. A void pointer keeps no
    // type, so the receiver can only turn it back into the very base it was made from.
    auto* info = new TQuorClassInfo(TKRObjRedir::ClassID(),
                                    TQuorVarParam(TQuorPropertyData((unsigned int)(23)),
                                                  TQuorPropertyData(static_cast<void*>(
                                                      static_cast<IBOBaseVector*>(vector.get())))));
    std::unique_ptr<IQuorClass> made(GetQuorClassBroker()->CreateObject(TKRObjRedir::ClassID(), mixer.get(), info));
    auto* redirector = dynamic_cast<TKRObjRedir*>(made.get());
    ASSERT_NE(redirector, nullptr);
    EXPECT_EQ(redirector->GetID(), 23u);
    EXPECT_EQ(redirector->GetCount(), 1u);
    EXPECT_EQ(*redirector->GetClassInfo()->GetClassID(), *TKRObjRedir::ClassID());
    EXPECT_TRUE(redirector->GetName().endsWith(u'"' + vector->GetClassName() + u'"'));
    // The object goes while its class is still registered, and before the fixture destroys the
    // vector it shows.
    made.reset();
    UnregisterKRClasses();
}
