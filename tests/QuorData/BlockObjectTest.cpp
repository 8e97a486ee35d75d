/*
 * Builds small trees of nodes and object vectors and checks how parents, IDs, element names,
 * options and notices act on one another. Much of it turns on the registry behind
 * GetBlockObjectByUniqueName: an object's path is made of its ancestors' names and its own, so a
 * new ID on one object moves the entries of the objects below it. The registry is shared and
 * outlasts the single objects, so tests look up old paths as well as new ones after renames,
 * resets and destruction. Parents are mostly declared before their children, so that children
 * leave first; tests about the opposite order use heap objects.
 */
#include "BOVector.h"
#include "QuorData.h"
#include "TestNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace Bo_ns;
using Bo_ns_test::TestNode;

namespace {

class BlockObject : public ::testing::Test
{
protected:
    // This runs before each test of the fixture, so within one process InitQuorData has to bear
    // being called repeatedly.
    void SetUp() override { InitQuorData(); }
};

} // namespace

TEST_F(BlockObject, ChildrenEnterAndLeaveTheirParent)
{
    TestNode root(nullptr);
    EXPECT_FALSE(root.HasChilds());
    {
        TestNode child(&root, 3);
        ASSERT_NE(root.GetChildren(), nullptr);
        EXPECT_EQ(root.GetChildren()->count(&child), 1u);
        EXPECT_EQ(root.GetChildByID(3), &child);
        EXPECT_EQ(child.GetRoot(), &root);
        // A detached node knows its parent, but the parent does not list it, so the search by ID 4
        // finds nothing.
        TestNode detached(&root, 4, false, boDetached);
        EXPECT_EQ(detached.GetParent(), &root);
        EXPECT_EQ(root.GetChildByID(4), nullptr);
    }
    EXPECT_TRUE(root.GetChildren()->empty());
    // The set of children stays once it has been made, and HasChilds remains true although the set
    // is empty. Code that needs to know whether a child is there now has to ask the set.
    EXPECT_TRUE(root.HasChilds());
}

TEST_F(BlockObject, ChildOutlivingItsParentDoesNotTouchIt)
{
    auto parent = std::make_unique<TestNode>(nullptr);
    auto child = std::make_unique<TestNode>(parent.get(), 1, false, boUniqueNames);
    // The parent goes first, so the child is left without it and must not follow its old parent
    // pointer when it is destroyed in turn.
    parent.reset();
    // Memory of the parent may be reused by a new object at the same address.
    auto reused = std::make_unique<TestNode>(nullptr);
    child.reset();
    EXPECT_FALSE(reused->HasChilds());
}

TEST_F(BlockObject, APathEndsBelowTheFirstAncestorThatDiedBeforeIt)
{
    // Root and device live on the heap so that they can be destroyed before the two nodes below
    // them, which stay to the end of the test.
    auto root = std::make_unique<TestNode>(nullptr, 0, false, boUniqueNames);
    root->SetElemName(u"Proj");
    auto device = std::make_unique<TestNode>(root.get());
    device->SetElemName(u"Dev");
    device->SetID(2, sidNormal);
    TestNode group(device.get()); // no element name: no part of the path
    TestNode fader(&group);
    fader.SetElemName(u"Fader");
    fader.SetID(3, sidNormal);
    root->SetID(1, sidNormal);
    EXPECT_EQ(fader.GetUniqueNamePath(), "PROJ1.DEV2.FADER3");
    // The path now starts at the device: what is above the break is dropped, and the names below
    // it stay as they were.
    root.reset();
    EXPECT_EQ(fader.GetUniqueNamePath(), "DEV2.FADER3");
    device.reset();
    EXPECT_EQ(fader.GetUniqueNamePath(), "FADER3");
    // The group has no name to give and no living ancestor, so nothing is left for a path. The
    // fader below it still has its own name.
    EXPECT_TRUE(group.GetUniqueNamePath().isEmpty());
}

