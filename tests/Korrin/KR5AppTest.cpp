/*
 * Starts the whole application, or parts of it, inside the test process and checks what it shows,
 * logs, answers and creates. Most tests build a StartedApp, which sets the command line and a
 * recording controller factory, lets a hook alter the application, starts it, and shuts it down
 * when the test leaves scope. They then drive it with bus messages or direct calls and read back
 * its data, the recorded dialogs or trace lines. The KR5AppTest fixture writes its sample files
 * once for the whole suite by running the program itself. The message presenter, progress monitor,
 * trace sink and application instance are process-wide, so each test has to put back what it
 * replaced and must not overlap with another.
 */
#include "AppTestSupport.h"
#include "../diagnostics/CapturedEngineLog.h"
#include "ControlTypes.h"
#include "QuorResourceLoad.h"
#include "RegisterKRLogicTypes.h"
#include "TFlexKeyPosButtonInfoNode.h"
#include "ObjectGroup.h"
#include "QuorClassBroker.h"
#include "TEcListObject.h"
#include "TQuorECContainerBase.h"
#include "TQuorEdit_EDGroup.h"
#include "TQuorEdit_KeyPreview.h"
#include "TQuorEditorFactory.h"
#include "VisualizerFactory.h"

#include <QComboBox>
#include <QWidget>
#include "IKRProject.h"
#include "IHWInfoDB.h"
#include "IOPMProgressMonitor.h"
#include "IQuorServiceHWDB.h"
#include "KRXMLObject.h"
#include "KRProjectManager.h"
#include "MsgTarget.h"
#include "OPMHub.h"
#include "QuorAppComponents.h"
#include "TKR5App.h"
#include "TKR5AppCtrlFactory.h"
#include "TKR5AppData.h"
#include "TQuorECContainerKR5.h"
#include "TQuorECContainerKR5BF.h"
#include "TQuorInfoFormatter.h"
#include "TestControllers.h"
#include "TestFrames.h"
#include "TQuorKR5App_ECC.h"
#include "TQuorMessagePresenter.h"
#include "TempRegistry.h"
#include "TQuorUnitPainter.h"
#include "TUPVisualizer.h"
#include "TraceRecorder.h"
#include "ProjectEditorTypes.h"

#include <QCursor>
#include <QFile>
#include <QFrame>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Records every message shown with dialogs on, answering OK.
class MessageRecorder
{
public:
    // The handler stored in the presenter captures this, so the recorder must stay at its address
    // and be alive whenever a message may be shown.
    MessageRecorder()
    {
        Quorinfo_ns::TQuorMessagePresenter presenter;
        presenter.ShowForm = [this](int, const QString& text, uint32_t id, const QString&) {
            shown.append({id, text});
            return 1;
        };
        Quorinfo_ns::SetMessagePresenter(presenter);
    }
    // An empty presenter replaces the handler; otherwise a later message would append to a list
    // that no longer exists.
    ~MessageRecorder() { Quorinfo_ns::SetMessagePresenter({}); }
    // Message number and text, in the order shown, repeats included, so that tests can count how
    // often a message came.
    QList<QPair<uint32_t, QString>> shown;
};

// A started program with the given arguments after the program's name.
class StartedApp
{
public:
    // The order matters: the arguments and the controller factory are in place before beforeStart
    // runs, so the hook may override either, and StartUp comes last so that it sees the hook's
    // changes.
    explicit StartedApp(const QStringList& arguments = {}, std::function<void(TKR5App&)> beforeStart = {})
    {
        // The program's name takes the first place, so the given arguments are counted from 1, as
        // on a real command line.
        app.SetCommandLine(QStringList{QStringLiteral("Plemora")} + arguments);
        // Controllers made by this factory are recording ones, which is why tests can cast them to
        // TRecordingKRController and ask for their counts.
        app.MakeControllerFactory = [] { return std::make_unique<TRecordingCtrlFactory>(); };
        if (beforeStart)
            beforeStart(app);
        app.StartUp();
    }
    // The body runs before the members are destroyed, so messages shown during the shutdown still
    // find the recorder and the registry. A test may have called ShutDown itself already, so a
    // second call has to be harmless.
    ~StartedApp() { app.ShutDown(); }
    Krd_ns::TKRProjectManager& Manager() { return *app.GetProjManager(); }
    // Passes a message to the application's own handle and returns its answer, so a test can check
    // the effect on the next line.
    intptr_t Send(uint32_t msg, quintptr wParam = 0, intptr_t lParam = 0)
    {
        return app.GetHandle()->send(msg, wParam, lParam);
    }

    // The declaration order is a rule: members are built from top to bottom and destroyed in
    // reverse, so the registry and the recorder exist before the application is constructed and
    // outlast it.
    TempRegistry registry;
    MessageRecorder messages;
    TKR5App app;
};

class KR5AppTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. An ASSERT that fails here leaves just this
    // function, so the files after it would not be written.
    static void SetUpTestSuite()
    {
        // A project file of the kind the command line opens, written by the program itself.
        dir = new QTemporaryDir;
        // Started without arguments, the program makes a new project, and that project is what
        // gets saved as the sample file.
        StartedApp started;
        ASSERT_NE(started.app.GetActiveProject(), nullptr);
        projectFile = dir->filePath(QStringLiteral("Project.pmx"));
        ASSERT_TRUE(started.Manager().SaveProject(projectFile, false, false, false));
        QFile text(dir->filePath(QStringLiteral("notes.txt")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Just some notes\n");
        text.close();
        // The XML kind's code and nothing else.
        QFile xml(dir->filePath(QStringLiteral("Project.xp5")));
        ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
        // The length is given because the text holds a zero byte: 4 bytes for the code and its
        // zero plus 14 for the rest make 18. Without it the array would end after the first 3
        // bytes.
        xml.write(QByteArray("XP5\0 not a project", 18));
    }
    static void TearDownTestSuite()
    {
        // Deleting the object also removes the folder on disk with the sample files in it.
        delete dir;
        dir = nullptr;
    }
    // Builds a path without checking that the file exists; the tests rely on this to name a
    // missing file.
    static QString File(const char* name) { return dir->filePath(QString::fromLatin1(name)); }

    // A pointer, so that the folder is made and removed by the suite's set-up and tear-down and
    // not during static initialisation and exit.
    static QTemporaryDir* dir;
    // Filled by the suite's set-up and empty before it, so it may be read inside test bodies but
    // not in static initialisers.
    static QString projectFile;
};
QTemporaryDir* KR5AppTest::dir = nullptr;
QString KR5AppTest::projectFile;

constexpr uint32_t kMsgWrongType = 0xA102000B;

} // namespace

