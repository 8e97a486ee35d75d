#pragma once
// The envelope of a project file: a 32-bit binary block stream of the root
// block "PROJECT" with a 20-byte stream header and a trailing CRC-32; which
// file kinds are project files, their codes and extensions, the stream flags
// and the version values. Main thread only.
#include "BlockFilter.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace Krd_ns {

// Progress of a read or write: the bytes in all and the position reached (a read reports the
// stream's size and position).
using TOpenProgress = std::function<void(qint64 count, qint64 position)>;

class TKRProject;

struct TProjectFileKind
{
    int Kind;               // index in the table of file kinds
    const char16_t* Code;   // the file's first bytes
    const char* Extension;
    bool Read;
    bool Written;
};

// What a read's filter tells besides its status.
struct TProjectReadReport
{
    quint32 WriteTime = 0;
    // A summary of every message the filter recorded.
    QString Messages;
    // The filter's most severe message ("%s %d (%s)": context, status, text).
    QString ErrorText;
};

class TKRProjectFile
{
public:
    // Versions are four bytes, major first: 0x08012500 is 8.1.37.0.
    static constexpr quint32 ProgramVersion = 0x08012500;
    static constexpr quint32 LowestSoftwareVersion = 0x08012000;
    static constexpr quint32 LowestFirmwareVersion = 0x08000000;
    static constexpr quint32 LowestFileVersion = 0x07040000;
    // CRC appended and checked (0x02) and the value mode of every file read (0x40).
    static constexpr quint16 FilterFlags = 0x42;
    static constexpr int StreamHeaderSize = 20;
    static constexpr int RootHeaderSize = 12;
    static constexpr int CRCSize = 4;
    // The file kind is told by this many first bytes.
    static constexpr int KindCodeSize = 4;
    // The largest file that is opened as a project: it is read whole, and the read copies it once
    // more. Far above any project written, files of resources included.
    static constexpr qint64 MaxFileSize = qint64(512) * 1024 * 1024;

    enum : int { KindQP8 = 27, KindQP8A = 30, KindKV8 = 33, KindMZ8 = 34, KindPMX = 36, KindDVB = 37 };
    static const TProjectFileKind Kinds[5];

    // The row of a kind, or null when it is no project kind.
    static const TProjectFileKind* FindKind(int kind);
    // The project kind whose code the bytes begin with, or null.
    static const TProjectFileKind* KindOfBytes(const QByteArray& bytes);

    // Writes the project as a file of the kind (IO purpose 2) into a memory
    // stream and answers its bytes, to be saved in one piece; a kind that is
    // not written gives iosWrongFileID and no bytes.
    static qint16 Write(TKRProject& project, int kind, QByteArray& bytes);
    // Reads a whole file's bytes into the project. The kind comes from the
    // first bytes unless one is asked for; length, kind and CRC are checked
    // before any block is read, and the root is read under the project's own
    // sibling ID (the bytes are changed in memory only). The report, when
    // given, gets the filter's messages of a read that got that far.
    // A progress procedure is told the read's position as it goes (about every 100 ms), and
    // the filter's own progress reporting is on; without one, showProgress alone turns it on.
    static qint16 Read(const QByteArray& bytes, TKRProject& project, int kind = 0,
                       TProjectReadReport* report = nullptr, const TOpenProgress& progress = {},
                       bool showProgress = false);
};

// The project-file version record (the process's one, filled on first use).
const Bo_ns::TBlockFilterVersion& ProjectFileVersion();

} // namespace Krd_ns
