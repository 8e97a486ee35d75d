#include "ThirdPartyUnit.h"

#include "IBaseDevice.h"
#include "IDSchemes.h"
#include "IKRChannel.h"
#include "IKRProject.h"
#include "IOChannel.h"
#include "KRObjectVec.h"

#include "AudioID.h"
#include "AudioIDProviders.h"

#include "BOBaseVector.h"
#include "BlockFilter.h"
#include "ItemIDProvider.h"
#include "ObjectIDSchema.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

const TObjectIDSchema* TThirdPartyUnit::Schema()
{
    static const TObjectIDSchema* schema = FindIDSchema(116, QStringLiteral("ThirdPartyUnit"));
    return schema;
}

TThirdPartyUnit::TThirdPartyUnit(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QStringLiteral("TThirdPartyUnit"), false, 0),
      TSignalProvidingObject(AsBO(), nullptr, 0),
      m_assignedUnit(AsBO(), AssignedUnitLength, QString(), 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"ThirdPartyUnit");
    m_channels = std::make_unique<TKRObjectVec>(&TIOChannel::ClassID, AsBO(), ChannelsID, u"Channel", 0);
    // Numbered within the range of the device the unit belongs to.
    IBlockObject* device = parent ? parent->GetParent() : nullptr;
    auto* scope = dynamic_cast<IItemIDProviding*>(device);
    auto* vector = dynamic_cast<IBOBaseVector*>(parent);
    IKRProject* project = GetProject();
    m_provider = std::make_unique<TItemIDProvider>(AsBO(), scope ? scope->GetItemIDProvider() : nullptr,
                                                   project ? project->AsIR() : nullptr, Schema(),
                                                   vector ? vector->GetIDSpace() : nullptr);
    const ttyp text(&TBVarString2::ClassID, TQuorVarParam());
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), text, tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(),
         tpresDefault()},
        {QStringLiteral("AssignedUnit"), text, tstor(static_cast<IQuorClass*>(&m_assignedUnit)), taccDirect(),
         tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

TThirdPartyUnit::~TThirdPartyUnit()
{
    m_channels.reset();
    m_provider.reset();
}

qint16 TThirdPartyUnit::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    values->DoIOProperties(this);
    EndIOBlock(values);
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    IBlockObject* providers = GetProviders();
    filter->DoIONamedBO(u"&APIDs", providers, TAudioIDProviders::ContainerID);
    IBlockObject* channels = m_channels.get();
    filter->DoIONamedBO(u"&Channels", channels, ChannelsID);
    return state;
}

void TThirdPartyUnit::InitNew()
{
    TKRXMLObject::InitNew();
    m_provider->AssignNewID();
}

void TThirdPartyUnit::BeforeDelete()
{
    GetProviders()->RemoveAllProviders();
    m_provider->Release();
    TKRXMLObject::BeforeDelete();
}

IItemIDProvider* TThirdPartyUnit::GetItemIDProvider()
{
    return m_provider.get();
}

QString TThirdPartyUnit::GetLongDescription(bool longForm)
{
    const QString own = GetLabel();
    IBaseDevice* device = longForm ? GetDevice() : nullptr;
    return device ? QStringLiteral("%1.%2").arg(device->AsKRO()->GetLabelValue()->GetText(), own) : own;
}

void TThirdPartyUnit::CreateSignals(quint32 inputs, quint32 outputs)
{
    const TAudioIDCreationInfo records[] = {TAudioIDCreationInfo(AudioKind, AudioFormat, inputs, false),
                                            TAudioIDCreationInfo(AudioKind, AudioFormat, outputs, true)};
    GetProviders()->RemoveAllProviders();
    GetProviders()->SetProviderCount(records, 2, GetDevice());
}

quint32 TThirdPartyUnit::DirectionOf(IKRChannel* channel)
{
    return channel->GetAudioID(0).IsOutput() ? 1 : 0;
}

IKRChannel* TThirdPartyUnit::GetChannel(quint32 index, quint32 direction)
{
    quint32 seen = 0;
    for (quint32 i = 0; i < m_channels->Size(); ++i) {
        auto* channel = dynamic_cast<IKRChannel*>(m_channels->GetByIndex(i));
        if (!channel || DirectionOf(channel) != direction)
            continue;
        if (seen++ == index)
            return channel;
    }
    return nullptr;
}

quint32 TThirdPartyUnit::CountChannels(quint32 direction)
{
    quint32 count = 0;
    for (quint32 i = 0; i < m_channels->Size(); ++i)
        if (auto* channel = dynamic_cast<IKRChannel*>(m_channels->GetByIndex(i)))
            count += DirectionOf(channel) == direction;
    return count;
}

void TThirdPartyUnit::RemoveChannel(quint32 index, quint32 direction)
{
    // The channel found, not the first of its sibling ID: the IDs need not be unique.
    if (IKRChannel* channel = GetChannel(index, direction))
        m_channels->Delete(channel->AsKRO()->AsBO());
}

IKRChannel* TThirdPartyUnit::AddChannel(quint32 index, quint32 direction, const QString& label)
{
    IKRChannel* channel = GetChannel(index, direction);
    if (!channel) {
        // A place past the end appends.
        const quint32 position = index < m_channels->Size() ? index : BO_END_POS;
        IBlockObject* made = m_channels->NewElement();
        if (!made)
            return nullptr;
        made->SetID(m_channels->GetLowestUniqueID(1), sidQuiet);
        m_channels->InsertElem(position, made, false);
        made->InitNew();
        channel = dynamic_cast<IKRChannel*>(made);
        if (!channel)
            return nullptr;
    }
    if (IAudioIDProvider* range = GetProvider(direction)) {
        const TAudioIDCreationInfo record(AudioKind, AudioFormat, 1, range->IsOutput(),
                                          range->GetFirstAddress() + index, index, 1);
        TAudioIDProviders* own = channel->AsSignalProvidingObject()->GetProviders();
        own->RemoveAllProviders();
        own->SetProviderCount(&record, 1, GetDevice());
    }
    channel->AsKRO()->GetLabelValue()->SetText(label);
    return channel;
}

} // namespace Krd_ns
