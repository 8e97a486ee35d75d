/*
 * Exercises TQuorPropertyData, a tagged value that holds a number, a text, a text reference or an
 * object pointer, and TQuorVarParam, a list of such values. The first tests cover type codes,
 * reading a value as another type, and typed values that refuse a foreign source. Others follow
 * ownership: CountingObject counts destructions, which tells a clone owned by a value from an
 * object it merely borrows. The list tests ask the same one level up, where copies share their
 * items until one of them is changed.
 */
#include "LiteralEvaluator.h"
#include "BVarString2.h"
#include "HexNum.h"
#include "QuorClass.h"
#include "QuorPropertyData.h"
#include "QuorVarParam.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Bo_ns;

namespace {

// A class holding a number, as the registered number classes do.
class NumberObject : public IQuorClass, public THexNum<unsigned int>
{
public:
    explicit NumberObject(unsigned int v) : IQuorClass(&EmptyClassID), THexNum<unsigned int>(v) {}
};

// Each destruction adds one to a counter that belongs to the test, and a clone shares the counter
// of its original. The counter has to outlive the objects, so the tests declare it first.
class CountingObject : public IQuorClass
{
public:
    explicit CountingObject(int *deaths) : IQuorClass(&EmptyClassID), m_deaths(deaths) {}
    ~CountingObject() override { ++*m_deaths; }
    // The clone is handed out as a bare pointer from new, so whoever asked for it has to delete
    // it. A value that was assigned with cloning does this through pdOwnsObject.
    IQuorClass *Clone() override { return new CountingObject(m_deaths); }
    bool CanClone() override { return true; }

private:
    int *m_deaths;
};

} // namespace

TEST(PropertyData, ConstructorsSetTypeCodes)
{
    // The casts pick the constructor: a bare 1 is an int and would test code 3 again instead of
    // 16, 17, 2 or 18.
    struct Case
    {
        TQuorPropertyData value;
        quint16 type;
    } cases[] = {{TQuorPropertyData(), 0},        {TQuorPropertyData(true), 11},
                 {TQuorPropertyData(char(1)), 16}, {TQuorPropertyData((unsigned char)1), 17},
                 {TQuorPropertyData(short(1)), 2}, {TQuorPropertyData((unsigned short)1), 18},
                 {TQuorPropertyData(1), 3},        {TQuorPropertyData(1u), 19},
                 {TQuorPropertyData(1.0f), 4},     {TQuorPropertyData(1.0), 5},
                 {TQuorPropertyData(QStringLiteral("t")), 31}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.value.GetType(), c.type);
        EXPECT_EQ(c.value.GetFlags(), 0);
    }
    // The type counts in a comparison: an empty value differs from the number 0.
    EXPECT_NE(TQuorPropertyData(), TQuorPropertyData(0));
}

TEST(PropertyData, NumericReadersLookAtTheLowBytes)
{
    EXPECT_EQ(quint16(TQuorPropertyData(true)), 1);
    // The one set bit lies above the low 16 bits, where the bool reader does not look, so a
    // nonzero int can read as false.
    EXPECT_FALSE(bool(TQuorPropertyData(int(0x10000))));
    EXPECT_EQ(quint8(TQuorPropertyData(0x1234)), 0x34);
    EXPECT_EQ(double(TQuorPropertyData(2.5)), 2.5);
}

