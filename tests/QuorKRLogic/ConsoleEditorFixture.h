#pragma once
// The console modules fixture with a console edit controller of its own, shut down (its filter runs
// cancelled and waited for) before the project goes.
#include "ConsoleModulesFixture.h"

#include "TQuorConsoleEditCtrlr.h"

#include <memory>

namespace krlogictest {

class ConsoleEditorFixture : public ConsoleModulesFixture
{
protected:
    void TearDown() override
    {
        if (editor)
            editor->Shutdown();
        editor.reset();
        ConsoleModulesFixture::TearDown();
    }
    Krd_ns::TQuorConsoleEditCtrlr& Editor()
    {
        if (!editor)
            editor = std::make_unique<Krd_ns::TQuorConsoleEditCtrlr>();
        return *editor;
    }
    static quint16 NumberOf(Krd_ns::IIOUnit* unit) { return quint16(unit->AsKRO()->AsBO()->GetID()); }

    std::unique_ptr<Krd_ns::TQuorConsoleEditCtrlr> editor;
};

} // namespace krlogictest
