/*
 * Holds one resource file's bytes in a block stream that is saved and loaded as a named child, and
 * caches their CRC. Both load methods empty the old content before they read, so a failed load
 * leaves the stream empty and never half replaced. Reading from a filter, loading and clearing all
 * reset the cached CRC, and GetCRC works it out again on demand.
 */
#include "KRFileRessourceStream.h"

#include "BlockFilter.h"
#include "BlockStream.h"
#include "QuorMemoryStream.h"
#include "StreamCRC.h"
#include "TQuorInfoFormatter.h"

#include <QFile>

namespace Krd_ns {

using namespace Bo_ns;

TKRFileRessourceStream::TKRFileRessourceStream(IBlockObject* parent)
    : IQuorClass(&ClassID), TBlockObject(parent, 0, false, 0)
{
    m_content = std::make_unique<TBlockStream>(this, 2, 0);
}

TKRFileRessourceStream::~TKRFileRessourceStream() = default;

IQuorClass* TKRFileRessourceStream::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new TKRFileRessourceStream(parent);
}

qint16 TKRFileRessourceStream::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    EndIOBlock(values);
    // A values-only pass stops here, before the file's bytes.
    if (filter->GetFlags() & bffValuesOnly)
        return filter->GetIOState();
    if (filter->GetMode() == bfmRead)
        m_crc = 0;
    IBlockObject* content = m_content.get();
    return filter->DoIONamedBO(u"FileStream", content, content->GetID());
}

quint32 TKRFileRessourceStream::GetCRC()
{
    // Content whose CRC really is 0 looks the same as "not worked out" and is simply calculated
    // again on each call.
    if (m_crc == 0) {
        TQuorMemoryStream* stream = m_content->GetStream();
        m_crc = CalcStreamRangeCRC32(stream, 0, stream->size());
    }
    return m_crc;
}

bool TKRFileRessourceStream::LoadFromFile(const QString& path)
{
    m_crc = 0;
    m_content->GetStream()->Clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return LoadFromStream(&file);
}

bool TKRFileRessourceStream::LoadFromStream(QIODevice* stream)
{
    m_crc = 0;
    TQuorMemoryStream* content = m_content->GetStream();
    content->Clear();
    if (!stream || !stream->isReadable())
        return false;
    try {
        // The whole source, from its start when it has one.
        if (!stream->isSequential() && !stream->seek(0))
            return false;
        const QByteArray bytes = stream->readAll();
        // readAll gives empty bytes on an error as well, and the size tells the cases apart:
        // nothing read from a 10-byte file is a failure, while a file of 0 bytes loads as empty
        // content.
        if (bytes.isEmpty() && stream->size() > 0)
            return false;
        content->write(bytes);
        // Writing leaves the position at the end; the next reader expects the start.
        content->seek(0);
    } catch (const std::exception& e) {
        Quorinfo_ns::QuorInfo().Print(0x102, u"Reading a resource file failed: %s", QString::fromLocal8Bit(e.what()));
        content->Clear();
        return false;
    }
    return true;
}

QByteArray TKRFileRessourceStream::GetContent() const
{
    return m_content->GetStream()->ToByteArray();
}

qint64 TKRFileRessourceStream::GetContentSize() const
{
    return m_content->GetStream()->size();
}

void TKRFileRessourceStream::ClearContent()
{
    m_crc = 0;
    m_content->GetStream()->Clear();
}

} // namespace Krd_ns
