#pragma once
// A controller of class C over the fonts of a project made with the seed database, with the
// project's undo history attached, and the helpers its tests share.
#include "ControllerTestSupport.h"

#include "ControlTypes.h"

#include "SeedDatabaseFixture.h"

#include "IUndoManager.h"
#include "KRObjectVec.h"

#include <initializer_list>
#include <memory>

namespace ectest {

template <class C> class SeedFontsControllerTest : public krtest::SeedProjectTest
{
protected:
    void SetUp() override
    {
        krtest::SeedProjectTest::SetUp();
        RegisterControlTypes();
        project = std::make_unique<Krd_ns::TKRProject>(nullptr, 2, nullptr);
        fonts = project->GetGlobalData()->GetFonts();
        controller = std::make_unique<C>(nullptr, nullptr);
        Prepare(*controller);
        controller->Initialize();
        controller->SetEditMode(cmEdit);
        controller->SetContext(fonts->GetBlockObject(), true, nullptr);
        undo = project->GetUndoManager();
        controller->SetUndoManager(undo);
    }
    void TearDown() override
    {
        controller.reset();
        project.reset();
        UnregisterControlTypes();
        krtest::SeedProjectTest::TearDown();
    }
    // Before the controller is initialised: its actions, options and links.
    virtual void Prepare(C &) {}

    QStringList Names()
    {
        QStringList names;
        for (uint32_t i = 0; i < controller->GetObjectCount(nullptr, false, false); ++i)
            names << controller->GetObject(nullptr, i)->GetName();
        return names;
    }
    void SelectOnly(std::initializer_list<uint32_t> indices)
    {
        controller->ClearSelection(true);
        ASSERT_TRUE(controller->SelectByIndices(indices, true, false));
    }
    // The captions of the undo history, newest first.
    QStringList Steps()
    {
        Bo_ns::TUndoStepLines lines;
        undo->ListSteps(lines, 0);
        QStringList captions;
        for (const auto &line : lines) {
            // "<time of 24 characters> <caption> (<n> Objects, <m> bytes)"
            const QString text = line.first;
            captions << text.left(text.lastIndexOf(" (")).mid(24).trimmed();
        }
        return captions;
    }

    std::unique_ptr<Krd_ns::TKRProject> project;
    Krd_ns::TKRObjectVec *fonts = nullptr;
    std::unique_ptr<C> controller;
    Bo_ns::IUndoManager *undo = nullptr;
};

} // namespace ectest
