/*
 * Splits a label in place: each separator becomes a terminating zero and the next line's offset is
 * noted, so "A\B" has lines at 0 and 2 and Line() reads up to the next zero.
 */
#include "TKeyText.h"

namespace Krd_ns {

TKeyText& TKeyText::operator=(const TKeyText& other)
{
    m_count = other.m_count;
    m_length = other.m_length;
    m_text = other.m_text;
    m_lineStarts = other.m_lineStarts;
    return *this;
}

void TKeyText::Clear()
{
    m_count = 0;
    m_length = 0;
    m_text.fill(0);
    m_lineStarts.fill(0);
}

void TKeyText::SetText(const QString& text, char16_t separator)
{
    Clear();
    if (text.isEmpty())
        return;
    m_length = int(text.size()) + 1;
    // Clear() zeroed the array, which has one element more than is kept, so even a full text ends
    // in a zero.
    const int kept = std::min<int>(int(text.size()), kMaxChars);
    for (int i = 0; i < kept; ++i)
        m_text[size_t(i)] = text.at(i).unicode();
    m_count = 1;
    m_lineStarts[0] = 0;
    for (int i = 0; i < kept && m_text[size_t(i)] != 0 && m_count < kMaxLines; ++i) {
        if (m_text[size_t(i)] == separator) {
            m_text[size_t(i)] = 0;
            m_lineStarts[size_t(m_count++)] = i + 1;
        }
    }
}

QString TKeyText::Line(int index) const
{
    if (index < 0 || index >= m_count)
        return QString();
    const char16_t* start = m_text.data() + m_lineStarts[size_t(index)];
    return QString::fromUtf16(start);
}

} // namespace Krd_ns
