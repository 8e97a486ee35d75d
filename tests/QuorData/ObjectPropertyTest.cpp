/*
 * Tests properties whose value is an object, and the resolving of a type name to a type with its
 * default. In the first half a property creates its value object through the class broker,
 * attaches itself to it and is told by the object about changes, which it then writes to its
 * storage. In the second half a ttyp looks up a registered definition and takes the default from
 * the "Value" property of a definitions object, evaluating texts where the type is numeric. The
 * broker is shared by the tests, so each registration is made only if the name or class is not
 * there yet.
 */
#include "LiteralEvaluator.h"
#include "PropertyTestObject.h"
#include "TraceRecorder.h"

#include "HexNum.h"
#include "IQuorProperty.h"
#include "IQuorPropertyCache.h"
#include "QuorClassBroker.h"
#include "QuorClassInfo.h"
#include "QuorMProperty.h"
#include "QuorNativeTypeDef.h"
#include "QuorVarStringDef.h"
#include "ItemIDConverter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace proptest;

namespace {

// A number object that tells the property holding it about its own changes.
class TCachedNumber : public IQuorClass, public THexNum<unsigned int>, public IQuorPropertyCache
{
public:
    static const TQuorClassID ClassID;
    // Has the form the broker needs to create objects by class ID. The record pointer is passed on
    // by reference, so the base constructor works on the caller's own variable.
    static IQuorClass* Create(IBlockObject*, TQuorClassInfo*& info) { return new TCachedNumber(info); }
    explicit TCachedNumber(TQuorClassInfo*& info) : IQuorClass(info) {}

    // Keeps a borrowed pointer; the object does not own the property that holds it.
    void AttachProperty(IQuorProperty* property) override { attached = property; }
    void PropertyChanging(TQuorPropertyData& value) override
    {
        // Without an attached property a change stays silent, which also covers the time before
        // AttachProperty is called. The null means that no hint is given.
        if (attached)
            attached->OnValueChanging(nullptr, value);
    }
    void PropertyChanged(const TQuorPropertyData&) override
    {
        // The 5 reaches the property's change event as its code, where
        // ValueObjectOnBitsWritesItselfBack looks for it.
        if (attached)
            attached->OnValueChanged(5);
    }
    // Changes itself the way an item-ID reference does: bracketed by notices.
    void Change(unsigned int v)
    {
        PD before;
        // The order matters: the first notice has to go out while the old value is still in place,
        // the second only once SetRaw has stored the new one, because the property then takes the
        // new value over into its storage.
        PropertyChanging(before);
        SetRaw(v);
        PropertyChanged(PD(v));
    }

    IQuorProperty* attached = nullptr;
};

// Types and the broker refer to the class by the address of this object, so it has to live as long
// as they use it.
const TQuorClassID TCachedNumber::ClassID(QStringLiteral("{3D2C1B0A-0000-4000-8000-00000000C0DE}"));

void registerOnce()
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    // Several tests call this in any order or alone, so a second call must find the class and do
    // nothing.
    if (!broker->IsRegistered(&TCachedNumber::ClassID))
        broker->RegisterClass(&TCachedNumber::ClassID, &TCachedNumber::Create, "TCachedNumber");
}

} // namespace

