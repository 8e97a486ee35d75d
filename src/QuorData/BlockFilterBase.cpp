/*
 * Keeps the state that block filters share and supplies the steps that concrete filters build on.
 * A root filter is set up by Init and owns the streamed-cell set and the message list; a
 * sub-filter copies mode, flags, versions and count from its parent and uses the parent's set and
 * list. OpenStream provides the stream, and DoStreamHeader then transfers the header through the
 * virtual DoIO calls, so the derived format decides how the values are stored. Failures go through
 * SetIOState, which raises the state and adds a message with the block path. The tree passes at
 * the end walk objects with one filter instead of one per block.
 */
#include "BlockFilterBase.h"
#include "CachedCast.h"

#include "DataCoreRevision.h"

#include "BlockMsg.h"
#include "BlockValue.h"
#include "IBlockObject.h"
#include "IQuorProperty.h"
#include "OPMHub.h"
#include "PropertyObject.h"
#include "TQuorInfoFormatter.h"
#include "QuorDataTrace.h"
#include "StringUtils.h"
#include "TBAutoLock.h"
#include "TQuorExceptionStruct.h"
#include "TQuorSyncObject.h"

#include <QDateTime>
#include <QFile>

#include <atomic>
#include <chrono>
#include <cstring>

namespace Bo_ns {

namespace {
std::function<quint32()>& WriteClock()
{
    // Built at first use, so a clock can be set even while other static objects are still being
    // constructed.
    static std::function<quint32()> clock;
    return clock;
}
} // namespace

void TBlockFilterBase::SetWriteClock(std::function<quint32()> clock)
{
    WriteClock() = std::move(clock);
}

namespace {

// The stream header's file-kind code: at most four 8-bit characters, padded
// with zero bytes; the text read ends at the first zero.
class TFileIDValue final : public IBlockValue {
public:
    TFileIDValue(const char16_t* chars, int size) { SetChars(chars, size); }
    QString Text() const { return QString::fromLatin1(m_bytes, Size()); }
    // Compares without building a text: a stream that is not ours is refused
    // at its first four bytes.
    bool Is(const char16_t* chars, int size) const
    {
        // Equal sizes are required first, so a code that is only the beginning of the expected one
        // does not match. It also bounds the loop, as Size() is at most 4.
        if (Size() != size)
            return false;
        // The cast to quint8 matters where char is signed: byte 0xE9 would otherwise widen to
        // 0xFFE9 and never equal the character 0x00E9.
        for (int i = 0; i < size; ++i)
            if (char16_t(quint8(m_bytes[i])) != chars[i])
                return false;
        return true;
    }

    QString GetTypeName() const override { return QStringLiteral("FileID"); }
    void InitValue() override { std::memset(m_bytes, 0, sizeof m_bytes); }
    void ClearValue() override { std::memset(m_bytes, 0, sizeof m_bytes); }
    QString GetText(bool) override { return Text(); }
    bool SetText(const QString& text) override
    {
        // The result tells whether the kept text changed, not whether the argument differed:
        // setting "ABCDE" over "ABCD" keeps four characters and returns false.
        const QString before = Text();
        SetChars(reinterpret_cast<const char16_t*>(text.utf16()), int(qMin<qsizetype>(4, text.size())));
        return Text() != before;
    }
    bool IsEqual(const IBlockValue* other) const override
    {
        const auto* o = dynamic_cast<const TFileIDValue*>(other);
        // Comparing all four bytes is enough because every setter zeroes the array first, so equal
        // codes also have equal padding.
        return o && std::memcmp(o->m_bytes, m_bytes, sizeof m_bytes) == 0;
    }
    quint8* BeginIO(TBlockFilter* filter, bool, bool&, quint8* buffer, int) override
    {
        // When reading, the zeroed buffer is handed out for the filter to fill, and EndIO takes
        // the bytes over. When writing, it already holds the padded code.
        std::memset(buffer, 0, 4);
        if (filter->GetMode() == bfmWrite)
            std::memcpy(buffer, m_bytes, 4);
        return buffer;
    }
    void EndIO(TBlockFilter*, bool, bool, bool valid, quint8* bytes) override
    {
        if (!valid)
            return;
        // The text read ends at the first zero.
        const int size = int(strnlen(reinterpret_cast<const char*>(bytes), 4));
        // Cleared before the copy so that a shorter code leaves nothing of a longer one: "XY" read
        // over "ABCD" gives X, Y and two zero bytes.
        std::memset(m_bytes, 0, sizeof m_bytes);
        std::memcpy(m_bytes, bytes, size_t(size));
    }
    void OnFilterPass(TBlockFilter*) override {}
    int GetFixedSize(TBlockFilter*, bool) override { return 4; }
    bool IsBigSize() const override { return false; }

private:
    // Bounded by 4 because a code of four characters fills the array and has no terminating zero.
    int Size() const { return int(strnlen(m_bytes, 4)); }
    // As written: 8-bit characters (one beyond Latin-1 becomes '?'), zero-padded.
    void SetChars(const char16_t* chars, int size)
    {
        std::memset(m_bytes, 0, sizeof m_bytes);
        for (int i = 0; i < size && i < 4; ++i)
            m_bytes[i] = chars[i] < 256 ? char(chars[i]) : '?';
    }

