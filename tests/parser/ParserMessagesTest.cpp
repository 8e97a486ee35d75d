// The parser's message table, its codes and the parse errors it logs.
#include "../QuorData/TraceRecorder.h"
#include "ExpressionBase.h"
#include "Messages.h"
#include "ParserTestObject.h"
#include "QuorParser.h"

#include <gtest/gtest.h>

using namespace Quorparser;

namespace {

TEST(ParserMessages, TableIsPinned)
{
    const TParserMsgs& msgs = TParserMsgs::Instance();
    ASSERT_EQ(msgs.Size(), 6);
    const struct
    {
        quint32 id;
        const char16_t* text;
    } expected[] = {
        {0xA1130001, u"Parser set to unhandled state!"}, {0xA1130010, u"%s Bracket never closed, at %s"},
        {0xA1130011, u"%s Bracket never opened, at %s"}, {0xA1130020, u"%s Invalid Identifier Name at %s"},
        {0xA1130030, u"%s Operand missing at %s"},       {0xA1130040, u"%s String delimiter error %s"},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(msgs.Table()[i].Id, expected[i].id);
        EXPECT_EQ(QString::fromUtf16(msgs.Table()[i].Text), QString::fromUtf16(expected[i].text));
    }
    const struct
    {
        quint8 code;
        quint32 id;
    } codes[] = {{254, 0xA1130010}, {253, 0xA1130011}, {252, 0xA1130020}, {251, 0xA1130030},
                 {249, 0xA1130040}, {255, 0xA1130001}, {250, 0xA1130001}, {1, 0xA1130001}};
    for (const auto& c : codes)
        EXPECT_EQ(TParserMsgs::MessageId(c.code), c.id) << int(c.code);
}

TEST(ParserMessages, StatusesAndSpecialValuesArePinned)
{
    EXPECT_EQ(psSuccess, 1);
    EXPECT_EQ(psUnresolved, 255);
    EXPECT_EQ(psBracketNotClosed, 254);
    EXPECT_EQ(psBracketNotOpened, 253);
    EXPECT_EQ(psInvalidIdentifier, 252);
    EXPECT_EQ(psOperandMissing, 251);
    EXPECT_EQ(psImported, 250);
    EXPECT_EQ(psStringDelimiter, 249);
    EXPECT_EQ(kUndefined, 0x7FFFFFFF);
    EXPECT_EQ(kNotSet, 0x7FFFFFFA);
    EXPECT_EQ(kDefined, 0x7FFFFFFE);
    EXPECT_EQ(kBadNumber, 0xABE5DEADu);
    EXPECT_EQ(pfTextMode, 0x01000000u);
    EXPECT_EQ(pfIdentifiersAsWritten, 0x00800000u);
    EXPECT_EQ(pfFunctionsAsCalls, 0x20000000u);
}

TEST(ParserMessages, ParseErrorsAreLoggedNotShown)
{
    parsertest::InstallOnce();
    struct Case
    {
        const char16_t* text;
        QStringList lines;
        quint8 state;
    } cases[] = {
        {u"(1+2", {"A1130010:   Bracket never closed, at (1+2"}, 254},
        {u"x (')))",
         {"A1130010:   Bracket never closed, at (')))", "A1130040:   String delimiter error (')))",
          "A1130010:   Bracket never closed, at (')))"},
         254},
        {u"$ x", {"A1130020:   Invalid Identifier Name at $ x"}, 252},
        {u"(1+2)", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        TraceRecorder trace;
        TQuorParser parser(QString::fromUtf16(c.text));
        QStringList lines;
        for (const auto& line : trace.lines) {
            EXPECT_EQ(line.first, ptParseError);
            lines << line.second;
        }
        EXPECT_EQ(lines, c.lines);
        auto* tree = dynamic_cast<TExpressionBase*>(parser.GetChild(0, 0));
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->GetState(), c.state);
    }
}

TEST(ParserMessages, InstallingRegistersTheTexts)
{
    parsertest::InstallOnce();
    EXPECT_EQ(
        Quorinfo_ns::QuorInfo().FormatMessageText(0xA1130011, QStringLiteral("  "), QStringLiteral("x)")),
        QStringLiteral("A1130011:    Bracket never opened, at x)"));
}

} // namespace
