// Reading, writing and copying of TBlockObject through the block filters.
#include "BlockObject.h"

#include "BlockFilter.h"

namespace Bo_ns {

qint16 TBlockObject::BeginIOBlock(TBlockFilter *&filter, const char16_t *name, quint32 id, quint32 blockOptions, int,
                                  bool large)
{
    m_ioFilter = filter;
    filter->BeginSubBlock(filter, name, id, blockOptions, false, -1, large);
    return filter->GetIOState();
}

void TBlockObject::EndIOBlock(TBlockFilter *&filter)
{
    TBlockFilter *outer = m_ioFilter;
    if (outer) {
        outer->EndSubBlock(filter, m_blockOptions);
        filter = outer;
        if (outer->GetMode() != 2 && outer->GetMode() != 4)
            outer->ReportProgress();
    }
    m_ioFilter = nullptr;
}

void TBlockObject::CopyFrom(IBlockObject *, const TBlockFilterVersion *) {}

bool TBlockObject::IsEqualTo(IBlockObject *, const TBlockFilterVersion *)
{
    return false;
}

QString TBlockObject::DumpToText(const TBlockFilterVersion *)
{
    return QString();
}

void TBlockObject::DumpToFile(const QString &, const TBlockFilterVersion *) {}

qint16 TBlockObject::FromBuffer(const void *, quint32, const TBlockFilterVersion *)
{
    return iosError;
}

bool TBlockObject::FromBinaryStream(QIODevice *, bool, const TBlockFilterVersion *, quint16)
{
    return false;
}

bool TBlockObject::ToBinaryStream(QIODevice *, bool, const TBlockFilterVersion *)
{
    return false;
}

void TBlockObject::DoAfterLoading(TBlockFilter *filter)
{
    AfterLoading(filter);
    Quorutil_ns::TBAutoLock guard(this, false, "QuorData/BlockObject(TBlockObject::DoAfterLoading)");
    if (m_children)
        for (IBlockObject *child : *m_children)
            child->DoAfterLoading(filter);
}

} // namespace Bo_ns