TEST(ObjectProperty, LocalStringObjectTakesTexts)
{
    TTestObject o;
    TQuorPropertyInfoTypesEx d(QStringLiteral("Name"), ttypString4096(), tstorLocalStored(), taccDirect(),
                               tpresDefault());
    // Creating the property also creates the string object, so it is there before any text is set.
    IQuorProperty* p = o.CreateProperty(d, 0, true);
    const PD& cached = p->GetCachedValue();
    ASSERT_EQ(cached.GetType(), PD::VT_USERDEFINED);
    // The property owns its object and allows copies of it; the cloning read further down relies
    // on the second flag.
    EXPECT_TRUE(cached.GetFlags() & PD::pdOwnsObject);
    EXPECT_TRUE(cached.GetFlags() & PD::pdCloneable);
    auto* text = dynamic_cast<TBVarString2*>(cached.GetObject());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(o.GetPropObject(QStringLiteral("Name")), cached.GetObject());

    // The result tells whether something changed: 1 for a new text, 0 when the same text is set
    // again. The pointer fetched before still shows the new text, so the text goes into the
    // existing object and does not replace it.
    EXPECT_EQ(o.SetPropText(QStringLiteral("Name"), QStringLiteral("Mic 1")), 1);
    EXPECT_EQ(text->GetText(), QStringLiteral("Mic 1"));
    EXPECT_EQ(o.SetPropText(QStringLiteral("Name"), QStringLiteral("Mic 1")), 0);
    EXPECT_EQ(o.GetPropertyText(QStringLiteral("Name"), nullptr, QString()), QStringLiteral("Mic 1"));
    // A number cannot go into a string object kept in the property.
    EXPECT_EQ(o.SetPropInt32(QStringLiteral("Name"), 5), TQuorMProperty::pwNotAnObjectValue);

    // A cloning read gives an owned copy; the property's object stays.
    PD copy;
    EXPECT_TRUE(p->ReadValue(copy, true));
    // Different addresses prove a real copy, which the reader's own data object then has to
    // delete.
    EXPECT_NE(copy.GetObject(), cached.GetObject());
    EXPECT_TRUE(copy.GetFlags() & PD::pdOwnsObject);
    EXPECT_EQ(copy.AsText(), QStringLiteral("Mic 1"));
}

// A type of the declaration's own hands each object a record of its own, made from the type's;
// a borrowed type's record is shared by the objects made from it.
TEST(ObjectProperty, ValueObjectsHoldTheirOwnRecordsUnlessTheTypeIsShared)
{
    registerOnce();
    // The parameter travels from the type's record into each object's record, which makes "seven"
    // a marker for whether a record was copied completely.
    const TQuorVarParam params(PD(QStringLiteral("seven")));
    // Held by pointer, so that it can be destroyed in the middle of the test while the second
    // object lives on.
    auto first = std::make_unique<TTestObject>();
    TTestObject second;
    auto declare = [&](TTestObject& o) {
        // The type is a temporary passed by value, so each call gives the description a type of
        // its own. The borrowing case at the end passes an address instead.
        TQuorPropertyInfoTypesEx d(QStringLiteral("Count"), ttyp(&TCachedNumber::ClassID, params), tstorLocalStored(),
                                   taccDirect(), tpresDefault());
        return o.CreateProperty(d, 0, true);
    };
    IQuorProperty* a = declare(*first);
    IQuorProperty* b = declare(second);
    auto* numberA = dynamic_cast<TCachedNumber*>(a->GetCachedValue().GetObject());
    auto* numberB = dynamic_cast<TCachedNumber*>(b->GetCachedValue().GetObject());
    ASSERT_NE(numberA, nullptr);
    ASSERT_NE(numberB, nullptr);
    // CreateProperty has attached the property to the value object, without any call from the
    // test.
    EXPECT_EQ(numberA->attached, a);
    const TQuorClassInfo* recordB = numberB->GetClassInfo();
    for (const TQuorClassInfo* record : {static_cast<const TQuorClassInfo*>(numberA->GetClassInfo()), recordB}) {
        // Both records are compared with both types, so a record borrowed from the other
        // declaration would be noticed too.
        EXPECT_NE(record, a->GetDescription().Type->ClassInfo);
        EXPECT_NE(record, b->GetDescription().Type->ClassInfo);
        EXPECT_EQ(*record->GetClassID(), TCachedNumber::ClassID);
        EXPECT_EQ(record->GetParams()[0].AsText(), QStringLiteral("seven"));
        // Owned and not shared means that the object is responsible for its record. The record in
        // the type lacks the owned flag, as checked after the loop.
        EXPECT_TRUE(record->HasFlags(TQuorClassInfo::cifOwned));
        EXPECT_FALSE(record->HasFlags(TQuorClassInfo::cifShared));
    }
    EXPECT_NE(numberA->GetClassInfo(), recordB);
    EXPECT_FALSE(a->GetDescription().Type->ClassInfo->HasFlags(TQuorClassInfo::cifOwned));

    EXPECT_EQ(first->SetPropUInt32(QStringLiteral("Count"), 12u), 1);
    EXPECT_EQ(numberA->GetValue(), 12u);
    // Setting 12 on the first must leave the second at 0: the same declaration does not mean the
    // same value.
    EXPECT_EQ(numberB->GetValue(), 0u);
    // From here on a and numberA point to destroyed objects and must not be used. The second
    // object still has to read its parameters, which would fail if its record had belonged to the
    // first.
    first.reset();
    EXPECT_EQ(numberB->GetClassInfo()->GetParams()[0].AsText(), QStringLiteral("seven"));
    EXPECT_EQ(second.SetPropUInt32(QStringLiteral("Count"), 3u), 1);
    EXPECT_EQ(numberB->GetValue(), 3u);

    // Declared before the object that borrows it, so it is destroyed after it.
    ttyp shared(&TCachedNumber::ClassID, params);
    TTestObject third;
    TQuorPropertyInfoTypesEx borrowing(QStringLiteral("Shared"), &shared, tstorLocalStored(), taccDirect(),
                                       tpresDefault());
    IQuorProperty* c = third.CreateProperty(borrowing, 0, true);
    // The same address, not just equal content: a type given by pointer lends its record.
    EXPECT_EQ(c->GetCachedValue().GetObject()->GetClassInfo(), shared.ClassInfo);
    // Deleting the property deletes the value object, but the lent record has to survive, which
    // the next line reads.
    third.DeleteProperty(c);
    EXPECT_EQ(shared.ClassInfo->GetParams()[0].AsText(), QStringLiteral("seven"));
}

