#include "FormTestSupport.h"
#include "KestraMain.h"
#include "Registry.h"
#include "TLoggingForm.h"
#include "TUpDownEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kMsgSizeRange = 0xA0050008;
constexpr std::uint32_t kMsgNoDirectory = 0xA0050006;
constexpr std::uint32_t kMsgNotWritable = 0xA0050007;

struct Shown
{
    std::uint32_t id;
    int number;
};

class LoggingForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ServerTestApp();
        ASSERT_TRUE(dir.isValid());
        logDir = dir.path() + QStringLiteral("/");
        server.options.SetLogDir(logDir);
    }

    std::unique_ptr<TLoggingForm> Make(bool optionsProcess = false)
    {
        TKestraOptionsForm::TEnvironment env;
        env.OptionsProcess = optionsProcess;
        env.Arguments = QStringList{QStringLiteral("-showoptions"), QStringLiteral("-posx:0x40"),
                                    QStringLiteral("-posy:x00000050")};
        env.ShowMessage = [this](std::uint32_t id, std::optional<int> number) {
            shown.push_back({id, number.value_or(-1)});
        };
        env.AppMode = [] { return 0; };
        env.ConnectRemote = [this]() -> IQuorCommunicationServer * { return &server; };
        env.ReleaseRemote = [this] { ++released; };
        TLoggingForm::TFormEnvironment form;
        form.Now = [] { return QDateTime(QDate(2026, 5, 4), QTime(7, 8, 9)); };
        form.BrowseFolder = [this](const QString &) { return browseAnswer; };
        auto f = std::make_unique<TLoggingForm>(env, form);
        if (!optionsProcess)
            f->SetServer(&server);
        return f;
    }

    template <typename T>
    static T *Find(TLoggingForm &form, const char *name)
    {
        T *w = form.findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QLineEdit *Edit(TLoggingForm &form, const char *name) { return Find<QLineEdit>(form, name); }
    static bool Checked(TLoggingForm &form, const char *name) { return Find<QAbstractButton>(form, name)->isChecked(); }
    static void SetChecked(TLoggingForm &form, const char *name, bool on) { Find<QAbstractButton>(form, name)->setChecked(on); }
    static int LogTo(TLoggingForm &form)
    {
        for (QRadioButton *b : form.findChild<QWidget *>(QStringLiteral("OutPut"))->findChildren<QRadioButton *>())
            if (b->isChecked())
                return b->text() == QStringLiteral("File") ? 0 : b->text() == QStringLiteral("Window") ? 1 : 2;
        return -1;
    }
    static void ChooseLogTo(TLoggingForm &form, const char *text)
    {
        for (QRadioButton *b : form.findChild<QWidget *>(QStringLiteral("OutPut"))->findChildren<QRadioButton *>())
            if (b->text() == QLatin1String(text))
                b->setChecked(true);
    }

    QTemporaryDir dir;
    QString logDir;
    RecordingServer server;
    std::vector<Shown> shown;
    int released = 0;
    QString browseAnswer;
};

} // namespace

TEST_F(LoggingForm, ShowsTheOptionsAndWritesTheControlsBackOnOk)
{
    TKestraOptions &o = server.options;
    o.SetLogOptions(true, false, true, false); // auto protocol, file only
    o.SetPropBool(QStringLiteral("RestoreLogging"), true);
    o.SetPropBool(QStringLiteral("RestoreAddDevice"), false);
    o.SetPropBool(QStringLiteral("ChangeDaily"), false);
    o.SetPropUInt32(QStringLiteral("LogFileMaxSize"), 12u << 20);
    o.SetPropBool(QStringLiteral("UDPGlobalLogicLog"), true);
    o.SetPropBool(QStringLiteral("NoLogDSPControl"), false);
    auto form = Make();
    struct Box
    {
        const char *control;
        bool shown;
        const char *option;
        bool written; // the box flipped before OK
    } boxes[] = {
        {"LogEverything", true, "LogAllPools", false},
        {"cbRestoreLogging", true, "RestoreLogging", false},
        {"cbRestoreAddDevice", false, "RestoreAddDevice", true},
        {"UDPEverything", false, "UDPEverythingLog", true},
        {"UDPGlobalLogics", true, "UDPGlobalLogicLog", false},
        {"NoUDPError", false, "NoUDPErrorLog", true},
        {"cbNoRemoteControlsLogging", true, "NoLogRemoteControl", false},
        {"cbNoDSPControlLog", false, "NoLogDSPControl", true},
        {"cbNoFileTransferLog", true, "NoLogFileTransfer", false},
        {"cbNoRoutingInfo", false, "NoUDPRouting", true},
        {"LogSpecialPing", false, "LogSpecialPing", true},
        {"LogClientActivities", false, "AllClientActsLog", true},
    };
    for (const Box &b : boxes)
        EXPECT_EQ(Checked(*form, b.control), b.shown) << b.control;
    EXPECT_EQ(LogTo(*form), 0);
    EXPECT_TRUE(Checked(*form, "LogSize"));
    EXPECT_EQ(Edit(*form, "LFEdit")->text(), QStringLiteral("12"));
    EXPECT_EQ(Edit(*form, "LogDir")->text(), logDir);

    for (const Box &b : boxes)
        SetChecked(*form, b.control, b.written);
    ChooseLogTo(*form, "Window");
    Edit(*form, "LFEdit")->setText(QStringLiteral("7"));
    form->OKBtnClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(shown.empty());
    for (const Box &b : boxes)
        EXPECT_EQ(o.GetPropBool(QLatin1String(b.option)), b.written) << b.option;
    EXPECT_TRUE(o.GetMemoLog());
    EXPECT_FALSE(o.GetFileLog());
    EXPECT_EQ(o.GetLogFileMaxSize(), 7 << 20);
    EXPECT_EQ(server.cuts, 1);
    EXPECT_EQ(form->Options(), nullptr); // detached on close
    EXPECT_TRUE(server.sentFlags.empty()); // in the server the caller saves
}

