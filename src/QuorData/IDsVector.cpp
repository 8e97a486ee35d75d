#include "IDsVector.h"

#include "BlockFilter.h"
#include "QuorDataTrace.h"

namespace Bo_ns {

TIDsVector::TIDsVector(IBlockObject* parent, quint32 id, const char16_t* elemName)
    : TBVVector<quint32>(parent, id, elemName, 0)
{
}

qint16 TIDsVector::DoIOObject(TBlockFilter* filter)
{
    TBVVector<quint16> stored(nullptr, 0, GetElemName(), 0);
    if (filter->GetMode() == bfmWrite) {
        bool tooWide = false;
        const quint32 n = Size();
        for (quint32 i = 0; i < n; ++i) {
            const quint32 id = GetUIntAt(i);
            tooWide = tooWide || id > MaxStoredID;
            stored.Insert(BO_END_POS, quint16(id));
        }
        if (tooWide) {
            internal::Trace(bmError, QStringLiteral("TIDsVector::DoIOObject: ID above %1 in path of %2")
                                         .arg(MaxStoredID)
                                         .arg(GetUniqueNamePath()));
            filter->SetIOState(iosError);
        }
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
