#pragma once
// What the device-link ports tree shows: which ports (outputs, inputs a reference port can link
// to), for which device a link is sought, and the project whose device links it reads.
#include <QtGlobal>

namespace Krd_ns {
class IDeviceLinks;
class IKRObject;
class IKRProject;
} // namespace Krd_ns

struct TDeviceLinkPortsTreeData
{
    // Flag bits.
    static constexpr quint32 dlpfShowSources = 2;
    static constexpr quint32 dlpfShowTargets = 4;

    quint32 Flags = 0;
    // The device the link is sought for: it and its ports stay hidden.
    quint32 OwnDevice = 0;
    quint32 RefPortKind = 98;
    // The reference port's link unit, whose output the shown inputs must be able to take.
    Krd_ns::IKRObject* RefObject = nullptr;
    Krd_ns::IDeviceLinks* DeviceLinks = nullptr;
    Krd_ns::IKRProject* Project = nullptr;
};
