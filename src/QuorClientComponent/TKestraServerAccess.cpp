/*
 * Supplies working defaults for the hooks and values through which a server is found, registered,
 * started and ended. What the caller has set beforehand is kept, so single steps can be replaced
 * without touching the others. A second call likewise keeps what the first one filled in. The
 * defaults reach the real system: child processes, the process list, the RPC endpoint and the
 * standard directories.
 */
#include "TKestraServerAccess.h"

#include "HResult.h"
#include "IQuorApp.h"
#include "ProcessTools.h"
#include "TFileInfoProvider.h"
#include "KestraTlb.h"
#include "RpcClient.h"
#include "RpcRegistration.h"
#include "TQuorInstallerDB.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QStandardPaths>
#include <QSysInfo>

#include <unistd.h>

namespace {

constexpr int kRegistrationTimeoutMs = 65535;
// Ending a server: the polite request, then this long before the last resort.
constexpr int kCloseTimeoutMs = 2000;
const char *const kServerProgram = "Kestra";

// The running server programs, only those of this user: no other user's process is signalled.
QList<TQuorProcessEntry> OwnServerProcesses()
{
    QList<TQuorProcessEntry> all;
    QList<TQuorProcessEntry> own;
    if (TQuorProcessInfo::CountRunningInstances(QString::fromLatin1(kServerProgram), &all, false) <= 0)
        return own;
    for (const TQuorProcessEntry &entry : all) {
        // The owner of the /proc entry tells whose process it is. A process that ended after the
        // listing has no entry any more and is left out.
        const QFileInfo process(QStringLiteral("/proc/%1").arg(entry.processId));
        if (process.exists() && process.ownerId() == uint(::getuid()))
            own.push_back(entry);
    }
    return own;
}

} // namespace

void TKestraServerAccess::FillDefaults()
{
    // The lambda copies CCIntern as it is now; changing the member later does not affect a Create
    // that is already filled in.
    if (!Create)
        Create = [intern = CCIntern](const QUuid &classId, std::int32_t &hr) -> std::unique_ptr<TKestraServerProxy> {
            return TKestraRpcServerProxy::Create(classId, hr, !intern);
        };
    if (!Installer)
        Installer = []() -> Inst_ns::IQuorInstaller * {
            Quorapp::IQuorApp *app = Quorapp::GetProcessQuorApp();
            return app ? app->GetInstaller() : nullptr;
        };
    if (!Register)
        Register = [](const QString &program) {
            // The program and one switch, no shell; not elevated.
            QProcess process;
            process.start(program, {QStringLiteral("/regserver")});
            if (!process.waitForStarted())
                return false;
            // Blocks the calling thread for up to about 65.5 seconds. After a timeout the child is
            // killed and waited for, so that it has ended before the QProcess object is destroyed.
            if (!process.waitForFinished(kRegistrationTimeoutMs)) {
                process.kill();
                process.waitForFinished();
                return false;
            }
            // The exit code means something only after a normal exit, so a crashed program counts
            // as failed whatever its code.
            return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        };
    if (!RegisteredPath)
        RegisteredPath = [] {
            const auto entry = platform::RpcRegistration::lookup(Kestra_tlb::CLSID_KestraIntfV4);
            return entry ? entry->path : QString();
        };
    if (!ServerRunning)
        ServerRunning = [] {
            // The RPC layer answers only for a server of this user.
            platform::RpcClient client(QString::fromLatin1(Kestra_tlb::kEndpoint));
            const bool up = client.connect() == platform::hresult::S_OK;
            client.disconnect();
            return up;
        };
    if (!ExpectedDigest)
        ExpectedDigest = [](std::uint32_t itemID) { return Inst_ns::TQuorInstallerDB::ManifestDigest(itemID); };
    if (!TerminateApplication)
        TerminateApplication = [] {
            // Queued, so the call returns first and the quit takes effect when the application's
            // event loop gets to it.
            if (QCoreApplication *app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
        };
    if (!ProgramVersion)
        ProgramVersion = [] { return GetFileVersion(QCoreApplication::applicationFilePath()); };
    if (!UpdateStandaloneRunning)
        UpdateStandaloneRunning = [] { return false; };
    if (!ServerProcesses)
        ServerProcesses = [] { return OwnServerProcesses(); };
    // Must come after ServerProcesses is filled, because the lambda copies that function; copied
    // while empty, it would throw when called. A later replacement of ServerProcesses is not seen
    // here.
    if (!WaitServerProcesses)
        WaitServerProcesses = [list = ServerProcesses](int allowed, int timeoutMs) {
            int count = int(list().size());
            QElapsedTimer clock;
            clock.start();
            // The list is read again about every 50 ms, so 2000 ms allow at most some 40 rounds;
            // with a timeout of 0 it is read just once. Events are handled meanwhile, so other
            // handlers of the application can run before this returns. The last count is returned
            // even when it is still above the allowed number, and the caller has to compare.
            while (count > allowed && clock.elapsed() < timeoutMs) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                QThread::msleep(50);
                count = int(list().size());
            }
            return count;
        };
    if (!CloseProcess)
        CloseProcess = [](qint64 processId) { return TQuorProcessInfo::Close(processId, kCloseTimeoutMs, true); };
    if (!UserName)
        UserName = [] { return qEnvironmentVariable("USER"); };
    if (!ComputerName)
        ComputerName = [] { return QSysInfo::machineHostName(); };
    // Zero and the empty string mean "not set" for the values from here on, so neither can be
    // passed in as a deliberate choice.
    if (OwnProcessId == 0)
        OwnProcessId = QCoreApplication::applicationPid();
    if (TempDirectory.isEmpty())
        TempDirectory = QDir::tempPath();
    if (AppDirectory.isEmpty())
        AppDirectory = QCoreApplication::applicationDirPath();
    if (UserDirectory.isEmpty())
        UserDirectory = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/quor/kestra");
}
