#pragma once
// The configuration program's main window: created first by the program's entry, it starts
// the application object (StartKorrin, with KR5APP_HandleStartup as the application's start-up
// callback), fixes and applies the program's settings, restores its placement when shown, and
// stops the whole application in order (StopKorrin, DestroyRemainingForms). The program runs
// as a device edition: the project tree works hidden, the import and export menus and the
// expert actions are hidden, and the project actions are named after devices. Main thread only.
#include <QMainWindow>
#include <QMap>
#include <QPointer>

#include <cstdint>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolBar;
class TBaseFrame;
class TKR5App;

namespace Bo_ns {
class IBlockObject;
}

namespace platform {
class MsgTarget;
}

// One page of the tool-window tabs: the page, its registered caption and the tool frame on it.
struct TToolTabInfo
{
    QPointer<QWidget> Sheet;
    QString Caption;
    QPointer<platform::MsgTarget> FrameWindow;
};

class IQuorEditController;

// What a tool frame answers to the window's query (WM_USER+8): its controller and a hint.
struct TToolFrameQuery
{
    IQuorEditController* Controller = nullptr;
    QString Hint;
};

class TKRMainForm : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr uint32_t kMsgProjectEvent = 0x400 + 400;      // QUOR_WM_KR5APP_PROJECT_EVENT
    static constexpr uint32_t kMsgProjectChangeCtrl = 0x400 + 303; // sent with wParam 1 before the stop
    static constexpr uint32_t kMsgUpdateStatus = 0x400 + 105;        // QUOR_WM_UPDATE_STATUS
    static constexpr uint32_t kMsgLinkText = 0x400 + 109;            // QUOR_WM_LINK_TEXT
    static constexpr uint32_t kMsgLinkCommand = 0x400 + 102;         // QUOR_WM_LINK_COMMAND
    static constexpr uint32_t kMsgFrameCaptionChanged = 0x400 + 119; // QUOR_WM_FRAME_CAPTION_CHANGED
    static constexpr uint32_t kMsgViewChangeFailed = 0xA002003E;
    // Tool-window tabs.
    static constexpr uint32_t kMsgToolFrameActivate = 0x400 + 6;   // QUOR_WM_TOOLFRAME_ACTIVATE
    static constexpr uint32_t kMsgToolFrameDeactivate = 0x400 + 7; // QUOR_WM_TOOLFRAME_DEACTIVATE
    static constexpr uint32_t kMsgToolFrameQuery = 0x400 + 8;      // QUOR_WM_TOOLFRAME_QUERY
    static constexpr uint32_t kMsgToolTabChanged = 0x400 + 209;    // QUOR_WM_TOOLTAB_CHANGED
    static constexpr uint32_t kMsgToolTabRegister = 0x400 + 210;   // QUOR_WM_TOOLTAB_REGISTER
    // The frame class of a network device and what lies below it.
    static constexpr const char* kWizardFrameClass = "TWizardFrm";
    static constexpr int kDefaultWidth = 1100;
    static constexpr int kDefaultHeight = 750;
    static constexpr int kDefaultLeft = 100;
    static constexpr int kDefaultTop = 100;

    TKRMainForm();
    ~TKRMainForm() override;

    // The main window while it exists.
    static TKRMainForm* Instance();
    // The application's title, the window's caption before a project names it.
    static QString ApplicationTitle();

    // The program's start after the main window exists (once).
    void StartKorrin();
    // The application's start-up callback.
    void KR5APP_HandleStartup();
    // Applies the settings (reserved argument: null).
    void OnOptionsChanged(void* reserved = nullptr);
    // The program's orderly stop (once, after a start).
    void StopKorrin();

    // Shows the frame for the object (none for null); false when the shown frame refused to be left.
    bool ShowFrame(Bo_ns::IBlockObject* object);
    // Frees the cached frames (all but the shown one when keepActive).
    void FreeViews(bool keepActive);
    // The application's project change control: 50 for the handled codes 1 and 3.
    intptr_t KR5App_OnProjectChangeControl(int code);
    void UpdateStatus();
    // The tool frames on the tool-window pages register; their object counts go into the captions.
    void RegisterToolTabs();
    void UpdateToolTabCaptions();
    TBaseFrame* GetActiveFrame() const { return ActiveFrame; }
    const QMap<QString, TBaseFrame*>& FrameCache() const { return m_frameCache; }

    // The window that receives the main window's messages.
    platform::MsgTarget* GetWindow() const { return m_window; }
    TKR5App* GetKR5App() const { return FKR5App; }

    // The form's components, by the names the program gives them.
    QAction* Action(const QString& name) const;
    QMenu* Menu(const QString& name) const;
    QWidget* Component(const QString& name) const;
    QTimer* AutoSaveTimer() const { return m_autoSave; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildForm();
    QAction* AddAction(const QString& name, const QString& caption);
    QMenu* AddMenu(QWidget* parent, const QString& name, const QString& caption);
    void FormShow();
    bool FormCloseQuery();
    void FixSettings();
    intptr_t WndProc(uint32_t msg, quintptr wParam, intptr_t lParam);
    void SwitchFrame(const QString& frameClass, Bo_ns::IBlockObject* object);
    void PreProjectChange();
    void ProjectChange();
    void LinkCommand(uint32_t linkId, uint32_t option);

    platform::MsgTarget* m_window; // the first child of the form: the application finds it there
    TKR5App* FKR5App = nullptr;
    TBaseFrame* ActiveFrame = nullptr;
    int32_t m_readProgressMode = 0;
    QMap<int32_t, TToolTabInfo>* m_toolTabs = nullptr;
    double m_scaleFactor = 1.0;
    QToolBar* m_toolBar = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QTimer* m_autoSave = nullptr;
    QMap<QString, TBaseFrame*> m_frameCache; // one frame per frame class, owned
    bool m_started = false;
    bool m_placed = false;
};

// Stops the program (TKRMainForm::StopKorrin), then destroys every remaining form and frame
// except the main window.
void DestroyRemainingForms();
