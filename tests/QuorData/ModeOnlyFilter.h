/*
 * Overrides the filter interface with fixed answers: I/O calls return 0 without moving data,
 * pointer getters return null, and the counters and sizes stay 0. Mode and flags alone come from
 * the constructor, and no method changes them afterwards. Code under test can therefore ask which
 * direction and options apply, but must bring its own bytes.
 */
#pragma once
// A block filter that only answers its mode and flags, so values can be moved
// through the byte transfer of a binary filter without a stream.
#include "BlockFilter.h"

class ModeOnlyFilter : public Bo_ns::TBlockFilter
{
public:
    using TBlockFilterVersion = Bo_ns::TBlockFilterVersion;
    using TBFName = Bo_ns::TBFName;
    using TBFProgressCallback = Bo_ns::TBFProgressCallback;
    using TStreamedCells = Bo_ns::TStreamedCells;
    using TBlockFilter = Bo_ns::TBlockFilter;
    using IBlockObject = Bo_ns::IBlockObject;
    using IBlockValue = Bo_ns::IBlockValue;
    using IQuorPropertyManager = Bo_ns::IQuorPropertyManager;
    using IQuorProperty = Bo_ns::IQuorProperty;
    using TBlockMsg = Bo_ns::TBlockMsg;
    using TBlockMsgs = Bo_ns::TBlockMsgs;

    // The mode picks the direction that the tested code sees, for instance reading or writing;
    // flags may be left out and are then 0.
    explicit ModeOnlyFilter(quint32 mode, quint32 flags = 0) : m_mode(mode), m_flags(flags) {}

    // Does not delete the filter, so its lifetime stays with whoever created it, and a local
    // variable will do.
    void Release() override {}
    QString GetFilterName() const override { return QString(); }
    quint32 GetFilterKind() const override { return 0; }
    void Init(QIODevice*, quint32, const TBlockFilterVersion*) override {}
    // Returns 0 without calling the object, so a nested object is neither read nor written through
    // this filter.
    qint16 Read(TBFName, IBlockObject*) override { return 0; }
    qint16 Write(TBFName, IBlockObject*) override { return 0; }
    qint16 WriteStreamHeader(TBFName) override { return 0; }
    // There is no stream behind the filter; code that fetches it and uses it unchecked cannot be
    // tested with this class.
    QIODevice* GetStream() const override { return nullptr; }
    quint32 GetMode() const override { return m_mode; }
    qint16 GetIOState() const override { return 0; }
    using TBlockFilter::SetIOState;
    // The state is dropped: GetIOState still answers 0 after an error was set, so a test cannot
    // detect a failure through it. The using-declaration above keeps the other overloads of the
    // base visible, which this override would otherwise hide.
    void SetIOState(qint16, const QString&) override {}
    quint32 GetFlags() const override { return m_flags; }
    void SetWideText(bool) override {}
    TStreamedCells* GetStreamedCells() override { return nullptr; }
    TBlockFilter* GetParentFilter() const override { return nullptr; }
    qint16 DoIOValue(TBFName, IBlockValue*, const void*) override { return 0; }
    // Here and in the typed calls below, the reference is left as it was: after a "read" the
    // caller still has its own earlier value.
    qint16 DoIOUInt8(TBFName, quint8&) override { return 0; }
    qint16 DoIOUInt16(TBFName, quint16&) override { return 0; }
    qint16 DoIOUInt32(TBFName, quint32&) override { return 0; }
    qint16 DoIOInt8(TBFName, qint8&) override { return 0; }
    qint16 DoIOWChar(TBFName, char16_t&) override { return 0; }
    qint16 DoIOInt16(TBFName, qint16&) override { return 0; }
    qint16 DoIOInt32(TBFName, qint32&) override { return 0; }
    qint16 DoIOInt64(TBFName, qint64&) override { return 0; }
    qint16 DoIODouble(TBFName, double&) override { return 0; }
    qint16 DoIOBool(TBFName, bool&) override { return 0; }
    qint16 DoIOStream(TBFName, QIODevice*) override { return 0; }
    // The object pointer is not replaced, so no object is created on reading.
    qint16 DoIONamedBO(TBFName, IBlockObject*&, quint32) override { return 0; }
    qint16 DoIOProperties(IQuorPropertyManager*) override { return 0; }
    qint16 DoIOProperty(IQuorProperty*) override { return 0; }
    // Leaves the filter pointer and both numbers untouched, so the caller goes on with the same
    // filter inside the sub-block.
    void BeginSubBlock(TBlockFilter*&, TBFName, quint32&, quint32&, bool, qint32, bool) override {}
    qint32 EndSubBlock(TBlockFilter*&, quint32) override { return 0; }
    qint64 GetBlockSize() const override { return 0; }
    void BeginList() override {}
    void GetContext(QString&) const override {}
    void ReportProgress() override {}
    void SetProgressCallback(TBFProgressCallback, void*, quint32) override {}
    // Together with FindBlock, which answers false, this makes the filter look as if no block
    // follows.
    quint32 PeekBlockID() override { return 0; }
    void SkipBlock(quint32, bool) override {}
    qint32 GetBlockHeaderSize(qint32) const override { return 0; }
    bool FindBlock(quint32) override { return false; }
    // Null, as is GetMessages, so callers must check before they add or read messages.
    TBlockMsg* GetStatusMsg() override { return nullptr; }
    TBlockMsgs* GetMessages() override { return nullptr; }
    void AppendMessagesText(QString&) override {}
    void BeginCompressedBlock(TBlockFilter*&) override {}
    void EndCompressedBlock(TBlockFilter*&) override {}
    // The out parameter is not written; a caller must initialize its variable itself.
    TBFProgressCallback GetProgressCallback(void**) const override { return nullptr; }
    quint32 GetProgressInterval() const override { return 0; }
    // The added amount is not kept, so GetCount stays 0 however often this is called.
    quint32 AddCount(quint32) override { return 0; }
    quint32 GetCount() const override { return 0; }
    quint32 GetStartCount() const override { return 0; }
    quint32 GetOwnCount() const override { return 0; }
    void ResetCount() override {}
    quint32 GetDepth() const override { return 0; }
    // The reference needs an object that outlives the call, hence the static. It is shared by all
    // instances of this class and holds the default version.
    const TBlockFilterVersion& GetVersion() const override { static TBlockFilterVersion v; return v; }
    void SetShowProgress(quint8) override {}
    quint8 GetShowProgress() const override { return 0; }
    void SetTraceObjects(bool) override {}
    bool GetTraceObjects() const override { return false; }
    bool GetCurrentBOStream(QIODevice*, quint32, bool) override { return false; }
    IBlockObject* GetCurrentObject() const override { return nullptr; }
    void SetCurrentObject(IBlockObject*) override {}
    void OnRelease() override {}
    void SetCacheIndex(qint32) override {}
    qint32 GetCacheIndex() const override { return 0; }
    // All five version questions answer no, even pairs of which one would normally be true, such
    // as below and at least. Code that branches on the file version takes its "no" path at each of
    // them.
    bool IsFileVersionBelow(qint64) const override { return false; }
    bool IsFileVersionAbove(qint64) const override { return false; }
    bool IsFileVersionEqual(qint64) const override { return false; }
    bool IsFileVersionAtLeast(qint64) const override { return false; }
    bool IsFileVersionInRange(qint64, qint64) const override { return false; }

private:
    quint32 m_mode;
    quint32 m_flags;
};
