#include "TQuorAppBase.h"

#include "IQuorDataObjects.h"
#include "IQuorInstaller.h"
#include "MsgTarget.h"
#include "OPMHub.h"
#include "QuorAppComponents.h"
#include "QuorAppTrace.h"
#include "QuorData.h"
#include "QuorDataTrace.h"
#include "Registry.h"
#include "TFileInfoProvider.h"
#include "TOPMRunable.h"
#include "TQuorAppBaseData.h"
#include "TQuorInfoFormatter.h"
#include "UserDisplayName.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <exception>
#include <typeinfo>
#include <unistd.h>
#include <vector>

#ifndef QUOR_MODE_CODES
#define QUOR_MODE_CODES ""
#endif

namespace Quorapp {

namespace {

constexpr uint32_t kTraceStart = 0x105;       // general, information
constexpr uint32_t kTraceBus = 0x20005;       // application, information
constexpr uint32_t kTraceBusError = 0x20002;  // application, error
constexpr uint32_t kTraceDispatchFail = 0x4003;
// What a send to a window that no longer exists reports, as the system's "bad handle".
constexpr uint32_t kInvalidHandleError = EBADF;
constexpr int kNameLimit = 16; // characters kept of a user or computer name

const Quorinfo_ns::TQuorMessageEntry kAppMessages[] = {
    {TQuorAppBase::kMsgUnexpectedError, TQuorAppBase::kTextUnexpectedError},
};

QString computerName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return QString();
    return QString::fromLocal8Bit(name);
}

void notifyMonitorChanged(Quorinfo_ns::IOPMProgressMonitor* current, Quorinfo_ns::IOPMProgressMonitor* previous)
{
    IQuorApp* app = GetProcessQuorApp();
    if (platform::MsgTarget* window = app ? app->GetHandle() : nullptr)
        window->send(TQuorAppBase::WM_QUOR_MONITORCHANGED, quintptr(current), intptr_t(previous));
}

bool isOnDemand(const TQuorAppServiceInfo& component)
{
    return component.Service && (component.Service->GetState() & kServiceOnDemand) != 0;
}

} // namespace

TQuorAppBase::TQuorAppBase() : m_data(std::make_unique<TQuorAppBaseData>())
{
    SetProcessQuorApp(this);
    TQuorAppServiceInfo self;
    self.Name = QString::fromUtf16(kCompQuorApp);
    self.Service = this;
    self.ComponentID = CID_QuorApp;
    TQuorAppBase::RegisterComponent(self);
}

TQuorAppBase::~TQuorAppBase()
{
    if (!m_lockFile.isEmpty())
        QFile::remove(m_lockFile);
    if (m_exceptionHookSet)
        AppExceptionEvent() = nullptr;
    if (GetProcessQuorApp() == this)
        SetProcessQuorApp(nullptr);
}

TQuorAppBase::TAppExceptionEvent& TQuorAppBase::AppExceptionEvent()
{
    static TAppExceptionEvent event;
    return event;
}

void TQuorAppBase::HandOnException(QObject* receiver, const std::exception_ptr& error, std::exception_ptr* unhandled)
{
    auto& handler = AppExceptionEvent();
    if (!handler) {
        if (!unhandled)
            std::rethrow_exception(error);
        *unhandled = error;
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        handler(receiver, QString::fromLocal8Bit(e.what()), Bo_ns::internal::TypeName(typeid(e)));
    } catch (...) {
        handler(receiver, QString(), QString());
    }
}

bool TQuorAppBase::RegisterComponent(const TQuorAppServiceInfo& info)
{
    m_data->Components.push_back(info);
    internal::Trace(kTraceStart, u"Registered component %s", info.Name);
    return true;
}

bool TQuorAppBase::StartUp()
{
    internal::Trace(kTraceStart, u"Startup IQuorApp(%p) begin", this);
    // Components registered while the start runs are not started by it.
    const size_t count = m_data->Components.size();
    Quorinfo_ns::TOPMRunable progress;
    progress.Begin(platform::WideFormat::sprintf(u"Initialize %s application", ProductName()), uint32_t(count));
    const bool result = true; // a failed component is logged and the start goes on
    for (size_t i = 0; i < count; ++i) {
        TQuorAppServiceInfo& component = m_data->Components[i];
        if (!isOnDemand(component))
            StartComponentEntry(component);
        progress.Step(1);
    }
    progress.End(true);
    m_inactive = false;
    internal::Trace(kTraceStart, u"Startup IQuorApp(%p) finished Result(%d)", this, int(result));
    return result;
}

