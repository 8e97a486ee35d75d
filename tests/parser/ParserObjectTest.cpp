// Identifiers, assignments, printing and references against a data object.
#include "../QuorData/TraceRecorder.h"
#include "BlockObjectLinks.h"
#include "ListObject.h"
#include "Messages.h"
#include "ParserTestObject.h"
#include "QuorParser.h"

#include <gtest/gtest.h>

using namespace Quorparser;
using namespace parsertest;

namespace {

// Gives every test a fresh object, so an assignment in one test can't change the values another
// expects. Members are initialised in the order they are declared, which is why the flag that
// triggers the installation stands before the object. SetUp leaves Max, Mode and Locked without a
// value of its own.
class ParserObject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        object.SetPropInt32(QStringLiteral("Gain"), 12);
        // A number held as text, so that tests can show it being converted when it is assigned to
        // a whole-number property.
        object.SetPropText(QStringLiteral("Other"), QStringLiteral("7"));
        object.SetPropText(QStringLiteral("Dir"), QStringLiteral("C:\\App"));
        object.SetPropText(QStringLiteral("Label"), QStringLiteral("Main"));
    }
    // The data core's instance set must exist before the object is made.
    const bool installed = (InstallOnce(), true);
    // The id that $OBJECTID must report.
    TParserTestObject object{42};
};

// Property names are found whatever their case, but OBJECTID is recognised in capitals alone:
// "$objectid" is looked up as a property and fails. An unresolved name yields status 255 and still
// fills the value, with kUndefined as a VT_I4. In text mode the result is a text even for the
// number property Gain.
TEST_F(ParserObject, IdentifiersReadTheObject)
{
    struct Case
    {
        const char16_t* text;
        // Context passed to Evaluate. With an empty one "$CONTEXT.Gain" reads Gain from the
        // object; with "$CONTEXT.X" the same expression stays unresolved.
        const char16_t* context;
        quint32 flags;
        quint8 status;
        quint16 type;
        qint32 value;
        // Null means that the row is compared as a number through value; the text rows leave value
        // at 0, which is then not looked at.
        const char16_t* textValue = nullptr;
    } cases[] = {
        {u"$Gain", u"", 0, 1, PD::VT_I4, 12},
        {u"$gain", u"", 0, 1, PD::VT_I4, 12},
        {u"$Gain*2+1", u"", 0, 1, PD::VT_I4, 25},
        {u"$OBJECTID", u"", 0, 1, PD::VT_UI4, 42},
        {u"$objectid", u"", 0, 255, PD::VT_I4, kUndefined}, // a property name, and there is none
        {u"$OBJECTEXISTS", u"", 0, 1, PD::VT_UI4, 1},
        {u"$Dev.OBJECTEXISTS", u"", 0, 1, PD::VT_UI4, 1},
        {u"$CONTEXT.Gain", u"", 0, 1, PD::VT_I4, 12},
        {u"$CONTEXT.Gain", u"$CONTEXT.X", 0, 255, PD::VT_I4, kUndefined},
        {u"$Nope", u"", 0, 255, PD::VT_I4, kUndefined},
        {u"$Label", u"", pfTextMode, 1, PD::VT_LPWSTR, 0, u"Main"},
        {u"$Gain", u"", pfTextMode, 1, PD::VT_LPWSTR, 0, u"12"},
        {u"$Gain EQ 12", u"", 0, 1, PD::VT_I4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        TQuorParser parser(QString::fromUtf16(c.text));
        PD value;
        EXPECT_EQ(parser.Evaluate(value, object.AsClass(), QString::fromUtf16(c.context), c.flags), c.status);
        EXPECT_EQ(value.GetType(), c.type);
        // A text result is read with AsText, because converting it to int would evaluate the text
        // as an expression.
        if (c.textValue) {
            EXPECT_EQ(value.AsText(), QString::fromUtf16(c.textValue));
        } else {
            EXPECT_EQ(int(value), c.value);
        }
    }
    // Without an object only the existence test answers.
    EXPECT_EQ(QuorParserEvaluateInt(QStringLiteral("$OBJECTEXISTS"), nullptr), 0);
    EXPECT_EQ(QuorParserEvaluateInt(QStringLiteral("$OBJECTID"), nullptr), kUndefined);
    EXPECT_EQ(QuorParserEvaluateInt(QStringLiteral("$OBJECTID"), object.AsClass()), 42);
    // In text mode the result is "Main", which has no whole-number value, so the integer call
    // answers kUndefined.
    EXPECT_EQ(QuorParserEvaluateInt(QStringLiteral("$Label"), object.AsClass(), QString(), pfTextMode),
              kUndefined);
}

// An assignment is written "$Name:value", and a comma separates several in one text. The right
// side may be a number, a calculation or another property, as in "$Max:$Gain+1", which gives 12 +
// 1 = 13.
TEST_F(ParserObject, AssignmentsSetProperties)
{
    struct Case
    {
        const char16_t* text;
        const char16_t* property;
        qint32 expected;
    } cases[] = {
        {u"$Max:5", u"Max", 5},        {u"$Max: 6", u"Max", 6}, // from the text " 6"
        {u"$Max:$Other", u"Max", 7},                            // from the text of Other
        {u"$Max:$Gain+1", u"Max", 13}, {u"$Max:2*3", u"Max", 6},
        {u"$Mode:5", u"Mode", 5},      {u"$Gain:1, $Max:2", u"Max", 2},
    };
    // The order of the rows matters: the last one sets Gain to 1, so the row that needs Gain to be
    // 12 has to run before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        // Max is cleared for each row, so a row that assigns nothing can't pass on the value an
        // earlier row left.
        object.SetPropInt32(QStringLiteral("Max"), 0);
        EXPECT_TRUE(QuorParserExecute(QString::fromUtf16(c.text), object.AsClass()));
        EXPECT_EQ(object.GetPropInt32(QString::fromUtf16(c.property)), c.expected);
    }
    // The other half of the last row: both assignments of "$Gain:1, $Max:2" were carried out.
    EXPECT_EQ(object.GetPropInt32(QStringLiteral("Gain")), 1);
    // A text property takes the text to the end of the operand.
    EXPECT_TRUE(QuorParserExecute(QStringLiteral("$Label: hello world"), object.AsClass()));
    // The blank after the colon belongs to the assigned text.
    EXPECT_EQ(object.GetPropertyText(QStringLiteral("Label"), nullptr, QString()),
              QStringLiteral(" hello world"));
}

