#include "QuorServer.h"
#include "TQuorLogFileStream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString Stamp()
{
    return QStringLiteral("2026-01-02 03:04:05.678");
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray Pattern(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char('a' + (i * 7 + i / 251) % 26);
    return b;
}

} // namespace

TEST(TQuorLogFileStream, AppendsBetweenStartAndStopLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quor.log"));
    ASSERT_TRUE(TQuorLogFileStream::CreateFile(path));
    EXPECT_FALSE(TQuorLogFileStream::CreateFile(path)); // never reused
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    WriteAll(path, "old\r\n");
    {
        TQuorLogFileStream s(path, &Stamp, QStringLiteral("studio-pc"), QStringLiteral("anna"));
        s.WriteLine("line one");
    }
    EXPECT_EQ(ReadAll(path), QByteArray("old\r\n"
                                        "2026-01-02 03:04:05.678 Logging started, host/user(studio-pc/anna)\r\n"
                                        "line one\r\n"
                                        "2026-01-02 03:04:05.678 Logging stopped.\r\n"));
    // Symbolic links are not followed; a missing file is an error.
    const QString link = dir.filePath(QStringLiteral("link.log"));
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_THROW(TQuorLogFileStream(link, &Stamp), std::runtime_error);
    EXPECT_THROW(TQuorLogFileStream(dir.filePath(QStringLiteral("none.log")), &Stamp), std::runtime_error);
}

TEST(TQuorLogFileStream, CopiesTailsAndWholeFilesInChunks)
{
    QTemporaryDir dir;
    struct Case
    {
        int size;
        std::int64_t count;
    } cases[] = {{1000, 100}, {200000, 150000}, {65535 * 2 + 10, 0}};
    for (const Case &c : cases)
    {
        const QString src = dir.filePath(QStringLiteral("src%1.log").arg(c.size));
        const QString dst = dir.filePath(QStringLiteral("dst%1.log").arg(c.size));
        ASSERT_TRUE(TQuorLogFileStream::CreateFile(src));
        ASSERT_TRUE(TQuorLogFileStream::CreateFile(dst));
        std::int64_t written = -1;
        QByteArray expected;
        {
            TQuorLogFileStream s(src, &Stamp);
            s.Truncate(0);
            const QByteArray body = Pattern(c.size);
            WriteAll(src, body);
            if (c.count > 0)
            {
                ASSERT_TRUE(s.CopyFrom(&s, c.count, written)); // onto itself
                expected = body.right(int(c.count)) + body.mid(int(c.count));
                EXPECT_EQ(written, c.count);
                EXPECT_EQ(ReadAll(src), expected);
            }
            else
            {
                TQuorLogFileStream d(dst, &Stamp);
                ASSERT_TRUE(d.CopyFrom(&s, 0, written));
                EXPECT_EQ(written, c.size);
                EXPECT_EQ(ReadAll(dst), body); // the archive's own start line is overwritten
            }
        }
    }
    TQuorLogFileStream none(dir.filePath(QStringLiteral("src1000.log")), &Stamp);
    std::int64_t written = 0;
    EXPECT_FALSE(none.CopyFrom(nullptr, 0, written));
}

TEST(TQuorLogFileStream, SizeRuleKeepsTheLastEightyPercent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quor.log"));
    ASSERT_TRUE(TQuorLogFileStream::CreateFile(path));
    TQuorLogFileStream s(path, &Stamp);
    const QByteArray body = Pattern(1200000);
    s.Truncate(0);
    WriteAll(path, body);
    ASSERT_TRUE(QuorServer::CutLogFileBySize(s, 1000000));
    EXPECT_EQ(ReadAll(path), body.mid(400000));
    // Under the limit, or without one, nothing changes.
    ASSERT_TRUE(QuorServer::CutLogFileBySize(s, 1000000));
    ASSERT_TRUE(QuorServer::CutLogFileBySize(s, 0));
    EXPECT_EQ(ReadAll(path).size(), 800000);
    // The next line goes after the kept part.
    s.WriteLine("next");
    EXPECT_EQ(ReadAll(path).right(6), QByteArray("next\r\n"));
}
