#include "Layer.h"

#include "IFaderCh.h"
#include "IKRProject.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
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
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("FaderChID"), *ttypUInt32(), tstor(&m_faderChID, 0, 32), taccDirect(), tpresDefault()},
        {QStringLiteral("InsertSource"), ttyp(&TAudioID::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(&m_insertSource)), taccDirect(), tpresDefault()},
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
    EndIOBlock(values);
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* providers = GetProviders();
        filter->DoIONamedBO(u"&APIDs", providers, TAudioIDProviders::ContainerID);
    }
    return state;
}

void TLayer::BeforeDelete()
{
    GetProviders()->RemoveAllProviders();
    TKRObject::BeforeDelete();
}

IFader* TLayer::GetOwningFader()
{
    IBlockObject* vector = GetParent();
    return dynamic_cast<IFader*>(vector ? vector->GetParent() : nullptr);
}

} // namespace Krd_ns
