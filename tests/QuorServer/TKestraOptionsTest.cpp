#include "TKestraOptions.h"

#include "Registry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TKestraOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv(platform::Registry::kRootVariable, m_dir.path().toUtf8());
        platform::Registry::setMachineHiveWritable(true);
    }
    void TearDown() override
    {
        platform::Registry::setMachineHiveWritable(std::nullopt);
        qunsetenv(platform::Registry::kRootVariable);
    }
    static TKestraOptions::TEnvironment Env(bool elevated = true)
    {
        TKestraOptions::TEnvironment env;
        env.isElevated = [elevated] { return elevated; };
        env.programFolder = QStringLiteral("/opt/kestra/");
        return env;
    }
    void WriteServerValue(const QString &name, const QString &value)
    {
        platform::Registry reg(platform::Registry::Hive::LocalMachine);
        ASSERT_TRUE(reg.openKey(QString::fromUtf16(TKestraOptions::kKeyPath), true));
        reg.writeString(name, value);
    }
    QTemporaryDir m_dir;
};

// Every option by name, with its value after construction and its range.
TEST_F(TKestraOptionsTest, PropertiesHaveTheirNamesDefaultsAndLimits)
{
    struct Row { const char *name; quint32 initial; };
    const Row rows[] = {
        {"OptionFlags", 0x380},      {"MemoLog", 0},          {"FileLog", 0},
        {"LogAllPools", 0},          {"ChangeDaily", 0},      {"KeepLast", 0},
        {"LogSpecialPing", 0},       {"NoLogRemoteControl", 1}, {"NoLogDSPControl", 1},
        {"NoLogFileTransfer", 1},    {"IP_BC_AutoBind", 0},   {"RestoreLogging", 0},
        {"RestoreAddDevice", 0},     {"NoUDPErrorLog", 0},    {"AllClientActsLog", 0},
        {"UDPEverythingLog", 0},     {"UDPGlobalLogicLog", 0}, {"NoUDPRouting", 0},
        {"KeepLastDays", 0},         {"IP_BC_AutoBindOption", 1}, {"AutoBindTimeout", 5},
        {"LogFileMaxSize", 0},       {"IP_BC_Send", 0xFFFFFFFF}, {"IP_BC_Receive", 0},
        {"BcBind", 1},
    };
    TKestraOptions options(Env());
    for (const Row &row : rows)
        EXPECT_EQ(options.GetPropUInt32(QString::fromLatin1(row.name)), row.initial) << row.name;

    // One bit each: writing a flag by name changes only its bit of the option word.
    EXPECT_GT(options.SetPropUInt32(u"UDPEverythingLog"_qs, 1), 0);
    EXPECT_EQ(options.OptionFlags(), 0x380u | (1u << 15));
    EXPECT_TRUE(options.GetUDPEverythingLog());

    EXPECT_TRUE(options.SetLogDir(u"/var/log/kestra/"_qs));
    EXPECT_EQ(options.GetLogDir(), u"/var/log/kestra/"_qs);
    // The folder text holds at most 4096 characters.
    options.SetLogDir(QString(4097, QLatin1Char('x')));
    EXPECT_LE(options.GetLogDir().size(), 4096);
    EXPECT_TRUE(options.SetLastGeneratedFileNameDate(45000.5));
    EXPECT_DOUBLE_EQ(options.GetLastGeneratedFileNameDate(), 45000.5);
}

TEST_F(TKestraOptionsTest, FirstStartLoadsThePresets)
{
    TKestraOptions options(Env());
    options.Load(false);
    EXPECT_TRUE(options.GetChangeDaily());
    EXPECT_FALSE(options.GetKeepLast());
    EXPECT_EQ(options.GetKeepLastDays(), 5u);
    EXPECT_EQ(options.GetLogFileMaxSize(), 31457280);
    EXPECT_TRUE(options.GetFileLog());
    EXPECT_TRUE(options.GetMemoLog());
    EXPECT_TRUE(options.GetNoUDPRouting());
    EXPECT_TRUE(options.GetNoLogRemoteControl());
    EXPECT_TRUE(options.GetNoLogDSPControl());
    EXPECT_TRUE(options.GetNoLogFileTransfer());
    EXPECT_TRUE(options.GetRestoreAddDevice());
    EXPECT_EQ(options.GetAutoBindOption(), 1u);
    EXPECT_EQ(options.GetAutoBindTimeout(), 5u);
    EXPECT_EQ(options.GetBroadcastSend(), 0xFFFFFFFFu);
    EXPECT_EQ(options.GetBroadcastReceive(), 0u);
    EXPECT_EQ(options.GetLogDir(), u"/opt/kestra/"_qs);
}

