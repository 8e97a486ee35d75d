#include "LogicStandin.h"

#include "BlockFilter.h"
#include "ConsoleStandin.h"
#include "DevicesStandin.h"
#include "FirstFitRange.h"
#include "IEncoder.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IKey.h"
#include "KRObjectVec.h"
#include "ReferenceLookup.h"

#include "IUndoManager.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

#include <algorithm>

namespace Krd_ns {

bool FindFreeAddressRange(quint16& candidate, quint32 size, quint32 limit, const TLogicProviderList& ranges,
                          const std::set<quint32>* excluded)
{
    return FindFirstFitRange(candidate, size, limit, ranges, excluded,
                             [](ILogicProviderID* range) { return quint32(range->GetBaseAddress()); });
}

TLogicProviderID::TLogicProviderID(IKRObject* owner, quint8 type, quint16 count, quint8,
                                   IAllocProvider* alloc)
    : m_owner(owner), m_alloc(nullptr), m_count(count), m_type(type)
{
    SetDomain(alloc);
    if (m_count != 0)
        Allocate();
}

TLogicProviderID::TLogicProviderID(IKRObject* owner, quint8 type, const ILogicProviderID* base, quint16 count)
    : m_owner(owner), m_alloc(nullptr), m_base(base), m_count(count), m_offset(NoOffset), m_type(type)
{
}

TLogicProviderID::~TLogicProviderID()
{
    Release();
}

quint16 TLogicProviderID::GetBaseAddress() const
{
    return m_base ? m_base->GetBaseAddress() : m_address;
}

bool TLogicProviderID::SetOffset(quint16 offset, bool)
{
    if (offset == m_offset)
        return false;
    m_offset = offset;
    return true;
}

bool TLogicProviderID::SetAddress(quint16 value, bool, bool)
{
    if (m_base || value == m_address)
        return false;
    m_address = value;
    return true;
}

bool TLogicProviderID::SetCount(quint16 count, bool, bool)
{
    if (count == m_count)
        return false;
    Release();
    m_count = count;
    if (!m_base && m_count != 0)
        Allocate();
    return true;
}

bool TLogicProviderID::GetFirstAddress(quint16& address) const
{
    if (m_base && m_offset == NoOffset)
        return false;
    address = quint16(GetBaseAddress() + (m_base ? m_offset : 0));
    return true;
}

IAllocProvider* TLogicProviderID::Domain() const
{
    // Never a cast of the pointer here: it may name an object that is gone.
    if (!m_alloc || (m_allocIsObject && !m_allocObject.IsAlive()))
        return nullptr;
    return m_alloc;
}

void TLogicProviderID::SetDomain(IAllocProvider* alloc)
{
    m_alloc = alloc;
    auto* object = alloc ? dynamic_cast<Bo_ns::IBlockObject*>(alloc) : nullptr;
    Bo_ns::TBlockObject* block = object ? object->AsTBlockObject() : nullptr;
    m_allocObject = Bo_ns::TBlockObjectHandle(block);
    m_allocIsObject = block != nullptr;
}

void TLogicProviderID::Allocate()
{
    IAllocProvider* alloc = Domain();
    if (!alloc && m_owner)
        alloc = m_owner->GetAllocProvider();
    if (!alloc)
        return;
    quint16 candidate = 0;
    TLogicProviderList& ranges = alloc->GetAllocatedLogicRanges();
    if (!FindFreeAddressRange(candidate, m_count, alloc->GetLogicAddressLimit(), ranges, nullptr))
        return;
    m_address = candidate;
    ranges.push_back(this);
    SetDomain(alloc);
    m_allocated = true;
}

void TLogicProviderID::Release()
{
    IAllocProvider* domain = Domain();
    if (!m_allocated || !domain) {
        m_allocated = false; // a domain that is gone took its list with it
        return;
    }
    TLogicProviderList& ranges = domain->GetAllocatedLogicRanges();
    for (auto it = ranges.begin(); it != ranges.end(); ++it) {
        if (*it == this) {
            ranges.erase(it);
            break;
        }
    }
    m_allocated = false;
}

void TLogicProviderID::DropReferences()
{
    quint16 first = 0;
    if (!m_owner || !GetFirstAddress(first) || first == 0)
        return;
    IKRProject* project = m_owner->GetProject();
    Bo_ns::TRegisteredValues* values = project ? project->GetRegisteredValues(1) : nullptr;
    if (!values)
        return;
    IBaseDevice* device = m_owner->GetDevice();
    const quint8 deviceID = device ? quint8(device->AsKRO()->AsBO()->GetID()) : 0;
    const quint32 end = quint32(first) + std::max<quint32>(m_count, 1);
    // Clearing a reference may change the registry.
    const Bo_ns::TRegisteredValues snapshot = *values;
    // Plain registered logic values count as well: bits 0-15 the address, 24-31 the device ID.
    for (Bo_ns::IRegisteredValue* value : snapshot) {
        auto* reference = dynamic_cast<Bo_ns::THexNumRegistered<unsigned int>*>(value);
        if (!reference)
            continue;
        const quint32 word = reference->GetValue();
        const quint16 address = quint16(word);
        if (address != 0 && quint8(word >> 24) == deviceID && address >= first && address < end)
            reference->SetValue(0);
    }
}

void TLogicProviderID::SetAllocProvider(IAllocProvider* alloc)
{
    if (m_base || (alloc == m_alloc && alloc == Domain()))
        return;
    Release();
    SetDomain(alloc);
    if (m_alloc && m_count != 0)
        Allocate();
}

void TLogicProviderID::Reregister()
{
    IAllocProvider* domain = Domain();
    if (!m_allocated || !domain)
        return;
    TLogicProviderList& ranges = domain->GetAllocatedLogicRanges();
    for (ILogicProviderID* range : ranges) {
        if (range == this)
            return;
    }
    ranges.push_back(this);
}

const Bo_ns::TQuorClassID TVirtualKeysCarrier::ClassID{0x2BFA0CEB, 0x5D2D, 0x52FB, 0xA1, 0x36, 0x67,
                                                       0xAA,       0xB1,   0x4D,   0x0E, 0xC9};

TVirtualKeysCarrier::TVirtualKeysCarrier(Bo_ns::IBlockObject* parent)
    : TKeyCarrier(parent, 0, 0, QStringLiteral("TVirtualKeysCarrier"))
{
    using namespace Bo_ns;
    SetClassInfo(&ClassID, TQuorVarParam());
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("MixerID"), ttyp(TQuorPropertyData::VT_UI1, quint8(255), quint8(0), quint8(255)),
         *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("AccessGroup"), *ttypUInt8(), *tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, 2, FIXED_PROP_GROUP);
    SetPropUInt8(QStringLiteral("MixerID"), 255);
    UpdateKeysProviderCount();
}

