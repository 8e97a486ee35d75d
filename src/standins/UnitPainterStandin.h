#pragma once
// Stand-in for the unit painter and TFT designer until it is
// built: the registrations of the program's own property-editor kinds. Main thread only.
#include <QStringList>

// The program's own property-editor kinds, registered with the editor factory and freed again;
// the stand-in keeps their names, in registration order.
void RegisterKREditorTypes();
void UnregisterKREditorTypes();
QStringList RegisteredKREditorKinds();

// ---- the unit painter's visualizer ----------------------------------------------------------------
// Until the unit painter's visualizer is built: it stands between a controller and the painter and
// reaches the painter's active mode word through the painter's own two accessors, handed in by
// whoever binds the painter (the painter itself lives above the controllers). Main thread only.
#include "IVisualizer.h"

#include <QtGlobal>

#include <functional>

class TUPVisualizer : public IVisualizer
{
public:
    // The painter's mode bit that shows which keys need an authorization.
    static constexpr quint32 kAuthorizedKeyMode = 0x800;

    // The painter's active mode word; both empty when no painter is bound. Paint draws the unit
    // in a paint mode; empty when the painter draws nothing.
    struct TPainterModes
    {
        std::function<quint32()> GetActivePainterModes;
        std::function<void(quint32)> SetActivePainterModes;
        std::function<void(int)> Paint;
        // The painter's FitAndCenterView; empty when no painter is bound.
        std::function<bool()> FitAndCenterView;
    };
    // The paint mode of the controller whose unit is drawn; the binder knows its class.
    using TPaintModeOf = std::function<int(TQuorEditControllerBase*)>;

    TUPVisualizer(TQuorEditControllerBase* controller, QObject* control, TPainterModes painter,
                  TPaintModeOf paintModeOf = {})
        : m_controller(controller), m_control(control), m_painter(std::move(painter)),
          m_paintModeOf(std::move(paintModeOf))
    {
    }

    bool HasPainter() const { return m_painter.GetActivePainterModes && m_painter.SetActivePainterModes; }
    quint32 GetActivePainterModes() const { return HasPainter() ? m_painter.GetActivePainterModes() : 0; }
    void SetActivePainterModes(quint32 modes)
    {
        if (HasPainter())
            m_painter.SetActivePainterModes(modes);
    }

    // Fits the painting into the control and centres it; false without a painter.
    bool FitAndCenterView() { return m_painter.FitAndCenterView && m_painter.FitAndCenterView(); }

    // The painter draws the controller's unit in the controller's paint mode.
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
    TQuorEditControllerBase* GetController() const { return m_controller; }

private:
    TQuorEditControllerBase* m_controller = nullptr;
    QObject* m_control = nullptr;
    TPainterModes m_painter;
    TPaintModeOf m_paintModeOf;
    uint32_t m_state = 0;
};
