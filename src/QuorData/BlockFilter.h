#pragma once
// The visitor through which every block object reads, writes and walks its
// content: one value at a time by name, one child object at a time as a block.

#include <QString>
#include <QtGlobal>

#include "FlatHashMap.h"
#include "StreamedCells.h"

#include <cstdint>
#include <set>

class QIODevice;

namespace Bo_ns {

class IBlockObject;
class IBlockValue;
class TBlockMsg;
template <class T, int ID_T, int Sorted> class TBOVector;
using TBlockMsgs = TBOVector<TBlockMsg, 0, 0>;

class IQuorPropertyManager;
class IQuorProperty;
class TQuorPropertyData;

// IO states: codes below iosError mean success; codes from iosWarning up are
// kept as block messages with their text.
enum TIOState : qint16
{
    iosOk = 0,
    iosIDMismatch = 1,
    iosEndOfBlock = 2,
    iosEndOfList = 3,
    iosWarning = 99,
    iosBlockTooShort = 100,
    iosBlockTooLong = 101,
    iosWrongType = 102,
    iosValidationFailed = 103,
    iosError = 999,
    iosSoftwareTooOld = 1000,
    iosFileTooOld = 1001,
    iosOverlapsBlockEnd = 1002,
    iosBlockTooBig = 1003,
    iosBadBlockHeader = 1004,
    iosNoXMLText = 1005,
    iosWrongFileID = 1006,
    iosCRCFailed = 1007,
    iosFileTooShort = 1008,
    iosHWDBIncompatible = 1009,
    iosHWDBDescriptionMissing = 1010,
    iosObjectRequired = 1011,
    // Blocks nested deeper than MaxBlockNesting: the stream is refused before the stack runs out.
    iosNestingTooDeep = 1012,
    // Only the server program's revision sets these two (a stream of another preview build; an
    // object class the stream names but the server does not carry).
    iosPreviewVersion = 1013,
    iosUnsupportedObject = 1014,
};

// The deepest nesting of blocks any filter reads or writes (sub-filter depth, counted from the
// root block at 1). A hostile stream of one self-containing block type would otherwise recurse
// until the stack overflows. (The XML filter fails earlier, when its 64 cached filters are taken.)
inline constexpr quint32 MaxBlockNesting = 256;

// The fixed text of an IO state; unknown codes give "(No error text.)".
QString GetIOStateText(int code);

// The states above are the same in both programs; the server program shows them under its own
// numbers (end of block and a missing element swap places, a preview refusal comes in at 1000 and
// pushes the higher ones up). A state's number is what block messages carry and what ranks the
// worst state of a filter.
qint16 ServerIOStateNumber(qint16 state);
// The number of a state in the running program's revision.
qint16 IOStateNumber(qint16 state);
// The text of a state number as the server program shows it.
QString GetServerIOStateText(int number);

// Flag bits of a filter; every sub-filter copies its parent's word.
enum TBlockFilterFlag : quint32
{
    bffNoStreamHeader = 0x0001,
    bffCRC = 0x0002,
    bffKeepStream = 0x0004,
    bffNoRewind = 0x0020,
    bffWideText = 0x0040,
    bffNoCompression = 0x0080,
    bffValuesOnly = 0x0800,
    bffKeepWriteTime = 0x2000,
    // Server program: accept a stream written by another preview build.
    bffOtherPreview = 0x00010000,
};

// The reason a change handler is given for a value read from a stream (server program).
inline constexpr int PropertyReadReason = 8;

// Codes answered by GetFilterKind.
enum TBlockFilterKind : quint32
{
    bfkBase = 1,
    bfkBinary = 2,
    bfkBigBinary = 3,
    bfkBinary32 = 4,
    bfkInit = 5,
    bfkXML = 6,
    bfkAnalyse = 8,
    bfkPass = 9,
    bfkRefSystem = 10,
};

// Modes of a filter: the tree passes use further values.
enum TBlockFilterMode : quint32
{
    bfmNone = 0,
    bfmRead = 1,
    bfmWrite = 2,
};

// The versions of one file kind. Version numbers compare as unsigned numbers
// with bit 0x40 cleared on both sides.
class TBlockFilterVersion
{
public:
    quint32 FileVersion = 0;
    quint32 LowestSoftwareVersion = 0;
    quint32 LowestFirmwareVersion = 0;
    quint32 LowestFileVersion = 0; // the lowest file version this program reads
    quint32 ReadFileVersion = 0;
    quint32 ReadLowestSoftwareVersion = 0;
    quint32 ReadLowestFirmwareVersion = 0;
    quint8 TraceObjects = 0; // copied with the record; asks for the per-object loading trace
};

// The global version records: all values 0 until the owner of a file kind sets them.
extern TBlockFilterVersion g_ProjectFileVersion;
extern TBlockFilterVersion g_UDPMsgVersion;
extern TBlockFilterVersion g_HWDBVersion;
extern TBlockFilterVersion g_InstallerDBVersion;

class TBlockFilter;
// Progress callback: (user data, filter, total, position).
using TBFProgressCallback = void (*)(void* userData, TBlockFilter* filter, qint64 total, qint64 position);

// Names (blocks and values) are static wide texts, never owned by the filter.
using TBFName = const char16_t*;

// Filters run on their caller's thread and are never shared between threads.
class TBlockFilter
{
public:
    virtual ~TBlockFilter() = default;
    virtual void Release() = 0;
    virtual QString GetFilterName() const = 0;
    virtual quint32 GetFilterKind() const = 0;
    virtual void Init(QIODevice* stream, quint32 flags, const TBlockFilterVersion* version) = 0;
    virtual qint16 Read(TBFName fileID, IBlockObject* object) = 0;
    virtual qint16 Write(TBFName fileID, IBlockObject* object) = 0;
    virtual qint16 WriteStreamHeader(TBFName fileID) = 0;
    virtual QIODevice* GetStream() const = 0;
    virtual quint32 GetMode() const = 0;
    virtual qint16 GetIOState() const = 0;
    // Keeps the worst state (ranked by its number in the running revision) and adds a block
    // message for a warning or an error; the server's messages carry the details.
    virtual void SetIOState(qint16 code, const QString& details) = 0;
    void SetIOState(qint16 code) { SetIOState(code, QString()); }
    virtual quint32 GetFlags() const = 0;
    virtual void SetWideText(bool on) = 0;
    virtual TStreamedCells* GetStreamedCells() = 0;
    virtual TBlockFilter* GetParentFilter() const = 0;

