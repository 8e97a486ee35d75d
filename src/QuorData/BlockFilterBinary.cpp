/*
 * Moves block objects and their values between memory and a binary stream, with the same calls for
 * both directions. Read and Write open the stream, handle its header and pass the root object to
 * DoIOBO, which puts BeginSubBlock and EndSubBlock around an object's own transfer. A nested block
 * works through a sub filter with its own start, size and state, and EndSubBlock carries counts,
 * messages and errors up to the parent. m_ioState steers the pass: an error stops further
 * transfers, and iosEndOfBlock says that a block is used up. Compressed blocks put a further
 * filter over a memory stream between header and footer.
 */
#include "BlockFilterBinary.h"

#include "BBaseContainer.h"
#include "BackgroundDeflate.h"
#include "BlockFilterCache.h"
#include "BlockMsg.h"
#include "BlockObject.h"
#include "BlockValue.h"
#include "ByteOrder.h"
#include "OPMHub.h"
#include "QuorDataTrace.h"
#include "QuorMemoryStream.h"
#include "StackWalker.h"
#include "StreamCRC.h"
#include "TBAutoLock.h"
#include "TOPMRunable.h"
#include "TQuorInfoFormatter.h"
#include "TQuorSyncObject.h"

#include <zlib.h>

#include <algorithm>

#include <array>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace Bo_ns {

using TBinaryCache = TBlockFilterCache<TBinaryFilter, 64>;

namespace {

// Values are encoded into a cleared buffer; a length prefix of up to two bytes
// may precede the 65535 bytes a value can hold, so the buffer has room for both.
constexpr int ValueBufferLength = 65535;
constexpr size_t ValueBufferSize = 65536 + 8;

// One cleared buffer per thread, re-cleared after each use; a nested value
// transfer (a value whose encoder streams another) gets a buffer of its own.
struct TValueBuffer
{
    std::vector<quint8> bytes = std::vector<quint8>(ValueBufferSize, 0);
    bool inUse = false;
};

thread_local TValueBuffer t_valueBuffer;


// The call stack costs time: it is only made when the engine would write the line.
QString CallStackText(quint32 id)
{
    // The ready flag is tested first, so the formatter is not asked for its level before it is
    // set. An empty text means that the line would be dropped anyway.
    if (!Quorinfo_ns::InfoFormatterReady ||
        !Quorinfo_ns::TQuorInfoFormatter::PassesFilter(id, Quorinfo_ns::QuorInfo().MessageLevel()))
        return QString();
    QString text;
    for (quintptr frame : platform::StackWalker::captureCurrent())
        text += platform::StackWalker::describe(frame) + u'\n';
    return text;
}

QString NameText(TBFName name)
{
    return name ? QString::fromUtf16(name) : QString();
}

} // namespace

TBinaryFilter::TBinaryFilter(QIODevice* stream, quint32 flags, const TBlockFilterVersion* version)
    : TBlockFilterBase(stream, flags, version)
{
    m_filterKind = bfkBinary;
}

TBinaryFilter::TBinaryFilter(const QString& fileName, quint32 flags, const TBlockFilterVersion* version)
    : TBlockFilterBase(fileName, flags, version)
{
    m_filterKind = bfkBinary;
}

// Creates the filter for a block inside the parent's block, on the same stream.
TBinaryFilter::TBinaryFilter(TBlockFilter* parent) : TBlockFilterBase(parent)
{
    m_filterKind = bfkBinary;
    // By kind rather than by a cast: this runs for every block.
    const quint32 kind = parent->GetFilterKind();
    if (kind == bfkBinary || kind == bfkBinary32 || kind == bfkBigBinary) {
        auto* p = static_cast<TBinaryFilter*>(parent);
        // The end of data is the same for the whole stream, and taking over the finished memory
        // stream lookup saves a dynamic_cast per filter.
        m_endOfData = p->m_endOfData;
        m_memoryOf = p->m_memoryOf;
        m_memory = p->m_memory;
    }
}

// Creates a filter over a stream of its own, the content of a compressed block. The whole stream
// counts as one block, so its size is both the block size and the end of the data; without a
// stream both are 0.
TBinaryFilter::TBinaryFilter(TBlockFilter* parent, QIODevice* stream, quint32 flags)
    : TBlockFilterBase(parent, stream, flags)
{
    m_filterKind = bfkBinary;
    m_blockSize = stream ? stream->size() : 0;
    m_endOfData = m_blockSize;
}

TBinaryFilter::~TBinaryFilter()
{
    ReleaseKeptSubFilter();
    // Several sections share one stream: the CRC follows the last of them.
    if (!m_parent && m_mode == bfmWrite && (m_flags & bffKeepStream) && (m_flags & bffCRC) && m_stream &&
        m_filterKind != bfkBinary32)
        AppendStreamCRC(0);
}

qint16 TBinaryFilter::Read(TBFName fileID, IBlockObject* object)
{
    const qint16 result = DoRead(fileID, object);
    // Runs after DoRead has returned, when the whole object tree has been read. States below
    // iosError still count as loaded.
    if (result < iosError && object) {
        if (GetShowProgress() && Quorinfo_ns::OPMIsAvailable()) {
            Quorinfo_ns::TOPMRunable task;
            task.Begin(QStringLiteral("Prepare objects in %1")
                           .arg(fileID ? QString::fromUtf16(fileID) : QStringLiteral("UNKNOWN-BO")),
                       GetCount());
            object->DoAfterLoading(this);
            task.End(true);
        } else {
            object->DoAfterLoading(this);
        }
    }
    return result;
}

qint16 TBinaryFilter::Write(TBFName fileID, IBlockObject* object)
{
    return DoWrite(fileID, object);
}

qint16 TBinaryFilter::WriteStreamHeader(TBFName fileID)
{
    const qint16 result = TBlockFilterBase::WriteStreamHeader(fileID);
    EndDirectTransfers();
    return result;
}

