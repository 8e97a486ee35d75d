#pragma once
// Stand-in for what the data core's item identities need of the project core:
// the custom ID generator of the schemas that compute new IDs from their owner
// (subscriber IDs, colour codes).
#include <QtGlobal>

namespace Bo_ns {

class IBlockObject;

class ICustomIDGenerator
{
public:
    // A new ID for the owner; the flag is the generator's to set.
    virtual quint32 Generate(IBlockObject* owner, bool& flag) = 0;

protected:
    ~ICustomIDGenerator() = default;
};

} // namespace Bo_ns
