#pragma once
// One element of the TFT rendering library's tree. The library owns it; a caller learns of its end
// through the destroy signal. Coordinates are the view's, before the renderer's scale. A getter
// answering none means the element has no such setting.

class ITFTAuxControl;
class ITFTColorSet;
class ITFTEncoder;
class ITFTFloatValue;
class ITFTParamDisplay;
class ITFTPicture;
class ITFTSwitchValue;
class ITFTTextValue;

class ITFTButtonList;
class ITFTClock;
class ITFTCompressor;
class ITFTDisplayButton;
class ITFTFilterGraph;
class ITFTLoudnessMeter;
class ITFTMeter;
class ITFTMeter51;
class ITFTSlider;

namespace Quor::Signalslot {
class ISignal;
}

class ITFTElem
{
public:
    // SetAlignment: the element's position is the centre of its text.
    static constexpr int kAlignCentre = 4;

    // Destroys the element and its children; each fires its destroy signal on the way.
    virtual void Release() = 0;
    virtual float GetHeight() = 0;
    // Points.
    virtual void SetFontSize(int points) = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual void SetSize(float width, float height) = 0;
    virtual void SetAlignment(int alignment) = 0;
    virtual void SetVisible(bool visible) = 0;
    // The order among siblings: higher values in front.
    virtual void SetDepth(float depth) = 0;
    virtual float GetWidth() = 0;
    virtual float GetX() = 0;
    virtual float GetY() = 0;
    // The kind objects of the elements that show signal values or lists (ITFTElemSignals.h).
    virtual ITFTMeter* GetMeter() = 0;
    virtual ITFTMeter51* GetMeter51() = 0;
    virtual ITFTLoudnessMeter* GetLoudnessMeter() = 0;
    virtual ITFTClock* GetClock() = 0;
    virtual ITFTFilterGraph* GetFilterGraph() = 0;
    virtual ITFTButtonList* GetButtonList() = 0;
    virtual ITFTDisplayButton* GetDisplayButton() = 0;
    virtual ITFTCompressor* GetCompressor() = 0;
    virtual ITFTSlider* GetSlider() = 0;
    // Fired when the library destroys the element, whoever asked for it.
    virtual Quor::Signalslot::ISignal* GetDestroySignal() = 0;
    virtual ITFTColorSet* GetColors() = 0;
    virtual ITFTFloatValue* GetTextFactor() = 0;
    virtual ITFTTextValue* GetText() = 0;
    virtual ITFTPicture* GetPicture() = 0;
    // Whether the control's colour paints its text (true) or its background.
    virtual ITFTSwitchValue* GetColorMode() = 0;
    virtual ITFTAuxControl* GetAuxControl() = 0;
    virtual ITFTParamDisplay* GetParamDisplay() = 0;
    virtual ITFTEncoder* GetEncoder() = 0;

protected:
    ~ITFTElem() = default;
};