// Signed 8- and 16-bit values keep their sign when read wider; the same bytes
// read unsigned give the two's complement, and narrower reads the low bytes.
TEST(PropertyData, SignedValuesKeepTheirSignWhenReadWider)
{
    EXPECT_EQ(int(TQuorPropertyData(char(-9))), -9);
    EXPECT_EQ(short(TQuorPropertyData(char(-30))), -30);
    EXPECT_EQ((unsigned int)(TQuorPropertyData(char(-1))), 0xFFFFFFFFu);
    // -9 is stored as the byte 0xF7, which is 247 without a sign.
    EXPECT_EQ(quint8(TQuorPropertyData(char(-9))), 247);
    EXPECT_EQ(int(TQuorPropertyData(char(127))), 127);
    EXPECT_EQ(int(TQuorPropertyData(short(-300))), -300);
    EXPECT_EQ((unsigned short)(TQuorPropertyData(short(-1))), 65535);
    // 300 is 0x012C, and its low byte 0x2C is 44.
    EXPECT_EQ(quint8(TQuorPropertyData(short(300))), 44);
    // Unsigned narrow values are not sign-extended.
    EXPECT_EQ(int(TQuorPropertyData((unsigned char)(0xF7))), 247);
    EXPECT_EQ(int(TQuorPropertyData((unsigned short)(0xFFFF))), 65535);
}

TEST(PropertyData, ObjectValuesReadTheirNumber)
{
    NumberObject number(0x1234);
    // The value sees just the IQuorClass side of the object, so the number has to be reached from
    // there in the THexNum side. The value borrows the object, which is declared first and
    // outlives it.
    TQuorPropertyData value(static_cast<IQuorClass *>(&number));
    EXPECT_EQ(quint8(value), 0x34);
    EXPECT_EQ(quint32(value), 0x1234u);
    // The text comes from the object's hexadecimal form, padded to the eight digits of an unsigned
    // int, not from a decimal conversion.
    EXPECT_EQ(value.AsText(), "0x00001234");

    const LiteralEvaluator evaluator;
    TBVarString2 text(QStringLiteral("42"), 255);
    TQuorPropertyData textValue(static_cast<IQuorClass *>(&text));
    EXPECT_EQ(int(textValue), 42);
    EXPECT_EQ(QString::fromUtf16(textValue.AsWideChars()), "42");
}

TEST(PropertyData, TypedValuesRefuseAnotherType)
{
    TQuorPropertyData typedEmpty;
    // An empty value has no type to defend yet, so pdTyped does not stop the first text from going
    // in.
    typedEmpty.SetFlag(TQuorPropertyData::pdTyped, true);
    EXPECT_NO_THROW(typedEmpty = QStringLiteral("ok"));

    TQuorPropertyData text(QStringLiteral("abc"));
    text.SetFlag(TQuorPropertyData::pdTyped, true);
    try {
        text = (unsigned char)1;
        FAIL() << "no exception";
    } catch (const EQuorPropDataTypeErr &e) {
        EXPECT_EQ(e.Message(), "operator TQuorPropertyData::= - invalid sourcetype(VT_UI1), expected(VT_LPWSTR)");
    }
    // The exception leaves the old text in place.
    EXPECT_EQ(text.AsText(), "abc");
}

TEST(PropertyData, TextCopiesAreIndependent)
{
    auto source = std::make_unique<TQuorPropertyData>(QStringLiteral("keep"));
    TQuorPropertyData copy(*source);
    // With the source destroyed, a copy that shared its buffer would be reading freed memory
    // below.
    source.reset();
    EXPECT_EQ(copy.AsText(), "keep");
    EXPECT_EQ(copy, TQuorPropertyData(QStringLiteral("keep")));
    EXPECT_NE(copy, TQuorPropertyData(QStringLiteral("Keep")));
}

TEST(PropertyData, ClonedObjectsAreOwnedAndDeletedWithTheCopy)
{
    int deaths = 0;
    {
        CountingObject original(&deaths);
        TQuorPropertyData shared(static_cast<IQuorClass *>(&original));
        {
            TQuorPropertyData cloned;
            // The second argument asks for a clone. The value then holds a new object marked
            // pdOwnsObject, and leaving the inner block deletes it, which takes deaths from 0 to
            // 1.
            cloned.Assign(shared, true);
            EXPECT_NE(cloned.GetObject(), &original);
            EXPECT_TRUE(cloned.GetFlags() & TQuorPropertyData::pdOwnsObject);
        }
        EXPECT_EQ(deaths, 1);
        // A plain copy takes the pointer without the ownership, so neither borrowed nor shared
        // deletes anything. The second death is that of original at the end of its block.
        TQuorPropertyData borrowed(shared);
        EXPECT_EQ(borrowed.GetObject(), &original);
    }
    EXPECT_EQ(deaths, 2);
}

