#pragma once
// One piece of DSP processing that the fitting places as a whole: an instance
// of a catalogue function (its process type) with its sub-processes (the
// plug-ins of a chain, or the lines of a sum or output-function block), the
// resources it needs, and the splitting and line moves the fitting does. A DSP
// is a block with a capacity whose sub-processes are the blocks placed on it.
// Only written into the device configuration. Main thread only.
#include "IDSPProcessBlock.h"
#include "KRObject.h"
#include "KRObjectVec.h"

#include <map>
#include <memory>
#include <set>

namespace Krd_ns {

class IFittingProcessor;

class TDSPProcessBlock : public TKRObject, public IDSPProcessBlock
{
public:
    // {20C29230-BBCE-4198-AADD-33C35133C34D}
    static const Bo_ns::TQuorClassID ClassID;
    // The sibling ID of a placeholder line, "(Fill)".
    static constexpr quint32 FillID = 0xFFFF;
    // The process type of a DSP.
    static constexpr quint32 DSPRootType = 0x1011;
    // The automix plug-in of a mixer's sum block.
    static constexpr quint32 AutomixPluginType = 61;
    // The most lines a split block of a type other than sum and talkback takes.
    static constexpr int DefaultMaxSplitLines = 128;
    static constexpr quint32 TraceMoved = 0x2005;

    using TClassMap = std::map<TDSPSubProcClass, std::set<quint32>>;

    explicit TDSPProcessBlock(Bo_ns::IBlockObject* parent);
    TDSPProcessBlock(Bo_ns::IBlockObject* parent, quint32 type);
    ~TDSPProcessBlock() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;

    // IDSPProcessBlock
    IKRObject* GetKRObject() override { return this; }
    int CountOfClass(TDSPSubProcClass subClass) override;
    IDSPProcessBlock* GetOfClass(int index, TDSPSubProcClass subClass) override;
    IDSPProcessBlock* FindSubProcess(quint32 id, quint32 type) override;
    IDSPProcessBlock* SplitForDSP(IDSP* dsp) override;
    bool CanAddFunction(quint32 functionID) override;
    bool CanAddBlock(IDSPProcessBlock* block) override;
    Dspfunctions_ns::TDSPResource GetCapacity() override { return m_capacity; }
    Dspfunctions_ns::TDSPResource GetTotalResources() override;
    Dspfunctions_ns::TDSPResource ComputeResources(TDSPPluginSet& pluginSet) override;
    void SetOrder(quint32 order) override { m_order = order; }
    quint32 GetOrder() override { return m_order; }
    void SetProcessTypeID(quint32 type) override;
    void SetProcessTypeByName(const QString& sectionName) override;
    IDSPProcessBlock* SplitByDemand(int counter, quint32 parts, quint32 divisor) override;
    IDSPProcessBlock* AddSubBlock(quint32 id, quint32 type, quint32 mfact, quint32 position,
                                  TDSPSubProcClass subClass) override;
    int CountFill() override;
    quint32 GetProcessTypeID() override { return m_processTypeID; }
    void DumpTree(QStringList& lines, int indent) override;
    Dspfunctions_ns::TDSPFunction GetFunction() override { return m_function; }
    IDSPProcessBlock* AddSubProcess(quint32 functionID, TDSPSubProcClass subClass) override;
    void AddSubProcessByName(const QString& sectionName, TDSPSubProcClass subClass) override;
    void SetMFact(quint32 mfact) override;
    void PadLines(quint32 type, quint32 mfact) override;
    int CollectTypes(std::vector<quint32>& types) override;
    Dspfunctions_ns::TDSPResource GetFreeResources() override;
    Dspfunctions_ns::TDSPResource GetFreeResources(TDSPPluginSet& pluginSet) override;
    double GetScore() override { return m_score; }
    void SetScore(double score) override { m_score = score; }
    int CountOfType(quint32 type) override;
    Dspfunctions_ns::TDSPResource GetFreeAfterAdding(IDSPProcessBlock* block) override;
    double GetSimilarity(IDSPProcessBlock* block) override;
    QString GetProcessName() override;
    void SetBusFigures(quint32 fiveOneBusCount, quint32 multiChannelCount) override;
    QString GetClassNames() override;

    // Moves one step of lines (the line divider of from's type) that are no placeholders and
    // are registered as Standard, from the start or the end of from to the end of to; false
    // (nothing moved) when from has fewer than two steps, or fewer than one step of real lines.
    static bool MoveLines(TDSPProcessBlock* from, TDSPProcessBlock* to, bool fromEnd);

    // The sub-processes in order; the DSP's placed blocks.
    TKRObjectVec* GetSubProcessing() const { return m_subProcessing.get(); }
    int GetSubProcessCount() const;
    TDSPProcessBlock* GetSubProcess(int index) const;
    quint32 GetMFact() const { return m_mfact; }
    quint32 GetPluginMask();
    quint32 GetFiveOneBusCount() const { return m_fiveOneBusCount; }
    quint32 GetMultiChannelCount() const { return m_multiChannelCount; }
    bool HasCapacity() const { return m_hasCapacity; }
    bool IsDirty() const { return m_dirty; }
    bool IsFill() const { return GetID() == FillID; }
    const TClassMap& GetClassMap() const { return m_classMap; }
    void SetClassMap(const TClassMap& map) { m_classMap = map; }
    // The fitting of the nearest ancestor that is one; null when the block is in none.
    IFittingProcessor* GetFittingProcessor() const;
    // The block that holds this one as a sub-process; null for a block in another list.
    TDSPProcessBlock* GetParentBlock() const;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TDSPProcessBlock"); }
    // A DSP takes its capacity: every placed block goes.
    void SetCapacity(const Dspfunctions_ns::TDSPResource& capacity);
    void SetPluginMask(quint32 mask) { m_pluginMask = mask; }
    // Marks the block and the blocks that hold it.
    void MarkDirty();
    void RegisterType(quint32 type, TDSPSubProcClass subClass);
    // Removes every sub-process, destroying it.
    void ClearSubProcesses();
    // The sub-process list's block "&SubProcs", unless the filter writes values only.
    void DoIOSubProcs(Bo_ns::TBlockFilter* filter);

private:
    void Construct();
    bool IsRegistered(quint32 type, TDSPSubProcClass subClass) const;
    // The total with the candidate as one more sub-process; the block is as before afterwards.
    Dspfunctions_ns::TDSPResource TotalWith(TDSPProcessBlock* candidate);
    // The line divider of a type, at least 1.
    quint32 LineStep(quint32 type);
    // A new block beside this one in its list, with the same type, ID and MFact.
    TDSPProcessBlock* NewSibling();
    void DeleteSibling(TDSPProcessBlock* sibling);

    Dspfunctions_ns::TDSPResource m_totalCache;
    Dspfunctions_ns::TDSPResource m_capacity;
    TClassMap m_classMap;
    Dspfunctions_ns::TDSPFunction m_function;
    std::unique_ptr<TKRObjectVec> m_subProcessing;
    double m_score = 0.0;
    quint32 m_order = 0;
    quint32 m_processTypeID = 0;
    quint32 m_pluginMask = 0;
    quint32 m_mfact = 0;
    quint32 m_fiveOneBusCount = 0;
    quint32 m_multiChannelCount = 0;
    bool m_hasCapacity = false;
    bool m_dirty = true;
};

} // namespace Krd_ns
