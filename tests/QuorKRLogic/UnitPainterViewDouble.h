#pragma once
// A visualizer standing for the unit painter's in the controller tests: the painter is a set of
// hooks the test hands in (its mode word, the fitting, the drawing of the controller's unit in a
// paint mode), so a controller can be watched switching and fitting the painter without one.
#include "IUnitPainterView.h"
#include "IVisualizer.h"

#include <functional>

namespace krlogictest {

class UnitPainterViewDouble : public IVisualizer, public IUnitPainterView
{
public:
    struct TPainterHooks
    {
        std::function<quint32()> GetActivePainterModes;
        std::function<void(quint32)> SetActivePainterModes;
        std::function<void(int)> Paint;
        std::function<bool()> FitAndCenterView;
    };
    // The paint mode of the controller whose unit is drawn.
    using TPaintModeOf = std::function<int(TQuorEditControllerBase*)>;

    UnitPainterViewDouble(TQuorEditControllerBase* controller, QObject* control, TPainterHooks painter,
                          TPaintModeOf paintModeOf = {})
        : m_controller(controller), m_control(control), m_painter(std::move(painter)),
          m_paintModeOf(std::move(paintModeOf))
    {
    }

    bool HasPainter() const override
    {
        return m_painter.GetActivePainterModes && m_painter.SetActivePainterModes;
    }
    Krd_ns::TQuorUnitsEditViewInterf* GetUnitsEditView() override { return nullptr; }
    quint32 GetActivePainterModes() const override
    {
        return HasPainter() ? m_painter.GetActivePainterModes() : 0;
    }
    void SetActivePainterModes(quint32 modes) override
    {
        if (HasPainter())
            m_painter.SetActivePainterModes(modes);
    }
    bool FitAndCenterView() override { return m_painter.FitAndCenterView && m_painter.FitAndCenterView(); }

    void UpdateView(TQuorEditControllerBase* controller) override
    {
        m_controller = controller;
        if (m_controller && m_painter.Paint)
            m_painter.Paint(m_paintModeOf ? m_paintModeOf(m_controller) : 0);
    }
    void UpdateObjects(const TQuorECIndexSet*) override {}
    void BeginUpdateView(TQuorEditControllerBase*) override {}
    void EndUpdateView(TQuorEditControllerBase*) override {}
    void SetViewState(uint32_t state) override { m_state = state; }
    uint32_t GetViewState() override { return m_state; }
    void ReleaseController() override { m_controller = nullptr; }
    void RefreshImages() override {}
    QObject* GetControl() override { return m_control; }
    void ScrollToObject(uint32_t) override {}
    uint32_t GetItemCount() override { return 0; }
    uint32_t QueryReserved() override { return 0; }

private:
    TQuorEditControllerBase* m_controller = nullptr;
    QObject* m_control = nullptr;
    TPainterHooks m_painter;
    TPaintModeOf m_paintModeOf;
    uint32_t m_state = 0;
};

} // namespace krlogictest