TEST(ObjectProperty, ValueObjectOnBitsWritesItselfBack)
{
    registerOnce();
    TTestObject o;
    o.recordChanges = true;
    QStringList after;
    // The property covers 8 bits starting at bit 8. The set bits at both ends of the member show
    // whether a write spills over its neighbours.
    quint32 member = 0xF000000F;
    TQuorPropertyInfoTypesEx d(
        QStringLiteral("Ref"), ttyp(&TCachedNumber::ClassID, TQuorVarParam()), tstor(&member, 8, 8),
        tacc(TPropEventFn{}, [&](IQuorProperty*, const PD& code, const PD& value, int phase) {
            after << QStringLiteral("%1/%2/%3").arg(int(code)).arg((unsigned int)(value)).arg(phase);
        }),
        tpresDefault());
    IQuorProperty* p = o.CreateProperty(d, 0, true);
    auto* number = dynamic_cast<TCachedNumber*>(p->GetCachedValue().GetObject());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->attached, p);
    // Creating and attaching the object must not count as a change.
    EXPECT_TRUE(after.isEmpty());

    // The change starts at the object, not at the property: Change calls the attached property,
    // which stores the value. 0x5A shifted by 8 is 0x5A00, and with the untouched outer bits
    // 0xF000000F the member becomes 0xF0005A0F.
    number->Change(0x5A);
    EXPECT_EQ(member, 0xF0005A0Fu);
    ASSERT_EQ(after.size(), 1);
    // The code is the 5 sent by PropertyChanged, and the closing 2 is the phase of the event.
    EXPECT_TRUE(after[0].startsWith(QStringLiteral("5/"))) << after[0].toStdString();
    EXPECT_TRUE(after[0].endsWith(QStringLiteral("/2")));
    EXPECT_EQ(o.recorder.records.size(), 1); // the change before it happened is recorded
}

TEST(ObjectProperty, UnregisteredClassLeavesNoObject)
{
    static const TQuorClassID unknown(QStringLiteral("{0BADC1A5-0000-4000-8000-000000000001}"));
    TTestObject o;
    TQuorPropertyInfoTypesEx d(QStringLiteral("Ghost"), ttyp(&unknown, TQuorVarParam()), tstorLocal(),
                               taccDirect(), tpresDefault());
    IQuorProperty* p = o.CreateProperty(d, 0, true);
    // An unknown class is no reason to refuse the property: it exists, but its object is null, so
    // callers have to check the object and not just the property.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetCachedValue().GetObject(), nullptr);
    EXPECT_EQ(o.GetPropObject(QStringLiteral("Ghost")), nullptr);
}