// Stored values and how they load: log target, size limit, time-out, restore flag.
TEST_F(TKestraOptionsTest, StoredValuesLoadWithTheirLimits)
{
    struct Row { const char *name; const char *value; const char *option; quint32 expected; };
    const Row rows[] = {
        {"LogTarget", "0", "FileLog", 1},          {"LogTarget", "0", "MemoLog", 0},
        {"LogTarget", "1", "FileLog", 0},          {"LogTarget", "1", "MemoLog", 1},
        {"LogTarget", "7", "FileLog", 1},          {"LogTarget", "7", "MemoLog", 1},
        {"LogFileMaxSize", "100000000", "LogFileMaxSize", 31457280},
        {"LogFileMaxSize", "1000", "LogFileMaxSize", 1000},
        {"RedetectQuorNetworkTimeout", "0", "AutoBindTimeout", 5},
        {"RedetectQuorNetworkTimeout", "-3", "AutoBindTimeout", 5},
        {"RedetectQuorNetworkTimeout", "9", "AutoBindTimeout", 9},
        {"RestoreAddDevice", "0", "RestoreAddDevice", 0},
        {"LogDSPAndRemoteControl", "0", "NoLogRemoteControl", 0},
        {"LastUsingBroadcastAddr", "-1062731265", "IP_BC_Send", 0xC0A801FF},
        {"UseQuorNetworkInterfaceAutoDetect", "2", "IP_BC_AutoBindOption", 0},
    };
    for (const Row &row : rows) {
        platform::Registry reg(platform::Registry::Hive::LocalMachine);
        reg.deleteKey(QString::fromUtf16(TKestraOptions::kKeyPath));
        WriteServerValue(QString::fromLatin1(row.name), QString::fromLatin1(row.value));
        TKestraOptions options(Env());
        options.Load(false);
        EXPECT_EQ(options.GetPropUInt32(QString::fromLatin1(row.option)), row.expected)
            << row.name << "=" << row.value;
    }
}

TEST_F(TKestraOptionsTest, SaveAndLoadRoundTripWhileSessionOnlyOptionsReset)
{
    {
        TKestraOptions options(Env());
        options.Load(false);
        options.SetLogOptions(true, true, true, false);
        options.SetPropUInt32(u"UDPEverythingLog"_qs, 1);
        options.SetPropUInt32(u"KeepLastDays"_qs, 9);
        options.SetPropUInt32(u"IP_BC_Receive"_qs, 0xC0A80105);
        options.SetLastGeneratedFileNameDate(45000.25);
        ASSERT_TRUE(options.SetLogDir(u"/srv/logs/"_qs));
        options.Save();
    }
    quint32 send = 0, receive = 0;
    TKestraOptions::TEnvironment env = Env();
    env.setBroadcastAddrs = [&](quint32 s, quint32 r, bool) { send = s; receive = r; };
    TKestraOptions options(env);
    options.Load(false);
    EXPECT_TRUE(options.GetLogAllPools());
    EXPECT_TRUE(options.GetFileLog());
    EXPECT_FALSE(options.GetMemoLog());
    EXPECT_FALSE(options.GetAllClientActsLog()); // lives only while the server runs
    EXPECT_FALSE(options.GetUDPEverythingLog());
    EXPECT_EQ(options.GetKeepLastDays(), 9u);
    EXPECT_EQ(options.GetLogDir(), u"/srv/logs/"_qs);
    EXPECT_DOUBLE_EQ(options.GetLastGeneratedFileNameDate(), 45000.25);
    EXPECT_EQ(send, 0xFFFFFFFFu);
    EXPECT_EQ(receive, 0xC0A80105u);

    // A user-change load keeps the date and does not touch the owner's broadcast addresses.
    options.SetLastGeneratedFileNameDate(1.0);
    receive = 0;
    options.Load(true);
    EXPECT_DOUBLE_EQ(options.GetLastGeneratedFileNameDate(), 1.0);
    EXPECT_EQ(receive, 0u);
}

// A stored "leave UDP errors out" is taken by a full load, and by a load after the user's
// change only in an expert mode; else the preset stays.
TEST_F(TKestraOptionsTest, UDPErrorLogIsReadAfterAUsersChangeOnlyInAnExpertMode)
{
    WriteServerValue(u"NoUDPErrorLog"_qs, u"1"_qs);
    struct Row { bool userChange; int mode; bool expected; };
    const Row rows[] = {
        {false, 0, true}, {false, 2, true}, {true, 0, false}, {true, 1, true}, {true, 3, true}, {true, -1, false},
    };
    for (const Row &row : rows) {
        TKestraOptions::TEnvironment env = Env();
        env.appMode = [&row] { return row.mode; };
        TKestraOptions options(env);
        options.Load(row.userChange);
        EXPECT_EQ(options.GetNoUDPErrorLog(), row.expected) << "user change " << row.userChange << " mode " << row.mode;
    }
    // Without an application of the process the mode is 0.
    TKestraOptions options(Env());
    options.Load(true);
    EXPECT_FALSE(options.GetNoUDPErrorLog());
}

