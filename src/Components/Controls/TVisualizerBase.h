#pragma once
// What every visualizer shares: the batched update count, the view state, the
// report of the focused object and the Delete and Escape keys. The control
// belongs to its form and may outlive the visualizer: the handlers bound to it
// go with the visualizer's binder.
#include "IVisualizer.h"

#include "QuorEditObject.h"

#include <QObject>

#include <cstdint>

class QWidget;

class TVisualizerBase : public Bo_ns::TQuorEditObject, public IVisualizer
{
public:
    explicit TVisualizerBase(TQuorEditControllerBase *controller);
    ~TVisualizerBase() override;
    TVisualizerBase(const TVisualizerBase &) = delete;
    TVisualizerBase &operator=(const TVisualizerBase &) = delete;

    QString GetName() const override;
    bool SetName(const QString &) override { return false; }
    void ReleaseEditObject(Bo_ns::IQuorEditObject *) override {}

    void UpdateView(TQuorEditControllerBase *controller) override;
    void UpdateObjects(const TQuorECIndexSet *) override {}
    void BeginUpdateView(TQuorEditControllerBase *controller) override;
    void EndUpdateView(TQuorEditControllerBase *controller) override;
    void SetViewState(uint32_t state) override;
    uint32_t GetViewState() override { return FViewState; }
    void ReleaseController() override { FController = nullptr; }
    void RefreshImages() override {}
    void ScrollToObject(uint32_t) override {}
    uint32_t GetItemCount() override;
    uint32_t QueryReserved() override { return 0; }

    TQuorEditControllerBase *GetController() const { return FController; }
    int32_t GetUpdateCount() const { return FUpdateCount; }
    // Reports the controller's first selected object to the application window, when the
    // controller asks for it.
    void NotifyFocusedObject(QObject *sender);
    // Delete and Escape; true for both, whatever they did.
    bool HandleKeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    virtual void DoSetViewState(uint32_t state, uint32_t old);
    virtual void DoUpdateView(TQuorEditControllerBase *) {}
    virtual void DoClearView(TQuorEditControllerBase *) {}
    virtual uint32_t DoGetItemCount();
    void SendFocusedObject();
    // Calls NotifyFocusedObject when the control gets the focus, while the visualizer lives.
    void WatchFocus(QObject *control);
    // The owner of the connections to the control.
    QObject *Binder() { return &m_binder; }

    TQuorEditControllerBase *FController;
    uint32_t FViewState = 1;
    int32_t FUpdateCount = 0;

private:
    QObject m_binder;
};
