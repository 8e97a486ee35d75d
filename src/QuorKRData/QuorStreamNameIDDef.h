#pragma once
// The registered data type of the AES67 stream names ("KR_STREAM_SUBSCRIPTION"): its values are
// stream name IDs (TStreamNameID) of a maximum length, an option word and a character filter.
#include "BaseQuorDataTypeDef.h"

#include <QtGlobal>

namespace Bo_ns {
class ICharFilter;
}

namespace Krd_ns {

class TQuorStreamNameIDDef : public Bo_ns::TBaseQuorDataTypeDef
{
public:
    static constexpr qint32 TypeCode = 29;

    TQuorStreamNameIDDef(quint32 maxLength, quint32 options, const Bo_ns::ICharFilter* filter);

    const quint32 MaxLength;
    const quint32 Options;
    const Bo_ns::ICharFilter* const Filter;
};

} // namespace Krd_ns
