#include "IHWInfoDB.h"
#include "IQuorServiceHWDB.h"
#include "KRAppBase.h"
#include "KRClasses.h"
#include "KRProject.h"
#include "KRProjectManager.h"
#include "MsgTarget.h"
#include "QuorAppComponents.h"
#include "QuorClassBroker.h"
#include "QuorData.h"
#include "QuorServiceKRData.h"
#include "TQuorInfoFormatter.h"
#include "TempRegistry.h"
#include "TraceRecorder.h"
#include "UID.h"
#include "UIDLookupRecord.h"

#include <gtest/gtest.h>

using namespace Krd_ns;

namespace {

// Keeps the "begin" lines in recorded order and cuts each down to the component name. The prefixes
// are 18 and 19 characters long and " begin" is 6, so "Shutdown component QuorHWDB begin" becomes
// "-QuorHWDB". The minus sign lets one list show starts and stops together.
QStringList StartLines(const TraceRecorder& trace)
{
    QStringList lines;
    for (const auto& [id, text] : trace.lines)
        if (text.startsWith(u"Startup component ") && text.endsWith(u" begin"))
            lines << text.mid(18).chopped(6);
        else if (text.startsWith(u"Shutdown component ") && text.endsWith(u" begin"))
            lines << "-" + text.mid(19).chopped(6);
    return lines;
}

// Searches for the wording anywhere in a line, so text before or after it does not matter. An
// empty trace gives false.
bool LeftObjectsReported(const TraceRecorder& trace)
{
    for (const auto& line : trace.lines)
        if (line.second.contains(u"Found registered TBlockObject instances"))
            return true;
    return false;
}

} // namespace

TEST(AppBase, StartsItsComponentsInOrderMakesTheManagerAndStopsInReverse)
{
    TempRegistry registry;
    TraceRecorder trace;
    {
        // The inner block ends the application's life while the registry and the recorder still
        // exist, so its destructor can still use both.
        TKRAppBase app;
        EXPECT_EQ(app.GetProjManager(), nullptr);
        EXPECT_EQ(app.GetActiveProject(), nullptr);
        EXPECT_EQ(app.GetUndoRecorder(), nullptr);
        EXPECT_EQ(app.GetItemRegister(), nullptr);
        EXPECT_EQ(app.GetTagManager(), nullptr);
        EXPECT_EQ(app.GetConfigProperties(), nullptr);
        // The cast picks the interface's own base part of the object; with several bases its
        // address may differ from that of the application itself.
        EXPECT_EQ(app.AsAppAPI(), static_cast<Quorapp::IQuorApp*>(&app));

        ASSERT_TRUE(app.StartUp());
        EXPECT_EQ(StartLines(trace), (QStringList{"QuorApp", "QuorKRData", "QuorHWDB", "QuorKRApp"}));
        ASSERT_NE(app.GetProjManager(), nullptr);
        // The test program has no version record: the manager keeps the version it was built with.
        EXPECT_EQ(app.GetAppVersion(), 0u);
        EXPECT_NE(app.GetProjManager()->GetVersionRecord().FileVersion, 0u);
        EXPECT_TRUE(Bo_ns::GetQuorClassBroker()->IsRegistered(&TKRProject::ClassID));
        ASSERT_NE(app.GetHWInfoDB(), nullptr);
        EXPECT_EQ(app.GetHWInfoDB(), Hwinfo_ns::GetHWInfoDB());
        // Messages shown during the start are answered from their letters.
        EXPECT_EQ(Quorinfo_ns::QuorInfo().ShowMsg(0x61020001u, QStringLiteral("?"), QStringLiteral("YN")), 6);

        // Undo recorder, item register and tag manager belong to the active project, so a project
        // has to exist before these getters can return anything but null.
        ASSERT_TRUE(app.GetProjManager()->NewProject(0));
        IKRProject* project = app.GetActiveProject();
        ASSERT_NE(project, nullptr);
        EXPECT_EQ(app.GetUndoRecorder(), project->GetUndoManager());
        EXPECT_EQ(app.GetItemRegister(), project->AsIR());
        EXPECT_EQ(app.GetTagManager(), project->GetTagStore());

        // Without this the four start entries would stand in front of the stop entries and the
        // list below would not match.
        trace.lines.clear();
        app.ShutDown();
        EXPECT_EQ(StartLines(trace), (QStringList{"-QuorKRApp", "-QuorHWDB", "-QuorKRData", "-QuorApp"}));
        EXPECT_EQ(app.GetProjManager(), nullptr);
        EXPECT_EQ(app.GetActiveProject(), nullptr);
        // The free function and the application's getter gave the same database above, so it must
        // be gone here as well, not only from the application.
        EXPECT_EQ(Hwinfo_ns::GetHWInfoDB(), nullptr);
        // The project went with the manager, before the data core looked for objects left.
        EXPECT_FALSE(LeftObjectsReported(trace));
    }
    Quorinfo_ns::QuorInfo().EnableMessageDialogs(true);
}