TEST(PropertyType, ResolvesNativeTypesWithDefaultsFromDefinitions)
{
    // Stays installed until the end of the test; the text cases below depend on it to turn "0x10"
    // into 16.
    const LiteralEvaluator evaluator;
    TQuorClassBroker* broker = GetQuorClassBroker();
    if (!broker->GetDataTypeDef(QStringLiteral("TESTCHANNEL")))
        broker->RegisterDataTypeDef(QStringLiteral("TESTCHANNEL"),
                                    new TQuorNativeTypeDef(PD::VT_UI2, 1, 64, TItemIDConverter::Byte()));

    // The mixed-case name finds the definition registered in capitals. The null needs its cast to
    // select the constructor that takes definitions.
    const ttyp plain(QStringLiteral("TestChannel"), nullptr, static_cast<IQuorPropertyManager*>(nullptr));
    EXPECT_EQ(plain.Type, PD::VT_UI2);
    EXPECT_EQ(plain.HasLimits, 1);
    EXPECT_EQ(plain.Minimum, 1u);
    EXPECT_EQ(plain.Maximum, 64u);
    EXPECT_EQ(plain.Converter, TItemIDConverter::Byte());
    EXPECT_EQ(plain.Default.GetType(), PD::VT_UI2);
    // Without definitions the default is 0, although the minimum is 1: the default is not raised
    // into the limits.
    EXPECT_EQ((unsigned short)(plain.Default), 0);

    struct Case {
        const char* name;
        ttyp* type;
        PD value;
        unsigned short expected;
    } cases[] = {
        {"plain number", ttypInt32(), PD(int(12)), 12},
        {"text object evaluated", ttypString4096(), PD(QStringLiteral("0x10")), 16},
        {"empty text object counts as 0", ttypString4096(), PD(QString()), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTestObject definitions;
        TQuorPropertyInfoTypesEx value(QStringLiteral("Value"), c.type, tstorLocal(), taccDirect(), tpresDefault());
        // The name "Value" is the one under which the type looks for its default, and the property
        // has to exist before its value is set.
        definitions.CreateProperty(value, 0, true);
        definitions.SetPropertyValue(QStringLiteral("Value"), c.value);
        const ttyp resolved(QStringLiteral("TestChannel"), nullptr, &definitions);
        EXPECT_EQ(resolved.Default.GetType(), PD::VT_UI2);
        EXPECT_EQ((unsigned short)(resolved.Default), c.expected);
    }

    // A plain text value is evaluated too, never read as a number.
    struct TText
    {
        bool Get(PD& v, const TQuorVarParam&)
        {
            v = QStringLiteral("21");
            return true;
        }
    } text;
    TTestObject definitions;
    TQuorPropertyInfoTypesEx value(QStringLiteral("Value"), ttypInt32(), tstorLocal(),
                                   tacc(taccfct::Bind(&text, &TText::Get), taccfct{}), tpresDefault());
    definitions.CreateProperty(value, 0, true);
    EXPECT_EQ((unsigned short)(ttyp(QStringLiteral("TestChannel"), nullptr, &definitions).Default), 21);

    const ttyp unknown(QStringLiteral("NoSuchType"), nullptr, static_cast<IQuorPropertyManager*>(nullptr));
    // An unknown name does not fail; it gives an empty type, which callers can recognize by
    // VT_EMPTY.
    EXPECT_EQ(unknown.Type, PD::VT_EMPTY);
}

// Knows the one name "$DEFAULT" (3); any other text does not evaluate.
class TNameEvaluator final : public IQuorExpressionEvaluator
{
public:
    // The former evaluator is read in the initializer list, before the body installs the new one.
    // Such helpers have to be destroyed in the reverse order of their creation, or the wrong one
    // is put back.
    TNameEvaluator() : m_previous(Installed()) { Install(this); }
    ~TNameEvaluator() { Install(m_previous); }
    qint32 EvaluateInt(const QString& text, IQuorClass*) override
    {
        // Any text but the one name gives 0x7FFFFFFF, the evaluator's answer for "no number".
        return text.trimmed() == QLatin1String("$DEFAULT") ? 3 : 0x7FFFFFFF;
    }
    bool Execute(const QString&, IQuorClass*) override { return false; }

private:
    IQuorExpressionEvaluator* m_previous;
};

// No evaluator while it lives, as in the tools and most data-core tests.
struct TNoEvaluator
{
    // Remembers the installed evaluator before removing it, so that tests running later find it
    // again.
    TNoEvaluator() : previous(IQuorExpressionEvaluator::Installed()) { IQuorExpressionEvaluator::Install(nullptr); }
    ~TNoEvaluator() { IQuorExpressionEvaluator::Install(previous); }
    IQuorExpressionEvaluator* previous;
};

TEST(PropertyType, NumericDefaultTextsWithAndWithoutAnEvaluator)
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    const struct
    {
        const char* name;
        quint16 code;
        qint32 min;
        qint32 max;
    } types[] = {{"TESTDEFBYTE", PD::VT_UI1, 0, 255},
                 {"TESTDEFWORD", PD::VT_UI2, 0, 65535},
                 {"TESTDEFBOOL", PD::VT_BOOL, 0, 1},
                 {"TESTDEFINT", PD::VT_I4, qint32(0x80000000), 0x7FFFFFFF}};
    // The four names differ from those of the other tests, so the definitions cannot collide in
    // the shared broker.
    for (const auto& t : types)
        if (!broker->GetDataTypeDef(QString::fromLatin1(t.name)))
            broker->RegisterDataTypeDef(QString::fromLatin1(t.name),
                                        new TQuorNativeTypeDef(t.code, t.min, t.max, nullptr));

    struct Case
    {
        const char* type;
        const char* value;
        bool evaluator;
        qint64 expected;
        bool traced; // a warning names the text
    } cases[] = {
        {"TESTDEFBYTE", "0", false, 0, false},
        {"TESTDEFBYTE", "200", false, 200, false},
        {"TESTDEFWORD", "0", false, 0, false},
        {"TESTDEFWORD", " 1234 ", false, 1234, false},
        {"TESTDEFBOOL", "0", false, 0, false},
        {"TESTDEFBOOL", "1", false, 1, false},
        {"TESTDEFINT", "-5", false, -5, false},
        {"TESTDEFINT", "0x40FF", false, 0x40FF, false},
        {"TESTDEFINT", "0xFFFFFFFF", false, -1, false},
        {"TESTDEFWORD", "0x10", true, 16, false},
        {"TESTDEFINT", "-5", true, -5, false},
        // An expression evaluates through the evaluator when there is one ...
        {"TESTDEFWORD", "$DEFAULT", true, 3, false},
        // ... a text it cannot evaluate keeps the evaluator's "no number" ...
        {"TESTDEFINT", "$UNKNOWN", true, 0x7FFFFFFF, false},
        // ... and without one it is the type's 0, with a warning, never all bits set.
        {"TESTDEFWORD", "$DEFAULT", false, 0, true},
        {"TESTDEFBYTE", "$DEFAULT", false, 0, true},
        {"TESTDEFBOOL", "$DEFAULT", false, 0, true},
        {"TESTDEFINT", "$DEFAULT", false, 0, true},
        // A "$" or a letter starts a name, never a hexadecimal number.
        {"TESTDEFINT", "$10", false, 0, true},
        {"TESTDEFINT", "x10", false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " '" + c.value + "'" + (c.evaluator ? " with evaluator" : ""));
        // One of the two is filled in each round, and both are destroyed at its end, which puts
        // the former evaluator back before the next case.
        std::optional<TNameEvaluator> evaluator;
        std::optional<TNoEvaluator> noEvaluator;
        if (c.evaluator)
            evaluator.emplace();
        else
            noEvaluator.emplace();
        TTestObject definitions;
        TQuorPropertyInfoTypesEx value(QStringLiteral("Value"), ttypString4096(), tstorLocal(), taccDirect(),
                                       tpresDefault());
        definitions.CreateProperty(value, 0, true);
        definitions.SetPropertyValue(QStringLiteral("Value"), PD(QString::fromLatin1(c.value)));
        // Has to exist before the type is built, because the warning is issued while the
        // constructor resolves the default.
        TraceRecorder trace;
        const ttyp resolved(QString::fromLatin1(c.type), nullptr, &definitions);
        const quint16 code = resolved.Type;
        // Stops the test function if the type is wrong, since the conversions below choose how to
        // read the value by this code.
        ASSERT_EQ(resolved.Default.GetType(), code);
        // Signed types need the path through int: -5 read as unsigned int would become 4294967291
        // and miss the expected value.
        const qint64 got = code == PD::VT_BOOL ? qint64(bool(resolved.Default))
                           : code == PD::VT_I4 ? qint64(int(resolved.Default))
                                               : qint64((unsigned int)(resolved.Default));
        EXPECT_EQ(got, c.expected);
        // Only a warning that names the text counts, so unrelated trace lines do not disturb the
        // result.
        bool traced = false;
        for (const auto& line : trace.lines)
            traced = traced || (line.first == bmWarning && line.second.contains(QString::fromLatin1(c.value)));
        EXPECT_EQ(traced, c.traced);
    }
}

