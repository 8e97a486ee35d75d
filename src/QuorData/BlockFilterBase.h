#pragma once
// The common part of every block filter: stream, flags, mode, IO state and
// messages, version record and stream header, nesting through sub-filters,
// object counting, progress and version tests.
//
// Threads: a filter tree is used by one thread at a time.

#include "BlockFilter.h"
#include "DataCoreRevision.h"

#include <QString>

#include <functional>

#include <memory>
#include <optional>

class QFile;

namespace Bo_ns {

class IQuorClass;
class TItemIDConverter;
class TQuorPropertyInfoTypesEx;
class tstor;

class TBlockFilterBase : public TBlockFilter {
public:
    TBlockFilterBase(QIODevice* stream, quint32 flags, const TBlockFilterVersion* version);
    TBlockFilterBase(const QString& fileName, quint32 flags, const TBlockFilterVersion* version);
    // A sub-filter for one block of the parent.
    explicit TBlockFilterBase(TBlockFilter* parent);
    // A sub-filter over another stream (the content of a compressed block).
    TBlockFilterBase(TBlockFilter* parent, QIODevice* stream, quint32 flags);
    ~TBlockFilterBase() override;

    TBlockFilterBase(const TBlockFilterBase&) = delete;
    TBlockFilterBase& operator=(const TBlockFilterBase&) = delete;

    // Server revision: the name of the property being read or written, empty
    // outside a property visit.
    QString GetCurrentValueName() const { return m_currentValueName; }

    void Release() override;
    QString GetFilterName() const override { return QStringLiteral("TBlockFilterBase"); }
    quint32 GetFilterKind() const override { return m_filterKind; }
    void Init(QIODevice* stream, quint32 flags, const TBlockFilterVersion* version) override;
    qint16 Read(TBFName, IBlockObject*) override { return m_ioState; }
    qint16 Write(TBFName, IBlockObject*) override { return m_ioState; }
    qint16 WriteStreamHeader(TBFName fileID) override;
    QIODevice* GetStream() const override { return m_stream; }
    quint32 GetMode() const override { return m_mode; }
    qint16 GetIOState() const override { return m_ioState; }
    using TBlockFilter::SetIOState;
    // Final and inline: the block formats set a state at the end of every
    // block, and most states add no message.
    void SetIOState(qint16 code, const QString& details) final
    {
        if (IsServerRevision() ? ServerIOStateNumber(code) > ServerIOStateNumber(m_ioState)
                               : code > m_ioState)
            m_ioState = code;
        if (code >= iosWarning)
            AddMessage(code, details);
    }
    quint32 GetFlags() const override { return m_flags; }
    void SetWideText(bool on) override;
    TStreamedCells* GetStreamedCells() override { return m_streamedCells; }
    TBlockFilter* GetParentFilter() const override { return m_parent; }

    qint16 DoIOValue(TBFName, IBlockValue*, const void* = nullptr) override { return m_ioState; }
    qint16 DoIOUInt8(TBFName, quint8&) override { return m_ioState; }
    qint16 DoIOUInt16(TBFName, quint16&) override { return m_ioState; }
    qint16 DoIOUInt32(TBFName, quint32&) override { return m_ioState; }
    qint16 DoIOInt8(TBFName, qint8&) override { return m_ioState; }
    qint16 DoIOWChar(TBFName, char16_t&) override { return m_ioState; }
    qint16 DoIOInt16(TBFName, qint16&) override { return m_ioState; }
    qint16 DoIOInt32(TBFName, qint32&) override { return m_ioState; }
    qint16 DoIOInt64(TBFName, qint64&) override { return m_ioState; }
    qint16 DoIODouble(TBFName, double&) override { return m_ioState; }
    qint16 DoIOBool(TBFName, bool&) override { return m_ioState; }
    qint16 DoIOStream(TBFName, QIODevice*) override { return m_ioState; }
    qint16 DoIONamedBO(TBFName, IBlockObject*&, quint32) override { return m_ioState; }
    // Property streaming: each property by its storage, a member shared by
    // several bit fields and an object reached twice are streamed once.
    qint16 DoIOProperties(IQuorPropertyManager* owner) override;
    qint16 DoIOProperty(IQuorProperty* property) override;
    // What a property's transfer asks of its description, taken from it once per property.
    struct TPropertyParts
    {
        const TQuorPropertyInfoTypesEx* description = nullptr;
        const tstor* storage = nullptr;
        TItemIDConverter* converter = nullptr;
        quint16 type = 0;  // the declared value type, VT_EMPTY without a type descriptor
        quint8 kind = 0;   // the storage kind, tsLocal without a storage descriptor
    };
    static TPropertyParts PartsOf(IQuorProperty* property);
    qint16 DoIOPropertyValue(IQuorProperty* property, const TPropertyParts& parts, TQuorPropertyData& cell);
    qint16 DoIOPropertyObject(IQuorProperty* property, const TPropertyParts& parts, TQuorPropertyData& value);
    // Conversions of old data around a transfer: before writing, after reading. Reading asks
    // the description again, after the property reloaded its value.
    void BeforeIOProperty(const TPropertyParts& parts, TQuorPropertyData& cell);
    void AfterIOProperty(IQuorProperty* property, TQuorPropertyData& cell);
    // A cell of a converted type as the other side of the conversion holds it.
    void ConvertCell(const TPropertyParts& parts, TQuorPropertyData& cell);

