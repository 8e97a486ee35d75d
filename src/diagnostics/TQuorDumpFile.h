#pragma once
// The process's dump file, "<program>-<pid>.DMP": texts that must survive a
// crash (failed assertions, crash reports, watchdog stacks) are appended to it,
// at most 16 per process. The crash handler writes through WriteSignalSafe,
// which takes no lock and allocates nothing; Prepare must have run before.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstddef>
#include <mutex>

namespace Quorinfo_ns {

class TQuorDumpFile
{
public:
    static constexpr int kMaxTexts = 16;

    // The file name for a program file and process id: the program's name with
    // its first ".EXE" (any case) removed, "-", the id and ".DMP".
    static QString FileName(const QString &programFile, qint64 processId);

    // folder: where dump files go; header: the block written before the first
    // text of the process.
    void Prepare(const QString &folder, const QString &programFile, qint64 processId, const QString &header);
    bool IsPrepared() const { return m_prepared.load(); }
    QString Path() const;

    enum class Outcome { Written, LimitReached, Failed };

    // Appends one text after the separator and the stamp.
    Outcome Write(const QString &stamp, const QString &text);

    // The same from a signal handler: only async-signal-safe calls. The stamp
    // is made from the wall clock.
    Outcome WriteSignalSafe(const char *text, std::size_t length);

    // Number of texts written (or refused) so far.
    int Count() const { return m_count.load(); }

    static const char kSeparator[];

private:
    int openForAppend() const;
    void writeHeaderOnce(int fd);
    // Counts one more text and opens the file, its header written; -1 with
    // the reason in refused when the text is not to be written.
    int openText(Outcome &refused);

    std::mutex m_prepareMutex;
    std::atomic<bool> m_prepared{false};
    std::atomic<int> m_count{0};
    std::atomic<bool> m_headerWritten{false};
    char m_path[4096] = {};
    QByteArray m_header;
    long m_gmtOffset = 0; // seconds east of UTC, for the stamp of the crash path
};

} // namespace Quorinfo_ns
