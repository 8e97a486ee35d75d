/*
 * Models the processing of a DSP as a tree of blocks, each with a function type, a factor
 * (m_mfact) and child blocks, and works out the resources the tree needs. SetProcessTypeID builds
 * a block's default children from its catalogue record, and AddSubBlock and AddSubProcess add
 * more. ComputeResources sums the tree from the leaves up and applies a formula per type; the
 * capacity tests hang a candidate into the tree, recompute and take it out again. The split
 * methods move lines step by step into a new sibling. Totals are cached, so a change to a block
 * has to end in MarkDirty.
 */
#include "DSPProcessBlock.h"

#include "Audio.h"
#include "DSPFunctionsInfo.h"
#include "GlobalData.h"
#include "IBaseDevice.h"
#include "IDSP.h"
#include "IFittingProcessor.h"
#include "IKRProject.h"
#include "ILogic.h"
#include "IVirtualMixer.h"
#include "TalkbackMatrix.h"
#include "TalkbackSystem.h"
#include "TempSubProcClassMgr.h"

#include "BlockFilter.h"
#include "ListObject.h"
#include "TQuorInfoFormatter.h"
#include "WideFormat.h"

#include <algorithm>
#include <cmath>

namespace Krd_ns {

using namespace Bo_ns;
using Dspfunctions_ns::TDSPFunction;
using Dspfunctions_ns::TDSPResource;

const TQuorClassID TDSPProcessBlock::ClassID{0x20C29230, 0xBBCE, 0x4198, 0xAA, 0xDD, 0x33, 0xC3, 0x51, 0x33, 0xC3, 0x4D};

namespace {

bool OneOf(quint32 type, std::initializer_list<quint32> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The types a split may carve lines out of.
bool IsSplittable(quint32 type)
{
    return OneOf(type, {0x1003, 0x1005, 0x1007, 0x1012, 0x1014, 0x1016, 0x1105, 0x1107, 0x1112, 0x1116, 0x1203,
                        0x1205, 0x1207, 0x1214, 0x1216});
}

// A divider or step the hardware constants leave at 0 counts as 1.
quint32 AtLeastOne(quint32 value)
{
    return value == 0 ? 1 : value;
}

// 13 with a divider of 8 gives 20 / 8 * 8 = 16; a multiple stays as it is, and so does any value
// with a divider of 0.
quint32 RoundUp(quint32 value, quint32 divider)
{
    divider = AtLeastOne(divider);
    return (value + divider - 1) / divider * divider;
}

// The memory rounding of the larger controllers' blocks.
qint32 RoundMemory(qint32 value)
{
    // Goes to the next multiple of 4 above the value, even from a multiple: 5 gives 8, and 8 gives
    // 12.
    return (value / 4 + 1) * 4;
}

// The limits the blocks read from the device's fitting; all 0 without one.
struct TLimits
{
    quint32 SumBlock = 0, SumLine = 0, CFLine = 0, OFBlock = 0, OFLine = 0, SOFBlock = 0, SOFLine = 0;
    quint32 TalkbackBlock = 0, TalkbackLine = 0, SumInputsDivider = 0, MaxSumLines = 0, SOFInputsDivider = 0;
    quint32 MinSOFCount = 0, MinOFCount = 0;

    // A snapshot taken at construction. The methods build a new one per call instead of keeping
    // it, so they work with the limits of the fitting found at that moment.
    explicit TLimits(IFittingProcessor* fp)
    {
        if (!fp)
            return;
        SumBlock = fp->GetSumBlockType();
        SumLine = fp->GetSumLineType();
        CFLine = fp->GetCFLineType();
        OFBlock = fp->GetOFBlockType();
        OFLine = fp->GetOFLineType();
        SOFBlock = fp->GetSOFBlockType();
        SOFLine = fp->GetSOFLineType();
        TalkbackBlock = fp->GetTalkbackBlockType();
        TalkbackLine = fp->GetTalkbackLineType();
        SumInputsDivider = fp->GetSumInputsDivider();
        MaxSumLines = fp->GetMaxSumLines();
        SOFInputsDivider = fp->GetSOFInputsDivider();
        MinSOFCount = fp->GetMinSOFCount();
        MinOFCount = fp->GetMinOFCount();
    }
    // A type of 0 is no block type: a device without fitting names none.
    static bool Is(quint32 type, quint32 field) { return type != 0 && type == field; }
    bool IsMixing(quint32 type) const { return Is(type, SumBlock) || Is(type, TalkbackBlock); }
};

TDSPProcessBlock* AsBlock(IBlockObject* object)
{
    return dynamic_cast<TDSPProcessBlock*>(object);
}

TDSPProcessBlock* AsBlock(IDSPProcessBlock* block)
{
    return dynamic_cast<TDSPProcessBlock*>(block);
}

QString NameOf(IKRObject* object)
{
    return object ? object->AsEditObject()->GetName() : QString();
}

IKRObject* FindIn(TKRObjectVec* list, quint32 id)
{
    return list ? list->GetKRObjectByID(id) : nullptr;
}

IKRObject* FindIn(IKRObjectVec* list, quint32 id)
{
    // A list of another class acts like a missing one: the cast gives null, and so does the
    // lookup.
    auto* vector = dynamic_cast<TKRObjectVec*>(list);
    return FindIn(vector, id);
}

} // namespace

TDSPProcessBlock::TDSPProcessBlock(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    Construct();
}

TDSPProcessBlock::TDSPProcessBlock(IBlockObject* parent, quint32 type) : TDSPProcessBlock(parent)
{
    // The parent must be in place before this call, because setting the type climbs the parent
    // chain for the plugin mask and the limits.
    SetProcessTypeID(type);
}

TDSPProcessBlock::~TDSPProcessBlock()
{
    // Drops the children before member destruction begins, so they go while the other members of
    // this block still exist.
    m_subProcessing.reset();
}

void TDSPProcessBlock::Construct()
{
    SetClassInfo(&ClassID, TQuorVarParam());
    // The list is a tree node of its own with this block as parent. A child's parent is therefore
    // the list, and the block is the child's grandparent.
    m_subProcessing = std::make_unique<TKRObjectVec>(&ClassID, this, 0, u"SubProcessing", 0);
    m_mfact = 0;
    m_score = 0.0;
    m_order = 0;
    m_dirty = true;
}

// ---- tree -------------------------------------------------------------------------------------

IFittingProcessor* TDSPProcessBlock::GetFittingProcessor() const
{
    // Works at any depth as long as the parent chain reaches the fitting. A detached block gets
    // null, and with it limits of 0.
    for (IBlockObject* object = GetParent(); object; object = object->GetParent()) {
        if (auto* fp = dynamic_cast<IFittingProcessor*>(object))
            return fp;
    }
    return nullptr;
}

TDSPProcessBlock* TDSPProcessBlock::GetParentBlock() const
{
    // Steps over the list node between the two blocks. Null for a block that sits in no other
    // block, which ends the climb in MarkDirty.
    IBlockObject* list = GetParent();
    return list ? AsBlock(list->GetParent()) : nullptr;
}

quint32 TDSPProcessBlock::GetPluginMask()
{
    // The mask is kept once it is non-zero. While it is 0 each call searches again, so a block
    // asked before it hangs under a fitting still finds the mask later.
    if (m_pluginMask == 0) {
        if (IFittingProcessor* fp = GetFittingProcessor())
            m_pluginMask = fp->GetDSPPluginMask();
    }
    return m_pluginMask;
}

int TDSPProcessBlock::GetSubProcessCount() const
{
    return int(m_subProcessing->Size());
}

TDSPProcessBlock* TDSPProcessBlock::GetSubProcess(int index) const
{
    return index >= 0 && index < GetSubProcessCount() ? AsBlock(m_subProcessing->GetByIndex(quint32(index)))
                                                      : nullptr;
}

void TDSPProcessBlock::MarkDirty()
{
    // A cached total holds those of the sub-processes: the blocks around go stale too.
    for (TDSPProcessBlock* block = this; block; block = block->GetParentBlock())
        block->m_dirty = true;
}

// Registers the type and not the block: the class queries count a child when its type is in the
// class's set. One registration as Standard thus makes all children of that type Standard, and a
// type may be in several classes.
void TDSPProcessBlock::RegisterType(quint32 type, TDSPSubProcClass subClass)
{
    m_classMap[TDSPSubProcClass::Any].insert(type);
    m_classMap[subClass].insert(type);
}

bool TDSPProcessBlock::IsRegistered(quint32 type, TDSPSubProcClass subClass) const
{
    const auto it = m_classMap.find(subClass);
    return it != m_classMap.end() && it->second.count(type) != 0;
}

void TDSPProcessBlock::ClearSubProcesses()
{
    m_subProcessing->Clear();
    m_classMap.clear();
    MarkDirty();
}

void TDSPProcessBlock::SetCapacity(const TDSPResource& capacity)
{
    // The block starts empty under its new capacity. From here on AddSubProcess refuses a function
    // that would exceed it; AddSubBlock makes no such test.
    ClearSubProcesses();
    m_capacity = capacity;
    m_hasCapacity = true;
    MarkDirty();
}

// ---- queries ----------------------------------------------------------------------------------

int TDSPProcessBlock::CountOfClass(TDSPSubProcClass subClass)
{
    const auto it = m_classMap.find(subClass);
    if (it == m_classMap.end())
        return 0;
    int count = 0;
    for (int i = 0; i < GetSubProcessCount(); ++i) {
        TDSPProcessBlock* sub = GetSubProcess(i);
        // The test looks at the type alone, so fill lines of a registered type count too.
        if (sub && it->second.count(sub->m_processTypeID))
            ++count;
    }
    return count;
}

IDSPProcessBlock* TDSPProcessBlock::GetOfClass(int index, TDSPSubProcClass subClass)
{
    const auto it = m_classMap.find(subClass);
    if (it == m_classMap.end() || index < 0)
        return nullptr;
    for (int i = 0; i < GetSubProcessCount(); ++i) {
        TDSPProcessBlock* sub = GetSubProcess(i);
        // The index drops only on a matching child, as the tests before it cut the expression
        // short. Index 2 passes over two matches and returns the third.
        if (sub && it->second.count(sub->m_processTypeID) && index-- == 0)
            return sub;
    }
    return nullptr;
}

IDSPProcessBlock* TDSPProcessBlock::FindSubProcess(quint32 id, quint32 type)
{
    for (int i = 0; i < GetSubProcessCount(); ++i) {
        TDSPProcessBlock* sub = GetSubProcess(i);
        // ID and type must both match. With duplicates, such as a split-off sibling that has the
        // same ID and type, the first in list order wins.
        if (sub && sub->GetID() == id && sub->m_processTypeID == type)
            return sub;
    }
    return nullptr;
}

int TDSPProcessBlock::CountFill()
{
    int count = 0;
    for (int i = 0; i < GetSubProcessCount(); ++i) {
        if (TDSPProcessBlock* sub = GetSubProcess(i); sub && sub->IsFill())
            ++count;
    }
    return count;
}

int TDSPProcessBlock::CountOfType(quint32 type)
{
    int count = 0;
    for (int i = 0; i < GetSubProcessCount(); ++i) {
        if (TDSPProcessBlock* sub = GetSubProcess(i); sub && sub->m_processTypeID == type)
            ++count;
    }
    return count;
}

int TDSPProcessBlock::CollectTypes(std::vector<quint32>& types)
{
    // Adds to the caller's list without emptying it, this block before its children, each type
    // once. The return value is the size of the whole list, not the number of types added here.
    if (std::find(types.begin(), types.end(), m_processTypeID) == types.end())
        types.push_back(m_processTypeID);
    for (int i = 0; i < GetSubProcessCount(); ++i) {
        if (TDSPProcessBlock* sub = GetSubProcess(i))
            sub->CollectTypes(types);
    }
    return int(types.size());
}

QString TDSPProcessBlock::GetClassNames()
{
    // The class is known to the enclosing block alone, so a block without one answers "none". A
    // type registered in both classes gives "StandardAdditional".
    TDSPProcessBlock* parent = GetParentBlock();
    if (!parent)
        return QStringLiteral("none");
    QString names;
    if (parent->IsRegistered(m_processTypeID, TDSPSubProcClass::Standard))
        names += QStringLiteral("Standard");
    if (parent->IsRegistered(m_processTypeID, TDSPSubProcClass::Additional))
        names += QStringLiteral("Additional");
    return names;
}

// Both figures go into the memory formula of the types 0x1214 and 0x1216; the channel count also
// goes into the ticks of 0x1210 and 0x1215. Cached totals are stale after a change.
void TDSPProcessBlock::SetBusFigures(quint32 fiveOneBusCount, quint32 multiChannelCount)
{
    m_fiveOneBusCount = fiveOneBusCount;
    m_multiChannelCount = multiChannelCount;
    MarkDirty();
}

// ---- type, lines and MFact --------------------------------------------------------------------

void TDSPProcessBlock::SetProcessTypeID(quint32 type)
{
    if (type == 0) {
        ClearSubProcesses();
        m_totalCache.Clear();
        m_function = TDSPFunction();
        m_processTypeID = 0;
        MarkDirty();
        return;
    }
    // Setting the same type again keeps the children and the factor, so lines added since then
    // survive.
    if (type == m_processTypeID)
        return;
    ClearSubProcesses();
    if (!Dspfunctions_ns::GetDSPFunctionsInfo().GetFunction(type, GetPluginMask(), m_function)) {
        MarkDirty();
        return;
    }
    const TDSPFunction function = m_function;
    // Each default child runs through SetProcessTypeID itself, so one record unfolds into a whole
    // subtree. MaxDefaultProcs bounds the loop whatever count the record states.
    for (quint32 i = 0; i < function.DefaultProcCount && i < quint32(TDSPFunction::MaxDefaultProcs); ++i)
        AddSubProcess(function.DefaultProcs[i], TDSPSubProcClass::Standard);
    // Type and start factor must be set before the steps below, because SetMFact and PadLines
    // choose their case by m_processTypeID.
    m_processTypeID = type;
    m_mfact = 1;
    const TLimits limits(GetFittingProcessor());
    // These types take over the factor of the enclosing block: a line put into a block with factor
    // 24 starts from 24 instead of 1. AddSubBlock then sets its own factor on top.
    if (OneOf(type, {0x1004, 0x1010, 0x1015, 0x1104, 0x1204, 0x1215})) {
        if (TDSPProcessBlock* parent = GetParentBlock())
            SetMFact(parent->m_mfact);
    } else if (OneOf(type, {0x1005, 0x1105, 0x1205})) {
        PadLines(limits.OFLine, 2);
    } else if (OneOf(type, {0x1007, 0x1107, 0x1207})) {
        PadLines(limits.SOFLine, limits.SOFInputsDivider);
    } else if (type == 0x1214) {
        IBaseDevice* device = GetDevice();
        if (device) {
            for (IVirtualMixer* mixer : device->GetVirtualMixers()) {
                IKRObject* object = mixer ? mixer->AsKRO() : nullptr;
                auto* kro = dynamic_cast<TKRObject*>(object);
                if (kro && kro->GetID() == GetID() && kro->GetPropUInt32(QStringLiteral("AutomixOn")) != 0) {
                    // Registered as Additional, so that the count of Standard lines and the moving
                    // of lines pass over the plugin. One matching mixer is enough, hence the
                    // break.
                    AddSubProcess(AutomixPluginType, TDSPSubProcClass::Additional);
                    break;
                }
            }
        }
    }
    MarkDirty();
}

void TDSPProcessBlock::SetProcessTypeByName(const QString& sectionName)
{
    const quint32 mask = GetPluginMask();
    // An unknown name gives ID 0, which SetProcessTypeID takes as a reset: the block ends up empty
    // rather than unchanged.
    SetProcessTypeID(Dspfunctions_ns::GetDSPFunctionsInfo().FindFunctionID(sectionName, mask));
}

void TDSPProcessBlock::SetMFact(quint32 mfact)
{
    const TLimits limits(GetFittingProcessor());
    const quint32 type = m_processTypeID;
    // Captures mfact by reference and turns a 0 into the divider, so the smallest factor is one
    // full step. With a divider of 8, 0 gives 8 and 13 gives 16.
    auto rounded = [&](quint32 divider) {
        divider = AtLeastOne(divider);
        if (mfact == 0)
            mfact = divider;
        return RoundUp(mfact, divider);
    };
    if (TLimits::Is(type, limits.SumBlock) || TLimits::Is(type, limits.TalkbackBlock)) {
        // The children get the factor unrounded and treat it by their own type. With a divider of
        // 8 and 13 asked for, the block and its sum lines store 16, while an automix plugin child
        // stores 13.
        const quint32 n = mfact == 0 ? AtLeastOne(limits.SumInputsDivider) : mfact;
        for (int i = 0; i < GetSubProcessCount(); ++i) {
            if (TDSPProcessBlock* sub = GetSubProcess(i))
                sub->SetMFact(n);
        }
        m_mfact = rounded(limits.SumInputsDivider);
    } else if (TLimits::Is(type, limits.SumLine) || TLimits::Is(type, limits.TalkbackLine) ||
               TLimits::Is(type, limits.CFLine)) {
        m_mfact = rounded(limits.SumInputsDivider);
    } else if (TLimits::Is(type, limits.SOFLine)) {
        m_mfact = rounded(limits.SOFInputsDivider);
        TDSPProcessBlock* parent = GetParentBlock();
        // A line may raise its block, and the block in turn raises its smaller lines. This ends
        // because the line stores its factor first and each side calls the other only when that
        // one is lower. Block and lines at 8, one line set to 16: the block goes to 16 and takes
        // the other lines along.
        if (parent && parent->m_mfact < m_mfact)
            parent->SetMFact(m_mfact);
    } else if (TLimits::Is(type, limits.SOFBlock)) {
        m_mfact = rounded(limits.SOFInputsDivider);
        for (int i = 0; i < GetSubProcessCount(); ++i) {
            TDSPProcessBlock* sub = GetSubProcess(i);
            if (sub && sub->m_mfact < m_mfact)
                sub->SetMFact(m_mfact);
        }
    } else if (TLimits::Is(type, limits.OFBlock) || TLimits::Is(type, limits.OFLine) ||
               type == AutomixPluginType) {
        // Taken without rounding. A type that matches no branch ignores the call and keeps its
        // factor, so AddSubBlock can pass a factor along with any type.
        m_mfact = mfact;
    }
    MarkDirty();
}

// The group size in which lines are filled up and moved. PadLines and MoveLines both take it from
// here, so that a split works in the same groups as the padding; types not listed go line by line.
quint32 TDSPProcessBlock::LineStep(quint32 type)
{
    const TLimits limits(GetFittingProcessor());
    if (OneOf(type, {0x1014, 0x1016, 0x1114, 0x1116, 0x1214, 0x1216}))
        return AtLeastOne(limits.SumInputsDivider);
    if (OneOf(type, {0x1005, 0x1007, 0x1105, 0x1107, 0x1205, 0x1207}))
        return AtLeastOne(limits.SOFInputsDivider);
    return 1;
}

void TDSPProcessBlock::PadLines(quint32 type, quint32 mfact)
{
    const TLimits limits(GetFittingProcessor());
    const quint32 own = m_processTypeID;
    quint32 minimum = 0;
    if (OneOf(own, {0x1005, 0x1205}))
        minimum = limits.MinOFCount;
    else if (OneOf(own, {0x1007, 0x1207}))
        minimum = limits.MinSOFCount;
    const quint32 step = LineStep(own);
    // Both conditions must hold before the loop ends: with a minimum of 6, a step of 4 and 5 lines
    // present, it adds three fills and stops at 8. A type without a minimum just rounds up, and an
    // empty one stays empty, as 0 is a multiple of any step.
    while (quint32(GetSubProcessCount()) < minimum || quint32(GetSubProcessCount()) % step != 0) {
        if (!AddSubBlock(FillID, type, mfact, BO_END_POS, TDSPSubProcClass::Standard))
            break;
    }
}

IDSPProcessBlock* TDSPProcessBlock::AddSubBlock(quint32 id, quint32 type, quint32 mfact, quint32 position,
                                                TDSPSubProcClass subClass)
{
    // A real line takes over the first fill line where it stands, so the number of lines and their
    // alignment stay the same. The position argument has no effect then.
    if (id != FillID) {
        for (int i = 0; i < GetSubProcessCount(); ++i) {
            TDSPProcessBlock* fill = GetSubProcess(i);
            if (!fill || !fill->IsFill())
                continue;
            fill->SetID(id, sidNormal);
            fill->SetProcessTypeID(type);
            fill->SetMFact(mfact);
            // The line counts under its class whatever type the placeholder had.
            RegisterType(type, subClass);
            MarkDirty();
            return fill;
        }
    }
    auto* sub = new TDSPProcessBlock(m_subProcessing.get());
    m_subProcessing->InsertElem(position, sub, false);
    // The order matters. The ID comes before the type, because type 0x1214 looks for the mixer
    // with the block's ID when it is set; the factor comes last, because setting a new type puts
    // it back to 1 and SetMFact chooses by type.
    sub->SetID(id, sidNormal);
    sub->SetProcessTypeID(type);
    sub->SetMFact(mfact);
    RegisterType(type, subClass);
    // Only a real line starts the padding. Fill lines come from PadLines itself, which would
    // otherwise call itself again for each fill it adds.
    if (id != FillID)
        PadLines(type, 2);
    MarkDirty();
    return sub;
}

IDSPProcessBlock* TDSPProcessBlock::AddSubProcess(quint32 functionID, TDSPSubProcClass subClass)
{
    // The test builds a trial block with its whole default subtree and removes it again; null here
    // means that nothing was added. Without a capacity the function is added untested.
    if (m_hasCapacity && !CanAddFunction(functionID))
        return nullptr;
    auto* sub = new TDSPProcessBlock(m_subProcessing.get());
    m_subProcessing->InsertElem(BO_END_POS, sub, false);
    sub->SetProcessTypeID(functionID);
    RegisterType(functionID, subClass);
    MarkDirty();
    return sub;
}

void TDSPProcessBlock::AddSubProcessByName(const QString& sectionName, TDSPSubProcClass subClass)
{
    const quint32 id = Dspfunctions_ns::GetDSPFunctionsInfo().FindFunctionID(sectionName, GetPluginMask());
    if (id != 0)
        AddSubProcess(id, subClass);
}

// ---- resources --------------------------------------------------------------------------------

TDSPResource TDSPProcessBlock::GetTotalResources()
{
    // The total is that of the block standing alone: it starts with an empty plugin set, so the
    // first use of each type is charged in full. The totals of several blocks can therefore add up
    // to more than the total of the block around them, where one set is shared.
    if (m_dirty) {
        TDSPPluginSet plugins;
        m_totalCache = ComputeResources(plugins);
        m_dirty = false;
    }
    return m_totalCache;
}

TDSPResource TDSPProcessBlock::ComputeResources(TDSPPluginSet& pluginSet)
{
    // Three values run through the method: s is the sum of the children, b this block's own record
    // and r the result. r starts as s + b, and the cases below replace just the figures that
    // depend on the factor or on the number of lines.
    TDSPResource s;
    const int n = GetSubProcessCount();
    for (int i = 0; i < n; ++i) {
        if (TDSPProcessBlock* sub = GetSubProcess(i))
            s += sub->ComputeResources(pluginSet);
    }
    TDSPResource r = s;
    TDSPResource b = m_function.Resource;
    // A block without a function adds nothing of its own; its total is that of its children.
    if (m_function.FunctionID == 0) {
        b.Clear();
    } else {
        // With bit 0 of the mask set, plugin memory and cache miss ticks are charged once per type
        // and plugin set: three lines of one type with a MemPlugIn of 100 add 100, not 300. The
        // set belongs to the caller, who can carry it on to further blocks. Children come before
        // their parent, so a nested block of the same type is the one that pays.
        if (GetPluginMask() & 1) {
            if (pluginSet.count(m_processTypeID)) {
                b.Set(TDSPResource::MemPlugIn, 0);
                b.Set(TDSPResource::CacheMissTicks, 0);
            } else {
                pluginSet.insert(m_processTypeID);
            }
        }
        r += b;
        using C = TDSPResource;
        const qint32 m = qint32(m_mfact);
        // Integer division: 4 outputs of the children give 2, and so do 5.
        const qint32 h = s.Get(C::ChOut) / 2;
        const qint32 nn = qint32(n);
        // 3 for a program bus with this block's ID and a BusFormat of 2, else 1, also when the
        // device, its audio part or the bus is missing.
        auto busFormatFactor = [this]() {
            auto* audio = dynamic_cast<TAudio*>(GetDevice() ? GetDevice()->GetAudio() : nullptr);
            auto* bus = dynamic_cast<TKRObject*>(FindIn(audio ? audio->GetVector(TAudio::PgmBuses) : nullptr, GetID()));
            return bus && bus->GetPropUInt32(QStringLiteral("BusFormat")) == 2 ? 3 : 1;
        };
        const qint32 mc = qint32(m_multiChannelCount);
        switch (m_processTypeID) {
        case 0x1014:
        case 0x1016:
        case 0x1012:
            // With m = 8 and two lines of 2 outputs each, s has 4 outputs and h is 2. That adds 2
            // * (8 + 18) = 52 ticks and 8 * 2 + 5 * 8 = 56 MemData to the sums, and MemCode
            // becomes 4 * (8 + 4) = 48 in place of the summed value.
            r.Set(C::Ticks, b.Get(C::Ticks) + h * (m + 18) + s.Get(C::Ticks));
            r.Set(C::MemData, b.Get(C::MemData) + s.Get(C::MemData) + m * nn + 5 * m);
            r.Set(C::MemCode, s.Get(C::ChOut) * (m + 4));
            r.Set(C::ChIn, b.Get(C::ChIn) * m + 2 * h + 4);
            r.Set(C::ChOut, b.Get(C::ChOut) * h);
            break;
        case 0x1214:
        case 0x1216:
            // No h * (m + 18) term as in the case above: for these blocks the ticks that grow with
            // the factor come in with the lines, through the case of 0x1215 and 0x1210.
            r.Set(C::Ticks, b.Get(C::Ticks) + s.Get(C::Ticks));
            r.Set(C::MemData, b.Get(C::MemData) + s.Get(C::MemData) + m * nn + 6 * m);
            // The second term needs both bus figures: 6 multichannels and 2 buses add 12, and a 0
            // in either adds nothing.
            r.Set(C::MemCode, s.Get(C::ChOut) * (m + 4) + mc * qint32(m_fiveOneBusCount));
            r.Set(C::ChIn, b.Get(C::ChIn) * m + 2 * h + 4);
            r.Set(C::ChOut, b.Get(C::ChOut) * h);
            break;
        case 0x1114:
        case 0x1116:
        case 0x1112:
            r.Set(C::Ticks, b.Get(C::Ticks) + s.Get(C::Ticks) + h * (m + 19));
            // Against the 0x1014 case the two memories swap roles: the term with m * nn goes to
            // MemCode and the one per output to MemData. Both are rounded up to a multiple of 4.
            r.Set(C::MemCode, RoundMemory(b.Get(C::MemCode) + s.Get(C::MemCode) + m * nn + 5 * m));
            r.Set(C::MemData, RoundMemory(s.Get(C::ChOut) * (m + 8)));
            r.Set(C::ChIn, b.Get(C::ChIn) * m + 2 * h + 4);
            r.Set(C::ChOut, b.Get(C::ChOut) * h);
            break;
        case 0x1015:
        case 0x1010:
        case 0x1115: {
            const qint32 k = busFormatFactor();
            r.Set(C::ChIn, b.Get(C::ChIn) * m);
            r.Set(C::ChOut, b.Get(C::ChOut) * k);
            break;
        }
        case 0x1215:
        case 0x1210: {
            const qint32 k = busFormatFactor();
            // With m = 24 and no multichannels the bus adds k * 45 ticks, so 45 or 135. With 6
            // multichannels a bus of factor 1 adds 22 + 24 = 46, and one of factor 3 adds 3 * (24
            // + 6 + 21) = 153.
            if (mc == 0)
                r.Set(C::Ticks, b.Get(C::Ticks) + k * (m + 21));
            else if (k == 1)
                r.Set(C::Ticks, b.Get(C::Ticks) + 22 + m);
            else
                r.Set(C::Ticks, b.Get(C::Ticks) + k * (m + mc + 21));
            r.Set(C::ChIn, b.Get(C::ChIn) * m);
            r.Set(C::ChOut, b.Get(C::ChOut) * k);
            break;
        }
        case 0x1017:
        case 0x1013:
        case 0x1117:
        case 0x1113:
            r.Set(C::ChIn, b.Get(C::ChIn) * m);
            r.Set(C::ChOut, b.Get(C::ChOut));
            break;
        case 0x1217:
            r.Set(C::Ticks, b.Get(C::Ticks) + 22 + m);
            r.Set(C::ChIn, b.Get(C::ChIn) * m);
            r.Set(C::ChOut, b.Get(C::ChOut));
            break;
        case 0x1007:
        case 0x1207:
            // MemCode, ticks and inputs are worked out for the block as a whole and replace the
            // sums of the lines; the other figures stay s + b. With m = 8 and 4 lines the ticks
            // grow by 15 * 4 / 2 = 30, and there are 32 inputs.
            r.Set(C::MemCode, b.Get(C::MemCode) * m * nn);
            r.Set(C::Ticks, qint32(double(b.Get(C::Ticks)) + double(m + 7) * nn * 0.5));
            r.Set(C::ChIn, nn * m);
            break;
        case 0x1107:
            // With m = 8 and 4 lines MemData is 2 * 4 * 8 + 8 = 72, which RoundMemory takes to 76,
            // and the ticks are 17 * 4 / 2 + 15 = 49. Neither the record's ticks nor those of the
            // lines enter here.
            r.Set(C::MemData, RoundMemory(2 * nn * m + 8));
            r.Set(C::Ticks, qint32(double(m + 9) * nn * 0.5 + 15.0));
            r.Set(C::ChIn, nn * m);
            r.Set(C::MemCode, RoundMemory(r.Get(C::MemCode)));
            break;
        case 0x1008:
        case 0x1208:
        case 0x1108:
            // The cast cuts off the half: 7 ticks in the record and a factor of 8 give 7.5 and so
            // 7.
            r.Set(C::Ticks, qint32(double(b.Get(C::Ticks) + m) * 0.5));
            r.Set(C::ChIn, b.Get(C::ChIn) * m);
            r.Set(C::ChOut, b.Get(C::ChOut));
            break;
        case 0x1105:
            r.Set(C::MemData, RoundMemory(qint32(double(b.Get(C::MemData)) + 2.0 * nn)));
            // Each pair of lines after the first costs 4 ticks: 8 lines add (4 - 1) * 4 = 12, and
            // 2 lines add none.
            r.Set(C::Ticks, qint32(double(b.Get(C::Ticks)) + (0.5 * nn - 1.0) * 4.0));
            r.Set(C::MemCode, RoundMemory(r.Get(C::MemCode)));
            break;
        case 0x1218: {
            IBaseDevice* device = GetDevice();
            ILogic* logic = device ? device->GetLogic() : nullptr;
            auto* detector = dynamic_cast<TKRObject*>(FindIn(logic ? logic->GetLevelDetects() : nullptr, GetID()));
            // A level detector of Format 2 takes three times the record's inputs; a detector that
            // cannot be found counts as 1.
            const qint32 k = detector && detector->GetPropUInt32(QStringLiteral("Format")) == 2 ? 3 : 1;
            r.Set(C::ChIn, b.Get(C::ChIn) * k);
            break;
        }
        case AutomixPluginType:
            // A factor of 16 adds 64 ticks and 48 MemData to the record's figures and sets MemCode
            // to 32.
            r.Set(C::Ticks, b.Get(C::Ticks) + 4 * m);
            r.Set(C::MemData, b.Get(C::MemData) + 3 * m);
            r.Set(C::MemCode, 2 * m);
            break;
        default:
            break;
        }
    }
    // Comes after the switch, because most cases overwrite the ticks. It takes the cache miss
    // ticks from b and not from r, as the children have already put theirs into their own ticks;
    // for a type already in the plugin set b holds 0 here.
    r.Set(TDSPResource::Ticks, r.Get(TDSPResource::Ticks) + b.Get(TDSPResource::CacheMissTicks));
    return r;
}

TDSPResource TDSPProcessBlock::GetFreeResources()
{
    return m_hasCapacity ? m_capacity - GetTotalResources() : m_capacity;
}

TDSPResource TDSPProcessBlock::GetFreeResources(TDSPPluginSet& pluginSet)
{
    // Goes around the cache on purpose: the walk also fills the caller's set with the types this
    // block already runs, so that a later ComputeResources with the same set does not charge their
    // plugins again.
    return m_hasCapacity ? m_capacity - ComputeResources(pluginSet) : m_capacity;
}

TDSPResource TDSPProcessBlock::TotalWith(TDSPProcessBlock* candidate)
{
    // The candidate has to be registered while it is counted, which may add its type to the
    // Standard set. The class map is therefore saved first and restored after the candidate has
    // left the list.
    TTempSubProcClassMgr classes(this);
    m_subProcessing->InsertElem(BO_END_POS, candidate, false);
    RegisterType(candidate->m_processTypeID, TDSPSubProcClass::Standard);
    TDSPPluginSet plugins;
    const TDSPResource total = ComputeResources(plugins);
    // The candidate was inserted at the end, so the last index is its own. It belongs to the
    // caller and is just taken out here, while CanAddFunction deletes the trial block it created
    // itself.
    m_subProcessing->RemoveAt(m_subProcessing->Size() - 1);
    classes.Restore();
    MarkDirty();
    return total;
}

bool TDSPProcessBlock::CanAddFunction(quint32 functionID)
{
    if (!m_hasCapacity)
        return true;
    auto* candidate = new TDSPProcessBlock(m_subProcessing.get());
    TTempSubProcClassMgr classes(this);
    m_subProcessing->InsertElem(BO_END_POS, candidate, false);
    // The trial block must hang in this tree before it gets its type. It then finds the same
    // fitting and plugin mask as a real child would, and its default children count in the total.
    candidate->SetProcessTypeID(functionID);
    RegisterType(functionID, TDSPSubProcClass::Standard);
    TDSPPluginSet plugins;
    const TDSPResource total = ComputeResources(plugins);
    m_subProcessing->Delete(candidate);
    classes.Restore();
    MarkDirty();
    // A function that fills the capacity exactly still fits. SplitForDSP is stricter and compares
    // with less than.
    return total <= m_capacity;
}

bool TDSPProcessBlock::CanAddBlock(IDSPProcessBlock* block)
{
    TDSPProcessBlock* candidate = AsBlock(block);
    // This test comes first: without a capacity even a null block is accepted, while with one a
    // null or foreign block is refused.
    if (!m_hasCapacity)
        return true;
    if (!candidate)
        return false;
    return TotalWith(candidate) <= m_capacity;
}

TDSPResource TDSPProcessBlock::GetFreeAfterAdding(IDSPProcessBlock* block)
{
    TDSPProcessBlock* candidate = AsBlock(block);
    if (!candidate)
        return TDSPResource();
    return m_capacity - TotalWith(candidate);
}

// ---- splitting --------------------------------------------------------------------------------

bool TDSPProcessBlock::MoveLines(TDSPProcessBlock* from, TDSPProcessBlock* to, bool fromEnd)
{
    if (!from || !to || from == to)
        return false;
    const quint32 step = from->LineStep(from->m_processTypeID);
    const int count = from->GetSubProcessCount();
    // A full step must stay behind, and there must be a step of real lines to move. With a step of
    // 8, 15 lines are refused, and so are 16 lines of which 9 are fills.
    if (quint32(count) < 2 * step || quint32(count - from->CountFill()) < step)
        return false;
    quint32 moved = 0;
    // k counts the children passed over from the chosen end. Fill lines and children not
    // registered as Standard stay where they are.
    for (int k = 0; k < from->GetSubProcessCount() && moved < step;) {
        const int index = fromEnd ? from->GetSubProcessCount() - 1 - k : k;
        TDSPProcessBlock* line = from->GetSubProcess(index);
        if (!line || line->IsFill() || !from->IsRegistered(line->m_processTypeID, TDSPSubProcClass::Standard)) {
            ++k;
            continue;
        }
        // The line is rebuilt in the target with the same ID, type and factor, possibly in place
        // of a fill line, and the original is deleted afterwards. Adding and printing must come
        // before the deletion, since both still read the line.
        to->AddSubBlock(line->GetID(), line->m_processTypeID, line->m_mfact, BO_END_POS, TDSPSubProcClass::Standard);
        Quorinfo_ns::QuorInfo().Print(TraceMoved, u"Moved Block Line %s from %s to %s", line->GetProcessName(),
                                      from->GetProcessName(), to->GetProcessName());
        from->m_subProcessing->Delete(quint32(index));
        from->MarkDirty();
        // The next line takes the deleted one's place: k stays.
        ++moved;
    }
    // False also when fewer than a step of lines could be moved; those moved so far stay in the
    // target.
    return moved == step;
}

TDSPProcessBlock* TDSPProcessBlock::NewSibling()
{
    // Only a block held in such a list can get a sibling. For any other both splits give up before
    // a line has moved.
    auto* list = dynamic_cast<TKRObjectVec*>(GetParent());
    if (!list)
        return nullptr;
    auto* sibling = new TDSPProcessBlock(list);
    list->InsertElem(BO_END_POS, sibling, false);
    sibling->SetID(GetID(), sidNormal);
    // This gives the sibling default children and, for types with a minimum, fill lines of its
    // own, which the moved lines then take over one by one.
    sibling->SetProcessTypeID(m_processTypeID);
    sibling->SetMFact(m_mfact);
    return sibling;
}

void TDSPProcessBlock::DeleteSibling(TDSPProcessBlock* sibling)
{
    // Every real line goes home first, whatever a line move's minimum would keep back.
    for (int i = 0; i < sibling->GetSubProcessCount();) {
        TDSPProcessBlock* line = sibling->GetSubProcess(i);
        if (!line || line->IsFill() ||
            !sibling->IsRegistered(line->m_processTypeID, TDSPSubProcClass::Standard)) {
            ++i;
            continue;
        }
        AddSubBlock(line->GetID(), line->m_processTypeID, line->m_mfact, BO_END_POS, TDSPSubProcClass::Standard);
        sibling->m_subProcessing->Delete(quint32(i));
    }
    // Fill lines and additional children that were passed over go with the sibling. The pointer is
    // dead after this call, so the callers return null.
    if (auto* list = dynamic_cast<TKRObjectVec*>(GetParent()))
        list->Delete(sibling);
    MarkDirty();
}

IDSPProcessBlock* TDSPProcessBlock::SplitForDSP(IDSP* dsp)
{
    if (!IsSplittable(m_processTypeID) || !dsp || !dsp->GetProcessBlock())
        return nullptr;
    const bool wasDirty = m_dirty;
    const TLimits limits(GetFittingProcessor());
    // Mixing blocks follow the device's limit on sum lines; the other types share one fixed limit.
    const int maxLines = limits.IsMixing(m_processTypeID) ? int(limits.MaxSumLines) : DefaultMaxSplitLines;
    TDSPProcessBlock* e = NewSibling();
    if (!e)
        return nullptr;
    TDSPPluginSet plugins;
    // This call also fills the plugin set with the types the DSP already runs, so the first need
    // computed for the new block leaves out plugins it would share with them.
    const TDSPResource free = dsp->GetProcessBlock()->GetFreeResources(plugins);
    const Dspfunctions_ns::TDSPModuleChannels freeChannels = dsp->GetModuleChannelsFree();
    int fitted = 0;
    bool ok = false;
    // Moves one step at a time from the front and notes the line count of the last state that
    // fitted. With a step of 8, where 16 lines fit and 24 do not, fitted is 16 and one step goes
    // back. As long as nothing has fitted, the loop goes on until something does or MoveLines
    // refuses.
    for (;;) {
        if (!MoveLines(this, e, false))
            break;
        const TDSPResource need = e->ComputeResources(plugins);
        const int lines = e->CountOfClass(TDSPSubProcClass::Standard);
        // The channels are tested apart from the DSP's own resources, because all DSPs of the
        // module share them. AllLess is strict: a block that would use up the last free channel is
        // refused.
        ok = need < free &&
             Dspfunctions_ns::TDSPModuleChannels(need.Get(TDSPResource::ChIn), need.Get(TDSPResource::ChOut))
                 .AllLess(freeChannels) &&
             lines <= maxLines;
        if (ok) {
            fitted = lines;
            continue;
        }
        if (fitted > 0) {
            // Takes lines from the end, where the latest ones were appended, until the count is
            // back at the last fit.
            while (e->CountOfClass(TDSPSubProcClass::Standard) > fitted && MoveLines(e, this, true)) {
            }
            ok = true;
            break;
        }
    }
    // Without a fit the lines go home and the sibling is removed, so the caller gets either a
    // block that fits or null with the lines back in this one.
    if (e->CountOfClass(TDSPSubProcClass::Standard) == 0 || !ok) {
        DeleteSibling(e);
        m_dirty = wasDirty || m_dirty;
        return nullptr;
    }
    MarkDirty();
    return e;
}

IDSPProcessBlock* TDSPProcessBlock::SplitByDemand(int counter, quint32 parts, quint32 divisor)
{
    if (!IsSplittable(m_processTypeID))
        return nullptr;
    const TLimits limits(GetFittingProcessor());
    parts = AtLeastOne(parts);
    // Read before a line moves, so that the target is a share of the whole block and does not
    // shrink during the loop.
    const qint64 total = GetTotalResources().At(counter);
    // A total of 1000 with 4 parts gives 250 when the divisor is 0 or 1. With a divisor of 5 it is
    // 200 * 4 / 4 = 200, so the divisor alone sets the share then. 64-bit values keep the product
    // from overflowing.
    const qint64 target = (divisor > 1 ? (total / qint64(divisor)) * qint64(parts) : total) / qint64(parts);
    TDSPProcessBlock* e = NewSibling();
    if (!e)
        return nullptr;
    bool ok = false;
    for (;;) {
        if (!MoveLines(this, e, false))
            break;
        // Stops at the first step that lifts the new block above the target. For a mixing block
        // the lines left behind must also be within the limit, so the loop may run on past the
        // target. No DSP's free resources are asked here, unlike in SplitForDSP.
        if (e->GetTotalResources().At(counter) > target &&
            (!limits.IsMixing(m_processTypeID) ||
             quint32(CountOfClass(TDSPSubProcClass::Standard)) <= limits.MaxSumLines)) {
            ok = true;
            break;
        }
    }
    if (!ok || e->CountOfClass(TDSPSubProcClass::Standard) == 0) {
        DeleteSibling(e);
        return nullptr;
    }
    MarkDirty();
    return e;
}

// ---- similarity and texts ---------------------------------------------------------------------

double TDSPProcessBlock::GetSimilarity(IDSPProcessBlock* other)
{
    TDSPProcessBlock* block = AsBlock(other);
    if (!block)
        return 0.0;
    const Dspfunctions_ns::TDSPFunctionsInfo& catalogue = Dspfunctions_ns::GetDSPFunctionsInfo();
    // Looks each block up with its own plugin mask, as the two may belong to different DSP
    // families.
    auto record = [&](TDSPProcessBlock* b) { return catalogue.GetFunctionPtr(b->m_processTypeID, b->GetPluginMask()); };
    double sum = 0.0;
    const int blockAny = block->CountOfClass(TDSPSubProcClass::Any);
    for (int i = 0; i < GetSubProcessCount(); ++i) {
        TDSPProcessBlock* p = GetSubProcess(i);
        if (!p || p->m_processTypeID != block->m_processTypeID)
            continue;
        // Compares the children pair by pair in list order, as far as the shorter list goes; extra
        // children on either side do not lower the result.
        const int c = std::min(blockAny, p->CountOfClass(TDSPSubProcClass::Any));
        int matches = 0;
        for (int k = 0; k < c; ++k) {
            auto* a = AsBlock(p->GetOfClass(k, TDSPSubProcClass::Any));
            auto* b = AsBlock(block->GetOfClass(k, TDSPSubProcClass::Any));
            const TDSPFunction* ra = a ? record(a) : nullptr;
            const TDSPFunction* rb = b ? record(b) : nullptr;
            // Different functions count as equal when their records name the same plugin. If
            // either record is missing, the type IDs decide.
            if (ra && rb ? ra->PlugInID == rb->PlugInID : (a && b && a->m_processTypeID == b->m_processTypeID))
                ++matches;
        }
        // The added 1 gives a pair without children the full 1.0 and avoids a division by zero. 3
        // matches out of 7 give 4 / 8 = 0.5, and further children of the same type add to the sum,
        // which can exceed 1.0.
        sum += double(matches + 1) / double(c + 1);
    }
    return sum;
}

QString TDSPProcessBlock::GetProcessName()
{
    const quint32 id = GetID();
    const quint32 type = m_processTypeID;
    IBaseDevice* device = GetDevice();
    auto* audio = dynamic_cast<TAudio*>(device ? device->GetAudio() : nullptr);
    auto inAudio = [&](quint32 vector, quint32 objectID) {
        return FindIn(audio ? audio->GetVector(vector) : nullptr, objectID);
    };
    // A missing device, list or object ends up here as null and gives the "(unknown ...)" text, so
    // the lookups need no checks of their own.
    auto named = [](IKRObject* object, const char* unknown) {
        return object ? NameOf(object) : QString::fromLatin1(unknown);
    };
    auto mixerName = [&](quint32 mixerID, bool& found) {
        found = false;
        if (!device)
            return QString();
        for (IVirtualMixer* mixer : device->GetVirtualMixers()) {
            if (mixer && mixer->AsKRO() && mixer->AsKRO()->AsBO()->GetID() == mixerID) {
                found = true;
                return NameOf(mixer->AsKRO());
            }
        }
        return QString();
    };
    auto layer = [&](const char16_t* format) {
        // The ID holds the number in the upper part and the layer in the low byte: 770 = 3 * 256 +
        // 2 gives "Fader03 Layer C".
        return platform::WideFormat::sprintf(format, qint32(id / 256), QChar(char16_t(u'A' + id % 256)));
    };
    if (OneOf(type, {0x1000, 0x1100, 0x1200}))
        return named(inAudio(TAudio::FixedProcs, id), "(unknown FP)");
    if (OneOf(type, {0x1001, 0x1101, 0x1201}))
        return layer(u"Fader%02d Layer %c");
    if (OneOf(type, {0x1002, 0x1102, 0x1202})) {
        ILogic* logic = device ? device->GetLogic() : nullptr;
        return named(FindIn(logic ? logic->GetLevelDetects() : nullptr, id), "(unknown LV)");
    }
    if (OneOf(type, {0x1003, 0x1014, 0x1103, 0x1114, 0x1203, 0x1214})) {
        bool found = false;
        // The low byte of the block's ID is the mixer's ID. The line count in the name includes
        // fill lines of a Standard type.
        const QString mixer = mixerName(id & 0xFF, found);
        if (!found)
            return QStringLiteral("(unknown mixer Sum Block)");
        return platform::WideFormat::sprintf(u"%s SumBlock %d Lines", mixer, CountOfClass(TDSPSubProcClass::Standard));
    }
    if (OneOf(type, {0x1004, 0x1015, 0x1104, 0x1115, 0x1204, 0x1215}))
        return named(inAudio(TAudio::PgmBuses, id), "(unknown Bus)");
    if (OneOf(type, {0x1006, 0x1106, 0x1206}))
        return IsFill() ? QStringLiteral("(Fill)") : named(inAudio(TAudio::OutputFcts, id), "(unknown OF)");
    if (OneOf(type, {0x1008, 0x1108, 0x1208}))
        return IsFill() ? QStringLiteral("(Fill)") : named(inAudio(TAudio::SuperOutputFcts, id), "(unknown SOF)");
    // The card number is shown as stored, the port counted from 1: 515 = 2 * 256 + 3 gives "Card 2
    // Port 4".
    if (type == 0x1009)
        return platform::WideFormat::sprintf(u"Card %d Port %d", qint32(id / 256), qint32(id % 256 + 1));
    if (type == 0x1109)
        return platform::WideFormat::sprintf(u"Card %d Port %d Stagebox", qint32(id / 256), qint32(id % 256 + 1));
    if (OneOf(type, {0x1010, 0x1110, 0x1210}))
        return named(inAudio(TAudio::CleanFeeds, id), "(unknown CF)");
    if (OneOf(type, {0x1013, 0x1017, 0x1117, 0x1217})) {
        IKRProject* project = GetProject();
        IGlobalData* global = project ? project->GetGlobalData() : nullptr;
        auto* system = dynamic_cast<TTalkbackSystem*>(global ? global->GetTalkbackSystem() : nullptr);
        TTalkbackMatrix* matrix = system ? system->GetTalkbackMatrix() : nullptr;
        return named(FindIn(matrix ? matrix->GetMembers() : nullptr, id), "(unknown talkback member)");
    }
    if (type == 0x1219)
        return layer(u"MultiCh %02d Layer %c");
    if (type == 0x1220)
        return named(inAudio(TAudio::Downmixes, id), "(unknown DMX)");
    return Dspfunctions_ns::GetDSPFunctionsInfo().GetFunctionLabel(type);
}

void TDSPProcessBlock::DumpTree(QStringList& lines, int indent)
{
    // A block without a type (a DSP whose family has no root record) still shows what it holds.
    if (m_processTypeID != 0) {
        const QString label = Dspfunctions_ns::GetDSPFunctionsInfo().GetFunctionLabel(m_processTypeID);
        // The temporary byte arrays live until the end of the whole statement, so the pointers
        // passed to asprintf stay valid while it formats. A blank line closes each block that has
        // children.
        lines << QString(indent, QLatin1Char(' ')) +
                     QString::asprintf("Type: %-10s, ID:%2d, Subs:%2d, Res:%s", label.toUtf8().constData(),
                                       int(GetID()), GetSubProcessCount(),
                                       GetTotalResources().ToString().toUtf8().constData());
    }
    for (int i = 0; i < GetSubProcessCount(); ++i) {
        if (TDSPProcessBlock* sub = GetSubProcess(i))
            sub->DumpTree(lines, indent + 4);
    }
    if (GetSubProcessCount() > 0)
        lines << QString();
}

// ---- stream -----------------------------------------------------------------------------------

qint16 TDSPProcessBlock::DoIOObject(TBlockFilter* filter)
{
    MarkDirty();
    // Nothing but writing is done here; in any other mode the filter's state goes back with the
    // block marked dirty and otherwise unchanged.
    if (filter->GetMode() != bfmWrite)
        return filter->GetIOState();
    const TLimits limits(GetFittingProcessor());
    const quint32 type = m_processTypeID;
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    // The filter gets local copies, here and below, so its calls cannot change the block's own
    // fields.
    quint32 typeID = type;
    values->DoIOUInt32(u"ProcessTypeID", typeID);
    if (limits.IsMixing(type) || TLimits::Is(type, limits.OFBlock) || TLimits::Is(type, limits.SOFBlock)) {
        quint32 mfact = m_mfact;
        quint32 size = quint32(CountOfClass(TDSPSubProcClass::Standard));
        values->DoIOUInt32(u"MFact", mfact);
        values->DoIOUInt32(u"Size", size);
    }
    if (TLimits::Is(type, limits.SumBlock) && GetSubProcessCount() > 0) {
        IDSPProcessBlock* first = GetOfClass(0, TDSPSubProcClass::Standard);
        // The ID of the first Standard line, cut to 16 bits; 0 when there is none.
        quint16 firstBus = first ? quint16(first->GetKRObject()->AsBO()->GetID()) : 0;
        quint16 multiChannels = 0;
        if (IBaseDevice* device = GetDevice()) {
            for (IVirtualMixer* mixer : device->GetVirtualMixers()) {
                if (mixer && mixer->AsKRO() && mixer->AsKRO()->AsBO()->GetID() == (GetID() & 0xFF)) {
                    multiChannels = quint16(mixer->CountMultiChannelFaderChannels());
                    break;
                }
            }
        }
        values->DoIOUInt16(u"FirstBusIndex", firstBus);
        values->DoIOUInt16(u"MultiChCount", multiChannels);
    }
    EndIOBlock(values);
    // The children follow after the value block is closed, and only for the DSP root type; blocks
    // of other types write just their values here.
    if (type == DSPRootType)
        DoIOSubProcs(filter);
    return state;
}

void TDSPProcessBlock::DoIOSubProcs(TBlockFilter* filter)
{
    if (filter->GetFlags() & bffValuesOnly)
        return;
    IBlockObject* list = m_subProcessing.get();
    filter->DoIONamedBO(u"&SubProcs", list, 0);
}

bool TDSPProcessBlock::GetSearchProperties(TObjectsList& list)
{
    (void)list;
    return false;
}

} // namespace Krd_ns