TEST_F(BlockObject, AUniqueNameIsTheElementNameAndIDInUpperCase)
{
    struct Case
    {
        const char16_t* elemName;
        quint32 id;
        // The expected names are UTF-8 bytes and go through fromUtf8 in the loop, so the letters
        // beyond ASCII compare as characters. The sharp s becomes two letters, which makes the
        // upper-case name longer than the element name.
        const char* expected;
    };
    // Names beyond ASCII follow Qt's case mapping, one that lengthens the name among them.
    const Case cases[] = {
        {u"Fader", 3, "FADER3"},           {u"faderCh_9z", 0, "FADERCH_9Z0"},
        {u"Pot", 4294967295u, "POT4294967295"}, {u"F\u00e4der", 70, "F\u00c4DER70"},
        {u"Stra\u00dfe", 12, "STRASSE12"},
    };
    for (const Case& c : cases) {
        TestNode node(nullptr, 0, false, boUniqueNames);
        node.SetElemName(c.elemName);
        node.SetID(c.id, sidNormal);
        EXPECT_EQ(node.GetUniqueName(), QString::fromUtf8(c.expected)) << c.expected;
        // Without a parent the path consists of the object's own name alone.
        EXPECT_EQ(node.GetUniqueNamePath(), QString::fromUtf8(c.expected)) << c.expected;
    }
}

TEST_F(BlockObject, IdsAndHooks)
{
    TestNode node(nullptr);
    EXPECT_FALSE(node.HasID());
    EXPECT_EQ(node.GetID(), 0u);
    EXPECT_TRUE(node.SetID(5, sidNormal));
    EXPECT_TRUE(node.HasID());
    EXPECT_EQ(node.changing, 0); // a first ID is no change for OnIDChanging
    EXPECT_EQ(node.changed, 1);
    EXPECT_EQ(node.lastOld, 0u);
    // Setting the ID the node already has answers false and calls no hook, so changed stays at 1.
    EXPECT_FALSE(node.SetID(5, sidNormal));
    EXPECT_EQ(node.changed, 1);

    // The node's OnIDChanging hook may replace the requested ID: 6 is asked for, 9 is stored, and
    // the hook after the change gets 5 as the old and 9 as the new ID.
    node.redirectTo = 9;
    EXPECT_TRUE(node.SetID(6, sidNormal));
    EXPECT_EQ(node.GetID(), 9u);
    EXPECT_EQ(node.changing, 1);
    EXPECT_EQ(node.lastOld, 5u);
    EXPECT_EQ(node.lastNew, 9u);

    // A quiet change calls neither hook. The counts stay at 1 and 2, and the ID becomes 11 as
    // requested, as there is no hook to redirect it.
    EXPECT_TRUE(node.SetID(11, sidQuiet));
    EXPECT_EQ(node.changing, 1);
    EXPECT_EQ(node.changed, 2);
    EXPECT_EQ(node.GetID(), 11u);
}