TEST_F(KR5AppTest, TheCommandLineOpensTheFirstExistingFileOrMakesANewProject)
{
    struct Case
    {
        const char* Name;
        QStringList Arguments;
        bool Opened;
        bool WrongType;
    };
    // Switches and missing names are passed over, and the first existing file decides. In the
    // fourth case notes.txt exists but has the wrong type, so the scan stops there and the valid
    // project after it stays unopened.
    const Case cases[] = {
        {"no argument", {}, false, false},
        {"a switch, then the project", {"-expert", projectFile}, true, false},
        {"a missing file, then the project", {File("missing.pmx"), projectFile}, true, false},
        {"a text file ends the scan", {File("notes.txt"), projectFile}, false, true},
        {"an XML export is refused by the open", {File("Project.xp5")}, false, false},
        {"switches only", {"-a", "-b"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh program for each case, so neither messages nor an open project carry over from
        // the case before.
        StartedApp started(c.Arguments);
        ASSERT_NE(started.app.GetActiveProject(), nullptr); // the program always has a project
        // A new project does not carry the sample file's name, so comparing names tells an opened
        // project from a newly made one.
        EXPECT_EQ(started.Manager().GetFileName() == projectFile, c.Opened);
        bool wrongType = false;
        // Messages with other numbers are passed over: the refused XML export, for instance, is
        // merely required not to be reported as a wrong type.
        for (const auto& [id, text] : started.messages.shown)
            if (id == kMsgWrongType) {
                wrongType = true;
                EXPECT_EQ(text, "The selected file has the wrong type.");
            }
        EXPECT_EQ(wrongType, c.WrongType);
    }
}

// A name on the command line that opens nothing (a missing file, a folder) is told when no later
// argument opens a project; the start goes on with a new project.
TEST_F(KR5AppTest, ACommandLineNameThatOpensNothingIsTold)
{
    struct Case
    {
        const char* Name;
        QStringList Arguments;
        // A short key and not the full text, because the texts contain paths that are known only
        // at run time.
        const char* Told; // empty: nothing
    };
    const QString missing = File("missing.pmx");
    const QString folder = dir->path();
    const QString missingText = "The file \"" + missing + "\" could not be opened: it does not exist.";
    const QString folderText = "The file \"" + folder + "\" could not be opened: it is a folder.";
    // The last two cases fix the rules: a project opened later silences the complaint about a
    // missing file, and when two names fail, the first one is told and the second is not.
    const Case cases[] = {
        {"a missing file", {missing}, "missing"},
        {"a folder", {folder}, "folder"},
        {"a missing file, then the project", {missing, projectFile}, ""},
        {"a folder, then a missing file", {folder, missing}, "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        StartedApp started(c.Arguments);
        ASSERT_NE(started.app.GetActiveProject(), nullptr);
        QStringList told;
        // Collects the texts of this one message number, so that unrelated messages do not disturb
        // the comparison.
        for (const auto& [id, text] : started.messages.shown)
            if (id == 0xA1000001u)
                told << text;
        const QString expected = QLatin1StringView(c.Told) == QLatin1StringView("missing")  ? missingText
                                 : QLatin1StringView(c.Told) == QLatin1StringView("folder") ? folderText
                                                                                           : QString();
        // Whole lists are compared, so a message told twice fails as well as a wrong text or a
        // missing one.
        EXPECT_EQ(told, expected.isEmpty() ? QStringList() : QStringList{expected}) << qPrintable(told.join(u'|'));
    }
}

// The start runs in the trace scope "TKR5App::Init" and a profile of the same name, whose line
// gives the main window's start-up and the opening of the command line's project as steps.
TEST_F(KR5AppTest, TheStartIsTracedAndProfiledWithItsSteps)
{
    // Made before the program starts, or the first lines of the start would be lost, and read
    // after the inner block, when the shutdown has finished as well.
    CapturedEngineLog log(&CapturedEngineLog::ProcessEngine, 0xFFFFFF0F);
    {
        // The empty handler gives the OnStartup step something to call without opening a main
        // window.
        StartedApp started({projectFile}, [](TKR5App& app) { app.OnStartup = [](void*) {}; });
        ASSERT_EQ(started.Manager().GetFileName(), projectFile);
    }
    EXPECT_TRUE(log.has(QStringLiteral(">  TKR5App::Init"))) << log.dump();
    EXPECT_TRUE(log.has(QStringLiteral("<  TKR5App::Init"))) << log.dump();
    // The colon at the end picks the profile's line; the scope's own enter and leave lines carry
    // the same name without it.
    const QStringList profile = log.matching(QStringLiteral("TKR5App::Init:"));
    ASSERT_EQ(profile.size(), 1) << log.dump();
    const QString line = profile[0];
    const qsizetype startup = line.indexOf(QStringLiteral(" OnStartup(NULL):"));
    const qsizetype begin =
        line.indexOf(QStringLiteral(" CmdLineFileLoaded = GetProjManager().BeginOpenProject(ParamStr(i), NULL):"));
    const qsizetype finish = line.indexOf(QStringLiteral(" GetProjManager().FinishOpenProject(QuorApp->GetQuorMode()):"));
    // indexOf gives -1 for a step that is missing, so requiring startup >= 0, begin > startup and
    // finish > begin proves both that all three steps are there and that they come in this order.
    EXPECT_GE(startup, 0) << line.toStdString();
    EXPECT_GT(begin, startup) << line.toStdString();
    EXPECT_GT(finish, begin) << line.toStdString();
}

TEST_F(KR5AppTest, AFailingInstallIsShownOnceAndTheStartGoesOn)
{
    // The hook runs before StartUp, so the installer service can be fetched and given its database
    // before the start asks it for the item. A failed ASSERT in the hook returns from the hook
    // alone; the start would still go on.
    StartedApp started({projectFile}, [](TKR5App& app) {
        auto* installer = dynamic_cast<Inst_ns::TQuorInstaller*>(app.GetService(Quorapp::CID_QuorInstaller, false));
        ASSERT_NE(installer, nullptr);
        // Item 2, a library whose destination folder cannot be made.
        auto db = std::make_unique<Inst_ns::TQuorInstallerDB>();
        // The item gets a type and a destination but no file data, and that is the reason quoted
        // in the expected text, followed by the destination.
        Inst_ns::TQuorInstallItem* item = db->GetDataSet()->GetOrCreateItem(2);
        item->SetFileType(Inst_ns::qft_ProgrammDLL);
        item->SetDestination(QStringLiteral("/proc/quor-none/lib.so"));
        // The installer takes over the database; db is empty from here on and item must not be
        // used through it any more.
        installer->SetDatabase(std::move(db));
    });
    int shown = 0;
    for (const auto& [id, text] : started.messages.shown)
        if (id == TKR5App::kMsgInstallFailed) {
            ++shown;
            EXPECT_EQ(text, "A component Install/Update Failed!\n\nErr: Got no FileData to install for: "
                            "/proc/quor-none/lib.so");
        }
    // Exactly one: neither swallowed nor repeated for the same item.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(started.Manager().GetFileName(), projectFile);
}

// A progress monitor that fails the task of the given text when it begins.
class TFailingMonitor : public SilentMonitor
{
public:
    // The constructor installs the monitor at once, so an object of this class has to be declared
    // before the StartedApp it is meant to disturb. It is then also destroyed after the shutdown.
    explicit TFailingMonitor(QString task) : m_task(std::move(task))
    {
        Quorinfo_ns::OPMSetMonitor(this);
        Quorinfo_ns::OPMActivate();
    }
    // Takes the monitor out of the process-wide slot, which would otherwise keep pointing at a
    // destroyed object.
    ~TFailingMonitor() override { Quorinfo_ns::OPMSetMonitor(nullptr); }
    // The exception leaves through the code that began the task, which makes that step fail as if
    // its own work had thrown. Tasks with any other text pass silently.
    void BeginTask(const QString& text, uint32_t) override
    {
        if (text == m_task)
            throw std::runtime_error("broken source");
    }

private:
    QString m_task;
};

// A progress monitor that keeps the tasks begun and counts the positions it is shown.
class TTaskRecorder : public SilentMonitor
{
public:
    // Like the failing monitor, it is active from construction on and so must be declared ahead of
    // the program it watches.
    TTaskRecorder()
    {
        Quorinfo_ns::OPMSetMonitor(this);
        Quorinfo_ns::OPMActivate();
    }
    ~TTaskRecorder() override { Quorinfo_ns::OPMSetMonitor(nullptr); }
    void BeginTask(const QString& text, uint32_t) override { tasks << text; }
    // The position itself is ignored; a test needs to know just that progress was shown.
    void SetPosition(uint32_t) override { ++positions; }

    QStringList tasks;
    int positions = 0;
};

// The command line's open has no progress procedure of its own: the read shows itself on the
// progress monitor all the same, the stream's positions and the preparation of what was read.
TEST_F(KR5AppTest, TheCommandLineOpenShowsItsReadOnTheProgressMonitor)
{
    TTaskRecorder monitor;
    StartedApp started({projectFile});
    ASSERT_EQ(started.Manager().GetFileName(), projectFile);
    int preparing = 0;
    // Compared by its beginning, because the rest of the task's text depends on what was read.
    for (const QString& task : monitor.tasks)
        preparing += task.startsWith(QStringLiteral("Prepare objects in ")) ? 1 : 0;
    EXPECT_EQ(preparing, 1) << monitor.tasks.join(u'\n').toStdString();
    // The number of positions depends on the size of the file, so more than none is all that is
    // asked.
    EXPECT_GT(monitor.positions, 0);
}

TEST_F(KR5AppTest, ADatabaseThatCannotBeMadeIsReportedAndTheProgramGoesOnWithoutIt)
{
    TraceRecorder trace;
    // The text has to match the task's name exactly; with any difference nothing would be thrown
    // and the database would be made as usual.
    TFailingMonitor failing(QStringLiteral("Start HWDBs"));
    StartedApp started({}, [](TKR5App& app) {
        auto* hwdb = dynamic_cast<Hwinfo_ns::IQuorServiceHWDB*>(app.GetService(Quorapp::CID_QuorHWDB, false));
        ASSERT_NE(hwdb, nullptr);
        hwdb->SetSource(1, true); // the compiled-in copy
        // Gives back what GetService handed out. The cast goes sideways from one interface of the
        // service object to another, which is why it has to be a dynamic_cast.
        app.ReleaseService(dynamic_cast<Quorapp::IQuorAppService*>(hwdb), Quorapp::CID_QuorHWDB);
    });
    // No database is left behind after the failure, so code that asks for it has to cope with
    // null.
    EXPECT_EQ(Hwinfo_ns::GetHWInfoDB(), nullptr);
    EXPECT_FALSE(started.app.IsInactive());
    EXPECT_NE(started.app.GetActiveProject(), nullptr);
    bool reported = false;
    // The exception's own text must appear after the colon. The comparison binds tighter than |=,
    // so one matching line is enough and later lines cannot undo it.
    for (const auto& [id, text] : trace.lines)
        reported |= text == QStringLiteral("Could not create the hardware database: broken source");
    EXPECT_TRUE(reported);
}

TEST_F(KR5AppTest, AProjectThatCannotBeMadeAtTheStartIsReportedAndAnEmptyOneTakesItsPlace)
{
    StartedApp started({}, [](TKR5App& app) {
        // The first bracket of project changes fails: the start's project is never made.
        app.OnProjectChangeControl = [failed = false](int) mutable -> intptr_t {
            // The flag lives inside the closure, hence mutable: the first call sets it and throws,
            // and each later call answers that the change is done. That lets the replacement
            // project through.
            if (!failed) {
                failed = true;
                throw std::runtime_error("no room for the device");
            }
            return TKR5App::kProjectChangeDone;
        };
    });
    EXPECT_FALSE(started.app.IsInactive());
    ASSERT_NE(started.app.GetActiveProject(), nullptr);
    QStringList shown;
    for (const auto& [id, text] : started.messages.shown)
        if (id == TKR5App::kMsgStartProjectFailed)
            shown << text;
    // Comparing with a list of one entry also proves that the failure was told once.
    EXPECT_EQ(shown, QStringList{QStringLiteral("Could not make the start's project: no room for the device")});
}

TEST_F(KR5AppTest, TheStartAsksTheInstallerForItemTwoWhichInstallsNothingHere)
{
    StartedApp started;
    // The service is reached through its general interface and cast to the concrete installer,
    // whose database and item calls are needed here.
    auto* installer = dynamic_cast<Inst_ns::TQuorInstaller*>(started.app.GetService(Quorapp::CID_QuorInstaller, false));
    ASSERT_NE(installer, nullptr);
    ASSERT_NE(installer->GetDB(), nullptr) << "started";
    EXPECT_EQ(installer->GetFileData(2), nullptr);
    // An item without data is answered with false and no message, unlike an item that exists but
    // fails to install.
    EXPECT_FALSE(installer->Install(2));
    for (const auto& shown : started.messages.shown)
        EXPECT_NE(shown.first, TKR5App::kMsgInstallFailed);
}

TEST_F(KR5AppTest, TheStartMakesTheGUIObjectsAndEnablesTheBusIds)
{
    StartedApp started;
    TKR5App& app = started.app;
    // ASSERT and not EXPECT, because the checks below go through these pointers and would crash on
    // null.
    ASSERT_NE(app.GetAppData(), nullptr);
    ASSERT_NE(app.GetContainer(), nullptr);
    ASSERT_NE(app.GetAppController(), nullptr);
    ASSERT_NE(app.GetClipBoard(), nullptr);
    ASSERT_NE(app.GetControllerFactory(), nullptr);
    // The application's own controller is announced by its container.
    EXPECT_TRUE(app.GetControllers().count(app.GetAppController()));
    EXPECT_TRUE(app.GetAppController()->GetOptions()->test(ecoActive));
    // The list-entry objects of the controllers can be made by class, and controls get their views.
    EXPECT_TRUE(Bo_ns::GetQuorClassBroker()->IsRegistered(&Quor_ctrls::TEcListObject::ClassID));
    // So are the logic controls' own node classes.
    EXPECT_TRUE(Bo_ns::GetQuorClassBroker()->IsRegistered(TFlexKeyPosButtonInfoNode::ClassID()));
    // A bare control without a controller of its own: the view has to come from the control's type
    // alone.
    QComboBox combo;
    std::unique_ptr<IVisualizer> view(CreateVisualizer(app.GetAppController(), &combo));
    EXPECT_NE(view, nullptr);
    // The numbers are offsets from 0x400, so 304 stands for message 0x400 + 304. A missing one is
    // printed by its offset.
    for (uint32_t offset : {304, 50, 305, 400, 303, 203, 202, 209, 302, 10, 118, 309})
        EXPECT_TRUE(app.IsMessageEnabled(0x400 + offset)) << offset;
    TQuorCommunicationClient* client = app.GetClient();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(app.GetCommunicationClient(), client);
    EXPECT_EQ(client->DeviceGeneration, qgKX5840);
    EXPECT_TRUE(client->PeriodicReadBroadcasts);
    EXPECT_EQ(client->GetTimerInterval(), 10u);
    EXPECT_EQ(client->ShortClient, "KR5");
    // No polling while the main window is minimised.
    ASSERT_TRUE(client->MainFormMinimized);
    // Without a main window the answer is false, so polling is not held up before the window
    // exists.
    EXPECT_FALSE(client->MainFormMinimized()); // no main window yet
    QWidget window;
    // The window is a local that is destroyed before the program, so the pointer to it is taken
    // back below, once the minimised state has been checked.
    app.SetMainForm(&window);
    window.show();
    EXPECT_FALSE(client->MainFormMinimized());
    window.showMinimized();
    EXPECT_TRUE(client->MainFormMinimized());
    app.SetMainForm(nullptr);
    EXPECT_EQ(app.GetAppVariant(), 3);
    EXPECT_EQ(app.GetName(), "KR5App");
    // The name is fixed: the call is refused and the old name stays.
    EXPECT_FALSE(app.SetName(QStringLiteral("Other")));
    EXPECT_EQ(app.GetName(), "KR5App");
    EXPECT_EQ(app.GetEditorContainerProvider(), static_cast<IQuorEditorContainerProvider*>(&app));
    EXPECT_EQ(app.GetConfigProperties(), app.Config().GetPropertyManager());
    EXPECT_EQ(GetQuorKR5App(), static_cast<IQuorKR5App*>(&app));

    // Called here so that the state afterwards can be looked at; the destructor of StartedApp will
    // call it once more.
    app.ShutDown();
    EXPECT_EQ(app.GetAppData(), nullptr);
    EXPECT_EQ(app.GetContainer(), nullptr);
    EXPECT_EQ(app.GetClient(), nullptr);
    EXPECT_EQ(app.GetProjManager(), nullptr);
}

TEST_F(KR5AppTest, TheStartRegistersTheProgramsEditorKindsAndCursors)
{
    StartedApp started;
    // The program's own kinds, each by its type name in any letter case.
    size_t count = 0;
    // count is filled by the call. It is checked to be above zero, because with an empty table the
    // loop would pass without testing anything.
    const TProjectEditorKind* kinds = ProjectEditorKindTable(count);
    ASSERT_GT(count, 0u);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(QString::fromUtf16(kinds[i].TypeName).toStdString());
        // The name is put in lower case before the lookup, so a lookup that minded the case would
        // fail for a name with capitals.
        EXPECT_EQ(FindEditorKind(QString::fromUtf16(kinds[i].TypeName).toLower()), *kinds[i].Kind);
        EXPECT_EQ(FindFactoryInfo(*kinds[i].Kind).TypeName, QString::fromUtf16(kinds[i].FactoryName));
    }
    // The group editor is the framework's own, registered with the program's kinds.
    EXPECT_EQ(FindFactoryInfo(EditorKinds::EDGroup).TypeName, QStringLiteral("ED_Group"));
    // Made by its type name, here in lower case and without the underscore of the factory name
    // ED_Group, and with no controller or parent.
    std::unique_ptr<TQuorEditorBase> group(
        CreateEditor(QStringLiteral("edgroup"), nullptr, nullptr, nullptr, QStringLiteral("Gain")));
    EXPECT_NE(dynamic_cast<TQuorEdit_EDGroup*>(group.get()), nullptr);
    // The key and preview kinds are made by their type names.
    std::unique_ptr<TQuorEditorBase> preview(
        CreateEditor(QStringLiteral("KeyPreview"), nullptr, nullptr, nullptr, QString()));
    EXPECT_NE(dynamic_cast<TQuorEdit_KeyPreview*>(preview.get()), nullptr);
    // The program's own cursor images, under their numbers.
    for (int number = 10; number <= 13; ++number) {
        SCOPED_TRACE(number);
        // A number without an image falls back to the arrow, as 14 does below, so the bitmap shape
        // shows that the image was really registered.
        EXPECT_EQ(QuorScreenCursor(number).shape(), Qt::BitmapCursor);
        EXPECT_FALSE(QuorScreenCursor(number).pixmap().isNull());
    }
    EXPECT_EQ(QuorScreenCursor(14).shape(), Qt::ArrowCursor);
}

TEST_F(KR5AppTest, TheStartedProgramGivesAUnitPainterItsVisualizerAndOtherControlsTheirs)
{
    StartedApp started;
    Krd_ns::TQuorUnitPainter painter;
    // The visualizer keeps a pointer to the painter. It is declared after the painter and so goes
    // first, even if an ASSERT ends the test early.
    std::unique_ptr<IVisualizer> made(CreateVisualizer(nullptr, &painter));
    auto* visualizer = dynamic_cast<Krd_ns::TUPVisualizer*>(made.get());
    ASSERT_NE(visualizer, nullptr);
    EXPECT_EQ(visualizer->GetPainter(), &painter);
    made.reset();
    // Any other control still gets what the controllers' factory makes for it.
    QComboBox combo;
    std::unique_ptr<IVisualizer> comboVisualizer(CreateVisualizer(nullptr, &combo));
    EXPECT_NE(comboVisualizer, nullptr);
    // The program's hook must claim unit painters and leave other controls alone, so the combo box
    // may not get the painter's class.
    EXPECT_EQ(dynamic_cast<Krd_ns::TUPVisualizer*>(comboVisualizer.get()), nullptr);
}

TEST_F(KR5AppTest, ANewProjectIsOneBracketOfProjectChanges)
{
    StartedApp started;
    QList<int> codes;
    // The handler refers to codes, which is destroyed before the program is, so it is taken off
    // again before the test ends.
    started.app.OnProjectChangeControl = [&](int code) -> intptr_t {
        codes << code;
        return 50;
    };
    ASSERT_TRUE(started.Manager().NewProject(0));
    // Code 1 opens the bracket and code 3 closes it; making a project sends each of them once.
    EXPECT_EQ(codes, (QList<int>{1, 3}));
    EXPECT_EQ(started.app.GetAppData()->ProjectChangeDepth, 0);

    // A pair inside a pair is counted and answered as handled (the project manager logs any other
    // answer as a failure); only the outer pair reaches the main window.
    codes.clear();
    // Traced through the four messages: the depth goes 0 to 1 and code 1 is passed on, 1 to 2 is
    // silent, 2 to 1 is silent, and 1 to 0 passes code 3 on. The listener therefore sees {1, 3}
    // and not {1, 1, 3, 3}.
    EXPECT_EQ(started.Send(TKR5App::kMsgProjectChangeCtrl, 1), 50);
    EXPECT_EQ(started.Send(TKR5App::kMsgProjectChangeCtrl, 1), 50);
    EXPECT_EQ(started.Send(TKR5App::kMsgProjectChangeCtrl, 3), 50);
    EXPECT_EQ(started.app.GetAppData()->ProjectChangeDepth, 1);
    EXPECT_EQ(started.Send(TKR5App::kMsgProjectChangeCtrl, 3), 50);
    EXPECT_EQ(codes, (QList<int>{1, 3}));
    EXPECT_EQ(started.app.GetAppData()->ProjectChangeDepth, 0);

    codes.clear();
    // Codes 5 and 6 are answered as handled by the application itself and do not reach the
    // listener.
    EXPECT_EQ(started.Send(TKR5App::kMsgProjectChangeCtrl, 5), 50);
    EXPECT_EQ(started.Send(TKR5App::kMsgProjectChangeCtrl, 6), 50);
    EXPECT_TRUE(codes.isEmpty());
    // Without a listener or a window that answers, the control stays unanswered.
    started.app.OnProjectChangeControl = nullptr;
    // 101 is the answer when nobody took the code, which a caller can tell apart from the 50
    // above.
    EXPECT_EQ(started.Send(TKR5App::kMsgProjectChangeCtrl, 7), 101);
}

TEST_F(KR5AppTest, ProjectDataChangesAreHeldBackWhileAProjectChangeRuns)
{
    StartedApp started;
    int dispatched = 0;
    // Counts what gets through to a registered receiver; the message's contents do not matter
    // here.
    platform::MsgTarget listener([&](uint32_t, quintptr, intptr_t) -> intptr_t {
        ++dispatched;
        return 1;
    });
    started.app.SetMessageDispatching(TKR5App::kMsgProjectDataChanged, &listener, true, true);
    // Two opening codes without a closing one leave the depth at 2, so the test can look at both
    // the inner and the outer level.
    started.Send(TKR5App::kMsgProjectChangeCtrl, 1);
    started.Send(TKR5App::kMsgProjectChangeCtrl, 1);
    EXPECT_EQ(started.app.GetAppData()->ProjectChangeDepth, 2);
    started.Send(TKR5App::kMsgProjectDataChanged);
    EXPECT_EQ(dispatched, 0);
    started.Send(TKR5App::kMsgProjectChangeCtrl, 3);
    started.Send(TKR5App::kMsgProjectDataChanged);
    // One closing code brings the depth from 2 to 1, and that still holds the message back: the
    // outermost bracket counts, not the nearest.
    EXPECT_EQ(dispatched, 0);
    started.Send(TKR5App::kMsgProjectChangeCtrl, 3);
    started.Send(TKR5App::kMsgProjectDataChanged);
    // One and not three: the two messages sent while the change ran were dropped, not kept for
    // later delivery.
    EXPECT_EQ(dispatched, 1);
}

TEST_F(KR5AppTest, RunningActionsArePushedAndPoppedAndCountedPerAction)
{
    StartedApp started;
    TQuorEditCtrlDragObject paste(nullptr, nullptr);
    TQuorEditCtrlDragObject remove(nullptr, nullptr);
    // Two different action numbers, so that the count for one can be told from the count for the
    // other.
    paste.SetActionID(4);
    remove.SetActionID(7);
    // Asks how many actions with this number are running; none has been started yet.
    EXPECT_EQ(started.Send(TKR5App::kMsgActionIsRunning, 4), 0);
    paste.SetElementActionRunning(true);
    remove.SetElementActionRunning(true);
    Krd_ns::TKR5AppData* data = started.app.GetAppData();
    ASSERT_EQ(data->RunningActions.size(), 2u);
    // The running actions are kept in the order they started, with the latest at the back.
    EXPECT_EQ(data->RunningActions.back(), &remove);
    EXPECT_EQ(started.Send(TKR5App::kMsgActionIsRunning, 4), 1);
    // The answer is the address of the application data, passed as an integer, through which the
    // list of running actions can be reached.
    EXPECT_EQ(started.Send(TKR5App::kMsgRunningRegistry), intptr_t(data));
    // Ended in the reverse order of starting, as nested actions end.
    remove.SetElementActionRunning(false);
    paste.SetElementActionRunning(false);
    EXPECT_TRUE(data->RunningActions.empty());
    // The entry for an action is removed when its count falls to zero, not kept with a zero in it.
    EXPECT_TRUE(data->RunningCounts.empty());
    EXPECT_EQ(started.Send(TKR5App::kMsgActionIsRunning, 4), 0);
}

TEST_F(KR5AppTest, AProjectTreeLinksTheControllersAnnouncedBeforeAndAfterIt)
{
    StartedApp started;
    TKR5App& app = started.app;
    IQuorEditControllerFactory* factory = app.GetControllerFactory();
    std::unique_ptr<IQuorEC_Container> container(factory->CreateContainer(nullptr));
    // Each call makes a controller in the shared container. The container and the factory stay in
    // charge of it, so it is given back with ReleaseController below and not deleted.
    auto make = [&](uint32_t kind) { return factory->CreateController(container.get(), kind, nullptr)->GetSelf(); };
    std::vector<TQuorEditControllerBase*> made;
    for (int i = 0; i < 4; ++i) {
        made.push_back(make(kCtrlKindObjGroups));
        static_cast<TRecordingKRController*>(made.back())->SetSupportedActions({7});
    }
    // Made after the four controllers, so their links show that the tree catches up on what was
    // announced before it existed.
    auto* tree = dynamic_cast<TCtrlKRProjectTree*>(make(kCtrlKindProjectTree));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(app.GetProjectTree(), tree);
    // The tree follows the removals of the four announced before it; the application's own
    // controller removes nothing.
    for (TQuorEditControllerBase* controller : made) {
        ASSERT_NE(tree->GetMasterLink(controller), nullptr);
        EXPECT_EQ(tree->GetMasterLink(controller)->Actions, TQuorECActionSet{7});
    }
    // A link is made for a controller with actions to follow; without any, GetMasterLink gives
    // null and no empty link.
    EXPECT_EQ(tree->GetMasterLink(app.GetAppController()), nullptr);
    EXPECT_EQ(app.GetAppController()->GetMasterLinkFlags(tree, 0), 0x140u);
    // The link the other way round: the application's controller follows the tree for a wide set
    // of actions, but an ordinary controller for action 251 alone.
    ASSERT_NE(app.GetAppController()->GetMasterLink(tree), nullptr);
    EXPECT_EQ(app.GetAppController()->GetMasterLink(tree)->Actions, (TQuorECActionSet{4, 7, 100, 101, 102, 103, 104, 105}));
    ASSERT_NE(app.GetAppController()->GetMasterLink(made[0]), nullptr);
    EXPECT_EQ(app.GetAppController()->GetMasterLink(made[0])->Actions, TQuorECActionSet{251});
    // Announced later: forwarded to the tree.
    auto* later = static_cast<TRecordingKRController*>(make(kCtrlKindMessages));
    // When it was announced it supported no actions, so there was nothing to link. It is given
    // action 7 and announced again by hand to get its link.
    EXPECT_EQ(tree->GetMasterLink(later), nullptr);
    later->SetSupportedActions({7});
    app.GetHandle()->send(TKR5App::kMsgControllerCreated, quintptr(later), 0);
    ASSERT_NE(tree->GetMasterLink(later), nullptr);
    EXPECT_EQ(app.GetAppNavigate(), static_cast<IQuorAppNavigate*>(tree));
    // The program's navigation hands the tree the object to show.
    Bo_ns::TQuorClassInfo* info = nullptr;
    // The broker makes the object from its class ID. The holder owns it, so the raw pointer taken
    // from it below is valid as long as the holder lives.
    std::unique_ptr<Bo_ns::IQuorClass> holder(
        Bo_ns::GetQuorClassBroker()->CreateObject(&Bo_ns::TObjectGroup::ClassID, nullptr, info));
    auto* shown = dynamic_cast<Bo_ns::IBlockObject*>(holder.get());
    tree->SetEditMode(cmEdit);
    // True says the tree took the object; null is refused, and so is a valid object once the tree
    // has been released.
    EXPECT_TRUE(app.RunProjectTreeAction(shown));
    EXPECT_EQ(app.GetAppNavigate()->GetNavigatedObject(106, false, false), shown);
    EXPECT_FALSE(app.RunProjectTreeAction(nullptr));

    // Releasing the tree makes room for the next.
    factory->ReleaseController(container.get(), tree);
    // The application must forget the tree when it is released, or the navigation below would use
    // a deleted controller.
    EXPECT_EQ(app.GetProjectTree(), nullptr);
    EXPECT_FALSE(app.RunProjectTreeAction(shown));
    auto* next = make(kCtrlKindProjectTree);
    EXPECT_EQ(app.GetProjectTree(), next);
    // Replacing the tree leaves the other controllers registered: the one announced later is still
    // found by its kind.
    EXPECT_EQ(app.FindEditController(kCtrlKindMessages), later);

    for (TQuorEditControllerBase* controller : made)
        factory->ReleaseController(container.get(), controller);
    factory->ReleaseController(container.get(), later);
    factory->ReleaseController(container.get(), next);
    EXPECT_EQ(app.GetControllers().size(), 1u); // the application's own
    // The unique_ptr gives up ownership first, so the factory alone deletes the container and it
    // is not deleted twice. The controllers in it have been released before.
    factory->DeleteContainer(container.release());
}

TEST_F(KR5AppTest, RemoveActionsClearTheClipboardAndReachTheOtherControllers)
{
    StartedApp started;
    TKR5App& app = started.app;
    IQuorEditControllerFactory* factory = app.GetControllerFactory();
    std::unique_ptr<IQuorEC_Container> container(factory->CreateContainer(nullptr));
    auto make = [&] {
        return dynamic_cast<TRecordingKRController*>(
            factory->CreateController(container.get(), kCtrlKindKRBOBase, nullptr)->GetSelf());
    };
    TRecordingKRController* acting = make();
    // Set after the controller was created and first announced, which is why it has to be
    // announced again further down.
    acting->SetSupportedActions({7});
    TRecordingKRController* listening = make();
    // The counterpart to the listening one: same kind and same context, but switched off before
    // the action runs.
    TRecordingKRController* off = make();
    // The links are made at the announcement: announce the acting one again with its actions.
    app.GetHandle()->send(TKR5App::kMsgControllerCreated, quintptr(acting), 0);
    int listened = 0;
    // Also called for other actions, so just action 7 is counted; the comparison adds 1 or 0.
    app.OnActionStateNotify = [&](auto*, auto*, TQuorEditControllerAction action, int, auto*) {
        listened += action == 7;
    };
    Bo_ns::TQuorClassInfo* info = nullptr;
    std::unique_ptr<Bo_ns::IQuorClass> holder(
        Bo_ns::GetQuorClassBroker()->CreateObject(&Bo_ns::TObjectGroup::ClassID, nullptr, info));
    auto* context = dynamic_cast<Bo_ns::IBlockObject*>(holder.get());
    ASSERT_NE(context, nullptr);
    listening->SetEditMode(cmEdit);
    // A controller has to be in edit mode with a context before it is told of the others' actions,
    // so both are set up here.
    listening->SetContext(context, true, nullptr);
    off->SetEditMode(cmEdit);
    off->SetContext(context, true, nullptr);
    // Switched off after the context was set, so that the mode is the one difference from the
    // listening controller.
    off->SetEditMode(cmOff);
    IQuorEditClipboard* clipboard = app.GetClipBoard();
    uint64_t now = 100;
    // Each call hands out the next number, starting with 100, so the change count shows which call
    // stamped the clipboard.
    app.SetTickSource([&now] { return now++; });
    const uint32_t before = clipboard->GetChangeCount();
    acting->NotifyActionState(acting, acting, 7, eatActionEnter, nullptr);
    acting->NotifyActionState(acting, acting, 7, eatActionDone, nullptr);
    const uint32_t cleared = clipboard->GetChangeCount();
    EXPECT_NE(cleared, before); // emptied once, at Enter
    // Once for Enter and once for Done. The controller that is switched off hears nothing, and the
    // acting one is not told of its own action.
    EXPECT_EQ(listening->NotifiedCount(), 2);
    EXPECT_EQ(off->NotifiedCount(), 0);
    EXPECT_EQ(acting->NotifiedCount(), 0);
    EXPECT_EQ(listened, 2);
    // The first tick handed out was 100. Had Done stamped the clipboard too, the count would be
    // 101 or more.
    EXPECT_EQ(cleared, 100u);
    // A running paste leaves the clipboard alone.
    clipboard->SetPasteRunning(true);
    acting->NotifyActionState(acting, acting, 7, eatActionEnter, nullptr);
    // During a paste the clipboard's contents are still needed, so an Enter of the remove action
    // must not empty it or move its count.
    EXPECT_EQ(clipboard->GetChangeCount(), cleared);
    for (auto* controller : {acting, listening, off})
        factory->ReleaseController(container.get(), controller);
    factory->DeleteContainer(container.release());
}

TEST_F(KR5AppTest, AnEditOfTheProjectStampsTheClipboardWithItsTick)
{
    StartedApp started;
    TKR5App& app = started.app;
    uint64_t now = 1000;
    // Returns the same tick until the test changes it, which makes two edits within one
    // millisecond repeatable.
    app.SetTickSource([&now] { return now; });
    started.Manager().SetModified();
    EXPECT_EQ(app.GetClipBoard()->GetChangeCount(), 1000u);
    now = 2500;
    started.Manager().SetModified();
    EXPECT_EQ(app.GetClipBoard()->GetChangeCount(), 2500u);
    // A second change within the same millisecond still moves the count.
    started.Manager().SetModified();
    // The tick is still 2500, equal to the last count, so the count goes one further to 2501.
    // Whoever compares counts would otherwise miss the second edit.
    EXPECT_EQ(app.GetClipBoard()->GetChangeCount(), 2501u);
}

namespace {

// A monitor that only keeps the event its listener sets.
class EventMonitor : public SilentMonitor
{
public:
    // Returns whether anything changed: setting the handler it already has gives false, a
    // different one is stored and gives true.
    bool SetAbortHandler(Quorinfo_ns::TOPMStateHandler handler) override
    {
        if (handler == event)
            return false;
        event = handler;
        return true;
    }
    // Public, so that a test can call it and play the part of a monitor that reports something.
    // Empty means nobody is hooked to this monitor.
    Quorinfo_ns::TOPMStateHandler event;
};

} // namespace

TEST_F(KR5AppTest, TheInstalledMonitorsEventReachesTheBusAsAPackedRecord)
{
    StartedApp started;
    QList<QByteArray> received;
    platform::MsgTarget listener([&](uint32_t, quintptr w, intptr_t) -> intptr_t {
        // The message carries the address of a packed record of 4 + 2 + 4 = 10 bytes. It is copied
        // at once, as it need not outlive the call.
        received.append(QByteArray(reinterpret_cast<const char*>(w), 10));
        return 1;
    });
    // Remembered so it can be put back at the end; the two monitors of the test are locals and
    // must not stay installed.
    Quorinfo_ns::IOPMProgressMonitor* before = Quorinfo_ns::OPMGetMonitor();
    EventMonitor first;
    EventMonitor second;
    ASSERT_TRUE(Quorinfo_ns::OPMSetMonitor(&first));
    // Installing the monitor was enough to make the application hook its event; the test did not
    // set the handler itself.
    ASSERT_TRUE(first.event);
    // Nobody listens yet: nothing is dispatched.
    first.event(&first, 2, 3);
    EXPECT_TRUE(received.isEmpty());

    started.app.SetMessageDispatching(TKR5App::kMsgProgressEvent, &listener, true, true);
    first.event(&first, 0x5566, 0x778899AA);
    ASSERT_EQ(received.size(), 1);
    // The monitor's address in the first field (its low 32 bits), then code and value.
    const uint32_t address = uint32_t(quintptr(&first));
    EXPECT_EQ(received[0].left(4), QByteArray(reinterpret_cast<const char*>(&address), 4));
    // The bytes are in little-endian order: code 0x5566 becomes 66 55 and value 0x778899AA becomes
    // AA 99 88 77, with no padding between them.
    EXPECT_EQ(received[0].mid(4), QByteArray::fromHex("6655" "aa998877"));

    // A new monitor takes the hook; the old one loses it.
    ASSERT_TRUE(Quorinfo_ns::OPMSetMonitor(&second));
    // The handler is moved and not copied: were it still on the first monitor, events of a monitor
    // no longer in use would reach the bus.
    EXPECT_FALSE(first.event);
    ASSERT_TRUE(second.event);
    Quorinfo_ns::OPMSetMonitor(before);
    EXPECT_FALSE(second.event);
}

TEST_F(KR5AppTest, AUnitPainterFollowsTheProgressBeginAndEndThatTheMonitorReports)
{
    StartedApp started;
    Quorinfo_ns::IOPMProgressMonitor* before = Quorinfo_ns::OPMGetMonitor();
    EventMonitor monitor;
    ASSERT_TRUE(Quorinfo_ns::OPMSetMonitor(&monitor));
    ASSERT_TRUE(monitor.event);
    {
        // A painter made while the application runs listens to the progress events.
        Krd_ns::TQuorUnitPainter painter;
        // The painter lives in the inner block, so it stops listening before the old monitor is
        // put back. The rows show codes 4 and 2 switching the mode on and 3 switching it off; the
        // second round shows that it can start again.
        const struct
        {
            uint16_t code;
            bool active;
        } rows[] = {{4, true}, {2, true}, {3, false}, {4, true}, {3, false}};
        for (const auto& row : rows) {
            SCOPED_TRACE(row.code);
            // The value is the same for each row, so the code alone decides the outcome.
            monitor.event(&monitor, row.code, 0x00030004);
            // Other paint modes may be active at the same time, so just the progress bit is looked
            // at.
            EXPECT_EQ((painter.GetActivePainterModes() & Krd_ns::TQuorUnitPainter::kProgressMode) != 0, row.active);
        }
    }
    Quorinfo_ns::OPMSetMonitor(before);
}

TEST_F(KR5AppTest, ControllersMadeOnDemandAreOnlyTheMessageAndClipboardKinds)
{
    StartedApp started;
    TKR5App& app = started.app;
    TQuorEditControllerBase* messages = app.GetEditController(kCtrlKindMessages);
    ASSERT_NE(messages, nullptr);
    // The second request returns the controller made by the first and does not make another.
    EXPECT_EQ(app.GetEditController(kCtrlKindMessages), messages);
    EXPECT_NE(app.GetEditController(kCtrlKindClipboardKRData), nullptr);
    // For other kinds the call finds nothing and makes nothing, so callers have to expect null.
    EXPECT_EQ(app.GetEditController(kCtrlKindObjGroups), nullptr);
    EXPECT_EQ(app.GetEditController(0x1120002), nullptr);
    // Controllers made on demand go into the application's own container.
    EXPECT_EQ(messages->GetContainer(), app.GetContainer());
}

TEST_F(KR5AppTest, FocusMessagesFollowTheObjectAndAskTheMainWindowToCenterIt)
{
    StartedApp started;
    TKR5App& app = started.app;
    int dispatched = 0;
    // The comma operator counts first and then answers 0, so the listener does not claim the
    // message.
    platform::MsgTarget listener([&](uint32_t, quintptr, intptr_t) -> intptr_t { return ++dispatched, 0; });
    app.SetMessageDispatching(TKR5App::kMsgFocusedObject, &listener, true, true);
    int object = 0;
    // Without the event the message is taken and nothing else happens.
    started.Send(TKR5App::kMsgFocusedObject, quintptr(app.GetAppController()), intptr_t(&object));
    // Without OnCenterFocusedObject the message neither changes the focus nor reaches the
    // listener, so the dispatch count below starts from 0.
    EXPECT_EQ(app.GetFocusController(), nullptr);
    EXPECT_EQ(dispatched, 0);

    TraceRecorder trace;
    // Answering false says that the object was not centred, which is what brings the trace line
    // counted below.
    app.OnCenterFocusedObject = [](TQuorEditControllerBase*, void*, int) { return false; };
    started.Send(TKR5App::kMsgFocusedObject, quintptr(app.GetAppController()), intptr_t(&object));
    started.Send(TKR5App::kMsgFocusedObject, quintptr(app.GetAppController()), 0);
    EXPECT_EQ(app.GetFocusController(), app.GetAppController());
    // The second message had no object, so the stored one is cleared while the controller stays
    // the focused one.
    EXPECT_EQ(app.GetAppData()->FocusObject, nullptr);
    EXPECT_EQ(dispatched, 2);
    int untaken = 0;
    for (const auto& line : trace.lines)
        untaken += line.second.startsWith(u"TKR5App::DoHandleMsg - NO Center processing");
    EXPECT_EQ(untaken, 1); // not for the message without an object
}

TEST_F(KR5AppTest, SourceSelectionsReachTheirEventsWithTheVariant)
{
    StartedApp started;
    TKR5App& app = started.app;
    QStringList calls;
    // The name is captured by value, since the parameter is gone when record returns; calls is
    // captured by reference, as it collects from all three events.
    auto record = [&](const char* name) {
        return [&calls, name](quintptr w, intptr_t l, bool second) {
            calls << QStringLiteral("%1 %2 %3 %4").arg(name).arg(w).arg(l).arg(second);
        };
    };
    app.OnSelectLogicSource = record("logic");
    app.OnSelectAudioSource = record("audio");
    app.OnSelectPotSource = record("pot");
    for (uint32_t offset : {103, 104, 113, 114, 115, 116})
        EXPECT_EQ(started.Send(0x400 + offset, offset, 1), 0);
    // The offsets come in pairs that share an event, and the flag at the end tells them apart: 103
    // gives "logic 103 1 0" and 104 gives "logic 104 1 1".
    EXPECT_EQ(calls, (QStringList{"logic 103 1 0", "logic 104 1 1", "audio 113 1 0", "audio 114 1 1",
                                  "pot 115 1 0", "pot 116 1 1"}));
}

TEST(KR5AppDecisions, DSPFittingActions)
{
    // The parameter types come with the control types' registration, which a started program makes.
    RegisterControlTypes();
    // Undoes the registration in its destructor, so it is undone even when an ASSERT leaves the
    // test early.
    struct TUnregister
    {
        ~TUnregister() { UnregisterControlTypes(); }
    } unregister;
    TQuorEditCtrlDragObject pfader(nullptr, nullptr), other(nullptr, nullptr);
    // These parameter sets differ just in their PropertyName, so a different answer for the same
    // kind and action must come from that name.
    ASSERT_TRUE(SetActionParam<QString>(&pfader, QStringLiteral("PropertyName"), QStringLiteral("PFader")));
    ASSERT_TRUE(SetActionParam<QString>(&other, QStringLiteral("PropertyName"), QStringLiteral("Gain")));
    struct Case
    {
        uint32_t Kind;
        uint32_t Action;
        TQuorEditCtrlDragObject* Params;
        bool Expected;
    };
    // Three rules are covered: action 58 fits with "Gain" but not with "PFader", action 109 fits
    // for kind 0x1120057 but 110 does not, and null parameters are allowed for actions that do not
    // need them.
    const Case cases[] = {
        {0x112004f, 58, &pfader, false}, {0x112004f, 58, &other, true},  {0x112004f, 152, nullptr, true},
        {0x1120027, 8, nullptr, false},  {0x1120027, 58, &pfader, false}, {0x1120027, 1, nullptr, true},
        {0x1120065, 105, nullptr, true}, {0x1120057, 109, nullptr, true}, {0x1120057, 110, nullptr, false},
        {0x1120066, 7, nullptr, false},
    };
    TempRegistry registry;
    TKR5App app;
    for (const Case& c : cases)
        EXPECT_EQ(app.IsDSPUpdateFittingAction(((c.Kind & 0xFFFF) << 16) | c.Action, c.Params), c.Expected)
            << std::hex << c.Kind << " " << std::dec << c.Action;
    // Guards the table's size, so an entry added or lost by accident is noticed even if no case
    // above touches it.
    EXPECT_EQ(TKR5App::DSPFittingActions().size(), 54u);
}

TEST(KR5AppDecisions, NotificationsAndEditorInfos)
{
    TempRegistry registry;
    TKR5App app;
    // Message 51 cannot be switched on. For 50 the answer says whether the state changed: true for
    // the first time, false for the repeat, true again for switching it off.
    EXPECT_FALSE(app.SetNotification(0x400 + 51, true));
    EXPECT_TRUE(app.SetNotification(0x400 + 50, true));
    EXPECT_FALSE(app.SetNotification(0x400 + 50, true));
    EXPECT_TRUE(app.SetNotification(0x400 + 50, false));

    const Bo_ns::TQuorClassID a = QUuid::fromString(QStringLiteral("{00000001-0000-0000-0000-000000000001}"));
    // The same ID at another address. The second registration uses this copy and still replaces
    // the first, so entries are found by the ID's value and not by the pointer.
    const Bo_ns::TQuorClassID sameAsA = a;
    const Bo_ns::TQuorClassID b = QUuid::fromString(QStringLiteral("{00000002-0000-0000-0000-000000000001}"));
    app.RegisterGUIEditorInfo(&a, {nullptr, QStringLiteral("First")});
    app.RegisterGUIEditorInfo(&sameAsA, {&QFrame::staticMetaObject, QStringLiteral("Second")});
    // Started after the registrations, so the lines counted are those of the lookups. A successful
    // lookup writes none.
    TraceRecorder trace;
    EXPECT_EQ(app.GetGUIEditorInfo(&a).Caption, "Second");
    EXPECT_EQ(app.GetGUIEditorInfo(&a).FrameClass, &QFrame::staticMetaObject);
    EXPECT_TRUE(trace.lines.isEmpty());
    // An unknown class gives a reference to an empty entry and a single trace line, so callers can
    // read the result without a null check but have to test FrameClass.
    const TKRFrameInfo& none = app.GetGUIEditorInfo(&b);
    EXPECT_EQ(none.FrameClass, nullptr);
    EXPECT_TRUE(none.Caption.isEmpty());
    ASSERT_EQ(trace.lines.size(), 1);
    EXPECT_TRUE(trace.lines[0].second.startsWith(u"TKR5App::GetGUIEditorInfo - NO Editor configured for DataClass("));
}

TEST(KR5AppDecisions, TheInstanceIsMadeOnce)
{
    TempRegistry registry;
    // Current just looks and makes nothing, so null here proves that no earlier test left an
    // instance behind.
    ASSERT_EQ(TKR5App::Current(), nullptr);
    EXPECT_TRUE(TKR5App::Instance());
    TKR5App* first = TKR5App::Current();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(TKR5App::Instance());
    // Compared with the first pointer to show that later calls hand out the same object.
    EXPECT_EQ(TKR5App::GetInstance(), first);
    TKR5App::DestroyInstance();
    // The application is known in three places, and all of them have to be cleared, or one would
    // hand out a destroyed object.
    EXPECT_EQ(TKR5App::Current(), nullptr);
    EXPECT_EQ(Quorapp::GetProcessQuorApp(), nullptr);
    EXPECT_EQ(GetQuorKR5App(), nullptr);
}

// A construction that fails with an exception of any kind leaves no instance and the creation
// lock free: the next call makes the application.
TEST(KR5AppDecisions, AFailedCreationOfAnyKindLeavesNoInstanceAndTheLockFree)
{
    TempRegistry registry;
    // Not derived from std::exception, so a handler for standard exceptions alone would let it
    // through.
    struct TNotAStdException
    {
    };
    QStringList failures;
    for (const bool standard : {true, false}) {
        SCOPED_TRACE(standard);
        // The sink is called in the middle of the construction, so throwing from it at the line
        // about the registered component breaks the construction off at a point where part of the
        // work is done.
        Bo_ns::internal::SetTraceSink([&](quint32, const QString& text) {
            if (text.startsWith(u"TKR5App - creation failed"))
                failures << text;
            if (text.contains(u"Registered component QuorKRGUIApp")) {
                if (standard)
                    throw std::runtime_error("no room");
                throw TNotAStdException();
            }
        });
        EXPECT_EQ(TKR5App::GetInstance(), nullptr);
        // The throwing sink is removed first, as the creation below writes the same trace line and
        // would fail again.
        Bo_ns::internal::SetTraceSink({});
        EXPECT_EQ(TKR5App::Current(), nullptr);
        EXPECT_EQ(GetQuorKR5App(), nullptr);

        // Bounded: a lock left taken would make the call wait for ever.
        auto made = std::make_shared<std::atomic<TKR5App*>>(nullptr);
        // Shared with the thread and not held on the stack: if the lock was left taken, the
        // detached thread outlives this test and still needs both values.
        auto done = std::make_shared<std::atomic<bool>>(false);
        // Detached, because joining a thread that waits for the lock would hang the test as well.
        // The result is stored before done is set, so whoever sees done also sees the pointer.
        std::thread([made, done] {
            made->store(TKR5App::GetInstance());
            done->store(true);
        }).detach();
        // Up to 2000 waits of 5 ms, about 10 seconds in all, and less as soon as the thread is
        // done.
        for (int i = 0; i < 2000 && !done->load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(done->load()) << "the creation lock was left taken";
        ASSERT_NE(made->load(), nullptr);
        EXPECT_EQ(TKR5App::Current(), made->load());
        // Clears the way for the second round, which again has to begin without an instance.
        TKR5App::DestroyInstance();
    }
    // In the order of the loop: the standard exception is reported with its text, the other as
    // unknown, and each just once.
    EXPECT_EQ(failures, (QStringList{QStringLiteral("TKR5App - creation failed: no room"),
                                     QStringLiteral("TKR5App - creation failed: unknown exception")}));
}

TEST(KR5Containers, AnnounceEachControllerOnceAndTakeItBack)
{
    TempRegistry registry;
    TKR5App app;
    app.StartUp();
    TKR5AppCtrlFactory factory;
    std::unique_ptr<IQuorEC_Container> container(factory.CreateContainer(nullptr));
    // A second container, so that a controller can belong to a set other than the one being
    // activated.
    TQuorECContainerBase stranger;
    TRecordingKRController outside(&stranger, nullptr, kCtrlKindKRBOBase);
    TRecordingKRController first(container.get(), nullptr, kCtrlKindKRBOBase);
    first.SetEditMode(cmEdit);
    // The application has controllers of its own, so the checks count from here and not from zero.
    const size_t before = app.GetControllers().size();

    container->ActivateControllers(&outside); // not in the set
    EXPECT_EQ(app.GetControllers().size(), before);
    container->ActivateControllers(&first);
    container->ActivateControllers(&first);
    // Two activations of the same controller add one entry, and the stranger's controller added
    // none.
    EXPECT_EQ(app.GetControllers().size(), before + 1);
    EXPECT_TRUE(first.GetOptions()->test(ecoActive));

    TRecordingKRController second(container.get(), nullptr, kCtrlKindKRBOBase);
    second.SetEditMode(cmEdit);
    // Null stands for the whole set. The first controller is already active and is passed over, so
    // its count of initialisations stays at 1.
    container->ActivateControllers(nullptr);
    EXPECT_EQ(first.InitializeCount(), 1);
    EXPECT_EQ(second.InitializeCount(), 1);
    EXPECT_TRUE(second.GetOptions()->test(ecoActive));
    EXPECT_EQ(app.GetControllers().size(), before + 2);
    EXPECT_EQ(container->GetClipboard(), app.GetClipBoard());

    // Joins the container after the activation and is not activated itself, to show that the
    // deactivation goes by what was announced and not by what is in the set.
    TRecordingKRController quiet(container.get(), nullptr, kCtrlKindKRBOBase);
    quiet.SetEditMode(cmEdit);
    container->DeactivateControllers(nullptr);
    EXPECT_EQ(first.GetEditMode(), cmOff);
    EXPECT_EQ(second.GetEditMode(), cmOff);
    EXPECT_EQ(quiet.GetEditMode(), cmEdit); // never announced: untouched
    EXPECT_FALSE(first.GetOptions()->test(ecoActive));
    // Back at the starting number: both announcements were withdrawn.
    EXPECT_EQ(app.GetControllers().size(), before);
    container->ReleaseControllers();
    // Releasing cuts the tie to the container without destroying the controller, which here is a
    // local of the test.
    EXPECT_EQ(first.GetContainer(), nullptr);
    app.ShutDown();
}

TEST(KR5Containers, NameThemselvesAfterTheirOwners)
{
    TFrameMixer mixer;
    mixer.setObjectName(QStringLiteral("MixerFrame1"));
    TQuorECContainerKR5 ofFrame(&mixer);
    // The container's own address follows the name, padded to at least 8 hex digits, so that
    // 0x1234 would read (0x00001234). It keeps two containers of equally named owners apart.
    EXPECT_EQ(ofFrame.GetName(), "MixerFrame1" + QStringLiteral("(0x%1)").arg(quintptr(&ofFrame), 8, 16, QChar(u'0')));
    QFrame frame;
    frame.setObjectName(QStringLiteral("ChannelView"));
    QObject plain;
    plain.setObjectName(QStringLiteral("ignored"));
    TQuorECContainerKR5 ownerless(nullptr);
    // An owner that is a plain QObject gives its class name, not its object name; the text
    // "ignored" must not show up.
    TQuorECContainerKR5 ofPlain(&plain);
    // This container also goes by the class, so the frame's object name ChannelView is not used
    // and the result begins with QFrame.
    TQuorECContainerKR5BF baseFrame(&frame);
    TQuorECContainerKR5BF noFrame(nullptr);
    // Each kind of container has its own fixed text for a missing owner, without an address after
    // it.
    TQuorKR5_ECC_EOOwned noObject(nullptr);
    TQuorECContainerBase generic;
    const auto address = [](const void* p) { return QStringLiteral("(0x%1)").arg(quintptr(p), 8, 16, QChar(u'0')); };
    EXPECT_EQ(ownerless.GetName(), "NO COMP-OWNER ECC");
    EXPECT_EQ(ofPlain.GetName(), "QObject" + address(&ofPlain));
    EXPECT_EQ(baseFrame.GetName(), "QFrame" + address(&baseFrame));
    EXPECT_EQ(noFrame.GetName(), "NO BaseFrame ECC");
    EXPECT_EQ(noObject.GetName(), "NO EO-OWNER ECC");
    EXPECT_EQ(generic.GetName(), "ECContainerBase" + address(&generic));

    // The application's own container exists just between start and shutdown, so this name needs a
    // started program.
    TempRegistry registry;
    TKR5App app;
    app.StartUp();
    EXPECT_EQ(app.GetContainer()->GetName(), "KR5App" + address(app.GetContainer()));
    app.ShutDown();
}



// A temporary object is an XML-defined project object of the named class with
// no parent and ID 0, deleted when handed back.
TEST_F(KR5AppTest, TemporaryObjectsAreXMLDefinedObjectsOfTheNamedClass)
{
    StartedApp started;
    Bo_ns::IBlockObject* object = started.app.CreateTempObject(QStringLiteral("KEYFCT"));
    ASSERT_NE(object, nullptr);
    // The cast proves the concrete class, as the class name that was asked for can be read only
    // from the XML-defined object.
    auto* xml = dynamic_cast<Krd_ns::TKRXMLObject*>(object);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->GetXMLClassName(), QStringLiteral("KEYFCT"));
    EXPECT_EQ(object->GetParent(), nullptr);
    EXPECT_EQ(object->GetID(), 0u);
    started.app.ReleaseTempObject(object); // deleted: the sanitizer runs see a leak otherwise
}
