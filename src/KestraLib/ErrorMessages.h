#pragma once
// The table of device error texts, read from the optional text file "Err.Err"
// beside the program, turning device error blocks into readable lines. A
// lookup rereads the file when its modification time changed.
//
// Threads: lookups and refills take the table's lock, so they never overlap.

#include "QuorCANBlock.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <map>
#include <mutex>

namespace Kestralib_ns {

class ErrorMessages
{
public:
    static constexpr const char *kFileName = "Err.Err";
    // Characters of one piece of a line; the rest counts as a line of its own.
    static constexpr int kPieceLength = 79;

    // The table of the file at `path` (tests); the program's one instance
    // reads the file beside the program.
    explicit ErrorMessages(const QString &path);
    static ErrorMessages &Instance();

    void ReadMessageFile();
    // The stored line of the code (code, colon and line end included), or empty.
    QString GetErrorString(uint32_t code);
    QString CB2ErrorString(const QuorCANBlock &block);
    static uint32_t GetErrorCode(const QuorCANBlock &block) { return GetCANBlockCode(block); }

    // The stored line's message with at most two integer placeholders filled
    // by the parameters; every other conversion stays as it stands.
    static QString FormatLine(const QString &line, int parameter1, int parameter2);

private:
    void ReadLocked();

    const QString m_path;
    std::recursive_mutex m_lock;
    std::map<uint32_t, QString> m_table;
    QDateTime m_fileTime; // invalid until the first lookup found the file
};

} // namespace Kestralib_ns