qint16 TBinaryFilter::DoRead(TBFName fileID, IBlockObject* object)
{
    m_mode = bfmRead;
    // With bffKeepStream this part runs for the first section only. Later calls go on at the
    // current position, without opening, CRC check or rewind.
    if (m_firstUse) {
        const bool opened = OpenStream();
        m_ioState = iosOk;
        if (!opened) {
            SetIOState(iosError);
        } else {
            if (m_flags & bffCRC)
                CheckStreamCRC();
            m_stream->seek(0);
        }
        if (m_flags & bffKeepStream)
            m_firstUse = 0;
    }
    if (m_ioState < iosError && m_stream) {
        // The four CRC bytes at the end are not block data: a stream of 100 bytes with bffCRC has
        // its data end at 96.
        m_endOfData = m_stream->size() - ((m_flags & bffCRC) ? 4 : 0);
        m_blockStart = m_stream->pos();
        if (!(m_flags & bffNoStreamHeader)) {
            // The stream header is bounded like a block of 20 bytes, counted from m_blockStart.
            m_blockSize = 20;
            SetFileID(fileID);
            DoStreamHeader();
        } else {
            DoStreamHeader();
        }
        if (m_ioState == iosOk) {
            DoIONamedBO(fileID, object, 0);
            // Using up the root block is the normal end of a read, so it is not left standing as a
            // special state.
            if (m_ioState == iosEndOfBlock)
                m_ioState = iosOk;
        }
    }
    ReleaseKeptSubFilter();
    EndDirectTransfers();
    CloseStream();
    return GetStatusMsg()->GetIOState();
}

// Writes the stream header, the root object and, where due, the CRC. The opening part follows the
// same m_firstUse rule as DoRead.
qint16 TBinaryFilter::DoWrite(TBFName fileID, IBlockObject* object)
{
    m_mode = bfmWrite;
    if (m_firstUse) {
        const bool opened = OpenStream();
        m_ioState = iosOk;
        if (!opened)
            SetIOState(iosError);
        if (m_flags & bffKeepStream)
            m_firstUse = 0;
    }
    if (m_ioState < iosError && m_stream) {
        if (!(m_flags & bffNoStreamHeader)) {
            SetFileID(fileID);
            DoStreamHeader();
        }
        DoIONamedBO(fileID, object, 0);
        ReleaseKeptSubFilter();
        // With bffKeepStream more sections may follow, so the CRC is left to the destructor of the
        // root filter. Otherwise it is added here and covers the stream from its first byte.
        if ((m_flags & bffCRC) && !(m_flags & bffKeepStream)) {
            m_stream->seek(0);
            AppendStreamCRC(0);
        }
    }
    EndDirectTransfers();
    CloseStream();
    return GetStatusMsg()->GetIOState();
}

// ---- raw transfers ------------------------------------------------------------

void TBinaryFilter::WriteOverBySeek(qint64 at, const uchar* bytes, qint64 n)
{
    // Leaves the stream right after the overwritten bytes; BlockFooter moves it back to the
    // block's end.
    m_stream->seek(at);
    WriteStream(bytes, n);
}

// m_memoryOf notes which stream was looked at, so a null m_memory can be told from a lookup not
// yet made. It means that this stream is another kind of device.
void TBinaryFilter::LookUpMemoryStream()
{
    m_memoryOf = m_stream;
    m_memory = dynamic_cast<TQuorMemoryStream*>(m_stream);
}

void TBinaryFilter::EndDirectTransfers()
{
    // The caller may peek at the stream next.
    if (TQuorMemoryStream* memory = MemoryStream())
        memory->EndDirect();
}

// Reads n bytes only if they lie within the current block. With a start of 100, a size of 10 and
// the position at 106, a read of 4 ends at 10: it succeeds and sets iosEndOfBlock. A read of 5
// would end at 11, so it sets iosOverlapsBlockEnd and moves nothing.
bool TBinaryFilter::ReadStreamChecked(void* buffer, qint64 n)
{
    // A read of 0 bytes gives false without touching the state, so callers must look at m_ioState
    // to tell it from a failure.
    if (m_ioState >= iosError || n == 0 || m_ioState == iosBlockTooShort || !m_stream)
        return false;
    // The block was used up by an earlier read, and the caller still expects content.
    if (m_ioState == iosEndOfBlock) {
        SetIOState(iosBlockTooShort);
        return false;
    }
    TQuorMemoryStream* memory = MemoryStream();
    const qint64 end = StreamPos() + n - m_blockStart;
    if (end > m_blockSize) {
        // A size of 0 is an empty block. In list mode that marks the list's end, and list mode is
        // switched off with it.
        if (m_blockSize != 0) {
            SetIOState(iosOverlapsBlockEnd);
        } else if (m_listMode) {
            SetIOState(iosEndOfList);
            m_listMode = 0;
        } else {
            SetIOState(iosBlockTooShort);
        }
        return false;
    }
    // EndHeaderRead relies on this state as its sign that a header was read to its last byte.
    if (end == m_blockSize)
        SetIOState(iosEndOfBlock);
    const qint64 got = memory ? memory->ReadDirect(static_cast<char*>(buffer), n)
                              : m_stream->read(static_cast<char*>(buffer), n);
    if (got != n) {
        ReadFailed(n, got);
        return false;
    }
    return true;
}

void TBinaryFilter::ReadFailed(qint64 wanted, qint64 got)
{
    SetIOState(iosFileTooShort);
    // Hostile or cut streams end here often: the text is only built for a reader.
    internal::TraceBuilt(0x102, [&] {
        return QStringLiteral("%1::ReadStream Error: File Too Short - could not read as much as the "
                              "promoted Size(%2) read-Size(%3)\n%4")
            .arg(QLatin1String(LogName()))
            .arg(wanted)
            .arg(got)
            .arg(CallStackText(0x102));
    });
}

void TBinaryFilter::WriteFailed(qint64 wanted)
{
    // A stream that takes nothing more (a full disk) must not look like success.
    SetIOState(iosError);
    internal::Trace(0x102, QStringLiteral("%1::WriteStream Error: could not write %2 bytes: %3")
                               .arg(QLatin1String(LogName()))
                               .arg(wanted)
                               .arg(m_stream->errorString()));
}

qint16 TBinaryFilter::DoIOUInt8(TBFName name, quint8& value)
{
    return DoIONumber(name, value);
}

qint16 TBinaryFilter::DoIOUInt16(TBFName name, quint16& value)
{
    return DoIONumber(name, value);
}

qint16 TBinaryFilter::DoIOUInt32(TBFName name, quint32& value)
{
    return DoIONumber(name, value);
}

qint16 TBinaryFilter::DoIOInt8(TBFName name, qint8& value)
{
    return DoIONumber(name, value);
}

