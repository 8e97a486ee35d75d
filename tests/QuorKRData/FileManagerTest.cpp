// The project's resource files: file types told by their first bytes, PNG
// images checked against their type's limits, files added and removed with the
// container's time stamp, the container on a stream of its own and inside a
// project file, the usage text, and the merge of another manager's files.
#include "FakeFileType.h"
#include "ProjectFixture.h"

#include "TFTImportExportControl.h"
#include "QuorFileDBManager.h"
#include "IDSchemes.h"
#include "KRFileManager.h"
#include "KRFileRessourceContainer.h"
#include "KRFileRessourceInfo.h"

#include "ItemIDProvider.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

using namespace krtest;

namespace {

// Appends the value as four bytes, highest first, the byte order of PNG. The shifts are 24, 16, 8
// and 0, so 13 becomes 00 00 00 0D.
void PutWord(QByteArray& bytes, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes += char(value >> (24 - 8 * i));
}

// A PNG file's start written from the format's table: signature, then the IHDR chunk (length 13,
// "IHDR", width, height, bit depth, colour type, compression, filter, interlace, CRC).
QByteArray PNG(quint32 width, quint32 height, quint8 compression = 0, quint8 filter = 0, quint8 interlace = 0,
               int padding = 0)
{
    QByteArray bytes = QByteArray::fromHex("89504E470D0A1A0A");
    // Padding goes between signature and IHDR chunk, so the file is still told as PNG while its
    // header moves back. With 200 bytes the "IHDR" text starts at 8 + 200 + 4 = 212 and the whole
    // ends at 233, inside the first 256 bytes; with 260 it starts at 272, outside them.
    bytes += QByteArray(padding, '\0');
    PutWord(bytes, 13);
    bytes += "IHDR";
    PutWord(bytes, width);
    PutWord(bytes, height);
    // Bit depth 8 and colour type 6, which is RGB with alpha; no case varies these two.
    bytes += char(8);
    bytes += char(6);
    bytes += char(compression);
    bytes += char(filter);
    bytes += char(interlace);
    // The CRC place holds the same number whatever the header says, so the cases expected to be
    // accepted depend on the check not comparing it.
    PutWord(bytes, 0x12345678);
    return bytes;
}

// Starts with FF D8 FF, the header ID that the test's JPEG type is given.
const QByteArray JPEG = QByteArray::fromHex("FFD8FFE000104A46494600010100000100010000");

class FileManager : public ProjectTest
{
protected:
    // Sets the global file version before the project is made, then registers the PNG type as
    // number 1 with a limit of 4096 by 4096. Creating a type on the project is enough for the
    // manager to find it.
    void SetUp() override
    {
        ProjectTest::SetUp();
        // The version record is the process's; a program started by another test may have left its own.
        savedVersion = ProjectFileVersion().FileVersion;
        g_ProjectFileVersion.FileVersion = TKRProjectFile::ProgramVersion;
        project = std::make_unique<TKRProject>(nullptr, 2, nullptr);
        files = dynamic_cast<TKRFileManager*>(project->GetExtraData()->GetFileManager());
        ASSERT_NE(files, nullptr);
        pngType = std::make_unique<TFileType>(project.get(), 1, QStringLiteral("89504e470d0a1a0a"),
                                              QStringLiteral(".png"), 4096, 4096);
        ASSERT_TRUE(dir.isValid());
    }
    // The type is released before the project it was made on, and the global version is put back
    // only once the project is gone.
    void TearDown() override
    {
        pngType.reset();
        project.reset();
        g_ProjectFileVersion.FileVersion = savedVersion;
        ProjectTest::TearDown();
    }
    // Writes the bytes to a file in the temporary directory and returns its path. Opening for
    // writing only truncates, so a name may be used again, as the image cases do with "check.bin".
    // The file is closed, and thus flushed, before the caller uses the path.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    quint32 savedVersion = 0;
    std::unique_ptr<TKRProject> project;
    // Owned by the project; valid only until TearDown.
    TKRFileManager* files = nullptr;
    // Declared after the project so that it is also destroyed first should TearDown not reset it.
    std::unique_ptr<TFileType> pngType;
    QTemporaryDir dir;
};

TEST_F(FileManager, FileTypeComesFromTheFirstBytes)
{
    // Types made in a test body are locals, so they leave before the project does.
    TFileType jpegType(project.get(), 2, QStringLiteral("FFD8FF"), QStringLiteral(".jpg"), 0, 0);
    // A type without a header ID claims no file.
    TFileType headerless(project.get(), 3, QString(), QStringLiteral(".bin"), 0, 0);
    const struct
    {
        const char* name;
        QByteArray bytes;
        // The expected type number; 0 means that no type claims the bytes.
        int type;
    } cases[] = {
        {"PNG", PNG(10, 10), 1},
        {"JPEG", JPEG, 2},
        {"unknown", QByteArray("plain text, no picture"), 0},
        {"empty", QByteArray(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer stream;
        stream.setData(c.bytes);
        stream.open(QIODevice::ReadOnly);
        // Starts away from the beginning, to show that the type is read from the first bytes
        // wherever the stream stands and that the position is restored. The minimum keeps the seek
        // at 0 for the empty case.
        stream.seek(qMin<qint64>(3, c.bytes.size()));
        const qint64 before = stream.pos();
        EXPECT_EQ(files->GetFileType(&stream), c.type);
        EXPECT_EQ(stream.pos(), before);
    }
    EXPECT_EQ(files->GetFileTypeOfFile(Write("a.png", PNG(1, 1))), 1);
    // A file that cannot be opened counts as having no type, the same answer as for unknown bytes.
    EXPECT_EQ(files->GetFileTypeOfFile(dir.path() + QStringLiteral("/missing.png")), 0);
    EXPECT_EQ(files->GetFileExtension(2), QStringLiteral(".jpg"));
    EXPECT_EQ(files->GetFileExtension(77), QString());
}

TEST_F(FileManager, ImagesAreCheckedAgainstTheirTypesLimits)
{
    // The limits are inclusive: 4096 passes and 4097 fails in either direction. Methods are judged
    // before size, so 5000 pixels of width with compression 1 report the method. Cutting at 20
    // bytes keeps signature, length, "IHDR" and width (8 + 4 + 4 + 4) but loses the height and all
    // that follows.
    const struct
    {
        const char* name;
        QByteArray bytes;
        int result;
    } cases[] = {
        {"within the limits", PNG(4096, 4096), TKRFileManager::CheckAccepted},
        {"interlaced", PNG(100, 100, 0, 0, 1), TKRFileManager::CheckAccepted},
        {"too wide", PNG(4097, 10), TKRFileManager::CheckTooLarge},
        {"too high", PNG(10, 4097), TKRFileManager::CheckTooLarge},
        {"unknown interlace", PNG(10, 10, 0, 0, 2), TKRFileManager::CheckUnsupportedMethod},
        {"compression wins over size", PNG(5000, 10, 1), TKRFileManager::CheckUnsupportedMethod},
        {"filter method", PNG(10, 10, 0, 1), TKRFileManager::CheckUnsupportedMethod},
        {"header late but in range", PNG(10, 10, 0, 0, 0, 200), TKRFileManager::CheckAccepted},
        {"header beyond 256 bytes", PNG(10, 10, 0, 0, 0, 260), TKRFileManager::CheckNoImageHeader},
        {"header cut short", PNG(10, 10).left(20), TKRFileManager::CheckNoImageHeader},
        {"JPEG is no PNG", JPEG, TKRFileManager::CheckNoImageType},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files->CheckFile(Write(QStringLiteral("check.bin"), c.bytes)), c.result);
    }
    QBuffer stream;
    stream.setData(PNG(10, 10));
    stream.open(QIODevice::ReadOnly);
    // No type has the number 9, so the answer is "no image type" even though the bytes are a valid
    // PNG start.
    EXPECT_EQ(files->CheckImage(&stream, 9), TKRFileManager::CheckNoImageType);
}

TEST_F(FileManager, AddedAndRemovedFilesMoveTheContainerVersion)
{
    const QByteArray picture = PNG(2, 2);
    // The clock is moved by hand, so the version shows which call stamped the container: 10 for
    // the adding, 20 for whatever succeeds later.
    now = FixedNow + 10;
    TKRFileRessourceInfo* item = nullptr;
    ASSERT_TRUE(files->AddFile(Write("logo.png", picture), &item));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetLabelValue()->GetText(), QStringLiteral("logo.png"));
    EXPECT_EQ(item->GetContent(), picture);
    EXPECT_EQ(files->GetPropUInt32(QStringLiteral("ContainerVersion")), quint32(FixedNow + 10));
    EXPECT_EQ(files->GetFileDB()->GetFileList()->Size(), 1u);

    // A file that cannot be read leaves no item and no new version.
    now = FixedNow + 20;
    // Starts as null so that the check below shows the failed call left the output alone.
    TKRFileRessourceInfo* none = nullptr;
    EXPECT_FALSE(files->AddFile(dir.path() + QStringLiteral("/missing.png"), &none));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(files->GetFileDB()->GetFileList()->Size(), 1u);
    EXPECT_EQ(files->GetPropUInt32(QStringLiteral("ContainerVersion")), quint32(FixedNow + 10));

    // With a single item in the list, its ID plus one is certain to be unknown. The version stays
    // at 10 although the clock already stands at 20: only a real change stamps it.
    EXPECT_FALSE(files->RemoveFile(item->GetID() + 1));
    EXPECT_EQ(files->GetPropUInt32(QStringLiteral("ContainerVersion")), quint32(FixedNow + 10));
    // The item pointer must not be used after this call, as the item has left the list.
    EXPECT_TRUE(files->RemoveFile(item->GetID()));
    EXPECT_EQ(files->GetFileDB()->GetFileList()->Size(), 0u);
    EXPECT_EQ(files->GetPropUInt32(QStringLiteral("ContainerVersion")), quint32(FixedNow + 20));
}

TEST_F(FileManager, ContainerCarriesTheContentOnItsOwnStream)
{
    QBuffer stream;
    stream.setData(PNG(3, 3));
    stream.open(QIODevice::ReadOnly);
    TKRFileRessourceInfo* item = nullptr;
    ASSERT_TRUE(files->AddFileFromStream(&stream, QStringLiteral("a.png"), &item));
    // Without a stream, writing reports failure, while reading returns 0, which counts as no
    // error.
    EXPECT_FALSE(files->WriteContainer(nullptr, nullptr));
    EXPECT_EQ(files->ReadContainer(nullptr, nullptr), 0);

    QBuffer written;
    written.open(QIODevice::WriteOnly);
    ASSERT_TRUE(files->WriteContainer(nullptr, &written));

    // The same file set without content gets it back from the stream.
    TKRProject other(nullptr, 2, nullptr);
    auto* target = dynamic_cast<TKRFileManager*>(other.GetExtraData()->GetFileManager());
    auto* empty = dynamic_cast<TKRFileRessourceInfo*>(target->GetFileDB()->AddFile(QString()));
    ASSERT_NE(empty, nullptr);
    // A precondition of the reading below: the content belongs to a file ID, and the first file of
    // each fresh project gets the same one.
    ASSERT_EQ(empty->GetID(), item->GetID());
    // An item that was never given content has no memory stream at all, not an empty one.
    EXPECT_EQ(empty->GetMemoryStream(), nullptr);
    QBuffer reading;
    reading.setData(written.data());
    reading.open(QIODevice::ReadOnly);
    EXPECT_LT(target->ReadContainer(nullptr, &reading), iosError);
    EXPECT_EQ(empty->GetContent(), PNG(3, 3));

    // A damaged stream is refused by its check sum.
    QByteArray damaged = written.data();
    // Flips one bit of the middle byte. The exclusive or is certain to change the byte, and the
    // length stays the same, so the damage shows in the content alone.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x40);
    QBuffer bad;
    bad.setData(damaged);
    bad.open(QIODevice::ReadOnly);
    // Codes from iosError upwards are failures; those below it count as read.
    EXPECT_GE(target->ReadContainer(nullptr, &bad), iosError);
}

TEST_F(FileManager, ProjectFileCarriesTheContentHeldInMemoryOrReadBackFromDisk)
{
    QBuffer stream;
    stream.setData(PNG(4, 4));
    stream.open(QIODevice::ReadOnly);
    TKRFileRessourceInfo* item = nullptr;
    ASSERT_TRUE(files->AddFileFromStream(&stream, QStringLiteral("b"), &item));
    // The directory that SaveContentToDisk writes to and that the content is later read back from.
    files->SetPropText(QStringLiteral("RessourcePath"), dir.path());
    // Reads the saved bytes into a fresh project, so nothing can come from the memory of the
    // first. The caller must keep the returned project as long as it uses the manager taken from
    // it.
    const auto reload = [this](const QByteArray& bytes) {
        auto read = std::make_unique<TKRProject>(nullptr, 2, nullptr);
        EXPECT_LT(TKRProjectFile::Read(bytes, *read), iosError);
        return read;
    };

    // Content not yet written out travels with the project.
    {
        auto read = reload(Save(*project));
        auto* loaded = dynamic_cast<TKRFileManager*>(read->GetExtraData()->GetFileManager());
        ASSERT_EQ(loaded->GetFileDB()->GetFileList()->Size(), 1u);
        EXPECT_EQ(loaded->GetFile(0)->GetLabel(), QStringLiteral("b"));
        EXPECT_EQ(loaded->GetFile(0)->GetContent(), PNG(4, 4));
        EXPECT_EQ(loaded->GetPropertyText(QStringLiteral("RessourcePath"), nullptr, QString()), dir.path());
        // The content travelled although this property is off: being held in memory was reason
        // enough.
        EXPECT_FALSE(loaded->GetPropBool(QStringLiteral("WithContent")));
    }

    // Written out, it leaves memory: the project alone no longer carries it ...
    ASSERT_TRUE(item->SaveContentToDisk(false));
    // From here on the disk file holds the only copy, so the temporary directory must last until
    // the end of the test.
    EXPECT_TRUE(item->GetContent().isEmpty());
    {
        auto read = reload(Save(*project));
        auto* loaded = dynamic_cast<TKRFileManager*>(read->GetExtraData()->GetFileManager());
        EXPECT_TRUE(loaded->GetFile(0)->GetContent().isEmpty());
    }
    // ... unless the project carries its contents: then the disk file is read back first.
    files->SetPropBool(QStringLiteral("WithContent"), true);
    {
        // Saving with the property set fetches the content from the disk file, so the loaded
        // project has the picture again.
        auto read = reload(Save(*project));
        auto* loaded = dynamic_cast<TKRFileManager*>(read->GetExtraData()->GetFileManager());
        EXPECT_EQ(loaded->GetFile(0)->GetContent(), PNG(4, 4));
    }
}

// Replaces the measured content size with a number set by the test, so that the usage text can be
// checked at megabytes without creating them.
class TSizedFileManager : public TKRFileManager
{
public:
    using TKRFileManager::TKRFileManager;
    int GetContentSize() override { return size; }
    int size = 0;
};

TEST_F(FileManager, UsageTextMeasuresAgainstTheLimits)
{
    TSizedFileManager sized(project.get(), 9);
    for (int i = 0; i < 10; ++i)
        sized.GetFileDB()->AddFile(QString());
    // 5242880 bytes are 5 MiB and are shown as 10.0%, which puts the full mark at 52428800 bytes.
    // The file count comes from the ten items and does not depend on this size.
    sized.size = 5242880;
    EXPECT_EQ(sized.GetPropertyText(QStringLiteral("RessourceInfo"), nullptr, QString()),
              QStringLiteral("10 of max. 50 Files, Ressource memory usage: 10.0%"));
    sized.size = 0;
    EXPECT_EQ(sized.GetRessourceInfo(), QStringLiteral("10 of max. 50 Files, Ressource memory usage: 0.0%"));

    // The estimate grows by a file's bytes and the little that frames them.
    const int empty = files->GetContentSize();
    QBuffer stream;
    stream.setData(QByteArray(1000, 'x'));
    stream.open(QIODevice::ReadOnly);
    // The output for the new item is optional; null is accepted.
    ASSERT_TRUE(files->AddFileFromStream(&stream, QStringLiteral("x.bin"), nullptr));
    // The bytes, framed by at most the stream's own blocks.
    const int growth = files->GetContentSize() - empty;
    EXPECT_GE(growth, 1000);
    // With the framing allowed here, 1000 bytes may grow the estimate to at most 1022.
    EXPECT_LE(growth, 1000 + 3 * 6 + 4);
}

TEST_F(FileManager, MergeReusesEqualFilesAndAddsNewOnes)
{
    // Adds the bytes under the name and returns the item, which the manager owns. The buffer ends
    // with the call, so the manager has to keep content of its own.
    const auto add = [](TKRFileManager* manager, const QString& name, const QByteArray& bytes) {
        QBuffer stream;
        stream.setData(bytes);
        stream.open(QIODevice::ReadOnly);
        TKRFileRessourceInfo* item = nullptr;
        EXPECT_TRUE(manager->AddFileFromStream(&stream, name, &item));
        return item;
    };
    TKRFileRessourceInfo* own = add(files, QStringLiteral("same.png"), PNG(5, 5));
    TKRProject exported(nullptr, 2, nullptr);
    auto* source = dynamic_cast<TKRFileManager*>(exported.GetExtraData()->GetFileManager());
    // Same bytes as "same.png" under another name: files are matched by content, so this one must
    // be merged rather than added.
    TKRFileRessourceInfo* equal = add(source, QStringLiteral("copy.png"), PNG(5, 5));
    TKRFileRessourceInfo* fresh = add(source, QStringLiteral("new.png"), PNG(6, 6));
    TKRFileRessourceInfo* declined = add(source, QStringLiteral("no.png"), PNG(7, 7));

    using C = ITFTImportExportControl;
    // The state and the sibling ID of the result of a file element; state 99 when it is absent.
    const auto outcome = [](TTFTImportExportControl& control, TKRFileRessourceInfo* item) {
        // 99 stays in place when the control knows no element for this ID, which tells an absent
        // result from StateNone.
        quint32 state = 99;
        IQuorClass* result = nullptr;
        control.GetResult(C::KindFile, item->GetID(), state, result);
        auto* object = dynamic_cast<IBlockObject*>(result);
        // Elements are looked up by the ID of the source file, while the object's ID is that of
        // the file in the target manager; 0 stands for no object.
        return std::make_pair(state, object ? object->GetID() : 0u);
    };

    // Outside the import mode nothing is added; a declined file (state None) is passed over.
    TTFTImportExportControl analyse;
    analyse.SetElem(C::KindFile, declined->GetID(), C::StateNone);
    // A run without import mode only records what would happen: the equal file already points to
    // the own one, and the new file is marked for import but has no object yet.
    EXPECT_TRUE(files->MergeResources(source, &analyse));
    EXPECT_EQ(outcome(analyse, equal), std::make_pair(quint32(C::StateMerge), own->GetID()));
    EXPECT_EQ(outcome(analyse, fresh), std::make_pair(quint32(C::StateImport), 0u));
    EXPECT_EQ(outcome(analyse, declined), std::make_pair(quint32(C::StateNone), 0u));
    // Only the new file counts as an import; the merged and the declined one do not.
    EXPECT_EQ(analyse.CountElems(C::KindFile, C::StateImport), 1u);
    EXPECT_EQ(files->GetFileDB()->GetFileList()->Size(), 1u);

    // A control of its own, so that no state recorded by the first run can influence the import.
    TTFTImportExportControl import;
    import.SetMode(C::ModeImport);
    import.SetElem(C::KindFile, declined->GetID(), C::StateNone);
    EXPECT_TRUE(files->MergeResources(source, &import));
    // The own file plus the new one: neither the equal nor the declined file adds an item.
    ASSERT_EQ(files->GetFileDB()->GetFileList()->Size(), 2u);
    // New files are appended, so index 1 is the imported one and index 0 is still the own file.
    TKRFileRessourceInfo* added = files->GetFile(1);
    EXPECT_EQ(added->GetLabelValue()->GetText(), QStringLiteral("new.png"));
    EXPECT_EQ(added->GetContent(), PNG(6, 6));
    EXPECT_EQ(outcome(import, equal), std::make_pair(quint32(C::StateMerge), own->GetID()));
    // Now the result names the item created here, where the run without import mode gave 0.
    EXPECT_EQ(outcome(import, fresh), std::make_pair(quint32(C::StateImport), added->GetID()));
    EXPECT_EQ(outcome(import, declined), std::make_pair(quint32(C::StateNone), 0u));
    // Without a source manager the merge reports failure.
    EXPECT_FALSE(files->MergeResources(nullptr, &import));
}

} // namespace
