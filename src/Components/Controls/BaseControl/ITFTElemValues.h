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

// The picture of a picture element.
class ITFTPicture
{
public:
    // The image file's bytes (PNG, JPEG, BMP) and their count; none clears the picture. The bytes
    // are copied: the caller's memory may go after the call.
    virtual void SetImage(const void* data, uint32_t size) = 0;
    // Where the image sits in the element.
    virtual void SetImagePosition(uint16_t position) = 0;

protected:
    ~ITFTPicture() = default;
};

// The aux send shown by an aux element, with the preview's level and value.
class ITFTAuxControl
{
public:
    virtual void SetMode(int mode) = 0;
    virtual void SetPreviewLevel(int level) = 0;
    virtual void SetPreviewValue(int value) = 0;
    virtual void SetBusNumber(int bus) = 0;

protected:
    ~ITFTAuxControl() = default;
};

// The encoder element: the text of its function.
class ITFTEncoder
{
public:
    virtual ITFTTextValue* GetFunctionText() = 0;

protected:
    ~ITFTEncoder() = default;
};

// The parameter display element: touch or not, and the parameter it shows.
class ITFTParamDisplay
{
public:
    virtual void SetTouch(int touch) = 0;
    virtual void SetFunction(int function, int option, const char* text) = 0;

protected:
    ~ITFTParamDisplay() = default;
};