TEST_F(BlockObject, UniqueNamesFollowTheAncestorsAndAreFoundByPath)
{
    TestNode root(nullptr);
    TestNode device(&root, 0, false, boUniqueNames);
    device.SetElemName(u"Dev");
    device.SetID(1, sidNormal);
    TestNode fader(&device, 0, false, boUniqueNames);
    fader.SetElemName(u"Fader");
    fader.SetID(12, sidNormal);

    EXPECT_EQ(device.GetUniqueName(), "DEV1");
    EXPECT_EQ(fader.GetUniqueName(), "FADER12");
    EXPECT_EQ(fader.GetUniqueNamePath(), "DEV1.FADER12");
    // The look-up ignores case and skips leading dollar signs, so all three spellings lead to the
    // same entry.
    for (const char *path : {"DEV1.FADER12", "dev1.fader12", "$$Dev1.Fader12"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(GetBlockObjectByUniqueName(path), &fader);
    }

    // Only the device gets a new ID, yet the fader's entry has to move with it from DEV1.FADER12
    // to DEV2.FADER12.
    device.SetID(2, sidNormal);
    EXPECT_EQ(GetBlockObjectByUniqueName("DEV2.FADER12"), &fader);
    EXPECT_EQ(GetBlockObjectByUniqueName("DEV1.FADER12"), nullptr);
}

// As after a read: the objects below the root were made without names of their own, and the root's
// new ID names and registers all of them at once; a later ID moves every path.
TEST_F(BlockObject, AnIDOfTheRootNamesEveryObjectBelowIt)
{
    // The root alone asks for unique names; the nodes below are made without that option and
    // depend on the root's ID to be registered.
    TestNode root(nullptr, 0, false, boUniqueNames);
    root.SetElemName(u"Proj");
    TestNode device1(&root);
    device1.SetElemName(u"Dev");
    device1.SetID(1, sidNormal);
    TestNode fader(&device1);
    fader.SetElemName(u"Fader");
    fader.SetID(5, sidNormal);
    TestNode device2(&root);
    device2.SetElemName(u"Dev");
    device2.SetID(2, sidNormal);
    TestNode group(&device2); // no element name: no part of the path
    TestNode key(&group);
    key.SetElemName(u"Key");
    key.SetID(3, sidNormal);
    TestNode scratch(&device2); // named by its address, not registered
    scratch.SetElemName(u"Tmp");
    scratch.ResetID();
    TestNode knob(&scratch);
    knob.SetElemName(u"Knob");
    knob.SetID(4, sidNormal);
    // As long as the root has no ID, the nodes below it have names but no entries, not even under
    // an ID of 0.
    EXPECT_EQ(GetBlockObjectByUniqueName("PROJ0.DEV1"), nullptr);

    const QString scratchName = scratch.GetUniqueName();
    ASSERT_EQ(scratchName.size(), 8);
    // The table of expected paths is built from the root's name, so the same six objects can be
    // looked for under PROJ7 and again under PROJ8. The reset node is left out, though its name
    // appears in the path of the knob below it.
    const auto paths = [&](const QString& project) {
        return std::vector<std::pair<QString, TBlockObject*>>{
            {project, &root},
            {project + ".DEV1", &device1},
            {project + ".DEV1.FADER5", &fader},
            {project + ".DEV2", &device2},
            {project + ".DEV2.KEY3", &key},
            {project + ".DEV2." + scratchName + ".KNOB4", &knob},
        };
    };
    root.SetID(7, sidNormal);
    for (const auto& [path, object] : paths("PROJ7")) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(GetBlockObjectByUniqueName(path), object);
        EXPECT_EQ(object->GetUniqueNamePath(), path);
    }
    // An object named by its address is not found itself, while the knob below it is found by a
    // path that contains this name.
    EXPECT_EQ(GetBlockObjectByUniqueName("PROJ7.DEV2." + scratchName), nullptr);

    root.SetID(8, sidNormal);
    for (const auto& [path, object] : paths("PROJ8")) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(GetBlockObjectByUniqueName(path), object);
    }
    // The entries under the first name must be gone, the one of the knob below the unregistered
    // node included.
    for (const auto& [path, object] : paths("PROJ7")) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(GetBlockObjectByUniqueName(path), nullptr);
    }
}

