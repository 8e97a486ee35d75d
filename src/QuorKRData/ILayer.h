#pragma once
// What other objects ask of one layer of a physical fader (TLayer): its
// faces and its list of DSP plug-ins, which every layer of the same input
// pool shares. Main thread only.
#include <QtGlobal>

namespace Bo_ns {
class IBVBaseVector;
class IQuorEditObject;
} // namespace Bo_ns

namespace Quordspinfo_ns {
class TDSPPluginID;
}

namespace Krd_ns {

class IKRObject;
class ILogicIDProviding;
class IPotIDProviding;
class TSignalProvidingObject;

class ILayer
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual TSignalProvidingObject* AsSignalProvidingObject() = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;
    virtual IPotIDProviding* AsPotIDProviding() = 0;
    // The number of list entries of the plug-in type.
    virtual quint32 GetDSPPluginCount(quint8 type) = 0;
    // Appends without undo step or pool update; the new entry, or null.
    virtual Bo_ns::IQuorEditObject* AddDSPPlugin(Quordspinfo_ns::TDSPPluginID plugin) = 0;
    // Erases the first entry of the type without undo step or pool update; false when there is none.
    virtual bool RemoveDSPPluginOfType(Quordspinfo_ns::TDSPPluginID plugin) = 0;
    // Takes over a copy of the other layer's list ("UpdatePoolProcessings"); anything but a layer
    // changes nothing.
    virtual void CopyDSPPluginsFrom(ILayer* other) = 0;
    virtual Bo_ns::IBVBaseVector* GetDSPPlugins() = 0;
    // True when the device offers no such plug-in, or the layer holds one that excludes it.
    virtual bool IsDSPPluginExcluded(quint8 type) = 0;
    // The editing operations record their undo step and update the pool; they answer true.
    virtual bool InsertDSPPlugin(quint32 position, Quordspinfo_ns::TDSPPluginID plugin) = 0;
    virtual bool DeleteDSPPlugin(quint32 position) = 0;
    virtual bool MoveDSPPlugin(quint32 from, quint32 to) = 0;

protected:
    virtual ~ILayer() = default;
};

} // namespace Krd_ns