TEST_F(LoggingForm, SizeEntryOutsideZeroToThirtyIsRefused)
{
    struct Case
    {
        const char *typed;
        const char *after;
        bool accepted;
    } cases[] = {
        {"abc", "0", true}, {"0", "0", true}, {"30", "30", true}, {"31", "31", false}, {"-1", "-1", false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.typed);
        shown.clear();
        auto form = Make();
        SetChecked(*form, "LogSize", true);
        Edit(*form, "LFEdit")->setText(QLatin1String(c.typed));
        form->OKBtnClick();
        EXPECT_EQ(Edit(*form, "LFEdit")->text(), QLatin1String(c.after));
        EXPECT_EQ(form->result() == QDialog::Accepted, c.accepted);
        if (c.accepted)
            EXPECT_TRUE(shown.empty());
        else
        {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].id, kMsgSizeRange);
            EXPECT_EQ(shown[0].number, 30);
        }
    }
}

TEST_F(LoggingForm, DailyFilesLeaveTheSizeUnwritten)
{
    server.options.SetPropUInt32(QStringLiteral("LogFileMaxSize"), 9u << 20);
    auto form = Make();
    SetChecked(*form, "DailyNews", true);
    Edit(*form, "LFEdit")->setText(QStringLiteral("3"));
    form->OKBtnClick();
    ASSERT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(server.options.GetChangeDaily());
    EXPECT_EQ(server.options.GetLogFileMaxSize(), 9 << 20);
    // The daily file of the form's clock was tested by creating it.
    EXPECT_TRUE(QFile::exists(logDir + QStringLiteral("Quor2026-05-04_07-08-09.log")));
}

TEST_F(LoggingForm, TheFolderAndItsLogFileAreCheckedBeforeClosing)
{
    struct Case
    {
        const char *name;
        QString folder;
        std::uint32_t message; // 0: closes
        QString folderAfter;
    } cases[] = {
        {"empty folder", QString(), kMsgNoDirectory, QString()},
        {"missing folder", dir.path() + QStringLiteral("/gone"), kMsgNotWritable, dir.path() + QStringLiteral("/gone/")},
        {"no final separator", dir.path(), 0, logDir},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        shown.clear();
        auto form = Make();
        SetChecked(*form, "LogSize", true);
        Edit(*form, "LogDir")->setText(c.folder);
        form->OKBtnClick();
        EXPECT_EQ(form->result() == QDialog::Accepted, c.message == 0);
        EXPECT_EQ(Edit(*form, "LogDir")->text(), c.folderAfter);
        if (c.message)
        {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].id, c.message);
        }
    }
    // The new single log file was created with its start line.
    QFile made(logDir + QStringLiteral("Quor.log"));
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    EXPECT_GT(made.size(), 0);
}

