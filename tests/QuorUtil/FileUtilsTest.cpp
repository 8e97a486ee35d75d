/*
 * Checks the file helpers on real files: encoding marks, writing a stream to a file, probing a
 * folder for write access and copying. Each test works in a temporary folder of its own, which is
 * removed with its content at the end. Besides the return value the tests read the files back,
 * because a refused call must leave the old bytes alone and create nothing new.
 */
#include "FileUtils.h"
#include "Util.h"

#include "Exception.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A missing file gives a marker, so it cannot be mistaken for an empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The assertion needs a void function and leaves only this helper; the calling test runs on after
// a failure. The file is closed on return, before anybody reads it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(FileUtils, EnsureTextFileWritesOrChecksTheMark)
{
    QTemporaryDir dir;
    const auto utf8 = QStringConverter::Utf8;
    const auto utf16le = QStringConverter::Utf16LE;
    const auto latin1 = QStringConverter::Latin1;

    struct Case
    {
        const char *name;
        const char *existing; // nullptr: file missing
        // The length is given because the UTF-16 sample contains a zero byte, where a plain C
        // string would end.
        int existingSize;
        QStringConverter::Encoding encoding;
        bool result;
        QByteArray after;
    } cases[] = {
        {"new-utf8", nullptr, 0, utf8, true, QByteArray("\xEF\xBB\xBF")},
        {"new-utf16", nullptr, 0, utf16le, true, QByteArray("\xFF\xFE")},
        {"new-8bit", nullptr, 0, latin1, true, QByteArray()},
        {"utf8-ok", "\xEF\xBB\xBFline\n", 8, utf8, true, QByteArray("\xEF\xBB\xBFline\n")},
        {"empty", "", 0, utf8, false, QByteArray()},
        {"utf16-as-utf8", "\xFF\xFEx\0", 4, utf8, false, QByteArray("\xFF\xFEx\0", 4)},
        {"plain-as-8bit", "abc", 3, latin1, true, QByteArray("abc")},
        {"utf8-as-8bit", "\xEF\xBB\xBF", 3, latin1, false, QByteArray("\xEF\xBB\xBF")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name));
        // Without existing bytes the file is left missing and the call has to create it. A file of
        // size 0 is a different case: it exists, lacks the UTF-8 mark and is refused.
        if (c.existing)
            writeFile(path, QByteArray(c.existing, c.existingSize));
        EXPECT_EQ(EnsureTextFile(path, &c.encoding), c.result);
        // Only a new file receives a mark. Existing files keep their bytes, whether accepted or
        // refused.
        EXPECT_EQ(readAll(path), c.after);
    }
    EXPECT_THROW(EnsureTextFile(dir.filePath("x"), nullptr), platform::EArgumentError);
    QBuffer buffer;
    EXPECT_THROW(HasEncodingPreamble(&buffer, nullptr), platform::EArgumentError);
}

TEST(FileUtils, StreamToFileRestoresThePosition)
{
    QTemporaryDir dir;
    QByteArray data("0123456789");
    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    struct Case
    {
        // From start 3, a count of -1 runs to the end, and 100 is cut to the 7 bytes that are
        // left. With a count of 0 the start is ignored too: start 5 still writes all ten bytes.
        qint64 start;
        qint64 count;
        QByteArray written;
    } cases[] = {
        {3, -1, "3456789"},
        {3, 4, "3456"},
        {3, 100, "3456789"},
        {0, 0, "0123456789"},
        {5, 0, "0123456789"}, // a count of 0 has always meant the whole stream
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start * 1000 + c.count);
        // Position 7 is neither one of the starts nor the end of the stream.
        stream.seek(7);
        // All rows write to the same file, so a shorter result must also cut off what the row
        // before left.
        const QString path = dir.filePath("dump.bin");
        StreamToFile(&stream, path, c.start, c.count);
        EXPECT_EQ(readAll(path), c.written);
        EXPECT_EQ(stream.pos(), 7);
    }
    StreamToFile(nullptr, dir.filePath("none"), 0, -1);
    EXPECT_FALSE(QFile::exists(dir.filePath("none")));
}

TEST(FileUtils, CanWriteDirectoryLeavesNothingBehind)
{
    QTemporaryDir dir;
    // The argument names a file that need not exist; the folder it would lie in is probed.
    EXPECT_TRUE(CanWriteDirectory(dir.filePath("target.exe")));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    const QString locked = dir.filePath("locked");
    QDir().mkdir(locked);
    // Reading and listing stay allowed, so that the folder can still be searched for leftovers
    // below.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (::geteuid() != 0) { // root may write anywhere
        EXPECT_FALSE(CanWriteDirectory(locked + "/target.exe"));
    }
    EXPECT_TRUE(QDir(locked).entryList(QDir::Files).isEmpty());
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(CanWriteDirectory(dir.filePath("missing/target.exe")));
}

TEST(FileCopy, CopiesAndNeverDestroysTheOldDestination)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("source.bin");
    QByteArray big(100000, 'x');
    // The last byte differs from the rest, so a copy that loses its tail is noticed.
    big[99999] = 'y';
    writeFile(source, big);

    const QString fresh = dir.filePath("fresh.bin");
    EXPECT_TRUE(FileCopy(source, fresh));
    EXPECT_EQ(readAll(fresh), big);

    const QString existing = dir.filePath("existing.bin");
    writeFile(existing, "old");
    EXPECT_TRUE(FileCopy(source, existing));
    EXPECT_EQ(readAll(existing), big);

    // A missing source must not leave an empty destination behind.
    EXPECT_FALSE(FileCopy(dir.filePath("missing.bin"), dir.filePath("never.bin")));
    EXPECT_FALSE(QFile::exists(dir.filePath("never.bin")));

    // The folder itself is writable here; the protection of the file alone has to stop the copy.
    const QString readOnly = dir.filePath("readonly.bin");
    writeFile(readOnly, "keep");
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    EXPECT_FALSE(FileCopy(source, readOnly));
    EXPECT_EQ(readAll(readOnly), QByteArray("keep"));

    EXPECT_FALSE(FileCopy(source, dir.filePath("no/such/folder/x.bin")));
}