bool TQuorAppBase::StartComponentEntry(TQuorAppServiceInfo& component)
{
    if (!component.Service)
        return false;
    if (component.Started) {
        internal::Trace(kTraceStart, u"Startup component %s skipped (already initialized)", component.Name);
        return true;
    }
    internal::Trace(kTraceStart, u"Startup component %s begin", component.Name);
    // The record stays where it is when the start registers further components (deque).
    component.Started = component.Service->Init(this, component.ComponentID);
    internal::Trace(kTraceStart, u"Startup component %s finished, Result=%d", component.Name,
                    int(component.Started));
    return component.Started;
}

bool TQuorAppBase::StartComponent(const QString& name)
{
    for (auto& component : m_data->Components)
        if (component.Name.compare(name, Qt::CaseInsensitive) == 0)
            return StartComponentEntry(component);
    return false;
}

void TQuorAppBase::ShutDown()
{
    m_inactive = true;
    const size_t count = m_data->Components.size();
    Quorinfo_ns::TOPMRunable progress;
    progress.Begin(platform::WideFormat::sprintf(u"Shutting down %s application", ProductName()), uint32_t(count));
    for (size_t i = count; i-- > 0;) {
        TQuorAppServiceInfo& component = m_data->Components[i];
        if (component.Started && component.Service && !isOnDemand(component))
            ShutdownComponentEntry(component);
        progress.Step(1);
    }
    progress.End(true);
}

void TQuorAppBase::ShutdownComponentEntry(TQuorAppServiceInfo& component)
{
    if (!component.Started)
        return;
    const QString name = component.Name;
    internal::Trace(kTraceStart, u"Shutdown component %s begin", name);
    component.Service->Exit(this, component.ComponentID);
    internal::Trace(kTraceStart, u"Shutdown component %s finished", name);
}

TQuorAppServiceInfo* TQuorAppBase::FindComponent(const Bo_ns::TQuorClassID& id)
{
    for (auto& component : m_data->Components)
        if (component.ComponentID == id
            || (component.Started && component.Service && component.Service->SupportsInterface(id)))
            return &component;
    return nullptr;
}

IQuorAppService* TQuorAppBase::GetService(const Bo_ns::TQuorClassID& id, bool start)
{
    TQuorAppServiceInfo* component = FindComponent(id);
    if (!component)
        return nullptr;
    if (start && component->Users == 0 && isOnDemand(*component) && !component->Started)
        StartComponentEntry(*component);
    ++component->Users;
    return component->Service;
}

bool TQuorAppBase::ReleaseService(IQuorAppService*, const Bo_ns::TQuorClassID& id)
{
    TQuorAppServiceInfo* component = FindComponent(id);
    if (!component)
        return false;
    // A release without a user would make the count negative, and an on-demand service would
    // then never start again for its next user: it changes nothing.
    if (component->Users <= 0)
        return true;
    if (--component->Users == 0 && component->Started && isOnDemand(*component)) {
        component->Started = false;
        component->Service->Exit(this, component->ComponentID);
    }
    return true;
}

uint32_t TQuorAppBase::GetAppVersion()
{
    return m_versionCallback ? m_versionCallback() : m_data->Version;
}

bool TQuorAppBase::SetVersionCallback(TVersionCallback callback)
{
    if (callback == m_versionCallback)
        return false;
    m_versionCallback = callback;
    return true;
}

bool TQuorAppBase::SetQuorMode(int mode)
{
    if (mode == m_mode)
        return false;
    m_mode = mode;
    return true;
}

