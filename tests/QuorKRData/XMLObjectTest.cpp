// The XML-defined project objects: the property set from the database's XML
// class, block options and element name, the class name fallback, the
// property values made by the class factory with ID and initial value, and
// the rebuild when the database moves to another definition.
#include "KRXMLObject.h"

#include "ClassParamDefiners.h"
#include "FakeHWDB.h"
#include "ProjectFixture.h"
#include "QuorXMLObjectDef.h"

#include "GlobalDefBuffer.h"
#include "IQuorExpressionEvaluator.h"
#include "IQuorXMLDefinitionProvider.h"
#include "QuorClassBroker.h"
#include "QuorNativeTypeDef.h"
#include "QuorPropertySource.h"

#include <map>

namespace {

using namespace krtest;
using PD = TQuorPropertyData;

// The descriptor is a function-local static: every property definition made here points to this
// one object, which outlives the providers of each test.
TBaseQuorDataTypeDef* UInt32Type()
{
    static TQuorNativeTypeDef type(PD::VT_UI4, 0, -1, nullptr);
    return &type;
}

// Unique IDs run from id * 100 + 1 in the order of the names, so LEVEL in group 2 gets 201 and
// MODE in group 0 gets 1. They stay distinct between groups while a group has fewer than 100
// properties. MODE is 1 in both database versions.
void AddGroup(TXMLClassDef& cls, quint32 id, const char* name, std::initializer_list<const char*> properties)
{
    auto group = std::make_unique<TXMLPropGroup>();
    group->ID = id;
    group->Name = QString::fromLatin1(name);
    quint32 unique = id * 100;
    for (const char* property : properties) {
        auto def = std::make_unique<TXMLPropDef>();
        def->Name = QString::fromLatin1(property);
        def->DataType = UInt32Type();
        def->UniqueID = ++unique;
        group->Props.push_back(std::move(def));
    }
    // A second call with the same ID replaces the group instead of adding to it.
    cls.Groups[id] = std::move(group);
}

// Class definitions reach an object through the cache alone: the lookups by name answer null, 0 or
// the frame text unchanged. A test therefore sees exactly what SetUp put into defs.
class TProvider final : public IQuorXMLDefinitionProvider
{
public:
    IXMLClass* GetXMLClass(const QString&) override { return nullptr; }
    TGlobalDefBuffer* GetXMLClassCache() override { return &defs; }
    int ListXMLClassItems(const QString&, const QString&, TObjectsList*) override { return 0; }
    quint32 GetXMLClassValue(const QString&, const QString&) override { return 0; }
    QString GetXMLClassText(const QString&, const QString& frame) override { return frame; }
    TGlobalDefBuffer defs;
};

// Records the assignments handed to the expression language.
class TRecordingEvaluator final : public IQuorExpressionEvaluator
{
public:
    // The same answer for every expression, and one that no test expects, so a property value
    // taken from here would show up as 2147483647.
    qint32 EvaluateInt(const QString&, IQuorClass*) override { return 0x7FFFFFFF; }
    // Reports success but assigns nothing. The text is only kept, in call order, for the test to
    // compare.
    bool Execute(const QString& text, IQuorClass*) override
    {
        executed << text;
        return true;
    }
    QStringList executed;
};

// Stands in for the XML attributes of one property. Names must match exactly, including case, and
// HasValue is the only way to tell a missing entry from a present one.
class TXMLSource final : public IQuorPropertySource
{
public:
    TXMLSource(std::initializer_list<std::pair<const QString, QString>> values) : m_values(values) {}
    bool HasValue(const QString& name) const override { return m_values.count(name) > 0; }
    bool GetBool(const QString&) const override { return true; }
    // A missing name reads as 1, while text that is no plain number reads as 0: "2+3" gives 0
    // because toInt does not calculate.
    qint32 GetInt(const QString& name) const override { return HasValue(name) ? m_values.at(name).toInt() : 1; }
    QString GetText(const QString& name) const override { return HasValue(name) ? m_values.at(name) : QString(); }
    bool SetSubItemText(const QString&, const QString&) const override { return false; }

private:
    std::map<QString, QString> m_values;
};

class XMLObject : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        // Class names are entered in upper case, the form GetXMLClassName reports. Each reference
        // is filled before the next class is added, so nothing depends on entries keeping their
        // place.
        TXMLClassDef& fader = first.defs[QStringLiteral("HW.FADER")];
        fader.BlockFilterFlags = 2; // a compressed block
        AddGroup(fader, 0, "BASE", {"MODE"});
        AddGroup(fader, 2, "EXTRA", {"LEVEL"});
        TXMLClassDef& plain = first.defs[QStringLiteral("HW.PLAIN")];
        AddGroup(plain, 0, "BASE", {"MODE"});
        AddGroup(plain, 2, "EXTRA", {"LEVEL"});
        TXMLClassDef& set = first.defs[QStringLiteral("CLASS_KR5_ENCFCTNSET")];
        AddGroup(set, 1, "PROPGROUP", {"PROPGROUP_1"});
        // The next database version drops EXTRA and brings COLORS.
        TXMLClassDef& newer = second.defs[QStringLiteral("HW.FADER")];
        AddGroup(newer, 0, "BASE", {"MODE"});
        AddGroup(newer, 3, "COLORS", {"COLOR"});
        db.xmlProvider = &first;
        // Kept for TearDown, since the installed evaluator is a member of this fixture.
        previous = IQuorExpressionEvaluator::Installed();
        IQuorExpressionEvaluator::Install(&evaluator);
    }
    void TearDown() override
    {
        // Must happen before the fixture is destroyed, or the installed pointer would refer to an
        // evaluator that no longer exists.
        IQuorExpressionEvaluator::Install(previous);
        ProjectTest::TearDown();
    }

    // A property value as the factory makes it from a property's XML definition.
    std::unique_ptr<TKRXMLObject> MakeValue(std::initializer_list<std::pair<const QString, QString>> xml)
    {
        // Declared first so that it is still alive while CreateObject works with the info defined
        // from it.
        TXMLSource source(xml);
        auto* info = new TQuorClassInfo(TKRXMLObject::ClassID());
        DefineIndexedValue(&setDef, 0, &source, info);
        IQuorClass* made = GetQuorClassBroker()->CreateObject(TKRXMLObject::ClassID(), nullptr, info);
        // An object of another type, or none at all, comes back as null, which the tests assert
        // against before using the value.
        return std::unique_ptr<TKRXMLObject>(dynamic_cast<TKRXMLObject*>(made));
    }

    TFakeHWDB db;
    TProvider first;
    TProvider second;
    TRecordingEvaluator evaluator;
    IQuorExpressionEvaluator* previous = nullptr;
    // The name has to match the class entered in SetUp, where PROPGROUP_1 comes from.
    TQuorXMLObjectDef setDef{QStringLiteral("CLASS_KR5_ENCFCTNSET"), TKRXMLObject::ClassID()};
};

