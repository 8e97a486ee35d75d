#pragma once
// Counts open brackets of up to two pairs while a text is scanned. A quote (same
// opening and closing character) toggles; a closer without its opener fails the
// tracker for good, and a failed tracker never counts as empty.
#include <QtGlobal>

#include <array>

namespace Quorparser {

class TBracketTracker
{
public:
    TBracketTracker(char16_t open, char16_t close);
    TBracketTracker(char16_t open1, char16_t close1, char16_t open2, char16_t close2);

    // False when the character fails the tracker.
    bool Feed(char16_t c)
    {
        if (c != m_pairs[0].Open && c != m_pairs[0].Close && c != m_pairs[1].Open && c != m_pairs[1].Close)
            return !m_failed;
        return FeedBracket(c);
    }
    bool Empty() const { return !m_failed && m_counts[0] == 0 && m_counts[1] == 0; }
    bool Failed() const { return m_failed; }

private:
    bool FeedBracket(char16_t c);

    struct TPair
    {
        char16_t Open = 0;
        char16_t Close = 0;
    };
    std::array<TPair, 2> m_pairs{};
    std::array<int, 2> m_counts{};
    int m_pairCount = 0;
    bool m_failed = false;
};

} // namespace Quorparser
