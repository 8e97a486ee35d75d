#pragma once
// The unit painter as the IO unit controllers reach it through their visualizer: its active mode
// word and the fitting of its view. The painter lives above the controllers, so they see only
// this; its visualizer implements it. Main thread only.
#include <QtGlobal>

namespace Krd_ns {
class TQuorUnitsEditViewInterf;
}

class IUnitPainterView
{
public:
    // The painter's mode bit that shows which keys need an authorization.
    static constexpr quint32 kAuthorizedKeyMode = 0x800;

    virtual ~IUnitPainterView() = default;
    // False while no painter is bound; the other operations then do nothing.
    virtual bool HasPainter() const = 0;
    virtual quint32 GetActivePainterModes() const = 0;
    virtual void SetActivePainterModes(quint32 modes) = 0;
    // Fits the painting into the control and centres it; false without a painter.
    virtual bool FitAndCenterView() = 0;
    // The painter as a view of the unit edit controller, which it joins through its
    // SetEditController; none while no painter is bound.
    virtual Krd_ns::TQuorUnitsEditViewInterf* GetUnitsEditView() = 0;
};
