#pragma once
// A network device's DSP fitting as its process blocks and DSPs reach it:
// the DSP family mask, the process types and line limits read from the
// hardware constants, the device's DSP modules and the two lists "DSP" and
// "UnassignedProc". Main thread only.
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
    // The module of the ID; null when the device has none.
    virtual TDSPModule* GetDSPModule(quint32 moduleID) = 0;
    virtual bool UpdateFitting() = 0;
    virtual bool IsFitted() = 0;
    virtual quint32 GetDSPPluginMask() = 0;
    virtual int CountFunctionUses(quint32 functionID) = 0;
    virtual int GetTotalCount() = 0;
    virtual int GetTotalMemory() = 0;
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
    virtual IKRObjectVec* GetDSPs() = 0;
    virtual IKRObjectVec* GetUnassignedProcs() = 0;
    virtual const std::vector<TDSPModule*>& GetDSPModules() = 0;

protected:
    virtual ~IFittingProcessor() = default;
};

} // namespace Krd_ns
