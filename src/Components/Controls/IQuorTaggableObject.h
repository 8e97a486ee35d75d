#pragma once
// An object whose tag can colour its cells.
#include <cstdint>

// Colours of one cell as 0xRRGGBB; Valid says which were filled.
struct TQuorCellColors
{
    uint32_t TextColor = 0;
    uint32_t BackColor = 0;
    bool Valid = false;
};

class IQuorTaggableObject
{
public:
    virtual bool IsTaggable() = 0;
    // Fills the colours from the tag; answers whether it did.
    virtual bool GetTagColors(TQuorCellColors &colors) = 0;

protected:
    ~IQuorTaggableObject() = default;
};
