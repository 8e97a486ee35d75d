#pragma once
// The registered type definition of the pot references: the value class, the
// set of accepted pot kinds and the converter of data older than 8.0.0.
#include "BaseQuorDataTypeDef.h"

namespace Bo_ns {
class TItemIDConverter;
}

namespace Krd_ns {

class TQuorPotIDDef : public Bo_ns::TBaseQuorDataTypeDef
{
public:
    // {4138F25F-7C80-4321-87EA-F801CCA59C0C}
    static constexpr Bo_ns::TQuorClassID ValueClassID{0x4138F25F, 0x7C80, 0x4321, 0x87, 0xEA,
                                                      0xF8,       0x01,   0xCC,   0xA5, 0x9C, 0x0C};
    static constexpr quint32 TypeCode = 29;

    // Bit n of the set: pot kind n (0 to 25) is accepted.
    TQuorPotIDDef(quint32 kinds, Bo_ns::TItemIDConverter* converter)
        : TBaseQuorDataTypeDef(&ValueClassID, TypeCode), Kinds(kinds), Converter(converter)
    {
    }
    const quint32 Kinds;
    Bo_ns::TItemIDConverter* const Converter;
};

} // namespace Krd_ns