    char m_bytes[4];
};

// One process-wide stamp throttles the progress callbacks of every filter;
// atomic only so that filters on two threads do not race on it.
std::atomic<qint64> g_nextProgressTick{0};

qint64 TickCountMs()
{
    using namespace std::chrono;
    // A steady clock, so a change of the system time can neither hold back progress reports nor
    // release a burst of them.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

TBlockFilterBase::TBlockFilterBase(QIODevice* stream, quint32 flags, const TBlockFilterVersion* version)
{
    Init(stream, flags, version);
}

TBlockFilterBase::TBlockFilterBase(const QString& fileName, quint32 flags, const TBlockFilterVersion* version)
{
    // Only the name is kept here. The file is opened by OpenStream, since the open mode depends on
    // m_mode, which Init leaves at bfmNone.
    Init(nullptr, flags, version);
    m_fileName = fileName;
}

TBlockFilterBase::TBlockFilterBase(TBlockFilter* parent)
    : m_version(parent->GetVersion()),
      m_count(parent->GetCount()),
      m_startCount(parent->GetCount()),
      m_showProgress(parent->GetShowProgress()),
      m_parent(parent),
      m_stream(parent->GetStream()),
      m_mode(parent->GetMode()),
      m_flags(parent->GetFlags()),
      m_depth(parent->GetDepth() + 1),
      m_progressInterval(parent->GetProgressInterval()),
      m_streamedCells(parent->GetStreamedCells())
{
    // The count is copied into both m_count and m_startCount, so GetOwnCount gives just what this
    // block added: starting at 10 and ending at 14 means 4 objects. m_ownCells stays empty, which
    // marks a filter that shares its parent's set.
    m_progressCallback = parent->GetProgressCallback(&m_progressUserData);
    if (m_mode != bfmWrite && m_stream)
        m_startPosition = m_stream->pos();
}

void TBlockFilterBase::DropOwnedMemory()
{
    m_messages.reset();
    m_ownStream.reset();
    m_ownCells.reset();
    m_currentValueName.clear();
}

void TBlockFilterBase::DropOwnedState()
{
    DropOwnedMemory();
    m_fileName.clear();
}

void TBlockFilterBase::RenewAsSubFilter(TBlockFilter* parent)
{
    // Has to come first: it zeroes m_startPosition, which the last step below sets again when
    // reading.
    ClearOwnState();
    m_version = parent->GetVersion();
    m_count = parent->GetCount();
    m_startCount = m_count;
    m_showProgress = parent->GetShowProgress();
    m_parent = parent;
    m_stream = parent->GetStream();
    m_mode = parent->GetMode();
    m_flags = parent->GetFlags();
    m_depth = parent->GetDepth() + 1;
    m_progressInterval = parent->GetProgressInterval();
    m_progressCallback = parent->GetProgressCallback(&m_progressUserData);
    m_streamedCells = parent->GetStreamedCells();
    m_parentMessages = nullptr; // asked of the parent with the first message
    if (m_mode != bfmWrite && m_stream)
        m_startPosition = m_stream->pos();
}

TBlockFilterBase::TBlockFilterBase(TBlockFilter* parent, QIODevice* stream, quint32 flags)
    : TBlockFilterBase(parent)
{
    m_stream = stream;
    m_flags = flags;
    // The delegated constructor may have taken the position in the parent's stream, which has no
    // meaning in this one.
    m_startPosition = 0;
}

TBlockFilterBase::~TBlockFilterBase()
{
    // Just a filter that ran Init has a set of its own, so the total is traced once and not for
    // each sub-filter. InfoFormatterReady is tested before QuorInfo() is called.
    if (m_ownCells && !m_ownCells->empty() && Quorinfo_ns::InfoFormatterReady &&
        (Quorinfo_ns::QuorInfo().MessageLevel() & 0xF) >= 6)
        internal::Trace(0x2005, QStringLiteral("TBlockFilter Streamed %1 Properties").arg(m_ownCells->size()));
}

void TBlockFilterBase::Release()
{
    // The filter must have been created with new, and nothing may use it after this call.
    delete this;
}

// Without a version the present m_version stays in force. The count and the file name are not
// touched either, which lets the file-name constructor set the name after this call.
void TBlockFilterBase::Init(QIODevice* stream, quint32 flags, const TBlockFilterVersion* version)
{
    m_messages.reset();
    m_ownStream.reset();
    m_stream = stream;
    m_parent = nullptr;
    m_blockName = nullptr;
    m_valueName = nullptr;
    m_currentObject = nullptr;
    m_ioState = iosOk;
    m_mode = bfmNone;
    m_depth = 0;
    m_listMode = 0;
    m_firstUse = 1;
    m_writeTime = 0;
    m_progressCallback = nullptr;
    m_progressUserData = nullptr;
    m_traceObjects = false;
    m_flags = flags;
    if (version)
        m_version = *version;
    // Replaces an earlier set with an empty one. m_streamedCells points into the optional's own
    // storage, so the filter must not move; its copy operations are deleted.
    m_ownCells.emplace();
    m_streamedCells = &*m_ownCells;
}

qint16 TBlockFilterBase::WriteStreamHeader(TBFName fileID)
{
    m_mode = bfmWrite;
    if (!(m_flags & bffNoStreamHeader)) {
        SetFileID(fileID);
        DoStreamHeader();
    }
    // The answer is the worst state among the messages, not m_ioState. With an empty list
    // GetStatusMsg adds an ok message and answers that.
    return GetStatusMsg()->GetIOState();
}

bool TBlockFilterBase::CheckNesting()
{
    // The root has depth 0 and each sub-filter one more, so a filter at MaxBlockNesting - 1 may
    // still open a block and one at MaxBlockNesting may not.
    if (m_depth < MaxBlockNesting)
        return true;
    // Traced only while no error is set, so the test has to stand before SetIOState below. Later
    // refusals during the same failed walk then add no further trace lines.
    if (m_ioState < iosError)
        internal::Trace(0x102, QStringLiteral("%1: blocks nested deeper than %2 levels (near block \"%3\")")
                                   .arg(GetFilterName())
                                   .arg(MaxBlockNesting)
                                   .arg(m_blockName ? QString::fromUtf16(m_blockName) : QString()));
    SetIOState(iosNestingTooDeep);
    return false;
}

void TBlockFilterBase::SetWideText(bool on)
{
    if (on)
        m_flags |= bffWideText;
    else
        m_flags &= ~quint32(bffWideText);
}

void TBlockFilterBase::BeginList()
{
    if (m_mode != bfmWrite)
        m_listMode = 1;
}

void TBlockFilterBase::GetContext(QString& text) const
{
    // Cleared before the parent is asked, since clearing later would wipe the outer levels. The
    // root's part comes first: block A holding block B with value x reads "A:B:x".
    text.clear();
    if (m_parent)
        m_parent->GetContext(text);
    // Appended in place: every message of a failed read asks for the context of
    // each level, and a temporary string per name doubled the allocations.
    AppendAlphaNumericW(text, m_blockName);
    text += u':';
    if (m_valueName)
        text += QStringView(m_valueName);
}

qint64 TBlockFilterBase::StreamSize()
{
    return m_stream->size();
}

void TBlockFilterBase::ReportProgress()
{
    if (!m_stream)
        return;
    if (m_progressCallback) {
        const qint64 now = TickCountMs();
        // The next report needs a strictly later tick: after one at 1000 with an interval of 200,
        // a call at 1200 is dropped and one at 1201 passes. A dropped call does not fall through
        // to the OPM display.
        if (now <= g_nextProgressTick.load(std::memory_order_relaxed))
            return;
        g_nextProgressTick.store(now + m_progressInterval, std::memory_order_relaxed);
        // While writing, the callback gets 0 as the total and the object count as progress; while
        // reading, it gets the stream size and the position.
        if (m_mode == bfmWrite)
            m_progressCallback(m_progressUserData, this, 0, GetCount());
        else
            m_progressCallback(m_progressUserData, this, StreamSize(), m_stream->pos());
        return;
    }
    if (m_showProgress && Quorinfo_ns::OPMIsAvailable()) {
        Quorinfo_ns::OPMSetTaskCount(uint32_t(StreamSize()));
        Quorinfo_ns::OPMSetPosition(uint32_t(m_stream->pos()));
    }
}

void TBlockFilterBase::SetProgressCallback(TBFProgressCallback callback, void* userData, quint32 intervalMs)
{
    m_progressCallback = callback;
    m_progressUserData = userData;
    m_progressInterval = intervalMs;
}

TBFProgressCallback TBlockFilterBase::GetProgressCallback(void** userData) const
{
    if (userData)
        *userData = m_progressUserData;
    return m_progressCallback;
}

qint64 TBlockFilterBase::FirstChildPosition() const
{
    const qint32 fixed = m_currentObject ? m_currentObject->GetFixedBlockSize() : -1;
    return m_startPosition + GetBlockHeaderSize(fixed);
}

bool TBlockFilterBase::FindBlock(quint32 id)
{
    if (!m_stream)
        return false;
    const qint64 firstChild = FirstChildPosition();
    // GetBlockSize answers -1 in this class, which makes the range empty and the result false. The
    // search works only for a format that overrides it.
    const qint64 end = firstChild + GetBlockSize();
    m_stream->seek(firstChild);
    quint32 previous = 0;
    bool first = true;
    while (m_stream->pos() < end) {
        const qint64 before = m_stream->pos();
        const quint32 peeked = PeekBlockID();
        // A repeated id ends the search. The flag first keeps the initial 0 in previous from
        // counting as a repeat when the first block's id is 0.
        if (!first && peeked == previous)
            break;
        if (peeked == id)
            return true;
        SkipBlock(peeked, false);
        // A block that cannot be skipped would keep the search in place forever.
        if (m_stream->pos() <= before)
            break;
        previous = peeked;
        first = false;
    }
    // A failed search leaves the stream at the first child, so the caller can go on reading the
    // children in order.
    m_stream->seek(firstChild);
    return false;
}

TBlockMsg* TBlockFilterBase::GetStatusMsg()
{
    TBlockMsgs* list = GetMessages();
    if (list->Size() == 0) {
        // An empty list gets an ok entry, so asking for the status changes the list, which
        // sub-filters share with the root.
        auto* ok = static_cast<TBlockMsg*>(list->InsertNew(BO_END_POS));
        ok->SetIOState(iosOk);
        ok->SetText(GetIOStateText(iosOk));
        return ok;
    }
    TBlockMsg* worst = nullptr;
    for (quint32 i = 0; i < list->Size(); ++i) {
        TBlockMsg* m = (*list)[i];
        // The strict comparison keeps the earliest of equally bad messages: with states 10, 50 and
        // 50 the second one is answered.
        if (m && (!worst || m->GetIOState() > worst->GetIOState()))
            worst = m;
    }
    return worst;
}

TBlockMsgs* TBlockFilterBase::GetMessages()
{
    if (TBlockMsgs* list = ExistingMessages())
        return list;
    // The call climbs to the root, and each sub-filter on the way remembers the list it gets, so
    // the climb is made once.
    if (m_parent)
        return m_parentMessages = m_parent->GetMessages();
    // A root filter's list, made when first asked for: most reads and writes
    // never add a message, and a failed one adds few.
    m_messages = std::make_unique<TBlockMsgs>(nullptr, 0, u"BlockMsg", 0);
    return m_messages.get();
}

void TBlockFilterBase::AppendMessagesText(QString& text)
{
    TBlockMsgs* list = GetMessages();
    if (!list || list->Size() == 0) {
        text += QStringLiteral("\nNO messages from blockfilter.");
        return;
    }
    for (quint32 i = 0; i < list->Size(); ++i) {
        // Numbers follow the position in the list, so a null entry leaves a gap: 1 is then
        // followed by 3.
        if (TBlockMsg* m = (*list)[i])
            text += QStringLiteral("\n%1 - %2").arg(i + 1).arg(m->GetText());
    }
}

bool TBlockFilterBase::IsFileVersionBelow(qint64 version) const
{
    // A ReadFileVersion of 0 means that no version is known, and all these tests then answer
    // false. So "not below" is not the same as "at least". Bit 0x40 is ignored on both sides:
    // 0x10140 and 0x10100 count as equal.
    return m_version.ReadFileVersion != 0 &&
           ComparableVersion(m_version.ReadFileVersion) < ComparableVersion(quint64(version));
}

bool TBlockFilterBase::IsFileVersionAbove(qint64 version) const
{
    return m_version.ReadFileVersion != 0 &&
           ComparableVersion(m_version.ReadFileVersion) > ComparableVersion(quint64(version));
}

bool TBlockFilterBase::IsFileVersionEqual(qint64 version) const
{
    return m_version.ReadFileVersion != 0 &&
           ComparableVersion(m_version.ReadFileVersion) == ComparableVersion(quint64(version));
}

bool TBlockFilterBase::IsFileVersionAtLeast(qint64 version) const
{
    return m_version.ReadFileVersion != 0 &&
           ComparableVersion(m_version.ReadFileVersion) >= ComparableVersion(quint64(version));
}

bool TBlockFilterBase::IsFileVersionInRange(qint64 low, qint64 high) const
{
    // The lower bound belongs to the range and the upper does not, so ranges that share a bound do
    // not overlap.
    const quint64 v = ComparableVersion(m_version.ReadFileVersion);
    return m_version.ReadFileVersion != 0 && v >= ComparableVersion(quint64(low)) &&
           v < ComparableVersion(quint64(high));
}

void TBlockFilterBase::DumpStream(const QString& fileName)
{
    if (!m_stream) {
        internal::Trace(0x103, QStringLiteral("TBlockFilterBase::DumpStream : got invalid Stream, could not write to "
                                              "file(%1)")
                                   .arg(fileName));
        return;
    }
    const qint64 size = m_stream->size();
    const qint64 pos = m_stream->pos();
    QFile file(fileName);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (ok && m_stream->seek(0)) {
        qint64 left = size;
        char chunk[65536];
        while (ok && left > 0) {
            const qint64 n = m_stream->read(chunk, qMin<qint64>(left, sizeof chunk));
            // A read that gives nothing, or a short write, ends the copy and counts as a failure.
            ok = n > 0 && file.write(chunk, n) == n;
            left -= qMax<qint64>(n, 0);
        }
    } else {
        ok = false;
    }
    // The position is put back after success and failure alike, so a dump can be taken in the
    // middle of a transfer.
    m_stream->seek(pos);
    if (!ok) {
        internal::Trace(0x102, QStringLiteral("TBlockFilterBase::DumpStream to file(%1), failed").arg(fileName));
        return;
    }
    internal::Trace(0x105, QStringLiteral("TBlockFilterBase::DumpStream to file(%1), size(%2) bytes-writen(%3)")
                               .arg(fileName)
                               .arg(size)
                               .arg(size - pos));
}

void TBlockFilterBase::DoStreamHeader()
{
    if (m_flags & bffNoStreamHeader) {
        m_version.ReadFileVersion = 0;
        m_version.ReadLowestSoftwareVersion = 0;
        m_version.ReadLowestFirmwareVersion = 0;
        return;
    }
    m_inStreamHeader = true;
    // Clears the flag on every way out, including the early return for a wrong file kind.
    struct TEndOfHeader
    {
        bool& flag;
        ~TEndOfHeader() { flag = false; }
    } endOfHeader{m_inStreamHeader};
    // The header is always stored with 8-bit text.
    const bool wide = (m_flags & bffWideText) != 0;
    if (wide)
        SetWideText(false);
    const bool reading = m_mode != bfmWrite;

    // Starts with the expected code: a write sends it, and a read replaces it with the stream's
    // code, which is then compared. On a mismatch no further header field is read.
    TFileIDValue fileID(m_fileID, m_fileIDSize);
    DoIOValue(u"FileID", &fileID);
    if (reading && !fileID.Is(m_fileID, m_fileIDSize)) {
        SetIOState(iosWrongFileID);
        if (wide)
            SetWideText(true);
        return;
    }

    // A read fills the separate Read fields, so the program's own versions stay available for the
    // comparisons below.
    DoIOUInt32(u"FileVersion", reading ? m_version.ReadFileVersion : m_version.FileVersion);
    ResetIOState(iosOk);
    // With bffKeepWriteTime the value from SetWriteTime is written instead. When reading, the time
    // set here is just a starting value for the transfer that follows.
    if (!(m_flags & bffKeepWriteTime))
        m_writeTime = WriteClock() ? WriteClock()() : quint32(QDateTime::currentSecsSinceEpoch());
    DoIOUInt32(u"WriteTime", m_writeTime);
    DoIOUInt32(u"LowestSoftwareVersion",
               reading ? m_version.ReadLowestSoftwareVersion : m_version.LowestSoftwareVersion);
    DoIOUInt32(u"LowestFirmwareVersion",
               reading ? m_version.ReadLowestFirmwareVersion : m_version.LowestFirmwareVersion);

    if (reading && IsServerRevision() && m_ioState < iosError) {
        // A preview build (minor byte 0x63 and up) reads only its own version's streams; the
        // version tests below still run, so a stream too new for this build says so.
        if (((m_version.ReadFileVersion >> 8) & 0xFF) >= 0x63 && m_version.ReadFileVersion != m_version.FileVersion &&
            !(m_flags & bffOtherPreview))
            SetIOState(iosPreviewVersion);
    }
    if (reading && (m_ioState < iosError || m_ioState == iosPreviewVersion)) {
        // Tested first, so a stream that fails both tests reports that the software is too old.
        // For example, a required 0x300 against an own FileVersion of 0x200 ends here.
        if (ComparableVersion(m_version.ReadLowestSoftwareVersion) > ComparableVersion(m_version.FileVersion))
            SetIOState(iosSoftwareTooOld);
        else if (ComparableVersion(m_version.ReadFileVersion) < ComparableVersion(m_version.LowestFileVersion))
            SetIOState(iosFileTooOld);
    }
    // Reaching the end of the block within the header is no failure, and the state must not carry
    // over into the reading of the content.
    if (m_ioState == iosEndOfBlock)
        ResetIOState(iosOk);
    if (wide)
        SetWideText(true);
}

void TBlockFilterBase::AddMessage(qint16 code, const QString& details)
{
    TBlockMsgs* list = GetMessages();
    if (!list)
        return;
    auto* msg = static_cast<TBlockMsg*>(list->InsertNew(BO_END_POS));
    if (!msg)
        return;
    QString context;
    // Put into text at once, because the block and value names are bare pointers that change as
    // the walk goes on.
    GetContext(context);
    msg->SetIOState(IOStateNumber(code));
    msg->SetContext(context);
    msg->SetText(GetIOStateText(code));
    if (IsServerRevision())
        msg->SetDetails(details);
}

bool TBlockFilterBase::OpenStream()
{
    // A stream that is already set takes precedence over the file name. m_mode must be set before
    // this call: writing truncates an existing file, while any other mode opens it for reading
    // only.
    if (!m_fileName.isEmpty() && !m_stream) {
        m_ownStream = std::make_unique<QFile>(m_fileName);
        // A writer reads its own bytes back for the CRC.
        const QIODevice::OpenMode mode = m_mode == bfmWrite ? QIODevice::ReadWrite | QIODevice::Truncate
                                                            : QIODevice::ReadOnly;
        if (!m_ownStream->open(mode)) {
            internal::Trace(0x102, QStringLiteral("TBlockFilterBase::OpenStream failed for file(%1): %2")
                                       .arg(m_fileName, m_ownStream->errorString()));
            m_ownStream.reset();
            return false;
        }
        m_stream = m_ownStream.get();
    }
    if (m_stream && !(m_flags & bffNoRewind))
        m_stream->seek(0);
    return m_stream != nullptr;
}

void TBlockFilterBase::CloseStream()
{
    // Closes only a file that OpenStream opened; a stream given by the caller is left alone. With
    // m_stream back at null, OpenStream can open the file again by its name.
    if (m_ownStream && !(m_flags & bffKeepStream)) {
        m_ownStream.reset();
        m_stream = nullptr;
    }
}

void TBlockFilterBase::SetFileID(TBFName fileID)
{
    // Takes at most four characters and stops at a zero; null gives an empty code. Characters left
    // from a longer code do no harm, as m_fileIDSize bounds each use.
    m_fileIDSize = 0;
    for (; fileID && m_fileIDSize < 4 && fileID[m_fileIDSize]; ++m_fileIDSize)
        m_fileID[m_fileIDSize] = fileID[m_fileIDSize];
}

void TBlockFilterBase::WalkLockedTree(IBlockObject* object, const char* site, const char* function, int line)
{
    if (!object)
        return;
    // Lives until the function ends, so the lock is held for the whole walk and let go as well
    // when a fault is passed on.
    Quorutil_ns::TBAutoLock lock(object->GetBlockLock(), m_mode != bfmWrite, site);
    GuardedWalk(object, site, function, line);
}

// The object must not be null; WalkLockedTree tests this before it calls.
void TBlockFilterBase::GuardedWalk(IBlockObject* object, const char* site, const char* function, int line)
{
    QuorGuardedCall(site, function, line, "BO->DoIOObject(this)", [&] { return object->DoIOObject(this); });
}

IQuorClass* TBlockFilterBase::WalkPropertyObject(IQuorProperty* property)
{
    IQuorClass* object = GetPropertyObject(property);
    if (auto* block = CachedCast<IBlockObject>(object)) {
        // The local string keeps the UTF-16 pointer valid during the call, and target takes any
        // change DoIONamedBO makes to its reference argument. The call is virtual, so the derived
        // pass decides whether to descend.
        const QString name = property->GetName();
        IBlockObject* target = block;
        DoIONamedBO(reinterpret_cast<const char16_t*>(name.utf16()), target, 0);
        return nullptr;
    }
    return object;
}

qint32 TBlockFilterBase::EndPassSubBlock(TBlockFilter*& sub)
{
    if (sub && sub != this) {
        // Sub-filters normally share this filter's list, and appending that to itself would double
        // the messages. Only a list of the sub-filter's own is taken over.
        if (TBlockMsgs* theirs = sub->GetMessages(); theirs && theirs != GetMessages())
            GetMessages()->Append(theirs);
        // States up to 98 stay with the sub-filter; from 99 on they are raised here as well.
        if (sub->GetIOState() > 98)
            SetIOState(sub->GetIOState());
    }
    // The caller goes on with this filter for the next block. The sub-filter is not released here.
    sub = this;
    return -1;
}

} // namespace Bo_ns
