/*
 * Tests how TQuorAppBase registers, starts, finds, counts and stops its services, and checks the
 * component ids and the exported access to the application object. The fixture gives each test an
 * application that is not started yet; add() hands it recording services, and the tests compare
 * the shared journal with the order they expect. The trace recorder supplies the application's own
 * log lines for the same sequence. A test that needs running components calls StartUp or
 * StartComponent itself, and TearDown stops what is still active before the services go away.
 */
#include "AppTestSupport.h"
#include "IQuorInstaller.h"
#include "MsgTarget.h"
#include "QuorAppComponents.h"
#include "QuorAppExports.h"
#include "TQuorAppBase.h"
#include "TQuorAppServiceInfo.h"
#include "TempRegistry.h"
#include "TraceRecorder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <memory>

using namespace Quorapp;

namespace {

// Puts n into the first field and its low byte into the last, so ids differ for different n even
// above 255, where the last byte repeats.
Bo_ns::TQuorClassID testID(uint32_t n)
{
    return Bo_ns::TQuorClassID(n, 0x7E57, 0x4000, 0x80, 0, 0, 0, 0, 0, 0, quint8(n));
}

class ComponentRegistry : public ::testing::Test
{
protected:
    void SetUp() override { app = std::make_unique<TQuorAppBase>(); }
    void TearDown() override
    {
        // Shutting down an application that was not started, or that a test has already shut down,
        // is skipped; otherwise the stop runs while the services and the journal still exist.
        if (app && !app->IsInactive())
            app->ShutDown();
        app.reset();
    }

    RecordingService &add(const QString &name, uint32_t n, bool onDemand = false, bool initResult = true)
    {
        // The application gets a raw pointer, so the service lives on the heap: growth of the
        // vector moves the owning pointers but not the services.
        services.push_back(std::make_unique<RecordingService>(name, journal, onDemand, initResult));
        TQuorAppServiceInfo info;
        info.Name = name;
        info.Service = services.back().get();
        info.ComponentID = testID(n);
        app->RegisterComponent(info);
        return *services.back();
    }

    // The start and stop lines of the log.
    QStringList startLines() const
    {
        QStringList out;
        for (const auto &[id, text] : trace.lines)
            if (id == 0x105)
                out << text;
        return out;
    }

    TempRegistry registry;
    TraceRecorder trace;
    QStringList journal;
    std::vector<std::unique_ptr<RecordingService>> services;
    std::unique_ptr<TQuorAppBase> app;
};

} // namespace

