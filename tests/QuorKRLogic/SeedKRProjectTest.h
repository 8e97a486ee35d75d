#pragma once
// A new project of a project manager on the seed database, published through the test's
// program application, with the action parameters' types and the control records registered.
#include "FakeKR5App.h"

#include "ControlTypes.h"
#include "RegisterCtrlTypes.h"
#include "SeedDatabaseFixture.h"

#include "KRProject.h"
#include "KRProjectManager.h"

#include <memory>

namespace krlogictest {

class SeedKRProjectTest : public krtest::SeedProjectTest
{
protected:
    void SetUp() override
    {
        krtest::SeedProjectTest::SetUp();
        RegisterControlTypes();
        RegisterCtrlTypes();
        manager = std::make_unique<Krd_ns::TKRProjectManager>();
        ASSERT_TRUE(manager->NewProject(0));
        active = manager->GetActive();
        app.manager = manager.get();
        app.project = active;
        app.root = active;
    }
    void TearDown() override
    {
        manager.reset();
        UnregisterControlTypes();
        krtest::SeedProjectTest::TearDown();
    }

    TFakeKR5App app;
    std::unique_ptr<Krd_ns::TKRProjectManager> manager;
    Krd_ns::TKRProject* active = nullptr;
};

} // namespace krlogictest