// An object without an element name gives an empty string, so two such objects compare equal.
QString ElemName(const TBlockObject& object)
{
    return object.GetElemName() ? QString::fromUtf16(object.GetElemName()) : QString();
}

} // namespace

TEST_F(XMLObject, TakesItsPropertiesBlockOptionsAndElementNameFromTheClass)
{
    // The mixed-case name tells the two results apart: the element name keeps the spelling given
    // here, while the XML class name comes back in upper case.
    TKRXMLObject named(nullptr, 4, QStringLiteral("HW.Fader"), false, TKRXMLObject::xoElemNameFromClass);
    EXPECT_TRUE(named.HasProperty(QStringLiteral("MODE"), false));
    EXPECT_TRUE(named.HasProperty(QStringLiteral("LEVEL"), false));
    EXPECT_EQ(named.GetBlockOptions(), 2u);
    EXPECT_EQ(ElemName(named), QStringLiteral("HW.Fader"));
    EXPECT_EQ(named.GetXMLClassName(), QStringLiteral("HW.FADER"));

    TKRXMLObject plain(nullptr, 4, QStringLiteral("HW.Fader"), false, 0);
    // Built without a class name as the baseline, so the default element name and block options
    // need not be written out as constants.
    TKRXMLObject reference(nullptr, 4, QString(), false, 0);
    EXPECT_EQ(ElemName(plain), ElemName(reference));

    // A name the database does not define: no properties, the block untouched.
    TKRXMLObject unknown(nullptr, 4, QStringLiteral("HW.NONE"), false, TKRXMLObject::xoElemNameFromClass);
    EXPECT_FALSE(unknown.HasProperty(QStringLiteral("MODE"), false));
    EXPECT_EQ(unknown.GetBlockOptions(), reference.GetBlockOptions());
    EXPECT_EQ(ElemName(unknown), ElemName(reference));

    // Without an XML class name the class name stands in.
    EXPECT_EQ(reference.GetXMLClassName(), QStringLiteral("TKRXMLObject"));
    EXPECT_TRUE(reference.CheckCondition(QString()));
}

