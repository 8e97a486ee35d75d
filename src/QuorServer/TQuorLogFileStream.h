#pragma once
// The file behind the server's protocol log: lines appended with CR LF under
// a lock, one start line when opened and one stop line when closed, and a
// chunked copy that moves a file's tail to its start or fills an archive.
//
// Files are opened without following symbolic links and created owner-only.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>

class TQuorLogFileStream
{
public:
    using TimeStamp = std::function<QString()>;
    static constexpr std::int64_t kChunk = 65535;

    // Creates an empty owner-only file; false when it exists or cannot be made.
    static bool CreateFile(const QString &path);

    // Opens an existing file, moves to its end and writes the start line, which names the host
    // and the user (null texts: this computer's name and the calling user's login name).
    // Throws std::runtime_error when the file cannot be opened.
    explicit TQuorLogFileStream(const QString &path, TimeStamp stamp = {}, const QString &host = QString(),
                                const QString &user = QString());
    ~TQuorLogFileStream();
    TQuorLogFileStream(const TQuorLogFileStream &) = delete;
    TQuorLogFileStream &operator=(const TQuorLogFileStream &) = delete;

    void WriteLine(const QByteArray &text);
    // Copies the source from (this stream's size - count), or all of it for count 0, to this
    // stream's start; written gets the bytes written.
    bool CopyFrom(TQuorLogFileStream *source, std::int64_t count, std::int64_t &written);
    std::int64_t Size();
    void Seek(std::int64_t position);
    bool Truncate(std::int64_t length);

    // The server's message engine's time stamp, "yyyy-MM-dd hh:mm:ss.zzz" of the local time.
    static QString DefaultTimeStamp();
    static QString HostName();
    static QString UserName();

private:
    std::recursive_mutex m_lock;
    int m_fd = -1;
    std::int64_t m_position = 0;
    TimeStamp m_stamp;
};
