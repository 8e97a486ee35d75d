#include "IDsVector.h"

#include "BlockFilter.h"

namespace Bo_ns {

TIDsVector::TIDsVector(IBlockObject* parent, quint32 id, const char16_t* elemName)
    : TBVVector<quint32>(parent, id, elemName, 0)
{
}

qint16 TIDsVector::DoIOObject(TBlockFilter* filter)
{
    TBVVector<quint16> stored(nullptr, 0, GetElemName(), 0);
    if (filter->GetMode() == bfmWrite) {
        // The stored form keeps the low 16 bits of each ID; a path through elements with wider IDs
        // is found again by those bits (TBlockObject::GetByUID).
        const quint32 n = Size();
        for (quint32 i = 0; i < n; ++i)
            stored.Insert(BO_END_POS, quint16(GetUIntAt(i)));
        return stored.DoIOObject(filter);
    }
    const qint16 state = stored.DoIOObject(filter);
    Clear();
    const quint32 n = stored.Size();
    for (quint32 i = 0; i < n; ++i)
        Insert(BO_END_POS, quint32(stored.GetUIntAt(i)));
    return state;
}

} // namespace Bo_ns
