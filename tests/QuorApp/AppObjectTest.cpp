/*
 * Checks the application object's lock file name, version, start mode and exception reporting. The
 * lock name is built by a static formatter, and an app instance supplies the real log folder and
 * process id. Version and exception handling depend on StartUp and ShutDown: the tests look at the
 * state before, between and after those calls. The mode is read from registry values that the test
 * writes beforehand. Exception texts are caught by a replacement message presenter, so no form has
 * to be shown.
 */
#include "TQuorAppBase.h"
#include "TQuorInfoFormatter.h"
#include "TQuorMessagePresenter.h"
#include "TempRegistry.h"

#include <QObject>

#include <gtest/gtest.h>

using namespace Quorapp;

TEST(AppObject, LockFileNameJoinsProgramUserComputerAndProcessId)
{
    // The process id is written in lower-case hex, padded to at least four digits: 0x1A becomes
    // 001a, while 0x12345 keeps all five.
    EXPECT_EQ(TQuorAppBase::FormatLockFileName("C:\\P\\a.exe", "u", "C", 0x1A), "C:\\P\\a.exe-u-C-001a.lock");
    EXPECT_EQ(TQuorAppBase::FormatLockFileName("/opt/p", "a-user-name-of-20ch", "host", 0x12345),
              "/opt/p-a-user-name-of-2-host-12345.lock"); // names keep 16 characters
    TQuorAppBase app;
    const QString name = app.GetLockFileName();
    EXPECT_TRUE(name.endsWith(QStringLiteral("-%1.lock").arg(::getpid(), 4, 16, QLatin1Char('0'))));
    EXPECT_TRUE(name.startsWith(Quorinfo_ns::QuorInfo().LogFolder() + "/QuorAppTests-"));
}

namespace {
uint32_t fixedVersion()
{
    return 0x01020304;
}
uint32_t otherVersion()
{
    return 7;
}
} // namespace

TEST(AppObject, VersionComesFromTheProgramFileUnlessACallbackIsSet)
{
    TempRegistry registry;
    TQuorAppBase app;
    // Without a callback the version is 0 until StartUp has run.
    EXPECT_EQ(app.GetAppVersion(), 0u);
    app.StartUp();
    // 300 is 0x12C, so only its low byte 0x2C remains in the last place.
    EXPECT_EQ(app.GetAppVersion(), 0x0801012Cu); // 8.1.1.300, each part cut to 8 bits
    EXPECT_TRUE(app.SetVersionCallback(fixedVersion));
    // The result tells whether the callback changed; setting the same one again gives false.
    EXPECT_FALSE(app.SetVersionCallback(fixedVersion));
    EXPECT_EQ(app.GetAppVersion(), 0x01020304u);
    EXPECT_TRUE(app.SetVersionCallback(otherVersion));
    EXPECT_EQ(app.GetAppVersion(), 7u);
    EXPECT_TRUE(app.SetVersionCallback(nullptr));
    EXPECT_EQ(app.GetAppVersion(), 0x0801012Cu);
    app.ShutDown();
}

