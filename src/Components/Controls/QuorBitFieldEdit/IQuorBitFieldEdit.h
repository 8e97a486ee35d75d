#pragma once
#include <cstdint>

class IQuorBitFieldEdit
{
public:
    virtual uint32_t GetUsedBits() = 0;
    virtual uint64_t GetDataBits() = 0;

protected:
    ~IQuorBitFieldEdit() = default;
};
