#pragma once
// The port view of a unit that the interface rules and the fitter use. A
// project IO unit implements it, and so does a part definition, answering as
// a bare unit in its default mode.
#include <QString>

namespace Bo_ns {
class IBlockObject;
class TObjectsList;
} // namespace Bo_ns

namespace Hwinfo_ns {

class IHWInterface;

class IUnitPortManager
{
public:
    virtual QString GetInterfaceText(quint32 port) = 0;
    virtual QString GetInterfacePeerText(quint32 port) = 0;
    virtual bool HasGaps() = 0;
    // The unit's constant of the name; 0x7FFFFFFF when undefined.
    virtual qint32 GetConstant(const QString& name) = 0;
    virtual qint32 GetTypeID() = 0;
    virtual quint32 GetModeBits() = 0;
    virtual quint32 GetModeID() = 0;
    virtual quint32 GetPortByName(const QString& name) = 0;
    virtual Bo_ns::IBlockObject* GetBlockObject() = 0;
    // The interface of the host unit the given one is mapped onto.
    virtual IHWInterface* TranslateInterface(IHWInterface* hwInterface) = 0;
    virtual IUnitPortManager* GetConnectedPortManager(quint32 port) = 0;
    virtual int ListInterfacesOfType(const QString& typeName, Bo_ns::TObjectsList* list, quint32 flags) = 0;
    virtual quint32 GetDeviceValue() = 0;

protected:
    ~IUnitPortManager() = default;
};

} // namespace Hwinfo_ns