qint16 TBinaryFilter::DoIOWChar(TBFName name, char16_t& value)
{
    quint16 v = value;
    const qint16 r = DoIONumber(name, v);
    value = char16_t(v);
    return r;
}

qint16 TBinaryFilter::DoIOInt16(TBFName name, qint16& value)
{
    return DoIONumber(name, value);
}

qint16 TBinaryFilter::DoIOInt32(TBFName name, qint32& value)
{
    return DoIONumber(name, value);
}

qint16 TBinaryFilter::DoIOInt64(TBFName name, qint64& value)
{
    return DoIONumber(name, value);
}

// Sends the bit pattern as a 64-bit integer, so nothing is rounded and the byte order is handled
// as for integers: 1.0 travels as 0x3FF0000000000000. The copies by memcpy avoid reading the
// double through a pointer of another type.
qint16 TBinaryFilter::DoIODouble(TBFName name, double& value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    const qint16 r = DoIONumber(name, bits);
    std::memcpy(&value, &bits, sizeof bits);
    return r;
}

qint16 TBinaryFilter::DoIOBool(TBFName name, bool& value)
{
    quint8 v = value ? 1 : 0;
    const qint16 r = DoIONumber(name, v);
    // A nonzero byte of whatever value reads as true; writing produces only 0 or 1.
    value = v != 0;
    return r;
}

// Transfers one value in one of three layouts: a fixed number of bytes, a two-byte count with its
// bytes, or a one-byte count with its bytes. BeginIO gives the place for the encoded bytes, the
// stream transfer works on that place, and EndIO finishes the value.
qint16 TBinaryFilter::DoIOValue(TBFName name, IBlockValue* value, const void* cellKey)
{
    if (!value)
        return m_ioState;
    // A cell whose key is already in the set has been streamed and is passed over. The key is
    // entered after the transfer further down.
    if (cellKey && m_streamedCells && m_streamedCells->count(cellKey))
        return m_ioState;
    SetValueName(name);

    // Looked up once: each use of a thread-local with a constructor goes
    // through its initialisation check, four of them per value were a
    // visible share of a save.
    TValueBuffer& threadBuffer = t_valueBuffer;
    std::vector<quint8> ownBuffer;
    quint8* buffer;
    // The flag goes up before BeginIO, because an encoder that streams another value comes back
    // here on the same thread and would overwrite the bytes.
    const bool shared = !threadBuffer.inUse;
    if (shared) {
        buffer = threadBuffer.bytes.data();
        threadBuffer.inUse = true;
    } else {
        ownBuffer.assign(ValueBufferSize, 0);
        buffer = ownBuffer.data();
    }

    const bool wide = (m_flags & bffWideText) != 0;
    bool allocated = false;
    // The buffer's whole size, prefix room included: a two-byte count and the
    // 65535 bytes behind it fit, so a value of that layout needs no buffer of its own.
    quint8* bytes = value->BeginIO(this, wide, allocated, buffer, int(ValueBufferSize));
    const int fixed = value->GetFixedSize(this, wide);
    qint64 used = 0;
    if (bytes) {
        if (m_mode == bfmWrite) {
            // The count is taken from the encoded bytes themselves. For a big value 01 02 in front
            // means 258 bytes, so 260 are written; for a small one a first byte of 5 means 6 in
            // all.
            if (fixed >= 0)
                used = fixed;
            else if (value->IsBigSize())
                used = 2 + GetBigEndian<quint16>(bytes);
            else
                used = 1 + bytes[0];
            WriteStream(bytes, used);
        } else if (fixed >= 0) {
            used = qMin(fixed, ValueBufferLength);
            ReadStream(bytes, used);
        } else if (value->IsBigSize()) {
            used = 2;
            // The count has to arrive before the bytes can be asked for. If it cannot be read, the
            // content is not tried.
            if (ReadStream(bytes, 2)) {
                const quint16 count = GetBigEndian<quint16>(bytes);
                used += count;
                ReadStream(bytes + 2, count);
            }
        } else {
            used = 1;
            if (ReadStream(bytes, 1)) {
                used += bytes[0];
                ReadStream(bytes + 1, bytes[0]);
            }
        }
    }
    // Runs after a failed transfer too, and also when BeginIO gave no bytes, so that BeginIO is
    // matched by an EndIO.
    value->EndIO(this, wide, allocated, m_mode != bfmWrite, bytes);

    if (shared) {
        // Clears the bytes used and two more instead of the whole buffer, which keeps small values
        // cheap: a count byte of 5 gives used = 6, so 8 bytes are cleared. The bounds keep the
        // call within the buffer.
        std::memset(buffer, 0, size_t(qBound<qint64>(0, used + 2, qint64(ValueBufferSize))));
        threadBuffer.inUse = false;
    }
    if (cellKey && m_streamedCells)
        m_streamedCells->insert(cellKey);
    SetValueName(nullptr);
    return m_ioState;
}

// Transfers raw bytes without a length of their own. Reading takes all that is left of the block,
// so such a stream has to be the last content of its block.
qint16 TBinaryFilter::DoIOStream(TBFName name, QIODevice* stream)
{
    if (!stream)
        return m_ioState;
    SetValueName(name);
    if (m_mode == bfmWrite) {
        if (auto* mem = dynamic_cast<TQuorMemoryStream*>(stream)) {
            // Taken from the start of the memory whatever the position is, and the position is not
            // moved.
            WriteStream(mem->Memory(), mem->size());
        } else {
            // The source is copied from its start and then put back to where its owner had it.
            const qint64 pos = stream->pos();
            stream->seek(0);
            char chunk[65536];
            qint64 n;
            while ((n = stream->read(chunk, sizeof chunk)) > 0 && WriteStream(chunk, n)) {
            }
            stream->seek(pos);
        }
    } else {
        // What remains of the block: with a size of 50 and 12 bytes already read, 38 are left.
        const qint64 n = m_blockSize - (m_stream ? m_stream->pos() - m_blockStart : 0);
        if (n > 0) {
            QByteArray bytes(n, Qt::Uninitialized);
            // The target gets the whole rest or nothing, never a part that was cut short.
            if (ReadStream(bytes.data(), n))
                stream->write(bytes);
        }
    }
    SetValueName(nullptr);
    return m_ioState;
}

// ---- object blocks ------------------------------------------------------------

