#pragma once
// The device record of a device broadcast, as its users read it.

#include "BCDeviceType.h"

#include <QString>

#include <cstdint>

namespace Bo_ns {
class IBlockObject;
}

namespace Kestralib_ns {

class IBCDevice
{
public:
    virtual Bo_ns::IBlockObject *AsBlockObject() = 0;
    virtual uint8_t GetDID() const = 0;
    virtual TBCDeviceType GetDeviceType() const = 0;
    virtual QString GetPIDText() const = 0;
    virtual uint32_t GetPID() const = 0;
    virtual QString GetHardwareName() const = 0;
    virtual QString GetDeviceName() const = 0;
    virtual uint32_t GetMAC() const = 0;
    virtual uint32_t GetSerialNumber() const = 0;
    virtual uint32_t GetTS() const = 0;
    virtual uint32_t GetReceiveTick() const = 0;
    virtual uint32_t GetFirmwareVersion() const = 0;
    virtual void SetReceiveTick(uint32_t tick) = 0;
    // The hardware name when it is not empty, otherwise the device name.
    virtual QString GetDisplayName() const = 0;
    virtual QString GetName() const = 0;
    virtual QString GetDeviceTypeName() const = 0;
    virtual uint8_t GetKeepFlag() const = 0;
    virtual void SetKeepFlag(uint8_t flag) = 0;
    // "%s(%s) DID(%hhu) PID(%s) MAC(%08x)": type name, display name, device id,
    // project id text, serial number.
    virtual QString ToString() const = 0;

protected:
    ~IBCDevice() = default;
};

} // namespace Kestralib_ns
