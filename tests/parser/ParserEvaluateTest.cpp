// Values, statuses and types of texts without an object, the token kinds the
// tokenizer makes, and what the operators compute.
#include "Expression.h"
#include "Functionfcts.h"
#include "Identifier.h"
#include "ListObject.h"
#include "Literal.h"
#include "Operatorfcts.h"
#include "ParserTestObject.h"
#include "QuorParser.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quorparser;
using Bo_ns::TQuorPropertyData;

namespace {

// One row of the evaluation table. If textValue is set, the result is compared as text, otherwise
// as a 32-bit number; for type 0 neither is compared, only the status and the type.
struct EvalCase
{
    const char16_t* text;
    quint32 flags;
    quint8 status;
    quint16 type;
    qint64 value; // the number, for integer types
    const char16_t* textValue = nullptr;
};

TEST(ParserEvaluate, TextsGiveTheirStatusTypeAndValue)
{
    parsertest::InstallOnce();
    // Type 0 is what a result has when nothing gave it a number or a text. Plain words end that
    // way unless pfTextMode is set.
    constexpr quint16 I4 = TQuorPropertyData::VT_I4, TXT = TQuorPropertyData::VT_LPWSTR, NONE = 0;
    // Where a step fails, the number left in the result is checked as well. "0 AND $X" and "3 OR
    // $X" succeed because the left side already decides; "1 AND $X" needs $X, ends with 251 and
    // keeps the left value 1, as "1 / 0" does. "5 $X" gives 5 while "$X 5" fails, so the first
    // value in a text decides. "0x1FFFFFFFF" keeps its low 32 bits, which read as -1.
    const EvalCase cases[] = {
        {u"(1+2)", 0, 1, I4, 3},
        {u"1+2*3", 0, 1, I4, 7},
        {u"10-2-3", 0, 1, I4, 5},
        {u"2 MAX 3 + 1", 0, 1, I4, 4},
        {u"(1+2)*3", 0, 1, I4, 9},
        {u"2*3 EQ 6", 0, 1, I4, 1}, // EQ splits first here, unlike the condition evaluator
        {u"3 eq 3", 0, 1, I4, 1},
        {u"2 GT 3", 0, 1, I4, 0},
        {u"2 LE 2", 0, 1, I4, 1},
        {u"6 BAND 3", 0, 1, I4, 2},
        {u"6 BOR 3", 0, 1, I4, 7},
        {u"2 MIN 3", 0, 1, I4, 2},
        {u"17 ALIGNUP 8", 0, 1, I4, 24},
        {u"16 ALIGNUP 8", 0, 1, I4, 24},
        {u"17 ALIGNDOWN 8", 0, 1, I4, 16},
        {u"7 MOD 3", 0, 1, I4, 1},
        {u"7 / 2", 0, 1, I4, 3},
        {u"2 POW 10", 0, 1, I4, 1024},
        {u"0 SQR 17", 0, 1, I4, 4},
        {u"-5", 0, 1, I4, -5},
        {u"0x10", 0, 1, I4, 16},
        {u"0x1FFFFFFFF", 0, 1, I4, -1},
        {u"12AB", 0, 1, I4, qint32(kBadNumber)},
        {u"5 $X", 0, 1, I4, 5},
        {u"$X 5", 0, 255, I4, kUndefined},
        {u"(1+2", 0, 1, I4, 2}, // "(1" is a word, "+2" adds to nothing
        {u"0 AND $X", 0, 1, I4, 0},
        {u"3 OR $X", 0, 1, I4, 3},
        {u"1 AND $X", 0, 251, I4, 1},
        {u"1 / 0", 0, 251, I4, 1},
        {u"1 MOD 0", 0, 251, I4, 1},
        {u"$DEFINED", 0, 1, I4, kDefined},
        {u"$undefined", 0, 1, I4, kNotSet},
        {u"abc(def)", 0, 1, NONE, 0},
        {u"abc(def)", pfTextMode, 1, TXT, 0, u"abc(def)"},
        {u"'a b'", pfTextMode, 1, TXT, 0, u"'a b'"},
        {u"#1", pfTextMode, 1, TXT, 0, u"#1"},
        {u" hello world", pfTextMode, 1, TXT, 0, u" hello world"},
        {u"$UPCASE(abc)", 0, 1, NONE, 0}, // a call takes the value before it, not its argument
        {u"$IMPORTED(x)", 0, 250, NONE, 0},
        {u"", 0, 1, NONE, 0},
    };
    for (const EvalCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        TQuorParser parser(text);
        TQuorPropertyData value;
        EXPECT_EQ(parser.Evaluate(value, nullptr, QString(), c.flags), c.status);
        EXPECT_EQ(value.GetType(), c.type);
        if (c.textValue) {
            EXPECT_EQ(value.AsText(), QString::fromUtf16(c.textValue));
        } else if (c.type != NONE) {
            EXPECT_EQ(int(value), qint32(c.value));
        }
    }
}

TEST(ParserEvaluate, OneShotFunctionsAnswerLikeTheParser)
{
    parsertest::InstallOnce();
    EXPECT_EQ(QuorParserEvaluateInt(QStringLiteral("2+3"), nullptr), 5);
    // A plain word evaluates without an error but has no number, so the integer form answers
    // kUndefined, just as it does for the unknown name below.
    EXPECT_EQ(QuorParserEvaluateInt(QStringLiteral("abc"), nullptr), kUndefined);
    EXPECT_EQ(QuorParserEvaluateInt(QStringLiteral("$Nope"), nullptr), kUndefined);
    TQuorPropertyData value;
    EXPECT_TRUE(QuorParserEvaluateTo(QStringLiteral("4*4"), value, nullptr, QString(), 0));
    EXPECT_EQ(int(value), 16);
    EXPECT_FALSE(QuorParserEvaluateTo(QStringLiteral("$Nope"), value, nullptr, QString(), 0));
    EXPECT_TRUE(QuorParserExecute(QStringLiteral("1"), nullptr));
    EXPECT_FALSE(QuorParserExecute(QStringLiteral("$Nope"), nullptr));
}

TEST(ParserEvaluate, AParserWithoutTextAnswersEmpty)
{
    TQuorParser parser;
    TQuorPropertyData value;
    // Having no text is not the same as having an empty one: the table above expects status 1 for
    // "".
    EXPECT_EQ(parser.Evaluate(value, nullptr, QString(), 0), psUnresolved);
    EXPECT_EQ(parser.EvaluateInt(nullptr, QString(), 0), kUndefined);
    EXPECT_EQ(parser.Print(nullptr, QString(), 0), QStringLiteral("<empty>"));
    Bo_ns::TObjectsList list;
    EXPECT_EQ(parser.CollectReferences(&list, 0xFFFFFFFF), 0);
    EXPECT_EQ(parser.GetChild(0, 0xFFFFFFFF), nullptr);
    // A null QString is refused while an empty one is taken as a text. The two compare equal in
    // Qt, so only isNull() can tell them apart.
    EXPECT_FALSE(parser.SetExpression(QString()));
    EXPECT_TRUE(parser.SetExpression(QStringLiteral("")));
    EXPECT_EQ(parser.GetKind(), nkParser);
    EXPECT_EQ(parser.GetText(), QStringLiteral("Parser"));
}

struct Token
{
    quint8 kind;
    const char16_t* text;
};

// The tokens are those of the top level only. An operator counts as one token whose text spans its
// operands, which are its children.
struct TokenCase
{
    const char16_t* text;
    std::vector<Token> tokens;
};

TEST(ParserTokens, TextsSplitIntoTheirTokens)
{
    parsertest::InstallOnce();
    // An identifier's text leaves out its "$", a group's its brackets, a call's its name and
    // brackets; the literal "$DEFINED" keeps its "$". Word operators count only as separate words,
    // so "a EQ b" is one operator while "xEQy" stays a word. A bracket that is not closed opens no
    // group: "(1+2" becomes the word "(1" and the operator "+2". A backslash keeps the "+" in
    // "a\+b" from becoming an operator.
    const TokenCase cases[] = {
        {u"abc(def)", {{nkStringLiteral, u"abc(def)"}}},
        {u"'a b'", {{nkStringLiteral, u"'a b'"}}},
        {u"#1", {{nkWhitespace, u"#1"}}},
        {u"12AB 0x10", {{nkLiteral, u"12AB"}, {nkWhitespace, u" "}, {nkLiteral, u"0x10"}}},
        {u"(1+2)", {{nkGroup, u"1+2"}}},
        {u"(1+2", {{nkStringLiteral, u"(1"}, {nkOperator, u"+2"}}},
        {u"$Mode[2]", {{nkIdentifier, u"Mode[2]"}}},
        {u"$A)", {{nkIdentifier, u"A)"}}},
        {u"${Part.Gain} x", {{nkIdentifier, u"{Part.Gain}"}, {nkWhitespace, u" "}, {nkStringLiteral, u"x"}}},
        {u"$A = 5", {{nkIdentifier, u"A"}, {nkWhitespace, u" "}, {nkOperator, u"= 5"}}},
        {u"a EQ b", {{nkOperator, u"a EQ b"}}},
        {u"xEQy", {{nkStringLiteral, u"xEQy"}}},
        {u"$ReqEQ", {{nkIdentifier, u"ReqEQ"}}},
        {u"$Max:5", {{nkOperator, u"$Max:5"}}},
        {u"$A, $B+1", {{nkIdentifier, u"A"}, {nkWhitespace, u","}, {nkOperator, u" $B+1"}}},
        {u"$CALC(2+3) x", {{nkFunction, u"2+3"}, {nkWhitespace, u" "}, {nkStringLiteral, u"x"}}},
        {u"$calc x", {{nkIdentifier, u"calc"}, {nkWhitespace, u" "}, {nkStringLiteral, u"x"}}},
        {u"$ x", {{nkWhitespace, u"$"}, {nkWhitespace, u" "}, {nkStringLiteral, u"x"}}},
        {u"$DEFINED", {{nkLiteral, u"$DEFINED"}}},
        {u"a\\+b", {{nkStringLiteral, u"a"}, {nkWhitespace, u"\\+b"}}},
    };
    for (const TokenCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        TQuorParser parser(text);
        IQuorParserBase* tree = parser.GetChild(0, 0xFFFFFFFF);
        ASSERT_NE(tree, nullptr);
        // Fatal on a mismatch, since the loop below asks for one child per expected token.
        ASSERT_EQ(tree->CountChildren(0xFFFFFFFF), int(c.tokens.size()));
        for (int i = 0; i < int(c.tokens.size()); ++i) {
            IQuorParserBase* node = tree->GetChild(i, 0xFFFFFFFF);
            EXPECT_EQ(node->GetKind(), c.tokens[size_t(i)].kind) << "token " << i;
            EXPECT_EQ(node->GetText(), QString::fromUtf16(c.tokens[size_t(i)].text)) << "token " << i;
            EXPECT_EQ(node->GetParent(), tree);
            // The parser and its tree are the two levels above a token.
            EXPECT_EQ(node->GetDepth(), 2);
        }
    }
}

TEST(ParserTokens, IdentifiersSplitTheirContextFromTheirName)
{
    // The context is what stands before the last dot, the name what follows it. With braces the
    // two overlap: the context "{Part" keeps the opening brace, while the name is the whole text
    // between the braces, "Part.Gain".
    struct Case
    {
        const char16_t* text;
        const char16_t* context;
        const char16_t* name;
    } cases[] = {
        {u"$Gain", u"", u"Gain"},
        {u"$Dev.Part.Gain", u"Dev.Part", u"Gain"},
        {u"${Part.Gain}", u"{Part", u"Part.Gain"},
        {u"$CONTEXT.Gain", u"CONTEXT", u"Gain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        TQuorParser parser(QString::fromUtf16(c.text));
        // The parser hands out its tree even for mask 0; on the tree, kmIdentifier picks the first
        // identifier.
        auto* identifier = dynamic_cast<TIdentifier*>(parser.GetChild(0, 0)->GetChild(0, kmIdentifier));
        ASSERT_NE(identifier, nullptr);
        EXPECT_EQ(identifier->GetContextPart(), QString::fromUtf16(c.context));
        EXPECT_EQ(identifier->GetName(), QString::fromUtf16(c.name));
    }
}

TEST(ParserTokens, OperandsWithoutValueReferToTheValueBefore)
{
    // "$A = 5": the "=" is found only from its own position; its left operand
    // stands for $A.
    TQuorParser parser(QStringLiteral("$A = 5"));
    IQuorParserBase* tree = parser.GetChild(0, 0);
    // The mask has one bit for each node kind, so this finds the operator and passes over the
    // identifier and the blank before it.
    IQuorParserBase* op = tree->GetChild(0, 1u << nkOperator);
    ASSERT_NE(op, nullptr);
    IQuorParserBase* left = op->GetChild(0, 0xFFFFFFFF);
    ASSERT_EQ(left->GetKind(), nkReference);
    EXPECT_EQ(left->GetText(), QStringLiteral("A"));
    // Nothing before: the reference owns a literal 0.
    TQuorParser lone(QStringLiteral("+2"));
    TQuorPropertyData value;
    EXPECT_EQ(lone.Evaluate(value, nullptr, QString(), 0), psSuccess);
    EXPECT_EQ(int(value), 2);
}

// INT_MIN / -1 is 2^31, which does not fit an int and would be undefined in plain C++; its low 32
// bits are INT_MIN again. In the same way 0x10000 * 0x10000 is 2^32 and leaves 0, and 2 POW 31
// sets just the top bit, while higher powers of 2 leave 0. Division rounds toward zero, so -7 / 2
// is -3 and -7 MOD 3 is -1. A zero on the right is refused by division and by both alignments.
TEST(ParserOperators, ComputationsKeepTheLow32Bits)
{
    struct Case
    {
        int index;
        qint32 l, r;
        // If false, the result is not compared, and the 0 in the row is a filler.
        bool ok;
        qint32 result;
    } cases[] = {
        {opDiv, INT_MIN, -1, true, INT_MIN},
        {opMod, INT_MIN, -1, true, 0},
        {opMod, -7, 3, true, -1},
        {opDiv, -7, 2, true, -3},
        {opMul, 0x10000, 0x10000, true, 0},
        {opAdd, INT_MAX, 1, true, INT_MIN},
        {opSqr, 0, -4, true, 0},
        {opPow, 2, 64, true, 0},
        {opPow, 2, 40, true, 0},
        {opPow, 2, 31, true, INT_MIN},
        {opDiv, 1, 0, false, 0},
        {opALIGNUP, 1, 0, false, 0},
        {opALIGNDOWN, 1, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        qint32 result = 0;
        EXPECT_EQ(ComputeOperator(c.index, c.l, c.r, result), c.ok);
        if (c.ok) {
            EXPECT_EQ(result, c.result);
        }
    }
}

// The op constants serve as indexes into OperatorTable, so an entry that is added or moved without
// its constant would make each later one mean another operator. The texts and priorities below are
// listed in index order for that reason.
TEST(ParserOperators, TableIsPinned)
{
    const char16_t* texts[] = {u"NOP", u"*",   u"/",  u"MOD", u"SQR", u"POW",     u"+",         u"-",
                               u"=",   u"EQ",  u"NE", u"GT",  u"LT",  u"GE",      u"LE",        u"BAND",
                               u"BOR", u"AND", u"OR", u"MAX", u"MIN", u"ALIGNUP", u"ALIGNDOWN", u":"};
    const int priorities[] = {0, 1, 1, 1, 1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7};
    // Fatal, because the loop indexes both lists by the table's size.
    ASSERT_EQ(OperatorTable.size(), std::size(texts));
    for (size_t i = 0; i < OperatorTable.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(QString::fromUtf16(OperatorTable[i].Text, OperatorTable[i].Length),
                  QString::fromUtf16(texts[i]));
        EXPECT_EQ(OperatorTable[i].Priority, priorities[i]);
        // The two ranges rely on the order of the op constants; a new operator placed inside a
        // range counts as a word here.
        const bool word = i == opNOP || (i >= opMod && i <= opPow) || (i >= opEqual && i <= opALIGNDOWN);
        EXPECT_EQ(OperatorTable[i].Word, word);
    }
    EXPECT_EQ(OperatorTable[opAssign].LeftMask, 0x120u);
    EXPECT_EQ(OperatorTable[opAssign].RightMask, 0x37Eu);
    EXPECT_EQ(OperatorTable[opAssign].PrintFlags, 0x00800000u);
}

TEST(ParserLimits, DeepNestingEndsWithoutExhaustingTheStack)
{
    parsertest::InstallOnce();
    // Recursion of this depth must end in a status. A stack overflow would bring down the whole
    // test program and not just fail this case.
    const int n = 5000;
    const QString groups = QString(n, QLatin1Char('(')) + QLatin1Char('1') + QString(n, QLatin1Char(')'));
    TQuorParser deep(groups);
    TQuorPropertyData value;
    EXPECT_EQ(deep.Evaluate(value, nullptr, QString(), 0), psTooDeep);
    // The source has 10001 characters, so 4095 is where the printed text is cut off. The row of
    // dollars below ends at the same length.
    EXPECT_EQ(deep.Print(nullptr, QString(), 0).size(), 4095);

    // Each "+" takes two operands, so 5000 of them nest in one another although the text has no
    // brackets.
    QString chain = QStringLiteral("1");
    for (int i = 0; i < n; ++i)
        chain += QStringLiteral("+1");
    TQuorParser sum(chain);
    // Only failure is asked for here, not a particular status.
    EXPECT_NE(sum.Evaluate(value, nullptr, QString(), 0), psSuccess);

    const QString dollars = QString(n, QLatin1Char('$')) + QLatin1Char('X');
    TQuorParser names(dollars);
    EXPECT_EQ(names.Print(nullptr, QString(), 0).size(), 4095);
}

// Every node of a tree points into the one copy its root keeps: the memory a
// tree takes grows with its text, not with the square of it.
void ExpectTextsInside(const IQuorParserBase* node, const char16_t* first, const char16_t* last, int& nodes)
{
    ++nodes;
    // Nodes of other classes are not checked themselves, but their children are still visited. An
    // empty text has no characters to place, so its pointer is left unchecked.
    if (const auto* base = dynamic_cast<const TExpressionBase*>(node)) {
        if (base->Length() > 0) {
            EXPECT_GE(base->TextData(), first);
            EXPECT_LE(base->TextData() + base->Length(), last);
        }
    }
    for (int i = 0; i < node->CountChildren(0xFFFFFFFF); ++i)
        ExpectTextsInside(node->GetChild(i, 0xFFFFFFFF), first, last, nodes);
}

TEST(ParserLimits, NodesShareTheRootsText)
{
    parsertest::InstallOnce();
    QString chain = QStringLiteral("1");
    for (int i = 0; i < 300; ++i)
        chain += QStringLiteral("+(2*3)");
    TQuorParser parser(chain);
    const auto* root = dynamic_cast<const TExpressionBase*>(parser.GetChild(0, 0xFFFFFFFF));
    ASSERT_NE(root, nullptr);
    int nodes = 0;
    ExpectTextsInside(root, root->TextData(), root->TextData() + root->Length(), nodes);
    // Each "+(2*3)" brings at least an operator, a group and the inner "*", so 300 of them make
    // 900 nodes, and the root comes on top. Without this count a walk that stopped early would
    // pass unnoticed.
    EXPECT_GT(nodes, 900);
    TQuorPropertyData value;
    EXPECT_EQ(parser.Evaluate(value, nullptr, QString(), 0), psSuccess);
    EXPECT_EQ(int(value), 1 + 300 * 6);
}

// Texts past the length limit are not tokenized and evaluate as too deep;
// texts up to it evaluate.
TEST(ParserLimits, TextsLongerThanTheLimitAreNotParsed)
{
    parsertest::InstallOnce();
    // "2+5" and blanks up to the length.
    const auto padded = [](int length) { return QStringLiteral("2+5").leftJustified(length, QLatin1Char(' ')); };
    // The pair around kMaxLength pins the limit to the single character; the last row shows that a
    // far longer text gets the same answer.
    struct
    {
        int length;
        quint8 status;
    } const cases[] = {
        {TExpression::kMaxLength, psSuccess},
        {TExpression::kMaxLength + 1, psTooDeep},
        {200000, psTooDeep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        TQuorParser parser(padded(c.length));
        TQuorPropertyData value;
        EXPECT_EQ(parser.Evaluate(value, nullptr, QString(), 0), c.status);
        if (c.status == psSuccess) {
            EXPECT_EQ(int(value), 7);
        }
    }
    // 100,000 nested groups are refused whole, as is a huge condition.
    const QString groups = QString(100000, QLatin1Char('(')) + QLatin1Char('1') + QString(100000, QLatin1Char(')'));
    // The text has 200001 characters, more than the longest row above, so its length alone is
    // enough to refuse it, whatever the nesting.
    TQuorParser nested(groups);
    TQuorPropertyData value;
    EXPECT_EQ(nested.Evaluate(value, nullptr, QString(), 0), psTooDeep);
}

// The text computations take only a text reference (type 8), as the
// function's printed form hands them its argument; an owned text (type 31)
// passes unchanged. "$IDTOSTR" gives an empty text reference.
TEST(ParserFunctions, TextComputationsTakeTextReferencesOnly)
{
    parsertest::InstallOnce();
    struct
    {
        int index;
        // The referenced literals have static storage, so they outlive the table and the calls
        // made with it.
        TQuorPropertyData input;
        quint16 type;
        const char* text;
    } const cases[] = {
        {fnUPCASE, TQuorPropertyData::TextReference(u"abc"), TQuorPropertyData::VT_LPWSTR, "ABC"},
        {fnUPCASE, TQuorPropertyData(QStringLiteral("abc")), TQuorPropertyData::VT_LPWSTR, "abc"},
        {fnLOCASE, TQuorPropertyData::TextReference(u"AbC"), TQuorPropertyData::VT_LPWSTR, "abc"},
        {fnLOCASE, TQuorPropertyData(QStringLiteral("AbC")), TQuorPropertyData::VT_LPWSTR, "AbC"},
        {fnIMPORTED, TQuorPropertyData(QStringLiteral("x")), TQuorPropertyData::VT_LPWSTR, "x"},
        {fnIDTOSTR, TQuorPropertyData(QStringLiteral("x")), TQuorPropertyData::VT_BSTR, ""},
        {fnIDTOSTR, TQuorPropertyData(5), TQuorPropertyData::VT_BSTR, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + c.input.AsText().toStdString());
        const TQuorPropertyData result = ComputeFunction(c.index, c.input, nullptr, QString(), 0, 0);
        EXPECT_EQ(result.GetType(), c.type);
        EXPECT_EQ(result.AsText(), QString::fromLatin1(c.text));
    }
    // CALC evaluates the referenced text as an expression of its own, 2 + 3 = 5, and so turns a
    // text into a number. The owned text below comes back as it went in, with its type unchanged.
    const TQuorPropertyData calc =
        ComputeFunction(fnCALC, TQuorPropertyData::TextReference(u"2+3"), nullptr, QString(), 0, 0);
    EXPECT_EQ(calc.GetType(), TQuorPropertyData::VT_I4);
    EXPECT_EQ(int(calc), 5);
    const TQuorPropertyData owned = ComputeFunction(fnCALC, TQuorPropertyData(QStringLiteral("2+3")), nullptr,
                                                    QString(), 0, 0);
    EXPECT_EQ(owned.GetType(), TQuorPropertyData::VT_LPWSTR);
    EXPECT_EQ(owned.AsText(), QStringLiteral("2+3"));
    // Printed, the argument is a text reference, so the printed forms compute.
    TQuorParser upper(QStringLiteral("$UPCASE(abc) $CALC(2+3)"));
    // Evaluating "$UPCASE(abc)" gives no value in the table at the top of these tests, whereas
    // printing it computes the call.
    EXPECT_EQ(upper.Print(nullptr, QString(), 0), QStringLiteral("ABC 5"));
}

} // namespace
