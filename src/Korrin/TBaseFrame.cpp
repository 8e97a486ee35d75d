/*
 * Runs an editor frame from completion to teardown. AfterConstruction activates the controllers,
 * binds the source links and loads the saved layouts; EnableFrame and DisableFrame then switch the
 * independent controllers and any sub-frame page, as often as needed. BeforeDestruction, or
 * failing that the destructor, ends in Finish, which takes the frame down once. Two flags keep the
 * order: m_constructed marks a completed frame, m_destroying one already being taken down. Notices
 * about captions and modifications go out through MainWindow and are dropped while there is no
 * main window.
 */
#include "TBaseFrame.h"

#include "AccessibleNames.h"

#include "IHWConfigControlAction.h"
#include "IKRConfig.h"
#include "IQuorKR5App.h"
#include "ListObject.h"
#include "MsgTarget.h"
#include "TPopupFrm.h"
#include "TQuorAudioFrm.h"
#include "TQuorAudioLink.h"
#include "TQuorEditControllerBase.h"
#include "TQuorLogicFrame.h"
#include "TQuorLogicLink.h"
#include "TSubFrameManager.h"
#include "TVTFilterableStringTree.h"
#include "UpdateControlTree.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

#include <utility>

namespace {

constexpr int kSplitterThickness = 5;
constexpr int kSplitterMinimum = 30;
constexpr int kStackMargin = 10;

TBaseFrame::TMainWindowLocator& Locator()
{
    // One locator serves all frames; it is built on first use and stays empty until
    // SetMainWindowLocator fills it.
    static TBaseFrame::TMainWindowLocator locator;
    return locator;
}

IKRConfig* Config()
{
    IQuorKR5App* app = GetQuorKR5App();
    return app ? app->GetConfig() : nullptr;
}

// The scroll box whose content a panel sits in, or null.
QScrollArea* ScrollBoxOf(QWidget* panel)
{
    // Qt nests a scroll area as box, viewport, content, so the box is three parents above the
    // panel. The last check rejects a panel that sits in some other child of the viewport.
    QWidget* content = panel->parentWidget();
    QWidget* viewport = content ? content->parentWidget() : nullptr;
    auto* box = qobject_cast<QScrollArea*>(viewport ? viewport->parentWidget() : nullptr);
    return box && box->widget() == content ? box : nullptr;
}

// The tab control whose page a panel sits on, or null.
QTabWidget* TabControlOf(QWidget* panel)
{
    QWidget* page = panel->parentWidget();
    if (auto* direct = qobject_cast<QTabWidget*>(page))
        return direct;
    // Qt keeps tab pages in a stacked widget inside the tab control, so from a page the control is
    // two parents up.
    auto* stack = qobject_cast<QStackedWidget*>(page ? page->parentWidget() : nullptr);
    return qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr);
}

// The controllers of the container that the frame switches itself: those with option 10.
std::vector<TQuorEditControllerBase*> FrameManaged(const TQuorECContainerBase& container)
{
    // Callers loop over this separate list, so switching a controller cannot upset their loop if
    // the container's own list changes meanwhile.
    std::vector<TQuorEditControllerBase*> list;
    for (TQuorEditControllerBase* controller : container.Controllers())
        if (controller->GetOptions()->test(ecoIndependent))
            list.push_back(controller);
    return list;
}

} // namespace

TBaseFrame::TBaseFrame(QWidget* owner)
    : TPopupBaseFrame(owner), m_modifyTimer(new QTimer(this)), m_container(this),
      m_window(new platform::MsgTarget(
          [this](uint32_t msg, quintptr wParam, intptr_t lParam) { return FrameMessage(msg, wParam, lParam); },
          this))
{
    // The frame takes the main form's font before a derived constructor adds its controls;
    // StyleViewsAndLoadLayouts later hands the same font to the trees and their headers.
    if (IQuorKR5App* app = GetQuorKR5App())
        if (QWidget* mainForm = app->GetMainForm())
            setFont(mainForm->font());
    m_modifyTimer->setInterval(kModifyDelayMs);
    m_modifyTimer->setSingleShot(true);
    connect(m_modifyTimer, &QTimer::timeout, this, [this] { ModifyTimerFired(); });
}

TBaseFrame::~TBaseFrame()
{
    // A frame freed by its parent without Destroy: the controllers still go back to the
    // application, but the layouts are not saved, as the derived frame (its layout name, its
    // views) is gone already.
    Finish(false);
}

void TBaseFrame::Destroy(TBaseFrame* frame)
{
    if (!frame)
        return;
    // Must come before the delete: virtual calls made here still reach the derived frame's
    // overrides. The destructor's own call of Finish then finds m_destroying set and returns.
    frame->BeforeDestruction();
    delete frame;
}