qint16 TBinaryFilter::DoIONamedBO(TBFName name, IBlockObject*& object, quint32 id)
{
    return DoIOBO(name, object, id);
}

// Transfers one object as a block. BeginSubBlock handles the header, BeginCompressedBlock may put
// a content filter in place of sub, DoIOObject moves the content, and the blocks are then closed
// in reverse order. An id of 0 means that none is demanded: writing takes the object's own ID, and
// reading accepts the one found.
qint16 TBinaryFilter::DoIOBO(TBFName name, IBlockObject*& object, quint32 id)
{
    const bool writing = m_mode == bfmWrite;
    if (writing) {
        if (!object)
            return m_ioState;
        if (id != 0) {
            // An empty container with a given ID is left out of the stream altogether. A reader
            // that asks for it finds another ID or the end of the block instead.
            if (auto* container = object->GetBlockContainer(); container && container->Size() == 0)
                return m_ioState;
        }
    }
    if (object)
        object->BeforeIO(this);

    quint32 blockID = id;
    if (writing && id == 0)
        blockID = object->GetID();
    quint32 options = object ? object->GetBlockOptions() : 0;
    // A size of -1 means variable, and the header then carries a length. It also applies when a
    // reader does not have the object yet.
    const qint32 fixed = object ? object->GetFixedBlockSize() : -1;
    const bool large = object ? object->IsLargeBlock() : false;

    TBlockFilter* sub = nullptr;
    BeginSubBlock(sub, name, blockID, options, id != 0, fixed, large);

    // Tested after BeginSubBlock, since reading a header can replace the options with the stored
    // ones. Filters over compressed content carry bffNoCompression, so blocks inside are not
    // compressed a second time.
    const bool compressed = (options & 0x02) && !(m_flags & bffNoCompression);
    const auto mode = [writing] { return writing ? QStringLiteral("write") : QStringLiteral("read"); };
    if (compressed) {
        internal::TraceBuilt(0x105, [&] {
            return QStringLiteral("%1 - Begin %2 compressed object(%3)")
                .arg(QLatin1String(LogPrefix()), mode(), NameText(name));
        });
        BeginCompressedBlock(sub);
    }

    // The block's filter is one of this format's own (or its compressed content's).
    auto* blockFilter = static_cast<TBinaryFilter*>(sub);
    const qint16 subState = blockFilter ? blockFilter->m_ioState : qint16(iosError);
    // The header failed or belongs to another block. When reading, the object is emptied so that
    // it does not keep content from before.
    if (m_ioState != iosOk || (subState != iosOk && subState != iosEndOfBlock)) {
        if (!writing && object)
            object->ClearWithoutNotify();
    } else {
        // A reader without an object lets the object of the enclosing block create a child for the
        // ID just read. If it creates none, the block's footer passes over the content.
        if (!object && m_currentObject)
            object = m_currentObject->CreateChild(blockID);
        if (object) {
            object->SetBlockOptions(options);
            // A block without header (option bit 0) carries no ID: the object keeps its own.
            if (!writing && !(options & 0x01) && !(object->GetOptions() & boKeepIDOnRead))
                object->SetID(blockID, sidQuiet);
            // An empty block: there is no content to hand to DoIOObject, and a read object ends up
            // empty.
            if (subState == iosEndOfBlock) {
                if (!writing)
                    object->ClearWithoutNotify();
            } else {
                // Blocks nested in this one ask this object to create their children.
                blockFilter->m_currentObject = object;
                Quorutil_ns::TBAutoLock lock(object->GetBlockLock(), !writing, LockSite());
                ++m_count;
                try {
                    object->DoIOObject(sub);
                } catch (...) {
                    internal::Trace(0x102, QStringLiteral("Exception in BO->DoIOObject(BF) at %1 (%2)")
                                               .arg(QLatin1String(LockSite()), NameText(name)));
                    // The filters are closed in the same order as on the normal path before the
                    // exception goes on, so that the content filter is deleted and the sub filter
                    // given back.
                    if (compressed)
                        EndCompressedBlock(sub);
                    EndSubBlock(sub, options);
                    throw;
                }
            }
        }
    }

    if (compressed) {
        EndCompressedBlock(sub);
        internal::TraceBuilt(0x105, [&] {
            return QStringLiteral("%1 - End %2 compressed object(%3)")
                .arg(QLatin1String(LogPrefix()), mode(), NameText(name));
        });
    }
    EndSubBlock(sub, options);
    return m_ioState;
}

TBlockFilter* TBinaryFilter::NewSubFilter()
{
    return TBinaryCache::NewSubFilter(this);
}

void TBinaryFilter::ReturnToCache()
{
    TBinaryCache::ReleaseSubFilter(this);
}

// Sibling blocks follow one another, so the filter of the last one is used again without a trip to
// the cache. The exchange empties the slot, so a kept filter cannot be handed out twice.
inline TBinaryFilter* TBinaryFilter::TakeSubFilter()
{
    if (TBinaryFilter* kept = std::exchange(m_keptSub, nullptr)) {
        kept->RenewFor(this);
        return kept;
    }
    return static_cast<TBinaryFilter*>(NewSubFilter());
}

inline void TBinaryFilter::KeepSubFilter(TBinaryFilter* sub)
{
    // The slot holds a single filter; a further one goes back to the cache.
    if (m_keptSub) {
        sub->ReturnToCache();
        return;
    }
    // What the cache does with a filter given back, but for the slot. What
    // the filter still owns (messages already copied to this filter, a
    // compressed block's content, which its end has let go) goes when it is
    // renewed for the next block or retired with this filter.
    sub->OnRelease();
    m_keptSub = sub;
}

void TBinaryFilter::ReleaseKeptSubFilter()
{
    // The kept filter goes back through its own class, which still exists
    // while this one's destructor runs.
    if (TBinaryFilter* kept = std::exchange(m_keptSub, nullptr))
        kept->ReturnToCache();
}

TBinaryFilter* TBinaryFilter::NewNestedFilter(QIODevice* stream, quint32 flags)
{
    return new TBinaryFilter(this, stream, flags);
}

