// The condition evaluator: values, operators and priorities, functions,
// names and assignment, text expansion and name lists, and malformed input.
#include "../../QuorData/TraceRecorder.h"
#include "HWTestObjects.h"

#include "IHWConfigPart.h"
#include "StringParser.h"

#include "ListObject.h"

#include <climits>

using namespace hwtest;

namespace {

// The marker for no value. It prints as 2147483647, as the $CALC(abc) case of TextExpansion shows,
// so a real result of that number cannot be told from a failure.
constexpr qint32 U = HWUndefined;

struct TCase
{
    const char* text;
    qint32 expected;
};

void ExpectAll(const std::initializer_list<TCase>& cases, IQuorClass* object, const QString& context = {})
{
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TStringParser::Evaluate(object, QString::fromUtf8(c.text), context, 0), c.expected);
    }
}

// Gives the tests one unit with known properties. Its name and ID together form the unique name
// Dev5, by which a text can reach it even when no object is passed in.
class StringParser : public THWTest
{
protected:
    // The expected numbers of several tests rest on these values: $ABS($Gain-$Ref) is |6-10| = 4,
    // and Neg is negative for the sake of ABS, MOD and SQR. Label holds its 6 as text, not as a
    // number.
    void SetUp() override
    {
        THWTest::SetUp();
        unit = std::make_unique<TTestUnit>(nullptr, 5, u"Dev");
        unit->SetPropInt32(QStringLiteral("Gain"), 6);
        unit->SetPropInt32(QStringLiteral("Neg"), -7);
        unit->SetPropInt32(QStringLiteral("Ref"), 10);
        unit->SetPropInt32(QStringLiteral("Mode"), 3);
        unit->SetPropInt32(QStringLiteral("Count"), 2);
        unit->SetPropInt32(QStringLiteral("Face"), 1);
        unit->SetPropText(QStringLiteral("Label"), QStringLiteral("6"));
    }
    // The unit has to go before the base fixture is torn down. Left to the member's destructor, it
    // would outlive that call.
    void TearDown() override
    {
        unit.reset();
        THWTest::TearDown();
    }
    IQuorClass* Object() { return unit.get(); }

    std::unique_ptr<TTestUnit> unit;
};

} // namespace

// A larger priority number means that the text is split there earlier, so the operator binds more
// loosely. In 2+3*4 the plus (5) splits before the star (4), giving 14. The comparisons have 3 and
// bind tighter than the star.
TEST_F(StringParser, OperatorTableIsPinned)
{
    struct TOp
    {
        const char16_t* name;
        qint32 priority;
    };
    const TOp table[] = {
        {u"NOP", 0}, {u"*", 4},   {u"/", 4},       {u"+", 5},         {u"-", 5},   {u"=", 3},    {u"EQ", 3},
        {u"NE", 3},  {u"GT", 3},  {u"LT", 3},      {u"AND", 5},       {u"OR", 5},  {u"BAND", 6}, {u"BOR", 6},
        {u"MAX", 7}, {u"MIN", 7}, {u"ALIGNUP", 7}, {u"ALIGNDOWN", 7}, {u"SQR", 3}, {u"POW", 3},  {u"^", 5},
        {u":", 9},   {u",", 10},  {u"GE", 3},      {u"LE", 3},        {u"MOD", 3}};
    // The kind is the index into both tables, so a new operator needs its row here at the same
    // place; the order of the rows matters as much as their content.
    for (qint32 kind = 0; kind < TStringParser::opCount; ++kind) {
        const TOpInfo& op = TStringParser::OperatorTable()[kind];
        SCOPED_TRACE(kind);
        EXPECT_EQ(QString::fromUtf16(op.Name), QString::fromUtf16(table[kind].name));
        EXPECT_EQ(op.Priority, table[kind].priority);
        EXPECT_EQ(op.Kind, kind);
        EXPECT_EQ(op.NameLength, QString::fromUtf16(op.Name).size());
    }
    // Upper- and lower-case forms only.
    EXPECT_NE(TStringParser::FindOperator(u"and"), nullptr);
    EXPECT_NE(TStringParser::FindOperator(u"ALIGNDOWN"), nullptr);
    // Mixed case is no operator. That is why 1 And 0 evaluates to its first value, 1, while 1 and
    // 0 gives 0.
    EXPECT_EQ(TStringParser::FindOperator(u"And"), nullptr);
    TStringParser::FreeOperatorMap();
    EXPECT_EQ(TStringParser::Evaluate(nullptr, QStringLiteral("1 and 1"), {}, 0), 1);
}