void TBaseFrame::AfterConstruction()
{
    if (m_constructed)
        return;
    // Finish reads this flag too: a frame that was never completed has loaded no layouts and so
    // must not save its own over the stored ones.
    m_constructed = true;
    m_container.ActivateControllers(nullptr);
    BindSourceLinks();
    StyleViewsAndLoadLayouts();
}

void TBaseFrame::BindSourceLinks()
{
    // Done here, not in the constructor: the derived frame has made its fields by now. A field
    // bound to the program's picker makes the picker its target as soon as a source is dropped
    // on it, so that the picker's Assign button then fills that field.
    TQuorAudioFrm* audio = TQuorAudioFrm::Global();
    TQuorLogicFrame* logic = TQuorLogicFrame::Global();
    if (audio)
        for (TQuorAudioLink* link : findChildren<TQuorAudioLink*>())
            link->SetSourceFrame(audio);
    if (logic)
        for (TQuorLogicLink* link : findChildren<TQuorLogicLink*>())
            link->SetSourceFrame(logic);
}

void TBaseFrame::StyleViewsAndLoadLayouts()
{
    IKRConfig* config = Config();
    // The name is virtual and must be the same here and in SaveLayouts, or a saved layout is not
    // found again.
    const QString layout = GetLayoutName();
    const QFont mainFont = font();
    for (QWidget* child : findChildren<QWidget*>()) {
        if (auto* tree = qobject_cast<TVTFilterableStringTree*>(child)) {
            tree->setFont(mainFont);
            tree->header()->setFont(mainFont);
            // A header with several columns is locked against clicks and dragging, so the columns
            // keep their order; a single column has nothing to reorder.
            if (tree->header()->count() > 1) {
                tree->header()->setSectionsClickable(false);
                tree->header()->setSectionsMovable(false);
            }
            if (config)
                config->LoadTreeColumns(layout, tree);
        } else if (auto* splitter = qobject_cast<QSplitter*>(child); splitter && !splitter->isHidden()) {
            splitter->setOpaqueResize(true);
            splitter->setHandleWidth(kSplitterThickness);
            // Together with the minimum sizes set below, this stops the user from dragging a panel
            // down to nothing: 30 pixels of it remain along the splitter's direction.
            splitter->setChildrenCollapsible(false);
            for (int i = 0; i < splitter->count(); ++i)
                if (QWidget* panel = splitter->widget(i))
                    (splitter->orientation() == Qt::Horizontal ? panel->setMinimumWidth(kSplitterMinimum)
                                                               : panel->setMinimumHeight(kSplitterMinimum));
            if (config)
                config->LoadSplitLayout(layout, splitter);
        }
        if (auto* box = qobject_cast<QScrollArea*>(child)) {
            box->horizontalScrollBar()->setTracking(true);
            box->verticalScrollBar()->setTracking(true);
        }
    }
}

void TBaseFrame::SaveLayouts()
{
    IKRConfig* config = Config();
    if (!config)
        return;
    const QString layout = GetLayoutName();
    for (QWidget* child : findChildren<QWidget*>()) {
        // The tests differ on purpose of state: isVisible needs every parent on screen too, while
        // isHidden is false for a splitter that is out of sight merely because its page is.
        if (auto* tree = qobject_cast<TVTFilterableStringTree*>(child)) {
            // A tree that is not on screen keeps the layout saved before.
            if (tree->isVisible() && tree->header()->count() >= 1)
                config->SaveTreeColumns(layout, tree);
        } else if (auto* splitter = qobject_cast<QSplitter*>(child); splitter && !splitter->isHidden()) {
            config->SaveSplitLayout(layout, splitter);
        }
    }
}

void TBaseFrame::BeforeDestruction()
{
    Finish(true);
}

void TBaseFrame::Finish(bool saveLayouts)
{
    if (m_destroying)
        return;
    // Set before any other step, so that a call of Finish from within the teardown, or from the
    // destructor after Destroy, does nothing.
    m_destroying = true;
    // A modification notice still waiting for its delay is dropped here.
    m_modifyTimer->stop();
    // Layouts are saved before DisableFrame, whose hooks may change the views.
    if (m_constructed && saveLayouts)
        SaveLayouts();
    DisableFrame();
    ReleaseConfigurator();
    // Controllers are first switched off by DisableFrame, then deactivated, then released; the
    // container must still hold them for the first two steps.
    m_container.DeactivateControllers(nullptr);
    m_container.ReleaseControllers();
    // An override runs here with the controllers already released. Without a sub-frame manager it
    // has also run once inside DisableFrame, so it must bear a repeated call.
    OnDisableFrame();
}

