// Trace texts that cost time to build are built only when a sink or the
// engine takes them.

#include "Debugger.h"
#include "QuorDataTrace.h"
#include "TQuorInfoFormatter.h"
#include "TraceRecorder.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Bo_ns;

namespace {

// Sets the engine's mask while it lives, when there is an engine.
class TEngineMask
{
public:
    explicit TEngineMask(quint32 mask)
    {
        if (!Quorinfo_ns::InfoFormatterReady)
            return;
        m_saved = Quorinfo_ns::QuorInfo().MessageLevel();
        Quorinfo_ns::QuorInfo().MessageLevel() = mask;
    }
    ~TEngineMask()
    {
        if (m_saved)
            Quorinfo_ns::QuorInfo().MessageLevel() = *m_saved;
    }
    TEngineMask(const TEngineMask&) = delete;
    TEngineMask& operator=(const TEngineMask&) = delete;

private:
    std::optional<quint32> m_saved;
};

} // namespace

TEST(DataCoreTrace, CostlyTextIsBuiltOnlyForSomeoneWhoTakesIt)
{
    const TEngineMask silent(0);
    int built = 0;
    const auto text = [&] {
        ++built;
        return QStringLiteral("IDPCache register IID 0x10");
    };
    internal::TraceBuilt(0x2006, text);
    EXPECT_EQ(built, 0);

    TraceRecorder recorder;
    internal::TraceBuilt(0x2006, text);
    EXPECT_EQ(built, 1);
    ASSERT_EQ(recorder.lines.size(), 1);
    EXPECT_EQ(recorder.lines[0].first, 0x2006u);
    EXPECT_EQ(recorder.lines[0].second, QStringLiteral("IDPCache register IID 0x10"));
}

// The debugger output's text is built only for the sink or standard error; for them it is the
// same line as written directly.
TEST(DataCoreTrace, DebugOutputTextIsBuiltOnlyWhenSomeoneReceivesIt)
{
    const bool shown = platform::DebugOutputShown();
    platform::ShowDebugOutput(false);
    int built = 0;
    const auto text = [&] {
        ++built;
        return QStringLiteral("1:Core;3:Box;");
    };
    internal::DebugOutputBuilt(text);
    EXPECT_EQ(built, 0);
    EXPECT_FALSE(internal::DebugOutputWanted());
    {
        TraceRecorder recorder;
        EXPECT_TRUE(internal::DebugOutputWanted());
        internal::DebugOutputBuilt(text);
        internal::DebugOutput(QStringLiteral("1:Core;3:Box;"));
        EXPECT_EQ(built, 1);
        const QList<QPair<quint32, QString>> expected = {{0u, QStringLiteral("1:Core;3:Box;")},
                                                         {0u, QStringLiteral("1:Core;3:Box;")}};
        EXPECT_EQ(recorder.lines, expected);
    }
    platform::ShowDebugOutput(true);
    EXPECT_TRUE(internal::DebugOutputWanted());
    platform::ShowDebugOutput(shown);
}

TEST(DataCoreTrace, EngineTakesTheTextsItsMaskLetsThrough)
{
    if (!Quorinfo_ns::InfoFormatterReady)
        GTEST_SKIP() << "no trace engine in this process";
    // Category 0x2000 up to level 5: heavy debug (level 6) stays out.
    const TEngineMask mask(0x2005);
    EXPECT_TRUE(internal::TraceWanted(0x2004));
    EXPECT_FALSE(internal::TraceWanted(0x2006));
    EXPECT_FALSE(internal::TraceWanted(0x4004));
}