// Operators of one priority are taken from left to right: 10-2-3 is (10-2)-3 = 5, not 10-(2-3) =
// 11. The comma has the highest number, 10, so it splits first and yields its right side:
// $Missing, 4 is 4, whereas an undefined operand of EQ makes the result undefined.
TEST_F(StringParser, ValuesOperatorsAndPriorities)
{
    // Results wrap to 32 bits. 3 POW 21 is 10460353203, and taking off 2 * 4294967296 leaves
    // 1870418611; 65536*65536 and 2 POW 40 are multiples of 2^32 and leave 0. Hexadecimal input
    // may use all 32 bits, so 0xFFFFFFFF reads as -1.
    ExpectAll(
        {
            {"", 0},
            {"5 7", 5},
            // A found NOP keeps no operator: the text is a single value.
            {"5 nop", 5},
            {"5 NOP 7", 5},
            {"nop", 0},
            {"2 NOP 3 + 4", 6},
            {"2+3*4", 14},
            {"10-2-3", 5},
            {"(2+3)*4", 20},
            {"1, 2", 2},
            {"7 GT 3 AND 2 LT 1", 0},
            {"3*(0-5)", 3},
            {"abc", U},
            {"0x1F", 31},
            {"x1F", 31},
            {"x And y", U},
            {"1 And 0", 1},
            {"1 and 0", 0},
            {"9 SQR 16", 4},
            {"0 SQR -4", -4},
            {"17 ALIGNUP 8", 24},
            {"16 ALIGNUP 8", 24},
            {"17 ALIGNDOWN 8", 16},
            {"2 POW 10", 1024},
            {"2 POW 40", 0},
            {"3 POW 21", 1870418611},
            {"7/2", 3},
            {"5 NE 3", 1},
            {"5 GE 5", 1},
            {"4 LE 3", 0},
            {"3 = 3", 1},
            {"3 EQ 4", 0},
            {"6 BAND 3", 2},
            {"6 BOR 3", 7},
            {"2 MAX 9", 9},
            {"2 MIN 9", 2},
            {"1 OR 0", 1},
            {"0xFFFFFFFF", -1},
            {"-0x10", -16},
            {"2*3 EQ 6", 0},  // "*" splits first: 2 * (3 EQ 6)
            {"1+2 MAX 5", 5}, // MAX splits first: (1+2) MAX 5
            {"0x7FFFFFF0 + 0x20", qint32(0x80000010)},
            {"65536*65536", 0},
            {"2147483647", U}, // the no-value marker does not convert
            {"$Missing EQ 3", U},
            {"1, $Missing", U},
            {"$Missing, 4", 4},
            {"7 + $IMPORTED(1+1)", U}, // without an object no function runs
        },
        nullptr);
}

// Besides the zero divisor, INT_MIN / -1 has to be caught: 2147483648 does not fit into qint32,
// and the C++ division is undefined. The remainder has the plain answer 0, and ALIGNDOWN to -1
// leaves the value as it is. The ^ has a row in the operator table but gives no value.
TEST_F(StringParser, ZeroDivisorsAndOverflowGiveNoValue)
{
    ExpectAll(
        {
            {"5/0", U},
            {"5 MOD 0", U},
            {"5 ALIGNUP 0", U},
            {"5 ALIGNDOWN 0", U},
            {"0x80000000 / 0xFFFFFFFF", U},
            {"0x80000000 MOD 0xFFFFFFFF", 0},
            {"0x80000000 ALIGNDOWN 0xFFFFFFFF", INT_MIN},
            {"2 ^ 3", U},
        },
        nullptr);
}

