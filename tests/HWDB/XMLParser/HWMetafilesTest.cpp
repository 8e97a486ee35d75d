// Picture files of a data set: adding by path, the stored bytes, renderings
// with and without the cache, borrowing and clearing, and colliding paths.
#include "../../QuorData/HexBytes.h"
#include "../../QuorData/TraceRecorder.h"
#include "HWTestObjects.h"

#include "HWInfoRoot.h"
#include "HWMetafile.h"
#include "HWMetafiles.h"

#include "QuorClassBroker.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

using namespace hwtest;

namespace {

// A 2 x 1 bitmap file, written by hand: file header ("BM", size 62, pixels
// at 54), info header (40 bytes, 2 x 1, one plane, 24 bits, no compression,
// 8 bytes of pixels), then the bottom-up row: red, blue, two bytes padding.
const QByteArray BitmapFile = Hex("424D 3E000000 0000 0000 36000000"
                                  "28000000 02000000 01000000 0100 1800 00000000 08000000"
                                  "130B0000 130B0000 00000000 00000000"
                                  "0000FF FF0000 0000");
// The start of a placeable Windows metafile: its key, then the rest of a header.
const QByteArray WindowsMetafile = Hex("D7CDC69A 0000 00000000 E8030000 E8030000 6009 00000000 0000"
                                       "0100 0900 0003 00000000 0000 00000000 0000");

// Gives each test an empty list, a temporary directory for its files and a painter already active
// on a small image. The painter is the reference that a rendering request needs.
class HWMetafiles : public THWTest
{
protected:
    void SetUp() override
    {
        THWTest::SetUp();
        // A fatal failure here ends SetUp and keeps the test body from running, so no test works
        // without its directory.
        ASSERT_TRUE(dir.isValid());
        list = std::make_unique<THWMetafiles>(nullptr, 6, u"Metafiles");
        target = QImage(8, 8, QImage::Format_ARGB32_Premultiplied);
        painter.begin(&target);
    }
    void TearDown() override
    {
        // Painting ends while the image still exists, since an image must not go away under an
        // active painter.
        painter.end();
        list.reset();
        THWTest::TearDown();
    }