TEST(AppObject, ModeComesFromTheRegistryValueMatchingAnAccessCode)
{
    TempRegistry registry;
    platform::Registry::setMachineHiveWritable(true);
    struct Case
    {
        const char *name;
        const char *machineCode2; // replaces the second access code when set
        bool store;
        const char *value;
        int startMode;
        int mode;
    };
    // Rows that start at 3, 2 or 1 and end at 0 show that a missing or unmatched value resets the
    // mode instead of leaving it.
    const Case cases[] = {
        {"no value", nullptr, false, "", 3, 0},
        {"first code", nullptr, true, "KAVU", 0, 1},
        {"second code", nullptr, true, "ZORBEX", 0, 2},
        {"third code", nullptr, true, "PLUMA", 0, 3},
        {"other letter case", nullptr, true, "zorbex", 2, 0},
        {"empty value", nullptr, true, "", 1, 0},
        {"unknown text", nullptr, true, "KAVU ", 1, 0},
        {"code from the machine hive", "OTHER", true, "OTHER", 0, 2},
        {"the replaced code no longer opens", "OTHER", true, "ZORBEX", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            platform::Registry machine(platform::Registry::Hive::LocalMachine);
            ASSERT_TRUE(machine.openKey(QString::fromUtf16(TQuorAppBase::kModeKeyPath), true));
            // The cases share one registry, so each first removes what an earlier one may have
            // left.
            machine.deleteValue("ModeCode2");
            if (c.machineCode2)
                machine.writeString("ModeCode2", c.machineCode2);
            platform::Registry user;
            ASSERT_TRUE(user.openKey(QString::fromUtf16(TQuorAppBase::kModeKeyPath), true));
            user.deleteValue("Tovin");
            // Keeps an absent value apart from a stored empty string.
            if (c.store)
                user.writeString("Tovin", c.value);
        }
        TQuorAppBase app;
        app.SetQuorMode(c.startMode);
        app.ReadModeFromRegistry();
        EXPECT_EQ(app.GetQuorMode(), c.mode);
    }
    // A value of another type cannot be read: the mode stays as it was.
    platform::Registry user;
    ASSERT_TRUE(user.openKey(QString::fromUtf16(TQuorAppBase::kModeKeyPath), true));
    // Unlike an absent value, which gives mode 0, an unreadable one leaves the 2 set below.
    user.writeInteger("Tovin", 1);
    TQuorAppBase app;
    app.SetQuorMode(2);
    app.ReadModeFromRegistry();
    EXPECT_EQ(app.GetQuorMode(), 2);
    EXPECT_TRUE(app.SetQuorMode(-1));
    EXPECT_FALSE(app.SetQuorMode(-1));
}

TEST(AppObject, ExceptionsThatReachTheLoopAreShownWithTheSenderAndGoOn)
{
    TempRegistry registry;
    struct Shown
    {
        int kind;
        QString text;
        uint32_t id;
        QString letters;
    };
    std::vector<Shown> shown;
    // The presenter is shared state and the new one refers to this test's local list, so the old
    // one is put back before the list goes away.
    const auto oldPresenter = Quorinfo_ns::MessagePresenter();
    Quorinfo_ns::TQuorMessagePresenter presenter;
    presenter.ShowForm = [&](int kind, const QString &text, uint32_t id, const QString &letters) {
        shown.push_back({kind, text, id, letters});
        return 1;
    };
    Quorinfo_ns::SetMessagePresenter(presenter);
    {
        TQuorAppBase app;
        EXPECT_FALSE(TQuorAppBase::AppExceptionEvent());
        app.StartUp();
        // Stops the test here if StartUp set no handler, since the next lines call it.
        ASSERT_TRUE(TQuorAppBase::AppExceptionEvent());
        QObject sender;
        TQuorAppBase::AppExceptionEvent()(&sender, "boom", "at f()");
        TQuorAppBase::AppExceptionEvent()(nullptr, "bang", "");
        app.ShutDown();
    }
    EXPECT_FALSE(TQuorAppBase::AppExceptionEvent());
    Quorinfo_ns::SetMessagePresenter(oldPresenter);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].id, 0xA1140001u);
    EXPECT_EQ(shown[0].kind, 5);
    EXPECT_EQ(shown[0].letters, "O");
    // The sender's address differs from run to run, so only the text before and after it is
    // compared; a null sender gives a fixed text that can be compared whole.
    EXPECT_TRUE(shown[0].text.startsWith(
        "An unexpected error occured in this application.\n\nInformation: boom\nSender:0x"));
    EXPECT_TRUE(shown[0].text.endsWith(" QObject\n\nDetails:\nat f()"));
    EXPECT_EQ(shown[1].text,
              "An unexpected error occured in this application.\n\nInformation: bang\nSender:(unknown)\n\nDetails:\n");
}