// Unclosed groups, 1000 nested groups and a 100 KB sum must all end with no value, with an object
// and without. The nested text is balanced, so there it is the depth that is refused.
TEST_F(StringParser, MalformedInputEndsAtOnce)
{
    const QString deep = QString(1000, QLatin1Char('(')) + QLatin1Char('1') + QString(1000, QLatin1Char(')'));
    // Grows by two characters a round up to 102401 characters, which are 51201 terms. The sum of
    // 2000 terms at the end of the test is accepted, so the limit lies between the two.
    QString longSum = QStringLiteral("1");
    while (longSum.size() < 100 * 1024)
        longSum += QStringLiteral("+1");
    const QString texts[] = {QStringLiteral("(1+2"), QStringLiteral("(((("), QStringLiteral("2*(3+(4)"), deep,
                             longSum};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(40).toStdString());
        EXPECT_EQ(TStringParser::Evaluate(nullptr, text, {}, 0), U);
        EXPECT_EQ(TStringParser::Evaluate(Object(), text, {}, 0), U);
    }
    // A closing parenthesis alone is no group.
    EXPECT_EQ(TStringParser::Evaluate(nullptr, QStringLiteral("1+2)"), {}, 0), 3);
    // Functions need their argument right after the name.
    for (const char* text : {"$ABS 5", "$ABS(5", "$IMPORTED", "2+$IMPORTED(3"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TStringParser::Evaluate(Object(), QString::fromUtf8(text), {}, 0), U);
    }
    // A long run of one priority is folded, not nested: 2,000 terms still add up.
    QString sum = QStringLiteral("1");
    for (int i = 1; i < 2000; ++i)
        sum += QStringLiteral("+1");
    EXPECT_EQ(TStringParser::Evaluate(nullptr, sum, {}, 0), 2000);
}

// $Face is read as 0xFACE = 64206, so the property set in SetUp stays out of reach under that
// name. MOD keeps the sign of its left side, as in C++: -7 MOD 3 is -1. From $Gain~$Mode,
// evaluation takes the part before the tilde, which gives 6.
TEST_F(StringParser, FunctionsAndNamesOfTheObject)
{
    ExpectAll(
        {
            {"$Gain*2", 12},
            {"$Mode EQ 3 AND $Count GT 0", 1},
            {"$ABS($Gain-$Ref)", 4},
            {"$ABS($Neg)", 7},
            {"$abs($Neg) + 1", 8},
            {"$Neg MOD 3", -1},
            {"0 SQR $Neg", 0}, // the root of a negative number is no number
            {"7 + $IMPORTED(1+1)", 2},
            {"$OBJECTID + 1", 6},
            {"$ObjectID", 5},
            {"$FF", 255},     // hexadecimal digits after "$" are a number
            {"$Face", 64206}, // even when a property of that name exists
            {"$Missing EQ 3", U},
            {"$Gain~$Mode", 6},
        },
        Object());
    // A context name is put in front of every name: "$Gain" becomes "$Part.Gain".
    EXPECT_EQ(TStringParser::Evaluate(Object(), QStringLiteral("$Gain"), QStringLiteral("Part"), 0), 6);
    // "$IMPORTED" evaluates its argument with bit 31 added to the flags.
    EXPECT_EQ(TStringParser::Evaluate(Object(), QStringLiteral("$IMPORTED($Gain)"), {}, 0), 6);
}

// Selector 0 takes what stands before the first tilde and 1 takes all the rest, further tildes
// included. SelectPart rewrites the name in place, and its content is checked only after a
// success.
TEST_F(StringParser, SelectPartPicksAlternatives)
{
    struct TSelect
    {
        const char* name;
        int selector;
        bool ok;
        const char* result;
    };
    for (const TSelect& c : {TSelect{"Gain~Min", 0, true, "Gain"}, TSelect{"Gain~Min", 1, true, "Min"},
                             TSelect{"A~B~C", 1, true, "B~C"}, TSelect{"A~B", 2, false, ""},
                             TSelect{"Plain", 0, true, "Plain"}}) {
        SCOPED_TRACE(c.name);
        QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(TStringParser::SelectPart(name, c.selector), c.ok);
        if (c.ok) {
            EXPECT_EQ(name, QString::fromUtf8(c.result));
        }
    }
    qint32 value = 0;
    EXPECT_FALSE(TStringParser::GetValue(QStringLiteral("A~B"), value, nullptr, 2, 0));
}

