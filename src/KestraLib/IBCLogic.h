#pragma once
// The logic-state record of a device broadcast, as its users read it.

#include <QString>

#include <cstdint>

namespace Bo_ns {
class IBlockObject;
}

namespace Kestralib_ns {

class IBCLogic
{
public:
    virtual Bo_ns::IBlockObject *AsBlockObject() = 0;
    // True with the state when the record covers the logic id.
    virtual bool GetLogicState(uint32_t logicId, bool &state) const = 0;
    virtual uint32_t GetPID() const = 0;
    // "LX0" or "LX1" (offset above 0), then " %02X" per state byte: all of
    // them for count -1, otherwise at most count.
    virtual QString ToString(int count) const = 0;

protected:
    ~IBCLogic() = default;
};

} // namespace Kestralib_ns
