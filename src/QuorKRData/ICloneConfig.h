#pragma once
// A clone device's configuration as others reach it: the object itself and the configuration
// last generated for the clone.
#include <QtGlobal>

class QIODevice;

namespace Krd_ns {

class IKRObject;

class ICloneConfig
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual QIODevice* GetConfigStream() = 0;

protected:
    ~ICloneConfig() = default;
};

} // namespace Krd_ns