// A number needs no object, and a unique name such as Dev5 is found even when none is passed in.
// An unknown name in front of OBJECTEXISTS falls back to the object given, so
// $Nobody1.OBJECTEXISTS is 1 with an object and 0 without. List indexes count from 0: Modes[1] is
// mode2.
TEST_F(StringParser, NamesResolveThroughUniqueNamesAndIndexes)
{
    TTestUnit other(nullptr, 9, u"Other");
    other.SetPropInt32(QStringLiteral("Gain"), 42);
    TTestUnit mode1(&unit->Modes, 4, u"Mode");
    TTestUnit mode2(&unit->Modes, 7, u"Mode");
    unit->Modes.InsertElem(BO_END_POS, &mode1, true);
    unit->Modes.InsertElem(BO_END_POS, &mode2, true);
    mode2.SetPropInt32(QStringLiteral("Count"), 33);

    struct TName
    {
        const char* name;
        IQuorClass* object;
        bool found;
        qint32 value;
    };
    const TName cases[] = {
        {"17", nullptr, true, 17},
        {"0x10", nullptr, true, 16},
        {"2147483647", nullptr, false, U},
        {"$Other9.Gain", Object(), true, 42},
        {"$Dev5.OBJECTEXISTS", nullptr, true, 1},
        {"$Nobody1.OBJECTEXISTS", Object(), true, 1},
        {"$Nobody1.OBJECTEXISTS", nullptr, true, 0},
        {"$OBJECTEXISTS", Object(), false, U}, // looked up as a property
        {"$CONTEXT.Gain", Object(), true, 6},  // the object's own path
        {"$Dev5.Modes[1].Count", nullptr, true, 33},
        {"$Dev5.Modes[9].Count", nullptr, false, U},
        {"$OBJECTID", &other, true, 9},
    };
    for (const TName& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at 0, so the U expected for a failed lookup shows that GetValue writes the value
        // on failure too.
        qint32 value = 0;
        EXPECT_EQ(TStringParser::GetValue(QString::fromUtf8(c.name), value, c.object, 0, 0), c.found);
        EXPECT_EQ(value, c.value);
    }
    // The elements are locals, and the unit lives on until TearDown, so they have to leave its
    // list before they are destroyed.
    unit->Modes.Remove(&mode1);
    unit->Modes.Remove(&mode2);
}

TEST_F(StringParser, ContextPrefixOnAnObjectThatIsNoBlockObjectFindsNothing)
{
    struct TPlain : IQuorClass
    {
        TPlain() : IQuorClass(&EmptyClassID) {}
    } plain;
    qint32 value = 0;
    EXPECT_FALSE(TStringParser::GetValue(QStringLiteral("$CONTEXT.Gain"), value, &plain, 0, 0));
    EXPECT_EQ(value, U);
}

