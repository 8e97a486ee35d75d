/*
 * Keeps raw bytes in a memory stream owned by a block object, and moves them through a filter in
 * either direction.
 */
#include "BlockStream.h"

#include "BlockFilter.h"

namespace Bo_ns {

const TQuorClassID BlockStreamClassID("{F8C51269-02CF-4A9D-BB87-06A0BDC14B02}");

TBlockStream::TBlockStream(IBlockObject* parent, quint32 id, quint32 options)
    : IQuorClass(&BlockStreamClassID),
      TBlockObject(parent, id, false, parent ? parent->GetOptions() | options : options)
{
    SetLargeBlock();
    // The cast gives null for a null parent or one without the callback interface.
    m_stream = std::make_unique<TQuorMemoryStream>(256, dynamic_cast<IQuorMemoryStreamCB*>(parent));
}

TBlockStream::~TBlockStream() = default;

void TBlockStream::ClearWithoutNotify()
{
    m_stream->Clear();
}

qint16 TBlockStream::DoIOObject(TBlockFilter* filter)
{
    // Writing starts from the first byte; other modes empty the stream first, so no old bytes
    // remain.
    if (filter->GetMode() == bfmWrite)
        m_stream->seek(0);
    else
        m_stream->Clear();
    return filter->DoIOStream(u"*Stream", m_stream.get());
}

IQuorClass* TBlockStream::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new TBlockStream(parent, 0, 0);
}

} // namespace Bo_ns
