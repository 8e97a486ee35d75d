/*
 * Stands in for the rendering library's kind objects, so that a test can compare what a drawing
 * sent with a list written by hand. One object implements nine interfaces, and the kind number
 * given at construction decides which one of them its getters hand out. Each setter turns its
 * arguments into text with the small formatters at the end and passes them to Log, which appends
 * one line to the public Calls list. Nothing is stored besides that list and the kind, so a test
 * that draws twice with the same object has to clear Calls itself.
 */
#pragma once
// The kind objects of a recording element for meters, the clock, the filter graph, the button
// list, the display button, the compressor and the slider: each call is logged as one line,
// "object.Operation(arguments)", in call order. Only an element of the matching kind hands out
// each object, as the library does.
#include "ITFTElemSignals.h"

#include <QString>
#include <QStringList>

namespace tfttest {

class RecordingSignals final : public ITFTMeter,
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
    explicit RecordingSignals(int kind) : m_kind(kind) {}

    // The kind is compared with one number per getter: with kind 23, Meter51() returns the object
    // and Meter() returns null. A kind without a getter, such as 9 or 25, gets null from all nine.
    ITFTMeter* Meter() { return m_kind == 4 ? this : nullptr; }
    ITFTMeter51* Meter51() { return m_kind == 23 ? this : nullptr; }
    ITFTLoudnessMeter* LoudnessMeter() { return m_kind == 22 ? this : nullptr; }
    ITFTClock* Clock() { return m_kind == 3 ? this : nullptr; }
    ITFTFilterGraph* FilterGraph() { return m_kind == 8 ? this : nullptr; }
    ITFTButtonList* ButtonList() { return m_kind == 24 ? this : nullptr; }
    ITFTDisplayButton* DisplayButton() { return m_kind == 21 ? this : nullptr; }
    ITFTCompressor* Compressor() { return m_kind == 13 ? this : nullptr; }
    ITFTSlider* Slider() { return m_kind == 26 ? this : nullptr; }

    void SetMode(int mode) override { Log("SetMode", {N(mode)}); }
    // Hexadecimal without padding and in lower case, unlike H: 31 is logged as "0x1f".
    void SetOptions(int options) override { Log("SetOptions", {QStringLiteral("0x%1").arg(options, 0, 16)}); }
    void SetPreviewLevels(int left, int right) override { Log("SetPreviewLevels", {N(left), N(right)}); }
    void SetPreviewCorrelation(int value) override { Log("SetPreviewCorrelation", {N(value)}); }
    void SetTopRange(int value) override { Log("SetTopRange", {N(value)}); }
    void SetZeroOffset(int value) override { Log("SetZeroOffset", {N(value)}); }
    void SetScale(int value) override { Log("SetScale", {N(value)}); }
    void SetPreviewLevel(int channel, int level) override { Log("SetPreviewLevel", {N(channel), N(level)}); }
    // One override answers the compressor, the loudness meter and the slider alike; the line does
    // not tell through which interface the call came.
    void SetPreviewValue(int value) override { Log("SetPreviewValue", {N(value)}); }
    void SetPreviewOffset(int value) override { Log("SetPreviewOffset", {N(value)}); }
    void SetScaleLU(int value) override { Log("SetScaleLU", {N(value)}); }
    void SetPreviewMaximum(int value) override { Log("SetPreviewMaximum", {N(value)}); }
    void SetMainFunction(int value) override { Log("SetMainFunction", {N(value)}); }
    void SetTriangleFunction(int value) override { Log("SetTriangleFunction", {N(value)}); }
    void SetWeekdayName(int index, const char* name) override { Log("SetWeekdayName", {N(index), T(name)}); }
    void SetDate(uint16_t year, uint8_t month, uint8_t day, uint8_t weekday) override
    {
        Log("SetDate", {N(year), N(month), N(day), N(weekday)});
    }
    void SetTime(uint8_t hour, uint8_t minute, uint8_t second) override
    {
        Log("SetTime", {N(hour), N(minute), N(second)});
    }
    void SetBand(int band, uint32_t word) override { Log("SetBand", {N(band), H(word)}); }
    void SetBandColor(int band, uint32_t argb) override { Log("SetBandColor", {N(band), H(argb)}); }
    void SetDisplayOnly(bool value) override { Log("SetDisplayOnly", {B(value)}); }
    void SetGrid(int columns, int rows) override { Log("SetGrid", {N(columns), N(rows)}); }
    void SetButtonSize(float width, float height) override { Log("SetButtonSize", {F(width), F(height)}); }
    void SetSpacing(float x, float y) override { Log("SetSpacing", {F(x), F(y)}); }
    void SetPageNumber(int page, int pages) override { Log("SetPageNumber", {N(page), N(pages)}); }
    void SetButtonText(int button, const char* text) override { Log("SetButtonText", {N(button), T(text)}); }
    void SetButtonColor(int button, uint32_t argb) override { Log("SetButtonColor", {N(button), H(argb)}); }
    void SetButtonColorMode(int button, bool value) override
    {
        Log("SetButtonColorMode", {N(button), B(value)});
    }
    void SetButtonEnabled(int button, bool value) override { Log("SetButtonEnabled", {N(button), B(value)}); }
    void SetButtonFontSize(int button, int points) override
    {
        Log("SetButtonFontSize", {N(button), N(points)});
    }
    void SetPart(int index, int value) override { Log("SetPart", {N(index), N(value)}); }
    void SetPreviewRange(int low, int high) override { Log("SetPreviewRange", {N(low), N(high)}); }
    void SetHideLabel(bool value) override { Log("SetHideLabel", {B(value)}); }
    void SetHideValue(bool value) override { Log("SetHideValue", {B(value)}); }
    void SetFine(bool value) override { Log("SetFine", {B(value)}); }

    // One line per call, e.g. "SetPreviewLevels(500,-1000)"; texts in quotes as Latin-1 of the
    // Windows-1252 bytes.
    QStringList Calls;

private:
    static QString N(int value) { return QString::number(value); }
    // Six significant digits without trailing zeros, so 20.0 is logged as "20" and 0.5 as "0.5".
    static QString F(float value) { return QString::number(double(value), 'g', 6); }
    static QString B(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
    // Eight digits, padded with zeros and in upper case: 0x0FFFFFFF gives "0FFFFFFF". Expected
    // colours and band words must be written in this form.
    static QString H(uint32_t value)
    {
        return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
    }
    // Each byte becomes the character of the same number, so 0xF6 reads as "ö" but 0x80 as U+0080,
    // not as the euro sign. A null text is logged like an empty one, as two quotes.
    static QString T(const char* text)
    {
        return QLatin1Char('"') + QString::fromLatin1(text ? text : "") + QLatin1Char('"');
    }
    void Log(const char* operation, const QStringList& arguments)
    {
        // Both places are filled in one pass, so a percent sign in a logged text is not taken for
        // a placeholder.
        Calls << QStringLiteral("%1(%2)").arg(QString::fromLatin1(operation),
                                              arguments.join(QLatin1Char(',')));
    }

    // Set by the constructor and read by the getters alone; the setters log whatever the kind is.
    int m_kind;
};

} // namespace tfttest
