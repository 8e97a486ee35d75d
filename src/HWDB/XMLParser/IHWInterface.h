#pragma once
// A connection point of a part definition: its type, parameters, resources
// and the test whether it may connect to another one.
#include <QString>

namespace Bo_ns {
class IBaseObjectVector;
}

namespace Hwinfo_ns {

class IHWInfo;
class IUnitPortManager;

class IHWInterface
{
public:
    virtual IHWInfo* AsHWInfo() = 0;
    // Whether the data set's relations link the two resolved types, in
    // either direction; each side is resolved with its own unit and the
    // other unit as counterpart.
    virtual bool CanConnect(IHWInterface* other, IUnitPortManager* own, IUnitPortManager* otherUnit) = 0;
    // Whether the relation of the own resolved type lists the type (one direction only).
    virtual bool IsCompatibleType(const QString& type, IUnitPortManager* own) = 0;
    // The interface this one stands for: itself when unmapped, null when
    // the mapping target does not exist.
    virtual IHWInterface* GetMappedInterface() = 0;
    virtual QString GetResolvedType(IUnitPortManager* context, IUnitPortManager* counterpart) = 0;
    virtual bool HasResource(const char16_t* name) = 0;
    virtual bool HasResourceID(quint32 key) = 0;
    virtual QString GetFullName() = 0;
    virtual quint32 GetParamCount() = 0;
    // 0 when the index is not below the count.
    virtual quint32 GetParam(quint32 index) = 0;
    virtual Bo_ns::IBaseObjectVector* GetResources() = 0;

protected:
    ~IHWInterface() = default;
};

} // namespace Hwinfo_ns
