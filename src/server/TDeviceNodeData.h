#pragma once
// One row of the main window's device list: the device's address and type and
// the fourteen column texts, copied at the refresh so that the list shows a
// snapshot of it.
#include "DeviceAddr.h"
#include "TShortDevInfo.h"

#include <QString>

#include <array>
#include <cstdint>

struct TDeviceNodeData
{
    static constexpr int kColumnCount = 14;
    static constexpr int kAddressColumn = 8;

    Kestralib_ns::TDeviceAddr Addr;
    std::uint32_t DeviceType = 0;
    std::array<QString, kColumnCount> Texts;

    // The node of a device-list record.
    static TDeviceNodeData FromRecord(const TShortDevInfo &record);
};
