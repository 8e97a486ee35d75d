#pragma once
// The setting objects of the TFT library's elements that show signal values or lists: meters, the
// clock, the filter graph, the button list, the display button, the compressor and the slider. The
// designer has no live signals: it hands them fixed preview values. Owned by their element.
#include <cstdint>

class ITFTMeter
{
public:
    virtual void SetMode(int mode) = 0;
    virtual void SetOptions(int options) = 0;
    virtual void SetPreviewLevels(int left, int right) = 0;
    virtual void SetPreviewCorrelation(int correlation) = 0;
    virtual void SetTopRange(int range) = 0;
    virtual void SetZeroOffset(int offset) = 0;
    virtual void SetScale(int scale) = 0;

protected:
    ~ITFTMeter() = default;
};

class ITFTMeter51
{
public:
    virtual void SetMode(int mode) = 0;
    virtual void SetPreviewLevel(int channel, int level) = 0;
    virtual void SetTopRange(int range) = 0;
    virtual void SetZeroOffset(int offset) = 0;
    virtual void SetScale(int scale) = 0;

protected:
    ~ITFTMeter51() = default;
};

class ITFTLoudnessMeter
{
public:
    virtual void SetPreviewValue(int value) = 0;
    virtual void SetPreviewOffset(int offset) = 0;
    virtual void SetScaleLU(int scale) = 0;
    virtual void SetPreviewMaximum(int maximum) = 0;
    virtual void SetMainFunction(int function) = 0;
    virtual void SetTriangleFunction(int function) = 0;

protected:
    ~ITFTLoudnessMeter() = default;
};

class ITFTClock
{
public:
    // Index 0 is Sunday; the name is Windows-1252, ended by a zero byte.
    virtual void SetWeekdayName(int index, const char* name) = 0;
    // weekday: 0 Sunday to 6 Saturday.
    virtual void SetDate(uint16_t year, uint8_t month, uint8_t day, uint8_t weekday) = 0;
    virtual void SetTime(uint8_t hour, uint8_t minute, uint8_t second) = 0;

protected:
    ~ITFTClock() = default;
};

class ITFTFilterGraph
{
public:
    virtual void SetBand(int band, uint32_t word) = 0;
    // 0xAARRGGBB; alpha 0 hides the band.
    virtual void SetBandColor(int band, uint32_t argb) = 0;
    virtual void SetDisplayOnly(bool displayOnly) = 0;

protected:
    ~ITFTFilterGraph() = default;
};

// Buttons are numbered from 1, row by row.
class ITFTButtonList
{
public:
    virtual void SetGrid(int columns, int rows) = 0;
    virtual void SetButtonSize(float width, float height) = 0;
    virtual void SetSpacing(float x, float y) = 0;
    virtual void SetPageNumber(int page, int pages) = 0;
    virtual void SetButtonText(int button, const char* text) = 0;
    virtual void SetButtonColor(int button, uint32_t argb) = 0;
    virtual void SetButtonColorMode(int button, bool textColoured) = 0;
    virtual void SetButtonEnabled(int button, bool enabled) = 0;
    virtual void SetButtonFontSize(int button, int points) = 0;

protected:
    ~ITFTButtonList() = default;
};

class ITFTDisplayButton
{
public:
    virtual void SetPart(int index, int value) = 0;
    virtual void SetPreviewRange(int low, int high) = 0;

protected:
    ~ITFTDisplayButton() = default;
};

class ITFTCompressor
{
public:
    virtual void SetPreviewValue(int value) = 0;

protected:
    ~ITFTCompressor() = default;
};

class ITFTSlider
{
public:
    virtual void SetHideLabel(bool hide) = 0;
    virtual void SetHideValue(bool hide) = 0;
    virtual void SetFine(bool fine) = 0;
    virtual void SetPreviewRange(int low, int high) = 0;
    virtual void SetPreviewValue(int value) = 0;

protected:
    ~ITFTSlider() = default;
};
