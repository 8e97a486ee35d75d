#pragma once
// One piece of DSP processing that the fitting places as a whole (a sum block
// with its lines, an output-function block, a fader layer's processing, a
// level detector ...), as the fitting and the DSPs reach it. Main thread only.
#include "DSPFunction.h"
#include "DSPResource.h"

#include <QString>
#include <QStringList>

#include <set>
#include <vector>

namespace Krd_ns {

class IDSP;
class IKRObject;

// The classes sub-processes are registered under; the block reports them by these names.
enum class TDSPSubProcClass : quint32 { Any = 0, Standard = 1, Additional = 2 };

// The plug-in types whose plug-in memory a resource computation has counted already.
using TDSPPluginSet = std::set<quint32>;

class IDSPProcessBlock
{
public:
    virtual IKRObject* GetKRObject() = 0;
    virtual int CountOfClass(TDSPSubProcClass subClass) = 0;
    // The index-th sub-process registered under the class, in list order; null when none.
    virtual IDSPProcessBlock* GetOfClass(int index, TDSPSubProcClass subClass) = 0;
    virtual IDSPProcessBlock* FindSubProcess(quint32 id, quint32 type) = 0;
    // A new block in this block's list holding as many lines as fit the DSP; null when none.
    virtual IDSPProcessBlock* SplitForDSP(IDSP* dsp) = 0;
    virtual bool CanAddFunction(quint32 functionID) = 0;
    virtual bool CanAddBlock(IDSPProcessBlock* block) = 0;
    virtual Dspfunctions_ns::TDSPResource GetCapacity() = 0;
    virtual Dspfunctions_ns::TDSPResource GetTotalResources() = 0;
    virtual Dspfunctions_ns::TDSPResource ComputeResources(TDSPPluginSet& pluginSet) = 0;
    virtual void SetOrder(quint32 order) = 0;
    virtual quint32 GetOrder() = 0;
    virtual void SetProcessTypeID(quint32 type) = 0;
    virtual void SetProcessTypeByName(const QString& sectionName) = 0;
    virtual IDSPProcessBlock* SplitByDemand(int counter, quint32 parts, quint32 divisor) = 0;
    // position: an index of the sub-process list or BO_END_POS.
    virtual IDSPProcessBlock* AddSubBlock(quint32 id, quint32 type, quint32 mfact, quint32 position,
                                          TDSPSubProcClass subClass) = 0;
    virtual int CountFill() = 0;
    virtual quint32 GetProcessTypeID() = 0;
    virtual void DumpTree(QStringList& lines, int indent) = 0;
    virtual Dspfunctions_ns::TDSPFunction GetFunction() = 0;
    virtual IDSPProcessBlock* AddSubProcess(quint32 functionID, TDSPSubProcClass subClass) = 0;
    virtual void AddSubProcessByName(const QString& sectionName, TDSPSubProcClass subClass) = 0;
    virtual void SetMFact(quint32 mfact) = 0;
    virtual void PadLines(quint32 type, quint32 mfact) = 0;
    virtual int CollectTypes(std::vector<quint32>& types) = 0;
    virtual Dspfunctions_ns::TDSPResource GetFreeResources() = 0;
    virtual Dspfunctions_ns::TDSPResource GetFreeResources(TDSPPluginSet& pluginSet) = 0;
    virtual double GetScore() = 0;
    virtual void SetScore(double score) = 0;
    virtual int CountOfType(quint32 type) = 0;
    virtual Dspfunctions_ns::TDSPResource GetFreeAfterAdding(IDSPProcessBlock* block) = 0;
    virtual double GetSimilarity(IDSPProcessBlock* block) = 0;
    virtual QString GetProcessName() = 0;
    virtual void SetBusFigures(quint32 fiveOneBusCount, quint32 multiChannelCount) = 0;
    virtual QString GetClassNames() = 0;

protected:
    virtual ~IDSPProcessBlock() = default;
};

} // namespace Krd_ns
