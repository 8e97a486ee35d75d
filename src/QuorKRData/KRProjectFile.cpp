/*
 * Converts a project to the bytes of a project file and back, working in memory while the caller
 * does the disk access. Both directions look up the file kind in one table, run the block filter
 * with the same flags and version record, and keep the cell count of a pass in the project as the
 * reservation for the next one. Reading checks the trailing CRC first and then works on a copy
 * with a rewritten root ID, so the caller's bytes stay unchanged.
 */
#include "KRProjectFile.h"

#include "KRProject.h"

#include "BlockFilterBinary32.h"
#include "BlockMsg.h"
#include "ByteOrder.h"
#include "QuorMemoryStream.h"
#include "StreamCRC.h"

#include <QBuffer>

namespace Krd_ns {

using namespace Bo_ns;

// The two flags are independent: QP8A can be read but not written, while KV8 and MZ8 are refused
// both ways although FindKind still returns their rows.
const TProjectFileKind TKRProjectFile::Kinds[5] = {
    {KindDVB, u"DVB", ".dvb", true, true},
    {KindPMX, u"PMX", ".pmx", true, true},
    {KindQP8A, u"QP8A", ".qp8", true, false},
    {KindKV8, u"KV8", ".kv8", false, false},
    {KindMZ8, u"MZ8", ".mz8", false, false},
};

const TBlockFilterVersion& ProjectFileVersion()
{
    // The static initialiser runs once, so a FileVersion set later by the program is not
    // overwritten by the next call.
    static const bool filled = [] {
        g_ProjectFileVersion.FileVersion = TKRProjectFile::ProgramVersion;
        g_ProjectFileVersion.LowestSoftwareVersion = TKRProjectFile::LowestSoftwareVersion;
        g_ProjectFileVersion.LowestFirmwareVersion = TKRProjectFile::LowestFirmwareVersion;
        g_ProjectFileVersion.LowestFileVersion = TKRProjectFile::LowestFileVersion;
        return true;
    }();
    (void)filled;
    return g_ProjectFileVersion;
}

const TProjectFileKind* TKRProjectFile::FindKind(int kind)
{
    for (const TProjectFileKind& row : Kinds) {
        if (row.Kind == kind)
            return &row;
    }
    return nullptr;
}

const TProjectFileKind* TKRProjectFile::KindOfBytes(const QByteArray& bytes)
{
    if (bytes.size() < 4)
        return nullptr;
    for (const TProjectFileKind& row : Kinds) {
        // Padding makes the comparison four bytes long: "DVB" must be followed by a zero byte, so
        // a file that begins "DVBX" does not match.
        const QByteArray code = QString::fromUtf16(row.Code).toLatin1().leftJustified(4, '\0');
        if (bytes.left(4) == code)
            return &row;
    }
    return nullptr;
}

qint16 TKRProjectFile::Write(TKRProject& project, int kind, QByteArray& bytes)
{
    bytes.clear();
    const TProjectFileKind* row = FindKind(kind);
    if (!row || !row->Written)
        return iosWrongFileID;
    *project.GetIOPurpose() = ioPurposeProjectFile;
    TQuorMemoryStream stream(8192);
    qint16 status;
    {
        // The inner scope ends the filter before the stream's memory is copied out below.
        TBinaryFilter32 filter(&stream, FilterFlags, &ProjectFileVersion());
        TStreamedCells* cells = filter.GetStreamedCells();
        cells->reserve(project.StreamedCellsOfLastPass());
        status = filter.Write(row->Code, &project);
        project.StreamedCellsOfLastPass() = cells->size();
    }
    if (status < iosError)
        bytes = QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
    return status;
}

qint16 TKRProjectFile::Read(const QByteArray& bytes, TKRProject& project, int kind, TProjectReadReport* report,
                            const TOpenProgress& progress, bool showProgress)
{
    // A file too short for its header, the root block header and the CRC is
    // refused before anything is read from it.
    if (bytes.size() < StreamHeaderSize + RootHeaderSize + CRCSize)
        return iosFileTooShort;
    const TProjectFileKind* row = kind ? FindKind(kind) : KindOfBytes(bytes);
    // An unknown or unreadable kind gives the same status as a damaged file, so callers need no
    // separate case.
    if (!row || !row->Read)
        return iosCRCFailed;
    const qsizetype body = bytes.size() - CRCSize;
    QBuffer check;
    check.setData(bytes);
    check.open(QIODevice::ReadOnly);
    // The stored CRC is big-endian and covers everything before it: in a 1000-byte file, bytes 0
    // to 995 are summed and compared with bytes 996 to 999.
    if (CalcStreamRangeCRC32(&check, 0, body) != GetBigEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData()) + body))
        return iosCRCFailed;

    // The filter reads a block only under the ID of the object it reads into.
    QByteArray data = bytes;
    PutBigEndian<quint32>(project.GetID(), reinterpret_cast<uchar*>(data.data()) + StreamHeaderSize);
    QBuffer crc;
    crc.setData(data);
    crc.open(QIODevice::ReadOnly);
    // The ID written above changed the summed bytes; with the old CRC the filter's own check would
    // take the copy for damaged.
    PutBigEndian<quint32>(CalcStreamRangeCRC32(&crc, 0, body), reinterpret_cast<uchar*>(data.data()) + body);

    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    TBinaryFilter32 filter(&stream, FilterFlags, &ProjectFileVersion());
    if (progress) {
        constexpr quint32 IntervalMs = 100;
        filter.SetProgressCallback(
            [](void* procedure, TBlockFilter*, qint64 count, qint64 position) {
                (*static_cast<const TOpenProgress*>(procedure))(count, position);
            },
            const_cast<TOpenProgress*>(&progress), IntervalMs);
    }
    if (progress || showProgress)
        filter.SetShowProgress(1);
    TStreamedCells* cells = filter.GetStreamedCells();
    cells->reserve(project.StreamedCellsOfLastPass());
    const qint16 status = filter.Read(row->Code, &project);
    project.StreamedCellsOfLastPass() = cells->size();
    // The early refusals above return without touching the report, so its fields then keep what
    // the caller put in them.
    if (report) {
        report->WriteTime = filter.GetWriteTime();
        report->Messages.clear();
        filter.AppendMessagesText(report->Messages);
        report->ErrorText = filter.GetStatusMsg()->GetText();
    }
    if (status < iosError)
        project.SetDataVersion(filter.GetVersion().ReadFileVersion);
    return status;
}

} // namespace Krd_ns
