/*
 * Pins the trace engine's output down to the character: which ids pass the mask, how stamp, thread
 * id, level tag and indent are laid out, and where long text is cut. A typical test builds an
 * engine without arguments, sets the mask through MessageLevel(), writes and reads the result with
 * DebugLines(). Setup() reports an attached debugger, which keeps the writer thread away, so lines
 * can be read straight after the call. The test clock stands still unless moved, which makes the
 * stamp a constant.
 */
#include "InfoTestSupport.h"

#include <QString>

#include <thread>
#include <vector>

using Quorinfo_ns::TQuorInfoFormatter;

namespace {

using InfoLineTest = InfoEngineTest;

// The lowest hex digit of an id is its level, and the bits from 8 upwards are categories. A line
// needs a category bit in common with the mask and a level not above the mask's. With mask 0x205,
// id 0x202 shares 0x200 and 2 is within 5, so it is written; 0x206 fails on the level and 0x104 on
// the category.
TEST_F(InfoLineTest, FilterTable)
{
    struct Case
    {
        std::uint32_t mask;
        std::uint32_t id;
        bool written;
    } cases[] = {
        {0x00000000, 0x100, false},     // mask 0: not even level 0
        {0x00000205, 0x202, true},      //
        {0x00000205, 0x206, false},     // level above the mask's
        {0x00000205, 0x104, false},     // category not in the mask
        {0x00000205, 0x200, true},      // level 0 passes whatever the level
        {0x00000200, 0x200, true},      //
        {0x00000200, 0x201, false},     //
        {0x00000205, 0x005, false},     // no category bits: never
        {0x00008004, 0x8003, true},     //
        {0x00008004, 0x8005, false},    //
        {0x20000006, 0x20000006, true}, //
        {0x00000306, 0x10002, false},   // other category
        {0xFFFFFF0F, 0x2007, true},     // a mask level above 6 lets level 7 through
        {0x00000205, 0x00000214, false}, // passes the first test, not the line writer's (bits 4-7)
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("mask %1 id %2").arg(c.mask, 0, 16).arg(c.id, 0, 16).toStdString());
        // Cleared before the engine is built, so the count below also shows that construction
        // without arguments writes no line.
        debugLines.clear();
        TQuorInfoFormatter engine(Setup({}));
        engine.MessageLevel() = c.mask;
        engine.Print(c.id, u"message %d", 1);
        EXPECT_EQ(DebugLines().size(), c.written ? 1 : 0);
    }
}

TEST_F(InfoLineTest, LevelTagsAreSixCharacters)
{
    // The index is the level; 5 and 6 share one tag. Short tags are padded with spaces so that the
    // texts line up.
    const char *expected[] = {"COMMON", "CRIT  ", "ERROR ", "WARN  ", "INFO  ", "DEBUG ", "DEBUG "};
    for (std::uint32_t level = 0; level <= 6; ++level) {
        SCOPED_TRACE(level);
        debugLines.clear();
        TQuorInfoFormatter engine(Setup({}));
        // Level 6 in the mask lets the whole range of the loop through.
        engine.MessageLevel() = 0x106;
        engine.Print(0x100 | level, u"text");
        ASSERT_EQ(DebugLines().size(), 1);
        EXPECT_EQ(DebugLines()[0], QStringLiteral("2026-03-04 15:16:17.123456  <0a1c> %1 text").arg(expected[level]));
    }
}