// Whatever a value held before, an assignment frees what it owned, once, and leaves it holding
// exactly the source's value: numbers, texts, text references and owned or borrowed objects in
// every pairing, the flags of a number travelling with it.
TEST(PropertyData, AssigningOverAnyKindFreesWhatWasOwnedAndTakesTheSource)
{
    using PD = TQuorPropertyData;
    int deaths = 0;
    // Outlives the values that point to it and dies after the last check, so its own death enters
    // no count.
    CountingObject borrowed(&deaths);
    // A text reference keeps the address of these characters instead of copying them, so they must
    // outlive the values.
    static const char16_t referenced[] = u"ref";
    // Each maker gives a value of one kind; owned objects die with the value that owns them.
    const std::vector<std::pair<const char*, std::function<PD()>>> kinds = {
        {"number", [] { PD v(int(-7)); v.SetFlag(PD::pdTyped | PD::pdNoEvents, true); return v; }},
        {"double", [] { return PD(2.5); }},
        {"text", [] { return PD(QStringLiteral("own")); }},
        {"reference", [] { return PD::TextReference(referenced); }},
        {"borrowed", [&] { return PD(static_cast<IQuorClass *>(&borrowed)); }},
        {"owned", [&] { PD v; v.Assign(PD(static_cast<IQuorClass *>(&borrowed)), true); return v; }},
        {"empty", [] { return PD(); }},
    };
    // Seven kinds against seven make 49 pairings, including each kind over itself.
    for (const auto &[targetName, makeTarget] : kinds) {
        for (const auto &[sourceName, makeSource] : kinds) {
            SCOPED_TRACE(std::string(sourceName) + " over " + targetName);
            deaths = 0;
            {
                PD target = makeTarget();
                const bool targetOwned = target.GetFlags() & PD::pdOwnsObject;
                const PD source = makeSource();
                // Taken after both values are made, so the difference below shows just what the
                // assignment itself frees.
                const int before = deaths;
                target = source;
                EXPECT_EQ(deaths - before, targetOwned ? 1 : 0);
                EXPECT_EQ(target.GetType(), source.GetType());
                if (source.GetType() == PD::VT_USERDEFINED) {
                    // A plain assignment borrows the object, whoever owned it.
                    EXPECT_EQ(target.GetObject(), source.GetObject());
                    EXPECT_FALSE(target.GetFlags() & PD::pdOwnsObject);
                } else {
                    EXPECT_EQ(target.GetFlags(), source.GetFlags());
                    EXPECT_EQ(target, source);
                }
                // A text is duplicated by the assignment, so equal contents must lie in two
                // different buffers.
                if (source.GetType() == PD::VT_LPWSTR) {
                    EXPECT_NE(target.AsWideChars(), source.AsWideChars());
                }
                // A reference stays one: the pointer is handed on, and both values read the same
                // characters.
                if (source.GetType() == PD::VT_BSTR) {
                    EXPECT_EQ(target.AsWideChars(), source.AsWideChars());
                }
            }
            // Nothing but the owned ones die, each once: the target's, and the source's own.
            const int owned = (std::string(targetName) == "owned") + (std::string(sourceName) == "owned");
            // Owned over owned ends at 2, the target's old clone going at the assignment and the
            // source's at the end of the block. Owned over number ends at 1, since the target has
            // merely borrowed the source's clone.
            EXPECT_EQ(deaths, owned);
        }
    }
}

TEST(PropertyData, TypeNames)
{
    EXPECT_EQ(QString::fromUtf16(TQuorPropertyData::TypeName(15)), "!!NOT USED!!");
    EXPECT_EQ(QString::fromUtf16(TQuorPropertyData::TypeName(0xFFF)), "VT_BSTR_BLOB");
    // A code without an entry gets a fallback text, unlike 15, whose entry is a text of its own.
    EXPECT_EQ(QString::fromUtf16(TQuorPropertyData::TypeName(100)), "Unknown Datatype");
    EXPECT_EQ(QString::fromUtf16(TQuorPropertyData::TypeName(31)), "VT_LPWSTR");
    EXPECT_EQ(QString::fromUtf16(TQuorPropertyData::TypeName(0x24)), "VT_RECORD");
}