TEST_F(TKestraOptionsTest, NotElevatedSavesNothing)
{
    TKestraOptions options(Env(false));
    options.SetLogOptions(false, false, true, false);
    options.Save();
    platform::Registry reg(platform::Registry::Hive::LocalMachine, platform::Registry::Access::Read);
    EXPECT_FALSE(reg.keyExists(QString::fromUtf16(TKestraOptions::kKeyPath)));
}

TEST_F(TKestraOptionsTest, SetAutoBindOptionAndSetFileLogAnswerWhetherTheyChanged)
{
    TKestraOptions options(Env());
    EXPECT_FALSE(options.SetAutoBindOption(1));
    EXPECT_TRUE(options.SetAutoBindOption(2));
    EXPECT_EQ(options.GetAutoBindOption(), 0u);
    EXPECT_TRUE(options.SetFileLog(true));
    EXPECT_FALSE(options.SetFileLog(true));
}

// A form given the options' property manager changes the options themselves.
TEST_F(TKestraOptionsTest, ATargetWorksOnTheOptionsThroughTheirPropertyManager)
{
    struct Target final : IKestraOptionsTarget
    {
        Bo_ns::TQuorPropertyManager *manager = nullptr;
        void UsePropertyManager(Bo_ns::TQuorPropertyManager *m) override { manager = m; }
    } target;
    TKestraOptions options(Env());
    IKestraOptions &view = options;
    view.ApplyPropertiesTo(target);
    ASSERT_NE(target.manager, nullptr);
    EXPECT_GT(target.manager->SetPropUInt32(QStringLiteral("KeepLast"), 1), 0);
    EXPECT_GT(target.manager->SetPropUInt32(QStringLiteral("KeepLastDays"), 12), 0);
    EXPECT_TRUE(view.GetKeepLast());
    EXPECT_EQ(view.GetKeepLastDays(), 12u);
    EXPECT_EQ(view.QueryPropertyManager(), view.GetPropertyManager());
}

} // namespace

TEST_F(TKestraOptionsTest, EveryOptionTravelsInTheStreamForm)
{
    TKestraOptions sent(Env());
    sent.Load(true);
    ASSERT_TRUE(sent.SetLogDir(QStringLiteral("/var/log/kestra/")));
    sent.SetPropUInt32(QStringLiteral("KeepLastDays"), 9);
    sent.SetPropUInt32(QStringLiteral("IP_BC_Send"), 0x0A0000FF);
    sent.SetPropUInt32(QStringLiteral("IP_BC_Receive"), 0x0A000001);
    sent.SetPropUInt32(QStringLiteral("UDPEverythingLog"), 1);
    sent.SetPropUInt32(QStringLiteral("ChangeDaily"), 0);
    sent.SetPropUInt32(QStringLiteral("BcBind"), 0);
    ASSERT_TRUE(sent.SetLastGeneratedFileNameDate(46095.25));
    QVariant stream;
    ASSERT_TRUE(sent.ToVariant(stream, nullptr));

    TKestraOptions received(Env());
    ASSERT_TRUE(received.FromVariant(stream, nullptr));
    EXPECT_EQ(received.GetLogDir(), QStringLiteral("/var/log/kestra/"));
    EXPECT_EQ(received.GetKeepLastDays(), 9u);
    EXPECT_EQ(received.GetBroadcastSend(), 0x0A0000FFu);
    EXPECT_EQ(received.GetBroadcastReceive(), 0x0A000001u);
    EXPECT_TRUE(received.GetUDPEverythingLog());
    EXPECT_FALSE(received.GetChangeDaily());
    EXPECT_EQ(received.GetBcBind(), 0);
    EXPECT_EQ(received.OptionFlags(), sent.OptionFlags());
    EXPECT_DOUBLE_EQ(received.GetLastGeneratedFileNameDate(), 46095.25);

    // The server takes them over as a whole.
    TKestraOptions live(Env());
    live.AssignFrom(received);
    EXPECT_EQ(live.OptionFlags(), sent.OptionFlags());
    EXPECT_EQ(live.GetLogDir(), QStringLiteral("/var/log/kestra/"));
}
