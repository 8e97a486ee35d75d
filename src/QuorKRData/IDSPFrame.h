#pragma once
// A device's DSP frame: the sync sources, word-clock options and power supply of the
// device, as other objects reach it.
#include <QString>

namespace Bo_ns {
class TObjectsList;
class TTreeObject;
} // namespace Bo_ns

namespace Krd_ns {

class IKRObject;

class IDSPFrame
{
public:
    virtual IKRObject* GetKRObject() = 0;
    virtual Bo_ns::TTreeObject* GetTreeObject() = 0;
    // The choices (value, language text) of the value list "SYNC_SOURCE0", "SYNC_SOURCE1" or
    // "SYNC_FREQ" that the units of the device's controller domain offer; false when the
    // domain around unit 1 is empty (the device could not be fitted).
    virtual bool GetPropertyValueList(const QString& listName, Bo_ns::TObjectsList* list) = 0;

protected:
    virtual ~IDSPFrame() = default;
};

} // namespace Krd_ns
