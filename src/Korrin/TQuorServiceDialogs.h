#pragma once
// The dialogs service: offers a file-open dialog to any code of the process.
// Registered last by the program's application object. Main thread only.
#include "IQuorServiceDialogs.h"
#include "TQuorAppServiceBase.h"

#include <functional>
#include <memory>

namespace Quorapp {
class IQuorApp;
}

namespace Quorsvc_dialogs {

class TQuorServiceDialogs : public Quorapp::TQuorAppServiceBase, public IQuorServiceDialogs
{
public:
    static constexpr uint32_t kTraceError = 0x202;

    // How the dialog is run: shows it modally and answers whether the user confirmed. Tests
    // replace it to answer for the user.
    using TDialogRunner = std::function<bool(QFileDialog& dialog)>;

    TQuorServiceDialogs();
    ~TQuorServiceDialogs() override;

    bool Init(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;
    bool Exit(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;

    Quorapp::IQuorAppService* AsAppService() override { return this; }
    bool ShowOpenDialog(QString& fileName, const QString& filter, QFileDialog::Options options,
                        const QString& title, int32_t filterIndex) override;

    void SetDialogRunner(TDialogRunner runner) { m_runner = std::move(runner); }

private:
    TDialogRunner m_runner;
};

// Creates the service (the application is not used); null, with a log line, when that fails.
Quorapp::IQuorAppService* CreateServiceDialogs(Quorapp::IQuorApp* app);
// Deletes a service made by CreateServiceDialogs. A null pointer or a service of another class is
// left alone (true); a failure is logged and answers false.
bool DestroyServiceDialogs(Quorapp::IQuorAppService* service);

} // namespace Quorsvc_dialogs
