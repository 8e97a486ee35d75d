// The program's style: the current text of a drop-down list that does not fit its field is drawn
// shortened with an ellipsis, within the field; a text that fits is drawn as it stands.
#include "TElidingStyle.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Keeps the texts the platform's drawing hands on, with the room it gives them.
class TRecordingStyle final : public TElidingStyle
{
public:
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole role) const override
    {
        texts << text;
        rooms << rect.width();
        TElidingStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
    }
    mutable QStringList texts;
    mutable QList<int> rooms;
};

} // namespace

TEST(ElidingStyle, ADropDownListShowsALongTextShortenedWithAnEllipsis)
{
    const QString whole = QStringLiteral("Wizard AES67 Audio.AES67 8");
    const struct
    {
        const char* name;
        int width;
        bool shortened;
    } cases[] = {
        {"a narrow list", 110, true},
        {"a list wide enough", 400, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRecordingStyle style;
        QComboBox list;
        list.setStyle(&style);
        list.addItem(whole);
        list.resize(c.width, list.sizeHint().height());
        list.grab();
        ASSERT_FALSE(style.texts.isEmpty());
        const QString drawn = style.texts.last();
        if (!c.shortened) {
            EXPECT_EQ(drawn, whole);
            continue;
        }
        EXPECT_TRUE(drawn.endsWith(QChar(0x2026))) << drawn.toStdString();
        EXPECT_TRUE(whole.startsWith(drawn.chopped(1))) << drawn.toStdString();
        EXPECT_LE(QFontMetrics(list.font()).horizontalAdvance(drawn), style.rooms.last());
    }
}
