/*
 * Holds a device address, fills it from a received broadcast, streams it, compares it with others
 * and renders it as text. The stored connection kind says how the address was learned, while the
 * connection type is worked out from that kind and, for broadcasts, from the serial number. The
 * serial number is the low 24 bits of MAC, and a small value there doubles as a COM port number.
 * Comparison and display therefore depend on the kind, MAC and COMPort staying consistent, which
 * SetCOMPort looks after.
 */
#include "DeviceAddr.h"

#include "UDPMsgV6.h"

#include "BlockFilter.h"

#include "StringUtils.h"

namespace Kestralib_ns {

using namespace Bo_ns;

namespace {
constexpr quint16 kNameLength = 10;
constexpr quint16 kServerLength = 50;
constexpr quint16 kClientLength = 3;
const QString kUnknownClient = QStringLiteral("UKN");
} // namespace

TDeviceAddr::TDeviceAddr() : TDeviceAddr(nullptr) {}

TDeviceAddr::TDeviceAddr(IBlockObject *parent, quint32 id, bool marked, quint32 options)
    : TBlockObject(parent, id, marked, options), Name(this, kNameLength, QString(), vsoFixedSize),
      Server(this, kServerLength, QString()), Client(this, kClientLength, kUnknownClient, vsoFixedSize)
{
}

TDeviceAddr::TDeviceAddr(TUDPMsgV6 &message, const QString &client) : TDeviceAddr(nullptr)
{
    // The client tag is set before the device check, so an address without a device record still
    // carries it.
    Client.SetText(client);
    const IBCDevice *device = message.GetBCDevice();
    if (!device)
        return;
    // The first case that fits wins: a full broadcast identity, then a sender IP, then a serial
    // number small enough to be a COM port. When none fits, the kind stays qckNone but the
    // firmware version is still taken.
    if (device->GetPID() != 0 && device->GetDID() != 0) {
        ConnectionKind = qckBroadcast;
        ProjectID = device->GetPID();
        DeviceID = device->GetDID();
        MAC = device->GetMAC();
        IP = message.GetFromIP();
    } else if (message.GetFromIP() != 0) {
        ConnectionKind = qckFixedIP;
        IP = message.GetFromIP();
        MAC = device->GetMAC();
    } else if (device->GetSerialNumber() < 255) {
        ConnectionKind = qckCOMPort;
        // Serial number 3 gives COMPort 3 and, through SetCOMPort, MAC 3.
        SetCOMPort(uint8_t(device->GetSerialNumber()));
    }
    FirmwareVersion = device->GetFirmwareVersion();
}

// The strings are built anew with this object as their parent and only their text is taken over,
// so the copy does not refer to the source's members.
TDeviceAddr::TDeviceAddr(const TDeviceAddr &other)
    : TBlockObject(other), Name(this, kNameLength, QString(), vsoFixedSize), Server(this, kServerLength, QString()),
      Client(this, kClientLength, kUnknownClient, vsoFixedSize)
{
    CopyValues(other);
}

TDeviceAddr &TDeviceAddr::operator=(const TDeviceAddr &other)
{
    if (this != &other) {
        TBlockObject::operator=(other);
        CopyValues(other);
    }
    return *this;
}

// Shared by the copy constructor and assignment. A new field has to be added here as well as to
// DoIOObject if it is to be both copied and streamed.
void TDeviceAddr::CopyValues(const TDeviceAddr &other)
{
    ConnectionKind = other.ConnectionKind;
    IP = other.IP;
    MAC = other.MAC;
    ProjectID = other.ProjectID;
    DeviceID = other.DeviceID;
    Name.SetText(other.Name.CopyText());
    Server.SetText(other.Server.CopyText());
    Client.SetText(other.Client.CopyText());
    FirmwareVersion = other.FirmwareVersion;
    PresetConnectionType = other.PresetConnectionType;
    COMPort = other.COMPort;
}

qint16 TDeviceAddr::DoIOObject(TBlockFilter *filter)
{
    // The same calls serve reading and writing, so their order is the stream's layout; moving one
    // changes what existing streams mean.
    filter->DoIOUInt32(u"IP", IP);
    filter->DoIOUInt32(u"MAC", MAC);
    filter->DoIOUInt32(u"PID", ProjectID);
    filter->DoIOUInt32(u"DID", DeviceID);
    filter->DoIOValue(u"Name", &Name);
    filter->DoIOInt32(u"CK", ConnectionKind);
    filter->DoIOUInt8(u"COMPort", COMPort);
    filter->DoIOValue(u"Server", &Server);
    filter->DoIOValue(u"Client", &Client);
    return filter->DoIOUInt32(u"FirmwareVersion", FirmwareVersion);
}

bool TDeviceAddr::FromVariant(QVariant &variant)
{
    // Anything but a byte array is refused, and the variant is emptied in that case too.
    if (variant.metaType().id() != QMetaType::QByteArray) {
        variant.clear();
        return false;
    }
    return TBlockObject::FromVariant(variant, nullptr);
}

bool TDeviceAddr::ToVariant(QVariant &variant)
{
    return TBlockObject::ToVariant(variant, nullptr);
}

TConnectionType TDeviceAddr::GetConnectionType() const
{
    switch (ConnectionKind) {
    case qckBroadcast: {
        const uint32_t serial = GetSerialNumber();
        // For a broadcast the serial number decides: 256 and up means TCP, 1 to 255 means COM, and
        // 0 tells nothing, so the preset type is used.
        if (serial > 255)
            return qctTCP;
        if (serial == 0)
            return PresetConnectionType;
        return qctCOM;
    }
    case qckFixedIP:
        return qctTCP;
    case qckCOMPort:
        return qctCOM;
    default:
        return qctUnknown;
    }
}

QString TDeviceAddr::ConnectionType2String() const
{
    switch (GetConnectionType()) {
    case qctCOM: return QStringLiteral("COM");
    case qctTCP: return QStringLiteral("TCP");
    case qctUSB: return QStringLiteral("USB");
    default: return QStringLiteral("???");
    }
}

QString TDeviceAddr::GetConnectionTarget() const
{
    switch (GetConnectionType()) {
    case qctCOM: return QString::number(GetCOMPort());
    case qctTCP: return IPToStr(IP);
    case qctUSB: return QStringLiteral("USB");
    default: return QString();
    }
}

uint32_t TDeviceAddr::GetCOMPort() const
{
    const uint32_t serial = GetSerialNumber();
    // Serial number 7 gives port 7; serial number 300 cannot be a port, so the stored COMPort is
    // returned.
    return serial < 255 ? serial : COMPort;
}

void TDeviceAddr::SetCOMPort(uint8_t port)
{
    COMPort = port;
    // Port 7 replaces the whole MAC word, high byte included, while port 255 changes COMPort alone
    // and leaves the serial number as it was.
    if (port != kNoCOMPort)
        MAC = port;
}

bool TDeviceAddr::IsSameAddress(const TDeviceAddr &a, const TDeviceAddr &b)
{
    if (a.GetConnectionType() != b.GetConnectionType())
        return false;
    // The kind of b picks the rule, so swapping the arguments can change the answer when the kinds
    // differ.
    switch (b.ConnectionKind) {
    case qckBroadcast:
        if (a.GetSerialNumber() != 0 && a.GetSerialNumber() == b.GetSerialNumber())
            return true;
        // Testing only a for the shared ids is enough, because both ids are already known to equal
        // those of b.
        return a.DeviceID == b.DeviceID && a.ProjectID == b.ProjectID && a.DeviceID != kSharedDeviceID &&
               a.ProjectID != kSharedProjectID;
    case qckFixedIP:
        return a.IP == b.IP;
    case qckCOMPort:
        // The second test lets an address known only by its serial number match a port: serial
        // number 3 with COMPort 0 matches an address on COMPort 3.
        return a.COMPort == b.COMPort || (a.GetSerialNumber() < 255 && a.GetSerialNumber() == b.COMPort);
    default:
        return false;
    }
}

bool TDeviceAddr::IsSameDevice(const TDeviceAddr &a, const TDeviceAddr &b)
{
    // A nonzero serial number in a settles the question alone, even if the project and device ids
    // agree. The ids count only when a has none, and then both must be nonzero.
    if (a.GetSerialNumber() != 0)
        return b.GetSerialNumber() == a.GetSerialNumber();
    return a.DeviceID != 0 && a.ProjectID != 0 && a.DeviceID == b.DeviceID && a.ProjectID == b.ProjectID;
}

namespace {

// The project id's characters, high byte first, up to the first zero byte.
QString ProjectText(uint32_t project)
{
    QString text;
    // A zero byte ends the text: 0x41420000 gives "AB".
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char16_t c = char16_t((project >> shift) & 0xFF);
        if (c == 0)
            break;
        text.append(QChar(c));
    }
    return text;
}

} // namespace

QString DeviceAddr2String(const TDeviceAddr &address)
{
    const uint32_t serial = address.GetSerialNumber();
    // Chosen by the stored kind, not by the derived connection type, so a broadcast address on a
    // COM port is still logged as a broadcast.
    switch (address.ConnectionKind) {
    case qckNone:
        return QString::asprintf("None SN: 0x%08x IP: ", serial) + IPToStr(address.IP) +
               QString::asprintf(" Port %d", int(address.COMPort));
    case qckBroadcast:
        return QStringLiteral("BC - Project: ") + ProjectText(address.ProjectID) +
               QString::asprintf(" Device: %08X IP: ", address.DeviceID) + IPToStr(address.IP) +
               QString::asprintf(" SN: 0x%08x", serial);
    case qckFixedIP:
        return QStringLiteral("Fixed IP Address: ") + IPToStr(address.IP) + QString::asprintf(" SN: 0x%08x", serial);
    case qckCOMPort:
        return QString::asprintf("COM port %d", int(address.COMPort));
    case qckUSB:
        return QStringLiteral("USB");
    default:
        return QString();
    }
}

} // namespace Kestralib_ns