qint16 TVirtualKeysCarrier::DoIOObject(Bo_ns::TBlockFilter* filter)
{
    const qint16 state = DoIOValuesBlock(filter, true);
    if (!(filter->GetFlags() & Bo_ns::bffValuesOnly)) {
        Bo_ns::IBlockObject* keys = GetKeys();
        filter->DoIONamedBO(u"&Keys", keys, 2);
    }
    return state;
}

QString TVirtualKeysCarrier::GetDisplayName()
{
    IKey* key = GetKey(1);
    const QString label = key ? key->AsKRO()->AsEditObject()->GetName() : QString();
    return QStringLiteral("VKey %1: ").arg(GetID()) + label;
}

void TVirtualKeysCarrier::UpdateKeysProviderCount()
{
    GetOwnKeysProvider()->SetCount(1, false, false);
}

IKey* TVirtualKeysCarrier::GetKey(quint32 number)
{
    return dynamic_cast<IKey*>(GetKeys()->GetKRObjectByID(number));
}

IKey* TVirtualKeysCarrier::GetKeyAt(qint32 position)
{
    return position < 0 || quint32(position) >= GetKeys()->Size()
               ? nullptr
               : dynamic_cast<IKey*>(GetKeys()->GetKRObject(quint32(position)));
}

qint32 TVirtualKeysCarrier::GetKeyCount()
{
    return qint32(GetKeys()->Size());
}

IKey* TVirtualKeysCarrier::GetOrAddKey(quint32 number, quint8)
{
    if (IKey* key = GetKey(number))
        return key;
    if (GetProject())
        if (Bo_ns::IUndoManager* undo = GetUndoManager())
            undo->SaveObject(GetKeys(), QStringLiteral("Insert VKey"), QString(), QString());
    IKRObject* made = GetKeys()->InsertNewKRObject(quint32(-1));
    if (!made)
        return nullptr;
    made->AsBO()->SetID(number, Bo_ns::sidNormal);
    return dynamic_cast<IKey*>(made);
}

bool TVirtualKeysCarrier::DeleteKey(IKey** key)
{
    if (!key || !*key || IndexOfKey(*key) < 0)
        return false;
    if (GetProject())
        if (Bo_ns::IUndoManager* undo = GetUndoManager())
            undo->SaveObject(GetKeys(), QStringLiteral("Delete VKey"), QString(), QString());
    GetKeys()->Delete((*key)->AsKRO()->AsBO());
    *key = nullptr;
    return true;
}

const Bo_ns::TQuorClassID* TKRLogicMonitor::ClassID()
{
    static const Bo_ns::TQuorClassID id{0x5E0C1A31, 0x6F2B, 0x4C57, 0x9A, 0x12, 0x43,
                                        0x7D,       0x2E,   0x11,   0x80, 0x0C};
    return &id;
}

TKRLogicMonitor::TKRLogicMonitor(Bo_ns::IBlockObject* parent) : TKRObject(parent, 12, false, 0)
{
    SetClassInfo(ClassID(), Bo_ns::TQuorVarParam());
}

qint16 TKRLogicMonitor::DoIOObject(Bo_ns::TBlockFilter* filter)
{
    return filter->GetIOState();
}

} // namespace Krd_ns
