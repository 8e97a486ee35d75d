/*
 * Fills a table of pen and brush colours per state at construction, blending them channel by
 * channel where needed, and hands out entries by checked index.
 */
#include "TUPCmdFormatters.h"

namespace Krd_ns {

quint32 TUPCmdFormatters::Mix(quint32 c1, quint32 c2, int a)
{
    quint32 result = c2 & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int x = int((c1 >> shift) & 0xFF);
        const int y = int((c2 >> shift) & 0xFF);
        // With a from 0 to 256 the value stays between x and y: 0, 255 and 207 give 0 + 52785 /
        // 256 = 206.
        const int v = x - ((x - y) * a) / 256; // C++ division truncates toward zero
        result |= (quint32(v) & 0xFF) << shift;
    }
    return result;
}

TUPCmdFormatters::TUPCmdFormatters() : m_entries(kCount)
{
    // Slots not assigned here keep Defined false.
    m_entries[fiBlink] = {0xFF000000, 0xFFFFFFFF, true};
    m_entries[fiCompatible] = {Mix(0xFF000000, 0xFFFFFFFF, 207), Mix(0xFF0080FF, 0xFF00C0FF, 127), true};
    m_entries[fiHighlighted] = {Mix(0xFF000000, 0xFFFFFFFF, 207), Mix(0xFF0080FF, 0xFF00C0FF, 7), true};
    m_entries[fiSelected] = {Mix(0xFF0000FF, 0xFF0080FF, 207), Mix(0xFF0000FF, 0xFF0080FF, 127), true};
    m_entries[fiDragDest] = {Mix(0xFFFF0000, 0xFFFFFFFF, 207), Mix(0xFFFF80FF, 0xFF00C0FF, 127), true};
}

const TUPCmdFormatInfo* TUPCmdFormatters::At(int index) const
{
    if (index < 0 || index >= int(m_entries.size()))
        return nullptr;
    // Points into the vector, so resizing it through Entries() invalidates the result.
    return &m_entries[size_t(index)];
}

} // namespace Krd_ns
