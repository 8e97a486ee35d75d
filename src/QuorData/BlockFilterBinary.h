#pragma once
// The compact big-endian binary block stream: an optional 20-byte stream
// header, the root object as nested blocks with one-byte IDs, an optional
// trailing CRC-32. Base of the 32-bit and big-binary variants, which change
// the block header, the sub-filter allocation and a few limits.
//
// Threads: a filter tree runs on its caller's thread; only the deflating of a
// large compressed block's content goes on beside it, on worker threads that
// see nothing but copies of the finished bytes (TBackgroundDeflate), and
// end before the block does.

#include "BlockFilterBase.h"
#include "ByteOrder.h"

#include "QuorMemoryStream.h"

#include <QIODevice>

#include <functional>

namespace Bo_ns {

class TBackgroundDeflate;

class TBinaryFilter : public TBlockFilterBase
{
public:
    TBinaryFilter(QIODevice* stream, quint32 flags, const TBlockFilterVersion* version);
    TBinaryFilter(const QString& fileName, quint32 flags, const TBlockFilterVersion* version);
    explicit TBinaryFilter(TBlockFilter* parent);
    TBinaryFilter(TBlockFilter* parent, QIODevice* stream, quint32 flags);
    ~TBinaryFilter() override;

    QString GetFilterName() const override { return QStringLiteral("TBinaryFilter"); }
    qint16 Read(TBFName fileID, IBlockObject* object) override;
    qint16 Write(TBFName fileID, IBlockObject* object) override;
    qint16 WriteStreamHeader(TBFName fileID) override;
    // A sub-filter kept by a filter cache, made ready for another block of
    // parent as if built anew for it. Inline, so that the formats' own
    // renewals take it in one call per block.
    virtual void RenewFor(TBlockFilter* parent)
    {
        m_blockSize = 0;
        m_blockStart = 0;
        m_sizeFieldPos = -1;
        m_large = 0;
        m_reserved = -1;
        m_compressedContent.reset();
        m_nested = nullptr;
        const quint32 kind = parent->GetFilterKind();
        if (kind == bfkBinary || kind == bfkBinary32 || kind == bfkBigBinary) {
            auto* p = static_cast<TBinaryFilter*>(parent);
            // The parent's stream is this filter's stream from here on.
            RenewAsSubFilterOf(*p, p->m_stream && p->m_mode != bfmWrite ? p->StreamPos() : 0);
            m_endOfData = p->m_endOfData;
            m_memoryOf = p->m_memoryOf;
            m_memory = p->m_memory;
        } else {
            RenewAsSubFilter(parent);
            m_endOfData = 0;
            m_memoryOf = nullptr;
            m_memory = nullptr;
        }
    }
    // Frees what the sub-filter owns when its cache keeps it between blocks,
    // the sub-filter it kept for its own blocks included.
    void Retire()
    {
        ReleaseKeptSubFilter();
        DropOwnedMemory();
        m_compressedContent.reset();
    }

    qint16 DoIOValue(TBFName name, IBlockValue* value, const void* cellKey = nullptr) override;
    qint16 DoIOUInt8(TBFName name, quint8& value) override;
    qint16 DoIOUInt16(TBFName name, quint16& value) override;
    qint16 DoIOUInt32(TBFName name, quint32& value) override;
    qint16 DoIOInt8(TBFName name, qint8& value) override;
    qint16 DoIOWChar(TBFName name, char16_t& value) override;
    qint16 DoIOInt16(TBFName name, qint16& value) override;
    qint16 DoIOInt32(TBFName name, qint32& value) override;
    qint16 DoIOInt64(TBFName name, qint64& value) override;
    qint16 DoIODouble(TBFName name, double& value) override;
    qint16 DoIOBool(TBFName name, bool& value) override;
    qint16 DoIOStream(TBFName name, QIODevice* stream) override;
    qint16 DoIONamedBO(TBFName name, IBlockObject*& object, quint32 id) override;