TEST(VarParam, AccessPastTheEndGivesTheSharedEmptyValue)
{
    TQuorVarParam params(TQuorPropertyData(1), TQuorPropertyData(QStringLiteral("two")));
    EXPECT_EQ(params.Count(), 2);
    EXPECT_EQ(int(params[0]), 1);
    // The addresses are compared: an index past the end gives the one shared empty value, not a
    // fresh one.
    EXPECT_EQ(&params.Get(7), &TQuorPropertyData::Empty());
    TQuorVarParam copy(params);
    TQuorVarParam taken;
    // TakeOver empties its source. The copy made before it keeps its own hold on the items.
    taken.TakeOver(params);
    EXPECT_EQ(params.Count(), 0);
    EXPECT_EQ(taken[1].AsText(), "two");
    EXPECT_EQ(copy[1].AsText(), "two");
}

// Copies of a list share its items until one of them is changed: a change
// through one list is seen by no other, and a list outlives the one it was
// copied from with every item.
TEST(VarParam, AChangeThroughOneCopyLeavesTheOthersAsTheyWere)
{
    // Held on the heap so that this list can be destroyed before its copies.
    auto params = std::make_unique<TQuorVarParam>(TQuorPropertyData(1), TQuorPropertyData(QStringLiteral("two")));
    TQuorVarParam copy(*params);
    TQuorVarParam assigned;
    assigned = *params;
    *copy.GetMutable(0) = 5;
    *params->GetMutable(1) = QStringLiteral("three");
    // The lists now read 1 and "three", 5 and "two", 1 and "two": each change shows just in the
    // list it was made through.
    EXPECT_EQ(int((*params)[0]), 1);
    EXPECT_EQ((*params)[1].AsText(), "three");
    EXPECT_EQ(int(copy[0]), 5);
    EXPECT_EQ(copy[1].AsText(), "two");
    EXPECT_EQ(int(assigned[0]), 1);
    EXPECT_EQ(assigned[1].AsText(), "two");
    // Reading past the end gives the shared empty value, but a writable pointer to that would let
    // one caller change it for all, so the answer here is null.
    EXPECT_EQ(copy.GetMutable(2), nullptr);
    params.reset();
    EXPECT_EQ(assigned[1].AsText(), "two");
    EXPECT_EQ(copy[1].AsText(), "two");
}

// A list that owns an object hands its copies the object, not the ownership:
// the object goes with the list that owns it, once.
TEST(VarParam, CopiesOfAnOwnedObjectOwnNone)
{
    int deaths = 0;
    CountingObject original(&deaths);
    {
        TQuorVarParam copy;
        {
            TQuorVarParam list{TQuorPropertyData(), TQuorPropertyData(2)};
            // The list's first item now owns a clone of original, so original itself is not the
            // object whose death is counted inside.
            list.GetMutable(0)->Assign(TQuorPropertyData(static_cast<IQuorClass *>(&original)), true);
            ASSERT_TRUE(list[0].GetFlags() & TQuorPropertyData::pdOwnsObject);
            // copy outlives list and with it the object both point to, so nothing may read through
            // copy[0] after the inner block.
            copy = list;
            EXPECT_FALSE(copy[0].GetFlags() & TQuorPropertyData::pdOwnsObject);
            EXPECT_EQ(copy[0].GetObject(), list[0].GetObject());
            EXPECT_NE(copy[0].GetObject(), &original);
            EXPECT_EQ(int(copy[1]), 2);
        }
        EXPECT_EQ(deaths, 1);
    }
    // The end of copy adds no death, as it owned nothing; original is still alive at this point.
    EXPECT_EQ(deaths, 1);
}
