/*
 * Lets the user pick a device through a dialog that an installed factory makes, one new dialog per
 * call, and copies the choice back on OK. The factory is a single process-wide value, so
 * installing another replaces it for all clients.
 */
#include "IQuorConnectionDialog.h"

#include "TQuorCommunicationClient.h"
#include "TQuorFI.h"
#include "TQuorInfoFormatter.h"

namespace {

TQuorConnectionDialogFactory &Factory()
{
    // Built on first use, so a factory can be installed even while other static objects are still
    // being constructed.
    static TQuorConnectionDialogFactory factory;
    return factory;
}

} // namespace

void SetConnectionDialogFactory(TQuorConnectionDialogFactory factory)
{
    Factory() = std::move(factory);
}

int ShowConnectionDialog(TQuorCommunicationClient &client, Kestralib_ns::TDeviceAddr &address, bool useLast)
{
    Quorinfo_ns::TQuorFI trace(u"ShowConnectionDialog");
    if (client.Status() == qcsCOMInitializationFailed)
        return kModalNo;
    std::unique_ptr<IQuorConnectionDialog> dialog = Factory() ? Factory()(client) : nullptr;
    if (!dialog) {
        Quorinfo_ns::QuorInfo().Print(0x2002, u"ShowConnectionDialog - no connection dialog available.");
        return kModalNone;
    }
    if (!client.FDialogCaption.isEmpty())
        dialog->SetCaption(client.FDialogCaption);
    if (!dialog->SetDeviceAddress(address) && useLast)
        dialog->SetDeviceAddress(client.FDeviceAddress);
    const int result = dialog->Execute();
    if (result == kModalOk) {
        dialog->GetDeviceAddress(address);
        client.FDeviceAddress = address;
    }
    return result;
}