    void BeginSubBlock(TBlockFilter*& sub, TBFName name, quint32& id, quint32& options, bool idGiven,
                       qint32 fixedSize, bool large) override;
    qint32 EndSubBlock(TBlockFilter*& sub, quint32 options) override;
    qint64 GetBlockSize() const override { return m_blockSize; }
    quint32 PeekBlockID() override;
    void SkipBlock(quint32 id, bool flag) override;
    qint32 GetBlockHeaderSize(qint32 fixedSize) const override { return fixedSize < 0 ? 4 : 2; }
    // The content's start as read: the inflated content of a compressed block
    // has no header of its own, and a headerless fixed block none either.
    qint64 FirstChildPosition() const override { return m_blockStart; }
    void BeginCompressedBlock(TBlockFilter*& sub) override;
    void EndCompressedBlock(TBlockFilter*& sub) override;

    virtual qint16 DoRead(TBFName fileID, IBlockObject* object);
    virtual qint16 DoWrite(TBFName fileID, IBlockObject* object);
    virtual void DoBlockHeader(TBFName name, quint32& id, quint32& options, bool idGiven, qint32 fixedSize,
                               bool large);
    virtual void DoBlockFooter(quint32 options);

    // The compressed content of a block is refused when it states more than
    // this many uncompressed bytes.
    static constexpr quint32 MaxUncompressedSize = 0x10000000;
    // Once this much of a compressed block's content is written, its finished
    // part is deflated on worker threads while the rest is written.
    static constexpr qint64 BackgroundDeflatePiece = 1 << 20;

protected:
    // The filter of one block, from the cache of the format's filter class.
    virtual TBlockFilter* NewSubFilter();
    // Gives this filter, a sub-filter of NewSubFilter, back to its class's cache.
    virtual void ReturnToCache();
    // The filter of the next block: the one of the last block, kept for it,
    // or one from the cache. A pass over many sibling blocks then takes one
    // slot of the cache per nesting level, not one per block.
    TBinaryFilter* TakeSubFilter();
    // Keeps the filter of a finished block for the next one; a second one
    // goes back to the cache.
    void KeepSubFilter(TBinaryFilter* sub);
    // Gives the kept filter back to the cache: at the end of a pass, when
    // this filter goes back itself, and when it is destroyed.
    void ReleaseKeptSubFilter();
    // The filter over a compressed block's uncompressed content.
    virtual TBinaryFilter* NewNestedFilter(QIODevice* stream, quint32 flags);
    // "BF", "BF32" or "BBF": the prefix of the compressed-block log lines.
    virtual const char* LogPrefix() const { return "BF"; }
    virtual const char* LockSite() const { return "QuorData/BlockFilterBinary"; }
    virtual const char* LogName() const { return "TBinaryFilter"; }

    // At the end of a block whose filter failed, before anything else of
    // the end: the formats' own trace of it.
    [[gnu::cold]] virtual void OnFailedBlockEnd(TBlockFilter*) {}

    // The object block of every binary format.
    qint16 DoIOBO(TBFName name, IBlockObject*& object, quint32 id);

