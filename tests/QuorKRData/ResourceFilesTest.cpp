// The resource files of a project: the container's ID and its own "QRC8"
// stream, the file sets and their content streams, and the file items with
// their content, type, hash, XML class and the file in the resource folder.
#include "FakeFileType.h"
#include "ProjectFixture.h"
#include "SeedDatabaseFixture.h"

#include "KRFileManager.h"
#include "KRFileRessourceContainer.h"
#include "KRFileRessourceInfo.h"
#include "KRFileRessourceStream.h"
#include "KRFileSet.h"
#include "QuorFileDBManager.h"

#include "BlockStream.h"
#include "IItemIDProvider.h"
#include "IQuorProperty.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace krtest;

namespace {

// Width and height are four bytes each, high byte first, so the one-byte size follows three zero
// bytes: 8 becomes 00 00 00 08. The data ends after this chunk, which is enough to recognise the
// type but not to decode a picture.
QByteArray PNGBytes(quint8 size)
{
    // Signature, then an IHDR chunk (length 13) of a size x size picture.
    return QByteArray::fromHex("89504E470D0A1A0A0000000D49484452000000") + char(size) +
           QByteArray::fromHex("000000") + char(size) + QByteArray::fromHex("0806000000") + QByteArray(4, '\0');
}

class ResourceFiles : public ProjectTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the project is built on what it sets up.
        ProjectTest::SetUp();
        project = std::make_unique<TKRProject>(nullptr, 2, nullptr);
        files = dynamic_cast<TKRFileManager*>(project->GetExtraData()->GetFileManager());
        // A fatal failure in SetUp keeps the test body from running, so the tests can use this
        // pointer without checking it again.
        ASSERT_NE(files, nullptr);
        ASSERT_TRUE(dir.isValid());
        // Disk paths of the items are built from this property; the temporary folder keeps what
        // the tests write away from other files and is removed with the fixture.
        files->SetPropText(QStringLiteral("RessourcePath"), dir.path());
        pngType = std::make_unique<TFileType>(project.get(), 1, QStringLiteral("89504e470d0a1a0a"),
                                              QStringLiteral(".png"), 4096, 4096);
    }
    void TearDown() override
    {
        // The type has the project as parent and therefore goes before it. The files pointer
        // belongs to the project and is not valid after this.
        pngType.reset();
        project.reset();
        ProjectTest::TearDown();
    }
    // Makes a file item through a stream, as the manager does for real files. It uses EXPECT
    // because a function with a return value cannot use ASSERT; after a failure the result may be
    // null.
    TKRFileRessourceInfo* Add(const QString& name, const QByteArray& bytes)
    {
        QBuffer stream;
        stream.setData(bytes);
        stream.open(QIODevice::ReadOnly);
        TKRFileRessourceInfo* item = nullptr;
        EXPECT_TRUE(files->AddFileFromStream(&stream, name, &item));
        return item;
    }
    TKRFileSet* Set0() { return files->GetContainer()->GetFileSet0(); }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, so compare with content that is not empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<TKRProject> project;
    TKRFileManager* files = nullptr;
    std::unique_ptr<TFileType> pngType;
    QTemporaryDir dir;
};

} // namespace

TEST_F(ResourceFiles, ContainerIDIsTheCRCOfTheStreamIDsAsText)
{
    TKRFileRessourceContainer* container = files->GetContainer();
    // The CRC of the empty text.
    EXPECT_EQ(container->CalcContainerID(), 0u);
    // The IDs 3 and 12 are joined as text without a separator, "312", and that text is what the
    // CRC is taken over. The streams have no content, so content plays no part in it.
    ASSERT_NE(Set0()->ProvideStream(3), nullptr);
    ASSERT_NE(Set0()->ProvideStream(12), nullptr);
    // zlib.crc32("312".encode("utf-16-le")), computed with Python.
    EXPECT_EQ(container->CalcContainerID(), 0x96CB1F15u);
    EXPECT_EQ(container->ListFileSets(nullptr), 1);
    EXPECT_NE(container->GetFileSet(0), nullptr);
    EXPECT_EQ(container->GetFileSet(1), nullptr);

    // Writing takes the ID first.
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    // Nobody set the ContainerID before this call, so the value found afterwards was computed
    // while writing.
    ASSERT_TRUE(container->SaveToStream(&stream, 7));
    EXPECT_EQ(container->GetPropUInt32(QStringLiteral("ContainerID")), 0x96CB1F15u);
}