bool TQuorAppBase::SetQuorModeWithLockFile(int mode, Quorinfo_ns::TQuorInfoFormatter& engine)
{
    const int old = m_mode;
    const bool changed = TQuorAppBase::SetQuorMode(mode);
    if (changed)
        engine.Print(0x20005, u"TQuorAppBase::SetQuorMode - Changed from Old: %u to New: %u", quint32(old),
                     quint32(mode));
    if (m_mode != 0 && m_lockFile.isEmpty()) {
        const QString name = GetLockFileName();
        QFile file(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            m_lockFile = name;
        else
            engine.Print(0x20002, u"TQuorAppBase::SetQuorMode - lock file %s not made: %s", name, file.errorString());
    }
    return changed;
}

void TQuorAppBase::TraceInitQuorMode(Quorinfo_ns::TQuorInfoFormatter& engine)
{
    engine.Print(0x20005, u"TQuorAppBase::InitQuorMode - QuorMode: %u", quint32(m_mode));
}

QString TQuorAppBase::FormatLockFileName(const QString& programFile, const QString& user, const QString& computer,
                                         quint32 processId)
{
    return platform::WideFormat::sprintf(u"%s-%s-%s-%04x.lock", programFile, user.left(kNameLimit),
                                         computer.left(kNameLimit), processId);
}

QString TQuorAppBase::GetLockFileName()
{
    // Lock files live in the user's state folder, not beside the program file.
    auto& engine = Quorinfo_ns::QuorInfo();
    const QString program = engine.LogFolder() + u'/' + QFileInfo(engine.ProgramFile()).fileName();
    return FormatLockFileName(program, GetUserLoginName(), computerName(), quint32(::getpid()));
}

Inst_ns::IQuorInstaller* TQuorAppBase::GetInstaller()
{
    IQuorApp* app = GetProcessQuorApp();
    if (!app)
        return nullptr;
    return dynamic_cast<Inst_ns::IQuorInstaller*>(app->GetService(CID_QuorInstaller, true));
}

QString TQuorAppBase::ProductName() const
{
    if (QCoreApplication::instance() && !QCoreApplication::applicationName().isEmpty())
        return QCoreApplication::applicationName();
    return QFileInfo(Quorinfo_ns::QuorInfo().ProgramFile()).completeBaseName();
}

bool TQuorAppBase::Init(IQuorApp*, const Bo_ns::TQuorClassID& componentID)
{
    if (componentID != CID_QuorApp)
        return false;
    Quorinfo_ns::QuorInfo().RegisterMessages(kAppMessages, int(std::size(kAppMessages)));
    m_window = std::make_unique<platform::MsgTarget>(
        [this](uint32_t msg, quintptr wParam, intptr_t lParam) { return WindowProc(msg, wParam, lParam); });
    AppExceptionEvent() = [this](QObject* sender, const QString& message, const QString& details) {
        OnAppException(sender, message, details);
    };
    m_exceptionHookSet = true;
    Quorinfo_ns::OPMSetMonitorChangedHandler(&notifyMonitorChanged);
    ReadModeFromRegistry();
    ReadVersionInfo();
    Bo_ns::InitQuorData();
    Bo_ns::InitDataObjectsProvider();
    return true;
}

bool TQuorAppBase::Exit(IQuorApp*, const Bo_ns::TQuorClassID& componentID)
{
    if (componentID != CID_QuorApp)
        return false;
    Bo_ns::DeinitDataObjectsProvider();
    Bo_ns::DeinitQuorData();
    Quorinfo_ns::OPMSetMonitorChangedHandler(nullptr);
    m_window.reset();
    return true;
}

void TQuorAppBase::ReadVersionInfo()
{
    const Quorutil_ns::TFileInfoProvider info(Quorinfo_ns::QuorInfo().ProgramFile());
    uint32_t packed = 0;
    if (info.GetPackedVersion(packed) == Quorutil_ns::TFileInfoProvider::stOK)
        m_data->Version = packed;
}

QStringList TQuorAppBase::ModeCodes()
{
    QStringList codes = QStringLiteral(QUOR_MODE_CODES).split(u',');
    codes.resize(3);
    try {
        platform::Registry machine(platform::Registry::Hive::LocalMachine, platform::Registry::Access::Read);
        if (machine.openKey(QString::fromUtf16(kModeKeyPath), false)) {
            for (int i = 0; i < 3; ++i) {
                const QString name = QString::fromUtf16(kModeCodeValuePrefix) + QString::number(i + 1);
                if (machine.valueType(name) == platform::Registry::ValueType::String)
                    codes[i] = machine.readString(name);
            }
        }
    } catch (const std::exception&) {
        // The configured codes stay.
    }
    return codes;
}

void TQuorAppBase::ReadModeFromRegistry()
{
    try {
        platform::Registry user(platform::Registry::Hive::CurrentUser, platform::Registry::Access::All);
        QString value;
        if (user.openKey(QString::fromUtf16(kModeKeyPath), true) && user.valueExists(QString::fromUtf16(kModeValueName)))
            value = user.readString(QString::fromUtf16(kModeValueName));
        const QStringList codes = ModeCodes();
        int mode = 0;
        for (int i = 0; i < codes.size() && mode == 0; ++i)
            if (!codes[i].isEmpty() && value == codes[i]) // an empty code never opens a mode
                mode = i + 1;
        SetQuorMode(mode);
    } catch (...) {
        // An unreadable value keeps the mode as it was.
    }
}

void TQuorAppBase::OnAppException(QObject* sender, const QString& message, const QString& details)
{
    const QString senderText = sender ? platform::WideFormat::sprintf(u"0x%p %s", static_cast<void*>(sender),
                                                                      sender->metaObject()->className())
                                      : QStringLiteral("(unknown)");
    Quorinfo_ns::QuorInfo().ShowMessageById(kMsgUnexpectedError, QStringLiteral("O"), message, senderText, details);
}

// The message bus.

platform::MsgTarget* TQuorAppBase::GetHandle()
{
    return m_window.get();
}

bool TQuorAppBase::DoHandleMsg(TMessage&)
{
    return false;
}

void TQuorAppBase::OnMessageDispatchingChanged(uint32_t, bool) {}

intptr_t TQuorAppBase::WindowProc(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    if (msg == WM_QUOR_DISPATCH) {
        const auto* request = reinterpret_cast<const TQuorMsgDispatchRequest*>(wParam);
        if (!request)
            return 0;
        return SetMessageDispatching(request->MessageID, request->Window, request->On != 0, request->Enable != 0)
                   ? 1
                   : 0;
    }
    TMessage message{msg, wParam, lParam, 0};
    if (DoHandleMsg(message))
        return message.Result;
    if (msg >= WM_USER)
        return DispatchMsg(msg, wParam, lParam) ? 1 : 0;
    return 0;
}

bool TQuorAppBase::EnableMessageID(uint32_t messageID, bool enable)
{
    if (enable)
        return m_data->EnabledIDs.insert(messageID).second;
    return m_data->EnabledIDs.erase(messageID) != 0;
}

bool TQuorAppBase::IsMessageEnabled(uint32_t messageID) const
{
    return m_data->EnabledIDs.count(messageID) != 0;
}

bool TQuorAppBase::SetMessageDispatching(uint32_t messageID, platform::MsgTarget* window, bool on, bool enable)
{
    const quintptr handle = window ? window->handle() : 0;
    auto& sets = m_data->WindowSets;
    if (messageID == 0 && !on) {
        for (auto it = sets.begin(); it != sets.end();) {
            it->second.erase(handle);
            it = it->second.empty() ? sets.erase(it) : std::next(it);
        }
        return false;
    }
    if (!enable && !IsMessageEnabled(messageID))
        return false;

    bool result = false;
    auto set = sets.find(messageID);
    if (on) {
        const int relativeID = int(messageID - WM_USER);
        if (!window) {
            // Nothing can be sent to a null window: it is reported and not kept.
            internal::Trace(kTraceBusError,
                            u"TQuorAppBase::SetMessageDispatching - ON - Invalid Handle(0x%08x) MsgID(WM_USER + %i) err: %s",
                            handle, relativeID, Quorinfo_ns::QuorInfo().SystemErrorText(kInvalidHandleError));
            return false;
        }
        // An entry whose window died counts as free, also when a new window got its address.
        const bool registered = set != sets.end() && set->second.count(handle) != 0 && set->second.at(handle);
        if (!registered) {
            sets[messageID][handle] = window;
            result = true;
        }
        internal::Trace(kTraceBus, u"TQuorAppBase::SetMessageDispatching - ON - Handle(0x%08x) MsgID(%i)", handle,
                        relativeID);
    } else if (set != sets.end() && set->second.erase(handle) != 0) {
        if (set->second.empty())
            sets.erase(set);
        result = true;
    }
    if (result) {
        if (enable && on)
            EnableMessageID(messageID, true);
        OnMessageDispatchingChanged(messageID, on);
    }
    return result;
}

void TQuorAppBase::PruneDeadWindows()
{
    auto& sets = m_data->WindowSets;
    for (auto set = sets.begin(); set != sets.end();) {
        std::erase_if(set->second, [](const auto& entry) { return entry.second.isNull(); });
        set = set->second.empty() ? sets.erase(set) : std::next(set);
    }
}

bool TQuorAppBase::IsMessageRegistered(uint32_t messageID)
{
    PruneDeadWindows();
    return m_data->WindowSets.count(messageID) != 0;
}

bool TQuorAppBase::DispatchMsg(uint32_t messageID, quintptr wParam, intptr_t lParam)
{
    const auto set = m_data->WindowSets.find(messageID);
    if (set == m_data->WindowSets.end())
        return false;
    // A copy: a receiver may register or unregister windows while the message goes round.
    const auto windows = set->second;
    bool answered = false;
    bool dead = false;
    for (const auto& [handle, window] : windows) {
        if (!window) {
            dead = true;
            if (!answered)
                Quorinfo_ns::QuorInfo().PrintWin32Error(
                    kTraceDispatchFail, platform::WideFormat::sprintf(u"TQuorAppBase::DispatchMsg - Handle(0x%08x)", handle),
                    kInvalidHandleError);
            continue;
        }
        if (window->send(messageID, wParam, lParam) != 0)
            answered = true;
    }
    if (dead)
        PruneDeadWindows();
    return answered;
}

} // namespace Quorapp
