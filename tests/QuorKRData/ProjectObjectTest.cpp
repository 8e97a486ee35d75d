// The project data base class: the constant lookup through its five sources,
// labels and names, label undo records, and the object vector's list, paste
// and project link.
#include "FakeHWDB.h"
#include "ProjectFixture.h"

#include "BaseDevice.h"
#include "IIOUnit.h"
#include "IPartResources.h"
#include "ResourceValue.h"
#include <map>
#include <vector>
#include "Consts.h"
#include "GlobalData.h"
#include "BUnitItemIdent.h"
#include "IKey.h"
#include "IOUnit.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "KRObjectVec.h"

#include "IUndoManager.h"
#include "ListObject.h"

using namespace krtest;
using Hwinfo_ns::TResourceValue;

namespace {

// The smallest concrete TKRObject for these tests. It remembers in assignedFrom which object it
// was last assigned from, so a paste can be checked by ID.
class TTestObject : public TKRObject
{
public:
    static const TQuorClassID* ClassID()
    {
        static const TQuorClassID id{0x11112222, 0x3333, 0x4444, 0x55, 0x55, 0x66, 0x66, 0x66, 0x66, 0x66, 0x01};
        return &id;
    }
    // The factory handed to the class broker in ObjectVectorListsAndPastes. The class info
    // argument is not used, as the constructor sets the class itself.
    static IQuorClass* Create(IBlockObject* parent, TQuorClassInfo*&) { return new TTestObject(parent); }
    explicit TTestObject(IBlockObject* parent, quint32 id = 0) : TKRObject(parent, id, false, 0)
    {
        SetClassInfo(ClassID(), TQuorVarParam());
    }
    QString GetTypeName() const override { return QStringLiteral("TST"); }
    void AssignFrom(IQuorEditObject* source) override
    {
        // A source of another class leaves assignedFrom as it was.
        if (auto* other = dynamic_cast<TTestObject*>(source))
            assignedFrom = int(other->GetID());
    }
    // The ID of the last source; -1 until an object of this class has been assigned.
    int assignedFrom = -1;
};

// Part resources served from two maps that a test fills: part by name, global by resource ID. A
// missing entry answers with an empty TResourceValue, which counts as undefined.
class TFakeResources final : public IPartResources
{
public:
    TResourceValue GetPartResource(quint32 partID, const QString& key, quint32 selector) override
    {
        // Noted before the search, so a test sees what was asked for even when nothing is found.
        lastPartID = partID;
        lastSelector = selector;
        // The map compares names exactly. Tests fill it with upper-case names and ask in other
        // cases, so the name has to be in upper case by the time it arrives here.
        const auto it = part.find(key);
        return it == part.end() ? TResourceValue() : it->second;
    }
    TResourceValue GetResource(quint32 resourceID) override
    {
        const auto it = global.find(resourceID);
        return it == global.end() ? TResourceValue() : it->second;
    }
    std::map<QString, TResourceValue> part;
    std::map<quint32, TResourceValue> global;
    quint32 lastPartID = 0;
    quint32 lastSelector = 0;
};

// A device whose answers are plain fields. The tests use type 7 for lookups that ask the unit's
// part and type 2 for lookups that skip it.
class TFakeDevice : public TBaseDevice
{
public:
    explicit TFakeDevice(quint8 type) : TBaseDevice(nullptr), type(type) {}
    quint8 GetDeviceKind() override { return type; }
    IPartResources* GetPartResources() override { return withResources ? &resources : nullptr; }
    quint32 GetResourceMode() override { return mode; }
    // Only number 1 gives a unit, and it stays null until a test sets mainUnit.
    IIOUnit* GetUnit(quint32 number) override { return number == 1 ? mainUnit : nullptr; }
    QString GetLogicControllerType() override { return controller; }
    quint8 type;
    // When false, the device hands out no resource object at all, which is different from one with
    // empty maps.
    bool withResources = true;
    quint32 mode = 4;
    IIOUnit* mainUnit = nullptr;
    QString controller;
    TFakeResources resources;
};

// A unit with fixed part numbers. The hardware part ID 0x7101 is what a part resource is asked
// with, while type 71 and mode 3 form the pair a part define is asked with.
class TFakeUnit : public TKRObject, public IIOUnit
{
public:
    explicit TFakeUnit(IBlockObject* parent) : TKRObject(parent, 1, false, 0) {}
    bool IsVirtual() override { return isVirtual; }
    quint32 GetHWPartID() override { return 0x7101; }
    quint32 GetPartType() override { return 71; }
    quint32 GetPartMode() override { return 3; }
    QString GetUnitName() override { return GetLabel(); }
    bool SetPartType(quint32, const quint32*, void*, void*) override { return false; }
    bool isVirtual = false;
};

} // namespace

