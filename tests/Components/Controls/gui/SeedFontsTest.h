#pragma once
// A project made from the seed database with the program's views installed: the views' tests
// show its fonts.
#include "ControlTypes.h"
#include "SeedDatabaseFixture.h"
#include "StandardVisualizers.h"
#include "VisualizerFactory.h"

#include "KRObjectVec.h"
#include "KRProject.h"

#include <memory>

class SeedFontsTest : public krtest::SeedProjectTest
{
protected:
    void SetUp() override
    {
        krtest::SeedProjectTest::SetUp();
        // Actions carry their parameters in the registered types.
        RegisterControlTypes();
        SetVisualizerFactory(&CreateStandardVisualizer);
        project = std::make_unique<Krd_ns::TKRProject>(nullptr, 2, nullptr);
        fonts = project->GetGlobalData()->GetFonts();
    }
    void TearDown() override
    {
        SetVisualizerFactory({});
        project.reset();
        UnregisterControlTypes();
        krtest::SeedProjectTest::TearDown();
    }

    std::unique_ptr<Krd_ns::TKRProject> project;
    Krd_ns::TKRObjectVec* fonts = nullptr;
};
