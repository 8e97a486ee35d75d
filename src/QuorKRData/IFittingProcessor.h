#pragma once
// A network device's DSP fitting as other objects reach it: the run and its result, the DSP
// plug-in mask of every catalogue lookup, the figures of the last fitting, the macro process
// types and limits the blocks are built with, and the lists of DSPs and unplaced blocks.
#include <QtGlobal>

#include <vector>

namespace Krd_ns {

class IKRObject;
class IKRObjectVec;
class TDSPModule;

class IFittingProcessor
{
public:
    virtual IKRObject* GetKRObject() = 0;
    // The device's DSP module of the module ID; null when none.
    virtual TDSPModule* GetDSPModule(quint32 moduleID) = 0;
    // Builds the process blocks again and places them on the DSPs; true when all are placed.
    virtual bool UpdateFitting() = 0;
    // The result of the last fitting, running one when none ran yet; devices that carry no DSP
    // processing are always fitted.
    virtual bool IsFitted() = 0;
    virtual quint32 GetDSPPluginMask() = 0;
    // How many uses of the catalogue function (or of its plug-in group) the device holds.
    virtual int CountFunctionUses(quint32 functionID) = 0;
    // Over all DSPs: the Count counter, and MemCode plus MemData, of what is placed on them.
    virtual int GetTotalCount() = 0;
    virtual int GetTotalMemory() = 0;
    // The load of the last fitting in percent; 101.0 after a failed one.
    virtual double GetDSPLoad() = 0;
    virtual quint32 GetSumBlockType() = 0;
    virtual quint32 GetSumLineType() = 0;
    virtual quint32 GetMaxSumLines() = 0;
    virtual quint32 GetOFBlockType() = 0;
    virtual quint32 GetSOFBlockType() = 0;
    virtual quint32 GetTalkbackBlockType() = 0;
    virtual quint32 GetOFLineType() = 0;
    virtual quint32 GetMinOFCount() = 0;
    virtual quint32 GetMinSOFCount() = 0;
    virtual quint32 GetSOFLineType() = 0;
    virtual quint32 GetSOFInputsDivider() = 0;
    virtual quint32 GetSumInputsDivider() = 0;
    virtual quint32 GetTalkbackLineType() = 0;
    virtual quint32 GetCFLineType() = 0;
    // "DSP", the DSPs of the device, and "UnassignedProc", the blocks not placed.
    virtual IKRObjectVec* GetDSPs() = 0;
    virtual IKRObjectVec* GetUnassignedProcs() = 0;
    // The device's DSP modules in the device's order, as the last DSP list was built from.
    virtual const std::vector<TDSPModule*>& GetDSPModules() = 0;

protected:
    virtual ~IFittingProcessor() = default;
};

} // namespace Krd_ns
