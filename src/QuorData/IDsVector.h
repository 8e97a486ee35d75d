#pragma once
// The IDs under every object path: 32-bit IDs in memory, stored as unsigned
// 16-bit values under the vector's element name.
#include "BVVector.h"

namespace Bo_ns {

class TIDsVector : public TBVVector<quint32>
{
public:
    // Largest ID a stored path can carry.
    static constexpr quint32 MaxStoredID = 0xFFFF;

    TIDsVector(IBlockObject* parent, quint32 id, const char16_t* elemName);

    // Writing keeps the low 16 bits of an ID above MaxStoredID.
    qint16 DoIOObject(TBlockFilter* filter) override;
};

} // namespace Bo_ns
