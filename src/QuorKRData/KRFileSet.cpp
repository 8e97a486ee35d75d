/*
 * Keeps the content streams of one file set in a vector and finds them by ID or by CRC. The vector
 * creates its elements from the stream's class ID, which is why ProvideStream can cast a new
 * element directly. Saving and loading hand the whole vector to the filter as one named child.
 */
#include "KRFileSet.h"

#include "KRFileRessourceStream.h"

#include "BlockFilter.h"

namespace Krd_ns {

using namespace Bo_ns;

TKRFileSet::TKRFileSet(IBlockObject* parent, quint32 id) : TKRObject(parent, id, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    m_streams = std::make_unique<TBaseObjectVector<IBlockObject>>(&TKRFileRessourceStream::ClassID, this, 2,
                                                                  u"Fileset", 0);
}

TKRFileSet::~TKRFileSet() = default;

qint16 TKRFileSet::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    EndIOBlock(values);
    if (filter->GetFlags() & bffValuesOnly)
        return filter->GetIOState();
    IBlockObject* streams = m_streams.get();
    return filter->DoIONamedBO(u"&Content", streams, 2);
}

IBOBaseVector* TKRFileSet::GetStreams()
{
    return m_streams.get();
}

// Walks the streams in order. A CRC that is not cached is calculated on the way, so a first search
// can read through much of the set's content. Equal CRCs do not prove equal bytes.
TKRFileRessourceStream* TKRFileSet::FindStreamByCRC(quint32 crc)
{
    for (quint32 i = 0; i < m_streams->Size(); ++i) {
        auto* stream = dynamic_cast<TKRFileRessourceStream*>(m_streams->GetByIndex(i));
        if (stream && stream->GetCRC() == crc)
            return stream;
    }
    return nullptr;
}

TKRFileRessourceStream* TKRFileSet::GetStream(quint32 id)
{
    return dynamic_cast<TKRFileRessourceStream*>(m_streams->GetByID(id));
}

TKRFileRessourceStream* TKRFileSet::ProvideStream(quint32 id)
{
    // Looking first keeps IDs unique: asking twice for ID 7 appends one stream and returns that
    // same one the second time.
    if (TKRFileRessourceStream* stream = GetStream(id))
        return stream;
    // The vector's element class is the stream class, so the element is a stream.
    auto* stream = static_cast<TKRFileRessourceStream*>(m_streams->NewElement());
    if (!stream)
        return nullptr;
    // The ID is set before the insertion, so the stream enters the vector under its final ID.
    stream->SetID(id, sidNormal);
    m_streams->InsertElem(BO_END_POS, stream, true);
    return stream;
}

bool TKRFileSet::DeleteStream(quint32 id)
{
    IBlockObject* stream = m_streams->GetByID(id);
    if (!stream)
        return false;
    m_streams->Delete(stream);
    return true;
}

} // namespace Krd_ns