    // Raw transfers with the block bounds and state checks. Inline, so that a
    // value's fixed size reaches the copy out of the memory stream: a read that
    // stays inside its block, from a memory stream in direct transfers, takes
    // the short way; every other one (the block's last bytes, errors, other
    // streams) the full checks.
    bool ReadStream(void* buffer, qint64 n)
    {
        if (m_ioState == iosOk && n > 0 && m_memory && m_memoryOf == m_stream) {
            const qint64 at = m_memory->DirectPos();
            if (at >= 0 && at + n - m_blockStart < m_blockSize && m_memory->TakeDirect(static_cast<char*>(buffer), n))
                return true;
        }
        return ReadStreamChecked(buffer, n);
    }
    bool ReadStreamChecked(void* buffer, qint64 n);
    // A whole block header in one transfer, when it comes from or goes to a
    // memory stream in direct transfers that holds it (or, writing, takes
    // it: WholeHeaderRoom): the same bytes, position and state as its fields
    // one by one, at a third of the cost. False, with nothing done, otherwise; the caller then
    // moves the fields one by one, so that a cut or failing stream is still
    // reported at the field it fails in. The header's bounds are set before
    // a read (BeginHeaderRead), so that its end is the block's end.
    bool TakeWholeHeader(uchar* bytes, qint64 n)
    {
        TQuorMemoryStream* memory = MemoryStream();
        if (m_ioState != iosOk || !memory || memory->DirectPos() < 0 ||
            !memory->TakeDirect(reinterpret_cast<char*>(bytes), n))
            return false;
        SetIOState(iosEndOfBlock);
        return true;
    }
    // Writing, the header's n bytes are taken in the stream for the caller to
    // fill in place; null when the fields must go one by one.
    uchar* WholeHeaderRoom(qint64 n)
    {
        TQuorMemoryStream* memory = MemoryStream();
        if (m_ioState >= iosError || !memory || memory->DirectPos() < 0)
            return nullptr;
        return reinterpret_cast<uchar*>(memory->ExtendDirect(n));
    }
    // Inline, so that a value's fixed size reaches the copy into the memory stream.
    bool WriteStream(const void* buffer, qint64 n)
    {
        if (m_ioState >= iosError || !m_stream || n <= 0)
            return false;
        TQuorMemoryStream* memory = MemoryStream();
        const qint64 written = memory ? memory->WriteDirect(static_cast<const char*>(buffer), n)
                                      : m_stream->write(static_cast<const char*>(buffer), n);
        if (written != n) {
            WriteFailed(n);
            return false;
        }
        return true;
    }
    // The error paths of the two, kept out of the per-value code.
    [[gnu::cold]] void ReadFailed(qint64 wanted, qint64 got);
    [[gnu::cold]] void WriteFailed(qint64 wanted);
    // Writes n bytes over earlier ones at `at` (a block's size field); where
    // the position ends is the caller's to set.
    void WriteOver(qint64 at, const uchar* bytes, qint64 n)
    {
        // A memory stream is patched in place (inline: a block's size field is
        // a few bytes of a known count); two seeks per block cost more than
        // the rest of its header and footer.
        TQuorMemoryStream* memory = MemoryStream();
        if (memory && m_ioState < iosError && at >= 0 && at + n <= memory->DirectSize()) {
            std::memcpy(memory->Memory() + at, bytes, size_t(n));
            return;
        }
        WriteOverBySeek(at, bytes, n);
    }
    void WriteOverBySeek(qint64 at, const uchar* bytes, qint64 n);
    // One number, most significant byte first; the formats' headers use it
    // directly, not through the virtual value calls.
    template <class T> qint16 DoIONumber(TBFName name, T& value)
    {
        if (m_mode == bfmWrite) {
            // Most values written go straight into a memory stream's room:
            // nothing can fail there, so the name a failure would show is
            // not set.
            if (m_ioState < iosError && m_memory && m_memoryOf == m_stream) {
                if (char* at = m_memory->RoomDirect(qint64(sizeof(T)))) {
                    PutBigEndian<T>(value, reinterpret_cast<uchar*>(at));
                    SetValueName(nullptr);
                    return m_ioState;
                }
            }
            return WriteNumberChecked(name, value);
        }
        return ReadNumber(name, value);
    }
    // Apart, so that the value calls of a write save no registers.
    template <class T> [[gnu::noinline]] qint16 ReadNumber(TBFName name, T& value)
    {
        SetValueName(name);
        uchar bytes[sizeof(T)];
        if (ReadStream(bytes, sizeof(T)))
            value = GetBigEndian<T>(bytes);
        SetValueName(nullptr);
        return m_ioState;
    }
    template <class T> [[gnu::noinline]] qint16 WriteNumberChecked(TBFName name, T value)
    {
        SetValueName(name);
        uchar bytes[sizeof(T)];
        PutBigEndian<T>(value, bytes);
        WriteStream(bytes, sizeof(T));
        SetValueName(nullptr);
        return m_ioState;
    }
    // The ID, option and, without a fixed size, size fields of a header being
    // read, in that order and of these widths: in one transfer where it can
    // (TakeWholeHeader), else field by field.
    template <class TID, class TOptions, class TSize>
    void ReadHeaderFields(TID& id, TOptions& options, TSize& size, bool withSize)
    {
        constexpr qint64 Before = qint64(sizeof(TID) + sizeof(TOptions));
        uchar header[Before + sizeof(TSize)];
        if (TakeWholeHeader(header, withSize ? Before + qint64(sizeof(TSize)) : Before)) {
            id = GetBigEndian<TID>(header);
            options = GetBigEndian<TOptions>(header + sizeof(TID));
            if (withSize)
                size = GetBigEndian<TSize>(header + Before);
            return;
        }
        DoIONumber(u"ID", id);
        DoIONumber(u"BlockOption", options);
        if (withSize)
            DoIONumber(u"Size", size);
    }
    // The stream's position and a seek, a memory stream's without a virtual call.
    qint64 StreamPos()
    {
        TQuorMemoryStream* memory = MemoryStream();
        return memory ? memory->TQuorMemoryStream::pos() : m_stream->pos();
    }
    void StreamSeek(qint64 pos)
    {
        if (TQuorMemoryStream* memory = MemoryStream())
            memory->TQuorMemoryStream::seek(pos);
        else
            m_stream->seek(pos);
    }