    // Writes the bytes under a name in the temporary directory and returns the full path. An
    // existing file is replaced, which one test uses to change a picture behind the list's back.
    // The file is closed on return, so its bytes are on disk before the path is used.
    QString File(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    std::unique_ptr<THWMetafiles> list;
    QImage target;
    // Declared after the image it paints on and therefore destroyed before it.
    QPainter painter;
};

} // namespace

TEST_F(HWMetafiles, ClassIsRegisteredAndALabelNamesIt)
{
    EXPECT_EQ(ClassIDText(&THWMetafile::ClassID), QStringLiteral("{357BA3DA-D03B-47E7-9CF1-B502C783C2A5}"));
    TQuorClassInfo* info = nullptr;
    std::unique_ptr<IQuorClass> object(
        GetQuorClassBroker()->CreateObject(&THWMetafile::ClassID, nullptr, info));
    auto* metafile = dynamic_cast<THWMetafile*>(object.get());
    ASSERT_TRUE(metafile);
    // A new metafile without a file name is still labelled, with a fixed word.
    EXPECT_EQ(metafile->GetLabel(), QStringLiteral("Metafile"));
}

TEST_F(HWMetafiles, AFileIsReadOnceAndFoundByItsPathInAnyCase)
{
    const QString path = File(QStringLiteral("Logo.bmp"), BitmapFile);
    IHWMetafile* added = list->AddMetafile(path);
    ASSERT_TRUE(added);
    auto* metafile = dynamic_cast<THWMetafile*>(added);
    // The ID is the hash of the path in upper case. This is what makes the lookups below work for
    // any spelling of the letters.
    EXPECT_EQ(metafile->GetID(), HWUtf16Crc32(path.toUpper()));
    EXPECT_EQ(metafile->GetFileName(), path);
    EXPECT_EQ(metafile->GetBytes(), BitmapFile);

    // The file changes on disk after it was read. Adding it again must return the entry already
    // held, with the old bytes, and not read the file a second time.
    File(QStringLiteral("Logo.bmp"), QByteArray("changed"));
    EXPECT_EQ(list->AddMetafile(path.toLower()), added);
    EXPECT_EQ(list->Size(), 1u);
    EXPECT_EQ(metafile->GetBytes(), BitmapFile);
    EXPECT_EQ(list->GetMetafile(path.toUpper()), added);
    EXPECT_EQ(list->GetStream(path), metafile->GetStream());
    ASSERT_TRUE(list->GetStreamAdapter(path));
    // The adapter is fetched anew and delivers the complete file from its first byte.
    EXPECT_EQ(list->GetStreamAdapter(path)->readAll(), BitmapFile);

    // Recording starts only here, so the lines belong to the failed addition that follows.
    TraceRecorder trace;
    // A file that cannot be read leaves no entry: the call returns null and the list is as long as
    // before.
    EXPECT_EQ(list->AddMetafile(dir.filePath(QStringLiteral("missing.wmf"))), nullptr);
    EXPECT_EQ(list->Size(), 1u);
    EXPECT_TRUE(trace.lines.contains(
        qMakePair(quint32(0x102), QStringLiteral("Failed to load new metafile(%1), remove it from list.")
                                      .arg(dir.filePath(QStringLiteral("missing.wmf"))))));
    // An unknown path and an empty one are treated alike: null from the lookups and a count of 0
    // from the release.
    for (const QString& unknown : {QStringLiteral("other.bmp"), QString()}) {
        EXPECT_EQ(list->GetMetafile(unknown), nullptr);
        EXPECT_EQ(list->GetStream(unknown), nullptr);
        EXPECT_EQ(list->GetStreamAdapter(unknown), nullptr);
        EXPECT_EQ(list->ReleaseCachedImage(unknown), 0);
    }
}

TEST_F(HWMetafiles, APathWithTheHashOfAnotherIsRefused)
{
    // Two names of one CRC-32: the second file must not be answered by the first.
    ASSERT_EQ(HWUtf16Crc32(QStringLiteral("K3CBDDC")), HWUtf16Crc32(QStringLiteral("K408808")));
    const QString previous = QDir::currentPath();
    // The two names collide only as they stand. A full path would bring the changing name of the
    // temporary directory into the hash, so the files are added by relative names from inside it.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    File(QStringLiteral("K3CBDDC"), BitmapFile);
    File(QStringLiteral("K408808"), WindowsMetafile);
    IHWMetafile* first = list->AddMetafile(QStringLiteral("K3CBDDC"));
    TraceRecorder trace;
    IHWMetafile* second = list->AddMetafile(QStringLiteral("K408808"));
    // Set back before the fatal assertions, which could leave the test early and keep later tests
    // in a directory that is deleted.
    QDir::setCurrent(previous);
    ASSERT_TRUE(first);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(list->Size(), 1u);
    // A matching hash alone is not an answer: the lookup gives null for the second name although
    // an entry with its ID exists. The first name is still found in other letters.
    EXPECT_EQ(list->GetMetafile(QStringLiteral("K408808")), nullptr);
    EXPECT_EQ(list->GetMetafile(QStringLiteral("k3cbddc")), first);
    ASSERT_FALSE(trace.lines.isEmpty());
    EXPECT_EQ(trace.lines.first().first, 0x102u);
    EXPECT_TRUE(trace.lines.first().second.contains(QStringLiteral("K408808")));
}

TEST_F(HWMetafiles, ImageFilesAreDecodedAndScaled)
{
    const QString path = File(QStringLiteral("pixels.bmp"), BitmapFile);
    list->AddMetafile(path);
    // The last argument asks for a rendering outside the cache. The caller owns it, hence the
    // unique_ptr.
    std::unique_ptr<QImage> exact(list->GetBitmapFileImage(path, &painter, 2, 1, false));
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->size(), QSize(2, 1));
    // The file stores each pixel as blue, green, red, so its bytes 00 00 FF come out as red on the
    // left.
    EXPECT_EQ(exact->pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(exact->pixel(1, 0), qRgb(0, 0, 255));
    // Twice the size in both directions. The checks use the outer pixels of the lower row, away
    // from the middle, where scaling could mix the two colours.
    std::unique_ptr<QImage> larger(list->GetBitmapFileImage(path, &painter, 4, 2, false));
    ASSERT_TRUE(larger);
    EXPECT_EQ(larger->pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(larger->pixel(3, 1), qRgb(0, 0, 255));
    // A metafile is no image file, and the reverse.
    EXPECT_EQ(list->GetFileImage(path, &painter, 2, 1, false), nullptr);
    const QString wmf = File(QStringLiteral("drawing.wmf"), WindowsMetafile);
    list->AddMetafile(wmf);
    EXPECT_EQ(list->GetBitmapFileImage(wmf, &painter, 2, 1, false), nullptr);
}

TEST_F(HWMetafiles, WindowsMetafilesAreShownAsAPlaceholder)
{
    const QString wmf = File(QStringLiteral("drawing.wmf"), WindowsMetafile);
    list->AddMetafile(wmf);
    TraceRecorder trace;
    std::unique_ptr<QImage> image(list->GetFileImage(wmf, &painter, 10, 4, false));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(10, 4));
    // The drawing is not played back: the result is a gray picture of the requested size.
    EXPECT_EQ(image->pixel(0, 0), QColor(Qt::gray).rgb());
    ASSERT_FALSE(trace.lines.isEmpty());
    EXPECT_EQ(trace.lines.last().first, 0x105u);
    // Only the end of the message is compared. Its 160 bytes are 10 x 4 pixels at 4 bytes each,
    // and the thread ID is cut to 32 bits before it is printed.
    EXPECT_TRUE(trace.lines.last().second.endsWith(
        QStringLiteral("(not cached) tid(%1), bytes(160) from WMF %2: Success")
            .arg(quint32(quintptr(QThread::currentThreadId())))
            .arg(wmf)));

    // A file counts by its start: either the placeable key or a plain header. Read as
    // little-endian words, the plain header needs type 1 or 2 and a header size of 9; type 3 and
    // size 8 fail. A header cut off after 6 bytes fails even though its words are right, and so
    // does empty input.
    const struct
    {
        QByteArray bytes;
        bool metafile;
    } rows[] = {
        {WindowsMetafile, true},
        {Hex("0100 0900 0003 00000000 0000 00000000 0000"), true},
        {Hex("0200 0900 0001 00000000 0000 00000000 0000"), true},
        {Hex("0300 0900 0003 00000000 0000 00000000 0000"), false},
        {Hex("0100 0800 0003 00000000 0000 00000000 0000"), false},
        {Hex("0100 0900 0003"), false},
        {BitmapFile, false},
        {QByteArray(), false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(THWMetafiles::IsWindowsMetafile(row.bytes), row.metafile)
            << row.bytes.toHex().toStdString();
}

TEST_F(HWMetafiles, CachedRenderingsAreBorrowedAndGivenBack)
{
    const QString first = File(QStringLiteral("a.bmp"), BitmapFile);
    const QString second = File(QStringLiteral("b.wmf"), WindowsMetafile);
    list->AddMetafile(first);
    list->AddMetafile(second);
    auto* metafile = dynamic_cast<THWMetafile*>(list->GetMetafile(first));

    // Nothing has been rendered yet, so there is no reference to give back and the count stays at
    // 0.
    EXPECT_EQ(list->ReleaseCachedImage(first), 0);
    // The list keeps this picture and the caller only borrows it, so it is held as a plain
    // pointer. Each cached request adds one reference that ReleaseCachedImage gives back.
    QImage* cached = list->GetBitmapFileImage(first, &painter, 2, 1, true);
    ASSERT_TRUE(cached);
    // Another size still gives the first rendering.
    EXPECT_EQ(list->GetBitmapFileImage(first, &painter, 6, 6, true), cached);
    EXPECT_EQ(cached->size(), QSize(2, 1));
    // Two cached requests, two references, although there is one picture. The uncached request
    // below leaves this count alone.
    EXPECT_EQ(metafile->GetImageRefCount(), 2);
    // Uncached requests make a new rendering the caller owns.
    std::unique_ptr<QImage> own(list->GetBitmapFileImage(first, &painter, 6, 6, false));
    ASSERT_TRUE(own);
    EXPECT_NE(own.get(), cached);
    EXPECT_EQ(metafile->GetImageRefCount(), 2);

    QImage* other = list->GetFileImage(second, &painter, 3, 3, true);
    ASSERT_TRUE(other);
    // Giving back the last reference does not drop the picture. It stays cached until the cache is
    // cleared, as the check on the second file shows.
    EXPECT_EQ(list->ReleaseCachedImage(second), 0);
    // The first is still borrowed: clearing stops there and the second keeps its picture.
    EXPECT_FALSE(list->ClearCachedImages());
    EXPECT_EQ(metafile->GetCachedImage(), cached);
    EXPECT_TRUE(dynamic_cast<THWMetafile*>(list->GetMetafile(second))->GetCachedImage());
    // A single metafile refuses in the same way as the list while its picture is borrowed.
    EXPECT_FALSE(metafile->ClearCachedImage());
    // The result is the number of references left: 2 falls to 1, then to 0. Only then can the
    // cache be cleared.
    EXPECT_EQ(list->ReleaseCachedImage(first), 1);
    EXPECT_EQ(list->ReleaseCachedImage(first), 0);
    EXPECT_TRUE(list->ClearCachedImages());
    EXPECT_EQ(metafile->GetCachedImage(), nullptr);
    EXPECT_EQ(dynamic_cast<THWMetafile*>(list->GetMetafile(second))->GetCachedImage(), nullptr);
    // Without a cached picture there is nothing to count, so adding a reference answers 0.
    // Clearing an empty cache counts as success.
    EXPECT_EQ(metafile->AddImageRef(), 0);
    EXPECT_TRUE(metafile->ClearCachedImage());
}

TEST_F(HWMetafiles, FailedRenderingsKeepNothing)
{
    const QString path = File(QStringLiteral("a.bmp"), BitmapFile);
    list->AddMetafile(path);
    auto* metafile = dynamic_cast<THWMetafile*>(list->GetMetafile(path));
    // Never started on a device, so it exists but is not active. The request treats it like a null
    // painter.
    QPainter idle;
    // Two reasons for failure with separate messages: no usable reference painter, and a width of
    // 0 that gives no picture even with an active one.
    struct
    {
        QPainter* reference;
        int width;
        const char* message;
    } rows[] = {
        {nullptr, 2,
         "Failed to create Bitmap from ImageFile %1, got none or invalid state gdi-graphics instance!"},
        {&idle, 2,
         "Failed to create Bitmap from ImageFile %1, got none or invalid state gdi-graphics instance!"},
        {&painter, 0, "Create new Bitmap failed, for ImageFile %1!"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        for (bool cache : {true, false}) {
            // A new recorder for each pass, so a message from the previous pass cannot satisfy the
            // check.
            TraceRecorder trace;
            EXPECT_EQ(list->GetBitmapFileImage(path, row.reference, row.width, 1, cache), nullptr);
            EXPECT_TRUE(
                trace.lines.contains(qMakePair(quint32(0x102), QString::fromLatin1(row.message).arg(path))));
            // Whatever the reason, the last line sums up the request with a null picture. The
            // wording depends on the mode: cached stands before Bitmap, (not cached) behind its
            // address.
            EXPECT_EQ(trace.lines.last(),
                      qMakePair(quint32(0x105),
                                QStringLiteral("Created %1Bitmap(0x00000000)%2 from ImageFile %3: Failed")
                                    .arg(cache ? QStringLiteral("cached ") : QString(),
                                         cache ? QString() : QStringLiteral(" (not cached)"), path)));
            // A failed request must not leave a reference behind, or the cache could not be
            // cleared later.
            EXPECT_EQ(metafile->GetCachedImage(), nullptr);
            EXPECT_EQ(metafile->GetImageRefCount(), 0);
        }
    }
}

TEST_F(HWMetafiles, DataSetKeepsNamesBytesAndIDs)
{
    auto root = std::make_unique<THWInfoRoot>(nullptr);
    const QString bitmap = File(QStringLiteral("a.bmp"), BitmapFile);
    const QString wmf = File(QStringLiteral("b.wmf"), WindowsMetafile);
    ASSERT_TRUE(root->Metafiles().AddMetafile(bitmap));
    ASSERT_TRUE(root->Metafiles().AddMetafile(wmf));
    // Leaves a rendering in the source's cache, so that the check on the copies can show that it
    // is not stored.
    ASSERT_TRUE(root->Metafiles().GetBitmapFileImage(bitmap, &painter, 2, 1, true));
    for (bool xml : {false, true}) {
        for (quint16 flags : {quint16(0), quint16(bffValuesOnly)}) {
            SCOPED_TRACE(testing::Message() << xml << " " << flags);
            auto copy = std::make_unique<THWInfoRoot>(nullptr);
            ReadEntry(copy.get(), WriteEntry(root.get(), xml, flags), xml, flags);
            // In a values-only stream the data set leaves out its metafiles altogether, names
            // included.
            if (flags & bffValuesOnly) {
                EXPECT_EQ(copy->Metafiles().Size(), 0u);
                continue;
            }
            ASSERT_EQ(copy->Metafiles().Size(), 2u);
            for (const auto& [path, bytes] :
                 {std::pair{bitmap, BitmapFile}, std::pair{wmf, WindowsMetafile}}) {
                auto* read = dynamic_cast<THWMetafile*>(copy->Metafiles().GetMetafile(path));
                ASSERT_TRUE(read);
                EXPECT_EQ(read->GetID(), HWUtf16Crc32(path.toUpper()));
                EXPECT_EQ(read->GetFileName(), path);
                // The bytes come out of the stored data set: the copy is only searched here and no
                // file is added to it.
                EXPECT_EQ(read->GetBytes(), bytes);
                EXPECT_EQ(read->GetCachedImage(), nullptr);
            }
            // A metafile alone, values only: the name without its bytes.
            auto* source = dynamic_cast<THWMetafile*>(root->Metafiles().GetMetafile(wmf));
            THWMetafile alone(nullptr);
            ReadEntry(&alone, WriteEntry(source, xml, bffValuesOnly), xml, bffValuesOnly);
            EXPECT_EQ(alone.GetFileName(), wmf);
            EXPECT_TRUE(alone.GetBytes().isEmpty());
        }
    }
    // Gives back the rendering borrowed before the loop, so the reference count is level when the
    // data set goes away.
    root->Metafiles().ReleaseCachedImage(bitmap);
}
