#pragma once
// The device-selection dialog as the client component drives it. The forms are widgets and live
// in the GUI library, which installs their factory; the component itself never links widgets.

#include <functional>
#include <memory>

class QString;
class TQuorCommunicationClient;

namespace Kestralib_ns {
class TDeviceAddr;
}

// Modal results of the dialog.
inline constexpr int kModalNone = 0;
inline constexpr int kModalOk = 1;
inline constexpr int kModalCancel = 2;
inline constexpr int kModalNo = 7;

class IQuorConnectionDialog
{
public:
    virtual ~IQuorConnectionDialog() = default;
    virtual void SetCaption(const QString &caption) = 0;
    // Preselects the address; false when the form has no such choice.
    virtual bool SetDeviceAddress(const Kestralib_ns::TDeviceAddr &address) = 0;
    // Reads the user's choice; false when nothing is chosen.
    virtual bool GetDeviceAddress(Kestralib_ns::TDeviceAddr &address) = 0;
    // Shows the form modally and answers its modal result.
    virtual int Execute() = 0;
};

// Makes the dialog of the client's device generation; null when none can be made.
using TQuorConnectionDialogFactory = std::function<std::unique_ptr<IQuorConnectionDialog>(TQuorCommunicationClient &)>;

// The GUI library installs its forms here; an empty factory removes them.
void SetConnectionDialogFactory(TQuorConnectionDialogFactory factory);

// Lets the user choose the device (and, when allowed, the server): preselects `address`, or the
// last chosen device when that finds nothing and `useLast` is set; on OK the choice lands in
// `address` and in the client's FDeviceAddress. Answers the modal result: 7 when there is no
// server, 0 when no dialog could be made.
int ShowConnectionDialog(TQuorCommunicationClient &client, Kestralib_ns::TDeviceAddr &address, bool useLast);