    // Header steps shared by the formats: reading checks and the end of a
    // header; writing notes where the size goes.
    void BeginHeaderRead(qint32 headerLength);
    bool EndHeaderRead(quint32 idRead, quint32& id, bool idGiven, qint64 size, qint64 headerStart);
    void FooterRead();
    // The start of every header: true when the block has a fixed size and so no header.
    bool BeginBlockHeader(TBFName name, quint32 options, qint32 fixedSize, bool large);
    // The end of every block; a written block's length, at most maxLength,
    // goes into the size field of its header.
    void BlockFooter(quint32 options, qint64 maxLength);
    // Puts a written block's length into its header's size field, in the format's layout.
    virtual void WriteSizeField(qint64 length);
    // The ID of the next block, T wide, or 0 at the end of the data.
    template <class T> quint32 PeekID();
    // Reads the next header (at most 12 bytes) and skips the block when
    // contentLength gives its length; at -1 the stream stays where it was.
    void SkipBlockBy(int headerLength, const std::function<qint64(const uchar* header)>& contentLength);

    void CompressBlock();
    [[gnu::cold]] void CompressionFailed();
    // On the filter of a compressed block's content, after each of its own
    // blocks: hands the content written so far, which nothing patches any
    // more, to the background deflate once a piece has come together.
    void FeedFinishedContent();
    void DecompressBlock(TQuorMemoryStream& target);
    bool CheckStreamCRC();
    void AppendStreamCRC(qint64 from);
    quint32 StreamCRC32(qint64 from, qint64 count);

    // The stream as a memory stream, when it is one: looked up once per
    // stream, not per value.
    TQuorMemoryStream* MemoryStream()
    {
        if (m_memoryOf != m_stream)
            LookUpMemoryStream();
        return m_memory;
    }
    // A memory stream's size without ending its direct transfers.
    qint64 StreamSize() override
    {
        TQuorMemoryStream* memory = MemoryStream();
        return memory ? memory->DirectSize() : m_stream->size();
    }
    // Gives the position back to the stream's QIODevice at the end of a pass.
    void EndDirectTransfers();

    qint64 m_blockSize = 0;
    qint64 m_endOfData = 0;
    qint64 m_blockStart = 0;
    qint64 m_sizeFieldPos = -1;
    quint8 m_large = 0;
    qint32 m_reserved = -1;

    // Set between BeginCompressedBlock and EndCompressedBlock on the block's filter.
    std::unique_ptr<TQuorMemoryStream> m_compressedContent;
    TBinaryFilter* m_nested = nullptr;
    // See TakeSubFilter; owned (through its cache slot) by this filter while kept.
    TBinaryFilter* m_keptSub = nullptr;
    // On the filter of a compressed block's content while it is written: see
    // FeedFinishedContent; the bytes before m_deflateFed are handed over.
    bool m_feedsDeflate = false;
    qint64 m_deflateFed = 0;
    std::unique_ptr<TBackgroundDeflate> m_deflate;

private:
    void LookUpMemoryStream();

    QIODevice* m_memoryOf = nullptr;
    TQuorMemoryStream* m_memory = nullptr;
};

} // namespace Bo_ns
