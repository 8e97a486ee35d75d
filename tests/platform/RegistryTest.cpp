/*
 * Checks a registry kept in hive files: opening and creating keys, typed values, batches and
 * access rights. The fixture points the root variable at a fresh temporary folder before each
 * test, so every test starts with empty hives of its own. Several tests write through one object
 * and read through another, and where the disk itself matters they look at the hive file directly.
 */
#include "Registry.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using platform::Registry;
using platform::RegistryError;

namespace {

// The root variable and the switch for the machine hive belong to the whole process, so both are
// taken back after each test; otherwise one test's choice would reach the next.
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works without its
        // own folder.
        ASSERT_TRUE(m_root.isValid());
        qputenv(Registry::kRootVariable, m_root.path().toLocal8Bit());
    }
    void TearDown() override
    {
        qunsetenv(Registry::kRootVariable);
        Registry::setMachineHiveWritable(std::nullopt);
    }
    // GoogleTest makes a new fixture object for each test, so the folder is new each time and is
    // removed with the object.
    QTemporaryDir m_root;
};

TEST_F(RegistryTest, RootFolderComesFromTheEnvironment)
{
    EXPECT_EQ(Registry::rootFolder(), m_root.path());
    // The slash is part of the comparison, so a sibling folder whose name merely begins with the
    // same text would not pass.
    EXPECT_TRUE(Registry::hiveFile(Registry::Hive::LocalMachine).startsWith(m_root.path() + u'/'));
}

TEST_F(RegistryTest, AHiveSeveralMissingFoldersDeepIsWrittenAndItsFoldersMade)
{
    // As in a fresh home: neither the configuration folder nor any folder below it exists yet.
    const QString root = m_root.path() + QStringLiteral("/home/.config/Quor/registry");
    qputenv(Registry::kRootVariable, root.toLocal8Bit());
    // Asked before any folder exists: missing folders that can still be made must not count as
    // unwritable.
    EXPECT_TRUE(Registry::isHiveWritable(Registry::Hive::CurrentUser));
    {
        Registry reg(Registry::Hive::CurrentUser);
        ASSERT_TRUE(reg.openKey(QStringLiteral("Software\\Quor\\Plemora"), true));
        reg.writeInteger(QStringLiteral("debuglevel"), 5);
    }
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/HKEY_CURRENT_USER.ini")));
    Registry again(Registry::Hive::CurrentUser, Registry::Access::Read);
    ASSERT_TRUE(again.openKey(QStringLiteral("Software\\Quor\\Plemora"), false));
    EXPECT_EQ(again.readInteger(QStringLiteral("debuglevel")), 5);
}

