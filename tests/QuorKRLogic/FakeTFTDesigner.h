#pragma once
// A TFT view designer for tests: shows its view's controls (those it is given, or the view's own),
// keeps their selection and zoom, counts update brackets and repaints, and holds the events the
// visualizer binds.
#include "ITFTConfigCtrl.h"

#include "ITFTView.h"
#include "KRObjectVec.h"

#include <QWidget>

#include <set>
#include <vector>

namespace krlogictest {

class TFakeDesigner : public QWidget, public ITFTConfigCtrl
{
public:
    using QWidget::QWidget;
    QWidget* GetWidget() override { return this; }
    void SetView(Krd_ns::ITFTView* shown) override
    {
        view = shown;
        selected.clear();
    }
    Krd_ns::ITFTView* GetView() override { return view; }
    void SelectControl(Krd_ns::ITFTControl* control, bool add) override
    {
        if (!add)
            selected.clear();
        selected.insert(control);
    }
    bool IsControlSelected(Krd_ns::ITFTControl* control) override { return selected.count(control) != 0; }
    void BeginUpdate() override { ++updateLevel; }
    void EndUpdate() override { --updateLevel; }
    std::vector<Krd_ns::ITFTControl*> GetControls() override
    {
        if (!view)
            return {};
        if (!controls.empty())
            return controls;
        std::vector<Krd_ns::ITFTControl*> own;
        if (Krd_ns::TKRObjectVec* held = view->GetControls())
            for (quint32 i = 0; i < held->Size(); ++i)
                own.push_back(view->GetControl(i));
        return own;
    }
    Krd_ns::ITFTControl* GetCurrentControl() override { return current; }
    void Repaint() override { ++repaints; }
    TTFTConfigCtrlEvents& Events() override { return events; }
    double GetZoom() const override { return zoom; }
    void SetZoom(double value) override { zoom = value; }

    Krd_ns::ITFTView* view = nullptr;
    // When set, the controls shown instead of the view's own.
    std::vector<Krd_ns::ITFTControl*> controls;
    std::set<Krd_ns::ITFTControl*> selected;
    Krd_ns::ITFTControl* current = nullptr;
    int updateLevel = 0;
    int repaints = 0;
    double zoom = 1.0;
    TTFTConfigCtrlEvents events;
};

} // namespace krlogictest