// Provides the sub filter for a block and has it read or write the header. The caller gets a
// filter even when the state is already bad, and must close it with EndSubBlock.
void TBinaryFilter::BeginSubBlock(TBlockFilter*& sub, TBFName name, quint32& id, quint32& options,
                                  bool idGiven, qint32 fixedSize, bool large)
{
    // No header can follow at the end of the data or of this block. What that means depends on the
    // caller: the end of a list, a block asked for by ID that is not there, or content that is
    // missing.
    if (m_mode != bfmWrite && m_stream && (StreamPos() == m_endOfData || m_ioState == iosEndOfBlock)) {
        if (m_listMode) {
            SetIOState(iosEndOfList);
            m_listMode = 0;
        } else if (idGiven) {
            SetIOState(iosEndOfBlock);
        } else {
            SetIOState(iosBlockTooShort);
        }
    }
    // Deeper blocks still get a filter, so that the caller's steps stay the
    // same, but no header is read and the error stops the whole pass.
    if (m_ioState == iosOk && m_depth >= MaxBlockNesting)
        CheckNesting();
    TBinaryFilter* blockFilter = TakeSubFilter();
    sub = blockFilter;
    if (m_ioState == iosOk)
        blockFilter->DoBlockHeader(name, id, options, idGiven, fixedSize, large);
}

// Closes a block and hands its results to this filter: object count, messages and errors. The size
// returned is fetched before the sub filter is released. A null sub gives 0, and sub is null
// afterwards.
qint32 TBinaryFilter::EndSubBlock(TBlockFilter*& sub, quint32 options)
{
    if (!sub)
        return 0;
    // The block's filter is one of this format's own: its state is read
    // directly, not through a virtual call each.
    auto* s = static_cast<TBinaryFilter*>(sub);
    if (s->m_ioState >= iosError) [[unlikely]]
        OnFailedBlockEnd(sub);
    // When sub is this filter itself, its own count must not be added to itself.
    if (sub != this)
        m_count += s->TBlockFilterBase::GetOwnCount();
    // After an error the open blocks close without footers.
    if (m_ioState == iosOk && s->m_ioState < iosError)
        s->DoBlockFooter(options);
    if (TBlockMsgs* theirs = s->ExistingMessages(); theirs && theirs != TBlockFilterBase::GetMessages())
        TBlockFilterBase::GetMessages()->Append(theirs);
    // Only errors move up. A sub filter's iosEndOfBlock concerns its own block and stays there.
    if (s->m_ioState >= iosError)
        SetIOState(s->m_ioState);
    // Progress goes only to a callback or the progress monitor.
    const bool progress = m_progressCallback || m_showProgress;
    if (m_mode != bfmWrite) {
        // The block just closed ended exactly where this one ends, so this one is used up as well.
        // With a start of 100 and a size of 40 that is position 140.
        if (m_stream && StreamPos() == m_blockStart + m_blockSize) {
            SetIOState(iosEndOfBlock);
            if (progress)
                ReportProgress();
        }
    } else {
        if (s->m_count != 0 && progress)
            ReportProgress();
        // The footer has filled in the finished block's size field by now, so its bytes are final
        // and may be deflated. Feeding any earlier would compress the zero placeholder.
        if (m_feedsDeflate)
            FeedFinishedContent();
    }
    const qint32 size = qint32(s->m_blockSize);
    if (sub != this)
        KeepSubFilter(s);
    sub = nullptr;
    return size;
}

// Treats the header as a small block of its own, so the usual bounds check applies to its fields
// and reading exactly to its end gives iosEndOfBlock.
void TBinaryFilter::BeginHeaderRead(qint32 headerLength)
{
    m_blockStart = m_stream ? StreamPos() : 0;
    m_blockSize = headerLength;
}

// Checks the header just read and switches the filter from the header to the content. It returns
// false if the header was cut short or has another ID than the one asked for; id is then
// unchanged.
bool TBinaryFilter::EndHeaderRead(quint32 idRead, quint32& id, bool idGiven, qint64 size, qint64 headerStart)
{
    if (m_ioState != iosEndOfBlock) {
        SetIOState(iosBadBlockHeader);
        return false;
    }
    if (idGiven && idRead != id) {
        // No message: the caller looks for this block again elsewhere.
        ResetIOState(iosIDMismatch);
        // A size of 0 at the old start makes the block look empty, so a footer moves nothing. The
        // seek puts the header back for the next attempt.
        m_blockSize = 0;
        m_blockStart = headerStart;
        m_stream->seek(headerStart);
        return false;
    }
    m_blockSize = size;
    // With a size of 0 the iosEndOfBlock of the header stays, and DoIOBO recognises the empty
    // block by it.
    if (m_blockSize != 0)
        ResetIOState(iosOk);
    id = idRead;
    const qint64 pos = StreamPos();
    // A block that claims more than the stream holds is caught before its content is touched:
    // position 50 and size 60 reach 110, past a data end of 96. The ID and options were read, so
    // the result is still true.
    if (m_endOfData < pos + m_blockSize) {
        SetIOState(iosFileTooShort);
        internal::TraceBuilt(0x102, [&] {
            return QStringLiteral("%1::DoBlockHeader Error: File Too Short - Size beyond StreamSize "
                                  "(Near Object \"%2\")")
                .arg(QLatin1String(LogName()), NameText(GetBlockName()));
        });
    }
    // From here on the block start is that of the content, and the size counts without the header.
    m_blockStart = pos;
    return true;
}

// Returns true when the options ask for no header. No bytes are moved then; the block starts at
// the current position with the size the caller gave.
bool TBinaryFilter::BeginBlockHeader(TBFName name, quint32 options, qint32 fixedSize, bool large)
{
    SetBlockName(name);
    m_large = large ? 1 : 0;
    if (!(options & 0x01))
        return false;
    m_blockSize = fixedSize;
    m_blockStart = m_stream ? StreamPos() : 0;
    return true;
}

