#pragma once
// Where a crash report goes besides the dump file: the engine's current log
// file, so that a user who sends the log sends the crash. The engine names the
// file whenever it chooses one; the crash handler appends with
// async-signal-safe calls only (no lock, no allocation).

#include <QString>
#include <QStringConverter>

#include <atomic>
#include <cstddef>

namespace Quorinfo_ns {

class TQuorCrashLog
{
public:
    // The file the log's lines go to now and their encoding; an empty path
    // (no log file) makes WriteSignalSafe write nothing.
    void SetFile(const QString &path, QStringConverter::Encoding encoding);

    // Appends the ASCII text in the file's encoding; false when there is no
    // file or it cannot be written. Safe in a signal handler.
    bool WriteSignalSafe(const char *text, std::size_t length) const;

    static constexpr std::size_t kPathSize = 4096;

private:
    enum class Form : int { Utf8, Utf16LE, Utf16BE };

    // Two buffers: the one not in use is filled, then the index switches, so
    // a handler never reads a half-written path.
    char m_paths[2][kPathSize] = {};
    std::atomic<int> m_current{-1};
    std::atomic<int> m_form{int(Form::Utf8)};
};

} // namespace Quorinfo_ns
