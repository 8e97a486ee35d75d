// The crash handler's way into the trace log: the text in the log's own
// encoding, a new file made private with its preamble, a file of others left
// alone.
#include "TQuorCrashLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Quorinfo_ns::TQuorCrashLog;

namespace {

QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(CrashLog, WritesInTheEncodingOfTheLog)
{
    struct Case
    {
        const char *name;
        QStringConverter::Encoding encoding;
        QByteArray bytes; // the file after two writes of "ab"
    } const cases[] = {
        {"UTF-8", QStringConverter::Utf8, QByteArray("\xEF\xBB\xBF" "abab")},
        {"UTF-16LE", QStringConverter::Utf16LE, QByteArray("\xFF\xFE" "a\0b\0a\0b\0", 10)},
        {"UTF-16BE", QStringConverter::Utf16BE, QByteArray("\xFE\xFF" "\0a\0b\0a\0b", 10)},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".log"));
        TQuorCrashLog log;
        EXPECT_FALSE(log.WriteSignalSafe("ab", 2)) << "no file named yet";
        log.SetFile(path, c.encoding);
        EXPECT_TRUE(log.WriteSignalSafe("ab", 2));
        EXPECT_TRUE(log.WriteSignalSafe("ab", 2));
        EXPECT_EQ(Bytes(path), c.bytes);
        EXPECT_EQ(QFile(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions());
    }
}

TEST(CrashLog, LeavesAFileOfOthersAndAnEmptyNameAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("open.log"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("lines\n");
        file.close();
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    }
    TQuorCrashLog log;
    log.SetFile(path, QStringConverter::Utf8);
    EXPECT_FALSE(log.WriteSignalSafe("crash", 5));
    EXPECT_EQ(Bytes(path), QByteArray("lines\n"));
    // No log file any more: nothing is written anywhere.
    log.SetFile(QString(), QStringConverter::Utf8);
    EXPECT_FALSE(log.WriteSignalSafe("crash", 5));
    EXPECT_EQ(Bytes(path), QByteArray("lines\n"));
}
