#pragma once
// The registered type definition of the logic address providers: the
// construction parameters of a provider that the class broker creates.
#include "BaseQuorDataTypeDef.h"

namespace Krd_ns {

class TQuorLogicProviderIDDef : public Bo_ns::TBaseQuorDataTypeDef
{
public:
    // {4A0B62E4-DCCE-4799-B44F-6D92B62800F6}
    static constexpr Bo_ns::TQuorClassID ValueClassID{0x4A0B62E4, 0xDCCE, 0x4799, 0xB4, 0x4F, 0x6D,
                                                      0x92,       0xB6,   0x28,   0x00, 0xF6};
    static constexpr quint32 TypeCode = 29;

    // DeviceDomain: not 0 stores the domain of the owner's device, 0 the project's.
    TQuorLogicProviderIDDef(quint32 deviceDomain, quint8 kind, quint16 count, quint8 registered)
        : TBaseQuorDataTypeDef(&ValueClassID, TypeCode), DeviceDomain(deviceDomain), Kind(kind), Count(count),
          Registered(registered)
    {
    }
    const quint32 DeviceDomain;
    const quint8 Kind;
    // A provider made from the definition has no external base word and offset 0.
    const quint16* const ExternalBase = nullptr;
    const quint16 Offset = 0;
    const quint16 Count;
    const quint8 Registered;
};

} // namespace Krd_ns
