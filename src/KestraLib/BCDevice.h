#pragma once
// The device record of a device broadcast: identity, names, firmware version,
// device type and modules.

#include "BCModule.h"
#include "IBCDevice.h"

#include "BOVector.h"
#include "BVarString2.h"
#include "BlockObject.h"

#include <cstdint>

namespace Kestralib_ns {

// Firmware version that old devices report for the first newer-generation
// firmware; the record reports it as kV6FirmwareVersion.
inline constexpr uint32_t kOldV6FirmwareVersion = 0x02041B00;
inline constexpr uint32_t kV6FirmwareVersion = 0x05630000;

class TBCDevice : public Bo_ns::TBlockObject, public IBCDevice
{
public:
    explicit TBCDevice(Bo_ns::IBlockObject *parent = nullptr);

    qint16 DoIOObject(Bo_ns::TBlockFilter *filter) override;
    // Fills the record from an older-generation device-info payload in host
    // byte order (160 bytes).
    void AssignV5Info(const uint8_t *payload);

    Bo_ns::IBlockObject *AsBlockObject() override { return this; }
    uint8_t GetDID() const override { return DID; }
    TBCDeviceType GetDeviceType() const override { return DeviceType; }
    QString GetPIDText() const override;
    uint32_t GetPID() const override { return PID; }
    QString GetHardwareName() const override;
    QString GetDeviceName() const override;
    uint32_t GetMAC() const override { return MAC; }
    uint32_t GetSerialNumber() const override { return MAC & 0xFFFFFF; }
    uint32_t GetTS() const override { return TS; }
    uint32_t GetReceiveTick() const override { return ReceiveTick; }
    uint32_t GetFirmwareVersion() const override { return FirmwareVersion; }
    void SetReceiveTick(uint32_t tick) override { ReceiveTick = tick; }
    QString GetDisplayName() const override;
    QString GetName() const override { return GetDeviceName(); }
    QString GetDeviceTypeName() const override { return BCDeviceTypeName(DeviceType); }
    uint8_t GetKeepFlag() const override { return KeepFlag; }
    void SetKeepFlag(uint8_t flag) override { KeepFlag = flag; }
    QString ToString() const override;

    uint32_t MAC = 0;
    uint8_t DID = 0;
    uint32_t PID = 0;
    uint32_t TS = 0;
    Bo_ns::TBVarString2 HardwareName;
    Bo_ns::TBVarString2 DeviceName;
    uint32_t FirmwareVersion = 0;
    TBCDeviceType DeviceType = 0;
    Bo_ns::TBOVector<TBCModule, 0, 0> Modules;
    uint8_t KeepFlag = 0;     // not stored
    uint32_t ReceiveTick = 0; // not stored

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Kestralib_ns::TBCDevice"); }
};

} // namespace Kestralib_ns
