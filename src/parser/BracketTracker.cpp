/*
 * Keeps one count per bracket pair as characters are fed in. The pairs are counted independently
 * of each other, so their nesting order is not checked.
 */
#include "BracketTracker.h"

namespace Quorparser {

TBracketTracker::TBracketTracker(char16_t open, char16_t close)
{
    m_pairs[0] = {open, close};
    m_pairCount = 1;
}

TBracketTracker::TBracketTracker(char16_t open1, char16_t close1, char16_t open2, char16_t close2)
{
    m_pairs[0] = {open1, close1};
    m_pairs[1] = {open2, close2};
    m_pairCount = 2;
}

bool TBracketTracker::FeedBracket(char16_t c)
{
    // Stops at m_pairCount, so the zeroed second pair of a one-pair tracker never toggles on a
    // null character.
    for (int i = 0; i < m_pairCount; ++i) {
        const TPair& pair = m_pairs[size_t(i)];
        int& count = m_counts[size_t(i)];
        if (pair.Open == pair.Close) {
            if (c == pair.Open)
                count = count ? 0 : 1;
        } else if (c == pair.Open) {
            ++count;
        } else if (c == pair.Close) {
            // "())" counts 1, 0 and then fails.
            if (count == 0)
                m_failed = true;
            else
                --count;
        }
    }
    return !m_failed;
}

} // namespace Quorparser
