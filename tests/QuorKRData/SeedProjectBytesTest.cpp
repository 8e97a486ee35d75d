// The bytes of a saved project stay the same while the reading, checking and
// closing paths are made faster: a project of the seed database under xml/,
// saved with the clock, the user and the random draws held still, has the
// pinned digest; opened and saved again, and once more after a close and an
// open by the same manager, it gives the pinned bytes of those saves (each save
// adds its history entry, so the three differ). The re-saves' history names the
// file opened, in a folder of its own each run: for them the digest is of the
// inflated root with that folder's name put as "<dir>".
//
// How the digest was made: the project below was saved by the program as it
// stood before the open/close speed work, its compressed root inflated by hand
// (python3, zlib.decompress) and looked through: the device labels "Studio 1"
// and "Studio 2", the channel labels "Mic 1" to "Mic 6" of each and the IO box's
// unit label were there; the file's SHA-256 is the digest. A change that means
// to change what a project file holds updates the digest, saying why.
#include "SeedDatabaseFixture.h"

#include "Audio.h"
#include "FaderCh.h"
#include "IOUnit.h"
#include "KRProjectFile.h"
#include "KRProjectManager.h"

#include "BOBaseVector.h"
#include "TQuorInfoFormatter.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <zlib.h>

using namespace krtest;

namespace {

constexpr char FirstDigest[] = "2497ac8856064884a34c771788299890cfce426c9775ada727521540ec802b83";
constexpr char AgainDigest[] = "920635db824eb656c6bbbb7c01f013485b545f5ca9e562226fe6201567355315";
constexpr char ThirdDigest[] = "add7fa1913c6fe0e766c88fd4c6cf5acc3930f4af8e51c3e57ceb22823847ab7";

class SeedProjectBytes : public SeedProjectTest
{
protected:
    void SetUp() override
    {
        SeedProjectTest::SetUp();
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(false);
        ASSERT_TRUE(dir.isValid());
    }

    std::unique_ptr<TKRProjectManager> MakeManager()
    {
        auto manager = std::make_unique<TKRProjectManager>();
        manager->SetProgramVersion(TKRProjectFile::ProgramVersion);
        manager->SetMessageObserver([](quint32, const QString&) {});
        return manager;
    }

    quint32 PartType(const char* name) const
    {
        return quint32(db->GetConstByName(QStringLiteral("PARTTYPE.") + QLatin1String(name)).Value);
    }

    // A network device with balance pots, labelled fader channels and IO units of the seed parts.
    void AddStudio(TKRProjectManager& manager, int number)
    {
        IBaseDevice* device = manager.AddDevice(7, nullptr);
        ASSERT_NE(device, nullptr);
        device->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Studio %1").arg(number));
        auto* audio = dynamic_cast<TAudio*>(device->GetAudio());
        ASSERT_NE(audio, nullptr);
        audio->CreateBalancePots();
        for (int i = 0; i < 6; ++i) {
            TFaderCh* channel = audio->InsertFaderCh(0);
            ASSERT_NE(channel, nullptr);
            channel->SetPropText(QStringLiteral("Label"), QStringLiteral("Mic %1").arg(i + 1));
        }
        const char* const parts[] = {"PT_SEED_FADER_STRIP", "PT_SEED_KEY_STRIP", "PT_SEED_IO_BOX",
                                     "PT_SEED_ANALOG_IO"};
        const quint32 mode = 0;
        for (const char* part : parts) {
            IIOUnit* unit = device->InsertIOUnit(false);
            ASSERT_NE(unit, nullptr);
            EXPECT_TRUE(unit->SetPartType(PartType(part), &mode, nullptr, nullptr)) << part;
        }
    }

    QByteArray Saved(TKRProjectManager& manager, const char* name)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(manager.SaveProject(path, false, false, false));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    static std::string Digest(const QByteArray& bytes)
    {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
    }

    // The project file's compressed root, inflated, with the test's folder named "<dir>".
    std::string RootDigest(const QByteArray& file) const
    {
        for (qsizetype start = TKRProjectFile::StreamHeaderSize; start + 2 < file.size(); ++start) {
            if (uchar(file[start]) != 0x78)
                continue;
            QByteArray out(1 << 20, Qt::Uninitialized);
            uLongf length = uLongf(out.size());
            if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                           reinterpret_cast<const Bytef*>(file.constData() + start), uLong(file.size() - start)) != Z_OK)
                continue;
            out.truncate(qsizetype(length));
            const auto utf16 = [](const QString& text) {
                return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
            };
            const QByteArray folder = utf16(dir.path());
            EXPECT_TRUE(out.contains(folder));
            out.replace(folder, utf16(QStringLiteral("<dir>")));
            return Digest(out);
        }
        ADD_FAILURE() << "no compressed root";
        return {};
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(SeedProjectBytes, SavesOfAProjectOpenedAgainHaveThePinnedBytes)
{
    auto writer = MakeManager();
    writer->NewProject(0);
    AddStudio(*writer, 1);
    AddStudio(*writer, 2);
    const QByteArray first = Saved(*writer, "first.dvb");
    ASSERT_GT(first.size(), 1000);
    EXPECT_EQ(Digest(first), FirstDigest);

    auto reader = MakeManager();
    ASSERT_TRUE(reader->BeginOpenProject(dir.filePath(QStringLiteral("first.dvb"))));
    reader->FinishOpenProject(0);
    ASSERT_NE(reader->GetActive(), nullptr);
    const QByteArray again = Saved(*reader, "again.dvb");
    EXPECT_EQ(RootDigest(again), AgainDigest);

    // Closed and opened once more by the same manager, as a user does.
    reader->CloseProject();
    ASSERT_TRUE(reader->BeginOpenProject(dir.filePath(QStringLiteral("again.dvb"))));
    reader->FinishOpenProject(0);
    ASSERT_NE(reader->GetActive(), nullptr);
    EXPECT_EQ(RootDigest(Saved(*reader, "third.dvb")), ThirdDigest);
}
