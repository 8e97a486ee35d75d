/*
 * Fills the callbacks the caller left empty and takes a dialog through activation. Showing the
 * form runs FormActivate, which places the window, passes the connected server to the subclass
 * through AttachServer and then calls Connected. One flag, m_remoteMade, lets this happen once and
 * tells the destructor whether to release the remote.
 */
#include "TKestraOptionsForm.h"

#include "KestraMain.h"
#include "KestraRemoteParams.h"
#include "QuorAppExports.h"
#include "ServerTrace.h"
#include "TKestraRemote.h"

void ReadParamsKestraOptions(QWidget *form, const QStringList &arguments)
{
    if (!form)
        return;
    const KestraRemote::TParams params = KestraRemote::ReadParams(arguments);
    ServerTrace::Print(0x104, u"ReadParamsKestraOptions - wnd(0x%08x) posx(%i) posy(%i) initload(%u)",
                       std::uint32_t(params.ParentWindow), params.Left, params.Top, unsigned(params.InitialLoad));
    form->move(params.Left, params.Top);
}

TKestraOptionsForm::TKestraOptionsForm(TEnvironment environment, QWidget *parent)
    : QDialog(parent), m_env(std::move(environment))
{
    if (!m_env.ShowMessage)
        m_env.ShowMessage = [](std::uint32_t id, std::optional<int> number) {
            if (number)
                ServerTrace::Engine().ShowMessageById(id, QStringLiteral("O"), *number);
            else
                ServerTrace::Engine().ShowMessageById(id, QStringLiteral("O"));
        };
    if (!m_env.ConnectRemote)
        m_env.ConnectRemote = []() -> IQuorCommunicationServer * { return KestraRemote_Init() ? RemoteServer : nullptr; };
    if (!m_env.ReleaseRemote)
        m_env.ReleaseRemote = [] { KestraRemote_Exit(); };
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

// Goes by the attempt, not its success: a form whose ConnectRemote returned null still calls
// ReleaseRemote, while one that was not activated releases nothing.
TKestraOptionsForm::~TKestraOptionsForm()
{
    if (m_remoteMade)
        m_env.ReleaseRemote();
}

void TKestraOptionsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TKestraOptionsForm::FormActivate()
{
    if (!m_env.OptionsProcess || m_remoteMade)
        return;
    // Set before connecting, so a showing that arrives during ConnectRemote returns early and a
    // failed connection is not tried again on the next show.
    m_remoteMade = true;
    ReadParamsKestraOptions(this, m_env.Arguments ? *m_env.Arguments : KestraRemote::ProcessArguments());
    if (IQuorCommunicationServer *server = m_env.ConnectRemote())
        AttachServer(server);
    // Runs even when ConnectRemote gave null, so an override must cope with a null m_server.
    Connected();
}

void TKestraOptionsForm::ShowMessage(std::uint32_t id, std::optional<int> number)
{
    m_env.ShowMessage(id, number);
}

int TKestraOptionsForm::AppMode() const
{
    if (m_env.AppMode)
        return m_env.AppMode();
    Quorapp::IQuorApp *app = GetProcessQuorApp();
    return app ? app->GetQuorMode() : 0;
}

void TKestraOptionsForm::SetExitCode(int code)
{
    if (m_env.OptionsProcess)
        KestraExitCode() = code;
}
