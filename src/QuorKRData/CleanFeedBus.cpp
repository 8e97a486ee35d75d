/*
 * Extends the summing bus with four logic addresses that share one base, a pot address and the
 * fixed bus type CF. The constructor makes the base first, builds the four providers on its
 * pointer and publishes the addresses as properties with a getter only. InitNew and OnAfterIO both
 * set the bus type, so new and loaded buses agree. BeforeDelete clears references to these
 * addresses, and the destructor later frees the providers.
 */
#include "CleanFeedBus.h"

#include "LogicProviderID.h"
#include "PotID.h"
#include "PotProviderID.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;
using PD = TQuorPropertyData;

const TQuorClassID TCleanFeedBus::ClassID{0x9DDABF5D, 0x4197, 0x4E33, 0x86, 0x13, 0x27, 0x62, 0xB6, 0xE4, 0x0B, 0x39};

TCleanFeedBus::TCleanFeedBus(IBlockObject* parent) : TSumBus(parent)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"CFBUS");
    m_baseLogic = std::make_unique<TLogicProviderID>(this, 14, 4, false, nullptr);
    // The indexes 0 to 3 have to match the cases in GetLogicProvider. Each of the four works on
    // the pointer obtained from m_baseLogic, so the base must exist before them and outlive them.
    m_prepare = std::make_unique<TLogicProviderID>(this, 14, m_baseLogic->GetBasePtr(), 0);
    m_talk = std::make_unique<TLogicProviderID>(this, 15, m_baseLogic->GetBasePtr(), 1);
    m_off = std::make_unique<TLogicProviderID>(this, 16, m_baseLogic->GetBasePtr(), 2);
    m_outputSelector = std::make_unique<TLogicProviderID>(this, 17, m_baseLogic->GetBasePtr(), 3);
    m_pot = std::make_unique<TPotProviderID>(this, 1, 1, false, nullptr);
    // The getter calls read at each access, so a property follows the provider's current address
    // instead of a stored copy. Only the low 16 bits come through: 0x12345 would be given as
    // 0x2345.
    auto address = [](std::function<quint32()> read) {
        taccfct get;
        get.Call = [read](PD& out, const TQuorVarParam&) {
            out = PD(static_cast<unsigned short>(read()));
            return true;
        };
        return tacc(std::move(get), taccfct());
    };
    auto of = [](TLogicProviderID* provider) { return [provider] { return quint32(provider->GetAddress()); }; };
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("CFBaseLogicProviderID"), *ttypUInt16(), *tstorLocal(),
         address([this] { return quint32(m_baseLogic->GetBase()); }), tpresDefault()},
        {QStringLiteral("CFPrepProviderID"), *ttypUInt16(), *tstorLocal(), address(of(m_prepare.get())), tpresDefault()},
        {QStringLiteral("CFTalkProviderID"), *ttypUInt16(), *tstorLocal(), address(of(m_talk.get())), tpresDefault()},
        {QStringLiteral("CFOffProviderID"), *ttypUInt16(), *tstorLocal(), address(of(m_off.get())), tpresDefault()},
        {QStringLiteral("CFOutputSelProviderID"), *ttypUInt16(), *tstorLocal(), address(of(m_outputSelector.get())),
         tpresDefault()},
        {QStringLiteral("CFPotProviderID"), *ttypUInt16(), *tstorLocal(),
         address([this] { return quint32(m_pot->GetAddress()); }), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

TCleanFeedBus::~TCleanFeedBus()
{
    m_pot.reset();
    m_outputSelector.reset();
    m_off.reset();
    m_talk.reset();
    m_prepare.reset();
    m_baseLogic.reset();
}

void TCleanFeedBus::DoIOValues(TBlockFilter* values)
{
    // A name without a property is skipped, and nothing is transferred for it.
    auto property = [&](const char16_t* name) {
        if (IQuorProperty* p = FindProperty(QString::fromUtf16(name), false))
            values->DoIOProperty(p);
    };
    property(u"MixerID");
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    // Only the base is transferred; the four logic providers have no entry here, as they work from
    // the base and their index.
    m_baseLogic->DoIOBase(values, u"CFBaseLogicProviderID");
    values->DoIOUInt8(u"Options", m_options);
    for (const char16_t* name : {u"Threshold", u"Release", u"CFSource", u"SelectorList", u"Talk1", u"Talk2"})
        property(name);
    m_pot->DoIOBase(values, u"CFPotProviderID");
    for (const char16_t* name : {u"BusFormat", u"SignalType", u"Master_Pot"})
        property(name);
}

qint16 TCleanFeedBus::DoIOObject(TBlockFilter* filter)
{
    // Data before 7.0.0.0 carry the values without their block.
    if (filter->GetMode() == bfmRead && filter->IsFileVersionBelow(ValuesBlockVersion)) {
        // Writing does not come this way, since the branch asks for bfmRead; it goes through the
        // base class.
        DoIOValues(filter);
        if (!(filter->GetFlags() & bffValuesOnly)) {
            IBlockObject* providers = GetProviders();
            filter->DoIONamedBO(u"&APIDs", providers, TAudioIDProviders::ContainerID);
        }
        return filter->GetIOState();
    }
    return TSumBus::DoIOObject(filter);
}

void TCleanFeedBus::OnAfterIO(TBlockFilter* filter)
{
    TSumBus::OnAfterIO(filter);
    // Set after the base class has finished, so that a different type in the data just read does
    // not survive.
    SetPropUInt32(QStringLiteral("BusType"), CF);
}

void TCleanFeedBus::InitNew()
{
    TSumBus::InitNew();
    SetPropUInt32(QStringLiteral("BusType"), CF);
    m_pot->SetAddrRange(1);
    // The bus's pot is known by the bus's name.
    m_pot->GetOrCreateEncoder(GetDisplayName(), false);
}

void TCleanFeedBus::BeforeDelete()
{
    // The references are gathered into a separate list first, so the loop does not walk the
    // provider's own records while it clears them.
    std::vector<TPotID*> pots;
    m_pot->CollectReferences(pots);
    for (TPotID* reference : pots)
        reference->Clear();
    for (TLogicProviderID* provider : {m_prepare.get(), m_talk.get(), m_off.get(), m_outputSelector.get()})
        provider->RemoveReferences();
    TSumBus::BeforeDelete();
}

ILogicProviderID* TCleanFeedBus::GetLogicProvider(quint32 index, bool base)
{
    // The index counts only when base is false: 2 then gives m_off, and 4 or more gives null.
    if (base)
        return m_baseLogic.get();
    switch (index) {
    case 0: return m_prepare.get();
    case 1: return m_talk.get();
    case 2: return m_off.get();
    case 3: return m_outputSelector.get();
    default: return nullptr;
    }
}

IPotProviderID* TCleanFeedBus::GetPotProvider(bool)
{
    return m_pot.get();
}

} // namespace Krd_ns
