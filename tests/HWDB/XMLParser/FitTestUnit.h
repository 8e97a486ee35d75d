#pragma once
// A unit of a device as the fitter sees it, for the tests and the benchmark.
#include "HWInfoObject.h"
#include "IHWConfigPart.h"
#include "IUnitPortManager.h"

#include <map>

namespace hwtest {

using namespace Hwinfo_ns;

// A unit of the project: type, active function blocks, core distance,
// demands, host and port texts as a test sets them.
class TFitUnit : public THWInfo, public IHWConfigPart, public IUnitPortManager
{
public:
    TFitUnit(quint32 id, qint32 type, const QString& text) : THWInfo(nullptr, id), type(type), text(text) {}

    qint32 GetConst(const QString&, quint32) override { return HWUndefined; }
    QString GetDisplayText() override { return text; }
    QString GetPortText(qint32 port) override
    {
        const auto found = ports.find(port);
        return found == ports.end() ? QString() : found->second;
    }
    quint32 GetHostUnitID() override { return host; }
    qint32 GetCoreDistance() override { return distance; }
    qint32 GetDemand(bool output) override { return output ? demandOut : demandIn; }

    QString GetInterfaceText(quint32) override { return QString(); }
    QString GetInterfacePeerText(quint32) override { return QString(); }
    bool HasGaps() override { return false; }
    qint32 GetConstant(const QString&) override { return HWUndefined; }
    qint32 GetTypeID() override { return type; }
    quint32 GetModeBits() override { return blocks; }
    quint32 GetModeID() override { return 0; }
    quint32 GetPortByName(const QString&) override { return 0; }
    Bo_ns::IBlockObject* GetBlockObject() override { return this; }
    IHWInterface* TranslateInterface(IHWInterface* port) override { return port; }
    IUnitPortManager* GetConnectedPortManager(quint32) override { return nullptr; }
    int ListInterfacesOfType(const QString&, Bo_ns::TObjectsList*, quint32) override { return 0; }
    quint32 GetDeviceValue() override { return 0; }

    qint32 type;
    QString text;
    quint32 blocks = 1;
    qint32 distance = 0;
    qint32 demandIn = 0;
    qint32 demandOut = 0;
    quint32 host = 0;
    std::map<qint32, QString> ports;
};

} // namespace hwtest