// The layout is an ID byte, an option byte and, for blocks of variable size, a two-byte size.
// Large blocks use the option byte as the top byte of a three-byte length.
void TBinaryFilter::DoBlockHeader(TBFName name, quint32& id, quint32& options, bool idGiven, qint32 fixedSize,
                                  bool large)
{
    if (BeginBlockHeader(name, options, fixedSize, large))
        return;
    if (m_mode != bfmWrite) {
        const qint64 headerStart = StreamPos();
        BeginHeaderRead(fixedSize < 0 ? 4 : 2);
        quint8 idByte = 0, optionByte = 0;
        quint16 size = 0;
        ReadHeaderFields(idByte, optionByte, size, fixedSize < 0);
        qint64 length = fixedSize < 0 ? qint64(size) : qint64(fixedSize);
        // With an option byte of 0x01 and a size of 0x0200 the length is 0x10200, that is 66048.
        if (m_large && fixedSize < 0)
            length += qint64(optionByte) * 0x10000;
        // In a large block the option byte is part of the length, so the options passed in stay
        // valid.
        if (EndHeaderRead(idByte, id, idGiven, length, headerStart) && !m_large)
            options = optionByte;
        return;
    }
    // The size goes in at the block's end.
    const qint64 start = StreamPos();
    // The size lies behind the ID and the option byte. The value -1 tells BlockFooter that this
    // block has no size field to fill in.
    m_sizeFieldPos = fixedSize < 0 ? start + 2 : -1;
    m_blockSize = fixedSize < 0 ? 0 : fixedSize;
    if (uchar* header = WholeHeaderRoom(fixedSize < 0 ? 4 : 2)) {
        header[0] = uchar(id);
        header[1] = uchar(options);
        if (fixedSize < 0)
            header[2] = header[3] = 0;
    } else {
        quint8 idByte = uchar(id);
        quint8 optionByte = uchar(options);
        DoIONumber(u"ID", idByte);
        DoIONumber(u"BlockOption", optionByte);
        if (fixedSize < 0) {
            quint16 placeholder = 0;
            DoIONumber(u"Size", placeholder);
        }
    }
    // Set after the header, so that the footer's length counts the content alone.
    m_blockStart = StreamPos();
}

void TBinaryFilter::FooterRead()
{
    // The stream ends up at the stated end of the block whatever the content's reader did, so the
    // next sibling starts in the right place. With a start of 100, a size of 40 and the position
    // at 130, the state becomes iosBlockTooLong and 10 bytes are passed over.
    const qint64 pos = StreamPos();
    const qint64 end = m_blockStart + m_blockSize;
    if (pos == end) {
        SetIOState(iosEndOfBlock);
    } else if (pos < end) {
        SetIOState(iosBlockTooLong);
    } else {
        SetIOState(iosFileTooShort);
        internal::TraceBuilt(0x102, [&] {
            return QStringLiteral("%1::DoBlockFooter Error: File Too Short - Size beyond StreamSize")
                .arg(QLatin1String(LogName()));
        });
    }
    // Unread data of newer writers is skipped.
    StreamSeek(end);
}

// Ends a block in one of three ways: without a header the size is simply what was moved, on
// reading the position is compared with the stated size, and on writing the length is now known
// and goes into the header. The name and the current object are dropped in the end, so they do not
// carry over to the next block.
void TBinaryFilter::BlockFooter(quint32 options, qint64 maxLength)
{
    if (!m_stream)
        return;
    if (options & 0x01) {
        m_blockSize = StreamPos() - m_blockStart;
        SetIOState(iosEndOfBlock);
    } else if (m_mode != bfmWrite) {
        FooterRead();
    } else {
        const qint64 end = StreamPos();
        const qint64 length = end - m_blockStart;
        // A longer block does not fit its size field: 0x10000 bytes in two bytes would be stored
        // as 0.
        if (length > maxLength)
            SetIOState(iosBlockTooBig);
        if (m_sizeFieldPos >= 0 && m_ioState < iosError) {
            WriteSizeField(length);
            // Writing the size can leave the stream inside the header, and the next block has to
            // go behind this one.
            if (StreamPos() != end)
                StreamSeek(end);
        }
        m_blockSize = length;
    }
    SetBlockName(nullptr);
    m_currentObject = nullptr;
}

void TBinaryFilter::DoBlockFooter(quint32 options)
{
    // Two size bytes reach 65535; with the option byte as a third the limit is 16777215.
    BlockFooter(options, m_large ? 0xFFFFFF : 0xFFFF);
}

void TBinaryFilter::WriteSizeField(qint64 length)
{
    // A large block keeps the top byte of its length in the option byte.
    uchar bytes[2];
    if (m_large) {
        bytes[0] = uchar(length >> 16);
        // Replaces the option byte that lies just before the size field. A length of 0x012345 puts
        // 01 there and 23 45 into the field.
        WriteOver(m_sizeFieldPos - 1, bytes, 1);
    }
    PutBigEndian<quint16>(quint16(length), bytes);
    WriteOver(m_sizeFieldPos, bytes, 2);
}

// Looks at the next block's ID without moving the stream. It gives 0 when there is no room for an
// ID or the bytes cannot be had, so a stored ID of 0 cannot be told from that.
template <class T> quint32 TBinaryFilter::PeekID()
{
    // Only a block of the block being read counts: at its end the next header is a sibling of the
    // enclosing block (the next unit of a list, say), and taking its ID for one of this block's
    // would let a caller skip it.
    qint64 end = m_endOfData;
    if (m_mode != bfmWrite)
        end = std::min(end, m_blockStart + m_blockSize);
    if (!m_stream || StreamPos() + qint64(sizeof(T)) > end)
        return 0;
    uchar bytes[sizeof(T)];
    char* to = reinterpret_cast<char*>(bytes);
    TQuorMemoryStream* memory = MemoryStream();
    if ((memory ? memory->PeekDirect(to, sizeof(T)) : m_stream->peek(to, sizeof(T))) != qint64(sizeof(T)))
        return 0;
    return GetBigEndian<T>(bytes);
}

// The template's body is in this source file only, so the ID types used from other files are
// instantiated here; TBigBinaryFilter needs the one for quint16.
template quint32 TBinaryFilter::PeekID<quint16>();
template quint32 TBinaryFilter::PeekID<quint32>();

quint32 TBinaryFilter::PeekBlockID()
{
    return PeekID<quint8>();
}

// Moves over a whole block whose header the caller knows how to read. contentLength gets the raw
// header bytes and gives the content's length, or a negative number to leave the block alone. A
// header cut short also leaves the position as it was.
void TBinaryFilter::SkipBlockBy(int headerLength,
                                const std::function<qint64(const uchar* header)>& contentLength)
{
    if (!m_stream)
        return;
    const qint64 start = m_stream->pos();
    uchar header[12];
    // The header is read into a local array, so its length must not exceed that.
    Q_ASSERT(headerLength <= int(sizeof header));
    if (m_stream->read(reinterpret_cast<char*>(header), headerLength) != headerLength) {
        m_stream->seek(start);
        return;
    }
    const qint64 length = contentLength(header);
    // From position 100 a header of 4 and a content of 16 lead to 120.
    m_stream->seek(length < 0 ? start : start + headerLength + length);
}