void TBaseFrame::EnableFrame()
{
    for (TQuorEditControllerBase* controller : FrameManaged(m_container)) {
        if (controller->GetEditMode() == cmSleep)
            continue;
        // A controller already editing has its context resolved anew, so enabling an enabled frame
        // refreshes it; others are switched to edit mode. Sleeping controllers are left asleep.
        if (controller->GetEditMode() == cmEdit)
            controller->SetContext(controller->ResolveContext(nullptr), true, nullptr);
        else
            controller->SetEditMode(cmEdit);
    }
    OnEnableFrame();
    // A frame shows its controls now: those without a text of their own are named for assistive
    // tools (and for the tests that drive the program from outside).
    Quor_ctrls::NameUnlabelledControls(this);
    if (TSubFrameManager* manager = GetSubFrameManager())
        manager->ShowCurrentPage();
    // Set last: during the first enabling, the hooks and the sub-frame page still see
    // IsInitialized as false.
    m_initialized = true;
}

void TBaseFrame::DisableFrame()
{
    for (TQuorEditControllerBase* controller : FrameManaged(m_container))
        if (controller->GetEditMode() != cmSleep)
            controller->SetEditMode(cmOff);
    // With a sub-frame manager the call goes to the current page and the frame's own
    // OnDisableFrame is not run here, whereas EnableFrame runs OnEnableFrame in both cases.
    if (TSubFrameManager* manager = GetSubFrameManager())
        manager->DisableCurrentPage();
    else
        OnDisableFrame();
    m_initialized = false;
}

void TBaseFrame::AddFrameFlags(std::set<int>&) {}

QString TBaseFrame::GetPopupCaption()
{
    return QString();
}

QWidget* TBaseFrame::GetHostPopupForm()
{
    // The popup is expected two levels up, with one widget between it and the frame; any other
    // nesting answers null.
    QWidget* parent = parentWidget();
    return qobject_cast<Quor_ctrls::TPopupFrm*>(parent ? parent->parentWidget() : nullptr);
}

bool TBaseFrame::CanLeave()
{
    return true;
}

void TBaseFrame::DevicesChanged() {}

void TBaseFrame::OnBroadcastMessage(const void*) {}

void TBaseFrame::SelectObject(Bo_ns::IBlockObject*) {}

QString TBaseFrame::GetCaption()
{
    return m_caption;
}

bool TBaseFrame::SetCaption(const QString& text)
{
    if (text == m_caption)
        return false;
    // Stored before the notice goes out, so a receiver that asks the frame for its caption gets
    // the new text.
    m_caption = text;
    if (platform::MsgTarget* main = MainWindow())
        main->send(kMsgFrameCaptionChanged, quintptr(this), 0);
    return true;
}

QString TBaseFrame::GetLayoutName()
{
    // The meta object names the most derived class that has Q_OBJECT; a derived frame without that
    // macro would share its base's layout name.
    return QString::fromLatin1(metaObject()->className());
}

void TBaseFrame::OnDisableFrame() {}

void TBaseFrame::OnEnableFrame() {}

void TBaseFrame::OnGroupPanelShown(QWidget*) {}

void TBaseFrame::OnGroupPanelVisible(QWidget*, bool) {}

void TBaseFrame::GetSubFrameList(Bo_ns::TObjectsList&) {}

QLabel* TBaseFrame::GetHintControl()
{
    return nullptr;
}

void TBaseFrame::ShowControlHint(QWidget* control)
{
    if (QLabel* hint = GetHintControl(); hint && control)
        hint->setText(control->toolTip());
}

void TBaseFrame::ClearControlHint(QWidget* control)
{
    // Leaving a control that has no tool tip keeps the line as it is.
    if (QLabel* hint = GetHintControl(); hint && control && !control->toolTip().isEmpty())
        hint->setText(QString());
}

TSubFrameManager* TBaseFrame::GetSubFrameManager()
{
    return nullptr;
}

void TBaseFrame::SetModifyCookie(int32_t value)
{
    m_modifyCookie = value;
}

void TBaseFrame::SetConfigurator(Hwinfo_ns::IHWConfigControlAction* configurator)
{
    m_configurator = configurator;
}

void TBaseFrame::ReleaseConfigurator()
{
    // Forgotten first: the action's unlink calls back here and then finds nothing.
    if (Hwinfo_ns::IHWConfigControlAction* held = std::exchange(m_configurator, nullptr))
        held->ReleaseControl();
}

void TBaseFrame::DoRequestConfigItems()
{
    if (m_configurator)
        m_configurator->ApplyDataSource(this);
}

