// The time-zone entries and their rule text: building (with the refusals and
// their messages), reading a rule back, and the form's OK.
#include "FormTestSupport.h"
#include "TTimeZoneForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Shown
{
    std::vector<std::uint32_t> ids;
    TTimeZoneFrame::TShowMessage Recorder()
    {
        return [this](std::uint32_t id) { ids.push_back(id); };
    }
};

} // namespace

TEST(TimeZoneRule, TheDefaultsGiveTheCentralEuropeanRule)
{
    ServerTestApp();
    Shown shown;
    TTimeZoneForm form(nullptr, shown.Recorder());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Time Zone Configuration"));
    EXPECT_TRUE(form.TZFrame->UseDSTBox->isChecked());
    ASSERT_TRUE(form.TZFrame->BuildRule());
    EXPECT_EQ(form.TZFrame->Rule(), QStringLiteral("TFT-01:00STFT-02:00,M3.5.0/02:00,M10.5.0/03:00"));
    EXPECT_TRUE(shown.ids.empty());
}

TEST(TimeZoneRule, EntriesAndTheRuleOrMessageTheyGive)
{
    ServerTestApp();
    struct Case
    {
        const char* utc;
        bool dst;
        const char* dstDiff;
        const char* begin;
        const char* end;
        const char* rule;      // empty: refused
        std::uint32_t message; // the refusal's message
    } const cases[] = {
        {"+1:00", false, "", "", "", "TFT-01:00", 0},
        {"1:00", false, "", "", "", "", 0xA10D0001},
        {"01:00", false, "", "", "", "", 0xA10D0001},
        {"- 03 : 30", false, "", "", "", "TFT+03:30", 0},
        {"+00:30", false, "", "", "", "TFT+00:30", 0},
        {"-00:30", false, "", "", "", "TFT+00:30", 0},
        {"+24:00", false, "", "", "", "", 0xA10D0001},
        {"+01:60", false, "", "", "", "", 0xA10D0001},
        {"+01:00", false, "garbage", "99:99", "99:99", "TFT-01:00", 0}, // DST entries unchecked
        {"+01:00", true, "+2:00", "26:00", "03:00", "TFT-01:00STFT-02:00,M3.5.0/26:00,M10.5.0/03:00", 0},
        {"+01:00", true, "02:00", "02:00", "03:00", "", 0xA10D0002},
        {"+01:00", true, "+02:00", "27:00", "03:00", "", 0xA10D0003},
        {"+01:00", true, "+02:00", "02:00", "25:60", "", 0xA10D0004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.utc << " dst " << c.dst << " " << c.dstDiff << " " << c.begin);
        Shown shown;
        TTimeZoneFrame frame(nullptr, shown.Recorder());
        frame.UTCDiff->setMaxLength(32);
        frame.UTCDiff->setText(QLatin1String(c.utc));
        frame.UseDSTBox->setChecked(c.dst);
        frame.UseDSTBoxClick();
        if (*c.dstDiff)
            frame.DSTDiff->setText(QLatin1String(c.dstDiff));
        if (*c.begin) {
            frame.BeginTime->setText(QLatin1String(c.begin));
            frame.EndTime->setText(QLatin1String(c.end));
        }
        const bool built = frame.BuildRule();
        EXPECT_EQ(built, *c.rule != 0);
        if (built) {
            EXPECT_EQ(frame.Rule(), QLatin1String(c.rule));
            EXPECT_TRUE(shown.ids.empty());
        } else {
            EXPECT_EQ(shown.ids, std::vector<std::uint32_t>{c.message});
        }
    }
}

TEST(TimeZoneRule, ARuleIsReadBackIntoTheEntries)
{
    ServerTestApp();
    TTimeZoneForm form(nullptr, [](std::uint32_t) {});
    TTimeZoneFrame& frame = *form.TZFrame;
    frame.SetRule(QStringLiteral("TFT+05:30STFT+04:00,M4.1.6/01:30,M11.2.3/26:00"));
    EXPECT_EQ(frame.UTCDiff->text(), QStringLiteral("-05:30"));
    EXPECT_EQ(frame.DSTDiff->text(), QStringLiteral("-04:00"));
    EXPECT_EQ(frame.BeginMonth->currentIndex(), 3);
    EXPECT_EQ(frame.BeginWeek->currentIndex(), 0);
    EXPECT_EQ(frame.BeginDay->currentIndex(), 6);
    EXPECT_EQ(frame.BeginTime->text(), QStringLiteral("01:30"));
    EXPECT_EQ(frame.EndMonth->currentIndex(), 10);
    EXPECT_EQ(frame.EndWeek->currentIndex(), 1);
    EXPECT_EQ(frame.EndDay->currentIndex(), 3);
    EXPECT_EQ(frame.EndTime->text(), QStringLiteral("26:00"));
    // Built again, the entries give the same rule.
    ASSERT_TRUE(frame.BuildRule());
    EXPECT_EQ(frame.Rule(), QStringLiteral("TFT+05:30STFT+04:00,M4.1.6/01:30,M11.2.3/26:00"));

    // Only the standard part: DST goes off and its entries are disabled.
    frame.SetRule(QStringLiteral("TFT-02:00"));
    EXPECT_EQ(frame.UTCDiff->text(), QStringLiteral("+02:00"));
    EXPECT_FALSE(frame.UseDSTBox->isChecked());
    EXPECT_FALSE(frame.BeginTime->isEnabled());

    // An empty text changes nothing.
    frame.UTCDiff->setText(QStringLiteral("+07:00"));
    frame.SetRule(QString());
    EXPECT_EQ(frame.UTCDiff->text(), QStringLiteral("+07:00"));
}

TEST(TimeZoneRule, OKClosesTheFormOnlyWithAValidRule)
{
    ServerTestApp();
    Shown shown;
    TTimeZoneForm form(nullptr, shown.Recorder());
    form.TZFrame->UTCDiff->setText(QStringLiteral("x"));
    form.Button1Click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(shown.ids, std::vector<std::uint32_t>{0xA10D0001});
    form.TZFrame->UTCDiff->setText(QStringLiteral("+01:00"));
    form.Button1Click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}
