#pragma once
// What the two options forms share: the server they edit the options of, the
// messages they show, and their life as the main window of the options
// process, where the first showing connects to the running server over the
// local channel and closing ends the process with its exit code.
#include <QDialog>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class IQuorCommunicationServer;
class TKestraOptions;

class TKestraOptionsForm : public QDialog
{
    Q_OBJECT

public:
    struct TEnvironment
    {
        // Runs as the main window of the options process ("showoptions").
        bool OptionsProcess = false;
        // The options process's arguments (placing the form). Default: the process's.
        std::optional<QStringList> Arguments;
        // Shows a registered message. Default: the message engine's form.
        std::function<void(std::uint32_t id, std::optional<int> number)> ShowMessage;
        // The application's mode (0: normal, above: expert). Default: the process application's.
        std::function<int()> AppMode;
        // The options process's connection to the running server, null when it cannot be made.
        // Default: the remote server object of the options process.
        std::function<IQuorCommunicationServer *()> ConnectRemote;
        std::function<void()> ReleaseRemote;
    };

    explicit TKestraOptionsForm(TEnvironment environment, QWidget *parent = nullptr);
    ~TKestraOptionsForm() override;

    IQuorCommunicationServer *Server() const { return m_server; }
    TKestraOptions *Options() const { return m_options; }
    bool IsOptionsProcess() const { return m_env.OptionsProcess; }

    // In the options process: places the form by its switches and connects to the running
    // server, once (the first showing runs it).
    void FormActivate();

protected:
    void showEvent(QShowEvent *event) override;
    void ShowMessage(std::uint32_t id, std::optional<int> number = std::nullopt);
    int AppMode() const;
    // Sets the process's exit code (options process only).
    void SetExitCode(int code);
    // The form's own part of the first activation, after the server is attached.
    virtual void Connected() {}
    // Attaches the server the form works on (the form's own SetServer).
    virtual void AttachServer(IQuorCommunicationServer *server) = 0;

    TEnvironment m_env;
    IQuorCommunicationServer *m_server = nullptr;
    TKestraOptions *m_options = nullptr;

private:
    bool m_remoteMade = false;
};

// Reads "-wnd:", "-posx:", "-posy:" and "-initload:", logs them and moves the form to the given
// position keeping its size; with no form nothing happens. The window of "-wnd:" belongs to
// another process and cannot parent the form here: it is logged only.
void ReadParamsKestraOptions(QWidget *form, const QStringList &arguments);