// Compares the ID in every case; the unnamed bool has no effect on this layout.
void TBinaryFilter::SkipBlock(quint32 id, bool)
{
    SkipBlockBy(4, [id](const uchar* header) -> qint64 {
        return header[0] == quint8(id) ? GetBigEndian<quint16>(header + 2) : -1;
    });
}

// ---- compressed blocks --------------------------------------------------------

void TBinaryFilter::FeedFinishedContent()
{
    // Passes finished content on for deflating while the rest is still being written, so
    // CompressBlock has less to do at the end. m_deflateFed is the number of bytes already handed
    // over, and fewer than BackgroundDeflatePiece new ones wait for a later call.
    TQuorMemoryStream* memory = MemoryStream();
    if (!memory || m_ioState >= iosError)
        return;
    const qint64 end = memory->TQuorMemoryStream::pos();
    if (end - m_deflateFed < BackgroundDeflatePiece || end > memory->DirectSize())
        return;
    if (!m_deflate) {
        m_deflate = std::make_unique<TBackgroundDeflate>();
        // Without a running worker, feeding is switched off for this filter. m_deflate stays
        // empty, and CompressBlock then deflates the content from its first byte.
        if (!m_deflate->IsRunning()) {
            m_deflate.reset();
            m_feedsDeflate = false;
            return;
        }
    }
    m_deflate->Feed(memory->Memory() + m_deflateFed, end - m_deflateFed);
    m_deflateFed = end;
}

// Puts a filter over a memory stream in place of the block's own filter, so the object reads and
// writes plain content. On reading, the content is inflated here in full; on writing it collects
// in memory until EndCompressedBlock.
void TBinaryFilter::BeginCompressedBlock(TBlockFilter*& sub)
{
    auto* block = static_cast<TBinaryFilter*>(sub);
    block->m_compressedContent = std::make_unique<TQuorMemoryStream>(65536);
    if (m_mode != bfmWrite && m_ioState == iosOk && block->GetIOState() == iosOk)
        block->DecompressBlock(*block->m_compressedContent);
    // Inflating has moved the position to the end, and the nested filter reads from the start.
    block->m_compressedContent->seek(0);
    TBinaryFilter* nested = block->NewNestedFilter(block->m_compressedContent.get(),
                                                   quint16(block->GetFlags() | bffNoCompression));
    // The nested filter takes over the outcome, because DoIOBO looks at its state to decide
    // whether the object can be read. Empty content is reported as iosEndOfBlock, as for an empty
    // plain block.
    if (block->GetIOState() >= iosError)
        nested->ResetIOState(block->GetIOState());
    else if (m_mode != bfmWrite && nested->m_blockSize == 0)
        nested->ResetIOState(iosEndOfBlock);
    nested->m_feedsDeflate = m_mode == bfmWrite;
    block->m_nested = nested;
    sub = nested;
}

// Undoes BeginCompressedBlock: on writing the collected content is compressed into the block, then
// count, messages and errors move to the block's filter. The caller gets that filter back in sub
// and still has to close it with EndSubBlock.
void TBinaryFilter::EndCompressedBlock(TBlockFilter*& sub)
{
    auto* nested = static_cast<TBinaryFilter*>(sub);
    auto* block = static_cast<TBinaryFilter*>(nested->GetParentFilter());
    // After an error nothing more is written.
    if (m_mode == bfmWrite && m_ioState == iosOk && block->GetIOState() < iosError &&
        nested->GetIOState() < iosError)
        block->CompressBlock();
    sub = block;
    block->AddCount(nested->GetOwnCount());
    if (TBlockMsgs* theirs = nested->ExistingMessages(); theirs && theirs != block->GetMessages())
        block->GetMessages()->Append(theirs);
    // The block keeps its own state if that has the higher value.
    if (nested->GetIOState() >= iosError && nested->GetIOState() > block->GetIOState()) {
        block->SetIOState(nested->GetIOState());
        internal::TraceBuilt(0x2002, [&] {
            QString context;
            block->GetContext(context);
            return QStringLiteral("BBF32::EndCompressedBlock - FAILED context(%1)").arg(context);
        });
    }
    // The nested filter works on m_compressedContent, so it must be deleted before that stream is.
    delete nested;
    block->m_nested = nullptr;
    block->m_compressedContent.reset();
}

// Writes the uncompressed length and then one zlib stream, the order in which DecompressBlock
// reads them. Both ways of deflating have to keep it.
void TBinaryFilter::CompressBlock()
{
    TQuorMemoryStream& content = *m_compressedContent;
    const qint64 sourceLength = content.size();
    if (m_nested && m_nested->m_deflate) {
        // Most of the content is deflated already: the rest, then the whole stream.
        TBinaryFilter& writer = *m_nested;
        std::vector<TBackgroundDeflate::TOutput> deflated;
        // Only the part not fed yet is passed: of 300000 bytes with 262144 fed, the last 37856.
        // This comes before the length is written, so a failure here leaves nothing of the content
        // in the block.
        const bool ok = writer.m_deflate->Finish(content.Memory() + writer.m_deflateFed,
                                                 sourceLength - writer.m_deflateFed, deflated);
        writer.m_deflate.reset();
        if (!ok) {
            CompressionFailed();
            return;
        }
        quint32 length = quint32(sourceLength);
        DoIOUInt32(u"Size", length);
        for (const TBackgroundDeflate::TOutput& piece : deflated)
            WriteStream(piece.bytes.get(), qint64(piece.size));
        return;
    }
    // compress2 at level 1 (zlib's defaults otherwise), with the output taken
    // in pieces straight into the stream: the same bytes, without a cleared
    // buffer of compressBound bytes and a second copy of them.
    z_stream zs{};
    if (deflateInit(&zs, 1) != Z_OK) {
        CompressionFailed();
        return;
    }
    // Frees zlib's state on whichever path the method is left.
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&zs, deflateEnd);
    quint32 length = quint32(sourceLength);
    DoIOUInt32(u"Size", length);
    const Bytef* next = reinterpret_cast<const Bytef*>(content.Memory());
    qint64 left = sourceLength;
    std::array<Bytef, 65536> chunk;
    int rc = Z_OK;
    while (rc == Z_OK && m_ioState < iosError) {
        // New input is given only when the last portion is used up. The portions are limited
        // because avail_in is a uInt while the content length has 64 bits.
        if (zs.avail_in == 0 && left > 0) {
            const uInt n = uInt(qMin<qint64>(left, std::numeric_limits<uInt>::max()));
            zs.next_in = const_cast<Bytef*>(next);
            zs.avail_in = n;
            next += n;
            left -= n;
        }
        zs.next_out = chunk.data();
        zs.avail_out = uInt(chunk.size());
        // Z_FINISH may only be used once the last input has been handed over. deflate then gives
        // Z_OK as long as output is pending and Z_STREAM_END when all of it is out, which ends the
        // loop.
        rc = deflate(&zs, left > 0 ? Z_NO_FLUSH : Z_FINISH);
        const qint64 produced = qint64(chunk.size() - zs.avail_out);
        if (produced > 0)
            WriteStream(chunk.data(), produced);
    }
    // If writing failed, the state already holds an error and is not reported again as a
    // compression failure.
    if (rc != Z_STREAM_END && m_ioState < iosError)
        CompressionFailed();
}