// The status is 1 for a changed value, 0 when the value was already there, -1 for an unknown
// field, -2 for a value out of range and -3 for a refused write. Evaluate returns it as the result
// of the colon operator.
TEST_F(StringParser, AssignmentsFollowThePolicyAndReportTheirStatus)
{
    TraceRecorder trace;
    const QString className = QStringLiteral("hwtest::TTestUnit");
    struct TAssign
    {
        const char* text;
        qint32 status;
        const char* message; // the assignment error line, or none
    };
    const TAssign cases[] = {
        {"$Gain:5", 1, nullptr},
        {"$Gain:5", 0, nullptr},
        {"Locked:1", -3, "Error: Cannot assign (1) to (hwtest::TTestUnit.Locked). Property is read only!"},
        {"Bits:100", -2, "Error: 100 is out of range for 'Bits' in '(NULL)' [class: hwtest::TTestUnit]"},
        {"Missing:1", -1,
         "Error: 'Missing' is not a field of '(NULL)' [class: hwtest::TTestUnit]. Fields are: "},
    };
    // The cases build on each other: the first sets Gain from 6 to 5, so the second finds nothing
    // to change and returns 0.
    for (const TAssign& c : cases) {
        SCOPED_TRACE(c.text);
        trace.lines.clear();
        EXPECT_EQ(TStringParser::Evaluate(Object(), QString::fromUtf8(c.text), {}, 0, TAssignPolicy::Write),
                  c.status);
        QStringList errors;
        for (const auto& [id, line] : trace.lines)
            if (id == TStringParser::tiAssignError)
                errors << line;
        if (c.message) {
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors.front().startsWith(QString::fromUtf8(c.message)))
                << errors.front().toStdString();
        } else {
            EXPECT_TRUE(errors.isEmpty());
        }
    }
    EXPECT_EQ(unit->GetPropInt32(QStringLiteral("Gain")), 5);
    // The comma (10) splits before the colon (9), and its left side runs first: Gain becomes 2,
    // then 2*10 gives 20.
    EXPECT_EQ(
        TStringParser::Evaluate(Object(), QStringLiteral("$Gain:2, $Gain*10"), {}, 0, TAssignPolicy::Write),
        20);

    // Read only by default: nothing changes, the refusal is logged.
    trace.lines.clear();
    EXPECT_EQ(TStringParser::Evaluate(Object(), QStringLiteral("$Gain:9"), {}, 0), -3);
    EXPECT_EQ(unit->GetPropInt32(QStringLiteral("Gain")), 2);
    ASSERT_FALSE(trace.lines.isEmpty());
    EXPECT_EQ(trace.lines.front().first, TStringParser::tiAssignError);

    // A dotted target names its object; an unknown one assigns nothing.
    TTestUnit other(nullptr, 9, u"Other");
    EXPECT_EQ(TStringParser::Set(QStringLiteral("Other9.Gain"), 11, Object()), 1);
    EXPECT_EQ(other.GetPropInt32(QStringLiteral("Gain")), 11);
    trace.lines.clear();
    // No unit here has the unique name Dev1. Unlike the OBJECTEXISTS lookup, the assignment must
    // not fall back to the object passed in, or a mistyped name would change the wrong unit.
    EXPECT_EQ(TStringParser::Set(QStringLiteral("Dev1.Gain"), 12, Object()), 0);
    ASSERT_EQ(trace.lines.size(), 1);
    EXPECT_EQ(trace.lines.front().second, QStringLiteral("Set: Value = 12 (0x0000000c) (Identifier: Gain)"));
    // "$CONTEXT." keeps the object.
    EXPECT_EQ(TStringParser::Set(QStringLiteral("$CONTEXT.Gain"), 13, Object()), 1);
    EXPECT_EQ(unit->GetPropInt32(QStringLiteral("Gain")), 13);
}

// Names and functions are replaced by their values, and what cannot be resolved stays as written.
// A caret in front of the dollar sign prevents the expansion and is itself dropped.
TEST_F(StringParser, TextExpansion)
{
    struct TExpand
    {
        const char* text;
        quint32 flags;
        const char* expected;
    };
    // In Mode[$CALC(1+1)] the part in brackets is expanded and the brackets stay. pfNoFunctions
    // leaves $CALC alone but still replaces $Label. A calculation without a value does not stop
    // the expansion: the marker is printed as a number.
    const TExpand cases[] = {
        {"Gain: $Label dB", 0, "Gain: 6 dB"},
        {"$Nope", 0, "$Nope"},
        {"$CALC(2*3)", 0, "6"},
        {"^$CALC(2*3)", 0, "$CALC(2*3)"},
        {"Mode[$CALC(1+1)]", 0, "Mode[2]"},
        {"$CALC(1) $Label", TStringParser::pfNoFunctions, "$CALC(1) 6"},
        {"$CALC($Gain*2)", 0, "12"},
        {"$CALC(abc)", 0, "2147483647"},
        {"$CALC 5", 0, "$CALC 5"},
        {"a[b", 0, "a[b"},
        {"$STRTOID(x)", 0, "$STRTOID(x)"}, // no database
    };
    for (const TExpand& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TStringParser::ExpandText(Object(), QString::fromUtf8(c.text), {}, c.flags),
                  QString::fromUtf8(c.expected));
    }
}