TEST_F(LoggingForm, TheLogFileInUseIsNotOpenedAgain)
{
    const QString path = logDir + QStringLiteral("Quor.log");
    {
        QFile file(logDir + QStringLiteral("target"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A link: any other log file there would not be opened through it.
    ASSERT_TRUE(QFile::link(logDir + QStringLiteral("target"), path));
    struct Case
    {
        QString current;
        bool accepted;
    } cases[] = {{path, true}, {logDir + QStringLiteral("other.log"), false}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.current.toStdString());
        shown.clear();
        server.logFile = c.current;
        auto form = Make();
        SetChecked(*form, "LogSize", true);
        form->OKBtnClick();
        EXPECT_EQ(form->result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(shown.empty(), c.accepted);
    }
}

TEST_F(LoggingForm, NeitherTargetKeepsTheShownItemWhichOkThenStores)
{
    server.options.SetLogOptions(false, false, false, false);
    auto form = Make();
    EXPECT_EQ(LogTo(*form), 2); // the new form's "Both"
    form->OKBtnClick();
    ASSERT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(server.options.GetFileLog());
    EXPECT_TRUE(server.options.GetMemoLog());
}

TEST_F(LoggingForm, KeepLastFollowsDailyFilesAndTheDaysFollowBoth)
{
    auto form = Make();
    struct Case
    {
        bool daily, keep;
        bool keepEnabled, daysEnabled, sizeEnabled;
    } cases[] = {
        {true, true, true, true, false},
        {true, false, true, false, false},
        {false, true, false, false, true},
        {false, false, false, false, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.daily << c.keep);
        SetChecked(*form, c.daily ? "DailyNews" : "LogSize", true);
        SetChecked(*form, "KeepLast", c.keep);
        form->EnableDisable();
        EXPECT_EQ(Find<QWidget>(*form, "KeepLast")->isEnabled(), c.keepEnabled);
        EXPECT_EQ(Edit(*form, "KeepLastDays")->isEnabledTo(form.get()), c.daysEnabled);
        EXPECT_EQ(Edit(*form, "LFEdit")->isEnabledTo(form.get()), c.sizeEnabled);
    }
}

TEST_F(LoggingForm, BrowsingSetsTheFolderWithAFinalSeparator)
{
    auto form = Make();
    browseAnswer = QString();
    form->BrowseFolderBtnClick();
    EXPECT_EQ(Edit(*form, "LogDir")->text(), logDir); // cancelled: unchanged
    browseAnswer = QStringLiteral("/var/log/quor");
    form->BrowseFolderBtnClick();
    EXPECT_EQ(Edit(*form, "LogDir")->text(), QStringLiteral("/var/log/quor/"));
}

TEST_F(LoggingForm, InTheOptionsProcessOkSavesAndSendsCancelEndsWithOne)
{
    platform::Registry::setMachineHiveWritable(true);
    struct Case
    {
        bool ok;
        int exitCode;
        std::size_t sent;
    } cases[] = {{true, 0, 1}, {false, 1, 0}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.ok ? "OK" : "Cancel");
        QTemporaryDir registry;
        qputenv(platform::Registry::kRootVariable, registry.path().toUtf8());
        TKestraOptions::TEnvironment env;
        env.isElevated = [] { return true; };
        RecordingServer elevated(env);
        elevated.options.SetLogDir(logDir);
        elevated.options.SetPropBool(QStringLiteral("LogAllPools"), false);
        KestraExitCode() = 7;
        {
            auto form = Make(true);
            form->SetServer(nullptr);
            // The first showing connects; here to the elevated stand-in.
            form->FormActivate();
            form->SetServer(&elevated);
            EXPECT_EQ(form->pos(), QPoint(0x40, 0x50));
            SetChecked(*form, "LogEverything", true);
            if (c.ok)
                form->OKBtnClick();
            else
                form->CancelBtnClick();
        }
        EXPECT_EQ(KestraExitCode(), c.exitCode);
        EXPECT_EQ(elevated.sentFlags.size(), c.sent);
        platform::Registry hklm(platform::Registry::Hive::LocalMachine, platform::Registry::Access::Read);
        const bool saved = hklm.openKey(QStringLiteral("\\Software\\Quor\\SERVER"), false) &&
                           hklm.valueExists(QStringLiteral("LogAllPools"));
        EXPECT_EQ(saved, c.ok);
        if (c.ok)
        {
            EXPECT_EQ(hklm.readString(QStringLiteral("LogAllPools")), QStringLiteral("1"));
            EXPECT_TRUE(elevated.sentFlags[0] & TKestraOptions::kLogAllPools);
        }
    }
    EXPECT_EQ(released, 2); // the remote server is given up with each form
    KestraExitCode() = 0;
    platform::Registry::setMachineHiveWritable(std::nullopt);
    qunsetenv(platform::Registry::kRootVariable);
}
