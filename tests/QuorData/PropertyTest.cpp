/*
 * Checks how properties are created on an object, read, written, cached, hashed and upgraded. A
 * test usually joins a type, a storage place, an access rule and a presentation into a descriptor,
 * hands it to CreateProperty on a TTestObject, then writes through the property or by name and
 * looks at the result code, the backing member, the handler calls and the change recorder. In the
 * results 1 means changed, 0 unchanged and -1 no such property, while 0xFD and 0xFE report refused
 * or cut writes. Lists kept in globals or statics outlive a test case and have to be cleared
 * before use.
 */
#include "PropertyTestObject.h"

#include "BVVector.h"
#include "DataUpgradeInfo.h"
#include "IQuorProperty.h"
#include "ItemIDConverter.h"
#include "ListObject.h"
#include "QuorClassBroker.h"
#include "QuorMProperty.h"

#include <gtest/gtest.h>

#include <set>

using namespace proptest;

namespace {

// Makes one property on the given member and answers it.
IQuorProperty* bitProperty(TTestObject& o, const QString& name, const ttyp& type, const tstor& storage)
{
    TQuorPropertyInfoTypesEx d(name, type, storage, taccDirect(), tpresDefault());
    return o.CreateProperty(d, 0, true);
}

} // namespace

// Each row sets the member's bits, writes one value and checks the result, the whole member and
// the value read back. Comparing the whole member also proves that bits outside the field are left
// alone: 2 written at position 3 turns 0xE7 into 0xF7.
TEST(BitFieldProperty, ReadsAndWritesFollowTheMask)
{
    struct Case {
        const char* name;
        int memberBits;
        // Decides sign extension: bits 4 to 6 of 0x60 are 110, which is -2 as VT_I1 but would be 6
        // unsigned.
        quint16 type;
        quint16 position;
        // Position plus width must fit the member: 31 + 2 exceeds 32 and 1 + 8 exceeds 8, so those
        // two rows write nothing.
        quint16 width;
        quint32 before;
        PD write;
        // 0xFE covers two outcomes, so it has to be judged together with the member: a refused
        // field leaves it as it was, while an over-wide value is still written cut down, 9 & 7 =
        // 1.
        quint8 result;
        quint32 after;
        PD read; // after the write
    } cases[] = {
        {"signed 3-bit field sign-extends", 8, PD::VT_I1, 4, 3, 0x60, PD(char(-2)), 0, 0x60, PD(char(-2))},
        {"over-wide write keeps the low bits", 8, PD::VT_UI1, 0, 3, 0x00, PD((unsigned char)9), 0xFE, 0x01, PD((unsigned char)1)},
        {"same value is unchanged", 8, PD::VT_UI1, 0, 3, 0x03, PD((unsigned char)3), 0, 0x03, PD((unsigned char)3)},
        {"field at position 3", 8, PD::VT_UI1, 3, 2, 0xE7, PD((unsigned char)2), 1, 0xF7, PD((unsigned char)2)},
        {"bool bit", 8, PD::VT_BOOL, 7, 1, 0x01, PD(true), 1, 0x81, PD(true)},
        {"signed word field", 16, PD::VT_I2, 4, 8, 0x000F, PD(short(-1)), 1, 0x0FFF, PD(short(-1))},
        {"full 32 bits", 32, PD::VT_UI4, 0, 32, 0, PD((unsigned int)0xFFFFFFFF), 1, 0xFFFFFFFF, PD((unsigned int)0xFFFFFFFF)},
        {"field past bit 31 is refused", 32, PD::VT_UI4, 31, 2, 0, PD((unsigned int)1), 0xFE, 0, PD((unsigned int)0)},
        {"field reaching past an 8-bit member is refused", 8, PD::VT_UI1, 1, 8, 0, PD((unsigned char)1), 0xFE, 0, PD((unsigned char)0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTestObject o;
        quint8 b = 0;
        quint16 w = 0;
        quint32 d = 0;
        // The pointer's type tells tstor how many bits the member has; only the chosen one of b, w
        // and d is bound to the property.
        const tstor storage = c.memberBits == 8    ? tstor(&b, c.position, c.width)
                              : c.memberBits == 16 ? tstor(&w, c.position, c.width)
                                                   : tstor(&d, c.position, c.width);
        IQuorProperty* p = bitProperty(o, QStringLiteral("F"), ttyp(c.type), storage);
        ASSERT_NE(p, nullptr);
        // Captures by reference, so it reads the member as it is at the time of the call.
        auto member = [&]() -> quint32 { return c.memberBits == 8 ? b : c.memberBits == 16 ? w : d; };
        // Set only now because creating the property wrote the type's default into the member. The
        // reload afterwards makes the property take up these bits before it is asked to write.
        b = quint8(c.before);
        w = quint16(c.before);
        d = c.before;
        o.ReloadValues();
        EXPECT_EQ(p->SetValue(c.write), c.result);
        EXPECT_EQ(member(), c.after);
        PD value;
        EXPECT_TRUE(p->ReadValue(value, false));
        // The value comes back in the declared type, not in that of the storage or in a general
        // integer.
        EXPECT_EQ(value.GetType(), c.type);
        EXPECT_TRUE(value == c.read) << int(value);
    }
}

// Two fields in one byte: creating or writing one must neither disturb the bits of the other nor
// leave its cached value stale.
TEST(BitFieldProperty, CreationWritesDefaultAndSharedMemberStaysInStep)
{
    TTestObject o;
    quint8 b = 0xFF;
    ttyp five(PD::VT_UI1, quint8(5), quint8(0), quint8(7));
    IQuorProperty* low = bitProperty(o, QStringLiteral("Low"), five, tstor(&b, 0, 3));
    EXPECT_EQ(b, 0xFD); // bits 0..2 became 5
    // No default is given, so 0 goes into bits 4 to 7: 0xFD becomes 0x0D and Low's bits stay.
    IQuorProperty* high = bitProperty(o, QStringLiteral("High"), ttyp(PD::VT_UI1), tstor(&b, 4, 4));
    EXPECT_EQ(b, 0x0D);

    // A write to one property reloads the other's cached value of the same member.
    EXPECT_EQ(o.SetPropUInt8(QStringLiteral("High"), 9), 1);
    EXPECT_EQ(b, 0x9D);
    EXPECT_EQ((unsigned char)(low->GetCachedValue()), 5);
    EXPECT_EQ((unsigned char)(high->GetCachedValue()), 9);
    EXPECT_EQ(o.GetPropUInt8(QStringLiteral("low")), 5); // names ignore case
}

TEST(Property, StandardSetFindsReadsWritesByName)
{
    TTestObject o;
    o.DeclareStandardSet();
    // Asking by the number 0, by an empty name and by the group's own name gives the same six
    // properties, although the group's id is 0xFFFE and not 0.
    EXPECT_EQ(o.CountProperties(quint16(0)), 6);
    EXPECT_EQ(o.CountProperties(QString()), 6);
    EXPECT_EQ(o.CountProperties(FIXED_PROP_GROUP), 6);
    EXPECT_EQ(o.GetGroupID(FIXED_PROP_GROUP), 0xFFFE);

    EXPECT_EQ(o.SetPropUInt8(QStringLiteral("Level"), 7), 1);
    EXPECT_EQ(o.SetPropUInt8(QStringLiteral("Level"), 7), 0);
    EXPECT_EQ(o.GetPropUInt8(QStringLiteral("level")), 7);

    EXPECT_EQ(o.SetPropUInt8(QStringLiteral("Mode"), 5), 1);
    EXPECT_EQ(o.SetPropBool(QStringLiteral("Mute"), true), 1);
    // Mode's 5 in the low three bits plus Mute's bit 3: 5 + 8 = 0x0D.
    EXPECT_EQ(o.flags, 0x0D);
    EXPECT_TRUE(o.GetPropBool(QStringLiteral("Mute")));

    EXPECT_EQ(o.SetPropInt16(QStringLiteral("Gain"), -3), 1);
    // -3 is 0xFD in eight bits; shifted to position 4 it gives 0x0FD0.
    EXPECT_EQ(o.word, 0x0FD0);
    EXPECT_EQ(o.GetPropInt16(QStringLiteral("Gain")), -3);

    // Member object: texts as text, numbers as decimal text.
    EXPECT_EQ(o.SetPropText(QStringLiteral("Label"), QStringLiteral("Desk")), 1);
    EXPECT_EQ(o.m_label.GetText(), QStringLiteral("Desk"));
    EXPECT_EQ(o.SetPropInt32(QStringLiteral("Label"), -12), 1);
    EXPECT_EQ(o.m_label.GetText(), QStringLiteral("-12"));
    EXPECT_EQ(o.GetPropertyText(QStringLiteral("Label"), nullptr, QStringLiteral("?")), QStringLiteral("-12"));

    // Getter and setter.
    EXPECT_EQ(o.SetPropInt32(QStringLiteral("Hold"), 250), 1);
    EXPECT_EQ(o.hold, 250);
    EXPECT_EQ(o.SetPropInt32(QStringLiteral("Hold"), 250), 0); // unchanged: setter not called
    // One call after two writes, which also shows that creating the property did not run the
    // setter.
    EXPECT_EQ(o.setterCalls, 1);
    // Changed without the property knowing. The read below still sees 40 because it asks the
    // getter instead of returning the cached 250.
    o.hold = 40;
    EXPECT_EQ(o.GetPropInt32(QStringLiteral("Hold")), 40);

    // A missing name answers -1, unlike 0 for an unchanged value, and a text read returns the
    // caller's fallback.
    EXPECT_EQ(o.SetPropUInt8(QStringLiteral("Missing"), 1), -1);
    EXPECT_EQ(o.SetPropertyValue(QStringLiteral("Missing"), PD(1)), -1);
    EXPECT_EQ(o.GetPropertyText(QStringLiteral("Missing"), nullptr, QStringLiteral("?")), QStringLiteral("?"));

    QString names;
    o.AppendPropertyNames(names);
    // Names and summary both follow the order of declaration.
    EXPECT_EQ(names, QStringLiteral("Level, Mode, Mute, Gain, Label, Hold"));
    EXPECT_EQ(o.GetSummaryText(), QStringLiteral("Level(7)Mode(5)Mute(1)Gain(-3)Label(-12)Hold(40)"));
}

// Follows one write through its stages: the before handler (phase 1), the change itself with its
// record, then the after handler (phase 2). The recorder notes the old value, which is what an
// undo needs.
TEST(Property, EventsAndChangeRecords)
{
    TTestObject o;
    o.recordChanges = true;
    QStringList calls;
    auto before = [&](IQuorProperty* p, const PD& a, const PD& b, int phase) {
        calls << QStringLiteral("before %1 %2->%3 %4").arg(p->GetName()).arg(int(a)).arg(int(b)).arg(phase);
    };
    auto after = [&](IQuorProperty* p, const PD& a, const PD& b, int phase) {
        calls << QStringLiteral("after %1 %2->%3 %4").arg(p->GetName()).arg(int(a)).arg(int(b)).arg(phase);
    };
    TQuorPropertyInfoTypesEx rw(QStringLiteral("Level"), ttypUInt8(), tstor(tstor::tsLocal),
                                tacc(before, after), tpresDefault());
    // Readable directly, but with no way to write, so a write must fail although handlers are
    // attached.
    TQuorPropertyInfoTypesEx ro(QStringLiteral("Fixed"), ttypUInt8(), tstor(tstor::tsLocal),
                                tacc(tacc::taDirect, tacc::taNone, before, after), tpresDefault());
    o.CreateProperty(rw, 0, true);
    o.CreateProperty(ro, 0, true);

    EXPECT_EQ(o.SetPropUInt8(QStringLiteral("Level"), 4), 1);
    EXPECT_EQ(calls, QStringList({QStringLiteral("before Level 0->4 1"), QStringLiteral("after Level 0->4 2")}));
    // The record holds 0, the value before the write, not the new 4.
    EXPECT_EQ(o.recorder.records, QStringList({QStringLiteral("Set Level=0")}));

    calls.clear();
    EXPECT_EQ(o.SetPropUInt8(QStringLiteral("Level"), 4), 0);
    // The before handler runs even when the value stays the same; the after handler and the
    // recorder are reached only by a real change.
    EXPECT_EQ(calls, QStringList({QStringLiteral("before Level 4->4 1")}));
    EXPECT_EQ(o.recorder.records.size(), 1);

    calls.clear();
    // The before handler is told about the write first; the refusal follows, with its own code
    // 0xFD and without an after call.
    EXPECT_EQ(o.SetPropUInt8(QStringLiteral("Fixed"), 1), 0xFD);
    EXPECT_EQ(calls, QStringList({QStringLiteral("before Fixed 0->1 1")}));
    EXPECT_EQ(o.recorder.records.size(), 1); // a refused write leaves nothing to undo

    // No events, but still recorded.
    calls.clear();
    PD quiet((unsigned char)9);
    // The flag travels with the value, so it silences this one write and not the property.
    quiet.SetFlag(PD::pdNoEvents, true);
    EXPECT_EQ(o.SetPropertyValue(QStringLiteral("Level"), quiet), 1);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(o.recorder.records.last(), QStringLiteral("Set Level=4"));
    EXPECT_EQ(o.GetPropUInt8(QStringLiteral("Level")), 9);
}

// A handler may delete the property that is calling it. Deleted before the write, the change ends
// with result 0, no record and no second call; deleted after it, the change has already been made
// and recorded, so the result is 1.
TEST(Property, HandlerThatDropsItsOwnPropertyEndsTheChange)
{
    struct Case
    {
        const char* name;
        bool dropInBefore;
        int result;
        bool after;
    } cases[] = {
        {"dropped before the write", true, 0, false},
        {"dropped after the write", false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTestObject o;
        o.recordChanges = true;
        QStringList calls;
        // Deletes in just one phase: with dropInBefore true the comparison holds for phase 1, with
        // false for phase 2.
        auto drop = [&](IQuorProperty* p, const PD&, const PD&, int phase) {
            calls << QStringLiteral("%1 %2").arg(p->GetName()).arg(phase);
            // The property is still usable for the rest of the handler.
            if ((phase == 1) == c.dropInBefore) {
                EXPECT_TRUE(o.DeleteProperty(p));
            }
            // Runs after the deletion too, so the property object has to stay alive until its
            // handler returns.
            EXPECT_EQ(p->GetName(), QStringLiteral("Level"));
        };
        TQuorPropertyInfoTypesEx d(QStringLiteral("Level"), ttypUInt8(), tstor(tstor::tsLocal), tacc(drop, drop),
                                   tpresDefault());
        o.CreateProperty(d, 0, true);
        EXPECT_EQ(o.SetPropUInt8(QStringLiteral("Level"), 4), c.result);
        EXPECT_FALSE(o.HasProperty(QStringLiteral("Level"), false));
        EXPECT_EQ(calls.size(), c.after ? 2 : 1);
        EXPECT_EQ(o.recorder.records.size(), c.after ? 1 : 0);
    }
}

namespace {

// The objects of the test below that are still there, and, per value that went, whether the object
// it names as its parent was still there (or it named none).
std::set<const IBlockObject*> g_liveObjects;
QList<bool> g_parentThereAtEnd;

// Unlists its object when it goes; a first base, so it goes after the object's properties.
struct TLiveMark
{
    // Serves only as a key in the set and is never followed, so erasing it is fine even though the
    // object itself is already gone by then.
    const IBlockObject* object = nullptr;
    ~TLiveMark() { g_liveObjects.erase(object); }
};

// The order of the bases matters: destruction runs backwards, so TTestObject and its properties go
// while the mark still lists the object. Swapped, the values would find their parent unlisted.
class TLiveObject : public TLiveMark, public TTestObject
{
public:
    TLiveObject()
    {
        // Converted to IBlockObject* before it is stored, because that is the pointer type a value
        // keeps as its parent. With several bases the addresses of the parts can differ, and a
        // lookup with another one would miss.
        object = this;
        g_liveObjects.insert(object);
    }
};

// A property value that names its object as its parent, as a reference value does.
class TParentNamingValue : public IQuorClass, public IBlockObjectChild
{
public:
    static const TQuorClassID ClassID;
    TParentNamingValue(IBlockObject* parent, TQuorClassInfo*& info) : IQuorClass(info), m_parent(parent) {}
    // The actual check: notes whether the parent named at this moment is still listed. A value
    // whose parent was reset to null counts as good, so both ways of letting go are accepted.
    ~TParentNamingValue() override { g_parentThereAtEnd << (!m_parent || g_liveObjects.count(m_parent) != 0); }
    // Claims success without copying, as the test needs no content.
    bool Assign(IQuorClass*) override { return true; }
    IBlockObject* GetParent() const override { return m_parent; }
    // Lets an owner detach the value before it dies, which the destructor then sees as null.
    bool SetParent(IBlockObject* parent) override
    {
        m_parent = parent;
        return true;
    }

private:
    IBlockObject* m_parent;
};

const TQuorClassID TParentNamingValue::ClassID{0x5AFE0133, 0x0001, 0x0002, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};

// Matches the signature the broker expects of a factory. The parent passed in becomes the one the
// value names until SetParent changes it.
IQuorClass* createParentNamingValue(IBlockObject* parent, TQuorClassInfo*& info)
{
    return new TParentNamingValue(parent, info);
}

} // namespace

// A change that deletes an object, through another object's property or through the object's own:
// the values of the object's properties never outlive it while naming it as their parent (the
// program's lifetime trace reads the parent's class name when a reference value goes).
TEST(Property, ValuesOfAnObjectDeletedDuringAChangeNeverNameItAfterItWent)
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    // The registration stays in the broker after the test, so a repeated run in the same process
    // must not add it again.
    if (!broker->IsRegistered(&TParentNamingValue::ClassID))
        broker->RegisterClass(&TParentNamingValue::ClassID, &createParentNamingValue, "Test::ParentNamingValue");
    const ttyp valueType(&TParentNamingValue::ClassID, TQuorVarParam());
    struct Case
    {
        const char* name;
        bool byItsOwnProperty;
    } cases[] = {
        {"another object's change deletes it", false},
        {"the change notice of its own property deletes it", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Global, so entries of the previous case would otherwise be counted again.
        g_parentThereAtEnd.clear();
        TTestObject owner;
        auto* module = new TLiveObject;
        // Deletes once, after the change, and clears the pointer so that a later call does
        // nothing. In the second case the handler belongs to a property of the very object it
        // deletes, and it still has to reach the line that clears the pointer, so the change must
        // keep the running callable alive.
        auto deleteModule = [&](IQuorProperty*, const PD&, const PD&, int phase) {
            if (phase == 2 && module) {
                delete module;
                module = nullptr;
            }
        };
        // An empty first function means no before handler; only the finished change triggers the
        // deletion.
        TQuorPropertyInfoTypesEx swtch(QStringLiteral("Switch"), ttypUInt8(), tstor(tstor::tsLocal),
                                       tacc(TPropEventFn(), deleteModule), tpresDefault());
        ASSERT_NE(owner.CreateProperty(swtch, 0, true), nullptr);
        const tacc access = c.byItsOwnProperty ? tacc(TPropEventFn(), deleteModule) : *taccDirect();
        // Two properties, so that besides Ref, whose notice may be running, an uninvolved value is
        // checked as well.
        for (const QString& name : {QStringLiteral("Ref"), QStringLiteral("Other")}) {
            TQuorPropertyInfoTypesEx value(name, valueType, tstor(tstor::tsLocalStored), access, tpresDefault());
            IQuorProperty* made = module->CreateProperty(value, 0, true);
            ASSERT_NE(made, nullptr);
            // Creating the property already made its object value through the registered factory;
            // without one the test would prove nothing.
            ASSERT_NE(made->GetCachedValue().GetObject(), nullptr);
        }
        if (c.byItsOwnProperty) {
            // The notice an object value sends when it changed runs the property's handler.
            module->FindProperty(QStringLiteral("Ref"), false)->OnValueChanged(1);
        } else {
            EXPECT_EQ(owner.SetPropUInt8(QStringLiteral("Switch"), 1), 1);
        }
        EXPECT_EQ(module, nullptr);
        // Exactly two entries: each value was destroyed once, and neither named a parent that had
        // gone.
        EXPECT_EQ(g_parentThereAtEnd, QList<bool>({true, true}));
    }
}

// Accessors and handlers made once for a class and bound to each object: every object's properties
// read, write and tell their own object, the objects' descriptors differ as bound callables of two
// objects do, and a handler that drops its own property still finishes the change.
TEST(Property, ClassAccessorsAndHandlersServeTheObjectTheyAreBoundTo)
{
    // Static because the class functions below capture nothing and could not reach a plain local.
    // It keeps its content across repeated runs, hence the clear.
    static QStringList calls;
    calls.clear();
    // Built once and never deleted, so it outlasts the objects bound to it. The functions take the
    // object as void* and cast it straight to TTestObject, so BoundTo must be given exactly a
    // TTestObject pointer.
    static const tacc& shared = *new tacc(tacc::OfClass(
        taccfct::OfClass([](void* o, PD& v, const TQuorVarParam& p) {
            // Adds the bound parameter, 100, which the setter does not take off again. Getter and
            // stored value thus stay distinguishable: hold 5 reads as 105.
            v = PD(static_cast<TTestObject*>(o)->hold + int(p[0]));
            return true;
        }, TQuorVarParam(PD(100))),
        taccfct::OfClass([](void* o, PD& v, const TQuorVarParam&) {
            static_cast<TTestObject*>(o)->hold = int(v);
            return true;
        }),
        [](void* o, IQuorProperty* p, const PD& a, const PD& b, int phase) {
            calls << QStringLiteral("before %1 %2 %3->%4 %5")
                         .arg(p->GetName()).arg(static_cast<TTestObject*>(o)->word).arg(int(a)).arg(int(b)).arg(phase);
        },
        [](void* o, IQuorProperty* p, const PD&, const PD& b, int phase) {
            auto* object = static_cast<TTestObject*>(o);
            calls << QStringLiteral("after %1 %2 %3 %4").arg(p->GetName()).arg(object->word).arg(int(b)).arg(phase);
            // The number in word tells the objects apart in the log and picks the third as the one
            // whose handler deletes its own property.
            if (object->word == 3) {
                EXPECT_TRUE(object->DeleteProperty(p));
            }
        }));
    TTestObject first, second, third;
    first.word = 1;
    second.word = 2;
    third.word = 3;
    for (TTestObject* o : {&first, &second, &third}) {
        TQuorPropertyInfoTypesEx d(QStringLiteral("Hold"), ttypInt32(), tstor(tstor::tsLocal), shared.BoundTo(o),
                                   tpresDefault());
        ASSERT_NE(o->CreateProperty(d, 0, true), nullptr);
    }
    first.hold = 5;
    EXPECT_EQ(first.GetPropInt32(QStringLiteral("Hold")), 105);
    EXPECT_EQ(second.GetPropInt32(QStringLiteral("Hold")), 100);
    EXPECT_EQ(second.SetPropInt32(QStringLiteral("Hold"), 7), 1);
    EXPECT_EQ(second.hold, 7);
    EXPECT_EQ(first.hold, 5);
    // The old value comes from the getter, 0 + 100, and the new one is the caller's 7. The 2 after
    // the name is the second object's word, so the handlers got the right object.
    EXPECT_EQ(calls, QStringList({QStringLiteral("before Hold 2 100->7 1"), QStringLiteral("after Hold 2 7 2")}));

    const tacc& a = *first.FindProperty(QStringLiteral("Hold"), false)->GetDescription().Access;
    const tacc& b = *second.FindProperty(QStringLiteral("Hold"), false)->GetDescription().Access;
    // Binding the shared access to the same object twice gives equal results; the same functions
    // bound to different objects compare unequal.
    EXPECT_TRUE(a == shared.BoundTo(&first));
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a.HasGetter() && a.HasSetter() && a.HasBefore() && a.HasAfter());

    // Compatible with a description bound to the same object, not to another.
    TQuorPropertyInfoTypesEx same(QStringLiteral("Hold"), ttypInt32(), tstor(tstor::tsLocal), shared.BoundTo(&first),
                                  tpresDefault());
    // Creating a name that already exists succeeds when the description is compatible and answers
    // null when it is not. The bound object is part of that comparison.
    EXPECT_NE(first.CreateProperty(same, 0, true), nullptr);
    TQuorPropertyInfoTypesEx other(QStringLiteral("Hold"), ttypInt32(), tstor(tstor::tsLocal),
                                   shared.BoundTo(&second), tpresDefault());
    EXPECT_EQ(first.CreateProperty(other, 0, true), nullptr);

    calls.clear();
    // The deletion happens in the after handler, so the value has already reached hold and the
    // result is still 1.
    EXPECT_EQ(third.SetPropInt32(QStringLiteral("Hold"), 9), 1);
    EXPECT_EQ(third.hold, 9);
    EXPECT_FALSE(third.HasProperty(QStringLiteral("Hold"), false));
    EXPECT_EQ(calls, QStringList({QStringLiteral("before Hold 3 100->9 1"), QStringLiteral("after Hold 3 9 2")}));
}

TEST(Property, RefusedInputIsNotReportedAsChange)
{
    TTestObject o;
    // Only the second function is set, the one that input passes through. Returning false refuses
    // the value before it is stored: -1 gives pwUnsupported and the 3 remains.
    tpres positive(tpres::tpPlain, TQuorVarParam(), tpres::tpFunction, TQuorVarParam(), {},
                   [](IQuorPropertyManager*, const PD& in, PD& out, const TQuorVarParam&) {
                       if (int(in) <= 0)
                           return false;
                       out = in;
                       return true;
                   });
    TQuorPropertyInfoTypesEx d(QStringLiteral("Count"), ttypInt32(), tstor(tstor::tsLocal), taccDirect(), &positive);
    o.CreateProperty(d, 0, true);
    EXPECT_EQ(o.SetPropInt32(QStringLiteral("Count"), 3), 1);
    EXPECT_EQ(o.SetPropInt32(QStringLiteral("Count"), -1), TQuorMProperty::pwUnsupported);
    EXPECT_EQ(o.GetPropInt32(QStringLiteral("Count")), 3);
}

TEST(Property, LocalValuesKeepTheirDeclaredType)
{
    TTestObject o;
    TQuorPropertyInfoTypesEx d(QStringLiteral("Ratio"), ttypDouble(), tstorLocal(), taccDirect(), tpresDefault());
    o.CreateProperty(d, 0, true);
    // The integer is converted to the declared double on the way in; otherwise the text would be
    // "3" and not "3.000".
    EXPECT_EQ(o.SetPropInt32(QStringLiteral("Ratio"), 3), 1);
    EXPECT_EQ(o.GetPropDouble(QStringLiteral("Ratio")), 3.0);
    EXPECT_EQ(o.GetPropertyText(QStringLiteral("Ratio"), nullptr, QString()), QStringLiteral("3.000"));
}

// The expected sums pin the exact text that is hashed: the property's name and type number, joined
// by an underscore. Changing that text changes the hashes.
TEST(Property, HashIsComputedOnceAndSetHashCached)
{
    TTestObject o;
    o.DeclareStandardSet();
    IQuorProperty* level = o.FindProperty(QStringLiteral("Level"), false);
    const quint32 h1 = level->GetHash(1);
    EXPECT_EQ(h1, 0x26C7FEE3u); // CRC-32 of "Level_17"
    TTestObject single;
    TQuorPropertyInfoTypesEx only(QStringLiteral("Level"), ttypUInt8(), tstorLocalStored(), taccDirect(), tpresDefault());
    single.CreateProperty(only, 0, true);
    // A set's hash is built from its properties' hashes, each written as an underscore and
    // hexadecimal digits, not from their names directly.
    EXPECT_EQ(single.GetPropertiesHash(1), 0x2784D0A9u); // CRC-32 of "_26C7FEE3"
    // Asking with 3 includes the value, but Level still has its initial 0 and adds nothing. With 7
    // set, as below, "_7" is appended.
    EXPECT_EQ(level->GetHash(3), h1);

    TTestObject valued;
    valued.DeclareStandardSet();
    valued.SetPropUInt8(QStringLiteral("Level"), 7);
    EXPECT_EQ(valued.FindProperty(QStringLiteral("Level"), false)->GetHash(3), 0xEB11AF98u); // "Level_17_7"

    const quint32 set = o.GetPropertiesHash(1);
    EXPECT_NE(set, 0u);
    EXPECT_EQ(o.GetPropertiesHash(3), set);

    TTestObject other;
    other.DeclareStandardSet();
    EXPECT_EQ(other.GetPropertiesHash(1), set); // same names and types
    other.DeleteProperty(QStringLiteral("Hold"));
    // The hash was already asked for before the deletion, so a remembered result must be dropped
    // when a property goes.
    EXPECT_NE(other.GetPropertiesHash(1), set);
}

TEST(Property, UpgradeRecordsConvertOldValuesThroughTheTypeConverter)
{
    // Channels of data older than 8.0.0.0 counted from 0; now from 1.
    struct TChannelUpgrade : TItemIDConverter
    {
        TChannelUpgrade() : TItemIDConverter(iwcByte) {}
        void Upgrade(IDataUpgradeInfo* info, IQuorProperty* property) const override
        {
            // Notes each call, so the test can tell that Channel was offered and Plain, without a
            // converter, was not.
            seen << QStringLiteral("%1:%2:%3:%4").arg(property->GetName()).arg(info->GetKind())
                        .arg(info->GetVersion1()).arg(info->GetVersion2());
            if (info->GetVersion1() < 0x08000000)
                property->SetValue(PD((unsigned short)(property->GetCachedValue()) + 1));
        }
        // Mutable because Upgrade is const. The converter is declared before the object and
        // therefore outlives the properties that point to it.
        mutable QStringList seen;
    } converter;
    TTestObject o;
    ttyp withConverter(PD::VT_UI2);
    withConverter.Converter = &converter;
    TQuorPropertyInfoTypesEx a(QStringLiteral("Channel"), withConverter, tstorLocalStored(), taccDirect(), tpresDefault());
    TQuorPropertyInfoTypesEx b(QStringLiteral("Plain"), ttypUInt16(), tstorLocalStored(), taccDirect(), tpresDefault());
    o.CreateProperty(a, 0, true);
    o.CreateProperty(b, 0, true);
    o.SetPropUInt16(QStringLiteral("Channel"), 4);
    o.SetPropUInt16(QStringLiteral("Plain"), 4);

    TDataUpgradeInfo old(0, 0x07020303, 0x08000000);
    o.UpgradeValues(&old);
    // Versions appear in decimal: 0x07020303 is 117572355 and 0x08000000 is 134217728.
    EXPECT_EQ(converter.seen, QStringList({QStringLiteral("Channel:0:117572355:134217728")}));
    EXPECT_EQ(o.GetPropUInt16(QStringLiteral("Channel")), 5);
    EXPECT_EQ(o.GetPropUInt16(QStringLiteral("Plain")), 4);

    TDataUpgradeInfo current(1, 0x08000000, 0x08000000);
    o.UpgradeValues(&current);
    EXPECT_EQ(o.GetPropUInt16(QStringLiteral("Channel")), 5);
}

// Objects without a converter property skip the upgrade; one that gets such a property later, by
// creating it after the others or by having it moved in, upgrades it all the same.
TEST(Property, UpgradeReachesAConverterPropertyHoweverItJoinedTheObject)
{
    // Changes no value; the names it collects show which properties were reached.
    struct TNamingUpgrade : TItemIDConverter
    {
        TNamingUpgrade() : TItemIDConverter(iwcByte) {}
        void Upgrade(IDataUpgradeInfo*, IQuorProperty* property) const override { seen << property->GetName(); }
        mutable QStringList seen;
    } converter;
    ttyp withConverter(PD::VT_UI2);
    withConverter.Converter = &converter;
    auto addPlain = [](TTestObject& o, const QString& name) {
        TQuorPropertyInfoTypesEx d(name, ttypUInt16(), tstorLocalStored(), taccDirect(), tpresDefault());
        o.CreateProperty(d, 0, true);
    };
    // Returns the property, because the moved-in case has to pass it on to MoveProperty.
    auto addConverted = [&](TTestObject& o) {
        TQuorPropertyInfoTypesEx d(QStringLiteral("Channel"), withConverter, tstorLocalStored(), taccDirect(),
                                   tpresDefault());
        return o.CreateProperty(d, 0, true);
    };
    enum Way { None, First, Last, MovedIn };
    const struct {
        const char* name;
        Way way;
        QStringList seen;
    } cases[] = {
        {"no converter property", None, {}},
        {"created first", First, {QStringLiteral("Channel")}},
        {"created after plain ones", Last, {QStringLiteral("Channel")}},
        {"moved in from another object", MovedIn, {QStringLiteral("Channel")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        converter.seen.clear();
        TTestObject o;
        // Made in each case but filled only for the move, where it starts as the owner of the
        // converter property.
        TTestObject donor;
        if (c.way == First)
            addConverted(o);
        addPlain(o, QStringLiteral("A"));
        addPlain(o, QStringLiteral("B"));
        if (c.way == Last)
            addConverted(o);
        if (c.way == MovedIn)
            MoveProperty(&o, addConverted(donor), FIXED_PROP_GROUP);
        TDataUpgradeInfo old(0, 0x07020303, 0x08000000);
        o.UpgradeValues(&old);
        EXPECT_EQ(converter.seen, c.seen);
        converter.seen.clear();
        // After the move the donor must not reach the property any more; in the other cases it
        // never had one.
        donor.UpgradeValues(&old);
        EXPECT_EQ(converter.seen, QStringList());
    }
}

// The storage names a vector by its id, an element and a range of bits. Reading never needs the
// element to exist, while writing creates it.
TEST(VectorBitsProperty, ReadsDefaultUntilTheElementExistsAndWritingGrowsTheVector)
{
    struct TWithVector : TTestObject
    {
        // Registered with the object under id 7, the same number the storage below uses to find
        // it.
        TBVVector<quint32> words{this, 7, u"W", 0};
    } o;
    ttyp three(PD::VT_UI1, quint8(3), quint8(0), quint8(255));
    // Id 7, element 4, bits 8 to 15. The default 3 therefore shows up as 3 << 8 = 0x300, and 9 as
    // 0x900.
    TQuorPropertyInfoTypesEx d(QStringLiteral("Slot"), three, tstor(7u, 4, 8, 8), taccDirect(), tpresDefault());
    IQuorProperty* p = o.CreateProperty(d, 0, true);
    ASSERT_EQ(o.words.Size(), 5u); // creating the property wrote its default
    EXPECT_EQ(o.words.GetUIntAt(4), 0x300u);

    o.words.Clear();
    // Two elements leave index 4 out of range, so the next read has to fall back on the default
    // and the next write has to grow the vector to five again.
    o.words.Resize(2, 0u);
    EXPECT_EQ(o.GetPropUInt8(QStringLiteral("Slot")), 3); // element 4 missing: the default
    EXPECT_EQ(p->SetValue(PD((unsigned char)9)), 1);
    ASSERT_EQ(o.words.Size(), 5u);
    EXPECT_EQ(o.words.GetUIntAt(4), 0x900u);
    EXPECT_EQ(o.GetPropUInt8(QStringLiteral("Slot")), 9);
    EXPECT_EQ(p->SetValue(PD((unsigned char)9)), 0);
}

TEST(Property, TypedCallerValueOfAnotherTypeNeverEscapes)
{
    TTestObject o;
    o.DeclareStandardSet();
    struct Case {
        const char* name;
        bool expected; // direct reads report what they reached, getters fail
    } cases[] = {{"Level", true}, {"Hold", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PD typed(QStringLiteral("text"));
        // The flag fixes the type of the caller's value, so a number read into it would have to
        // become text.
        typed.SetFlag(PD::pdTyped, true);
        // Starts as the opposite of what is expected, so a call that throws before assigning
        // cannot pass by accident.
        bool result = !c.expected;
        EXPECT_NO_THROW(result = o.FindProperty(QString::fromLatin1(c.name), false)->ReadValue(typed, false));
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(typed.GetType(), PD::VT_LPWSTR);
    }
}

// Cached values are refreshed by their own writes, by writes to a shared member or on request. A
// property with ppReloadAllOnWrite makes such a request for the whole object when it is written.
TEST(Property, ReloadAllOnWriteRefreshesTheOtherCachedValues)
{
    TTestObject o;
    o.DeclareStandardSet();
    IQuorProperty* hold = o.FindProperty(QStringLiteral("Hold"), false);
    IQuorProperty* level = o.FindProperty(QStringLiteral("Level"), false);
    o.hold = 17; // changed behind the property's back
    EXPECT_EQ(int(hold->GetCachedValue()), 0);
    o.SetPropUInt8(QStringLiteral("Level"), 1);
    EXPECT_EQ(int(hold->GetCachedValue()), 0); // an ordinary write reloads nothing else
    level->SetFlags(IQuorProperty::ppReloadAllOnWrite);
    // A new value, 2 after 1, so that this write is a real change.
    o.SetPropUInt8(QStringLiteral("Level"), 2);
    EXPECT_EQ(int(hold->GetCachedValue()), 17);
}

// One object type copied into several properties of one object, as a declaration does with a
// named type: each property makes an object of its own from it, and marking one copy's class
// record shared leaves the others' records private.
TEST(ObjectTypeCopies, EachPropertyHoldsItsOwnObjectAndValue)
{
    // The one original that the three descriptors copy; the last check returns to it to show that
    // it was not touched either.
    const ttyp labelType(&TBVarString2::ClassID, TQuorVarParam());
    TTestObject o;
    const QString names[] = {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")};
    for (const QString& name : names) {
        TQuorPropertyInfoTypesEx d(name, labelType, tstor(tstor::tsLocalStored), taccDirect(), tpresDefault());
        ASSERT_NE(o.CreateProperty(d, 0, true), nullptr);
    }
    IQuorProperty* first = o.FindProperty(names[0], false);
    IQuorProperty* second = o.FindProperty(names[1], false);
    IQuorProperty* third = o.FindProperty(names[2], false);
    ASSERT_TRUE(first && second && third);
    ASSERT_NE(first->GetCachedValue().GetObject(), nullptr);
    EXPECT_NE(first->GetCachedValue().GetObject(), second->GetCachedValue().GetObject());
    EXPECT_NE(second->GetCachedValue().GetObject(), third->GetCachedValue().GetObject());
    // Each object made a record of its own: none refers to a description's.
    for (IQuorProperty* p : {first, second, third}) {
        // Compares the pointers, not the content: the object must have its own record, while the
        // class id inside still matches.
        EXPECT_NE(p->GetCachedValue().GetObject()->GetClassInfo(), p->GetDescription().Type->ClassInfo);
        EXPECT_EQ(*p->GetCachedValue().GetObject()->GetClassInfo()->GetClassID(), TBVarString2::ClassID);
    }

    EXPECT_EQ(o.SetPropText(names[0], QStringLiteral("Desk")), 1);
    EXPECT_EQ(o.SetPropText(names[2], QStringLiteral("Booth")), 1);
    EXPECT_EQ(o.GetPropertyText(names[0], nullptr, QStringLiteral("?")), QStringLiteral("Desk"));
    // Empty text, not the "?" fallback: the property was found and simply has not been given a
    // value, although its neighbours have.
    EXPECT_EQ(o.GetPropertyText(names[1], nullptr, QStringLiteral("?")), QString());
    EXPECT_EQ(o.GetPropertyText(names[2], nullptr, QStringLiteral("?")), QStringLiteral("Booth"));
    // Clearing a text counts as a change like any other.
    EXPECT_EQ(o.SetPropText(names[0], QString()), 1);
    EXPECT_EQ(o.GetPropertyText(names[0], nullptr, QStringLiteral("?")), QString());
    EXPECT_EQ(o.GetPropertyText(names[2], nullptr, QStringLiteral("?")), QStringLiteral("Booth"));

    // A copy made shared keeps that to itself: the objects the others make still copy their records.
    ttyp* secondType = const_cast<ttyp*>(second->GetDescription().Type);
    EXPECT_TRUE(secondType->SetPrivateClassInfo(false));
    EXPECT_TRUE(secondType->ClassInfo->HasFlags(TQuorClassInfo::cifShared));
    for (IQuorProperty* p : {first, third})
        EXPECT_FALSE(p->GetDescription().Type->ClassInfo->HasFlags(TQuorClassInfo::cifShared));
    EXPECT_FALSE(labelType.ClassInfo->HasFlags(TQuorClassInfo::cifShared));
}