// Each step renames one object of a tree (an undo gives back the ID it had); afterwards every
// path of the tree is found, in any spelling, and no path of an earlier name is left.
TEST_F(BlockObject, EveryPathOfATreeIsFoundAfterEachRenameAndItsUndo)
{
    // The element name is set before the ID, so the name formed by SetID is already the full one.
    const auto name = [](TestNode &node, const char16_t *elemName, quint32 id) {
        node.SetElemName(elemName);
        node.SetID(id, sidNormal);
    };
    TestNode root(nullptr, 0, false, boUniqueNames);
    TestNode device(&root, 0, false, boUniqueNames);
    TestNode group(&device); // no element name: no part of the path
    TestNode fader(&group, 0, false, boUniqueNames);
    TestNode key(&fader, 0, false, boUniqueNames);
    name(root, u"Proj", 1);
    name(device, u"Dev", 1);
    name(fader, u"Fader", 5);
    name(key, u"kEy", 3);

    // One rename and its outcome: found lists paths that must lead to the given object, in mixed
    // spellings, and gone lists those that the rename made invalid.
    struct TStep
    {
        const char *what;
        TestNode *node;
        quint32 id;
        std::vector<std::pair<QString, TBlockObject *>> found;
        std::vector<QString> gone;
    };
    // The steps build on each other, so their order matters. Undoing the device's rename leads to
    // PROJ2.DEV1.FADER9 and not to FADER5, because the fader's rename in between stays in force. A
    // path in gone is gone for that step only: PROJ1 returns with the last one.
    const std::vector<TStep> steps = {
        {"rename the root", &root, 2,
         {{"PROJ2", &root}, {"PROJ2.DEV1", &device}, {"proj2.dev1.fader5", &fader}, {"$Proj2.Dev1.Fader5.Key3", &key}},
         {"PROJ1", "PROJ1.DEV1", "PROJ1.DEV1.FADER5", "PROJ1.DEV1.FADER5.KEY3"}},
        {"rename a device", &device, 7,
         {{"PROJ2.DEV7", &device}, {"PROJ2.DEV7.FADER5", &fader}, {"PROJ2.DEV7.FADER5.KEY3", &key}},
         {"PROJ2.DEV1", "PROJ2.DEV1.FADER5", "PROJ2.DEV1.FADER5.KEY3"}},
        {"rename below a nameless object", &fader, 9,
         {{"PROJ2.DEV7.FADER9", &fader}, {"Proj2.Dev7.Fader9.kEy3", &key}},
         {"PROJ2.DEV7.FADER5", "PROJ2.DEV7.FADER5.KEY3"}},
        {"rename a leaf", &key, 4, {{"PROJ2.DEV7.FADER9.KEY4", &key}}, {"PROJ2.DEV7.FADER9.KEY3"}},
        {"undo the device's rename", &device, 1,
         {{"PROJ2.DEV1", &device}, {"PROJ2.DEV1.FADER9", &fader}, {"PROJ2.DEV1.FADER9.KEY4", &key}},
         {"PROJ2.DEV7", "PROJ2.DEV7.FADER9", "PROJ2.DEV7.FADER9.KEY4"}},
        {"undo the root's rename", &root, 1,
         {{"PROJ1", &root}, {"PROJ1.DEV1", &device}, {"PROJ1.DEV1.FADER9", &fader}, {"PROJ1.DEV1.FADER9.KEY4", &key}},
         {"PROJ2", "PROJ2.DEV1", "PROJ2.DEV1.FADER9", "PROJ2.DEV1.FADER9.KEY4"}},
    };
    for (const TStep &step : steps) {
        SCOPED_TRACE(step.what);
        step.node->SetID(step.id, sidNormal);
        for (const auto &[path, object] : step.found) {
            SCOPED_TRACE(path.toStdString());
            EXPECT_EQ(GetBlockObjectByUniqueName(path), object);
            // Brings the spelling used for the look-up to the form the object reports:
            // $Proj2.Dev1.Fader5.Key3 loses its dollar sign and becomes PROJ2.DEV1.FADER5.KEY3.
            EXPECT_EQ(object->GetUniqueNamePath(), path.mid(path.startsWith(u'$') ? 1 : 0).toUpper());
        }
        for (const QString &path : step.gone) {
            SCOPED_TRACE(path.toStdString());
            EXPECT_EQ(GetBlockObjectByUniqueName(path), nullptr);
        }
    }
    // The nameless group never takes an entry of its own, although the paths of the nodes below it
    // pass through it.
    EXPECT_EQ(GetBlockObjectByUniqueName("PROJ1.DEV1." + group.GetUniqueName()), nullptr);
}

TEST_F(BlockObject, ResetIdNamesTheObjectByItsAddressAndUnregistersIt)
{
    TestNode device(nullptr, 0, false, boUniqueNames);
    device.SetElemName(u"Dev");
    device.SetID(1, sidNormal);
    TestNode fader(&device, 0, false, boUniqueNames);
    fader.SetElemName(u"Fader");
    fader.SetID(3, sidNormal);

    // The reset takes away the device's own entry and at the same time moves the fader's, whose
    // path now begins with the eight-character address name.
    device.ResetID();
    const QString name = device.GetUniqueName();
    EXPECT_EQ(name.size(), 8);
    EXPECT_EQ(name, name.toUpper());
    EXPECT_EQ(GetBlockObjectByUniqueName(name), nullptr);
    EXPECT_EQ(GetBlockObjectByUniqueName(name + ".FADER3"), &fader);
}

TEST_F(BlockObject, LaterRegistrationWinsAndEitherUnregisterRemovesIt)
{
    TestNode a(nullptr, 0, false, boUniqueNames);
    a.SetElemName(u"Same");
    a.SetID(1, sidNormal);
    {
        // Two living objects share one name here. The registry holds a single object per name, so
        // the later one takes the entry over.
        TestNode b(nullptr, 0, false, boUniqueNames);
        b.SetElemName(u"Same");
        b.SetID(1, sidNormal);
        EXPECT_EQ(GetBlockObjectByUniqueName("SAME1"), &b);
    }
    // The end of the second object removes the entry altogether. The first one is still alive but
    // is not put back, so it can no longer be found by this name.
    EXPECT_EQ(GetBlockObjectByUniqueName("SAME1"), nullptr);
}

