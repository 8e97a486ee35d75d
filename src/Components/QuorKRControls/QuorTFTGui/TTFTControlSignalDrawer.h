#pragma once
// The drawing methods of the TFT controls that show signal values or lists: level meters (stereo,
// 5.1, loudness), the analog clock, the filter and dynamics graphs, the compressor, slider and
// fader, the display button and the button list. They work on the GL drawer's element tree: each
// makes or finds the control's main element under the view area (or the drop preview's without a
// control) and hands it the control's settings and fixed preview values, since the designer has
// no live signals. Same thread and lock as the GL drawer.
#include "TFTRect.h"

#include <QDateTime>

#include <functional>

class TTFTControlGLDrawer;

namespace Krd_ns {
class ITFTControl;
}

namespace Quorkrgl {
class TGLElemInfo;
}

class TTFTControlSignalDrawer
{
public:
    using TMethod = Quorkrgl::TGLElemInfo* (TTFTControlSignalDrawer::*)(Krd_ns::ITFTControl* control,
                                                                        const Krd_ns::TTFTRect& rect,
                                                                        uint32_t& mode);
    // The local date and time the clock shows.
    using TNow = std::function<QDateTime()>;

    // The drawing method of a control kind, or none when the kind is not drawn here.
    static TMethod MethodOf(int kind);

    // now unset: the system's local time.
    explicit TTFTControlSignalDrawer(TTFTControlGLDrawer& drawer, TNow now = {});

    // Draws a control of a kind drawn here; false (and nothing drawn) for another kind.
    bool Draw(int kind, Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect, uint32_t& mode,
              Quorkrgl::TGLElemInfo*& record);

    Quorkrgl::TGLElemInfo* DrawCtrlPPM(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                       uint32_t& mode);
    Quorkrgl::TGLElemInfo* DrawCtrlPPM51(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                         uint32_t& mode);
    Quorkrgl::TGLElemInfo* DrawCtrlPPMLU(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                         uint32_t& mode);
    Quorkrgl::TGLElemInfo* DrawCtrlAnalogClock(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                               uint32_t& mode);
    Quorkrgl::TGLElemInfo* DrawCtrlFilterGraph(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                               uint32_t& mode);
    Quorkrgl::TGLElemInfo* DrawCtrlDynGraph(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                            uint32_t& mode);
    Quorkrgl::TGLElemInfo* DrawCtrlCompressor(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                              uint32_t& mode);
    Quorkrgl::TGLElemInfo* DrawCtrlFader(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                         uint32_t& mode);
    Quorkrgl::TGLElemInfo* DrawCtrlSlider(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                          uint32_t& mode);
    Quorkrgl::TGLElemInfo* DrawCtrlDisplayBtn(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                              uint32_t& mode);
    Quorkrgl::TGLElemInfo* DrawCtrlBtnList2(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                            uint32_t& mode);

private:
    // The steps every method shares: the main element of the kind under the view area with the
    // rectangle's geometry; none when the library makes no element.
    Quorkrgl::TGLElemInfo* MainElement(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                       uint32_t& mode, int elemKind);
    // The palette colour of the control's colour property, or the default when the control has
    // no such property (or there is no control).
    uint32_t ColorOf(Krd_ns::ITFTControl* control, const char* property, uint32_t fallback) const;
    // A control of a kind whose element takes only its main colour.
    Quorkrgl::TGLElemInfo* DrawColoured(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                        uint32_t& mode, int elemKind, uint32_t fallback);
    // What every level meter starts with: its text ("Meter" without one), its main colour in
    // `mainRole` and the colours of its low and high range.
    Quorkrgl::TGLElemInfo* DrawMeterFace(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect,
                                         uint32_t& mode, int elemKind, int mainRole);

    TTFTControlGLDrawer& m_drawer;
    TNow m_now;
};
