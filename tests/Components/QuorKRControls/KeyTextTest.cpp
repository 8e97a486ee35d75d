// Key labels: lines split at the separator, the 63-character limit, the nine-line limit, copies.
#include "TKeyDrawInfo.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Krd_ns;

namespace {

// Length counts the whole text plus one, and is 0 for an empty text, so cutting the lines does not
// shrink it: 80 characters give 81 though the only line keeps 63, and the 12 characters of the
// three-word row give 13.
TEST(KeyText, SplitsIntoAtMostNineLinesOf63Characters)
{
    const QString eighty(80, u'x');
    const struct
    {
        QString text;
        int count;
        int length;
        QStringList lines;
    } rows[] = {
        {QString(), 0, 0, {}},
        {QStringLiteral("ON"), 1, 3, {QStringLiteral("ON")}},
        {QStringLiteral("PFL\\AFL\\SOLO"),
         3,
         13,
         {QStringLiteral("PFL"), QStringLiteral("AFL"), QStringLiteral("SOLO")}},
        {eighty, 1, 81, {QString(63, u'x')}},
        // Ten words: the ninth line keeps the last two with the separator between them.
        {QStringLiteral("a\\b\\c\\d\\e\\f\\g\\h\\i\\j"),
         9,
         20,
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
          QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h"),
          QStringLiteral("i\\j")}},
        {QStringLiteral("\\"), 2, 2, {QString(), QString()}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        TKeyText text;
        // A two-line text is set first, so each row, above all the empty one, also shows that
        // SetText leaves no old lines behind.
        text.SetText(QStringLiteral("old\\text"));
        text.SetText(row.text);
        EXPECT_EQ(text.Count(), row.count);
        EXPECT_EQ(text.Length(), row.length);
        for (int i = 0; i < row.lines.size(); ++i)
            EXPECT_EQ(text.Line(i), row.lines[i]) << i;
        // The index one past the last line answers an empty string; for the ten-word row that is
        // index 9.
        EXPECT_EQ(text.Line(row.count), QString());
    }
}

TEST(KeyText, ACopyKeepsItsLinesAfterTheOriginalChanges)
{
    TKeyDrawInfo info;
    info.Label.SetText(QStringLiteral("ONE\\TWO"));
    info.OuterWidth = 300;
    TKeyDrawInfo copy(info);
    // Going from two lines to one would show in a copy that shared the original's text.
    info.Label.SetText(QStringLiteral("X"));
    EXPECT_EQ(copy.Label.Count(), 2);
    EXPECT_EQ(copy.Label.Line(1), QStringLiteral("TWO"));
    EXPECT_EQ(copy.OuterWidth, 300.0f);
    // The width goes back from 300 to the default 190, while the label keeps its two lines.
    copy.ResetGeometry();
    EXPECT_EQ(copy.OuterWidth, 190.0f);
    EXPECT_EQ(copy.InnerHeight, 161.0f);
    EXPECT_EQ(copy.Border, 8.0f);
    EXPECT_EQ(copy.Label.Count(), 2);
}

} // namespace