// A failed assignment shows in the trace, not in the result of QuorParserExecute. The field list
// in the first message follows the order in which TParserTestObject creates its properties, so
// adding one there changes the expected text. Mode is stored in three bits, which hold 0 to 7, so
// 9 is refused.
TEST_F(ParserObject, FailedAssignmentsAreLoggedAndStillSucceed)
{
    struct Case
    {
        const char16_t* text;
        const char16_t* message;
    } cases[] = {
        {u"$Nope:3", u"Error: 'Nope' is not a field of '(noname)'. Fields are: Gain, Max, Mode, Locked, "
                     u"Other, Dir, Label"},
        {u"$Locked:3", u"Error: Cannot assign (3) to ((noname).Locked). Property is read only!"},
        {u"$Mode:9", u"Error: 9 is out of range for 'Mode' in '(noname)'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        // A new recorder for each row keeps the lines of earlier rows out of the positions checked
        // below.
        TraceRecorder trace;
        EXPECT_TRUE(QuorParserExecute(QString::fromUtf16(c.text), object.AsClass()));
        // The next checks count back from the end and need two lines: the error, then the closing
        // "Set:" line.
        ASSERT_GE(trace.lines.size(), 2);
        EXPECT_EQ(trace.lines[trace.lines.size() - 2].first, ptAssignError);
        EXPECT_EQ(trace.lines[trace.lines.size() - 2].second, QString::fromUtf16(c.message));
        EXPECT_EQ(trace.lines.back().first, ptGetSet);
        EXPECT_TRUE(trace.lines.back().second.startsWith(QStringLiteral("Set: Value = ")));
    }
}

// A name that resolves is replaced by its value, and one that doesn't is printed as written.
// Arithmetic stays as text unless it stands inside $CALC, so "(1+2)*3" is unchanged while
// "$CALC($Gain*2)" prints 24. Operators are printed in their own spelling, so "eq" becomes "EQ".
// With an unknown first part, "$Nope.Gain" still prints Gain.
TEST_F(ParserObject, PrintingFillsInValues)
{
    struct Case
    {
        const char16_t* text;
        quint32 flags;
        const char16_t* printed;
    } cases[] = {
        {u"$Dir\\Sub", 0, u"C:\\App\\Sub"},
        {u"(1+2)*3", 0, u"(1+2)*3"},
        {u"a eq b", 0, u"a EQ b"},
        {u"Level $Gain dB", 0, u"Level 12 dB"},
        {u"Gain: $Gain dB", 0, u"Gain: $Gain dB"}, // an assignment: printed as written
        {u"$UPCASE(abc)", 0, u"ABC"},
        {u"$LOCASE(AbC)", 0, u"abc"},
        {u"$CALC(2+3)", 0, u"5"},
        {u"$CALC($Gain*2)", 0, u"24"},
        {u"$ABS(x)", 0, u"$ABS(x)"},
        {u"$IDTOSTR(x)", 0, u"$IDTOSTR(x)"},
        {u"$CALC(2+3)", pfFunctionsAsCalls, u"$CALC(2+3)"},
        {u"$Nope", 0, u"$Nope"},
        {u"$Nope.Gain", 0, u"12"},
        {u"$Gain", pfIdentifiersAsWritten, u"$Gain"},
        {u"$Gain:3", 0, u"$Gain:3"},
        {u"$Mode[2]", 0, u"$Mode[2]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        TQuorParser parser(QString::fromUtf16(c.text));
        // Print and GetText must agree for every row, flags included.
        EXPECT_EQ(parser.Print(object.AsClass(), QString(), c.flags), QString::fromUtf16(c.printed));
        EXPECT_EQ(parser.GetText(object.AsClass(), QString(), c.flags), QString::fromUtf16(c.printed));
    }
    // Printing never executes: the assignment above left Gain alone.
    EXPECT_EQ(object.GetPropInt32(QStringLiteral("Gain")), 12);
}

TEST_F(ParserObject, PrintingIsCutAtTheBuffer)
{
    // Longer than the 4095 characters Print returns, so the cut falls inside the letters and the
    // value of Gain doesn't appear.
    const QString big(5000, QLatin1Char('a'));
    TQuorParser parser(big + QStringLiteral(" $Gain"));
    EXPECT_EQ(parser.Print(object.AsClass(), QString(), 0), big.left(4095));
    TParserBuffer small(10);
    // A full buffer is no error: Format returns the 10 characters that fitted.
    EXPECT_EQ(parser.Format(small, object.AsClass(), QString(), 0), 10);
    EXPECT_EQ(small.Text(), big.left(10));
    // The count is what the buffer holds, also when it held text before.
    TParserBuffer filled;
    filled.Append(u"ab");
    TQuorParser three(QStringLiteral("xyz"));
    // Format appends: 2 characters were there and 3 are added, so it returns 5, not 3.
    EXPECT_EQ(three.Format(filled, object.AsClass(), QString(), 0), 5);
    EXPECT_EQ(filled.Text(), QStringLiteral("abxyz"));
}

// The mask chooses the kinds of names that are listed, in the order of the text. Brackets are
// looked through, but a function call hides its arguments: "$CALC($A)" lists nothing even with all
// mask bits set.
TEST_F(ParserObject, ReferencesListTheNamesOfAnExpression)
{
    struct Case
    {
        const char16_t* text;
        quint32 mask;
        // Expected captions come without the "$". The data is 5 for identifiers, 6 for numbers and
        // strings, and 7 for the blank between two parts.
        QList<QPair<QString, quint32>> entries; // caption, data
    } cases[] = {
        {u"$A + $B", kmIdentifier, {{"A", 5}, {"B", 5}}},
        {u"$A EQ 3", kmIdentifier | kmNumber, {{"A", 5}, {"3", 6}}},
        {u"$A EQ 3", kmNumber, {{"3", 6}}},
        {u"abc $X", kmString | kmText, {{"abc", 6}, {" ", 7}}},
        {u"$CALC($A)", 0xFFFFFFFF, {}},
        {u"(($Deep))", kmIdentifier, {{"Deep", 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        TQuorParser parser(QString::fromUtf16(c.text));
        Bo_ns::TObjectsList list;
        EXPECT_EQ(parser.CollectReferences(&list, c.mask), int(c.entries.size()));
        // Guards the indexing below, and checks that the returned count matches what the list
        // holds.
        ASSERT_EQ(list.Size(), int(c.entries.size()));
        for (int i = 0; i < list.Size(); ++i) {
            EXPECT_EQ(list[i].Caption(), c.entries[i].first);
            EXPECT_EQ(list[i].GetData(), c.entries[i].second);
        }
    }
    TQuorParser numbers(QStringLiteral("0x10"));
    Bo_ns::TObjectsList list;
    numbers.CollectReferences(&list, kmNumber);
    ASSERT_EQ(list.Size(), 1);
    // The entry carries the number's value, here hexadecimal 10, which is 16.
    EXPECT_EQ(list[0].GetValue(), 16);
}

// The data core's own evaluate and execute calls reach the parser through what InstallOnce
// installed; without that step these calls would have no parser behind them.
TEST_F(ParserObject, TheDataCoreEvaluatesThroughTheParser)
{
    qint32 value = 0;
    EXPECT_TRUE(Bo_ns::internal::EvaluateIntExpression(QStringLiteral("$Gain*2"), value, object.AsClass()));
    EXPECT_EQ(value, 24);
    // An unresolved name is reported through the return value, so value must not be relied on
    // after a false.
    EXPECT_FALSE(Bo_ns::internal::EvaluateIntExpression(QStringLiteral("$Nope"), value, object.AsClass()));
    EXPECT_TRUE(Bo_ns::internal::ExecuteExpression(QStringLiteral("$Max:4"), object.AsClass()));
    EXPECT_EQ(object.GetPropInt32(QStringLiteral("Max")), 4);
    // A text read as a number is its expression's value.
    EXPECT_EQ(int(PD(QStringLiteral("3+4"))), 7);
}

} // namespace
