#pragma once
// The process's application object: the registry of the process's components
// (started in registration order, stopped in reverse, handed to their users by
// component or interface id), the hidden application window with its message
// bus, the program version and the program mode. It is itself component
// "QuorApp"; the application classes of the programs derive from it and
// register further components. Main thread only; it takes no lock (the
// application window hands messages from other threads to the main thread).
#include "IQuorApp.h"
#include "TMessage.h"
#include "TQuorAppServiceBase.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

class QObject;

namespace Quorinfo_ns {
class TQuorInfoFormatter;
}

namespace Quorapp {

struct TQuorAppBaseData;

class TQuorAppBase : public IQuorApp, public TQuorAppServiceBase
{
public:
    // Message texts of the application object.
    static constexpr uint32_t kMsgUnexpectedError = 0xA1140001u;
    static constexpr const char16_t* kTextUnexpectedError =
        u"An unexpected error occured in this application.\n\nInformation: %s\nSender:%s\n\nDetails:\n%s";

    // Sent to the application window when another progress monitor is installed;
    // wParam: the new monitor, lParam: the previous one.
    static constexpr uint32_t WM_QUOR_MONITORCHANGED = WM_USER + 9;

    // Where the program mode is read: the current user's key and its string value.
    static constexpr const char16_t* kModeKeyPath = u"\\Software\\Quor\\KX5710\\Definition";
    static constexpr const char16_t* kModeValueName = u"Tovin";
    // The access codes of modes 1 to 3 are settings: string values "ModeCode1" to "ModeCode3" under
    // the same key of the machine hive, else the codes the build was configured with.
    static constexpr const char16_t* kModeCodeValuePrefix = u"ModeCode";

    TQuorAppBase();
    ~TQuorAppBase() override;
    TQuorAppBase(const TQuorAppBase&) = delete;
    TQuorAppBase& operator=(const TQuorAppBase&) = delete;

    // IQuorApp
    bool StartUp() override;
    bool StartComponent(const QString& name) override;
    void ShutDown() override;
    bool IsInactive() override { return m_inactive; }
    bool RegisterComponent(const TQuorAppServiceInfo& info) override;
    IQuorAppService* GetService(const Bo_ns::TQuorClassID& id, bool start) override;
    using TQuorAppServiceBase::GetService;
    bool ReleaseService(IQuorAppService* service, const Bo_ns::TQuorClassID& id) override;
    platform::MsgTarget* GetHandle() override;
    bool SetMessageDispatching(uint32_t messageID, platform::MsgTarget* window, bool on, bool enable) override;
    IQuorEditorContainerProvider* GetEditorContainerProvider() override { return nullptr; }
    Bo_ns::IObjectTagManager* GetTagManager() override { return nullptr; }
    double GetScaleFactor() override { return 1.0; }
    uint32_t GetAppVersion() override;
    QString GetLockFileName() override;
    bool SetQuorMode(int mode) override;
    int GetQuorMode() override { return m_mode; }
    bool SetVersionCallback(TVersionCallback callback) override;
    Inst_ns::IQuorInstaller* GetInstaller() override;

    // Start and stop of component "QuorApp"; derived classes call these first and then act for
    // their own component ids.
    bool Init(IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;
    bool Exit(IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;
    // Reads the program file's version record into the stored version.
    virtual void ReadVersionInfo();
    // The application's own look at every message of its window, before the bus; an override that
    // takes a message stores the answer in msg.Result and returns true.
    virtual bool DoHandleMsg(TMessage& msg);
    // Shows an exception that reached the message loop (message kMsgUnexpectedError) and goes on.
    virtual void OnAppException(QObject* sender, const QString& message, const QString& details);

    // The message bus.
    bool EnableMessageID(uint32_t messageID, bool enable);
    bool IsMessageEnabled(uint32_t messageID) const;
    bool IsMessageRegistered(uint32_t messageID);
    // Sends the message to every live window registered for the id, in ascending handle order;
    // true when any answered non-zero.
    bool DispatchMsg(uint32_t messageID, quintptr wParam, intptr_t lParam);

    // Sets the mode from the registry (never fails outwards).
    void ReadModeFromRegistry();
    // The access codes of modes 1 to 3.
    static QStringList ModeCodes();

    // "%s-%s-%s-%04x.lock" with the program file, user and computer names (each cut to 16
    // characters) and the process id.
    static QString FormatLockFileName(const QString& programFile, const QString& user, const QString& computer,
                                      quint32 processId);

    // The platform application's exception event: set by the start of "QuorApp" while an
    // application object lives. The GUI application calls it for an exception that leaves an
    // event handler.
    using TAppExceptionEvent = std::function<void(QObject* sender, const QString& message, const QString& details)>;
    static TAppExceptionEvent& AppExceptionEvent();
    // The GUI application's dispatch of one event through `notify`: an exception that leaves the
    // handler goes to the exception event (shown, and the program goes on); without that event it
    // is kept in `unhandled` when given (the caller ends its loop and reports it), else it goes on
    // to the caller.
    template <typename Notify>
    static bool GuardedNotify(Notify&& notify, QObject* receiver, std::exception_ptr* unhandled)
    {
        if (!AppExceptionEvent() && !unhandled)
            return notify();
        try {
            return notify();
        } catch (...) {
            HandOnException(receiver, std::current_exception(), unhandled);
        }
        return false;
    }

protected:
    // Called after every change that SetMessageDispatching made.
    virtual void OnMessageDispatchingChanged(uint32_t messageID, bool on);
    // The product name in the progress texts of start and shut-down.
    virtual QString ProductName() const;

    // The communication server's revision of SetQuorMode: a change is traced to the engine
    // (0x20005), and a mode other than 0 leaves an empty file named by GetLockFileName, which
    // the destructor deletes.
    bool SetQuorModeWithLockFile(int mode, Quorinfo_ns::TQuorInfoFormatter& engine);
    // The server's trace of the mode read at the start of "QuorApp".
    void TraceInitQuorMode(Quorinfo_ns::TQuorInfoFormatter& engine);

private:
    static void HandOnException(QObject* receiver, const std::exception_ptr& error, std::exception_ptr* unhandled);
    intptr_t WindowProc(uint32_t msg, quintptr wParam, intptr_t lParam);
    bool StartComponentEntry(TQuorAppServiceInfo& component);
    void ShutdownComponentEntry(TQuorAppServiceInfo& component);
    // The component matching the id (or started and supporting it as an interface), or null.
    TQuorAppServiceInfo* FindComponent(const Bo_ns::TQuorClassID& id);
    void PruneDeadWindows();

    std::unique_ptr<TQuorAppBaseData> m_data;
    std::unique_ptr<platform::MsgTarget> m_window;
    bool m_inactive = true;
    int m_mode = 0;
    TVersionCallback m_versionCallback = nullptr;
    bool m_exceptionHookSet = false;
    QString m_lockFile; // the lock file made by SetQuorModeWithLockFile, empty when none
};

} // namespace Quorapp
