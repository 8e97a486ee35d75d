#include "TDeviceNodeData.h"

#include <QStringList>

namespace {

// The project id's four characters, high byte first.
QString ProjectText(std::uint32_t pid)
{
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += QChar(char16_t((pid >> shift) & 0xFF ? (pid >> shift) & 0xFF : u' '));
    return text;
}

// The pool's client names ("KR5; UKN; ") as a list: separated, without a separator after the last.
QString ApplicationsText(const QString &clients)
{
    QStringList names = clients.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &name : names)
        name = name.trimmed();
    names.removeAll(QString());
    return names.join(QStringLiteral("; "));
}

} // namespace

TDeviceNodeData TDeviceNodeData::FromRecord(const TShortDevInfo &record)
{
    TDeviceNodeData node;
    node.Addr = record.Addr;
    node.DeviceType = record.DeviceType;
    node.Texts = {ProjectText(record.Addr.ProjectID),
                  record.HardwareName,
                  record.DeviceName,
                  record.MACText,
                  record.TypeName,
                  record.FirmwareText,
                  // Listed from the device's own broadcast, not one the server stands in for.
                  record.Kept ? QStringLiteral("No") : QStringLiteral("Yes"),
                  record.ConnTypeText,
                  record.PoolName,
                  ApplicationsText(record.ClientsText),
                  record.LogStateText,
                  record.LogLevel ? QString::number(record.LogLevel) : QString(),
                  record.RateText,
                  record.DelayMs < 0 ? QString() : QString::number(record.DelayMs) + QStringLiteral(" ms")};
    return node;
}
