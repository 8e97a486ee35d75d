#pragma once
// The small value objects an element of the TFT rendering library hands out for its settings:
// colours by role, a text, a number and a switch. Owned by their element.
#include <cstdint>

// Colours of an element by role: 2 fill or main colour, 4 text or foreground colour, 0 second
// background, 101 and 102 lower and upper range colours.
class ITFTColorSet
{
public:
    static constexpr int kRoleSecondBackground = 0;
    static constexpr int kRoleFill = 2;
    static constexpr int kRoleText = 4;
    static constexpr int kRoleRangeLow = 101;
    static constexpr int kRoleRangeHigh = 102;

    // 0xAARRGGBB.
    virtual void SetColor(uint32_t argb, int role) = 0;

protected:
    ~ITFTColorSet() = default;
};

// A text in Windows-1252, ended by a zero byte; a single backslash starts a new line.
class ITFTTextValue
{
public:
    virtual void SetText(const char* text) = 0;

protected:
    ~ITFTTextValue() = default;
};

class ITFTFloatValue
{
public:
    virtual void Set(float value) = 0;

protected:
    ~ITFTFloatValue() = default;
};

class ITFTSwitchValue
{
public:
    virtual void Set(bool value) = 0;

protected:
    ~ITFTSwitchValue() = default;
};
