/*
 * Declares pure interfaces through which data classes reach the root of a project and the root
 * reaches its owner, without including the classes behind them. A caller goes from the project to
 * devices, device vectors, global data, the undo manager or the tag store, and through GetOwner
 * back to the manager that holds the project. Work that must wait for the end of a read is
 * registered under a key as a code and data pair, and RunAfterLoadProcs is the entry point that
 * runs it.
 */
#pragma once
// The project interface: what data classes and the project manager use of a
// project root. Main thread only.
#include "IKRObject.h"
#include "RegisteredValue.h"

#include <QString>
#include <functional>
#include <set>

namespace Bo_ns {
class IBOBaseVector;
class IItemRegister;
class IObjectTagManager;
class ITreeObject;
class IUndoManager;
} // namespace Bo_ns

namespace Krd_ns {

class IAllocProvider;
class IBaseDevice;
class IDeviceItem;
class IDocuData;
class IExtraData;
class IGlobalData;
class IKRLogicMonitor;
class IKRProjectManager;
class ICloneDeviceFinalizer;
class TGlobalIDProvider;

// A procedure run after a read: {code, data}; equal when both are equal.
struct TAfterLoadProc
{
    // A plain function pointer, so a static function or a lambda without captures fits; whatever
    // it needs comes in through Data. Null by default, and a null Code must not be called.
    void (*Code)(void* data) = nullptr;
    // Not owned or freed here: the object behind it has to live until the procedure has run.
    void* Data = nullptr;
    // Compares addresses, not contents: one function with two different objects gives two unequal
    // procedures.
    bool operator==(const TAfterLoadProc& other) const = default;
};

// The project manager as a project sees its owner.
class IKRProjectManager
{
public:
    virtual bool IsOpenInProgress() = 0;
    virtual QString GetFileName() = 0;

protected:
    // Protected and not virtual, so code holding only this interface cannot delete the manager
    // through it.
    ~IKRProjectManager() = default;
};

class IKRProject
{
public:
    virtual IBaseDevice* GetDevice(quint32 number) = 0;
    virtual void AddAfterLoadProc(quint32 key, TAfterLoadProc procedure) = 0;
    virtual IAllocProvider* AsAllocProvider() = 0;
    virtual IKRObject* AsKRO() = 0;
    virtual const IKRObject* AsKRO() const = 0;
    virtual Bo_ns::IItemRegister* AsIR() = 0;
    virtual const Bo_ns::IItemRegister* AsIR() const = 0;
    virtual Bo_ns::ITreeObject* AsTreeObject() = 0;
    virtual IKRProjectManager* GetOwner() = 0;
    virtual IIOUnit* GetUnitByIdent(const TBUnitItemIdent& ident) = 0;
    virtual Bo_ns::TRegisteredValues* GetRegisteredValues(int kind) = 0;
    virtual IGlobalData* GetGlobalData() = 0;
    virtual const IGlobalData* GetGlobalData() const = 0;
    virtual IExtraData* GetExtraData() = 0;
    virtual IKRLogicMonitor* GetLogicMonitor() = 0;
    virtual qint32 GetFreeLogicSenders() = 0;
    // A reference, so a caller can change the text in place.
    virtual QString& GetPendingMessage() = 0;
    virtual Bo_ns::IBOBaseVector* GetKeyVector() = 0;
    virtual Bo_ns::IBOBaseVector* GetAllDevices() = 0;
    virtual Bo_ns::IBOBaseVector* GetBaseDevices() = 0;
    virtual Bo_ns::IBOBaseVector* GetNetDevices() = 0;
    virtual Bo_ns::IBOBaseVector* GetCloneDevices() = 0;
    virtual Bo_ns::IBOBaseVector* GetThirdPartyDevices() = 0;
    virtual Bo_ns::IBOBaseVector* GetHistory() = 0;
    virtual Bo_ns::IBOBaseVector* GetLocationNames() = 0;
    virtual IDocuData* GetDocuData() = 0;
    virtual Bo_ns::IUndoManager* GetUndoManager() = 0;
    virtual bool IsHWDBUpdating() = 0;
    virtual quint32 GetDataVersion() = 0;
    virtual void AddHistoryMessage(const QString& text, bool hidden) = 0;
    virtual void AddAfterLoadProcOnce(quint32 key, TAfterLoadProc procedure) = 0;
    virtual quint16* GetIOPurpose() = 0;
    virtual void CheckHWDBVersion() = 0;
    virtual void SetDataVersion(quint32 version) = 0;
    virtual void ReInitAllAudioIDs() = 0;
    virtual void ForwardProjectMessage(quintptr wParam, intptr_t lParam) = 0;
    virtual void RunAfterLoadProcs() = 0;
    virtual quint32 GetPreviousHWDBVersion() = 0;
    virtual void ClearPreviousHWDBVersion() = 0;
    virtual quint32 GetProjectIDCode() = 0;
    virtual quint32 GetProjectIDNumber() = 0;
    virtual void StampLastEdit() = 0;
    virtual Bo_ns::IObjectTagManager* GetTagStore() = 0;
    virtual TGlobalIDProvider* GetGlobalIDProvider() = 0;
    virtual ICloneDeviceFinalizer* GetCloneFinalizer() = 0;
    virtual bool PrepareFittingDevices() = 0;
    virtual bool RenameStreamNames(const QString& oldText, const QString& newText, int level) = 0;
    // The items of a device whose kind is in the set (kind 5 adds the global
    // encoders); rebuilt on every call.
    virtual int CollectDeviceItems(const std::set<quint32>& kinds, quint32 deviceNumber) = 0;
    virtual int ListDeviceItems(quint32 deviceNumber, const std::set<quint32>& kinds, Bo_ns::TObjectsList& list) = 0;
    // The index counts within the selection that device number and kinds make together, so it
    // means nothing with another set. The order of the kinds is irrelevant: {5, 2} and {2, 5} are
    // the same std::set.
    virtual IDeviceItem* GetDeviceItem(quint32 deviceNumber, const std::set<quint32>& kinds, quint32 index) = 0;
    virtual quint32 GetDeviceItemValue(quint32 deviceNumber, const std::set<quint32>& kinds, quint32 index) = 0;

protected:
    ~IKRProject() = default;
};

// IO purposes of a project write.
enum : quint16 {
    // Consecutive numbers, not bit flags: 3 equals 1 | 2, so a mask test for ioPurposeProjectFile
    // would also match ioPurposeDeviceConfiguration. Compare for equality.
    ioPurposeNone = 0,
    ioPurposeLoadValidation = 1,
    ioPurposeProjectFile = 2,
    ioPurposeDeviceConfiguration = 3,
    ioPurposeDeviceExport = 4,
    ioPurposeXMLExport = 5,
};

} // namespace Krd_ns
