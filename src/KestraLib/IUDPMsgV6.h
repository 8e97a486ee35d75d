#pragma once
// A received or sendable newer-generation broadcast, as its users read it.
// Getters of decoded parts decode the message first when needed; what they
// hand out lives until the message is reset or destroyed.

#include <QString>

#include <cstdint>

class QIODevice;

namespace Bo_ns {
class IBlockObject;
}

namespace Kestralib_ns {

class IBCDevice;
class IBCLogic;
class TBCRouting;
struct QuorCANBlock;

class IUDPMsgV6
{
public:
    virtual Bo_ns::IBlockObject *AsBlockObject() = 0;
    virtual uint32_t GetUDPID() = 0;
    virtual IBCLogic *GetBCLogic() = 0;
    virtual IBCDevice *GetBCDevice() = 0;
    virtual TBCRouting *GetBCRouting() = 0;
    virtual QString ToString(bool withData) = 0;
    virtual uint32_t GetFromIP() const = 0;
    virtual QIODevice *GetData() = 0;
    virtual QuorCANBlock *GetCANBlock() = 0;

protected:
    ~IUDPMsgV6() = default;
};

} // namespace Kestralib_ns
