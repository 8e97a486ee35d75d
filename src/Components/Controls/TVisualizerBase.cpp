#include "TVisualizerBase.h"

#include "TQuorEditControllerBase.h"

#include "IBlockObject.h"
#include "IQuorApp.h"
#include "MsgTarget.h"
#include "TQuorFI.h"
#include "TQuorInfoFormatter.h"
#include "WideFormat.h"

#include <QEvent>
#include <QWidget>

namespace {

// Calls a function when the watched object gets the focus.
class FocusWatcher : public QObject
{
public:
    FocusWatcher(QObject *parent, std::function<void(QObject *)> onFocus)
        : QObject(parent), m_onFocus(std::move(onFocus))
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && m_onFocus)
            m_onFocus(watched);
        return false;
    }

private:
    std::function<void(QObject *)> m_onFocus;
};

} // namespace

TVisualizerBase::TVisualizerBase(TQuorEditControllerBase *controller) : FController(controller) {}

TVisualizerBase::~TVisualizerBase() = default;

QString TVisualizerBase::GetName() const
{
    if (!FController)
        return platform::WideFormat::sprintf(u"GUI-VIS(0x%08X)", quintptr(this));
    return platform::WideFormat::sprintf(u"GUI-VIS(0x%08X) - %s)", quintptr(this), FController->GetName());
}

void TVisualizerBase::UpdateView(TQuorEditControllerBase *controller)
{
    if (FUpdateCount != 0)
        return;
    try {
        BeginUpdateView(controller);
    } catch (...) {
        EndUpdateView(controller);
        throw;
    }
    EndUpdateView(controller);
}

void TVisualizerBase::BeginUpdateView(TQuorEditControllerBase *controller)
{
    Quorinfo_ns::TQuorFI fi(u"TVisualizerBase::BeginUpdateView");
    if (++FUpdateCount == 1)
        DoClearView(controller);
}

void TVisualizerBase::EndUpdateView(TQuorEditControllerBase *controller)
{
    struct Decrement
    {
        int32_t &count;
        ~Decrement()
        {
            Quorinfo_ns::TQuorFI fi(u"TVisualizerBase::EndUpdateView");
            if (count > 0)
                --count;
        }
    };
    Decrement decrement{FUpdateCount};
    if (FUpdateCount == 1)
        DoUpdateView(controller);
}

void TVisualizerBase::SetViewState(uint32_t state)
{
    if (state == FViewState)
        return;
    const uint32_t old = FViewState;
    FViewState = state;
    DoSetViewState(state, old);
}

void TVisualizerBase::DoSetViewState(uint32_t state, uint32_t)
{
    if (auto *widget = qobject_cast<QWidget *>(GetControl()))
        widget->setVisible((state & vsVisible) != 0);
}

uint32_t TVisualizerBase::GetItemCount()
{
    if (FUpdateCount != 0)
        Quorinfo_ns::QuorInfo().FlushLog();
    return DoGetItemCount();
}

uint32_t TVisualizerBase::DoGetItemCount()
{
    return FController ? FController->GetObjectCount(nullptr, false, false) : 0;
}

void TVisualizerBase::SendFocusedObject()
{
    Bo_ns::TListObject *entry = FController ? FController->GetFirstSelectedEntry() : nullptr;
    if (!entry)
        return;
    Quorapp::IQuorApp *app = Quorapp::GetProcessQuorApp();
    if (platform::MsgTarget *window = app ? app->GetHandle() : nullptr)
        window->send(QUOR_WM_EC_FOCUSED_OBJECT, quintptr(FController),
                     intptr_t(FController->GetBlockObject(entry)));
}

void TVisualizerBase::NotifyFocusedObject(QObject *)
{
    if (FController && FController->GetNotifyFocusedObject())
        SendFocusedObject();
}

bool TVisualizerBase::HandleKeyDown(int key, Qt::KeyboardModifiers)
{
    if (!FController)
        return false;
    if (key == Qt::Key_Delete) {
        if (FController->IsActionEnabled(50, nullptr) && FController->IsActionEnabled(7, nullptr)) {
            {
                TECGUILockScope lock(FController);
                FController->ExecuteAction(7, nullptr);
            }
            SendFocusedObject();
        }
        return true;
    }
    if (key == Qt::Key_Escape) {
        if (FController->GetSelectedCount() > 0 && FController->IsActionEnabled(51, nullptr)) {
            TECGUILockScope lock(FController);
            FController->ClearSelection(true);
        }
        return true;
    }
    return false;
}

void TVisualizerBase::WatchFocus(QObject *control)
{
    if (control)
        control->installEventFilter(new FocusWatcher(&m_binder, [this](QObject *sender) { NotifyFocusedObject(sender); }));
}
