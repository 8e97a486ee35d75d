/*
 * Keeps the time and button settings an element is given and draws them as a clock face or a grid
 * of buttons. The setters wrap the time, raise negative sizes to zero and drop button numbers out
 * of range, so the drawing need not check them again. Paint chooses by the kind fixed at
 * construction, and its result tells the element whether to go on with its own meter or text.
 */
#include "TTFTSignalParts.h"

#include "Windows1252.h"

#include <QFont>
#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quortft {

namespace {

QColor ArgbColor(uint32_t argb)
{
    // The top byte is the alpha: 0x80FF0000 gives red at alpha 128.
    return QColor(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF), int(argb >> 24));
}

} // namespace

void TTFTSignalParts::SetTime(uint8_t hour, uint8_t minute, uint8_t second)
{
    // Values out of range wrap: 24 becomes 0 and 75 minutes become 15, with no carry into the
    // hour.
    m_hour = hour % 24;
    m_minute = minute % 60;
    m_second = second % 60;
}

void TTFTSignalParts::SetGrid(int columns, int rows)
{
    m_columns = std::max(0, columns);
    m_rows = std::max(0, rows);
}

void TTFTSignalParts::SetButtonSize(float width, float height)
{
    m_buttonWidth = std::max(0.0f, width);
    m_buttonHeight = std::max(0.0f, height);
}

void TTFTSignalParts::SetSpacing(float x, float y)
{
    m_spaceX = std::max(0.0f, x);
    m_spaceY = std::max(0.0f, y);
}

void TTFTSignalParts::SetButtonText(int button, const char* text)
{
    // The first valid call of a button setter creates the entry, grey and enabled by default; a
    // null text empties the caption. A backslash stays as it is here, unlike in the element's own
    // text.
    if (ValidButton(button))
        m_buttons[button].Text =
            text ? platform::Windows1252::toUnicode(QByteArrayView(text, qsizetype(std::strlen(text))))
                 : QString();
}

void TTFTSignalParts::SetButtonColor(int button, uint32_t argb)
{
    if (ValidButton(button))
        m_buttons[button].Color = argb;
}

void TTFTSignalParts::SetButtonColorMode(int button, bool textColoured)
{
    if (ValidButton(button))
        m_buttons[button].ColorMode = textColoured;
}

void TTFTSignalParts::SetButtonEnabled(int button, bool enabled)
{
    if (ValidButton(button))
        m_buttons[button].Enabled = enabled;
}

bool TTFTSignalParts::Paint(QPainter& painter, const QRectF& box, uint32_t mainColor, int fontPixels) const
{
    if (m_kind == kClock) {
        // A round face with hour marks and three hands at the time last given.
        const QPointF centre = box.center();
        const double radius = std::min(box.width(), box.height()) / 2 * 0.9;
        painter.save();
        painter.setPen(QPen(ArgbColor(mainColor), radius * 0.04));
        painter.setBrush(QColor(16, 16, 16));
        painter.drawEllipse(centre, radius, radius);
        for (int mark = 0; mark < 12; ++mark) {
            const double a = mark * M_PI / 6;
            painter.drawLine(centre + QPointF(std::sin(a), -std::cos(a)) * radius * 0.85,
                             centre + QPointF(std::sin(a), -std::cos(a)) * radius * 0.97);
        }
        // Turns run clockwise from twelve: the sine goes to x and the negated cosine to y, as y
        // grows downwards.
        const auto hand = [&](double turns, double length, double width, QColor colour) {
            const double a = turns * 2 * M_PI;
            painter.setPen(QPen(colour, radius * width, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(centre, centre + QPointF(std::sin(a), -std::cos(a)) * radius * length);
        };
        // At 15:30 this is (3 + 0.5) / 12, about 0.29 turns or 105 degrees, so the hand stands
        // midway between three and four.
        hand((m_hour % 12 + m_minute / 60.0) / 12.0, 0.5, 0.08, ArgbColor(mainColor));
        hand((m_minute + m_second / 60.0) / 60.0, 0.75, 0.05, ArgbColor(mainColor));
        hand(m_second / 60.0, 0.85, 0.02, QColor(230, 0, 0));
        painter.restore();
        return true;
    }
    if (m_kind == kButtonList) {
        // The buttons in their grid from the top left, disabled ones dimmed.
        painter.save();
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(std::max(1, fontPixels));
        const QTransform transform = painter.worldTransform();
        for (int row = 0; row < m_rows; ++row)
            for (int column = 0; column < m_columns; ++column) {
                // Numbers start at 1 and run along the rows: with 4 columns, row 1 and column 2
                // give 1 * 4 + 2 + 1 = 7.
                const int number = row * m_columns + column + 1;
                if (number > kMaxButtons)
                    break;
                const QRectF cell(box.left() + m_spaceX + column * (m_buttonWidth + m_spaceX),
                                  box.top() + m_spaceY + row * (m_buttonHeight + m_spaceY), m_buttonWidth,
                                  m_buttonHeight);
                const auto found = m_buttons.find(number);
                const TButton button = found == m_buttons.end() ? TButton() : found->second;
                QColor face = button.ColorMode ? QColor(24, 24, 24) : ArgbColor(button.Color);
                QColor ink = button.ColorMode ? ArgbColor(button.Color) : QColor(0, 0, 0);
                if (!button.Enabled) {
                    face = face.darker(200);
                    // A factor below 100 makes lighter() darken, so coloured ink dims along with
                    // the face.
                    ink = ink.lighter(60);
                }
                painter.setPen(QPen(QColor(40, 40, 40), 0.25));
                painter.setBrush(face);
                painter.drawRoundedRect(cell, 1, 1);
                if (button.Text.isEmpty())
                    continue;
                painter.save();
                // The font size is already in device pixels, so the view's scale is dropped and
                // the cell is mapped by the transform taken before.
                painter.resetTransform();
                painter.setFont(font);
                painter.setPen(ink);
                painter.drawText(transform.mapRect(cell), Qt::AlignCenter, button.Text.trimmed());
                painter.restore();
            }
        painter.restore();
        return true;
    }
    return false;
}

} // namespace Quortft
