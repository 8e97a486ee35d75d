/*
 * Fills a device record in one of two ways and gives it out as text. DoIOObject passes the stored
 * values through a block filter, and AssignV5Info takes them from fixed offsets of an older
 * payload. Both fill the same members, so the getters work alike for either source.
 */
#include "BCDevice.h"

#include "KestraLibForm.h"
#include "UDPMsg.h"

#include "BlockFilter.h"
#include "Windows1252.h"

#include <QtEndian>

#include <algorithm>

namespace Kestralib_ns {

using namespace Bo_ns;

namespace {
constexpr quint16 kNameLength = 10;

const char16_t *ModulesElemName()
{
    return KestraLibForm() == TKestraLibForm::Server ? u"BCMods_of_BCDev" : u"Vector";
}

QString Name10(const uint8_t *chars)
{
    // The name ends at the first zero byte, or after kV5NameLength bytes if there is none, so a
    // name of full length needs no terminator.
    const size_t length = std::find(chars, chars + kV5NameLength, uint8_t(0)) - chars;
    return platform::Windows1252::toUnicode(
        QByteArrayView(reinterpret_cast<const char *>(chars), qsizetype(length)));
}
} // namespace

TBCDevice::TBCDevice(IBlockObject *parent)
    : TBlockObject(parent), HardwareName(this, kNameLength, QString(), vsoFixedSize),
      DeviceName(this, kNameLength, QString(), vsoFixedSize), Modules(this, 0, ModulesElemName(), 0)
{
}

qint16 TBCDevice::DoIOObject(TBlockFilter *filter)
{
    TBlockFilter *values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    // Reading and writing share these calls, so their order and widths are the stored format.
    values->DoIOUInt32(u"MAC", MAC);
    values->DoIOUInt8(u"DID", DID);
    values->DoIOUInt32(u"PID", PID);
    values->DoIOUInt32(u"TS", TS);
    values->DoIOValue(u"HardwareName", &HardwareName);
    values->DoIOValue(u"DeviceName", &DeviceName);
    values->DoIOUInt32(u"FirmwareVersion", FirmwareVersion);
    values->DoIOUInt8(u"DeviceType", DeviceType);
    EndIOBlock(values);
    // Done once the block is closed, so after a read 0x02041B00 is seen as 0x05630000.
    if (FirmwareVersion == kOldV6FirmwareVersion)
        FirmwareVersion = kV6FirmwareVersion;
    return state;
}

void TBCDevice::AssignV5Info(const uint8_t *payload)
{
    // No length is passed in, so the caller must supply the full payload.
    InitValues();
    MAC = qFromLittleEndian<uint32_t>(payload + kV5SerialOffset);
    // Only the low byte of the 32-bit field is kept: 0x00000105 gives 5.
    DID = uint8_t(qFromLittleEndian<uint32_t>(payload + kV5DeviceOffset) & 0xFF);
    PID = qFromLittleEndian<uint32_t>(payload + kV5ProjectOffset);
    TS = qFromLittleEndian<uint32_t>(payload + kV5TSOffset);
    DeviceName.SetText(Name10(payload + kV5NameOffset));
    FirmwareVersion = 0;
    DeviceType = kBCDeviceTypeV5;
}

QString TBCDevice::GetPIDText() const
{
    return FourCC2String(PID);
}

QString TBCDevice::GetHardwareName() const
{
    return HardwareName.CopyText();
}

QString TBCDevice::GetDeviceName() const
{
    return DeviceName.CopyText();
}

QString TBCDevice::GetDisplayName() const
{
    const QString hardware = GetHardwareName();
    return hardware.isEmpty() ? GetDeviceName() : hardware;
}

QString TBCDevice::ToString() const
{
    // The serial number is the low 24 bits of MAC, so 0x12345678 is shown as 00345678.
    return GetDeviceTypeName() + QLatin1Char('(') + GetDisplayName() + QStringLiteral(") DID(") +
           QString::number(DID) + QStringLiteral(") PID(") + GetPIDText() +
           QString::asprintf(") MAC(%08x)", GetSerialNumber());
}

} // namespace Kestralib_ns