TEST_F(BlockObject, ElementNameWithoutIdMarksTheIdAsSet)
{
    TestNode node(nullptr, 0, false, boUniqueNames);
    // The element name alone already completes the name with ID 0, which counts as an ID from then
    // on and calls the hook after the change once.
    node.SetElemName(u"Key");
    EXPECT_TRUE(node.HasID());
    EXPECT_EQ(node.GetUniqueName(), "KEY0");
    EXPECT_EQ(node.changed, 1);
}

TEST_F(BlockObject, OptionsFlagsAndFormats)
{
    TestNode root(nullptr);
    root.SetBinaryFormat(2);
    // The child sets no format of its own and asks its parent each time, so it follows from 2 to 1
    // when the root changes later.
    TestNode child(&root);
    EXPECT_EQ(child.GetBinaryFormat(), 2);
    root.SetBinaryFormat(1);
    EXPECT_EQ(child.GetBinaryFormat(), 1);
    EXPECT_TRUE(child.GetNotifyParent());
    EXPECT_TRUE(child.SetNotifyParent(false));
    // The answer tells whether the flag changed: the first call turns it off, the second finds it
    // off already.
    EXPECT_FALSE(child.SetNotifyParent(false));
    EXPECT_FALSE(child.IsLargeBlock());
    child.SetLargeBlock();
    EXPECT_TRUE(child.IsLargeBlock());
    EXPECT_EQ(QString::fromUtf16(child.GetValuesName()), "Values");
    EXPECT_EQ(child.GetClassName(), "TestNode");
    EXPECT_EQ(child.GetFixedBlockSize(), -1);
    // Only the low eight bits are kept: 0x1FF comes back as 0xFF.
    quint32 options = 0x1FF;
    child.SetBlockOptions(options);
    EXPECT_EQ(child.GetBlockOptions(), 0xFFu);
}

// A copy is streamed as its original is: compressed stays compressed whether
// it was made by the copy constructor or by assignment.
TEST_F(BlockObject, CopiesKeepIdOptionsAndBlockOptions)
{
    TestNode original(nullptr, 7);
    original.SetOptions(0x21);
    original.SetBlockOptions(0x02);
    original.SetBinaryFormat(2);
    const TestNode constructed(original);
    TestNode assigned(nullptr);
    // The target has already been built with defaults, so the assignment must replace its ID,
    // block options and format, where the copy constructor sets them from the start.
    assigned = original;
    for (const TestNode *copy : std::initializer_list<const TestNode *>{&constructed, &assigned}) {
        SCOPED_TRACE(copy == &constructed ? "constructed" : "assigned");
        EXPECT_EQ(copy->GetID(), 7u);
        // GetBlockOptions is not a const method, so the cast is needed to ask a const copy; it
        // changes nothing here.
        EXPECT_EQ(const_cast<TestNode *>(copy)->GetBlockOptions(), 0x02u);
        EXPECT_EQ(copy->GetBinaryFormat(), 2);
    }
}

TEST_F(BlockObject, NoticesClimbToTheFirstAncestorWithoutTheFlag)
{
    struct Listener : TestNode
    {
        using TestNode::TestNode;
        // Ends the climb at this node and keeps the object it was told about; the true it returns
        // comes back to the caller at the leaf.
        bool NotifyChanged(IBlockObject *object) override
        {
            seen = object;
            return true;
        }
        IBlockObject *seen = nullptr;
    };
    Listener top(nullptr);
    TestNode middle(&top);
    TestNode leaf(&middle);
    EXPECT_TRUE(leaf.NotifyChanged(&leaf));
    EXPECT_EQ(top.seen, &leaf);
    // With its flag off, the middle node no longer passes notices on, so the climb ends there and
    // the top hears nothing.
    middle.SetNotifyParent(false);
    // The record of the first notice has to be cleared, or the check below would still see the
    // leaf.
    top.seen = nullptr;
    leaf.NotifyChanged(&leaf);
    EXPECT_EQ(top.seen, nullptr);
}

