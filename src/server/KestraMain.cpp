#include "KestraMain.h"

#include "DataCoreRevision.h"
#include "QuorServer.h"
#include "ServerTrace.h"
#include "Exception.h"
#include "TKestraApplication.h"
#include "TKestraAutoServer.h"
#include "TKestraCommandLine.h"
#include "TKestraSingleInstance.h"
#include "TFileInfoProvider.h"
#include "KestraRemoteParams.h"
#include "TLoggingForm.h"
#include "TPreferncesForm.h"
#include "TQuorCommunicationServer.h"
#include "ModalDialogs.h"
#include "TQuorMessagePresenter.h"
#include "TerminationSignals.h"
#include "ThreadName.h"

#include <QApplication>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

constexpr std::uint32_t kUsageMessage = 0x80050005;

std::uint32_t ProgramVersion()
{
    return GetFileVersion(QCoreApplication::applicationFilePath());
}

// The options process: one options form as the main window, talking to the running server.
int RunOptionsProcess(QApplication &app, const QStringList &arguments)
{
    ServerTrace::Print(0x104, u"Kestra::Main - Options-View start ...");
    TKestraOptionsForm::TEnvironment env;
    env.OptionsProcess = true;
    env.Arguments = arguments;
    std::unique_ptr<TKestraOptionsForm> form;
    switch (KestraRemote::GetOptionsForm(arguments))
    {
    case KestraRemote::kFormLogging:
        form = std::make_unique<TLoggingForm>(env);
        break;
    case KestraRemote::kFormPreferences:
        form = std::make_unique<TPreferncesForm>(env);
        break;
    default:
        return KestraExitCode();
    }
    QObject::connect(form.get(), &QDialog::finished, &app,
                     [] { QCoreApplication::exit(KestraExitCode()); }, Qt::QueuedConnection);
    form->show();
    app.exec();
    form.reset();
    return KestraExitCode();
}

void ShowStartError(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    const Quorinfo_ns::TQuorMessagePresenter presenter = Quorinfo_ns::MessagePresenter();
    if (presenter.ShowSimpleBox)
        presenter.ShowSimpleBox(QStringLiteral("Kestra"), text);
}

// The application's exception box: the message of the exception, empty for one of no known class.
void ShowException(const QString &message)
{
    ServerTrace::Print(0x101, u"Kestra::Main - exception: %s", message);
    ShowStartError(message);
}

// Runs `step`; an exception out of it is shown. Answers whether it ran through.
template <typename Step>
bool RunShowingExceptions(Step &&step)
{
    try {
        step();
        return true;
    } catch (const platform::Exception &e) {
        ShowException(e.Message());
    } catch (const std::exception &e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowException(QString());
    }
    return false;
}

} // namespace

int &KestraExitCode()
{
    static int code = 0;
    return code;
}

int KestraMain(QApplication &app, const QStringList &arguments,
               const std::function<void(TQuorCommunicationServer::TEnvironment &)> &adjust)
{
    platform::ThreadName::set(QStringLiteral("MAIN_KESTRA"));
    // The server's data core rules hold for the whole run.
    Bo_ns::SetDataCoreRevision(Bo_ns::TDataCoreRevision::Server);
    QApplication::setApplicationName(QStringLiteral("Kestra"));
    // A tray program: a hidden main window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    QuorServer::RegisterMessageTable();
    const auto mode = TKestraAutoServer::StartModeFromArgs(arguments);
    using Mode = TKestraAutoServer::StartMode;

    // Every way of running answers each help argument with the usage, before it takes the lock
    // or registers: a second instance too, which then ends.
    for (int i = TKestraCommandLine::HelpRequestCount(arguments); i > 0; --i)
        ServerTrace::Engine().ShowMessageById(kUsageMessage, QStringLiteral("O"), QString());

    // Registration ends the run before anything else exists; a failure is not reported as success.
    if (mode == Mode::Register)
        return TKestraAutoServer::RegisterServer(QCoreApplication::applicationFilePath(), ProgramVersion()) ? 0 : 1;
    if (mode == Mode::Unregister)
        return TKestraAutoServer::UnregisterServer() ? 0 : 1;
    if (mode == Mode::ShowOptions)
        return RunOptionsProcess(app, arguments);

    // Started by hand: the registered server is brought up to this program and another server gets
    // a moment to end, before the lock is taken; only then does the main window show.
    const bool showMain = mode == Mode::Normal && QuorServer::CheckUpdateStandalone();

    TKestraSingleInstance instance;
    if (!instance.Acquire())
    {
        if (instance.AlreadyRunning())
        {
            ServerTrace::Print(0x102, u"Kestra::Main - Mutex \"%s\" !!! ERROR_ALREADY_EXISTS !!!",
                               TKestraSingleInstance::kName);
            // Started by hand, the user learns at once why no window comes.
            if (mode == Mode::Normal)
            {
                std::fprintf(stderr, "Kestra: a Kestra of this user is running already; this start ends.\n");
                std::fflush(stderr);
            }
            return 0;
        }
        ServerTrace::Print(0x102, u"Kestra::Main - Mutex \"%s\" could not be created (%s)", TKestraSingleInstance::kName,
                           instance.LockPath());
        // Without its lock the server would also lack its endpoint: clients could not reach it and a
        // second start would run as well. It ends, and says why.
        ShowStartError(QStringLiteral("Kestra cannot start: no folder of this user's own is available for its "
                                      "local connections (%1).")
                           .arg(instance.LockPath().isEmpty() ? QStringLiteral("none could be made")
                                                              : instance.LockPath()));
        return 1;
    }
    else
        ServerTrace::Print(0x104, u"Kestra::Main - Mutex \"%s\" LastError(0x%08X)", TKestraSingleInstance::kName, 0u);

    ServerTrace::Print(0x104, u"Kestra::Main - start ...");
    TQuorCommunicationServer::TEnvironment env;
    env.Arguments = arguments;
    env.Mode = mode;
    env.ReleaseInstance = [&instance] { instance.Release(); };
    env.ServerVersion = ProgramVersion();
    if (adjust)
        adjust(env);
    int rc = 0;
    std::unique_ptr<TQuorCommunicationServer> form;
    // SIGTERM and SIGINT end the server as the end of the session does; the form's destruction
    // then stops it in order and releases the instance. Kept to the end, so that a signal during
    // the stop is only noted.
    bool endRequested = false;
    platform::TerminationSignals termination([&form, &endRequested](int) {
        endRequested = true;
        // A question shown now would hold the end: it is cancelled first.
        Quorinfo_ns::EndModalDialogs();
        if (form)
            form->EndSession(true);
    });
    // An exception out of the window's making or out of the message loop is shown; the window then
    // goes in order and the instance is released, as at a normal end.
    const auto run = [&] {
        form = std::make_unique<TQuorCommunicationServer>(env);
        form->CheckIntegrity();
        // Started by hand: the window shows; started for automation only the tray icon.
        if (showMain)
            form->show();
        // A signal served by a loop of the start has asked for the end already: the main loop would
        // never be told.
        if (!endRequested)
            rc = app.exec();
        if (auto *own = dynamic_cast<TKestraApplication *>(&app))
            if (const std::exception_ptr error = own->TakeUnhandled())
                std::rethrow_exception(error);
    };
    if (!RunShowingExceptions(run))
        rc = KestraExitCode();
    RunShowingExceptions([&form] { form.reset(); });
    ServerTrace::Print(0x104, u"Kestra::Main - done.");
    instance.Release();
    return rc;
}