    void BeginSubBlock(TBlockFilter*&, TBFName, quint32&, quint32&, bool, qint32, bool) override {}
    qint32 EndSubBlock(TBlockFilter*&, quint32) override { return -1; }
    qint64 GetBlockSize() const override { return -1; }
    void BeginList() override;
    void GetContext(QString& text) const override;
    void ReportProgress() override;
    void SetProgressCallback(TBFProgressCallback callback, void* userData, quint32 intervalMs) override;
    quint32 PeekBlockID() override { return 0; }
    void SkipBlock(quint32, bool) override {}
    qint32 GetBlockHeaderSize(qint32) const override { return -1; }
    bool FindBlock(quint32 id) override;
    // Where the current block's first child block starts: after the block's
    // header, as the format lays it out.
    virtual qint64 FirstChildPosition() const;
    TBlockMsg* GetStatusMsg() override;
    TBlockMsgs* GetMessages() override;
    // The list this filter already knows of, without making one: a block's
    // end hands on its sub-filter's messages only when it has any.
    TBlockMsgs* ExistingMessages() const { return m_messages ? m_messages.get() : m_parentMessages; }
    void AppendMessagesText(QString& text) override;
    void BeginCompressedBlock(TBlockFilter*&) override {}
    void EndCompressedBlock(TBlockFilter*&) override {}
    TBFProgressCallback GetProgressCallback(void** userData = nullptr) const override;
    quint32 GetProgressInterval() const override { return m_progressInterval; }
    quint32 AddCount(quint32 n) override { return m_count += n; }
    quint32 GetCount() const override { return m_count; }
    quint32 GetStartCount() const override { return m_startCount; }
    quint32 GetOwnCount() const override { return m_count > m_startCount ? m_count - m_startCount : 0; }
    void ResetCount() override { m_count = 0; }
    quint32 GetDepth() const override { return m_depth; }
    const TBlockFilterVersion& GetVersion() const override { return m_version; }
    void SetShowProgress(quint8 show) override { m_showProgress = show; }
    quint8 GetShowProgress() const override { return m_showProgress; }
    void SetTraceObjects(bool on) override { m_traceObjects = on; }
    bool GetTraceObjects() const override { return m_traceObjects; }
    bool GetCurrentBOStream(QIODevice*, quint32, bool) override { return false; }
    IBlockObject* GetCurrentObject() const override { return m_currentObject; }
    void SetCurrentObject(IBlockObject* object) override { m_currentObject = object; }
    void OnRelease() override {}
    void SetCacheIndex(qint32 index) override { m_cacheIndex = index; }
    qint32 GetCacheIndex() const override { return m_cacheIndex; }
    bool IsFileVersionBelow(qint64 version) const override;
    bool IsFileVersionAbove(qint64 version) const override;
    bool IsFileVersionEqual(qint64 version) const override;
    bool IsFileVersionAtLeast(qint64 version) const override;
    bool IsFileVersionInRange(qint64 low, qint64 high) const override;

    // Writes the whole stream to a file, for diagnosis.
    virtual void DumpStream(const QString& fileName);

    // The file-kind code written to and expected in the stream header.
    QString GetFileID() const { return QString::fromUtf16(m_fileID, m_fileIDSize); }
    quint32 GetWriteTime() const { return m_writeTime; }
    // The WriteTime to write with bffKeepWriteTime.
    void SetWriteTime(quint32 seconds) { m_writeTime = seconds; }
    // The clock that gives a stream header its WriteTime (seconds since 1970); tests hold it still
    // so that two writes of one tree give the same bytes. An empty function restores the system's.
    // Set it before any filter writes, not while one does.
    static void SetWriteClock(std::function<quint32()> clock);

protected:
    QString m_currentValueName;
    qint16 DoIOPropertyVisit(IQuorProperty* property);
    // Server program: a property's change handler hears of each value read from a stream, with
    // the reason PropertyReadReason and the property's type as its second value.
    void NotifyPropertyRead(IQuorProperty* property);

