/*
 * Checks and writes the byte-order marks of text files, copies a stream into a file and tests
 * whether a folder can be written. Both mark functions rest on EncodingPreamble for the expected
 * bytes: EnsureTextFile opens an existing file and hands it to HasEncodingPreamble, or writes the
 * mark into a file it creates. StreamToFile and CanWriteDirectory report failures through the log,
 * while the mark functions throw.
 */
#include "FileUtils.h"

#include "Exception.h"
#include "TQuorInfoFormatter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// The mark found at the start of bytes: UTF-8 or UTF-16 in either order.
QByteArray detectPreamble(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.left(3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return bytes.left(2);
    return QByteArray();
}

} // namespace

bool HasEncodingPreamble(QIODevice *stream, const QStringConverter::Encoding *encoding)
{
    if (!encoding)
        throw platform::EArgumentError(QStringLiteral("Got null reference for encoding, encoding could not be checked!"));
    // Peeking leaves the stream's position where it was, so the caller can still read the mark. A
    // null stream is treated like one without bytes.
    const QByteArray head = stream ? stream->peek(4) : QByteArray();
    return detectPreamble(head) == EncodingPreamble(*encoding);
}

bool EnsureTextFile(const QString &path, const QStringConverter::Encoding *encoding)
{
    if (!encoding)
        throw platform::EArgumentError(QStringLiteral("Got null reference for encoding, encoding could not be checked!"));
    QFile file(path);
    if (file.exists()) {
        // Nothing is written here, but the file must still allow writing: a read-only one ends in
        // the exception below.
        if (!file.open(QIODevice::ReadWrite))
            throw platform::EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
        return HasEncodingPreamble(&file, encoding);
    }
    const QByteArray preamble = EncodingPreamble(*encoding);
    // NewOnly makes the open fail when another process creates the file after the exists() test,
    // so its content is not overwritten. The flush brings out write errors that buffering would
    // hide.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || file.write(preamble) != preamble.size() || !file.flush())
        throw platform::EFCreateError(QStringLiteral("Textfile creation failed, BOM couldn't be written!"));
    return true;
}

void StreamToFile(QIODevice *stream, const QString &path, qint64 start, qint64 count)
{
    if (!stream)
        return;
    const qint64 position = stream->pos();
    QFile file(path);
    qint64 copied = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Quorinfo_ns::QuorInfo().Print(0x102, u"StreamToFile: FAILED to create file(%s), err-msg(%s)", path, file.errorString());
    } else {
        // With 100 bytes and start 30 the remainder is 70: a count of -1 or 500 becomes 70, a
        // count of 20 stays.
        const qint64 remainder = std::max<qint64>(0, stream->size() - start);
        if (count < 0 || count > remainder)
            count = remainder;
        // A count of 0 has always meant the whole stream from its beginning.
        if (count == 0) {
            start = 0;
            count = stream->size();
        }
        stream->seek(start);
        bool failed = false;
        while (copied < count) {
            const QByteArray block = stream->read(std::min<qint64>(count - copied, 65536));
            // An empty block before count is reached means the stream failed or ended early;
            // without this test the loop would never end.
            if (block.isEmpty() || file.write(block) != block.size()) {
                failed = true;
                break;
            }
            copied += block.size();
        }
        // Closing writes out what is still buffered, so the error is tested only afterwards.
        file.close();
        if (failed || file.error() != QFileDevice::NoError)
            Quorinfo_ns::QuorInfo().Print(0x102, u"StreamToFile: FAILED to create file(%s), err-msg(%s)", path,
                        file.error() != QFileDevice::NoError ? file.errorString() : stream->errorString());
        else
            Quorinfo_ns::QuorInfo().Print(0x105, u"StreamToFile: done to file(%s), size(%i)", path, int(copied));
    }
    stream->seek(position);
}

bool CanWriteDirectory(const QString &path)
{
    // The last part of the path is dropped: "/data/out/a.txt" tests "/data/out", and a.txt need
    // not exist.
    const QString directory = QFileInfo(path).absolutePath();
    bool ok = false;
    {
        // A name of its own, so that two processes testing one folder never
        // share (or delete) each other's test file.
        QTemporaryFile test(QDir(directory).filePath(QStringLiteral("WriteTest-XXXXXX.qtx")));
        ok = test.open() && test.write("abcdTEST", 8) == 8 && test.flush();
        if (!ok)
            Quorinfo_ns::QuorInfo().Print(0x102, u"Could not write to directory %s, msg(%s)!", directory, test.errorString());
    } // the test file is closed and removed here
    Quorinfo_ns::QuorInfo().Print(0x105, u"CanWriteDirectory(%s) %s", path, QString::fromLatin1(ok ? "YES" : "NO"));
    return ok;
}
