#pragma once
// The address of a device: by its broadcast identity (project and device id,
// or serial number), a fixed IP address, a COM port or USB. A block object, so
// its automation form is its block stream.

#include "BVarString2.h"
#include "BlockObject.h"

#include <QString>
#include <QVariant>

#include <cstdint>

namespace Kestralib_ns {

class TUDPMsgV6;

enum TQuorConnectionKind : int32_t {
    qckNone = 0,
    qckBroadcast = 1,
    qckFixedIP = 2,
    qckCOMPort = 3,
    qckUSB = 4,
};

enum TConnectionType : uint8_t {
    qctUnknown = 0,
    qctCOM = 1,
    qctTCP = 2,
    qctUDP = 3,
    qctUSB = 4,
};

// Project id 'AE67' and device id 32: broadcast identities that never name one
// device, so addresses by project and device id never match on them.
inline constexpr uint32_t kSharedProjectID = 0x41453637;
inline constexpr uint32_t kSharedDeviceID = 32;
// A COM port byte of 255 is not kept in the serial word.
inline constexpr uint8_t kNoCOMPort = 255;

class TDeviceAddr : public Bo_ns::TBlockObject
{
public:
    TDeviceAddr();
    explicit TDeviceAddr(Bo_ns::IBlockObject *parent, quint32 id = 0, bool marked = false, quint32 options = 0);
    // The address of the device that sent a broadcast, tagged `client`; kind
    // qckNone when the message carries no device record.
    TDeviceAddr(TUDPMsgV6 &message, const QString &client);
    TDeviceAddr(const TDeviceAddr &other);
    TDeviceAddr &operator=(const TDeviceAddr &other);

    qint16 DoIOObject(Bo_ns::TBlockFilter *filter) override;

    // Reads the block stream of a VARIANT byte array; the VARIANT is cleared.
    bool FromVariant(QVariant &variant);
    bool ToVariant(QVariant &variant);

    uint32_t GetSerialNumber() const { return MAC & 0xFFFFFF; }
    TConnectionType GetConnectionType() const;
    // "COM", "TCP", "USB", else "???".
    QString ConnectionType2String() const;
    // The COM port number, the dotted IP, "USB" or empty, by connection type.
    QString GetConnectionTarget() const;
    uint32_t GetCOMPort() const;
    void SetCOMPort(uint8_t port);

    // Whether a names the connection that b names.
    static bool IsSameAddress(const TDeviceAddr &a, const TDeviceAddr &b);
    // Whether a and b name the same device.
    static bool IsSameDevice(const TDeviceAddr &a, const TDeviceAddr &b);

    int32_t ConnectionKind = qckNone;
    uint32_t IP = 0;
    uint32_t MAC = 0; // serial word; its low 24 bits are the serial number
    uint32_t ProjectID = 0;
    uint32_t DeviceID = 0;
    Bo_ns::TBVarString2 Name;
    Bo_ns::TBVarString2 Server;
    Bo_ns::TBVarString2 Client;
    uint32_t FirmwareVersion = 0;
    TConnectionType PresetConnectionType = qctUnknown; // not part of the block
    uint8_t COMPort = 0;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Kestralib_ns::TDeviceAddr"); }

private:
    void CopyValues(const TDeviceAddr &other);
};

// Text of an address for logs.
QString DeviceAddr2String(const TDeviceAddr &address);

} // namespace Kestralib_ns
