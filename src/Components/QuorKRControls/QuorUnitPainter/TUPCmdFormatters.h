#pragma once
// The sixteen state looks of the unit painter: 0 blink phase, 1 compatible, 2 highlighted,
// 3 selected, 4 drag destination; 5 to 15 are free for custom formats.
#include "TUPCmdFormatInfo.h"

#include <vector>

namespace Krd_ns {

class TUPCmdFormatters
{
public:
    static constexpr int kCount = 16;
    enum : int
    {
        fiBlink = 0,
        fiCompatible = 1,
        fiHighlighted = 2,
        fiSelected = 3,
        fiDragDest = 4,
    };

    TUPCmdFormatters();

    // Per red, green and blue: c1 − (c1 − c2) × a / 256, truncated toward zero; alpha of c2.
    static quint32 Mix(quint32 c1, quint32 c2, int a);

    const std::vector<TUPCmdFormatInfo>& Entries() const { return m_entries; }
    std::vector<TUPCmdFormatInfo>& Entries() { return m_entries; }
    // Null outside 0..15.
    const TUPCmdFormatInfo* At(int index) const;

private:
    std::vector<TUPCmdFormatInfo> m_entries;
};

} // namespace Krd_ns