TEST_F(BlockObject, RelationsInTheTree)
{
    TestNode root(nullptr);
    TestNode child(&root);
    TestNode grandChild(&child);
    // Related means one step apart, up or down: root and grandchild are two steps apart and do not
    // count.
    EXPECT_FALSE(root.IsRelatedTo(&grandChild));
    EXPECT_TRUE(child.IsRelatedTo(&root));
    EXPECT_TRUE(child.IsRelatedTo(&grandChild));
    // IsPartOf looks upwards through any ancestor, here two levels, and does not hold in the other
    // direction.
    EXPECT_TRUE(grandChild.IsPartOf(&root));
    EXPECT_FALSE(root.IsPartOf(&child));
}

TEST(UIntSetText, ListsValuesAscending)
{
    // Each value is followed by a dash, the last one too, and the values come in ascending order
    // whatever order they were given in.
    EXPECT_EQ(UIntSetToText({5, 1}), "[1-5-]");
    EXPECT_EQ(UIntSetToText({}), "[]");
}

namespace {
// The constructor takes just the parent, which lets the vector make elements itself in InsertNew;
// unique names are switched on for every element.
class FaderNode : public TestNode
{
public:
    explicit FaderNode(IBlockObject *parent) : TestNode(parent, 0, false, boUniqueNames) {}
};
} // namespace

TEST_F(BlockObject, ElementsOfAContainerAreNamedAfterTheContainer)
{
    TestNode device(nullptr, 0, false, boUniqueNames);
    device.SetElemName(u"Dev");
    device.SetID(1, sidNormal);
    // The vector's own name becomes the name of its elements: with Faders, the element with ID 12
    // is called FADERS12, whatever element name it is given.
    TBOVector<FaderNode, 0, 0> faders(&device, 0, u"Faders", 0);
    IBlockObject *fader = faders.InsertNew(BO_END_POS);
    ASSERT_NE(fader, nullptr);
    auto *node = static_cast<FaderNode *>(fader);
    node->SetElemName(u"Fader");
    EXPECT_EQ(QString::fromUtf16(node->GetElemName()), "FaderNode"); // an object vector's element takes its class name
    node->SetID(12, sidNormal);
    EXPECT_EQ(node->GetUniqueName(), "FADERS12");
    EXPECT_EQ(faders.GetByID(12), node); // the container moved it in its ID index
    EXPECT_EQ(GetBlockObjectByUniqueName("$$Dev1.Faders12"), node);

    device.SetID(2, sidNormal);
    EXPECT_EQ(GetBlockObjectByUniqueName("DEV2.FADERS12"), node);
    EXPECT_EQ(GetBlockObjectByUniqueName("DEV1.FADERS12"), nullptr);

    // A move inside the container keeps every name: names follow IDs, not places.
    auto *second = static_cast<FaderNode *>(faders.InsertNew(BO_END_POS));
    second->SetElemName(u"Fader");
    second->SetID(13, sidNormal);
    // Moves the one element at index 0 to index 1, so the two faders change places while their IDs
    // 12 and 13 stay with them.
    ASSERT_TRUE(faders.Move(0, 1, 1));
    ASSERT_EQ(faders.GetByIndex(1), node);
    EXPECT_EQ(GetBlockObjectByUniqueName("DEV2.FADERS12"), node);
    EXPECT_EQ(GetBlockObjectByUniqueName("DEV2.FADERS13"), second);

    // With the general name ElemNameVector the container has no name of its own to lend, so the
    // element falls back to its class name: FADERNODE12.
    TBOVector<FaderNode, 0, 0> generic(nullptr, 0, ElemNameVector, 0);
    auto *plain = static_cast<FaderNode *>(generic.InsertNew(BO_END_POS));
    plain->SetElemName(u"Fader");
    plain->SetID(12, sidNormal);
    EXPECT_EQ(plain->GetUniqueName(), "FADERNODE12");
}

namespace {

// A strip with knobs of its own: a strip that goes clears its knobs inside the clear of the strips.
class StripNode : public TestNode
{
public:
    explicit StripNode(IBlockObject *parent) : TestNode(parent, 0, false, boUniqueNames) {}
    // As a member, the vector is destroyed before the TestNode base of its strip, so the knobs
    // leave while their parent is still there.
    TBOVector<FaderNode, 0, 0> knobs{this, 0, u"Knobs", 0};
};

// A node that gives another object a new ID as it goes.
class RenamingNode : public TestNode
{
public:
    explicit RenamingNode(IBlockObject *parent) : TestNode(parent, 0, false, boUniqueNames) {}
    // The body runs before the base part of this node is taken down, so the rename happens in the
    // middle of the container's clear.
    ~RenamingNode() override
    {
        if (renames)
            renames->SetID(newID, sidNormal);
    }
    // Null means that the node goes without renaming anything, which is the case for all units but
    // one.
    TBlockObject *renames = nullptr;
    quint32 newID = 0;
};

} // namespace

