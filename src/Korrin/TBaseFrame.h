#pragma once
// The base of every editor frame of the program (the main window's pages, the frames inside
// them, the project tree, the set-up wizard and its pages): one life cycle for its controllers
// (switched on by EnableFrame, off by DisableFrame), a caption the main window shows, a hint
// line, the styling of its trees, splitters and scroll boxes with their layouts saved under the
// frame's layout name, group panels shown by name, and a delayed modification notice to the
// main window. Frames are made through TFrameRegistry, which runs AfterConstruction once the
// derived constructor is done; Destroy runs BeforeDestruction while the frame is still whole.
// Main thread only.
#include "IQuorConfigurableControl.h"
#include "TPopupBaseFrame.h"
#include "TQuorECContainerKR5BF.h"

#include <QString>

#include <functional>
#include <set>

class QLabel;
class QTimer;
class TSubFrameManager;

namespace Bo_ns {
class IBlockObject;
class TObjectsList;
} // namespace Bo_ns

namespace platform {
class MsgTarget;
}

class TBaseFrame : public Quor_ctrls::TPopupBaseFrame, public Quor_ctrls::IQuorConfigurableControl
{
    Q_OBJECT
    Q_PROPERTY(bool IsInitialized READ IsInitialized)
    Q_PROPERTY(QString ActionLinkName READ GetActionLinkName WRITE SetActionLinkName)
    Q_PROPERTY(QObject* ControlPtr READ GetControlPtr)
    Q_PROPERTY(QString ActionProperty READ GetActionProperty WRITE SetActionProperty)
    Q_PROPERTY(qint32 Value READ GetValue WRITE SetValue)
public:
    // Messages to the main window, relative to WM_USER.
    static constexpr uint32_t kMsgUpdateStatus = 0x400 + 105;        // QUOR_WM_UPDATE_STATUS
    static constexpr uint32_t kMsgFrameCaptionChanged = 0x400 + 119; // QUOR_WM_FRAME_CAPTION_CHANGED
    // Received and passed on to the frame's own controllers.
    static constexpr uint32_t kMsgToolTabRegister = 0x400 + 210;
    static constexpr int kModifyDelayMs = 100;

    explicit TBaseFrame(QWidget* owner = nullptr);
    ~TBaseFrame() override;

    // Announces the controllers and styles the views and loads their layouts (once).
    void AfterConstruction();
    // Saves the layouts, disables the frame and withdraws and releases its controllers (once).
    void BeforeDestruction();
    // BeforeDestruction, then deletes the frame.
    static void Destroy(TBaseFrame* frame);

    // Shown and left by the main window and the sub-frame manager.
    void EnableFrame();
    void DisableFrame();

    // The overridable operations, in their order.
    virtual void AddFrameFlags(std::set<int>& flags);
    QString GetPopupCaption() override;
    virtual QWidget* GetHostPopupForm();
    virtual bool CanLeave();
    virtual void DevicesChanged();
    virtual void OnBroadcastMessage(const void* message);
    virtual void SelectObject(Bo_ns::IBlockObject* object);
    virtual QString GetCaption();
    // True (and one caption notice to the main window) only when the text differs.
    virtual bool SetCaption(const QString& text);
    // The frame's class name unless the frame names another.
    virtual QString GetLayoutName();
    virtual void OnDisableFrame();
    virtual void OnEnableFrame();
    virtual void OnGroupPanelShown(QWidget* panel);
    virtual void OnGroupPanelVisible(QWidget* panel, bool visible);
    // A frame with pages appends one entry per page: its frame class (QMetaObject) and caption.
    virtual void GetSubFrameList(Bo_ns::TObjectsList& list);
    virtual QLabel* GetHintControl();
    virtual void ShowControlHint(QWidget* control);
    virtual void ClearControlHint(QWidget* control);
    virtual TSubFrameManager* GetSubFrameManager();
    virtual void SetModifyCookie(int32_t value);
    int32_t GetModifyCookie() const { return m_modifyCookie; }

    // The configurable control (the configuration actions bind the frame by its link name).
    void SetConfigurator(Hwinfo_ns::IHWConfigControlAction* configurator) override;
    void ReleaseConfigurator() override;
    void RequestInit() override { RequestConfigItems(); }
    void InitItems(Bo_ns::TObjectsList* source) override { SetConfigItems(source); }
    QObject* GetControlPtr() override { return this; }
    void SetActionLinkName(const QString& name) override { m_actionLinkName = name; }
    QString GetActionLinkName() override { return m_actionLinkName; }
    void SetActionProperty(const QString&) override {}
    QString GetActionProperty() override { return QString(); }
    qint32 GetValue() override { return 0; }
    void SetValue(qint32) override {}
    virtual Hwinfo_ns::IHWConfigControlAction* GetConfigurator() { return m_configurator; }
    virtual void SetConfigItems(Bo_ns::TObjectsList* list) { DoSetConfigItems(list); }
    virtual void RequestConfigItems() { DoRequestConfigItems(); }

    // Group panels: registered (and hidden) by the frame's constructor, shown by name.
    void AddGroupPanel(QWidget* panel);
    // Names "Section.Panel" select Panel; any case; stacked from the top in list order.
    void ShowGroupPanels(const Bo_ns::TObjectsList& names);
    bool IsShowingGroupPanels() const { return m_showingGroupPanels; }

    // With start true, a notice of a modification reaches the main window once the frame has
    // been quiet for the delay; a series of calls gives one notice.
    void NotifyModified(bool start);

    // Enables or disables the control and everything inside it; controls bound to an action
    // are left to the action.
    static void SetControlsEnabled(QWidget* control, bool enabled);
    // Enabling also enables every parent up to the top.
    static void SetEnabledWithParents(QWidget* control, bool enabled);

    bool IsInitialized() const { return m_initialized; }
    TQuorECContainerKR5BF& Container() { return m_container; }
    // The frame's window: WM_USER+210 reaches its frame-managed controllers through it.
    platform::MsgTarget* GetWindow() const { return m_window; }
    QTimer* ModifyTimer() const { return m_modifyTimer; }

    // Where the frame's notices go; the main window's unless tests set another.
    using TMainWindowLocator = std::function<platform::MsgTarget*()>;
    static void SetMainWindowLocator(TMainWindowLocator locator);

protected:
    // The main window (or what the tests set), none before it exists.
    static platform::MsgTarget* MainWindow();
    // The frame's window procedure: WM_USER+210 goes to the frame-managed controllers (answer 1);
    // tool frames answer their own messages and pass the others here.
    virtual intptr_t FrameMessage(uint32_t msg, quintptr wParam, intptr_t lParam);
    virtual void DoSetConfigItems(Bo_ns::TObjectsList*) {}
    virtual void DoRequestConfigItems();

private:
    struct TLessPanel
    {
        bool operator()(const QWidget* a, const QWidget* b) const { return a < b; }
    };

    void ModifyTimerFired();
    void StyleViewsAndLoadLayouts();
    void BindSourceLinks();
    void Finish(bool saveLayouts);
    void SaveLayouts();

    std::set<QWidget*, TLessPanel> m_groupPanels;
    bool m_initialized = false;
    bool m_showingGroupPanels = false;
    QTimer* m_modifyTimer;
    Bo_ns::IBlockObject* m_modifiedObject = nullptr;
    int32_t m_modifyCookie = 0;
    TQuorECContainerKR5BF m_container;
    QString m_caption;
    QString m_actionLinkName;
    Hwinfo_ns::IHWConfigControlAction* m_configurator = nullptr;
    platform::MsgTarget* m_window;
    bool m_constructed = false;
    bool m_destroying = false;
};