TEST_F(RegistryTest, AHiveUnderAFileIsNotWritable)
{
    // A plain file stands where a folder would be needed. Creating anything below it fails even
    // for root, which a test built on permission bits could not rely on.
    QFile blocker(m_root.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv(Registry::kRootVariable, (blocker.fileName() + QStringLiteral("/Quor/registry")).toLocal8Bit());
    EXPECT_FALSE(Registry::isHiveWritable(Registry::Hive::CurrentUser));
}

TEST_F(RegistryTest, ValuesKeepTheirTypesAcrossObjects)
{
    {
        // No hive is named here, yet the values are found in CurrentUser below, so that is the
        // default.
        Registry reg;
        ASSERT_TRUE(reg.openKey(QStringLiteral("Software\\Quor\\Plemora"), true));
        reg.writeInteger(QStringLiteral("debuglevel"), 0x8004);
        // The slash, blanks and equals sign are there because the hive is an .ini file, where such
        // characters could be taken for syntax.
        reg.writeString(QStringLiteral("debugfilename"), QStringLiteral("run/1 = x"));
        reg.writeExpandString(QStringLiteral("Path"), QStringLiteral("%TEMP%\\x"));
        // The length is given because the first byte is zero; without it the literal would be read
        // as an empty string.
        reg.writeBinary(QStringLiteral("Blob"), QByteArray("\x00\x01\xFF", 3));
        reg.writeString(QStringLiteral("dotted.name/with slash"), QStringLiteral("v"));
    }
    Registry reg(Registry::Hive::CurrentUser, Registry::Access::Read);
    // The leading backslash starts at the hive's root. On a fresh object it reaches the same key
    // as the path without it.
    ASSERT_TRUE(reg.openKey(QStringLiteral("\\Software\\Quor\\Plemora"), false));
    EXPECT_EQ(reg.valueType(QStringLiteral("debuglevel")), Registry::ValueType::Integer);
    EXPECT_EQ(reg.readInteger(QStringLiteral("debuglevel")), 0x8004);
    EXPECT_EQ(reg.readString(QStringLiteral("debugfilename")), QStringLiteral("run/1 = x"));
    EXPECT_EQ(reg.valueType(QStringLiteral("Path")), Registry::ValueType::ExpandString);
    EXPECT_EQ(reg.readBinary(QStringLiteral("Blob")), QByteArray("\x00\x01\xFF", 3));
    EXPECT_EQ(reg.readString(QStringLiteral("dotted.name/with slash")), QStringLiteral("v"));
    QStringList names = reg.valueNames();
    // Sorted so that the test does not depend on the order in which names are listed. Capitals
    // sort before small letters, hence Blob and Path first.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Blob", "Path", "debugfilename", "debuglevel", "dotted.name/with slash"}));
    // Names are exact: another letter case is another value.
    EXPECT_EQ(reg.valueType(QStringLiteral("DebugLevel")), Registry::ValueType::None);
    // A wrong type and a missing value both throw instead of giving a default, and so does a write
    // through an object opened for reading.
    EXPECT_THROW(reg.readInteger(QStringLiteral("debugfilename")), RegistryError);
    EXPECT_THROW(reg.readString(QStringLiteral("missing")), RegistryError);
    EXPECT_THROW(reg.writeInteger(QStringLiteral("x"), 1), RegistryError);
}

// A batch keeps its changes (new keys, writes, deletes) in its own object, where they read back at
// once, and puts them into the file at its outer end; a write outside a batch is in the file at once.
TEST_F(RegistryTest, ABatchReachesTheFileAtItsOuterEnd)
{
    Registry reg;
    ASSERT_TRUE(reg.openKey(QStringLiteral("Software\\Quor"), true));
    reg.writeInteger(QStringLiteral("Old"), 1);
    // The file itself, as another process reads it (objects of one process share what they hold).
    const auto fileHas = [](const char* text) {
        QFile file(Registry::hiveFile(Registry::Hive::CurrentUser));
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
    };
    // Proves that "vOld" is how the name appears in the file, so that its absence later means the
    // value is gone and not that the search text was wrong.
    ASSERT_TRUE(fileHas("vOld"));

    reg.beginBatch();
    ASSERT_TRUE(reg.openKey(QStringLiteral("\\Software\\Quor\\Columns"), true));
    reg.writeString(QStringLiteral("Tree"), QStringLiteral("80;120"));
    reg.beginBatch();
    ASSERT_TRUE(reg.openKey(QStringLiteral("\\Software\\Quor"), false));
    EXPECT_TRUE(reg.deleteValue(QStringLiteral("Old")));
    // Ends the inner batch only. One of the two begins is still open, so the file must stay as it
    // was.
    reg.endBatch();
    // Inside: this object reads its own changes; the file has none of them yet.
    EXPECT_FALSE(reg.valueExists(QStringLiteral("Old")));
    EXPECT_TRUE(reg.keyExists(QStringLiteral("\\Software\\Quor\\Columns")));
    EXPECT_FALSE(fileHas("80;120"));
    EXPECT_TRUE(fileHas("vOld"));
    reg.endBatch();

    EXPECT_TRUE(fileHas("80;120"));
    EXPECT_FALSE(fileHas("vOld"));
    // An end without a begin changes nothing.
    EXPECT_NO_THROW(reg.endBatch());
    // Follows the unmatched end on purpose: if that had upset the nesting count, this write might
    // not be in the file at once.
    reg.writeInteger(QStringLiteral("After"), 2);
    EXPECT_TRUE(fileHas("vAfter"));
}

TEST_F(RegistryTest, KeysOpenStepByStepAndAreCreatedOnlyWhenAsked)
{
    Registry reg;
    EXPECT_FALSE(reg.openKey(QStringLiteral("Software\\Quor"), false));
    // The failed open must not have created the first part of the path on its way.
    EXPECT_FALSE(reg.keyExists(QStringLiteral("Software")));
    ASSERT_TRUE(reg.openKey(QStringLiteral("Software"), true));
    ASSERT_TRUE(reg.openKey(QStringLiteral("Quor"), true)); // relative to the open key
    ASSERT_TRUE(reg.openKey(QStringLiteral("Kestra"), true));
    EXPECT_EQ(reg.currentPath(), QStringLiteral("Software\\Quor\\Kestra"));
    reg.writeInteger(QStringLiteral("TestWrite"), 1);
    EXPECT_TRUE(reg.deleteValue(QStringLiteral("TestWrite")));
    EXPECT_FALSE(reg.valueExists(QStringLiteral("TestWrite")));

    // A new object starts at the hive's root, while the first one still stands in Kestra.
    Registry other;
    EXPECT_TRUE(other.keyExists(QStringLiteral("\\Software\\Quor\\Kestra")));
    ASSERT_TRUE(other.openKey(QStringLiteral("Software\\Quor"), false));
    EXPECT_EQ(other.keyNames(), QStringList{QStringLiteral("Kestra")});
    // The name is relative to the open key Software\Quor. Only Kestra goes; its parent stays,
    // though now without subkeys.
    EXPECT_TRUE(other.deleteKey(QStringLiteral("Kestra")));
    EXPECT_FALSE(other.keyExists(QStringLiteral("\\Software\\Quor\\Kestra")));
    EXPECT_TRUE(other.keyExists(QStringLiteral("\\Software\\Quor")));
}

TEST_F(RegistryTest, ReadOnlyMachineHiveRefusesFullAccessAndWrites)
{
    // Forced to writable so that the setup works whatever rights the user running the tests has.
    Registry::setMachineHiveWritable(true);
    {
        Registry setup(Registry::Hive::LocalMachine);
        ASSERT_TRUE(setup.openKey(QStringLiteral("Software\\Quor\\Plemora"), true));
        setup.writeInteger(QStringLiteral("debuglevel"), 5);
    }
    Registry::setMachineHiveWritable(false);
    Registry full(Registry::Hive::LocalMachine, Registry::Access::All);
    // The same key opens for reading just below, so it is the full access that is refused here and
    // not a missing key.
    EXPECT_FALSE(full.openKey(QStringLiteral("Software\\Quor\\Plemora"), false));
    Registry read(Registry::Hive::LocalMachine, Registry::Access::Read);
    ASSERT_TRUE(read.openKey(QStringLiteral("Software\\Quor\\Plemora"), false));
    EXPECT_EQ(read.readInteger(QStringLiteral("debuglevel")), 5);
    EXPECT_THROW(read.writeInteger(QStringLiteral("debuglevel"), 6), RegistryError);
    // The user's hive is separate.
    EXPECT_FALSE(Registry(Registry::Hive::CurrentUser).keyExists(QStringLiteral("Software\\Quor\\Plemora")));
}

} // namespace
