/*
 * Supplies the header layout of a binary block stream whose IDs take two bytes and whose lengths
 * take three. The sequence of a block (header, content, footer) and the value transfers stay in
 * TBinaryFilter, which calls the virtual methods here for the parts that depend on the layout. On
 * writing, DoBlockHeader leaves the length bytes at zero and notes where they are; DoBlockFooter
 * later leads to WriteSizeField, which fills them in. Sub filters and filters for nested content
 * are of this class too, so inner blocks get the same layout.
 */
#include "BlockFilterBigBinary.h"

#include "BlockFilterCache.h"
#include "ByteOrder.h"

namespace Bo_ns {

using TBigBinaryCache = TBlockFilterCache<TBigBinaryFilter, 64>;

TBigBinaryFilter::TBigBinaryFilter(QIODevice* stream, quint32 flags, const TBlockFilterVersion* version)
    : TBinaryFilter(stream, flags, version)
{
    // Replaces the kind stored by the base constructor, whose body has already run.
    m_filterKind = bfkBigBinary;
}

TBigBinaryFilter::TBigBinaryFilter(const QString& fileName, quint32 flags, const TBlockFilterVersion* version)
    : TBinaryFilter(fileName, flags, version)
{
    m_filterKind = bfkBigBinary;
}

TBigBinaryFilter::TBigBinaryFilter(TBlockFilter* parent) : TBinaryFilter(parent)
{
    m_filterKind = bfkBigBinary;
}

TBigBinaryFilter::TBigBinaryFilter(TBlockFilter* parent, QIODevice* stream, quint32 flags)
    : TBinaryFilter(parent, stream, flags)
{
    m_filterKind = bfkBigBinary;
}

TBlockFilter* TBigBinaryFilter::NewSubFilter()
{
    return TBigBinaryCache::NewSubFilter(this);
}

void TBigBinaryFilter::ReturnToCache()
{
    TBigBinaryCache::ReleaseSubFilter(this);
}

TBinaryFilter* TBigBinaryFilter::NewNestedFilter(QIODevice* stream, quint32 flags)
{
    return new TBigBinaryFilter(this, stream, flags);
}

void TBigBinaryFilter::BeginSubBlock(TBlockFilter*& sub, TBFName name, quint32& id, quint32& options,
                                     bool idGiven, qint32 fixedSize, bool large)
{
    TBinaryFilter::BeginSubBlock(sub, name, id, options, idGiven, fixedSize, large);
    // A value group adds nothing to the object count.
    if (sub && name && QStringView(name) == u"Values")
        sub->ResetCount();
}

// Gives 0 when the block has fewer than two bytes left, which looks the same as a stored ID of 0.
quint32 TBigBinaryFilter::PeekBlockID()
{
    return PeekID<quint16>();
}

// Takes the header as 6 bytes, so it fits only blocks that store their length. With flag set and
// another ID found, -1 makes SkipBlockBy put the stream back at the header.
void TBigBinaryFilter::SkipBlock(quint32 id, bool flag)
{
    // Without flag the block is skipped whatever its ID.
    SkipBlockBy(6, [id, flag](const uchar* header) -> qint64 {
        if (flag && GetBigEndian<quint16>(header) != id)
            return -1;
        // The mask drops the options byte: a word of 0x02000010 gives 16, so the stream moves 6 +
        // 16 = 22 bytes.
        return GetBigEndian<quint32>(header + 2) & 0xFFFFFF;
    });
}

// Each direction has a path that handles the header as one run of bytes and a fallback that goes
// field by field. Both must use the same layout, so a change to one needs the same change in the
// other.
void TBigBinaryFilter::DoBlockHeader(TBFName name, quint32& id, quint32& options, bool idGiven,
                                     qint32 fixedSize, bool large)
{
    if (BeginBlockHeader(name, options, fixedSize, large))
        return;
    if (m_mode != bfmWrite) {
        const qint64 headerStart = StreamPos();
        BeginHeaderRead(fixedSize < 0 ? 6 : 3);
        quint16 idRead = 0;
        quint32 optionsRead = 0;
        qint64 length = fixedSize;
        if (uchar header[6]; TakeWholeHeader(header, fixedSize < 0 ? 6 : 3)) {
            idRead = GetBigEndian<quint16>(header);
            if (fixedSize < 0) {
                const quint32 word = GetBigEndian<quint32>(header + 2);
                optionsRead = word >> 24;
                length = word & 0xFFFFFF;
            } else {
                optionsRead = header[2];
            }
        } else {
            DoIONumber(u"ID", idRead);
            if (fixedSize < 0) {
                quint32 word = 0;
                DoIONumber(u"Size", word);
                optionsRead = word >> 24;
                length = word & 0xFFFFFF;
            } else {
                quint8 optionByte = 0;
                DoIONumber(u"BlockOption", optionByte);
                optionsRead = optionByte;
            }
        }
        // After an ID mismatch or a cut header the caller keeps the options it passed in.
        if (EndHeaderRead(idRead, id, idGiven, length, headerStart))
            options = optionsRead;
        return;
    }
    // The size goes in at the block's end, below the options' byte.
    const qint64 start = StreamPos();
    // Two ID bytes and the options byte come before the length, hence start + 3. With -1 the
    // footer of a fixed-size block writes no length.
    m_sizeFieldPos = fixedSize < 0 ? start + 3 : -1;
    m_blockSize = fixedSize < 0 ? 0 : fixedSize;
    if (uchar* header = WholeHeaderRoom(fixedSize < 0 ? 6 : 3)) {
        header[0] = uchar(id >> 8);
        header[1] = uchar(id);
        header[2] = uchar(options);
        if (fixedSize < 0)
            header[3] = header[4] = header[5] = 0;
    } else {
        quint16 idOut = quint16(id);
        DoIONumber(u"ID", idOut);
        if (fixedSize < 0) {
            quint32 word = (options & 0xFF) << 24;
            DoIONumber(u"Size", word);
        } else {
            quint8 optionByte = quint8(options);
            DoIONumber(u"BlockOption", optionByte);
        }
    }
    m_blockStart = StreamPos();
}

void TBigBinaryFilter::DoBlockFooter(quint32 options)
{
    // The largest length that three bytes can hold.
    BlockFooter(options, 0xFFFFFF);
}

void TBigBinaryFilter::WriteSizeField(qint64 length)
{
    // The length takes the low three bytes of the size word; the block options keep the top one.
    uchar bytes[3] = {uchar(length >> 16), uchar(length >> 8), uchar(length)};
    // A length of 0x012345 is stored as 01 23 45.
    WriteOver(m_sizeFieldPos, bytes, 3);
}

} // namespace Bo_ns
