#include "QuorArtifactInfo.h"
#include "Registry.h"
#include "TKestraArtifactInfo.h"
#include "QuorTestPaths.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

TKestraArtifactInfo::TRecord SampleRecord()
{
    TKestraArtifactInfo::TRecord r;
    r.ModuleVersion = 0x01020304;
    r.Revision = 4711;
    r.CompilerVersion = 0x000C0200;
    r.DebugBuild = true;
    r.ModuleName = QStringLiteral("Kes");
    r.BuildTime = QStringLiteral("07:15");
    r.ScmPath = QStringLiteral("m");
    return r;
}

// The registry of the test's own folder; the hidden modes' codes come from the machine hive.
class ArtifactGate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv(platform::Registry::kRootVariable, m_dir.path().toUtf8());
        platform::Registry::setMachineHiveWritable(true);
        platform::Registry machine(platform::Registry::Hive::LocalMachine);
        ASSERT_TRUE(machine.openKey(QStringLiteral("\\Software\\Quor\\KX5710\\Definition"), true));
        machine.writeString(QStringLiteral("ModeCode2"), QStringLiteral("sesame"));
    }
    void TearDown() override
    {
        platform::Registry::setMachineHiveWritable(std::nullopt);
        qunsetenv(platform::Registry::kRootVariable);
    }
    void SetUserMode(const QString &value)
    {
        platform::Registry user(platform::Registry::Hive::CurrentUser);
        ASSERT_TRUE(user.openKey(QStringLiteral("\\Software\\Quor\\KX5710\\Definition"), true));
        user.writeString(QStringLiteral("Tovin"), value);
    }
    QTemporaryDir m_dir;
};

} // namespace

// The record as the printer of the version report reads it, byte by byte: module version at 4,
// revision at 12, compiler at 16, the debug flag at 20, the texts' byte lengths at 24, 28 and 32,
// the texts' address at 36, and the three UTF-16 texts one after another behind the header.
TEST(ArtifactInfo, TheRecordHasTheLayoutThePrinterReads)
{
    using namespace Quorinfo_ns::ArtifactInfo;
    const TKestraArtifactInfo::TRecord record = SampleRecord();
    std::uint32_t size = 0;
    ASSERT_EQ(TKestraArtifactInfo::GetArtifactInfo(0, &size, nullptr, record, true), kSizeSet);
    // 9 characters of text, two bytes each, the header and two bytes more.
    EXPECT_EQ(size, 18u + kHeaderSize + 2);

    std::vector<unsigned char> buffer(size, 0xEE);
    ASSERT_EQ(TKestraArtifactInfo::GetArtifactInfo(0, &size, buffer.data(), record, true), kCopied);
    const unsigned char header[36] = {
        0x00, 0x00, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01, // unused, module version 1.2.3.4
        0x00, 0x00, 0x00, 0x00, 0x67, 0x12, 0x00, 0x00, // unused, revision 4711
        0x00, 0x02, 0x0C, 0x00, 0x01, 0x00, 0x00, 0x00, // compiler 12.2.0, debug build
        0x06, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, // "Kes": 6 bytes, "07:15": 10 bytes
        0x02, 0x00, 0x00, 0x00,                         // "m": 2 bytes
    };
    EXPECT_EQ(std::memcmp(buffer.data(), header, sizeof header), 0);
    quintptr address = 0;
    std::memcpy(&address, buffer.data() + kTextPointer, sizeof address);
    EXPECT_EQ(address, quintptr(buffer.data() + kHeaderSize));
    const unsigned char texts[18] = {'K', 0, 'e', 0, 's', 0, '0', 0, '7', 0, ':', 0, '1', 0, '5', 0, 'm', 0};
    EXPECT_EQ(std::memcmp(buffer.data() + kHeaderSize, texts, sizeof texts), 0);
    // Nothing is written past the record.
    EXPECT_EQ(buffer[kHeaderSize + 18], 0xEE);
    EXPECT_EQ(buffer[kHeaderSize + 19], 0xEE);
}

TEST(ArtifactInfo, AnswersByGateIndexAndRoom)
{
    using namespace Quorinfo_ns::ArtifactInfo;
    const TKestraArtifactInfo::TRecord record = SampleRecord();
    const std::uint32_t needed = 18u + kHeaderSize; // what a copy needs at least
    std::vector<unsigned char> buffer(needed + 2);
    struct Case
    {
        const char *name;
        bool granted;
        std::uint32_t index;
        bool withSize;
        std::uint32_t size;
        bool withBuffer;
        int answer;
    } cases[] = {
        {"refused by the gate", false, 0, true, needed, true, kNoRecord},
        {"refused by the gate, size asked", false, 0, true, 0, false, kNoRecord},
        {"index 1", true, 1, true, needed, true, kNoRecord},
        {"index 1, size asked", true, 1, true, 0, false, kNoRecord},
        {"no size variable", true, 0, false, 0, false, kNoRecord},
        {"one byte short", true, 0, true, needed - 1, true, kBufferTooSmall},
        {"just enough", true, 0, true, needed, true, kCopied},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        std::uint32_t size = c.size;
        EXPECT_EQ(TKestraArtifactInfo::GetArtifactInfo(c.index, c.withSize ? &size : nullptr,
                                                       c.withBuffer ? buffer.data() : nullptr, record, c.granted),
                  c.answer);
        EXPECT_EQ(size, c.size); // only a size request writes it
    }
    // A record without a module name is no record.
    std::uint32_t size = 0;
    EXPECT_EQ(TKestraArtifactInfo::GetArtifactInfo(0, &size, nullptr, {}, true), kNoRecord);
}

TEST_F(ArtifactGate, OnlyAHiddenModesCodeOpensTheRecord)
{
    EXPECT_FALSE(TKestraArtifactInfo::HasAIAccessRights()); // no key at all
    SetUserMode(QString());
    EXPECT_FALSE(TKestraArtifactInfo::HasAIAccessRights());
    SetUserMode(QStringLiteral("Sesame"));
    EXPECT_FALSE(TKestraArtifactInfo::HasAIAccessRights());
    SetUserMode(QStringLiteral("sesame"));
    EXPECT_TRUE(TKestraArtifactInfo::HasAIAccessRights());
}

// The server program's version report finds the program's export and prints its record; a user
// without the hidden mode gets the table's titles only.
TEST_F(ArtifactGate, TheProgramsVersionReportPrintsItsRecord)
{
    auto run = [this] {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QString::fromLatin1(platform::Registry::kRootVariable), m_dir.path());
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_STATE_HOME"), m_dir.path() + QStringLiteral("/state"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path() + QStringLiteral("/run"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(KESTRA_PROGRAM), {QStringLiteral("-version")});
        EXPECT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        return QString::fromLocal8Bit(program.readAllStandardOutput());
    };
    const QString refused = run();
    EXPECT_TRUE(refused.contains(QStringLiteral("ser. so.  mod name  "))) << refused.toStdString();
    EXPECT_FALSE(refused.contains(QStringLiteral("Kestra  0x"))) << refused.toStdString();

    SetUserMode(QStringLiteral("sesame"));
    const QString granted = run();
    const QStringList lines = granted.split(u'\n');
    const qsizetype title = lines.indexOf(QRegularExpression(QStringLiteral("ser\\. so\\..*")));
    ASSERT_GE(title, 0) << granted.toStdString();
    ASSERT_GT(lines.size(), title + 2);
    EXPECT_TRUE(lines.at(title + 2).startsWith(QStringLiteral("0         Kestra    0x"))) << granted.toStdString();
}
