/*
 * Checks how TQuorOptions loads, looks up and writes back the settings of an application kept
 * under a registry key. The fixture points the registry layer at a temporary directory, so each
 * test starts with an empty store and leaves the user's settings alone. Tests fill the store
 * through Registry itself, then look at it through TQuorOptions, or the other way round. The
 * number given to the constructor selects the hive, 1 for the current user and 2 for the machine,
 * and the build kind decides how the key is opened.
 */
#include "Exception.h"
#include "Registry.h"
#include "TQuorOptions.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::Registry;

namespace {

class OptionStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Has to be set before the first Registry or TQuorOptions object of a test, so that none
        // of them reaches another store. Both settings hold for the whole process, hence the reset
        // in TearDown.
        qputenv(Registry::kRootVariable, m_dir.path().toLocal8Bit());
        Registry::setMachineHiveWritable(true);
    }
    void TearDown() override
    {
        Registry::setMachineHiveWritable(std::nullopt);
        qunsetenv(Registry::kRootVariable);
    }
    // Values written straight into the registry layer, as another program would.
    void Seed(Registry::Hive hive, const QString &path)
    {
        Registry reg(hive, Registry::Access::All);
        // Creates the key if it is absent. A failed assertion leaves only this helper, not the
        // calling test.
        ASSERT_TRUE(reg.openKey(path, true));
        reg.writeString(QStringLiteral("Name"), QStringLiteral("Studio A"));
        reg.writeInteger(QStringLiteral("Port"), 2008);
        reg.writeString(QStringLiteral("Number"), QStringLiteral("0x10"));
        reg.writeString(QStringLiteral("Word"), QStringLiteral("abc"));
        reg.writeExpandString(QStringLiteral("Path"), QStringLiteral("%HOME%/x"));
        reg.writeBinary(QStringLiteral("Blob"), QByteArray("\x01\x02", 2));
        // Written in reverse order, so that reading the list as a, b shows it follows the numbers
        // in the names.
        reg.writeString(QStringLiteral("Host1"), QStringLiteral("b"));
        reg.writeString(QStringLiteral("Host0"), QStringLiteral("a"));
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(OptionStore, ReadsStringsAndIntegersOnly)
{
    Seed(Registry::Hive::CurrentUser, QStringLiteral("\\Software\\Quor\\Kestra"));
    const TQuorOptions options(1, QStringLiteral("Kestra"));
    EXPECT_FALSE(options.IsReadOnly());
    EXPECT_EQ(options.RootHive(), 0x80000001u);
    EXPECT_EQ(options.GetStringValue("Name"), QStringLiteral("Studio A"));
    EXPECT_EQ(options.GetIntValue("Port"), 2008);
    // Conversion works both ways: an integer can be read as text, and the text "0x10" as the
    // integer 16. A missing name gives 0 or an empty string, but text that is no number throws.
    EXPECT_EQ(options.GetStringValue("Port"), QStringLiteral("2008"));
    EXPECT_EQ(options.GetIntValue("Number"), 16);
    // Names are compared exactly; expandable texts and binary values are not held.
    EXPECT_EQ(options.GetStringValue("name"), QString());
    EXPECT_EQ(options.GetIntValue("missing"), 0);
    EXPECT_EQ(options.GetStringValue("Path"), QString());
    EXPECT_EQ(options.GetStringValue("Blob"), QString());
    EXPECT_THROW(options.GetIntValue("Word"), platform::EConvertError);
    // The write test leaves nothing behind.
    Registry reg(Registry::Hive::CurrentUser, Registry::Access::Read);
    ASSERT_TRUE(reg.openKey(QStringLiteral("\\Software\\Quor\\Kestra"), false));
    EXPECT_FALSE(reg.valueExists(QStringLiteral("TestWrite")));
}

TEST_F(OptionStore, ConstructionCreatesTheKeyIsKnownQuorAppNever)
{
    EXPECT_FALSE(TQuorOptions::IsKnownQuorApp(QStringLiteral("Plemora"), 1));
    // Asked twice because the first question must not itself create the key.
    EXPECT_FALSE(TQuorOptions::IsKnownQuorApp(QStringLiteral("Plemora"), 1));
    {
        // Creating the object is enough to make the key, even for a const object with no values;
        // the other hive stays untouched.
        const TQuorOptions options(1, QStringLiteral("Plemora"), QStringLiteral("Layout"));
        EXPECT_FALSE(options.IsReadOnly());
    }
    EXPECT_TRUE(TQuorOptions::IsKnownQuorApp(QStringLiteral("Plemora"), 1));
    EXPECT_FALSE(TQuorOptions::IsKnownQuorApp(QStringLiteral("Plemora"), 2));
    EXPECT_TRUE(Registry(Registry::Hive::CurrentUser).keyExists(QStringLiteral("\\Software\\Quor\\Plemora\\Layout")));
}

TEST_F(OptionStore, MachineKeyWithoutWriteRights)
{
    Seed(Registry::Hive::LocalMachine, QStringLiteral("\\Software\\Quor\\Kestra"));
    // Must follow Seed, which itself needs to write to the machine hive.
    Registry::setMachineHiveWritable(false);

    // The configuration program asks for full access: read-only, nothing read.
    const TQuorOptions program(2, QStringLiteral("Kestra"));
    EXPECT_TRUE(program.IsReadOnly());
    EXPECT_EQ(program.GetStringValue("Name"), QString());
    EXPECT_FALSE(TQuorOptions::IsKnownQuorApp(QStringLiteral("Kestra"), 2));

    // The server opens it read-only and reads its values.
    const TQuorOptions server(2, QStringLiteral("Kestra"), QString(), TQuorOptions::TBuild::Server);
    EXPECT_TRUE(server.IsReadOnly());
    EXPECT_EQ(server.GetStringValue("Name"), QStringLiteral("Studio A"));
    // The answer depends on the build kind: the same key counted as unknown for the default build
    // above.
    EXPECT_TRUE(TQuorOptions::IsKnownQuorApp(QStringLiteral("Kestra"), 2, TQuorOptions::TBuild::Server));
}

TEST_F(OptionStore, ServerWritesItsOptionsBack)
{
    Seed(Registry::Hive::CurrentUser, QStringLiteral("\\Software\\Quor\\Kestra\\Pools"));
    {
        TQuorOptions options(1, QStringLiteral("Kestra"), QStringLiteral("Pools"), TQuorOptions::TBuild::Server);
        EXPECT_EQ(*options.GetStringList("Host"), (QStringList{"a", "b"}));
        // One element replaces Host0 alone; Host1 is neither overwritten nor deleted.
        options.SetStringList("Host", {"x"});
        options.SetValue("Enabled", true);
        options.SetValue("Timeout", 1500u);
        options.SetValue("Ratio", 0.5); // no registry type for it
        // The result is true even though the floating-point value was left out, so success does
        // not mean that every value was stored.
        EXPECT_TRUE(options.WriteToRegistry());
    }
    // A new object reads the store again, so the checks below see what was written and not what
    // the first object held in memory.
    const TQuorOptions again(1, QStringLiteral("Kestra"), QStringLiteral("Pools"));
    EXPECT_EQ(again.GetStringValue("Host0"), QStringLiteral("x"));
    EXPECT_EQ(again.GetStringValue("Host1"), QStringLiteral("b")); // beyond the list: kept
    EXPECT_EQ(again.GetIntValue("Enabled"), 1);
    EXPECT_EQ(again.GetIntValue("Timeout"), 1500);
    EXPECT_EQ(again.GetStringValue("Ratio"), QString());

    Registry::setMachineHiveWritable(false);
    TQuorOptions machine(2, QStringLiteral("Kestra"), QString(), TQuorOptions::TBuild::Server);
    machine.SetValue("Port", 1);
    // Setting a value is possible on a read-only object; the refusal comes only with the write.
    EXPECT_FALSE(machine.WriteToRegistry());
}