TEST(ComponentIDs, AreTheProgramsGUIDs)
{
    struct Case
    {
        const char16_t *name;
        const Bo_ns::TQuorClassID &id;
        const char *text;
    };
    const Case cases[] = {
        {kCompQuorApp, CID_QuorApp, "{3BC3AC52-3C7F-40AC-94EC-A3EB756D1D7B}"},
        {kCompQuorKRData, CID_QuorKRData, "{98898395-0A39-4358-B334-893748DA7A36}"},
        {kCompQuorHWDB, CID_QuorHWDB, "{4A74EEA4-73F9-41B6-B708-94D3F7A41EC6}"},
        {kCompQuorKRApp, CID_QuorKRApp, "{2E34488A-9B18-437B-A1F4-88AC9001C808}"},
        {kCompQuorInstaller, CID_QuorInstaller, "{9CDB07C8-EAF1-4A88-A154-3210C76914A0}"},
        {kCompQuorKRGUIApp, CID_QuorKRGUIApp, "{1F640D9C-AC8B-4516-9DDE-16C4395B23C1}"},
        {kCompQuorSvcOpenGL, CID_QuorSvcOpenGL, "{0A2F7929-789D-4D2E-84C8-88203A995291}"},
        {kCompQuorSvcDialogs, CID_QuorSvcDialogs, "{957669F2-CF76-4E1C-B5EB-EE413CD0D65B}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        EXPECT_EQ(c.id, QUuid::fromString(QLatin1StringView(c.text)));
    }
}

TEST_F(ComponentRegistry, StartsInRegistrationOrderAndStopsInReverseWithTheirLogLines)
{
    add("Data", 1);
    add("Lazy", 2, /*onDemand*/ true);
    add("Broken", 3, false, /*initResult*/ false);
    TQuorAppServiceInfo empty; // a component whose creation function returned null
    empty.Name = "Missing";
    empty.ComponentID = testID(4);
    app->RegisterComponent(empty);
    RecordingService &last = add("Last", 5);
    // "QuorApp" is stopped last: its window still exists while the others stop.
    bool windowDuringStop = false;
    last.onExit = [&](IQuorApp *a) { windowDuringStop = a->GetHandle() != nullptr; };

    EXPECT_TRUE(app->IsInactive());
    EXPECT_EQ(app->GetHandle(), nullptr);
    EXPECT_TRUE(app->StartUp());
    EXPECT_FALSE(app->IsInactive());
    EXPECT_NE(app->GetHandle(), nullptr);
    app->ShutDown();
    EXPECT_TRUE(app->IsInactive());
    EXPECT_EQ(app->GetHandle(), nullptr);
    EXPECT_TRUE(windowDuringStop);

    // Lazy is missing because it is on demand and has no user. Broken was tried but has no Exit
    // line, since a component that failed to start is not stopped; its failure does not keep Last
    // from starting either.
    EXPECT_EQ(journal, QStringList({"Init Data", "Init Broken", "Init Last", "Exit Last", "Exit Data"}));
    // Addresses are written as sixteen upper-case hexadecimal digits.
    const QString self = QStringLiteral("%1").arg(quintptr(app.get()), 16, 16, QLatin1Char('0')).toUpper();
    // Missing has a registration line but none for a start, as it has no service to call.
    const QStringList expected = {
        "Registered component QuorApp",
        "Registered component Data",
        "Registered component Lazy",
        "Registered component Broken",
        "Registered component Missing",
        "Registered component Last",
        "Startup IQuorApp(" + self + ") begin",
        "Startup component QuorApp begin",
        "Startup component QuorApp finished, Result=1",
        "Startup component Data begin",
        "Startup component Data finished, Result=1",
        "Startup component Broken begin",
        "Startup component Broken finished, Result=0",
        "Startup component Last begin",
        "Startup component Last finished, Result=1",
        "Startup IQuorApp(" + self + ") finished Result(1)",
        "Shutdown component Last begin",
        "Shutdown component Last finished",
        "Shutdown component Data begin",
        "Shutdown component Data finished",
        "Shutdown component QuorApp begin",
        "Shutdown component QuorApp finished",
    };
    EXPECT_EQ(startLines(), expected);
}

TEST_F(ComponentRegistry, StartComponentTakesTheFirstNameInAnyCaseAndRetriesAFailedStart)
{
    add("Twin", 1);
    add("Twin", 2);
    RecordingService &lazy = add("Lazy", 3, true);
    add("Broken", 4, false, false);
    // Two components share the name; one Init line after this call shows that the search ends at
    // the first.
    EXPECT_TRUE(app->StartComponent("twin"));
    EXPECT_EQ(journal, QStringList({"Init Twin"}));
    EXPECT_TRUE(app->StartComponent("TWIN")); // already started: skipped
    EXPECT_TRUE(startLines().contains("Startup component Twin skipped (already initialized)"));
    EXPECT_TRUE(app->StartComponent("Lazy")); // on-demand components too
    EXPECT_TRUE(lazy.SupportsInterface(testID(3)));
    EXPECT_FALSE(app->StartComponent("Broken"));
    EXPECT_FALSE(app->StartComponent("Broken")); // tried again
    EXPECT_FALSE(app->StartComponent("Nobody"));
    EXPECT_EQ(journal, QStringList({"Init Twin", "Init Lazy", "Init Broken", "Init Broken"}));
}

TEST_F(ComponentRegistry, OnDemandServiceStartsWithItsFirstUserAndStopsWithItsLast)
{
    RecordingService &lazy = add("Lazy", 7, true);
    app->StartUp();
    EXPECT_TRUE(journal.isEmpty()); // skipped by the start

    // Adds a user without starting the service. The release below brings the count back to zero
    // and writes no Exit line, because there was no start to undo.
    EXPECT_EQ(app->GetService(testID(7), false), &lazy); // counted, not started
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_TRUE(app->ReleaseService(&lazy, testID(7)));

    EXPECT_EQ(app->GetService(testID(7), true), &lazy);
    // Second user: the count goes from 1 to 2 and Init is not repeated. Of the two releases below,
    // the first leaves 1 and the service running, the second reaches 0 and stops it.
    EXPECT_EQ(app->GetService(testID(7), true), &lazy);
    EXPECT_EQ(journal, QStringList({"Init Lazy"}));
    EXPECT_TRUE(app->ReleaseService(nullptr, testID(7)));
    EXPECT_EQ(journal, QStringList({"Init Lazy"}));
    EXPECT_TRUE(app->ReleaseService(nullptr, testID(7)));
    EXPECT_EQ(journal, QStringList({"Init Lazy", "Exit Lazy"}));
    // A release without a user changes nothing, so the next user still starts it.
    EXPECT_TRUE(app->ReleaseService(nullptr, testID(7)));
    EXPECT_EQ(app->GetService(testID(7), true), &lazy);
    EXPECT_EQ(journal, QStringList({"Init Lazy", "Exit Lazy", "Init Lazy"}));

    // An on-demand service that still has users is not stopped by the shut-down.
    app->ShutDown();
    // The user added just above was not released, so the one Exit line is still that of the
    // earlier last release.
    EXPECT_EQ(journal.count("Exit Lazy"), 1);
}

TEST_F(ComponentRegistry, ServicesAreFoundByComponentIdOrByTheInterfaceOfAStartedService)
{
    const Bo_ns::TQuorClassID extra = testID(99);
    RecordingService &early = add("Early", 1);
    RecordingService &late = add("Late", 2);
    // Both services carry the extra id before the start, so the null result below comes from their
    // not being started and not from a missing id.
    early.AddInterfaceID(extra);
    late.AddInterfaceID(extra);
    // Not started: found only by its component id.
    EXPECT_EQ(app->GetService(extra, false), nullptr);
    EXPECT_EQ(app->GetService(testID(2), false), &late);
    app->StartUp();
    EXPECT_EQ(app->GetService(extra, false), &early); // the first in registration order
    EXPECT_TRUE(app->ReleaseService(nullptr, extra));

    // An unknown id gives null and a release that answers false, unlike the release of a known
    // service without users, which answers true.
    EXPECT_EQ(app->GetService(testID(50), true), nullptr);
    EXPECT_FALSE(app->ReleaseService(nullptr, testID(50)));
    EXPECT_EQ(app->GetService(CID_QuorApp, false), static_cast<IQuorAppService *>(app.get()));
}

namespace {
class FakeInstaller : public RecordingService, public Inst_ns::IQuorInstaller
{
public:
    using RecordingService::RecordingService;
    IQuorAppService *GetAppService() override { return this; }
    Inst_ns::IQuorInstallerDB *GetDB() override { return nullptr; }
    void Install() override {}
    QIODevice *GetFileData(uint32_t) override { return nullptr; }
    bool CopyFileData(uint32_t, QIODevice *) override { return false; }
    bool GetVersion(uint32_t, uint32_t &) override { return false; }
    bool Install(uint32_t) override { return true; }
    bool GetDestination(uint32_t, QString &) override { return false; }
};
} // namespace

TEST_F(ComponentRegistry, InstallerIsTheServiceOfTheInstallerComponent)
{
    EXPECT_EQ(app->GetInstaller(), nullptr);
    // Lives in the test body and is gone before TearDown runs. This test must therefore not leave
    // the application started, or TearDown would stop a destroyed service.
    FakeInstaller installer("QuorInstaller", journal);
    TQuorAppServiceInfo info;
    info.Name = QString::fromUtf16(kCompQuorInstaller);
    info.Service = &installer;
    info.ComponentID = CID_QuorInstaller;
    app->RegisterComponent(info);
    // Registration was given an IQuorAppService pointer; the result must be the installer side of
    // that object, whose address can differ, and it is found without a start.
    EXPECT_EQ(app->GetInstaller(), static_cast<Inst_ns::IQuorInstaller *>(&installer));
}

TEST(ProcessApp, IsReachableThroughTheExportedFunctionWhileItLives)
{
    using Getter = IQuorApp *(*)();
    // Looks the function up by its plain name in the running process, so the symbol must be
    // exported from the program with C linkage.
    auto exported = reinterpret_cast<Getter>(::dlsym(RTLD_DEFAULT, "GetProcessQuorApp"));
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(exported(), nullptr);
    {
        // The inner scope ends the application's life before the last check, which expects null
        // again. This test stays outside the fixture because the fixture keeps an application
        // alive.
        TQuorAppBase app;
        EXPECT_EQ(exported(), static_cast<IQuorApp *>(&app));
        EXPECT_EQ(Quorapp::GetProcessQuorApp(), static_cast<IQuorApp *>(&app));
    }
    EXPECT_EQ(exported(), nullptr);
}
