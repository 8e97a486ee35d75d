#pragma once
// The settings of the library's elements that show signal values or lists, kept for the picture:
// meters, the clock, the filter graph, the button list, the display button, the compressor and the
// slider. Each element has one; only an element of the matching kind hands out each object.
#include "ITFTElemSignals.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>

class QPainter;
class QRectF;

namespace Quortft {

class TTFTSignalParts final : public ITFTMeter,
                              public ITFTMeter51,
                              public ITFTLoudnessMeter,
                              public ITFTClock,
                              public ITFTFilterGraph,
                              public ITFTButtonList,
                              public ITFTDisplayButton,
                              public ITFTCompressor,
                              public ITFTSlider
{
public:
    static constexpr int kClock = 3;
    static constexpr int kMeter = 4;
    static constexpr int kFilterGraph = 8;
    static constexpr int kCompressor = 13;
    static constexpr int kDisplayButton = 21;
    static constexpr int kLoudnessMeter = 22;
    static constexpr int kMeter51 = 23;
    static constexpr int kButtonList = 24;
    static constexpr int kSlider = 26;
    // More buttons than a list on the console can hold are not kept.
    static constexpr int kMaxButtons = 256;

    explicit TTFTSignalParts(int kind) : m_kind(kind) {}

    ITFTMeter* Meter() { return m_kind == kMeter ? this : nullptr; }
    ITFTMeter51* Meter51() { return m_kind == kMeter51 ? this : nullptr; }
    ITFTLoudnessMeter* LoudnessMeter() { return m_kind == kLoudnessMeter ? this : nullptr; }
    ITFTClock* Clock() { return m_kind == kClock ? this : nullptr; }
    ITFTFilterGraph* FilterGraph() { return m_kind == kFilterGraph ? this : nullptr; }
    ITFTButtonList* ButtonList() { return m_kind == kButtonList ? this : nullptr; }
    ITFTDisplayButton* DisplayButton() { return m_kind == kDisplayButton ? this : nullptr; }
    ITFTCompressor* Compressor() { return m_kind == kCompressor ? this : nullptr; }
    ITFTSlider* Slider() { return m_kind == kSlider ? this : nullptr; }

    // Draws what the kind shows over the element's face; false when the kind is not one of these
    // or shows nothing more.
    bool Paint(QPainter& painter, const QRectF& box, uint32_t mainColor, int fontPixels) const;

    // ITFTMeter, ITFTMeter51 (the shared operations are one)
    void SetMode(int) override {}
    void SetOptions(int options) override { m_options = options; }
    void SetPreviewLevels(int left, int right) override { m_levels = {left, right}; }
    void SetPreviewCorrelation(int) override {}
    void SetTopRange(int) override {}
    void SetZeroOffset(int) override {}
    void SetScale(int) override {}
    void SetPreviewLevel(int, int) override {}
    // ITFTLoudnessMeter, ITFTCompressor, ITFTSlider
    void SetPreviewValue(int) override {}
    void SetPreviewOffset(int) override {}
    void SetScaleLU(int) override {}
    void SetPreviewMaximum(int) override {}
    void SetMainFunction(int) override {}
    void SetTriangleFunction(int) override {}
    // ITFTClock
    void SetWeekdayName(int, const char*) override {}
    void SetDate(uint16_t, uint8_t, uint8_t, uint8_t) override {}
    void SetTime(uint8_t hour, uint8_t minute, uint8_t second) override;
    // ITFTFilterGraph
    void SetBand(int, uint32_t) override {}
    void SetBandColor(int, uint32_t) override {}
    void SetDisplayOnly(bool) override {}
    // ITFTButtonList
    void SetGrid(int columns, int rows) override;
    void SetButtonSize(float width, float height) override;
    void SetSpacing(float x, float y) override;
    void SetPageNumber(int, int) override {}
    void SetButtonText(int button, const char* text) override;
    void SetButtonColor(int button, uint32_t argb) override;
    void SetButtonColorMode(int button, bool textColoured) override;
    void SetButtonEnabled(int button, bool enabled) override;
    void SetButtonFontSize(int, int) override {}
    // ITFTDisplayButton, ITFTSlider
    void SetPart(int, int) override {}
    void SetPreviewRange(int, int) override {}
    void SetHideLabel(bool) override {}
    void SetHideValue(bool) override {}
    void SetFine(bool) override {}

private:
    struct TButton
    {
        QString Text;
        uint32_t Color = 0xFF808080;
        bool ColorMode = false;
        bool Enabled = true;
    };
    bool ValidButton(int button) const { return button >= 1 && button <= kMaxButtons; }

    int m_kind;
    int m_options = 0;
    std::array<int, 2> m_levels{};
    int m_hour = 0, m_minute = 0, m_second = 0;
    int m_columns = 0, m_rows = 0;
    float m_buttonWidth = 0, m_buttonHeight = 0, m_spaceX = 0, m_spaceY = 0;
    std::map<int, TButton> m_buttons;
};

} // namespace Quortft
