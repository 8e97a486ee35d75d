/*
 * Gives a project-wide logic signal its address, which is computed from the object's number inside
 * the global data's logic range. The constructor finds that range and starts without an address;
 * streaming, loading and number changes then all end in UpdateOffset. AcceptsLogicSource stands
 * apart from this and decides whether a logic ID may drive the signal.
 */
#include "GlobalLogic.h"

#include "IBaseDevice.h"
#include "GlobalData.h"
#include "IKRProject.h"

#include "BlockFilter.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// The global data above the vector the logic lives in, else the project's.
IGlobalData* FindGlobalData(IBlockObject* parent, IKRObject* self)
{
    // The nearest ancestor wins. The project is asked only when the parent chain ends without
    // global data, and without a project the result is null.
    for (IBlockObject* p = parent; p; p = p->GetParent()) {
        if (auto* global = dynamic_cast<IGlobalData*>(p))
            return global;
    }
    IKRProject* project = self->GetProject();
    return project ? project->GetGlobalData() : nullptr;
}

} // namespace

TGlobalLogic::TGlobalLogic(IBlockObject* parent) : TGlobalLogicBase(parent)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    IGlobalData* global = FindGlobalData(parent, this);
    TLogicProviderID* range = global ? global->GetGlobalLogicProvider() : nullptr;
    // No number yet: no address.
    m_provider = std::make_unique<TLogicProviderID>(this, LogicType, range ? range->GetBasePtr() : nullptr,
                                                    TLogicProviderID::NoOffset);
    // Numbered by the global data once it is added.
    TBlockObject::SetID(0xFFFF, sidQuiet);
}

TGlobalLogic::~TGlobalLogic() = default;

qint16 TGlobalLogic::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    values->DoIOValue(u"Label", GetLabelValue());
    // The provider's address word; the offset follows from the number.
    quint16 word = m_provider->GetBase();
    values->DoIOUInt16(u"LogicProvider", word);
    values->DoIOUInt32(u"SourceID", m_source);
    EndIOBlock(values);
    UpdateOffset();
    return state;
}

void TGlobalLogic::AfterLoading(TBlockFilter* filter)
{
    TGlobalLogicBase::AfterLoading(filter);
    UpdateOffset();
}

void TGlobalLogic::BeforeDelete()
{
    // The provider gives up its registrations before the base class starts its own part of the
    // deletion.
    m_provider->UnregisterAll();
    TGlobalLogicBase::BeforeDelete();
}

void TGlobalLogic::OnIDChanged(quint32 oldID, quint32 newID)
{
    TGlobalLogicBase::OnIDChanged(oldID, newID);
    UpdateOffset();
}

void TGlobalLogic::UpdateOffset()
{
    const quint32 id = GetID();
    // Numbers start at 1 and offsets at 0, so number 5 becomes offset 4. Number 0 and everything
    // from 0xFFFF up, which includes the constructor's starting number, give no offset; the test
    // also keeps id - 1 within 16 bits.
    m_provider->SetOffset(id == 0 || id >= 0xFFFF ? TLogicProviderID::NoOffset : quint16(id - 1), true);
}

void TGlobalLogic::AssignFrom(IQuorEditObject* source)
{
    auto* other = dynamic_cast<TGlobalLogic*>(source);
    if (!other || other == this)
        return;
    // Only the label and the source are copied. The number stays, because the address follows from
    // it and two logics with one number would share an address.
    GetLabelValue()->SetText(other->GetLabelValue()->GetText());
    m_source = other->m_source;
}

bool TGlobalLogic::AcceptsLogicSource(quint32 logicID, IBaseDevice* device)
{
    if (logicID == 0)
        return false;
    // The low 16 bits are the address, and a top byte of 0 marks a project-level ID: 0x020003E8
    // has address 1000 and skips the test against the global range.
    const quint16 address = quint16(logicID & 0xFFFF);
    // Project-level IDs inside the global range are global logics themselves.
    if ((logicID >> 24) == 0) {
        IGlobalData* global = FindGlobalData(GetParent(), this);
        TLogicProviderID* range = global ? global->GetGlobalLogicProvider() : nullptr;
        if (range && address >= range->GetBase() && quint32(address) < quint32(range->GetBase()) + range->GetCount())
            return false;
    }
    if (!device)
        return true;
    if (auto* alloc = dynamic_cast<IAllocProvider*>(device)) {
        for (ILogicProviderID* range : alloc->GetAllocatedLogicRanges()) {
            // A range with base 100 and count 8 covers 100 to 107. With count 0 the subtraction
            // puts last below first, or wraps at base 0, hence the separate test of the count.
            const quint32 first = range->GetBase();
            const quint32 last = first + range->GetCount() - 1;
            if (range->GetCount() != 0 && address >= first && address <= last)
                return false;
        }
    }
    // The limit is inclusive: with a constant of 64, number 64 passes and 65 is refused.
    const quint32 count = device->AsKRO()->GetConst(QStringLiteral("RESOURCE.MAX_DEVICE_GLOBAL_LOGICS"), nullptr, 0);
    return GetID() <= count;
}

} // namespace Krd_ns
