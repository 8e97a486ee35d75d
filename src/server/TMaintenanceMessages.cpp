#include "TMaintenanceMessages.h"

#include "ServerTrace.h"

#include <iterator>

namespace {

const Quorinfo_ns::TQuorMessageEntry kMaintenanceMessages[] = {
    {TMaintenanceMessages::kMsgBadAddress, u"IP address in field \"%s\" should be in format \"a.b.c.d\"."},
    {TMaintenanceMessages::kMsgCommunicationFailed, u"Communication with device failed.\n\nCheck the network "
                                                    u"connections,\ntry to restart the application and "
                                                    u"the Quor Communication Server."},
    {TMaintenanceMessages::kMsgCouldNotRead, u"Couldn't read data."},
    {TMaintenanceMessages::kMsgError, u"Error: %s"},
};

} // namespace

void TMaintenanceMessages::Register()
{
    ServerTrace::Engine().RegisterMessages(kMaintenanceMessages, int(std::size(kMaintenanceMessages)));
}

TMaintenanceMessages::TShow TMaintenanceMessages::WithDefaults(TShow show)
{
    if (!show.ById)
        show.ById = [](std::uint32_t id, const QString& letters, const QString& argument) {
            return argument.isNull() ? ServerTrace::Engine().ShowMessageById(id, letters)
                                     : ServerTrace::Engine().ShowMessageById(id, letters, argument);
        };
    if (!show.Text)
        show.Text = [](std::uint32_t id, const QString& text, const QString& letters) {
            return ServerTrace::Engine().ShowMsg(id, text, letters);
        };
    return show;
}
