#include "TTABVisualizer.h"

#include "TQuorEditControllerBase.h"

#include <QSignalBlocker>
#include <QTabBar>

using Bo_ns::IQuorEditObject;

TTABVisualizer::TTABVisualizer(TQuorEditControllerBase *controller, QTabBar *tabControl)
    : TVisualizerBase(controller), FTabControl(tabControl)
{
    if (!tabControl)
        return;
    // Programmatic changes come only from a refresh, which holds the update count.
    QObject::connect(tabControl, &QTabBar::currentChanged, Binder(), [this](int index) {
        if (FUpdateCount == 0)
            OnTabChange(index);
    });
    // A click on the tab already shown changes nothing, so no change reports the selection: the
    // click does. A click on another tab is reported by its change.
    QObject::connect(tabControl, &QTabBar::tabBarClicked, Binder(), [this](int index) {
        if (FUpdateCount == 0 && FTabControl && index >= 0 && index == FTabControl->currentIndex())
            NotifyFocusedObject(FTabControl.data());
    });
    WatchFocus(tabControl);
}

TTABVisualizer::~TTABVisualizer() = default;

QObject *TTABVisualizer::GetControl()
{
    return FTabControl.data();
}

void TTABVisualizer::DoClearView(TQuorEditControllerBase *)
{
    if (!FTabControl)
        return;
    if (FUpdateCount == 1)
        FTabControl->setUpdatesEnabled(false);
    while (FTabControl->count())
        FTabControl->removeTab(FTabControl->count() - 1);
}

void TTABVisualizer::DoUpdateView(TQuorEditControllerBase *)
{
    if (!FTabControl || !FController)
        return;
    QTabBar *tabs = FTabControl.data();
    {
        struct Finish
        {
            TTABVisualizer *v;
            QTabBar *tabs;
            ~Finish()
            {
                if (v->GetUpdateCount() == 1)
                    tabs->setUpdatesEnabled(true);
            }
        } finish{this, tabs};
        // The count is read again before every step: a hint may change the lists.
        for (uint32_t i = 0; i < FController->GetObjectCount(FController->GetRootEntry(), false, false); ++i)
            if (IQuorEditObject *object = FController->GetObject(nullptr, i)) {
                const int tab = tabs->addTab(FController->GetCellHint(object, 0, i));
                tabs->setTabData(tab, QVariant::fromValue<void *>(object));
            }
    }
    const int32_t selected = FController->GetSelectedIndex();
    tabs->setCurrentIndex(selected >= 0 ? selected : (tabs->count() ? 0 : -1));
}

void TTABVisualizer::OnTabChange(int index)
{
    if (FTabControl && FController && index >= 0 && index < FTabControl->count())
        FController->SelectByIndex(uint32_t(index));
    NotifyFocusedObject(FTabControl.data());
}

uint32_t TTABVisualizer::DoGetItemCount()
{
    return FTabControl ? uint32_t(FTabControl->count()) : 0;
}