TEST_F(StringParser, NameLists)
{
    TTestUnit keys(nullptr, 3, u"Keys");
    keys.SetPropInt32(QStringLiteral("Gain"), 21);
    keys.SetPropInt32(QStringLiteral("Mode"), 22);

    TObjectsList list;
    // Blanks separate as well as the given character, and empty entries are dropped, so three
    // names remain.
    EXPECT_EQ(TStringParser::FillList(QStringLiteral("A B;C;;"), list, nullptr, QLatin1Char(';'), {}, false),
              3);
    ASSERT_EQ(list.Size(), 3);
    EXPECT_EQ(list.GetUserSetting(), 64);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i].Caption(), QString(QChar(u'A' + i)));
        EXPECT_EQ(list[i].GetValue(), HWNotSet);
    }

    // The prefix is put in front of names without an accepted context.
    list.Clear();
    QStringList asked;
    // Called with the context and the value of an entry. It returns an object for 21 only, so just
    // the first entry is checked for one.
    auto resolver = [&](const QString& name, qint32 value) -> IQuorClass* {
        asked << QStringLiteral("%1=%2").arg(name).arg(value);
        return value == 21 ? Object() : nullptr;
    };
    // Accepts KEYS3 in any case. The context G is refused, so G.X gets the prefix and becomes
    // KEYS3.G.X, which has no value.
    auto filter = [](const QString& context) {
        return context.compare(QLatin1String("KEYS3"), Qt::CaseInsensitive) == 0;
    };
    EXPECT_EQ(TStringParser::FillList(QStringLiteral("Gain,Keys3.Mode~Keys3.Gain, G.X"), list, nullptr,
                                      QLatin1Char(','), QStringLiteral("KEYS3"), false, resolver, {}, filter),
              3);
    ASSERT_EQ(list.Size(), 3);
    EXPECT_EQ(list[0].Caption(), QStringLiteral("KEYS3.Gain"));
    EXPECT_EQ(list[0].GetValue(), 21);
    EXPECT_EQ(list[0].GetObject<IQuorClass>(), Object());
    EXPECT_EQ(list[1].Caption(), QStringLiteral("Keys3.Mode~Keys3.Gain"));
    EXPECT_EQ(list[1].GetValue(), 22);
    EXPECT_EQ(list[1].GetData(), 21u); // the data value names the part after "~"
    EXPECT_EQ(list[2].Caption(), QStringLiteral("KEYS3.G.X"));
    EXPECT_EQ(list[2].GetValue(), HWNotSet);
    // Neither the part after the tilde nor the entry without a value reaches the resolver, and the
    // context arrives as the caption spells it.
    EXPECT_EQ(asked, QStringList({QStringLiteral("KEYS3=21"), QStringLiteral("Keys3=22")}));

    // Sorted without regard to case.
    list.Clear();
    TStringParser::FillList(QStringLiteral("b A c"), list, nullptr, QLatin1Char(';'), {}, true);
    ASSERT_EQ(list.Size(), 3);
    EXPECT_EQ(list[0].Caption(), QStringLiteral("A"));
    EXPECT_EQ(list[2].Caption(), QStringLiteral("c"));
}

// The position serves both ways: the search starts there, and on success it moves to the closing
// character, index 7 here. Nested pairs are counted, so the group ends at its own closing brace.
TEST_F(StringParser, ExtractGroupBalancesAnyPair)
{
    qsizetype position = 0;
    EXPECT_EQ(TStringParser::ExtractGroup(QStringLiteral("f{a{b}c}d"), position, QLatin1Char('{'),
                                          QLatin1Char('}')),
              QStringLiteral("a{b}c"));
    EXPECT_EQ(position, 7);
    position = 2;
    EXPECT_EQ(
        TStringParser::ExtractGroup(QStringLiteral("{x{y}"), position, QLatin1Char('{'), QLatin1Char('}')),
        QStringLiteral("y"));
    position = 0;
    // No closing character: the whole text, the position stays.
    EXPECT_EQ(
        TStringParser::ExtractGroup(QStringLiteral("(open"), position, QLatin1Char('('), QLatin1Char(')')),
        QStringLiteral("(open"));
    // The returned text alone does not show the failure; the unmoved position does.
    EXPECT_EQ(position, 0);
}

