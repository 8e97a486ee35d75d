#pragma once
// A unit as interfaces and their rules see it: what is connected at each
// port, its constants, type, mode bits, device key and gaps.
#include "IUnitPortManager.h"

#include <QString>

#include <map>

namespace hwtest {

class TTestPortUnit final : public Hwinfo_ns::IUnitPortManager
{
public:
    QString GetInterfaceText(quint32 port) override
    {
        const auto found = own.find(port);
        return found == own.end() ? QStringLiteral("$NONE") : found->second;
    }
    QString GetInterfacePeerText(quint32 port) override
    {
        const auto found = peers.find(port);
        return found == peers.end() ? QStringLiteral("$NONE") : found->second;
    }
    bool HasGaps() override { return gaps; }
    qint32 GetConstant(const QString& name) override
    {
        const auto found = consts.find(name);
        return found == consts.end() ? 0x7FFFFFFF : found->second;
    }
    qint32 GetTypeID() override { return type; }
    quint32 GetModeBits() override { return mode; }
    quint32 GetModeID() override { return 0; }
    quint32 GetPortByName(const QString&) override { return 0; }
    Bo_ns::IBlockObject* GetBlockObject() override { return nullptr; }
    Hwinfo_ns::IHWInterface* TranslateInterface(Hwinfo_ns::IHWInterface* port) override
    {
        return mapTo ? mapTo : port;
    }
    IUnitPortManager* GetConnectedPortManager(quint32) override { return nullptr; }
    int ListInterfacesOfType(const QString&, Bo_ns::TObjectsList*, quint32) override { return 0; }
    quint32 GetDeviceValue() override { return device; }

    std::map<quint32, QString> own;
    std::map<quint32, QString> peers;
    std::map<QString, qint32> consts;
    qint32 type = 0;
    quint32 mode = 0;
    quint32 device = 0;
    bool gaps = false;
    Hwinfo_ns::IHWInterface* mapTo = nullptr;
};

} // namespace hwtest
