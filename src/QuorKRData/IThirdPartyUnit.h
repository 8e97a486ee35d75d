#pragma once
// A unit of another maker attached to a device: its signals and its channels, found by their
// place among the channels of one direction (0 inputs, 1 outputs: the output bit of the
// channel's audio ID).
#include <QString>

namespace Krd_ns {

class IKRObject;
class IKRChannel;
class ISignalProvidingObject;

class IThirdPartyUnit
{
public:
    virtual ISignalProvidingObject* AsSignalProviding() = 0;
    virtual IKRObject* AsKRO() = 0;
    // Replaces the unit's two signal ranges: one of the inputs, one of the outputs.
    virtual void CreateSignals(quint32 inputs, quint32 outputs) = 0;
    virtual QString GetAssignedUnit() = 0;
    virtual void SetAssignedUnit(const QString& text) = 0;
    // The channel at the place among those of the direction, made when missing; it takes the
    // address of the place in the unit's range of the direction and the label.
    virtual IKRChannel* AddChannel(quint32 index, quint32 direction, const QString& label) = 0;
    virtual IKRChannel* GetChannel(quint32 index, quint32 direction) = 0;
    virtual void RemoveChannel(quint32 index, quint32 direction) = 0;
    virtual quint32 CountChannels(quint32 direction) = 0;

protected:
    virtual ~IThirdPartyUnit() = default;
};

} // namespace Krd_ns