// The prefix is left out when the text brings its own, judged by its fourteenth character. In
// "<0a1c> STACK > F" the id takes six characters, then come a space, five letters and another
// space, so the '>' is number fourteen. The text ">>>>" has only four characters and gets the
// normal prefix.
TEST_F(InfoLineTest, LineLayout)
{
    struct Case
    {
        const char *name;
        std::uint32_t threadId;
        int stackEntries;
        QString text;
        QString expected; // after the stamp and the empty module label
    } cases[] = {
        {"plain", 0x0a1c, 0, QStringLiteral("Registered component QuorApp"),
         QStringLiteral("<0a1c> DEBUG  Registered component QuorApp")},
        {"thread id cut to 16 bits", 0x12345, 0, QStringLiteral("x"), QStringLiteral("<2345> DEBUG  x")},
        {"indent per stack entry", 0x0a1c, 3, QStringLiteral("x"), QStringLiteral("<0a1c> DEBUG      x")},
        {"fourteenth character '>' carries its own prefix", 0x0a1c, 0, QStringLiteral("<0a1c> STACK > F"),
         QStringLiteral("<0a1c> STACK > F")},
        {"fourteenth character '<' too", 0x0a1c, 0, QStringLiteral("<0a1c> STACK < F (0ms)"),
         QStringLiteral("<0a1c> STACK < F (0ms)")},
        {"shorter than fourteen always prefixed", 0x0a1c, 0, QStringLiteral(">>>>"),
         QStringLiteral("<0a1c> DEBUG  >>>>")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        debugLines.clear();
        threadId = c.threadId;
        TQuorInfoFormatter engine(Setup({}));
        engine.MessageLevel() = 0x105;
        // Entries pushed straight onto the thread's call stack stand for nested calls; each one
        // indents the line by one character.
        for (int i = 0; i < c.stackEntries; ++i)
            engine.CallStackOf(c.threadId).Items.push_back({u"F", 0});
        // Print looks at the finished text, so a prefix that arrives through "%s" is recognised.
        // PrintLong looks at its format instead, as a later test shows.
        engine.Print(0x105, u"%s", c.text);
        ASSERT_EQ(DebugLines().size(), 1);
        EXPECT_EQ(DebugLines()[0], QStringLiteral("2026-03-04 15:16:17.123456  ") + c.expected);
    }
}

TEST_F(InfoLineTest, LinePrefixTakesTextAndIndentCharacter)
{
    TQuorInfoFormatter engine(Setup({}));
    EXPECT_EQ(engine.LinePrefix(u"STACK", u'>'), QStringLiteral("<0a1c> STACK "));
    engine.CallStackOf(0x0a1c).Items.push_back({u"A", 0});
    engine.CallStackOf(0x0a1c).Items.push_back({u"B", 0});
    // Two entries give two indent characters and a closing space; with the empty stack above,
    // neither appears.
    EXPECT_EQ(engine.LinePrefix(u"STACK", u'>'), QStringLiteral("<0a1c> STACK >> "));
    threadId = 0x777;
    // Call stacks are kept per thread id: the new id has no entries, so there is no indent. The id
    // is padded to four digits.
    EXPECT_EQ(engine.LinePrefix(u"INFO  ", u' '), QStringLiteral("<0777> INFO   "));
}

TEST_F(InfoLineTest, PrintCutsAt4095AndWriteTextDoesNot)
{
    TQuorInfoFormatter engine(Setup({}));
    engine.MessageLevel() = 0x105;
    const QString longText(5000, u'a');
    // The stamp has a fixed width, so one length, 42 characters, serves for the four lines.
    const int prefix = QStringLiteral("2026-03-04 15:16:17.123456  <0a1c> DEBUG  ").size();
    engine.Print(0x105, u"%s", longText);
    engine.WriteText(0x105, longText);
    // The size counts the terminator as well: 4501 leaves room for 4500 characters. Print's limit
    // of 4095 is fixed.
    engine.PrintLong(4501, 0x105, u"%s", longText);
    engine.PrintLong(std::uint64_t(1) << 40, 0x105, u"%s", longText); // above the largest int
    ASSERT_EQ(DebugLines().size(), 4);
    EXPECT_EQ(DebugLines()[0].size() - prefix, 4095);
    EXPECT_EQ(DebugLines()[1].size() - prefix, 5000);
    EXPECT_EQ(DebugLines()[2].size() - prefix, 4500);
    EXPECT_EQ(DebugLines()[3].size() - prefix, 5000);
}

TEST_F(InfoLineTest, PrintLongDecidesThePrefixByItsFormat)
{
    TQuorInfoFormatter engine(Setup({}));
    engine.MessageLevel() = 0x105;
    engine.PrintLong(100, 0x105, u"<0a1c> STACK >%s", u" F");      // format's 14th is '>'
    engine.PrintLong(100, 0x105, u"%s", QStringLiteral("<0a1c> STACK > F")); // format is short
    ASSERT_EQ(DebugLines().size(), 2);
    EXPECT_TRUE(DebugLines()[0].endsWith(QStringLiteral("  <0a1c> STACK > F")));
    EXPECT_TRUE(DebugLines()[1].endsWith(QStringLiteral("  <0a1c> DEBUG  <0a1c> STACK > F")));
}

TEST_F(InfoLineTest, StampsTakeSecondsFromTheWallClockAndTheFractionFromTheCounter)
{
    TQuorInfoFormatter engine(Setup({}));
    EXPECT_EQ(engine.TimeStamp(0, true), QStringLiteral("2026-03-04 15:16:17.123456"));
    EXPECT_EQ(engine.TimeStamp(0, false), QStringLiteral("2026-03-04 15:16:17.123"));
    // A counter value given explicitly: 900000 us after synchronisation wraps into the next second.
    clock->wallUs += 1'000'000;
    // .123456 plus .900000 is 1.023456, which leaves .023456 as the fraction. The wall clock has
    // just been moved on to second 18.
    EXPECT_EQ(engine.TimeStamp(clock->counter + 900'000, true), QStringLiteral("2026-03-04 15:16:18.023456"));
    clock->Advance(250);
    // 250 ticks at one per microsecond raise the fraction from .123456 to .123706.
    EXPECT_EQ(engine.TimeStamp(0, true), QStringLiteral("2026-03-04 15:16:18.123706"));
    // The wall clock is set: the next stamp follows the new clock.
    clock->wallUs = kWall_2026_03_04_151617 + 3600ll * 1'000'000 + 500'000;
    // The flag makes the engine synchronise again, so the fraction is the wall clock's .500000 and
    // no longer the one carried on by the counter.
    clock->changed = true;
    EXPECT_EQ(engine.TimeStamp(0, true), QStringLiteral("2026-03-04 16:16:17.500000"));
}

TEST_F(InfoLineTest, MonotonicTimeUsesTheCounter)
{
    clock->frequency = 10'000'000;
    clock->counter = 123'456'789;
    TQuorInfoFormatter engine(Setup({}));
    // At 10 ticks per microsecond the counter stands for 12345678.9 microseconds. Both results are
    // cut, not rounded: 12345 ms and 12345678 us.
    EXPECT_EQ(engine.GetTimeMs(), 12345);
    EXPECT_EQ(engine.GetTimeUs(), 12345678);
}

TEST_F(InfoLineTest, SystemErrorsArePassedAsArgumentsNeverAsFormat)
{
    TQuorInfoFormatter engine(Setup({}));
    engine.MessageLevel() = 0x105;
    // The "%s" in the caller's text has to come out unchanged. Used as a format, it would ask for
    // an argument that is not there.
    engine.PrintWin32Error(0x102, QStringLiteral("open %s"), 2);
    const QString known = engine.SystemErrorText(2);
    EXPECT_EQ(known, QStringLiteral("No such file or directory"));
    // A code without a system text still gives a readable result that carries the code in hex.
    EXPECT_EQ(engine.SystemErrorText(0x7FFFFFFF),
              QStringLiteral("Win32 ErrMsg Format Failed. Orig. ErrCode: 0x7FFFFFFF"));
    const QStringList lines = DebugLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.contains(QStringLiteral("2026-03-04 15:16:17.123456  <0a1c> ERROR  open %s : Error(0x00000002): "
                                              "No such file or directory, ")))
        << lines.join(u'\n').toStdString();
}

TEST_F(InfoLineTest, TimeChangeWindowTextFitsTheBuffer)
{
    TQuorInfoFormatter engine(Setup({}));
    char16_t buffer[10];
    // The filler makes the check of buffer[9] meaningful: a zero there must have been written by
    // the call.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // Ten units hold nine characters and the terminator. When the text is cut, the result is the
    // buffer size, 10; when it fits, as in the larger buffer below, it is the length without the
    // terminator.
    EXPECT_EQ(engine.TimeChangeWindowText(buffer, 10), 10);
    EXPECT_EQ(QString::fromUtf16(buffer), QStringLiteral("TQuorInfo"));
    EXPECT_EQ(buffer[9], 0);
    EXPECT_EQ(engine.TimeChangeWindowText(nullptr, 10), 0);
    EXPECT_EQ(engine.TimeChangeWindowText(buffer, 0), 0);
    char16_t big[64];
    const int n = engine.TimeChangeWindowText(big, 64);
    // Only the start is compared, because the hex value behind it is not fixed.
    EXPECT_TRUE(QString::fromUtf16(big).startsWith(QStringLiteral("TQuorInfoFormatter(0x")));
    EXPECT_EQ(n, QString::fromUtf16(big).size());
}

TEST_F(InfoLineTest, ManyThreadsWriteWholeLines)
{
    TQuorInfoFormatter engine(Setup({}));
    engine.MessageLevel() = 0x105;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&engine, t] {
            for (int i = 0; i < 200; ++i)
                engine.Print(0x104, u"thread %d line %d", t, i);
        });
    for (auto &t : threads)
        t.join();
    const QStringList lines = DebugLines();
    // Four threads with 200 lines each give 800. Their order is open, so the loop below checks the
    // content of each line and not its place.
    EXPECT_EQ(lines.size(), 800);
    for (const QString &l : lines)
        ASSERT_TRUE(l.contains(QStringLiteral("INFO   thread "))) << l.toStdString();
}

// A plain TEST without the fixture, since it looks at the engine of the process and not at one
// built from Setup().
TEST(InfoFormatterProcess, ProcessEngineIsReady)
{
    EXPECT_TRUE(Quorinfo_ns::InfoFormatterReady);
    // Equal addresses show that repeated calls return the same object.
    EXPECT_EQ(&Quorinfo_ns::QuorInfo(), &Quorinfo_ns::QuorInfo());
}

} // namespace