// StartUp is not called here: construction alone has to provide the services, while the hardware
// database itself stays null until the start.
TEST(AppBase, KeepsOneUseOfEachServiceAndHandsOutTheSameObjects)
{
    TempRegistry registry;
    TKRAppBase app;
    ASSERT_NE(app.GetKRDataService(), nullptr);
    ASSERT_NE(app.GetHWDBService(), nullptr);
    EXPECT_NE(dynamic_cast<Quorsvc_tbd::TQuorServiceKRData*>(app.GetKRDataService()), nullptr);
    EXPECT_NE(dynamic_cast<Hwinfo_ns::IQuorServiceHWDB*>(app.GetHWDBService()), nullptr);
    EXPECT_EQ(app.GetService(Quorapp::CID_QuorKRData, false), app.GetKRDataService());
    EXPECT_EQ(app.GetService(Quorapp::CID_QuorHWDB, false), app.GetHWDBService());
    // For this component the application is its own service, so the ID leads back to the same
    // object and not to a separate one.
    EXPECT_EQ(app.GetService(Quorapp::CID_QuorKRApp, false), static_cast<Quorapp::IQuorAppService*>(&app));
    // Neither service starts with its first user: both wait for the program's start.
    EXPECT_EQ(Hwinfo_ns::GetHWInfoDB(), nullptr);
}

TEST(AppBase, StopsTheManagerWithItsOwnComponentAndTheWindowWithTheDataCore)
{
    TempRegistry registry;
    TKRAppBase app;
    ASSERT_TRUE(app.StartUp());
    ASSERT_NE(app.GetProjManager(), nullptr);
    // Exit for this one ID takes the manager away but leaves the window handle, which goes only
    // when ShutDown reaches the data core.
    EXPECT_TRUE(app.Exit(&app, Quorapp::CID_QuorKRApp));
    EXPECT_EQ(app.GetProjManager(), nullptr);
    EXPECT_NE(app.GetHandle(), nullptr);
    // The shut-down stops "QuorKRApp" again (nothing left to do) and the data core last.
    app.ShutDown();
    EXPECT_EQ(app.GetHandle(), nullptr);
    // Other ids are the base's to answer.
    EXPECT_FALSE(app.Init(&app, Quorapp::CID_QuorSvcDialogs));
    // False means the ID was not handled. Both directions are checked, as Init and Exit each have
    // to leave unknown component IDs alone.
    EXPECT_FALSE(app.Exit(&app, Quorapp::CID_QuorSvcDialogs));
    Quorinfo_ns::QuorInfo().EnableMessageDialogs(true);
}

// The lookup has two stages: the active project is asked first, and the registered window is asked
// only when that finds nothing. The call counter shows which stage was reached.
TEST(AppBase, LooksObjectsUpInTheActiveProjectAndPassesOthersToTheBus)
{
    TempRegistry registry;
    TKRAppBase app;
    ASSERT_TRUE(app.StartUp());
    int busCalls = 0;
    // Returning 0 means "no object", so the lookups still end in null and the listener only
    // counts. It holds the counter by reference, so the counter is declared first.
    platform::MsgTarget listener([&](uint32_t, quintptr wParam, intptr_t) -> intptr_t {
        ++busCalls;
        return 0;
    });
    ASSERT_TRUE(app.SetMessageDispatching(Quorapp::WM_QUOR_GETOBJECTBYUID, &listener, true, true));

    // Paths are data objects too: they go before the data core stops.
    {
        Bo_ns::TUID path;
        // A path with this single ID names the root of whichever project is active, so the same
        // path can be used again below after the project is made.
        path.Append(TKRProjectManager::ActiveProjectID);
        // No project yet: nothing answers, the registered window is asked.
        EXPECT_EQ(Bo_ns::IBlockObject::GetObjectByUID(&path), nullptr);
        EXPECT_EQ(busCalls, 1);

        ASSERT_TRUE(app.GetProjManager()->NewProject(0));
        Bo_ns::IBlockObject* root = app.GetActiveProject()->AsKRO()->AsBO();
        EXPECT_EQ(Bo_ns::IBlockObject::GetObjectByUID(&path), root);
        // The count stays at 1: an object found in the project ends the lookup before the window
        // is asked.
        EXPECT_EQ(busCalls, 1);

        Bo_ns::TUID missing;
        missing.Append(TKRProjectManager::ActiveProjectID);
        // The first step resolves to the project but this second ID does not exist in it, so the
        // lookup falls through to the window and the count rises to 2.
        missing.Append(0x7FFF0001u);
        EXPECT_EQ(Bo_ns::IBlockObject::GetObjectByUID(&missing), nullptr);
        EXPECT_EQ(busCalls, 2);
    }
    // Other messages are not the application base's.
    Quorapp::TMessage other{Quorapp::WM_QUOR_GETOBJECTBYUID + 1, 0, 0, 0};
    EXPECT_FALSE(app.DoHandleMsg(other));
    app.ShutDown();
    Quorinfo_ns::QuorInfo().EnableMessageDialogs(true);
}
