#pragma once
// One item of a device's item list: a registered logic source or pot of the
// device, or a pot of the project. Main thread only.
#include <QString>
#include <QtGlobal>

namespace Bo_ns {
class IQuorEditObject;
}

namespace Krd_ns {

class IIOUnit;

class IDeviceItem
{
public:
    virtual bool IsPresent() = 0;
    virtual quint32 GetKind() = 0;
    virtual quint32 GetValue() = 0;
    virtual quint16 GetNumber() = 0;
    virtual QString GetName() = 0;
    virtual Bo_ns::IQuorEditObject* GetEditObject() = 0;
    // The IO unit the item belongs to, or null.
    virtual IIOUnit* GetUnit() = 0;

protected:
    ~IDeviceItem() = default;
};

} // namespace Krd_ns
