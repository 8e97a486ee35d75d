#pragma once
// The colours of the talkback keys: one colour property per key state (talk,
// incoming, busy, off, lock) from the XML class "TBSystemKeyColors", each with
// a colour code and a flash flag, exchanged as one byte (bits 0-6 the code,
// bit 7 flashing). Main thread only.
#include "KRXMLObject.h"

namespace Krd_ns {

class TTalkbackKeyColors : public TKRXMLObject
{
public:
    static constexpr quint32 StateCount = 5;

    TTalkbackKeyColors(Bo_ns::IBlockObject* parent, quint32 id);

    // The XML form names each state's byte: its colour objects would all be read back from the
    // first of five equally named elements. The other forms keep the class's own layout.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    // 0 for a state without a colour property.
    quint8 GetColor(quint32 state);
    // A state without a colour property changes nothing.
    void SetColor(quint32 state, quint8 color);

private:
    Bo_ns::IQuorPropertyManager* ColorOf(quint32 state);
};

} // namespace Krd_ns
