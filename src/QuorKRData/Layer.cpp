#include "Layer.h"

#include "IEncoder.h"
#include "IFaderCh.h"
#include "IKRProject.h"
#include "PotProviderID.h"

#include "BlockFilter.h"
#include "IUndoManager.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TLayer::ClassID{0x8F207D7A, 0x5A05, 0x4227, 0xB8, 0xE4, 0x57, 0xBA, 0x63, 0x7A, 0x93, 0x5F};

namespace {

TRegisteredValues* AudioRegistry(IBlockObject* parent)
{
    auto* project = parent ? dynamic_cast<IKRProject*>(parent->GetRoot()) : nullptr;
    return project ? project->GetRegisteredValues(2) : nullptr;
}

} // namespace

TLayer::TLayer(IBlockObject* parent)
    : TKRObject(parent, 0, false, 0), TSignalProvidingObject(AsBO(), nullptr, 0),
      m_insertSource(AsBO(), AudioRegistry(parent), QStringLiteral("InsertSource"))
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"LAYER");
    // The address comes with InitNew or from the stored value.
    m_pot = std::make_unique<TPotProviderID>(this, PotType, 0, true, nullptr);
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("FaderChID"), *ttypUInt32(), tstor(&m_faderChID, 0, 32), taccDirect(),
         tpresDefault()},
        {QStringLiteral("InsertSource"), ttyp(&TAudioID::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(&m_insertSource)), taccDirect(), tpresDefault()},
        {QStringLiteral("PotProviderID"), ttyp(&TPotProviderID::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(m_pot.get())), tacc(tacc::taDirect, tacc::taNone), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

TLayer::~TLayer() = default;

qint16 TLayer::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOUInt32(u"FaderChID", m_faderChID);
    values->DoIOValue(u"InsertSource", &m_insertSource);
    m_pot->DoIOBase(values, u"PotProviderID");
    EndIOBlock(values);
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* providers = GetProviders();
        filter->DoIONamedBO(u"&APIDs", providers, TAudioIDProviders::ContainerID);
    }
    // A loaded layer always owns its pot address.
    if (filter->GetMode() == bfmRead)
        m_pot->SetAddrRange(1);
    return state;
}

void TLayer::InitNew()
{
    TKRObject::InitNew();
    m_pot->SetAddrRange(1);
    m_pot->GetOrCreateEncoder(PotName(), false);
}

void TLayer::BeforeDelete()
{
    GetProviders()->RemoveAllProviders();
    m_pot->SetAddrRange(0);
    TKRObject::BeforeDelete();
}

void TLayer::OnIDChanged(quint32 oldID, quint32 newID)
{
    TKRObject::OnIDChanged(oldID, newID);
    // The pot is named after the layer.
    IEncoder* encoder = m_pot->GetEncoder();
    IKRObject* pot = encoder ? encoder->AsKRO() : nullptr;
    if (!pot)
        return;
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(pot->AsBO(), QStringLiteral("Update Fader Pot. Label"), QString(), QString());
    pot->AsEditObject()->SetName(PotName());
}

QString TLayer::PotName()
{
    IFader* fader = GetOwningFader();
    IKRObject* object = fader ? fader->AsKRO() : nullptr;
    const QString base = object ? object->AsEditObject()->GetName() : GetDisplayName();
    return base + QChar(u'A' + GetID());
}

IPotProviderID* TLayer::GetPotProvider(bool)
{
    return m_pot.get();
}

IFader* TLayer::GetOwningFader()
{
    IBlockObject* vector = GetParent();
    return dynamic_cast<IFader*>(vector ? vector->GetParent() : nullptr);
}

} // namespace Krd_ns
