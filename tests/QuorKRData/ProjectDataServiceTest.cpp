/*
 * Tests the life of the project data service: creation, registration as a component, start, lookup
 * by ID, stop and destruction. The class broker serves as the witness, since starting the service
 * makes project classes known there and stopping withdraws them. The tests share that broker, so
 * each one that starts the service also stops it before it ends.
 */
#include "QuorFileDBManager.h"
#include "KRDataHWInfo.h"
#include "KRObjectVec.h"
#include "KRProject.h"
#include "QuorAppComponents.h"
#include "QuorClassBroker.h"
#include "QuorServiceKRData.h"
#include "TQuorAppBase.h"
#include "TQuorAppServiceInfo.h"
#include "TempRegistry.h"

#include <gtest/gtest.h>

using namespace Quorsvc_tbd;

namespace {

// Some of the project classes a project file names; all of them come and go together.
bool ProjectClassesRegistered()
{
    // The comparisons use EXPECT because gtest's ASSERT macros need a function that returns void.
    // When the three answers differ the test fails, yet the caller still gets an answer.
    Bo_ns::TQuorClassBroker* broker = Bo_ns::GetQuorClassBroker();
    const bool project = broker->IsRegistered(&Krd_ns::TKRProject::ClassID);
    const bool vector = broker->IsRegistered(&Krd_ns::TKRObjectVec::ClassID);
    const bool hwInfo = broker->IsRegistered(&Krd_ns::TKRDataHWInfo::ClassID);
    EXPECT_EQ(project, vector);
    EXPECT_EQ(project, hwInfo);
    return project;
}

// The ID given here is the one the tests later pass to GetService and ReleaseService.
Quorapp::TQuorAppServiceInfo ComponentInfo(Quorapp::IQuorAppService* service)
{
    Quorapp::TQuorAppServiceInfo info;
    info.Name = QString::fromUtf16(Quorapp::kCompQuorKRData);
    info.Service = service;
    info.ComponentID = Quorapp::CID_QuorKRData;
    return info;
}

} // namespace

TEST(ProjectDataService, StartRegistersTheProjectClassesAndStopWithdrawsThem)
{
    TempRegistry registry;
    // Fails at once if an earlier test left the classes registered, since the later checks would
    // then prove nothing.
    ASSERT_FALSE(ProjectClassesRegistered());
    Quorapp::IQuorAppService* service = nullptr;
    {
        // The inner block ends the application's life before the service it was given is
        // destroyed.
        Quorapp::TQuorAppBase app;
        service = CreateServiceKRData(&app);
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->GetState() & Quorapp::kServiceOnDemand, 0u); // starts with the program
        app.RegisterComponent(ComponentInfo(service));
        EXPECT_FALSE(ProjectClassesRegistered()); // registering the component does not start it

        ASSERT_TRUE(app.StartUp());
        EXPECT_TRUE(ProjectClassesRegistered());
        EXPECT_TRUE(service->SupportsInterface(Quorapp::CID_QuorKRData));

        app.ShutDown();
        EXPECT_FALSE(ProjectClassesRegistered());
    }
    EXPECT_TRUE(DestroyServiceKRData(service));
}

TEST(ProjectDataService, StartRegistersTheFileDatabase)
{
    TempRegistry registry;
    Quorapp::IQuorAppService* service = nullptr;
    {
        Quorapp::TQuorAppBase app;
        service = CreateServiceKRData(&app);
        ASSERT_NE(service, nullptr);
        app.RegisterComponent(ComponentInfo(service));
        ASSERT_TRUE(app.StartUp());
        EXPECT_TRUE(Bo_ns::GetQuorClassBroker()->IsRegistered(Filedb::TQuorFileDBManager::ClassID()));
        app.ShutDown();
    }
    EXPECT_TRUE(DestroyServiceKRData(service));
}

TEST(ProjectDataService, IsFoundThroughTheApplicationByItsComponentId)
{
    TempRegistry registry;
    Quorapp::TQuorAppBase app;
    Quorapp::IQuorAppService* service = CreateServiceKRData(&app);
    ASSERT_NE(service, nullptr);
    app.RegisterComponent(ComponentInfo(service));
    ASSERT_TRUE(app.StartUp());

    // The lookup is paired with ReleaseService below, before the shutdown.
    auto* data = dynamic_cast<IQuorServiceKRData*>(app.GetService(Quorapp::CID_QuorKRData, true));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->AsAppService(), service);
    EXPECT_TRUE(app.ReleaseService(service, Quorapp::CID_QuorKRData));
    // Another component's id finds something else, never this service.
    EXPECT_NE(app.GetService(Quorapp::CID_QuorHWDB, false), service);

    app.ShutDown();
    EXPECT_TRUE(DestroyServiceKRData(service));
}

TEST(ProjectDataService, RestartsAfterAStopAndASecondStartIsHarmless)
{
    TQuorServiceKRData service;
    // Each row: the step, and whether the project classes are known afterwards.
    struct Step
    {
        bool Start;
        bool Registered;
    };
    // Starts are not counted: after two starts in a row a single stop withdraws the classes, and a
    // further stop still succeeds. The last row is a stop, so the broker is left without the
    // classes.
    const Step steps[] = {{true, true}, {true, true}, {false, false}, {false, false}, {true, true}, {false, false}};
    for (const Step& step : steps) {
        const bool ok = step.Start ? service.Init(nullptr, Quorapp::CID_QuorKRData)
                                   : service.Exit(nullptr, Quorapp::CID_QuorKRData);
        EXPECT_TRUE(ok);
        EXPECT_EQ(ProjectClassesRegistered(), step.Registered);
    }
}

TEST(ProjectDataService, DestroyLeavesNullAndOtherServicesAlone)
{
    // This object lives on the stack, so deleting it would be an error; the call must leave it
    // alone and still return true.
    Quorapp::TQuorAppServiceBase other;
    EXPECT_TRUE(DestroyServiceKRData(nullptr));
    EXPECT_TRUE(DestroyServiceKRData(&other)); // another class: not deleted
    EXPECT_TRUE(DestroyServiceKRData(CreateServiceKRData(nullptr)));
}