void TBinaryFilter::CompressionFailed()
{
    internal::Trace(0x102, QStringLiteral("TBinaryFilter end up compression of block failed, not all given "
                                          "bytes compressed!"));
    SetIOState(iosError);
}

// Reads the stated length and the compressed rest of the block, and inflates that into target.
// Success needs a complete zlib stream of exactly the stated length.
void TBinaryFilter::DecompressBlock(TQuorMemoryStream& target)
{
    quint32 length = 0;
    DoIOUInt32(u"Size", length);
    if (m_ioState >= iosError)
        return;
    // Checked before the compressed bytes are read or anything is inflated, so a header cannot
    // demand more than MaxUncompressedSize.
    if (length > MaxUncompressedSize) {
        SetIOState(iosBlockTooBig);
        internal::TraceBuilt(0x102, [&] {
            return QStringLiteral("%1::DecompressBlock Error: stated size %2 above the limit (Near "
                                  "Object \"%3\")")
                .arg(QLatin1String(LogName()))
                .arg(length)
                .arg(NameText(GetBlockName()));
        });
        return;
    }
    // What the block holds behind the length field: with a block size of 100 and four bytes read,
    // 96.
    const qint64 compressedLength = m_blockSize - (m_stream->pos() - m_blockStart);
    QByteArray compressed(qMax<qint64>(compressedLength, 0), Qt::Uninitialized);
    if (compressedLength > 0)
        ReadStream(compressed.data(), compressedLength);
    if (m_ioState >= iosError)
        return;

    // Inflate in pieces: the output never grows past the stated size, whatever
    // the compressed bytes claim.
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        SetIOState(iosError);
        return;
    }
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&zs, inflateEnd);
    zs.next_in = reinterpret_cast<Bytef*>(compressed.data());
    zs.avail_in = uInt(compressed.size());
    std::array<Bytef, 65536> chunk;
    qint64 produced = 0;
    int rc = Z_OK;
    // Runs until the stream ends or zlib reports an error. With input cut short, inflate can make
    // no more progress and returns Z_BUF_ERROR, so the loop ends there too.
    while (rc == Z_OK) {
        zs.next_out = chunk.data();
        zs.avail_out = uInt(chunk.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        const qint64 n = qint64(chunk.size() - zs.avail_out);
        if (produced + n > qint64(length)) {
            rc = Z_DATA_ERROR;
            break;
        }
        if (n > 0)
            target.write(reinterpret_cast<const char*>(chunk.data()), n);
        produced += n;
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            break;
    }
    // Both conditions are needed: a stream can be complete and still give fewer bytes than stated.
    if (rc != Z_STREAM_END || produced != qint64(length)) {
        SetIOState(iosError);
        internal::TraceBuilt(0x102, [&] {
            return QStringLiteral("%1::DecompressBlock Error: compressed content does not give the "
                                  "stated %2 bytes (Near Object \"%3\")")
                .arg(QLatin1String(LogName()))
                .arg(length)
                .arg(NameText(GetBlockName()));
        });
        // Drops what was inflated so far, so that no partial content is left for the nested
        // filter.
        target.Clear();
    }
}

// ---- CRC ------------------------------------------------------------------------

quint32 TBinaryFilter::StreamCRC32(qint64 from, qint64 count)
{
    return CalcStreamRangeCRC32(m_stream, from, count);
}

// Compares the last four bytes, stored with the high byte first, with the CRC of all that lies
// between the current position and them: 96 bytes of a 100-byte stream read from its start. A
// stream with fewer than four bytes left fails.
bool TBinaryFilter::CheckStreamCRC()
{
    const qint64 size = m_stream->size();
    const qint64 from = m_stream->pos();
    bool ok = false;
    if (size - from >= 4) {
        uchar stored[4];
        m_stream->seek(size - 4);
        if (m_stream->read(reinterpret_cast<char*>(stored), 4) == 4)
            ok = StreamCRC32(from, size - 4 - from) == GetBigEndian<quint32>(stored);
    }
    // Put back whatever the result, since the check is not meant to use up the data.
    m_stream->seek(from);
    if (!ok)
        SetIOState(iosCRCFailed);
    return ok;
}

void TBinaryFilter::AppendStreamCRC(qint64 from)
{
    // The CRC is of the bytes read back: a device that cannot give them back
    // would get the CRC of nothing, and its stream would fail every check.
    if (!m_stream->isReadable()) {
        internal::Trace(
            0x102, QStringLiteral("%1::AppendStreamCRC Error: the stream cannot be read back for its CRC")
                       .arg(QLatin1String(LogName())));
        SetIOState(iosError);
        return;
    }
    // Taken before the CRC is written, so that its four bytes are not part of what it covers.
    const qint64 size = m_stream->size();
    const quint32 crc = StreamCRC32(from, size - from);
    uchar bytes[4];
    PutBigEndian<quint32>(crc, bytes);
    // Calculating the CRC reads the stream and can move it, so the end is sought again before the
    // bytes are added.
    m_stream->seek(size);
    if (m_stream->write(reinterpret_cast<const char*>(bytes), 4) != 4)
        SetIOState(iosError);
}

} // namespace Bo_ns