    // The size of the stream, for progress reports after every block.
    virtual qint64 StreamSize();
    // The stream header (file kind, versions, write time), or with
    // bffNoStreamHeader only the three read-version fields cleared.
    void DoStreamHeader();
    void AddMessage(qint16 code, const QString& details = QString());
    bool OpenStream();
    void CloseStream();
    void SetFileID(TBFName fileID);
    // The value name shown in the context while one value is transferred.
    void SetValueName(TBFName name) { m_valueName = name; }
    void SetBlockName(TBFName name) { m_blockName = name; }
    TBFName GetBlockName() const { return m_blockName; }
    // False, with iosNestingTooDeep set and traced, when a block below this
    // filter would nest deeper than MaxBlockNesting.
    bool CheckNesting();
    // Puts a sub-filter kept for reuse into the state the sub-filter
    // constructor gives, for a block of parent.
    void RenewAsSubFilter(TBlockFilter* parent);
    // The same for a parent known to be a filter of this class, with the
    // stream's position given (the caller may know it without a virtual call).
    // Inline with ClearOwnState: a renewal per block was five calls deep.
    void RenewAsSubFilterOf(TBlockFilterBase& parent, qint64 streamPos)
    {
        // The same as RenewAsSubFilter, with the parent's fields read directly:
        // a dozen virtual calls per block were a visible share of a read.
        ClearOwnState();
        m_version = parent.m_version;
        m_count = parent.m_count;
        m_startCount = m_count;
        m_showProgress = parent.m_showProgress;
        m_parent = &parent;
        m_stream = parent.m_stream;
        m_mode = parent.m_mode;
        m_flags = parent.m_flags;
        m_depth = parent.m_depth + 1;
        m_progressInterval = parent.m_progressInterval;
        m_progressCallback = parent.m_progressCallback;
        m_progressUserData = parent.m_progressUserData;
        m_streamedCells = parent.m_streamedCells;
        m_parentMessages = parent.ExistingMessages();
        if (m_mode != bfmWrite && m_stream)
            m_startPosition = streamPos;
    }
    // The members a renewed sub-filter does not take from its parent, back at
    // their defaults. What it owns, seldom anything, goes out of line.
    void ClearOwnState()
    {
        if (m_messages || m_ownStream || m_ownCells || !m_currentValueName.isNull() || !m_fileName.isNull())
            DropOwnedState();
        m_writeTime = 0;
        m_blockName = nullptr;
        m_valueName = nullptr;
        m_currentObject = nullptr;
        m_startPosition = 0;
        m_fileIDSize = 0;
        m_ioState = iosOk;
        m_firstUse = 1;
        m_listMode = 0;
        m_inStreamHeader = false;
    }
    // What ClearOwnState lets go: the memory below and the file name.
    void DropOwnedState();
    // Frees what a kept sub-filter owns, so that nothing of its last block
    // stays in memory until its next one.
    void DropOwnedMemory();
    // True while DoStreamHeader transfers the header's values.
    bool InStreamHeader() const { return m_inStreamHeader; }
    // Lets only the header's own checks put the state back.
    void ResetIOState(qint16 code) { m_ioState = code; }

    // Steps of the tree passes, which walk a whole tree with this one filter.
    // Walks the tree below object under its lock (a write lock when writing);
    // a fault inside is reported for function at site and line and passed on.
    void WalkLockedTree(IBlockObject* object, const char* site, const char* function, int line);
    // Walks the tree below object; a fault inside is reported as above.
    void GuardedWalk(IBlockObject* object, const char* site, const char* function, int line);
    // An object-valued property's object: a block object is walked as a named
    // block and null answered; any other object is answered for the pass's own check.
    IQuorClass* WalkPropertyObject(IQuorProperty* property);
    // A block's end in a pass: a foreign sub-filter's messages and errors become this filter's.
    qint32 EndPassSubBlock(TBlockFilter*& sub);

    std::unique_ptr<TBlockMsgs> m_messages;
    TBlockFilterVersion m_version;
    quint32 m_writeTime = 0;
    quint32 m_count = 0;
    quint32 m_startCount = 0;
    quint8 m_showProgress = 0;
    bool m_traceObjects = false;
    qint32 m_cacheIndex = -1;
    TBlockFilter* m_parent = nullptr;
    TBFName m_blockName = nullptr;
    TBFName m_valueName = nullptr;
    QString m_fileName;
    std::unique_ptr<QFile> m_ownStream;
    IBlockObject* m_currentObject = nullptr;
    QIODevice* m_stream = nullptr;
    qint64 m_startPosition = 0;
    // At most four characters, kept in place: a read that stops at the header
    // then allocates nothing for them.
    char16_t m_fileID[4] = {};
    quint8 m_fileIDSize = 0;
    qint16 m_ioState = iosOk;
    quint32 m_mode = bfmNone;
    quint32 m_flags = 0;
    quint8 m_firstUse = 1;
    quint32 m_depth = 0;
    quint8 m_listMode = 0;
    bool m_inStreamHeader = false;
    quint32 m_progressInterval = 0;
    TBFProgressCallback m_progressCallback = nullptr;
    void* m_progressUserData = nullptr;
    quint32 m_filterKind = bfkBase;
    // Held by the root filter, in place: an empty set costs no allocation, and
    // most passes stream no property. Sub-filters share the root's set.
    std::optional<TStreamedCells> m_ownCells;
    TStreamedCells* m_streamedCells = nullptr;
    // A sub-filter keeps its messages in its parent's list, which outlives it:
    // looked up once, not by a walk up the parents per block. A root filter
    // makes its own list with its first message.
    TBlockMsgs* m_parentMessages = nullptr;
};

// Strips a version of bit 0x40, which never takes part in a comparison.
inline quint64 ComparableVersion(quint64 v)
{
    return v & ~quint64(0x40);
}

} // namespace Bo_ns