TEST_F(ResourceFiles, StreamsCacheTheirCRCAndAreFoundByIt)
{
    TKRFileRessourceStream* first = Set0()->ProvideStream(1);
    TKRFileRessourceStream* second = Set0()->ProvideStream(2);
    // Asking again for the same ID returns the existing stream and does not make a second one.
    EXPECT_EQ(Set0()->ProvideStream(2), second);
    QBuffer a;
    a.setData(QByteArray("first"));
    a.open(QIODevice::ReadOnly);
    QBuffer b;
    b.setData(QByteArray("second"));
    b.open(QIODevice::ReadOnly);
    ASSERT_TRUE(first->LoadFromStream(&a));
    ASSERT_TRUE(second->LoadFromStream(&b));
    // zlib.crc32(b"second")
    EXPECT_EQ(second->GetCRC(), 0xB61F1169u);
    EXPECT_EQ(Set0()->FindStreamByCRC(second->GetCRC()), second);
    EXPECT_EQ(Set0()->FindStreamByCRC(0x12345678), nullptr);

    // New content, new CRC; a file that is missing leaves the stream empty.
    ASSERT_TRUE(second->LoadFromStream(&a));
    // The buffer was already read for the first stream, so equal CRCs show two things: loading
    // starts at the beginning of the source, and the cached CRC of "second" was dropped.
    EXPECT_EQ(second->GetCRC(), first->GetCRC());
    EXPECT_FALSE(second->LoadFromFile(dir.filePath(QStringLiteral("missing"))));
    // The failed load does not keep the old content, so a caller cannot take the earlier bytes for
    // those of the missing file.
    EXPECT_EQ(second->GetContentSize(), 0);
    EXPECT_FALSE(second->LoadFromStream(nullptr));
}

TEST_F(ResourceFiles, ContainerStreamHeaderAndRoundTrip)
{
    Add(QStringLiteral("a"), QByteArray("alpha"));
    QBuffer written;
    written.open(QIODevice::WriteOnly);
    ASSERT_TRUE(files->GetContainer()->SaveToStream(&written, 0x5F5E1000));
    // File kind "QRC8", own version 1.0.0.0, the given value as write time, lowest
    // software 1.0.0.0 and lowest firmware 8.0.0.0, all big-endian.
    EXPECT_EQ(written.data().left(20).toHex(), QByteArray("51524338010000005f5e10000100000008000000"));

    // A second project, so that the content found after loading can only have come from the
    // stream.
    TKRProject other(nullptr, 2, nullptr);
    auto* target = dynamic_cast<TKRFileManager*>(other.GetExtraData()->GetFileManager());
    QBuffer reading;
    reading.setData(written.data());
    reading.open(QIODevice::ReadOnly);
    ASSERT_TRUE(target->GetContainer()->LoadFromStream(&reading));
    EXPECT_EQ(target->GetContainer()->GetStreamValue(), 0x5F5E1000u);
    // The first item added has the ID 1, and its content stream carries the same ID.
    TKRFileRessourceStream* stream = target->GetContainer()->GetFileSet0()->GetStream(1);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetContent(), QByteArray("alpha"));

    // Each row breaks one thing in a good stream: one bit in the middle, the last letter of the
    // file kind, or the length, where 30 bytes leave the 20-byte header and ten bytes of the rest.
    struct Case
    {
        const char* name;
        QByteArray bytes;
    } const bad[] = {
        {"damaged", [&] {
             QByteArray b = written.data();
             b[b.size() / 2] = char(b[b.size() / 2] ^ 0x40);
             return b;
         }()},
        {"other kind", QByteArray("QRC9") + written.data().mid(4)},
        {"cut short", written.data().left(30)},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        QBuffer stream2;
        stream2.setData(c.bytes);
        stream2.open(QIODevice::ReadOnly);
        EXPECT_FALSE(target->GetContainer()->LoadFromStream(&stream2));
    }
    EXPECT_FALSE(files->GetContainer()->SaveToStream(nullptr, 0));
}

TEST_F(ResourceFiles, NewItemHasNoContentAndANumberedLabel)
{
    // An empty name makes the item label itself with its ID. It also has no content yet, so both
    // stream getters return null.
    auto* item = dynamic_cast<TKRFileRessourceInfo*>(files->GetFileDB()->AddFile(QString()));
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->GetID(), 0u);
    EXPECT_EQ(item->GetMemoryStream(), nullptr);
    EXPECT_EQ(item->GetStreamAdapter(), nullptr);
    EXPECT_EQ(item->GetLabel(), QStringLiteral("(File %1)").arg(item->GetID()));
    EXPECT_EQ(item->GetFileManager(), files);
    EXPECT_EQ(item->GetItemIDProvider()->GetID(), item->GetID());
    EXPECT_EQ(item->GetXMLClassName(), QStringLiteral("FILEITEM_TYPE.GENERIC"));
    // False because there is no content from which a type or hash could be taken.
    EXPECT_FALSE(item->UpdateTypeAndHash());
}

