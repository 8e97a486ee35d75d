#pragma once
// A seed-database project with two network devices under their own numbers ("Studio" 9 and
// "Remote" 10) and the project's device-link list; links made as the links editor fills them in.
#include "ControllerViewFixture.h"

#include "AudioID.h"
#include "DeviceLink.h"
#include "DeviceLinks.h"
#include "GlobalData.h"
#include "IOChannel.h"
#include "IOUnit.h"
#include "KRProject.h"
#include "NetDevice.h"

#include <QString>

#include <memory>

namespace krlogictest {

class DeviceLinksFixture : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture<>::SetUp();
        studio = AddNumberedDevice(9, QStringLiteral("Studio"));
        remote = AddNumberedDevice(10, QStringLiteral("Remote"));
        ASSERT_TRUE(studio && remote);
        links = dynamic_cast<Krd_ns::TDeviceLinks*>(active->GetGlobalData()->GetDeviceLinks());
        ASSERT_NE(links, nullptr);
    }

    static Krd_ns::TIOChannel* FirstChannel(Krd_ns::TIOUnit* unit, bool output)
    {
        Krd_ns::TIOUnit::TChannelFilter filter;
        filter.set(output ? Krd_ns::TIOUnit::cfOutputs : Krd_ns::TIOUnit::cfInputs);
        return unit->GetListedChannel(0, filter);
    }
    // A link as an editor fills it in before it is handed to the list; values of 0 leave an end
    // unassigned.
    std::unique_ptr<Krd_ns::TDeviceLink> Template(quint32 source, quint32 target,
                                                  qint32 type = Krd_ns::TDeviceLink::MADILink)
    {
        auto link =
            std::unique_ptr<Krd_ns::TDeviceLink>(dynamic_cast<Krd_ns::TDeviceLink*>(links->NewElement()));
        if (!link)
            return nullptr;
        Krd_ns::TAudioID from(active, source);
        Krd_ns::TAudioID to(active, target);
        link->SetPropObject(QStringLiteral("Source"), &from);
        link->SetPropObject(QStringLiteral("Target"), &to);
        link->SetLinkType(type);
        return link;
    }

    Krd_ns::TNetDevice* studio = nullptr;
    Krd_ns::TNetDevice* remote = nullptr;
    Krd_ns::TDeviceLinks* links = nullptr;
};

} // namespace krlogictest
