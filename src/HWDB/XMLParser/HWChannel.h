#pragma once
// One channel of a signal of a part: where it lies in the signal, its
// direction, format, type, level limits and option bits, packed into three
// words. Its sibling ID is its number inside the signal.
#include "HWInfoClassIDs.h"
#include "HWValuesEntry.h"
#include "IHWChannel.h"

namespace Hwinfo_ns {

class THWChannel : public THWValuesEntry, public IHWChannel
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWChannel;

    explicit THWChannel(Bo_ns::IBlockObject* parent);
    ~THWChannel() override;

    // The "Label" property.
    QString GetLabel() override;
    IHWInfo* AsHWInfo() override { return this; }

    quint32 GetWord(int index) const { return m_words[index]; }

private:
    // Word 2 starts with Headroom -9 (bits 0-7) and MaxLevel 18 (bits 8-15).
    quint32 m_words[3] = {0, 0, quint32(quint8(-9)) | (18u << 8)};
};

} // namespace Hwinfo_ns