// With pfFitter the part returns an empty TResourceValue, which counts as not found; with flags 0
// it returns HWNotSet, which counts as found. The results differ only if the flags get through to
// GetValueByID.
TEST_F(StringParser, FlagsReachTheObjectsResourceLookup)
{
    // A fit part answers an unknown resource by the evaluation's flags.
    struct TFitLike : TTestUnit
    {
        TFitLike() : TTestUnit(nullptr) {}
        TResourceValue GetValueByID(const quint32&, quint32 flags) override
        {
            seen = flags;
            return flags & TStringParser::pfFitter ? TResourceValue() : TResourceValue(HWNotSet, 1);
        }
        quint32 seen = 0;
    } part;
    qint32 value = 0;
    EXPECT_FALSE(
        TStringParser::GetValue(QStringLiteral("$Unknown"), value, &part, 0, TStringParser::pfFitter));
    EXPECT_EQ(value, U);
    EXPECT_TRUE(TStringParser::GetValue(QStringLiteral("$Unknown"), value, &part, 0, 0));
    EXPECT_EQ(value, HWNotSet);
    EXPECT_EQ(TStringParser::Evaluate(&part, QStringLiteral("$IMPORTED($Unknown)"), {}, 0), HWNotSet);
    // $IMPORTED adds its bit to flags that were 0, so the part sees exactly pfImported.
    EXPECT_EQ(part.seen, TStringParser::pfImported);
}

// An object with the IHWConfigPart interface is asked for the constant by name, without the dollar
// sign. RESOURCE.MAX_TFT_VIEWS reaches it as one name, dot included.
TEST_F(StringParser, ProjectObjectsAnswerWithTheirPartConstants)
{
    struct TConfigPart : IQuorClass, IHWConfigPart
    {
        TConfigPart() : IQuorClass(&EmptyClassID) {}
        qint32 GetConst(const QString& name, quint32) override
        {
            asked << name;
            return name == QLatin1String("RESOURCE.MAX_TFT_VIEWS") ? 12 : HWUndefined;
        }
        QStringList asked;
    } part;
    EXPECT_EQ(TStringParser::Evaluate(&part, QStringLiteral("$RESOURCE.MAX_TFT_VIEWS * 2"), {}, 0), 24);
    // The part's answer counts as found, also the undefined value.
    qint32 value = 0;
    EXPECT_TRUE(TStringParser::GetValue(QStringLiteral("$Other"), value, &part, 0, 0));
    EXPECT_EQ(value, U);
    EXPECT_EQ(part.asked, QStringList({QStringLiteral("RESOURCE.MAX_TFT_VIEWS"), QStringLiteral("Other")}));
}

// A successful read leaves exactly one trace line, with the name as written and the text found. An
// unknown name, a lone dollar sign and a null object make Get return false.
TEST_F(StringParser, TextsOfPropertiesAreTraced)
{
    TraceRecorder trace;
    QString text;
    EXPECT_TRUE(TStringParser::Get(QStringLiteral("$Label"), text, Object(), 0, 0));
    EXPECT_EQ(text, QStringLiteral("6"));
    ASSERT_EQ(trace.lines.size(), 1);
    EXPECT_EQ(trace.lines.front(), qMakePair(quint32(TStringParser::tiText),
                                             QStringLiteral("TStringParser::Get <$Label>(Property) = <6>")));
    EXPECT_FALSE(TStringParser::Get(QStringLiteral("$Nope"), text, Object(), 0, 0));
    EXPECT_FALSE(TStringParser::Get(QStringLiteral("$"), text, Object(), 0, 0));
    EXPECT_FALSE(TStringParser::Get(QStringLiteral("$Label"), text, nullptr, 0, 0));
}
