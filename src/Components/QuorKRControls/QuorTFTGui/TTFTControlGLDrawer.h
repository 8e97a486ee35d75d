#pragma once
// The TFT designer's drawer: it keeps a tree of elements of the TFT rendering library in step with
// the shown view, through the element manager, and the library renders the tree into the
// designer's paint buffer. Elements persist between drawings and are found again by id (major ×
// 16 + minor), so an unchanged view makes nothing new. Render thread of the designer, under its
// drawing lock (or the main thread during its PaintTo).
#include "TTFTControlDrawerBase.h"

#include "TQuorKRGLElemManager.h"

#include "TFTRect.h"

#include <QString>

#include <memory>

class ITFTElem;
class ITFTOffScreen;
class TTFTControlSignalDrawer;

namespace Krd_ns {
class ITFTControl;
}

namespace Quorkrgl {
class TGLElemInfo;
}

class TTFTControlGLDrawer : public TTFTControlDrawerBase
{
public:
    // Majors of the view's own elements.
    static constexpr uint32_t kMajorRoot = 4096;
    static constexpr uint32_t kMajorArea = 4097;
    static constexpr uint32_t kMajorBackground = 4098;
    static constexpr uint32_t kMajorMessage = 4099;
    static constexpr uint32_t kMajorDropPreview = 4102;
    // Minors of a control's major.
    static constexpr uint32_t kMinorMain = 0;
    static constexpr uint32_t kMinorRestricted = 5;
    static constexpr uint32_t kMinorSelection = 6;
    static constexpr uint32_t kMinorNoImage = 7;
    static constexpr uint32_t kMinorHighlight = 8;
    static constexpr uint32_t kMinorPositionText = 9;
    // Draw-mode bits.
    static constexpr uint32_t kModeSelected = 0x2;
    static constexpr uint32_t kModeRestricted = 0x20;
    static constexpr uint32_t kModeMoved = 0x80;
    static constexpr uint32_t kModeDragged = 0x200;

    static constexpr const char16_t* kNoViewText =
        u"No TFT View selected. Please add or select one using the list control on the left side.";
    static constexpr const char16_t* kEmptyViewText =
        u"This TFT View is empty. Drag elements from the List on the right side and place them here.";

    // Without the base control's GL renderer (or its off-screen renderer) no manager is made
    // and nothing is drawn. tickCount: the clock of the marks' fades (unset: the engine's).
    TTFTControlGLDrawer(ITFTConfigCtrl* owner, Basecontrol::IQuorBaseControlRender* renderer,
                        Quorkrgl::TQuorKRGLElemManager::TTickCount tickCount = {});
    ~TTFTControlGLDrawer() override;

    void BeginDraw() override {}
    void EndDraw() override {}
    bool DrawView(Krd_ns::ITFTView* view) override;
    void SetColorPalette(Krd_ns::IKRObject* object, uint32_t number) override;

    // Draws one control, or a drop preview without a control, and its marks.
    void DrawControl(const Krd_ns::TTFTRect& rect, int kind, Krd_ns::ITFTControl* control, uint32_t mode);

    Quorkrgl::TQuorKRGLElemManager* GetElemManager() const { return m_manager.get(); }
    ITFTOffScreen* GetOffScreen() const { return m_offScreen; }

    // The drawing methods of the control kinds: each makes or finds the control's main element
    // (major/0) under the view area and returns its record, or none.
    Quorkrgl::TGLElemInfo* DrawCtrlLabel(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect, uint32_t& mode,
                                         const QString& defaultText);
    Quorkrgl::TGLElemInfo* DrawCtrlButton(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect, uint32_t& mode,
                                          const QString& defaultText);
    Quorkrgl::TGLElemInfo* DrawCtrlTimer5710(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                             uint32_t& mode);
    // Its default text: "functionid", then each of its timer, snapshot, selector, delay and
    // loudness values on a line of its own.
    Quorkrgl::TGLElemInfo* DrawCtrlDisplayAuto(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                               uint32_t& mode);
    Quorkrgl::TGLElemInfo* DrawCtrlUpDown(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect, uint32_t& mode);
    Quorkrgl::TGLElemInfo* DrawCtrlBtnListBtn(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                              uint32_t& mode);
    Quorkrgl::TGLElemInfo* DrawCtrlAux(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect, uint32_t& mode);
    Quorkrgl::TGLElemInfo* DrawCtrlEncoder(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                           uint32_t& mode);
    Quorkrgl::TGLElemInfo* DrawCtrlParamDisplay(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                                uint32_t& mode);
    Quorkrgl::TGLElemInfo* DrawCtrlParamDisplayTouch(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                                     uint32_t& mode);
    Quorkrgl::TGLElemInfo* DrawCtrlPicture(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                           uint32_t& mode);
    Quorkrgl::TGLElemInfo* DrawUnknownControl(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                              uint32_t& mode);

protected:
    ITFTElem* GetViewArea(Krd_ns::ITFTView* view);
    void DrawBackground(Krd_ns::ITFTView* view);
    // A message in the middle of the view area; inPicture: of the part of it the picture shows.
    void DrawViewMessage(const QString& text, bool inPicture = false);
    void DrawItems(Krd_ns::ITFTView* view);
    // Sets kModeMoved when an element that has a size was moved or resized.
    void CheckGeometry(Quorkrgl::TGLElemInfo* record, const Krd_ns::TTFTRect& rect, uint32_t& mode);
    void DrawSelectionMarks(uint32_t major, uint32_t mode);
    void DrawPositionGuides(uint32_t major, uint32_t mode);

private:
    // The steps every drawing method shares: the main element of the kind under the view area,
    // with the rectangle's geometry.
    Quorkrgl::TGLElemInfo* MainElement(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect, uint32_t& mode,
                                       int elemKind);
    // The meters, clock, graphs, faders, display button and button list: drawn by the signal
    // drawer.
    Quorkrgl::TGLElemInfo* DrawSignalControl(int kind, Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                             uint32_t& mode);
    // The palette colour of a colour property; `fallback` without the property.
    uint32_t ColorOf(Krd_ns::ITFTControl* control, const char* property, uint32_t fallback) const;
    Quorkrgl::TGLElemInfo* DrawParamDisplay(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                            uint32_t& mode, int touch, uint32_t previewColour);
    Quorkrgl::TGLElemInfo* DispatchControl(int kind, Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                           uint32_t& mode, bool& drawn);

    std::unique_ptr<Quorkrgl::TQuorKRGLElemManager> m_manager;
    ITFTOffScreen* m_offScreen = nullptr;
    std::unique_ptr<TTFTControlSignalDrawer> m_signals;
};

// The control's element major: its block id.
uint32_t TFTControlMajor(Krd_ns::ITFTControl* control);