TEST_F(ProjectTest, ConstantLookupTakesTheFirstSourceThatAnswers)
{
    // GetConst is never given this database, yet it finds the defines put in here, so db has to
    // live as long as the lookups.
    TFakeHWDB db;
    struct Case
    {
        const char* name;
        quint8 deviceType;
        bool virtualUnit;
        // Each value is a number and its kind: {5, 1} is 5 of kind 1. The kind decides whether a
        // source's number counts as an answer.
        std::vector<std::pair<int, TResourceValue>> sources; // 0 part resource, 1 part define, 2 global, 3 root
        // 0 here means that no entry is written to the constants.
        quint32 constantsFile;
        quint32 defaultValue;
        quint32 expected;
    } cases[] = {
        {"part resource", 7, false, {{0, {5, 1}}, {1, {6, 4}}, {2, {7, 1}}}, 0, 0, 5},
        {"no part resource: the part define", 7, false, {{1, {6, 4}}, {2, {7, 1}}}, 0, 0, 6},
        // A part resource of kind 1 that is not set is no answer, and by the
        // merge rule a part define of kind 4 does not replace it either.
        {"part resource not set", 7, false, {{0, {0x7FFFFFFF, 1}}, {1, {6, 4}}, {2, {7, 1}}}, 0, 0, 7},
        {"virtual unit has no part resources", 7, true, {{0, {5, 1}}, {1, {6, 4}}}, 0, 0, 6},
        {"part define of kind 1 is no answer", 7, false, {{1, {6, 1}}, {2, {7, 1}}}, 0, 0, 7},
        {"device of type 2 starts at the global constant", 2, false, {{0, {5, 1}}, {1, {6, 4}}, {2, {7, 3}}}, 0, 0, 7},
        {"hardware database root", 2, false, {{3, {8, 4}}}, 9, 0, 8},
        {"root of kind 1 is no answer", 2, false, {{3, {8, 1}}}, 9, 0, 9},
        {"constants file", 2, false, {}, 9, 3, 9},
        {"a part resource that exists but is unset", 7, false, {{0, {0x7FFFFFFA, 1}}, {2, {7, 1}}}, 0, 3, 0x7FFFFFFA},
        // The hardware's 0 is an answer; only the constants file's 0 gives way to the fallback.
        {"a part define of 0 is the answer", 7, false, {{1, {0, 4}}}, 0, 42, 0},
        {"a root define of 0 is the answer", 2, false, {{3, {0, 4}}}, 9, 42, 0},
        {"a part resource of 0 is the answer", 7, false, {{0, {0, 1}}, {1, {6, 4}}}, 0, 42, 0},
        {"the constants file's 0 gives way", 2, false, {}, 0, 42, 42},
        {"the database's undefined value is not set", 2, false, {{3, {0x7FFFFFFF, 4}}}, 9, 0, 9},
        {"nothing: the default", 2, false, {}, 0, 42, 42},
        {"nothing and no default", 2, false, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The constants are static and db serves all cases, so both are emptied by hand; otherwise
        // the 9 of one case would answer in a later one that expects the default 42. Device, unit
        // and object are new in each round.
        TConstants::Clear();
        db.rootDefines.clear();
        db.partDefines.clear();
        TFakeDevice device(c.deviceType);
        TFakeUnit unit(&device);
        unit.isVirtual = c.virtualUnit;
        // The object sits below the unit and the unit below the device. GetConst gets neither as
        // an argument and has to find them through the parents.
        TTestObject object(&unit);
        const QString key = QStringLiteral("RESOURCE.MAX_THINGS");
        for (const auto& [source, value] : c.sources) {
            // Part resources, part defines and root defines are stored under the name; the global
            // constant is stored under the ID that db gives for the name.
            if (source == 0)
                device.resources.part[key] = value;
            else if (source == 1)
                db.partDefines[key] = value;
            else if (source == 2)
                device.resources.global[db.GetResourceID(key)] = value;
            else
                db.rootDefines[key] = value;
        }
        // The constants hold the name without its "RESOURCE." prefix, so RESOURCE.MAX_THINGS is
        // found as MAX_THINGS in the section Default.
        if (c.constantsFile)
            TConstants::SetValue(QStringLiteral("Default"), QStringLiteral("MAX_THINGS"), c.constantsFile);
        // The name is taken in any case.
        EXPECT_EQ(object.GetConst(QStringLiteral("Resource.Max_Things"), nullptr, c.defaultValue), c.expected);
    }
    // The static constants outlive this test, so they are loaded again after the changes made
    // above.
    TConstants::Reload();
}

// The object hangs directly below the device here, with no unit among its parents, so the part
// numbers can only come from the device's unit 1.
TEST_F(ProjectTest, ConstantLookupAsksForTheUnitsPart)
{
    TFakeHWDB db;
    TFakeDevice device(7);
    TFakeUnit main(&device);
    device.mainUnit = &main;
    TTestObject object(&device);
    device.resources.part[QStringLiteral("X")] = {3, 1};
    EXPECT_EQ(object.GetConst(QStringLiteral("x"), nullptr, 0), 3u);
    EXPECT_EQ(device.resources.lastPartID, 0x7101u);
    // The selector that goes with the device's mode, left at 4 here.
    EXPECT_EQ(device.resources.lastSelector, 0x10000000u);
    // Y has no part resource, so the lookup goes on to the part define. Its kind is 4 because a
    // define of kind 1 would not be an answer.
    db.partDefines[QStringLiteral("Y")] = {4, 4};
    EXPECT_EQ(object.GetConst(QStringLiteral("y"), nullptr, 0), 4u);
    EXPECT_EQ(db.lastPart, (std::pair<quint32, quint32>{71, 3}));
}

// The section named by the device's logic controller comes before Default, name by name: MAX_A is
// in both and gives 10, not 1, while MAX_B is missing in LC7 and gives the 2 of Default.
TEST_F(ProjectTest, ConstantsFileTakesTheControllerSection)
{
    TFakeDevice device(2);
    // Without resources and on a device of type 2, the lookup gets as far as the constants.
    device.withResources = false;
    device.controller = QStringLiteral("LC7");
    TTestObject object(&device);
    TConstants::SetValue(QStringLiteral("Default"), QStringLiteral("MAX_A"), 1);
    TConstants::SetValue(QStringLiteral("Default"), QStringLiteral("MAX_B"), 2);
    TConstants::SetValue(QStringLiteral("LC7"), QStringLiteral("MAX_A"), 10);
    EXPECT_EQ(object.GetConst(QStringLiteral("RESOURCE.MAX_A"), nullptr, 0), 10u);
    EXPECT_EQ(object.GetConst(QStringLiteral("RESOURCE.MAX_B"), nullptr, 0), 2u);
    TConstants::Reload();
}

TEST_F(ProjectTest, ResourceValueTextsAndMerge)
{
    EXPECT_EQ(TResourceValue().ToText(), QStringLiteral("?"));
    EXPECT_EQ(TResourceValue(0x7FFFFFFA, 1).ToText(), QStringLiteral("/"));
    EXPECT_EQ(TResourceValue(0x7FFFFFFE, 4).ToText(), QStringLiteral("*"));
    EXPECT_EQ(TResourceValue(-3, 1).ToText(), QStringLiteral("-3"));
    // 0 is a valid value for kind 4 but kind 3 is not valid with it, and 0x7FFFFFFF is not valid
    // even with kind 1.
    EXPECT_TRUE(TResourceValue(0, 4).IsValid());
    EXPECT_FALSE(TResourceValue(0, 3).IsValid());
    EXPECT_FALSE(TResourceValue(0x7FFFFFFF, 1).IsValid());
    struct Case
    {
        TResourceValue target, source, expected;
    } cases[] = {
        {{1, 0}, {2, 3}, {2, 3}}, // empty target takes the source
        {{1, 3}, {2, 3}, {2, 3}}, // equal kinds
        {{1, 3}, {2, 0}, {2, 0}}, // an empty source resets
        {{1, 3}, {2, 4}, {1, 3}}, // otherwise the target stays
    };
    // Taken by value, because Merge changes the target.
    for (Case c : cases) {
        c.target.Merge(c.source);
        EXPECT_EQ(c.target, c.expected);
    }
}

// Whether a value is a marker depends on number and kind together: 0x7FFFFFFA means no connection
// with kind 3 but nothing special with kind 4, and kind 0 is undefined whatever the number, as in
// {8, 0}.
TEST_F(ProjectTest, ResourceValueMarkersAndBottleneck)
{
    struct Case
    {
        TResourceValue value;
        bool undefined, connection, noConnection;
    } cases[] = {
        {{}, true, false, false},
        {{0x7FFFFFFA, 3}, false, false, true},
        {{0x7FFFFFFA, 4}, false, false, false},
        {{8, 3}, false, true, false},
        {{0x7FFFFFFE, 3}, false, true, false},
        {{8, 0}, true, false, false},
    };
    for (const Case& c : cases) {
        // These cases have no name, so a failure is labelled with the value's text and kind.
        SCOPED_TRACE((c.value.ToText() + QStringLiteral(" kind ") + QString::number(c.value.Kind)).toStdString());
        EXPECT_EQ(c.value.IsUndefined(), c.undefined);
        EXPECT_EQ(c.value.IsConnectionValue(), c.connection);
        EXPECT_EQ(c.value.IsNoConnection(), c.noConnection);
    }
    // 8 of kind 3 merged into 16/4 stays 16/4; into 16/3 or an undefined value it gives 8/3.
    TResourceValue defined(16, 4), flow(16, 3), undefined;
    defined.Merge({8, 3});
    flow.Merge({8, 3});
    undefined.Merge({8, 3});
    EXPECT_EQ(defined, TResourceValue(16, 4));
    EXPECT_EQ(flow, TResourceValue(8, 3));
    EXPECT_EQ(undefined, TResourceValue(8, 3));

    // The bottleneck starts unlimited and only flows of its own kind lower it.
    EXPECT_EQ(TResourceValue::Bottleneck(std::vector<TResourceValue>{}).ToText(), QStringLiteral("*"));
    const std::vector<TResourceValue> flows{{64, 3}, {16, 3}, {32, 3}};
    EXPECT_EQ(TResourceValue::Bottleneck(flows), TResourceValue(16, 3));
    // 2 and -1 are lower than 64 but of kinds 4 and 1, so the result stays 64 of kind 3.
    const std::vector<TResourceValue> mixed{{64, 3}, {2, 4}, {-1, 1}};
    EXPECT_EQ(TResourceValue::Bottleneck(mixed), TResourceValue(64, 3));
    // An undefined value above the flow does not lower it; a no-connection value is a large one.
    const std::vector<TResourceValue> markers{{24, 3}, {}, {0x7FFFFFFA, 3}};
    EXPECT_EQ(TResourceValue::Bottleneck(markers), TResourceValue(24, 3));
}

// Both objects get the ID 3, so the differing labels come from the vectors' flags alone: plain
// shows ID + 1, which is 4, and numbered shows the ID itself, 3.
TEST_F(ProjectTest, LabelsAndNames)
{
    TKRProject project(nullptr, 2, nullptr);
    TKRObjectVec plain(TTestObject::ClassID(), &project, 40, u"Thing", 0);
    TKRObjectVec numbered(TTestObject::ClassID(), &project, 41, u"Thing", TKRObjectVec::NumberBySiblingID);
    auto* a = new TTestObject(&plain, 3);
    // The object is handed over to the vector; the test keeps a bare pointer and does not delete
    // it.
    plain.InsertElem(BO_END_POS, a, false);
    auto* b = new TTestObject(&numbered, 3);
    numbered.InsertElem(BO_END_POS, b, false);
    EXPECT_EQ(a->GetDefaultLabel(), QStringLiteral("(TST 4)"));
    EXPECT_EQ(b->GetDefaultLabel(), QStringLiteral("(TST 3)"));
    // With no label set, GetLabel falls back to the default label.
    EXPECT_EQ(a->GetLabel(), QStringLiteral("(TST 4)"));
    // An empty label leaves a blank after the number.
    EXPECT_EQ(static_cast<IKRObject*>(a)->GetDisplayName(), QStringLiteral("TST 1 "));
    EXPECT_EQ(a->GetProject(), static_cast<IKRProject*>(&project));

    // The label change has to lie between begin and end to be recorded; the text given at the end
    // becomes the name of the step that the dump below shows.
    project.GetUndoManager()->BeginEditOperation();
    EXPECT_TRUE(a->SetLabel(QStringLiteral("Mic 1")));
    project.GetUndoManager()->EndEditOperation(QStringLiteral("Rename"));
    EXPECT_EQ(a->GetLabel(), QStringLiteral("Mic 1"));
    EXPECT_EQ(a->GetName(), QStringLiteral("Mic 1"));
    EXPECT_EQ(static_cast<IKRObject*>(a)->GetDisplayName(), QStringLiteral("TST 1 Mic 1"));
    // At most 16 characters.
    a->SetLabel(QStringLiteral("A label longer than sixteen"));
    // The text given has 27 characters.
    EXPECT_EQ(a->GetLabel().size(), 16);
    QString steps;
    project.GetUndoManager()->DumpSteps(steps, 0);
    // One object was changed inside the operation, so the step counts one.
    EXPECT_TRUE(steps.contains(QStringLiteral("Rename: (1 Objects"))) << steps.toStdString();
}

TEST_F(ProjectTest, ObjectVectorListsAndPastes)
{
    GetQuorClassBroker()->RegisterClass(TTestObject::ClassID(), &TTestObject::Create, "krtest::TTestObject");
    TKRProject project(nullptr, 2, nullptr);
    TKRObjectVec target(TTestObject::ClassID(), &project, 40, u"Thing", 0);
    TKRObjectVec source(TTestObject::ClassID(), &project, 41, u"Thing", 0);
    TObjectsList list;
    target.FillList(&list);
    EXPECT_EQ(list.Size(), 0);
    for (quint32 id : {1u, 2u, 3u})
        target.InsertElem(BO_END_POS, new TTestObject(&target, id), false);
    for (quint32 id : {1u, 2u, 5u})
        source.InsertElem(BO_END_POS, new TTestObject(&source, id), false);
    // The argument is an index, not an ID: the three objects have indexes 0 to 2, so 3 is refused
    // and the list stays empty, although an object with ID 3 exists.
    EXPECT_FALSE(target.AddToList(&list, 3));
    EXPECT_EQ(list.Size(), 0);
    EXPECT_TRUE(target.AddToList(&list, 2));
    ASSERT_EQ(list.Size(), 1);
    EXPECT_EQ(list[0].GetValue(), 3);

    // Paste pairs objects by sibling ID, not by position. IDs 1 and 2 are in both vectors and get
    // assigned; target's 3 has no partner and keeps -1, and source's 5 is not added, so the size
    // stays 3.
    target.Paste(&source);
    EXPECT_EQ(dynamic_cast<TTestObject*>(target.GetByIndex(0))->assignedFrom, 1);
    EXPECT_EQ(dynamic_cast<TTestObject*>(target.GetByIndex(1))->assignedFrom, 2);
    EXPECT_EQ(dynamic_cast<TTestObject*>(target.GetByIndex(2))->assignedFrom, -1);
    EXPECT_EQ(target.Size(), 3u);
    // A vector takes its undo manager from the project above it; without a parent, as with loose
    // below, it has neither undo manager nor project.
    EXPECT_EQ(target.GetUndoManager(), project.GetUndoManager());

    TKRObjectVec loose(TTestObject::ClassID(), nullptr, 0, u"Thing", 0);
    EXPECT_EQ(loose.GetUndoManager(), nullptr);
    EXPECT_EQ(loose.GetProject(), nullptr);
    // The broker is not part of this test's own objects, so the class is taken out again.
    GetQuorClassBroker()->UnregisterClass(TTestObject::ClassID());
}

TEST_F(ProjectTest, FreshProjectValidates)
{
    TKRProject project(nullptr, 2, nullptr);
    EXPECT_TRUE(project.ValidData());
    TQuorResultInfos results(nullptr, 0, u"Result", 0);
    // False means that nothing had to be fixed, so no result is reported either.
    EXPECT_FALSE(project.FixData(&results));
    EXPECT_EQ(results.Size(), 0u);
    EXPECT_FALSE(project.AsIR()->IsNoIDCheck());
}

TEST_F(ProjectTest, CopyThroughStreams)
{
    TKRProject project(nullptr, 2, nullptr);
    TKRObjectVec plain(TTestObject::ClassID(), &project, 40, u"Thing", 0);
    auto* a = new TTestObject(&plain, 3);
    plain.InsertElem(BO_END_POS, a, false);
    auto* b = new TTestObject(&plain, 4);
    plain.InsertElem(BO_END_POS, b, false);
    a->GetLabelValue()->SetText(QStringLiteral("Source"));
    TQuorMemoryStream stream(256);
    EXPECT_TRUE(a->WriteToStream(&stream, &ProjectFileVersion()));
    EXPECT_GT(stream.size(), 0);
    // Writing leaves the position at the end; without going back, the read would find no data.
    stream.seek(0);
    EXPECT_TRUE(b->ReadFromStream(&stream, &ProjectFileVersion()));
    // A copy keeps its own sibling ID.
    EXPECT_EQ(b->GetID(), 4u);
}