TEST_F(ResourceFiles, ContentSetsTypeHashAndXMLClass)
{
    TKRFileRessourceInfo* item = Add(QStringLiteral("plain"), QByteArray("text"));
    ASSERT_NE(item, nullptr);
    // The bytes "text" begin with no known signature, so the type is 0 and the XML class stays
    // generic.
    EXPECT_EQ(item->GetPropUInt32(QStringLiteral("FileType")), 0u);
    EXPECT_EQ(item->GetPropUInt32(QStringLiteral("Hash")), 0x3B8BA7C7u); // zlib.crc32(b"text")
    EXPECT_EQ(item->GetContent(), QByteArray("text"));
    EXPECT_NE(item->GetMemoryStream(), nullptr);

    // The "Stream" property hands out the content's block stream.
    TQuorPropertyData value;
    IQuorProperty* property = item->FindProperty(QStringLiteral("Stream"), false);
    ASSERT_NE(property, nullptr);
    property->GetValue(value);
    // Both sides are compared as IQuorClass pointers, since the property hands the stream out
    // under that base.
    EXPECT_EQ(value.GetObject(), static_cast<IQuorClass*>(item->GetMemoryStream()));

    // Replacing the content with a PNG picture makes the item a picture.
    const QString path = dir.filePath(QStringLiteral("in.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PNGBytes(8));
    // Closing writes out what the file object still buffers; the item opens the same path on its
    // own right after.
    file.close();
    EXPECT_TRUE(item->SetFromFileAndUpdate(path));
    EXPECT_EQ(item->GetPropUInt32(QStringLiteral("FileType")), TKRFileManager::PNGFileType);
    EXPECT_EQ(item->GetXMLClassName(), QStringLiteral("FILEITEM_TYPE.IMAGE_PNG"));
    EXPECT_EQ(item->GetContent(), PNGBytes(8));
    // SetFromFileAndUpdate has already brought type and hash up to date. False here means that
    // nothing changed, not that something failed.
    EXPECT_FALSE(item->UpdateTypeAndHash());
    EXPECT_FALSE(item->SetFromFileAndUpdate(dir.filePath(QStringLiteral("missing.png"))));
}

TEST_F(ResourceFiles, DeletedItemTakesItsContentAlong)
{
    TKRFileRessourceInfo* item = Add(QStringLiteral("x"), QByteArray("bytes"));
    const quint32 id = item->GetID();
    // The content lies in the file set under the item's ID and not in the item, so removing the
    // item has to remove this stream too.
    ASSERT_NE(Set0()->GetStream(id), nullptr);
    EXPECT_TRUE(files->RemoveFile(id));
    EXPECT_EQ(Set0()->GetStream(id), nullptr);
}

TEST_F(ResourceFiles, LabelBecomesOneFileNameInTheResourceFolder)
{
    // Slashes, back slashes and control characters become "_", and leading dots are dropped.
    // "../../etc/passwd" first turns into ".._.._etc_passwd" and then into "_.._etc_passwd"; ".."
    // has nothing left and gives no path. Labels that are too long are cut to MaxFileNameLength.
    struct Case
    {
        const char* name;
        QString label;
        QString file; // empty: no path at all
    } const cases[] = {
        {"plain", QStringLiteral("logo"), QStringLiteral("logo")},
        {"climbing out", QStringLiteral("../../etc/passwd"), QStringLiteral("_.._etc_passwd")},
        {"only dots", QStringLiteral(".."), QString()},
        {"hidden file", QStringLiteral(".profile"), QStringLiteral("profile")},
        {"back slash", QStringLiteral("a\\b"), QStringLiteral("a_b")},
        {"control character", QStringLiteral("a\nb"), QStringLiteral("a_b")},
        {"absolute", QStringLiteral("/tmp/x"), QStringLiteral("_tmp_x")},
        {"too long", QString(300, u'n'), QString(TKRFileRessourceInfo::MaxFileNameLength, u'n')},
    };
    TKRFileRessourceInfo* item = Add(QStringLiteral("x"), QByteArray("bytes"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        item->SetLabel(c.label);
        const QString path = item->GetDiskPath();
        if (c.file.isEmpty()) {
            EXPECT_TRUE(path.isEmpty());
            // Without a path there is nowhere to write, and saving reports that as false.
            EXPECT_FALSE(item->SaveContentToDisk(false));
            continue;
        }
        EXPECT_EQ(path, QDir(dir.path()).filePath(c.file));
        // Looks at the result from the other side: whatever the label was, the file lies directly
        // in the resource folder, neither above it nor in a folder below.
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    }
    // Without a resource folder there is no disk file.
    files->SetPropText(QStringLiteral("RessourcePath"), QString());
    item->SetLabel(QStringLiteral("logo"));
    EXPECT_TRUE(item->GetDiskPath().isEmpty());
}

TEST_F(ResourceFiles, SavedContentLeavesMemoryOnlyWhenWritten)
{
    TKRFileRessourceInfo* item = Add(QStringLiteral("pic"), QByteArray("new bytes"));
    const QString path = item->GetDiskPath();

    // A missing file is written, and then the content leaves memory.
    ASSERT_TRUE(item->SaveContentToDisk(false));
    EXPECT_EQ(Read(path), QByteArray("new bytes"));
    // The content is released once it is on disk, so the bytes have to be loaded again before they
    // can be used.
    EXPECT_TRUE(item->GetContent().isEmpty());
    EXPECT_TRUE(item->LoadContentFromDisk());
    EXPECT_EQ(item->GetContent(), QByteArray("new bytes"));

    // An existing file is left alone without the hash check: true only for a stored hash of 0.
    QFile other(path);
    // Opening for writing empties the file, so it now differs from the content in memory and from
    // the stored hash.
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("old bytes");
    other.close();
    EXPECT_FALSE(item->SaveContentToDisk(false));
    EXPECT_EQ(Read(path), QByteArray("old bytes"));
    // With a hash of 0 the same call returns true, but it still writes nothing. The content
    // therefore stays in memory, and the next step can compute the hash from it.
    item->SetPropUInt32(QStringLiteral("Hash"), 0);
    EXPECT_TRUE(item->SaveContentToDisk(false));

    // With the check, a file whose CRC differs from the stored hash is written over.
    ASSERT_TRUE(item->UpdateTypeAndHash());
    // The stored hash is that of "new bytes" and the file holds "old bytes". The CRCs differ, so
    // the file is replaced and the content leaves memory again.
    EXPECT_TRUE(item->SaveContentToDisk(true));
    EXPECT_EQ(Read(path), QByteArray("new bytes"));
    // Equal now: nothing to write, and true.
    EXPECT_TRUE(item->LoadContentFromDisk());
    // Nothing was written, so the content stays loaded. The failing write below relies on that, as
    // it does not load it again.
    EXPECT_TRUE(item->SaveContentToDisk(true));

    // A write that fails keeps the content in memory.
    item->SetLabel(QStringLiteral("elsewhere"));
    // The folder does not exist and is not created, so the write fails. The content must stay,
    // because no other copy exists under the new path.
    files->SetPropText(QStringLiteral("RessourcePath"), dir.filePath(QStringLiteral("no such folder")));
    EXPECT_FALSE(item->SaveContentToDisk(false));
    EXPECT_EQ(item->GetContent(), QByteArray("new bytes"));
    EXPECT_FALSE(item->LoadContentFromDisk());
}

namespace {

// Separate from the fixture above, which adds its own PNG type and would hide whether the shipped
// list has one.
class SeedResourceFiles : public SeedProjectTest
{
};

// With the shipped database alone, no test's own types: the project's file types come from its
// list, so a PNG file is typed as one and takes its class, and any other file stays generic.
TEST_F(SeedResourceFiles, TheShippedTypesTypeAPNGFile)
{
    auto project = std::make_unique<TKRProject>(nullptr, 2, nullptr);
    auto* files = dynamic_cast<TKRFileManager*>(project->GetExtraData()->GetFileManager());
    ASSERT_NE(files, nullptr);
    // The extension is upper case here, unlike the ".png" of the type that the other fixture
    // makes, so it shows where the type came from.
    EXPECT_EQ(files->GetFileExtension(TKRFileManager::PNGFileType), QStringLiteral(".PNG"));
    const struct
    {
        const char* name;
        QByteArray bytes;
        quint32 type;
        const char* xmlClass;
    } cases[] = {
        {"picture", PNGBytes(16), TKRFileManager::PNGFileType, "FILEITEM_TYPE.IMAGE_PNG"},
        {"notes", QByteArray("plain text, no picture"), 0, "FILEITEM_TYPE.GENERIC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer stream;
        stream.setData(c.bytes);
        stream.open(QIODevice::ReadOnly);
        // The type is asked on the same stream that is added next, so looking at the first bytes
        // must not spoil the later reading of the content.
        EXPECT_EQ(quint32(files->GetFileType(&stream)), c.type);
        TKRFileRessourceInfo* item = nullptr;
        ASSERT_TRUE(files->AddFileFromStream(&stream, QString::fromLatin1(c.name), &item));
        // Stops before the pointer is used, since a successful return alone does not prove that an
        // item was handed back.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetPropUInt32(QStringLiteral("FileType")), c.type);
        EXPECT_EQ(item->GetXMLClassName(), QString::fromLatin1(c.xmlClass));
    }
}

} // namespace
