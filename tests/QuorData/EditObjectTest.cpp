#include "QuorData.h"
#include "ListObject.h"
#include "QuorEditObjectDummy.h"
#include "TestNode.h"
#include "TreeObject.h"

#include <gtest/gtest.h>

using namespace Bo_ns;

namespace {
class PlainEditObject : public TQuorEditObject
{
public:
    QString GetName() const override { return "plain"; }
    bool SetName(const QString &) override { return false; }
    void ReleaseEditObject(IQuorEditObject *) override {}
};
} // namespace

TEST(EditObject, PlaceholdersAreSameByNameValueAndData)
{
    TQuorEditObjectDummy a("Drop", 1, 2), b("Drop", 1, 2), c("drop", 1, 2);
    PlainEditObject plain;
    EXPECT_TRUE(a.IsSame(&b));
    EXPECT_FALSE(a.IsSame(&c));
    EXPECT_FALSE(a.IsSame(&plain));
    EXPECT_TRUE(plain.IsSame(&plain));
    EXPECT_FALSE(plain.IsSame(nullptr));
    EXPECT_EQ(plain.GetDisplayName(), "plain");
}

TEST(EditObject, SetNameAnswersChange)
{
    TQuorEditObjectDummy a("Drop", 1, 2);
    EXPECT_FALSE(a.SetName("Drop"));
    EXPECT_TRUE(a.SetName("Other"));
    EXPECT_EQ(a.GetDisplayName(), "Other");
}

TEST(EditObject, CloneCopiesTheContentAndSharesTheClassInfo)
{
    InitQuorData();
    TQuorEditObjectDummy a("Drop", 3, 4);
    TQuorClassInfo *shared = a.GetClassInfo();
    {
        std::unique_ptr<IQuorClass> clone(a.Clone());
        auto *copy = dynamic_cast<TQuorEditObjectDummy *>(clone.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->IsSame(&a));
        EXPECT_EQ(copy->GetValue(), 3);
        EXPECT_EQ(copy->GetData(), 4u);
        EXPECT_EQ(copy->GetClassInfo(), shared);
        EXPECT_EQ(*shared->GetClassID(), TQuorEditObjectDummy::ClassID);
    }
    EXPECT_TRUE(shared->HasFlags(TQuorClassInfo::cifShared));
    EXPECT_EQ(*a.GetClassInfo()->GetClassID(), TQuorEditObjectDummy::ClassID);
}

namespace {
class EditableNode : public Bo_ns_test::TestNode, public TQuorEditObject
{
public:
    explicit EditableNode(IBlockObject *parent) : TestNode(parent) {}
    QString GetName() const override { return "node"; }
    bool SetName(const QString &) override { return false; }
    void ReleaseEditObject(IQuorEditObject *) override {}
};

class Section : public Bo_ns_test::TestNode, public TTreeObject
{
public:
    Section() : TestNode(nullptr) {}
    int GetTreeChildCount() override { return int(children.size()); }
    IBlockObject *GetTreeChild(int index) override { return children[size_t(index)]; }
    std::vector<IBlockObject *> children;
};
} // namespace

TEST(EditObject, FillEditObjectListTakesTheTreeChildrenThatAreEditObjects)
{
    InitQuorData();
    Section section;
    EditableNode first(&section), second(&section);
    Bo_ns_test::TestNode plain(&section);
    section.children = {&first, &plain, &second};
    TObjectsList list;
    EXPECT_EQ(FillEditObjectList(&section, &list), 2);
    ASSERT_EQ(list.Size(), 2);
    EXPECT_EQ(list[0].GetEditObject(), static_cast<IQuorEditObject *>(&first));
    EXPECT_EQ(list[1].GetEditObject(), static_cast<IQuorEditObject *>(&second));
    EXPECT_FALSE(list[0].OwnsObject());
    EXPECT_EQ(TTreeObject().GetTreeFlag(), 0);
}
