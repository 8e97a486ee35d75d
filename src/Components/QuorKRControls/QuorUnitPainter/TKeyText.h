#pragma once
// The label of a key cap: up to nine lines held in one fixed-size text, so a key's drawing data
// copies by value.
#include <QString>

#include <array>

namespace Krd_ns {

class TKeyText
{
public:
    static constexpr int kMaxLines = 9;
    static constexpr int kMaxChars = 63;
    static constexpr char16_t kSeparator = u'\\';

    TKeyText() = default;
    TKeyText(const TKeyText& other) { *this = other; }
    TKeyText& operator=(const TKeyText& other);

    // Splits the text at the separator into at most nine lines; from the ninth line on the
    // separators stay in the text. Only the first 63 characters are kept.
    void SetText(const QString& text, char16_t separator = kSeparator);
    void Clear();

    int Count() const { return m_count; }
    // Characters of the text given + 1; 0 for an empty text.
    int Length() const { return m_length; }
    QString Line(int index) const;

private:
    int m_count = 0;
    int m_length = 0;
    std::array<char16_t, kMaxChars + 1> m_text{};
    // Offsets into m_text, so a copy needs no re-basing of pointers.
    std::array<int, kMaxLines> m_lineStarts{};
};

} // namespace Krd_ns
