#pragma once
// One row of the main window's device list: a device whose broadcast is
// listed, with the state of one pool that serves it (or of none).
#include "DeviceAddr.h"

#include <QString>

#include <cstdint>

struct TShortDevInfo
{
    bool HighRate = false; // more than 50 datagrams a second since the previous list
    bool Kept = false;     // from a broadcast the server made itself
    std::uint32_t SerialNumber = 0;
    Kestralib_ns::TDeviceAddr Addr;
    std::uint8_t ExtraFlag = 0;
    std::uint32_t DeviceType = 0;
    QString HardwareName;
    QString DeviceName;
    QString MACText;
    QString TypeName;
    QString FirmwareText;
    QString ConnTypeText;
    QString PoolName;
    QString ClientsText;
    QString LogStateText;
    QString RateText;
    std::int32_t LogLevel = 0;
    std::int32_t DelayMs = -1; // the device's answer delay; negative while unknown
    std::int32_t ConnState = -1;
};