TEST_F(XMLObject, PropertyValuesTakeTheirIDAndInitialValueFromTheDefinition)
{
    std::unique_ptr<TKRXMLObject> indexed = MakeValue({{"Index", "5"}, {"Value", "2+3"}});
    ASSERT_NE(indexed, nullptr);
    EXPECT_EQ(indexed->GetID(), 5u);
    EXPECT_EQ(indexed->GetXMLClassName(), QStringLiteral("CLASS_KR5_ENCFCTNSET"));
    EXPECT_EQ(indexed->GetPropUInt32(QStringLiteral("PROPGROUP_1")), 5u);
    // "2+3" holds no assignment, so it must not reach Execute.
    EXPECT_TRUE(evaluator.executed.isEmpty());

    std::unique_ptr<TKRXMLObject> unindexed = MakeValue({});
    ASSERT_NE(unindexed, nullptr);
    // The source answers 1 for a missing integer, so an Index read through GetInt without asking
    // HasValue first would give 1 here, not 0.
    EXPECT_EQ(unindexed->GetID(), 0u);

    // An assignment runs against the object and is never stored as a value.
    std::unique_ptr<TKRXMLObject> assigned = MakeValue({{"Value", "PROPGROUP_1:=7"}});
    ASSERT_NE(assigned, nullptr);
    EXPECT_EQ(evaluator.executed, QStringList{QStringLiteral("PROPGROUP_1:=7")});
    // The recording evaluator assigns nothing, so the property keeps 0; a 7 would mean the text
    // had been applied by some other way.
    EXPECT_EQ(assigned->GetPropUInt32(QStringLiteral("PROPGROUP_1")), 0u);
}

TEST_F(XMLObject, FollowsTheDefinitionOfANewDatabaseVersion)
{
    TKRXMLObject object(nullptr, 1, QStringLiteral("HW.FADER"), false, 0);
    object.SetPropUInt32(QStringLiteral("MODE"), 3);
    // The object was built from the first provider and already holds MODE = 3. Swapping before
    // CanUpdateHWData is what gives that call a different definition to follow.
    db.xmlProvider = &second;
    EXPECT_TRUE(object.CanUpdateHWData(1, 2));
    EXPECT_TRUE(object.HasProperty(QStringLiteral("COLOR"), false));
    EXPECT_FALSE(object.HasProperty(QStringLiteral("LEVEL"), false));
    // MODE exists in both definitions, so its value has to survive the change, unlike LEVEL, which
    // goes with its group.
    EXPECT_EQ(object.GetPropUInt32(QStringLiteral("MODE")), 3u);
}

TEST_F(XMLObject, StreamsItsXMLDefinedGroups)
{
    // Group 0 belongs to the derived classes' own values; the object streams the others.
    TKRXMLObject source(nullptr, 1, QStringLiteral("HW.PLAIN"), false, 0);
    source.SetPropUInt32(QStringLiteral("MODE"), 2);
    source.SetPropUInt32(QStringLiteral("LEVEL"), 9);
    TQuorMemoryStream stream;
    ASSERT_TRUE(source.WriteToStream(&stream, nullptr));
    // Writing leaves the position at the end, so reading has to start again from the beginning.
    stream.seek(0);
    TKRXMLObject copy(nullptr, 1, QStringLiteral("HW.PLAIN"), false, 0);
    ASSERT_TRUE(copy.ReadFromStream(&stream, nullptr));
    // MODE is in group 0 and was 2 in the source; the copy keeps its initial 0 because that group
    // is not streamed. LEVEL, in group 2, arrives as 9.
    EXPECT_EQ(copy.GetPropUInt32(QStringLiteral("MODE")), 0u);
    EXPECT_EQ(copy.GetPropUInt32(QStringLiteral("LEVEL")), 9u);
}
