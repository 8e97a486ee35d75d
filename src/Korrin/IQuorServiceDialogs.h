#pragma once
// The dialogs service as its users see it: found through the application
// object by its component id (component "QuorSvcDialogs"). Main thread only.
#include <QFileDialog>
#include <QString>

#include <cstdint>

namespace Quorapp {
class IQuorAppService;
}

namespace Quorsvc_dialogs {

class IQuorServiceDialogs
{
public:
    virtual Quorapp::IQuorAppService* AsAppService() = 0;
    // Lets the user pick a file to open. On confirmation fileName becomes the chosen file and
    // the result is true; on cancel it is left as it was.
    virtual bool ShowOpenDialog(QString& fileName, const QString& filter, QFileDialog::Options options,
                                const QString& title, int32_t filterIndex) = 0;

protected:
    ~IQuorServiceDialogs() = default;
};

} // namespace Quorsvc_dialogs
