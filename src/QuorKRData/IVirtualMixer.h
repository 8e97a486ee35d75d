#pragma once
// A virtual mixer of a device as the rest of the program sees it: its ID (the
// mixer key its children carry), its views of the device lists, its stored
// lists and its editing operations. Main thread only.
#include <QtGlobal>

namespace Bo_ns {
class IBlockObject;
class IItemIDProviding;
class TObjectsList;
} // namespace Bo_ns

namespace Krd_ns {

class IFader;
class IFaderCh;
class IIOUnit;
class IKRObject;
class IKRRedirector;
class ILayer;
class ILogicIDProviding;
class TKRObjectVec;

class IVirtualMixer
{
public:
    // The mixer's sibling ID in its device's mixer list: the key of its children.
    virtual quint8 GetMixerNumber() = 0;
    // The mixer as project object (its properties, "DefaultPalette" among them).
    virtual IKRObject* AsKRO() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() { return nullptr; }
    virtual ILogicIDProviding* AsLogicIDProviding() { return nullptr; }
    // Numbers the console units' faders again, leaving out a unit that is being removed.
    virtual void RecalcPhysicalFaders(IIOUnit* excluded) { (void)excluded; }
    // The views of the device lists that show only this mixer's elements.
    virtual IKRRedirector* GetConsoles() { return nullptr; }
    virtual IKRRedirector* GetFaders() { return nullptr; }
    virtual IKRRedirector* GetFaderChannels() { return nullptr; }
    virtual IKRRedirector* GetBuses() { return nullptr; }
    virtual IKRRedirector* GetN1Buses() { return nullptr; }
    virtual Bo_ns::IBlockObject* GetKeyCarriers() { return nullptr; }
    virtual quint32 CountAssignedLayers() { return 0; }
    // A new N-1 bus of the format fed by the fader channel (none: no source); null when none was made.
    virtual Bo_ns::IBlockObject* InsertN1Bus(quint32 format, IFaderCh* source)
    {
        (void)format;
        (void)source;
        return nullptr;
    }
    virtual TKRObjectVec* GetPGMRules() { return nullptr; }
    virtual TKRObjectVec* GetCombinedLogics() { return nullptr; }
    virtual Bo_ns::IBlockObject* GetDefaultPlugins() { return nullptr; }
    virtual TKRObjectVec* GetSnapshotLogics() { return nullptr; }
    virtual TKRObjectVec* GetTimers() { return nullptr; }
    virtual TKRObjectVec* GetAutomixGroups() { return nullptr; }
    // The units mounted on the unit join this mixer (and the set, when given); true when a key changed.
    virtual bool AssignMountedUnits(IIOUnit* unit, void* collected)
    {
        (void)unit;
        (void)collected;
        return false;
    }
    virtual void AddPendingUnit(IIOUnit* unit) { (void)unit; }
    virtual void ProcessPendingUnits() {}
    // The meta unit that holds the shared settings of the unit type, made when missing.
    virtual IIOUnit* GetDefaultUnit(quint32 typeID)
    {
        (void)typeID;
        return nullptr;
    }
    // The first new fader; null for none.
    virtual IFader* InsertFaders(quint32 count)
    {
        (void)count;
        return nullptr;
    }
    // The mixer's fader count when it has fewer faders than the unit; otherwise 0 after deleting them.
    virtual quint32 DeleteFaders(IIOUnit* unit)
    {
        (void)unit;
        return 0;
    }
    // Deletes the default unit of the unit's type unless another unit of the mixer still uses it.
    virtual void ReleaseDefaultUnit(IIOUnit* unit) { (void)unit; }
    virtual IFader* GetFaderOfLayerSlot(quint32 n, quint32& slot)
    {
        (void)n;
        slot = 0;
        return nullptr;
    }
    virtual Bo_ns::IBlockObject* AddConsole() { return nullptr; }
    virtual void RemoveConsole(quint32 index) { (void)index; }
    virtual IFaderCh* AddFaderChannel(quint32 position)
    {
        (void)position;
        return nullptr;
    }
    virtual bool DeleteFaderChannel(quint32 id)
    {
        (void)id;
        return false;
    }
    // How many of the requested N-1 buses may be inserted; message gets the reason when a limit applies.
    virtual qint32 GetInsertableN1Count(quint32& message, qint32 requested, bool byChannel, IFaderCh* excluded)
    {
        (void)message;
        (void)requested;
        (void)byChannel;
        (void)excluded;
        return 0;
    }
    virtual quint32 ListLayers(Bo_ns::TObjectsList* list)
    {
        (void)list;
        return 0;
    }
    virtual void ListBuses(Bo_ns::TObjectsList* list) { (void)list; }
    virtual Bo_ns::IBlockObject* InsertBus() { return nullptr; }
    virtual bool DeleteBus(quint32 id, quint32 type)
    {
        (void)id;
        (void)type;
        return false;
    }
    virtual bool SetRestriction(quint32 feature, quint32 group, bool set)
    {
        (void)feature;
        (void)group;
        (void)set;
        return false;
    }
    virtual bool IsRestricted(quint32 feature, quint32 group)
    {
        (void)feature;
        (void)group;
        return false;
    }
    virtual quint32 CountMultiChannelFaderChannels() { return 0; }
    virtual quint32 CountSurroundBuses() { return 0; }
    virtual quint32 LayerIndexOf(ILayer* layer)
    {
        (void)layer;
        return 0;
    }
    virtual bool SnapshotGroupFollowsLabel() { return true; }
    // The number of faders the mixer has.
    virtual quint32 GetFaderCount() { return 0; }
    // The address of the mixer's mixer-function provider (its first mixer function); 0 while the
    // mixer has none.
    virtual quint16 GetMixerFunctionBase() { return 0; }

protected:
    virtual ~IVirtualMixer() = default;
};

} // namespace Krd_ns