void TBaseFrame::AddGroupPanel(QWidget* panel)
{
    if (!panel)
        return;
    // The set keeps bare pointers and drops none, so a registered panel must live as long as
    // ShowGroupPanels may be called. Adding a panel twice has no further effect.
    m_groupPanels.insert(panel);
    panel->hide();
}

void TBaseFrame::ShowGroupPanels(const Bo_ns::TObjectsList& names)
{
    // Resets the flag on every way out of the method, an exception included.
    struct TFlag
    {
        bool& flag;
        explicit TFlag(bool& f) : flag(f) { flag = true; }
        ~TFlag() { flag = false; }
    } showing(m_showingGroupPanels);

    std::set<QWidget*, TLessPanel> shown;
    // Running height of the panels placed so far. On a tab page, panels 40 and 60 high go to 0 and
    // 40, and the tab control ends 110 high: 100 plus the margin.
    int top = 0;
    for (const Bo_ns::TListObject& entry : names) {
        QString name = entry.Caption();
        // Cuts at the first point, so "A.B.C" looks for "B.C"; a name without a point is used
        // whole.
        const int point = name.indexOf(u'.');
        if (point >= 0)
            name = name.mid(point + 1);
        QWidget* found = nullptr;
        // Panels already taken are passed over, so a name listed twice picks a second panel of
        // that name if there is one, and is otherwise skipped without leaving a gap.
        for (QWidget* panel : m_groupPanels)
            if (!shown.count(panel) && panel->objectName().compare(name, Qt::CaseInsensitive) == 0) {
                found = panel;
                break;
            }
        if (!found)
            continue;
        shown.insert(found);
        OnGroupPanelShown(found);
        if (QScrollArea* box = ScrollBoxOf(found)) {
            found->move(-box->horizontalScrollBar()->value(), top - box->verticalScrollBar()->value());
            top += found->height();
            box->resize(box->width(), top + kStackMargin);
            // The content must reach the last panel, or the box cuts it off.
            if (QWidget* content = box->widget(); content->height() < top)
                content->resize(content->width(), top);
        } else if (QTabWidget* tabs = TabControlOf(found)) {
            found->move(0, top);
            top += found->height();
            tabs->resize(tabs->width(), top + kStackMargin);
        }
    }
    // Visits the whole set, so unlisted panels are hidden and an empty list hides them all. The
    // hook runs before the visibility changes.
    for (QWidget* panel : m_groupPanels) {
        const bool visible = shown.count(panel) > 0;
        OnGroupPanelVisible(panel, visible);
        panel->setVisible(visible);
    }
}

void TBaseFrame::NotifyModified(bool start)
{
    // With start false, a timer already running is left alone and its notice still comes. Calls
    // with true at 0, 60 and 120 ms give one notice at about 220 ms.
    m_modifiedObject = nullptr;
    if (start)
        m_modifyTimer->start(); // a running timer starts over
}

void TBaseFrame::ModifyTimerFired()
{
    m_modifyTimer->stop();
    Bo_ns::IBlockObject* object = std::exchange(m_modifiedObject, nullptr);
    if (platform::MsgTarget* main = MainWindow())
        main->send(kMsgUpdateStatus, quintptr(object), 1);
}

void TBaseFrame::SetControlsEnabled(QWidget* control, bool enabled)
{
    if (control)
        Quor_ctrls::UpdateControlTree(control, enabled);
}

void TBaseFrame::SetEnabledWithParents(QWidget* control, bool enabled)
{
    if (!control)
        return;
    control->setEnabled(enabled);
    // Qt keeps a control disabled while any parent is, so enabling has to climb; disabling leaves
    // the parents alone, since they may hold other controls.
    if (enabled)
        for (QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget())
            parent->setEnabled(true);
}

void TBaseFrame::SetMainWindowLocator(TMainWindowLocator locator)
{
    Locator() = std::move(locator);
}

platform::MsgTarget* TBaseFrame::MainWindow()
{
    // A locator that is set decides alone, even when it answers null; setting an empty one brings
    // back the search below.
    if (Locator())
        return Locator()();
    IQuorKR5App* app = GetQuorKR5App();
    QWidget* mainForm = app ? app->GetMainForm() : nullptr;
    // Looks at the main form's direct children, because a deeper search could find a target that
    // belongs to a widget inside it.
    return mainForm ? mainForm->findChild<platform::MsgTarget*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

intptr_t TBaseFrame::FrameMessage(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    // Zero marks the message as not handled here.
    if (msg != kMsgToolTabRegister)
        return 0;
    // Sleeping controllers get the message too; those without a window are skipped, and the answer
    // is 1 even if none received it.
    for (TQuorEditControllerBase* controller : FrameManaged(m_container))
        if (platform::MsgTarget* window = controller->GetHandle())
            window->send(msg, wParam, lParam);
    return 1;
}