TEST(PropertyType, ResolvesObjectTypesThroughTheTypeDefinitionFunction)
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    if (!broker->GetDataTypeDef(QStringLiteral("TESTLABEL")))
        broker->RegisterDataTypeDef(QStringLiteral("TESTLABEL"), new TQuorVarStringDef(20, 0, nullptr));

    // The definitions give the default text and the maximum length.
    TTestObject definitions;
    TQuorPropertyInfoTypesEx value(QStringLiteral("Value"), ttypString4096(), tstorLocal(), taccDirect(), tpresDefault());
    TQuorPropertyInfoTypesEx maxLength(QStringLiteral("MaxLength"), ttypInt32(), tstorLocal(), taccDirect(), tpresDefault());
    definitions.CreateProperty(value, 0, true);
    definitions.CreateProperty(maxLength, 0, true);
    // Both values are set before the type is built, since it takes text and length from the
    // definitions while it is constructed.
    definitions.SetPropText(QStringLiteral("Value"), QStringLiteral("Hello"));
    definitions.SetPropInt32(QStringLiteral("MaxLength"), 3);

    TTestObject o;
    TQuorPropertyInfoTypesEx d(QStringLiteral("Label"), ttyp(QStringLiteral("TestLabel"), &o, &definitions),
                               tstorLocalStored(), taccDirect(), tpresDefault());
    ASSERT_EQ(d.Type->Type, PD::VT_USERDEFINED);
    o.CreateProperty(d, 0, true);
    // The 3 from the definitions wins over the 20 in the registered definition, so "Hello" is cut
    // to "Hel".
    EXPECT_EQ(o.GetPropertyText(QStringLiteral("Label"), nullptr, QString()), QStringLiteral("Hel"));

    // Without definitions the given class parameters hold the text.
    const ttyp fromParams(QStringLiteral("TestLabel"), nullptr, TQuorVarParam(PD(QStringLiteral("Hi"))));
    // Stops here if the name was not resolved to an object type, because the next lines go through
    // ClassInfo.
    ASSERT_EQ(fromParams.Type, PD::VT_USERDEFINED);
    EXPECT_EQ(fromParams.ClassInfo->GetParams().Get(0).AsText(), QStringLiteral("Hi"));
    // Only the text was given as a parameter, so the maximum length is filled in from the
    // registered definition: 20.
    EXPECT_EQ((unsigned int)(fromParams.ClassInfo->GetParams().Get(1)), 20u);
}