// The elements of a container that is cleared leave the registry under the paths they have when
// they go: nested clears, and a tree renamed while its elements go, included.
TEST_F(BlockObject, AClearedContainersElementsLeaveTheRegistryUnderTheirPaths)
{
    // The device stands outside the inner blocks, so the vectors below it are always destroyed
    // before it.
    TestNode device(nullptr, 0, false, boUniqueNames);
    device.SetElemName(u"Dev");
    device.SetID(1, sidNormal);
    {
        TBOVector<StripNode, 0, 0> strips(&device, 0, u"Strips", 0);
        for (quint32 id = 1; id <= 3; ++id) {
            auto *strip = static_cast<StripNode *>(strips.InsertNew(BO_END_POS));
            strip->SetElemName(u"Strip");
            strip->SetID(id, sidNormal);
            for (quint32 knob = 1; knob <= 2; ++knob) {
                auto *node = static_cast<FaderNode *>(strip->knobs.InsertNew(BO_END_POS));
                node->SetElemName(u"Knob");
                node->SetID(knob, sidNormal);
            }
        }
        // A second container under the same device also holds an element with ID 1; only the
        // container's name keeps DEV1.OTHERS1 apart from DEV1.STRIPS1.
        TBOVector<StripNode, 0, 0> others(&device, 0, u"Others", 0);
        auto *other = static_cast<StripNode *>(others.InsertNew(BO_END_POS));
        other->SetElemName(u"Strip");
        other->SetID(1, sidNormal);
        // Shows that the nested entry exists before the clear; without this, the null checks
        // afterwards would pass even if nothing had ever been registered.
        ASSERT_NE(GetBlockObjectByUniqueName("DEV1.STRIPS2.KNOBS1"), nullptr);
        strips.ClearWithoutNotify();
        for (const char *path : {"DEV1.STRIPS1", "DEV1.STRIPS3", "DEV1.STRIPS2.KNOBS1", "DEV1.STRIPS3.KNOBS2"})
            EXPECT_EQ(GetBlockObjectByUniqueName(path), nullptr) << path;
        // A clear of another container finds its own path.
        EXPECT_NE(GetBlockObjectByUniqueName("DEV1.OTHERS1"), nullptr);
        others.ClearWithoutNotify();
        EXPECT_EQ(GetBlockObjectByUniqueName("DEV1.OTHERS1"), nullptr);
    }
    {
        TBOVector<RenamingNode, 0, 0> units(&device, 0, u"Units", 0);
        for (quint32 id = 1; id <= 3; ++id) {
            auto *unit = static_cast<RenamingNode *>(units.InsertNew(BO_END_POS));
            unit->SetElemName(u"Unit");
            unit->SetID(id, sidNormal);
        }
        ASSERT_NE(GetBlockObjectByUniqueName("DEV1.UNITS1"), nullptr);
        // The clear goes from the last: the second renames the device, and the first, named again
        // under the new path, leaves under it.
        auto *second = static_cast<RenamingNode *>(units.GetByIndex(1));
        second->renames = &device;
        second->newID = 9;
        // Unit 3 leaves as DEV1.UNITS3. Unit 2 then turns the device into DEV9, which moves unit 1
        // to DEV9.UNITS1, and that is the entry unit 1 has to remove; with the path from before
        // the clear, it would be left behind.
        units.ClearWithoutNotify();
        for (const char *path : {"DEV1.UNITS1", "DEV1.UNITS2", "DEV1.UNITS3", "DEV9.UNITS1", "DEV9.UNITS2"})
            EXPECT_EQ(GetBlockObjectByUniqueName(path), nullptr) << path;
    }
    // The rename made during the clear lasts: the device itself stays registered under its new ID.
    EXPECT_EQ(GetBlockObjectByUniqueName("DEV9"), &device);
}