    // Value operations answer the IO state.
    virtual qint16 DoIOValue(TBFName name, IBlockValue* value, const void* cellKey = nullptr) = 0;
    virtual qint16 DoIOUInt8(TBFName name, quint8& value) = 0;
    virtual qint16 DoIOUInt16(TBFName name, quint16& value) = 0;
    virtual qint16 DoIOUInt32(TBFName name, quint32& value) = 0;
    virtual qint16 DoIOInt8(TBFName name, qint8& value) = 0;
    virtual qint16 DoIOWChar(TBFName name, char16_t& value) = 0;
    virtual qint16 DoIOInt16(TBFName name, qint16& value) = 0;
    virtual qint16 DoIOInt32(TBFName name, qint32& value) = 0;
    virtual qint16 DoIOInt64(TBFName name, qint64& value) = 0;
    virtual qint16 DoIODouble(TBFName name, double& value) = 0;
    virtual qint16 DoIOBool(TBFName name, bool& value) = 0;
    virtual qint16 DoIOStream(TBFName name, QIODevice* stream) = 0;
    virtual qint16 DoIONamedBO(TBFName name, IBlockObject*& object, quint32 id) = 0;
    virtual qint16 DoIOProperties(IQuorPropertyManager* owner) = 0;
    virtual qint16 DoIOProperty(IQuorProperty* property) = 0;

    // Block nesting: BeginSubBlock replaces `sub` by the block's own filter,
    // EndSubBlock merges it back, frees it and answers its block size.
    virtual void BeginSubBlock(TBlockFilter*& sub, TBFName name, quint32& id, quint32& options, bool idGiven,
                               qint32 fixedSize, bool large) = 0;
    virtual qint32 EndSubBlock(TBlockFilter*& sub, quint32 options) = 0;
    virtual qint64 GetBlockSize() const = 0;
    virtual void BeginList() = 0;
    virtual void GetContext(QString& text) const = 0;
    virtual void ReportProgress() = 0;
    virtual void SetProgressCallback(TBFProgressCallback callback, void* userData, quint32 intervalMs) = 0;
    virtual quint32 PeekBlockID() = 0;
    virtual void SkipBlock(quint32 id, bool flag) = 0;
    virtual qint32 GetBlockHeaderSize(qint32 fixedSize) const = 0;
    virtual bool FindBlock(quint32 id) = 0;
    virtual TBlockMsg* GetStatusMsg() = 0;
    virtual TBlockMsgs* GetMessages() = 0;
    virtual void AppendMessagesText(QString& text) = 0;
    virtual void BeginCompressedBlock(TBlockFilter*& sub) = 0;
    virtual void EndCompressedBlock(TBlockFilter*& sub) = 0;
    virtual TBFProgressCallback GetProgressCallback(void** userData = nullptr) const = 0;
    virtual quint32 GetProgressInterval() const = 0;
    virtual quint32 AddCount(quint32 n) = 0;
    virtual quint32 GetCount() const = 0;
    virtual quint32 GetStartCount() const = 0;
    virtual quint32 GetOwnCount() const = 0;
    virtual void ResetCount() = 0;
    virtual quint32 GetDepth() const = 0;
    virtual const TBlockFilterVersion& GetVersion() const = 0;
    virtual void SetShowProgress(quint8 show) = 0;
    virtual quint8 GetShowProgress() const = 0;
    // The per-object loading trace: off at construction and Init; read by DoAfterLoading.
    virtual void SetTraceObjects(bool on) = 0;
    virtual bool GetTraceObjects() const = 0;
    virtual bool GetCurrentBOStream(QIODevice* target, quint32 filterKind, bool withHeader) = 0;
    virtual IBlockObject* GetCurrentObject() const = 0;
    virtual void SetCurrentObject(IBlockObject* object) = 0;
    virtual void OnRelease() = 0;
    virtual void SetCacheIndex(qint32 index) = 0;
    virtual qint32 GetCacheIndex() const = 0;
    virtual bool IsFileVersionBelow(qint64 version) const = 0;
    virtual bool IsFileVersionAbove(qint64 version) const = 0;
    virtual bool IsFileVersionEqual(qint64 version) const = 0;
    virtual bool IsFileVersionAtLeast(qint64 version) const = 0;
    virtual bool IsFileVersionInRange(qint64 low, qint64 high) const = 0;
};

} // namespace Bo_ns
