#pragma once
// One printout of the print dialog's tree: a group of consecutive children or a leaf that names
// the printout kind, its orientation and, for the unit tables, the columns and the key-term list
// that selects the units.
#include "TTableDrawer.h"

#include <cstdint>
#include <span>

struct TPrintoutDef
{
    const char16_t* Caption;
    // A leaf's printout kind; a group's number of children.
    int32_t Kind;
    int32_t Checked;
    const TPrintoutDef* Children;
    int32_t Landscape;
    const TTableDrawer::TColumnDef* Columns;
    int32_t ColumnCount;
    const char16_t* UnitKeyTerms;

    bool IsGroup() const { return Children != nullptr; }
    std::span<const TPrintoutDef> ChildList() const
    {
        return Children ? std::span<const TPrintoutDef>(Children, size_t(Kind)) : std::span<const TPrintoutDef>();
    }

    // The printout kinds.
    enum : int32_t
    {
        pkNetwork = 1,
        pkAudio = 2,
        pkMADI = 3,
        pkGPIO = 4,
        pkConsoleLayouts = 6,
        pkModuleLayouts = 7,
        pkKeyLabels = 8,
        pkPins = 9,
        pkTalkbackMatrix = 12,
        pkTestPage = 200,
    };

    // The root of the dialog's tree, "All Device Printouts".
    static const TPrintoutDef& Root();
    // The column tables of the unit tables.
    static std::span<const TTableDrawer::TColumnDef> NetworkColumns();
    static std::span<const TTableDrawer::TColumnDef> AudioColumns();
    static std::span<const TTableDrawer::TColumnDef> MADIColumns();
    static std::span<const TTableDrawer::TColumnDef> GPIOColumns();
    // The test page's definition.
    static const TPrintoutDef& TestPage();
};
