#pragma once
// The registered type definition of the pot address providers: the
// construction parameters of a provider that the class broker creates.
#include "BaseQuorDataTypeDef.h"

namespace Krd_ns {

class TQuorPotProviderIDDef : public Bo_ns::TBaseQuorDataTypeDef
{
public:
    // {453C25B1-D049-4AC5-B4BD-DAB3273467F4}
    static constexpr Bo_ns::TQuorClassID ValueClassID{0x453C25B1, 0xD049, 0x4AC5, 0xB4, 0xBD, 0xDA,
                                                      0xB3,       0x27,   0x34,   0x67, 0xF4};
    static constexpr quint32 TypeCode = 29;

    // DeviceDomain: not 0 stores the domain of the owner's device, 0 the project's.
    TQuorPotProviderIDDef(quint32 deviceDomain, quint32 kind)
        : TBaseQuorDataTypeDef(&ValueClassID, TypeCode), DeviceDomain(deviceDomain), Kind(kind)
    {
    }
    const quint32 DeviceDomain;
    const quint32 Kind;
};

} // namespace Krd_ns
