// The device's listing of a unit's ports that carry a resource, with their remote ends.
#include "BaseDevice.h"
#include "IOUnit.h"
#include "IOUnitPortConnect.h"

#include "IHWInfoDB.h"
#include "ListObject.h"

namespace Krd_ns {

using namespace Bo_ns;

int TBaseDevice::GetUnitPorts(IIOUnit* unit, quint32 filter, const QString& name, const QString& resource,
                              TObjectsList* list)
{
    auto* own = dynamic_cast<TIOUnit*>(unit);
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = own ? own->GetPartInfo() : nullptr;
    if (!db || !part)
        return 0;
    TObjectsList interfaces(nullptr, QStringLiteral("BDGetUnitPtsIFList"));
    db->ListInterfaces(part, own->GetModeBits(), resource, &interfaces, nullptr);
    constexpr quint32 Connected = 1;
    constexpr quint32 Free = 2;
    int count = 0;
    for (const TListObject& entry : interfaces) {
        if (entry.GetValue() <= 0 || entry.GetValue() > 0xFFFF)
            continue;
        const quint32 port = quint32(entry.GetValue());
        quint32 remote = 0;
        if (filter & (Connected | Free)) {
            TIOUnitPortConnect* connection = own->GetConnection(port);
            if (!connection) {
                // A port the part maps onto a child is connected where the child is.
                quint32 mappedPort = port;
                TIOUnit* mapped = TIOUnit::ResolveMappedPort(own, mappedPort);
                connection = mapped && mapped != own ? mapped->GetConnection(mappedPort) : nullptr;
            }
            if (!(filter & (connection ? Connected : Free)))
                continue;
            if (connection)
                remote = connection->GetRemoteIdent().GetUnitItem();
        }
        if (!name.isEmpty() && own->GetInterfaceName(port) != name)
            continue;
        if (list)
            list->Add(TListObject(qint32(port), QString(), remote));
        ++count;
    }
    return count;
}

} // namespace Krd_ns
