#pragma once
// An element of the software renderer: geometry, kind, parent, owned children and the settings
// the drawers give it (colours by role, text, font size, depth, alignment, visibility). Destroying
// it fires its destroy signal, then destroys its children, newest first.
#include "ITFTElem.h"
#include "ITFTElemValues.h"
#include "TTFTDestroySignal.h"
#include "TTFTSignalParts.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <map>
#include <vector>

class QPainter;

namespace Quortft {

class TTFTElem : public ITFTElem
{
public:
    // Joins the parent's children (none for a root).
    TTFTElem(int kind, TTFTElem* parent);
    virtual ~TTFTElem();
    TTFTElem(const TTFTElem&) = delete;
    TTFTElem& operator=(const TTFTElem&) = delete;

    void Release() override;
    float GetHeight() override { return m_height; }
    void SetFontSize(int points) override { m_fontSize = points; }
    void SetPosition(float x, float y) override;
    void SetSize(float width, float height) override;
    void SetAlignment(int alignment) override { m_alignment = alignment; }
    void SetVisible(bool visible) override { m_visible = visible; }
    void SetDepth(float depth) override { m_depth = depth; }
    float GetWidth() override { return m_width; }
    float GetX() override { return m_x; }
    float GetY() override { return m_y; }
    ITFTMeter* GetMeter() override { return m_signals.Meter(); }
    ITFTMeter51* GetMeter51() override { return m_signals.Meter51(); }
    ITFTLoudnessMeter* GetLoudnessMeter() override { return m_signals.LoudnessMeter(); }
    ITFTClock* GetClock() override { return m_signals.Clock(); }
    ITFTFilterGraph* GetFilterGraph() override { return m_signals.FilterGraph(); }
    ITFTButtonList* GetButtonList() override { return m_signals.ButtonList(); }
    ITFTDisplayButton* GetDisplayButton() override { return m_signals.DisplayButton(); }
    ITFTCompressor* GetCompressor() override { return m_signals.Compressor(); }
    ITFTSlider* GetSlider() override { return m_signals.Slider(); }
    Quor::Signalslot::ISignal* GetDestroySignal() override { return &m_destroy; }
    ITFTColorSet* GetColors() override { return &m_colorSet; }
    ITFTFloatValue* GetTextFactor() override { return &m_textFactorValue; }
    ITFTTextValue* GetText() override { return &m_textValue; }
    ITFTSwitchValue* GetColorMode() override { return &m_colorModeValue; }
    // Only the elements of their kinds have these.
    ITFTPicture* GetPicture() override { return m_kind == kKindPicture ? &m_pictureValue : nullptr; }
    ITFTAuxControl* GetAuxControl() override { return m_kind == kKindAux ? &m_auxValue : nullptr; }
    ITFTParamDisplay* GetParamDisplay() override { return m_kind == kKindParamDisplay ? &m_paramValue : nullptr; }
    ITFTEncoder* GetEncoder() override { return m_kind == kKindEncoder ? &m_encoderValue : nullptr; }

    static constexpr int kKindParamDisplay = 10;
    static constexpr int kKindAux = 12;
    static constexpr int kKindEncoder = 17;
    static constexpr int kKindPicture = 27;
    // The largest image a picture element decodes.
    static constexpr uint32_t kMaxImageBytes = 16u * 1024 * 1024;

    int Kind() const { return m_kind; }
    TTFTElem* Parent() const { return m_parent; }
    const std::vector<TTFTElem*>& Children() const { return m_children; }
    // Relative to the parent's position.
    QRectF Geometry() const { return QRectF(m_x, m_y, m_width, m_height); }
    // The colour of a role; `fallback` when none was given.
    uint32_t Color(int role, uint32_t fallback) const;
    const QString& Text() const { return m_text; }
    float Depth() const { return m_depth; }
    bool Visible() const { return m_visible; }

    // Draws the element and then its children, back to front by depth; the painter's origin is
    // the parent's position. An invisible element hides its children too.
    void PaintTree(QPainter& painter) const;

protected:
    // What the element itself shows, by its kind.
    virtual void Paint(QPainter& painter) const;

private:
    struct TColorSet final : ITFTColorSet
    {
        explicit TColorSet(TTFTElem& owner) : Owner(owner) {}
        void SetColor(uint32_t argb, int role) override { Owner.m_colors[role] = argb; }
        TTFTElem& Owner;
    };
    struct TTextValue final : ITFTTextValue
    {
        explicit TTextValue(TTFTElem& owner) : Owner(owner) {}
        void SetText(const char* text) override;
        TTFTElem& Owner;
    };
    struct TFloatValue final : ITFTFloatValue
    {
        explicit TFloatValue(float& value) : Value(value) {}
        void Set(float value) override { Value = value; }
        float& Value;
    };
    struct TSwitchValue final : ITFTSwitchValue
    {
        explicit TSwitchValue(bool& value) : Value(value) {}
        void Set(bool value) override { Value = value; }
        bool& Value;
    };

    struct TPicture final : ITFTPicture
    {
        explicit TPicture(TTFTElem& owner) : Owner(owner) {}
        void SetImage(const void* data, uint32_t size) override;
        void SetImagePosition(uint16_t position) override { Owner.m_imagePosition = position; }
        TTFTElem& Owner;
    };
    struct TAux final : ITFTAuxControl
    {
        void SetMode(int mode) override { Mode = mode; }
        void SetPreviewLevel(int level) override { Level = level; }
        void SetPreviewValue(int value) override { Value = value; }
        void SetBusNumber(int bus) override { Bus = bus; }
        int Mode = 0, Level = 0, Value = 0, Bus = 0;
    };
    struct TParam final : ITFTParamDisplay
    {
        void SetTouch(int touch) override { Touch = touch; }
        void SetFunction(int function, int, const char*) override { Function = function; }
        int Touch = 0, Function = 0;
    };
    struct TEncoder final : ITFTEncoder
    {
        explicit TEncoder(TTFTElem& owner) : Text(owner) {}
        ITFTTextValue* GetFunctionText() override { return &Text; }
        TTextValue Text;
    };

    // wrapInPicture: a centred text without a box of its own breaks its lines where the picture
    // would cut them.
    void PaintText(QPainter& painter, const QRectF& box, uint32_t argb, bool wrapInPicture = false) const;
    void PaintMeter(QPainter& painter, const QRectF& box) const;

    int m_kind;
    TTFTElem* m_parent;
    std::vector<TTFTElem*> m_children;
    float m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    float m_depth = 0;
    int m_fontSize = 9;
    int m_alignment = 0;
    bool m_visible = true;
    float m_textFactor = 1.0f;
    bool m_colorMode = false;
    std::map<int, uint32_t> m_colors;
    QString m_text;
    TColorSet m_colorSet{*this};
    TTextValue m_textValue{*this};
    TFloatValue m_textFactorValue{m_textFactor};
    TSwitchValue m_colorModeValue{m_colorMode};
    QImage m_image;
    uint16_t m_imagePosition = 0;
    TPicture m_pictureValue{*this};
    TAux m_auxValue;
    TParam m_paramValue;
    TEncoder m_encoderValue{*this};
    TTFTDestroySignal m_destroy;
    TTFTSignalParts m_signals{m_kind};
};

} // namespace Quortft
