#pragma once
#include <QRect>

#include <cstdint>
#include <functional>

// One clickable area of a drawn control.
struct TQuorActionDef
{
    using THandler = std::function<void(uint32_t id, uint32_t parameter)>;

    // In client coordinates; its right and bottom edges belong to it (QRect::right() and bottom()).
    QRect Area;
    THandler Handler;
    uint32_t Id = 0;
    uint32_t Parameter = 0;
    // The kind of click it answers; a look-up matches it exactly.
    uint32_t Kind = 0;
    // -1 keeps the screen's current cursor.
    int16_t Cursor = 0;
    uint32_t Reserved = 0;

    // The record a look-up starts from: everything 0, the cursor -32768.
    static TQuorActionDef ForLookup()
    {
        TQuorActionDef d;
        d.Cursor = -32768;
        return d;
    }
};
