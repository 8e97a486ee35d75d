/*
 * Puts together and takes apart block headers made of a 32-bit ID, 32-bit options and, for blocks
 * without a fixed size, a 32-bit content length. When writing, DoBlockHeader leaves zero in the
 * length field and remembers where that field and the content begin; DoBlockFooter later fills in
 * the real length there. Both positions are kept in the filter between the two calls, so a footer
 * is valid only after its own header. Sub-filters for nested blocks come from a process-wide cache
 * and go back to it.
 */
#include "BlockFilterBinary32.h"

#include "BlockFilterCache.h"
#include "BlockMsg.h"
#include "ByteOrder.h"
#include "QuorDataTrace.h"

namespace Bo_ns {

using TBinary32Cache = TBlockFilterCache<TBinaryFilter32, 64>;

TBinaryFilter32::TBinaryFilter32(QIODevice* stream, quint32 flags, const TBlockFilterVersion* version)
    : TBinaryFilter(stream, flags, version)
{
    m_filterKind = bfkBinary32;
}

TBinaryFilter32::TBinaryFilter32(const QString& fileName, quint32 flags, const TBlockFilterVersion* version)
    : TBinaryFilter(fileName, flags, version)
{
    m_filterKind = bfkBinary32;
}

TBinaryFilter32::TBinaryFilter32(TBlockFilter* parent) : TBinaryFilter(parent)
{
    m_filterKind = bfkBinary32;
}

TBinaryFilter32::TBinaryFilter32(TBlockFilter* parent, QIODevice* stream, quint32 flags)
    : TBinaryFilter(parent, stream, flags)
{
    m_filterKind = bfkBinary32;
}

TBinaryFilter32::~TBinaryFilter32()
{
    // Inside a destructor the virtual call resolves to this class's OnRelease, so a filter
    // destroyed without passing through ReleaseFilter still gets its release step.
    OnRelease();
}

void TBinaryFilter32::OnRelease()
{
    // ReleaseFilter calls this and the destructor calls it again; without the flag the CRC step
    // could run twice for one filter.
    if (m_released)
        return;
    m_released = true;
    // Several sections share one stream: the CRC follows the last of them.
    if (!m_parent && m_mode == bfmWrite && (m_flags & bffKeepStream) && (m_flags & bffCRC) && m_stream)
        AppendStreamCRC(0);
}

void TBinaryFilter32::RenewFor(TBlockFilter* parent)
{
    TBinaryFilter::RenewFor(parent);
    // A cached filter is reused without being constructed again, so the mark of its last release
    // has to be cleared here, or the next OnRelease would return at once.
    m_released = false;
}

TBlockFilter* TBinaryFilter32::NewSubFilter()
{
    return TBinary32Cache::NewSubFilter(this);
}

// The cache index decides the way back: a filter with an index gives up its slot, one made while
// all 64 slots were taken gets Release instead. Don't touch the filter after this call, as another
// thread may take the slot immediately.
void TBinaryFilter32::ReturnToCache()
{
    TBinary32Cache::ReleaseSubFilter(this);
}

TBinaryFilter* TBinaryFilter32::NewNestedFilter(QIODevice* stream, quint32 flags)
{
    return new TBinaryFilter32(this, stream, flags);
}

void TBinaryFilter32::OnFailedBlockEnd(TBlockFilter* sub)
{
    // Every enclosing block of a failed one passes here: the context is only built for a reader.
    internal::TraceBuilt(0x2002, [&] {
        QString context;
        sub->GetContext(context);
        return QStringLiteral("BBF32::EndSubBlock - FAILED context(%1) stream-size/pos(%2/%3)")
            .arg(context)
            .arg(m_stream ? m_stream->size() : -1)
            .arg(m_stream ? m_stream->pos() : -1);
    });
}

quint32 TBinaryFilter32::PeekBlockID()
{
    return PeekID<quint32>();
}

void TBinaryFilter32::SkipBlock(quint32 id, bool)
{
    // The callback returns the length at offset 8 if the ID at offset 0 matches, otherwise -1.
    // Widening to qint64 keeps a stored 0xFFFFFFFF as 4294967295, distinct from that -1. This
    // layout fits only blocks with a size field; fixed-size headers have just 8 bytes.
    SkipBlockBy(12, [id](const uchar* header) -> qint64 {
        return GetBigEndian<quint32>(header) == id ? qint64(GetBigEndian<quint32>(header + 8)) : -1;
    });
}

void TBinaryFilter32::DoBlockHeader(TBFName name, quint32& id, quint32& options, bool idGiven,
                                    qint32 fixedSize, bool large)
{
    if (BeginBlockHeader(name, options, fixedSize, large))
        return;
    if (m_mode != bfmWrite) {
        const qint64 headerStart = StreamPos();
        const qint32 headerLength = fixedSize < 0 ? 12 : 8;
        BeginHeaderRead(headerLength);
        quint32 idRead = 0, optionsRead = 0, size = 0;
        ReadHeaderFields(idRead, optionsRead, size, fixedSize < 0);
        // With a fixed size the stream holds no length and the caller's number is used: fixedSize
        // 16 gives an 8-byte header and a length of 16.
        const qint64 length = fixedSize < 0 ? qint64(size) : qint64(fixedSize);
        // GetCurrentBOStream steps back by this many bytes from the content when the header is
        // wanted too.
        m_reserved = headerLength;
        // The caller's options change only if EndHeaderRead accepts the header.
        if (EndHeaderRead(idRead, id, idGiven, length, headerStart))
            options = optionsRead;
        return;
    }
    // The size goes in at the block's end.
    const qint32 headerLength = fixedSize < 0 ? 12 : 8;
    m_blockSize = fixedSize < 0 ? 0 : fixedSize;
    m_reserved = 0;
    // Most headers fit in a memory stream's room in direct transfers: put
    // together in place, with the positions known from where they lie.
    if (TQuorMemoryStream* memory = m_ioState < iosError ? MemoryStream() : nullptr) {
        if (char* room = memory->RoomDirect(headerLength)) {
            // Positions are kept as offsets, and the footer adds them to the Memory() of its own
            // time, so they stay right even if the buffer has moved. A header at offset 100
            // without a fixed size gives m_sizeFieldPos 108 and m_blockStart 112; with a fixed
            // size they are -1 and 108.
            const qint64 start = room - memory->Memory();
            auto* header = reinterpret_cast<uchar*>(room);
            PutBigEndian<quint32>(id, header);
            PutBigEndian<quint32>(options, header + 4);
            if (fixedSize < 0)
                PutBigEndian<quint32>(0, header + 8);
            m_sizeFieldPos = fixedSize < 0 ? start + 8 : -1;
            m_blockStart = start + headerLength;
            return;
        }
    }
    // Must be read before any header byte goes out, because the size field is located relative to
    // it.
    const qint64 start = StreamPos();
    m_sizeFieldPos = fixedSize < 0 ? start + 8 : -1;
    if (uchar* header = WholeHeaderRoom(headerLength)) {
        PutBigEndian<quint32>(id, header);
        PutBigEndian<quint32>(options, header + 4);
        if (fixedSize < 0)
            PutBigEndian<quint32>(0, header + 8);
    } else {
        // Copies are passed so that the transfer cannot alter the caller's id and options.
        quint32 idOut = id;
        quint32 optionsOut = options;
        DoIONumber(u"ID", idOut);
        DoIONumber(u"BlockOption", optionsOut);
        if (fixedSize < 0) {
            quint32 placeholder = 0;
            DoIONumber(u"Size", placeholder);
        }
    }
    m_blockStart = StreamPos();
}

void TBinaryFilter32::DoBlockFooter(quint32 options)
{
    // Most blocks end in a memory stream in direct transfers: the length goes
    // into the header in place, as BlockFooter would put it, without its calls.
    if (m_mode == bfmWrite && !(options & 0x01) && m_sizeFieldPos >= 0 && m_ioState < iosError && m_stream) {
        TQuorMemoryStream* memory = MemoryStream();
        const qint64 end = memory ? memory->DirectPos() : -1;
        // Content from 112 to 150 gives 38, stored in bytes 108 to 111. If end is -1 this number
        // means nothing, which is why end is tested first below. The last test keeps all four
        // bytes within the memory already in use.
        const qint64 length = end - m_blockStart;
        if (end >= 0 && length <= 0xFFFFFFFFLL && m_sizeFieldPos + 4 <= memory->DirectSize()) {
            PutBigEndian<quint32>(quint32(length), reinterpret_cast<uchar*>(memory->Memory() + m_sizeFieldPos));
            m_blockSize = length;
            SetBlockName(nullptr);
            m_currentObject = nullptr;
            return;
        }
    }
    // Takes every case not finished above, such as reading, a fixed-size block, options with bit
    // 0x01 set, or a length beyond 32 bits.
    BlockFooter(options, 0xFFFFFFFFLL);
}

void TBinaryFilter32::WriteSizeField(qint64 length)
{
    uchar bytes[4];
    // The cast keeps only the low 32 bits, so 0x100000005 would be stored as 5; the length must
    // not exceed 0xFFFFFFFF.
    PutBigEndian<quint32>(quint32(length), bytes);
    WriteOver(m_sizeFieldPos, bytes, 4);
}

bool TBinaryFilter32::GetCurrentBOStream(QIODevice* target, quint32 filterKind, bool withHeader)
{
    if (filterKind != bfkBinary32)
        return TBinaryFilter::GetCurrentBOStream(target, filterKind, withHeader);
    if ((m_ioState != iosOk && m_ioState != iosEndOfBlock) || !m_stream || !target) {
        QString last = QStringLiteral("UNKNOWN");
        if (TBlockMsgs* list = GetMessages(); list && list->Size() > 0)
            last = (*list)[list->Size() - 1]->GetText();
        QString context;
        GetContext(context);
        internal::Trace(0x2002,
                        QStringLiteral("BBF32::GetCurrentBOStream - FAILED, invalid IOState(%1) conext(%2) "
                                       "stream-size/pos(%3/%4)")
                            .arg(last, context)
                            .arg(m_stream ? m_stream->size() : -1)
                            .arg(m_stream ? m_stream->pos() : -1));
        return false;
    }
    const qint64 pos = m_stream->pos();
    const qint64 header = withHeader ? qMax(m_reserved, 0) : 0;
    // With m_blockStart 112, m_reserved 12 and m_blockSize 38, a copy with header takes 50 bytes
    // from offset 100.
    const qint64 count = header + m_blockSize;
    bool ok = m_stream->seek(m_blockStart - header);
    if (ok) {
        const QByteArray bytes = m_stream->read(count);
        // Nothing is written to the target unless the whole block could be read.
        ok = bytes.size() == count && target->write(bytes) == count;
    }
    // The position is put back on failure as well, so reading of the block can go on where it was.
    m_stream->seek(pos);
    return ok;
}

} // namespace Bo_ns
