// The parser's message table, its codes and the parse errors it shows.
#include "ExpressionBase.h"
#include "Messages.h"
#include "ParserTestObject.h"
#include "QuorParser.h"

#include "TQuorInfoFormatter.h"
#include "TQuorMessagePresenter.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

using namespace Quorparser;

namespace {

// Rows are compared by position, so their order is fixed along with the ids and texts. The second
// half checks how a status code is turned into the id of the message shown for it.
TEST(ParserMessages, TableIsPinned)
{
    const TParserMsgs& msgs = TParserMsgs::Instance();
    // Stops the test here if the size differs, because the loop below indexes Table() up to 5.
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
        // Both sides become QString so that characters are compared; two char16_t pointers would
        // compare as addresses.
        EXPECT_EQ(QString::fromUtf16(msgs.Table()[i].Text), QString::fromUtf16(expected[i].text));
    }
    // The first five codes have a message of their own. The last three, 255, 250 and 1, fall back
    // to 0xA1130001, the "unhandled state" text.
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
    // Each flag is a single, different bit (24, 23 and 29), so callers can combine them with "|"
    // without one changing another.
    EXPECT_EQ(pfTextMode, 0x01000000u);
    EXPECT_EQ(pfIdentifiersAsWritten, 0x00800000u);
    EXPECT_EQ(pfFunctionsAsCalls, 0x20000000u);
}

// Parse errors are shown through the message engine, each with its registered text and no
// answers asked for; the first "%s" is the node's depth in blanks, the second the text from
// the error on.
TEST(ParserMessages, ParseErrorsAreShownThroughTheMessageEngine)
{
    parsertest::InstallOnce();
    struct TShown
    {
        quint32 id;
        QString text;
        QString letters;
        bool operator==(const TShown&) const = default;
    };
    std::vector<TShown> shown;
    Quorinfo_ns::TQuorMessagePresenter presenter;
    // Stands in for the dialog: it records the message and returns 1 at once, so no user has to
    // answer. It holds a reference to the local vector, so the presenter must be replaced before
    // this test returns.
    presenter.ShowForm = [&shown](int, const QString& text, quint32 id, const QString& letters) {
        shown.push_back({id, text, letters});
        return 1;
    };
    Quorinfo_ns::SetMessagePresenter(presenter);
    // The setting is shared through QuorInfo() and outlives this test, so it is kept for later.
    // NoDialog() is the opposite of what EnableMessageDialogs() takes, hence the negation when it
    // is put back.
    const bool dialogsWereOff = Quorinfo_ns::QuorInfo().NoDialog();
    Quorinfo_ns::QuorInfo().EnableMessageDialogs(true);
    struct Case
    {
        const char16_t* text;
        std::vector<TShown> shown;
        // State of the root node after parsing alone. Error-free text leaves 0, not psSuccess (1),
        // since nothing is evaluated here. The row with three messages ends at 254, although a 249
        // error was shown between the two bracket errors.
        quint8 state;
    } cases[] = {
        {u"(1+2", {{0xA1130010, "  Bracket never closed, at (1+2", ""}}, 254},
        {u"x (')))",
         {{0xA1130010, "  Bracket never closed, at (')))", ""},
          {0xA1130040, "  String delimiter error (')))", ""},
          {0xA1130010, "  Bracket never closed, at (')))", ""}},
         254},
        {u"$ x", {{0xA1130020, "  Invalid Identifier Name at $ x", ""}}, 252},
        {u"(1+2)", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        shown.clear();
        // The constructor parses, so the messages have been shown by the time the next line counts
        // them.
        TQuorParser parser(QString::fromUtf16(c.text));
        EXPECT_EQ(shown.size(), c.shown.size());
        // The shorter length bounds the loop, so a wrong count is reported above without reading
        // past either vector.
        for (size_t i = 0; i < std::min(shown.size(), c.shown.size()); ++i) {
            EXPECT_EQ(shown[i].id, c.shown[i].id) << i;
            EXPECT_EQ(shown[i].text.toStdString(), c.shown[i].text.toStdString()) << i;
            EXPECT_EQ(shown[i].letters, c.shown[i].letters) << i;
        }
        auto* tree = dynamic_cast<TExpressionBase*>(parser.GetChild(0, 0));
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->GetState(), c.state);
    }
    Quorinfo_ns::QuorInfo().EnableMessageDialogs(!dialogsWereOff);
    Quorinfo_ns::SetMessagePresenter({});
}

TEST(ParserMessages, InstallingRegistersTheTexts)
{
    parsertest::InstallOnce();
    // Four blanks follow the colon: one separator from the formatter, two from the first argument
    // and one that stands after "%s" in the registered text.
    EXPECT_EQ(
        Quorinfo_ns::QuorInfo().FormatMessageText(0xA1130011, QStringLiteral("  "), QStringLiteral("x)")),
        QStringLiteral("A1130011:    Bracket never opened, at x)"));
}

} // namespace
