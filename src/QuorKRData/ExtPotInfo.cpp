/*
 * Turns a pot reference into the few numbers the device needs and writes them as one values block.
 * Fill resolves the reference to its provider and the provider's owner, and the kind found there
 * decides which members are set and later which fields DoIOObject writes. A kind with no record of
 * its own produces no block.
 */
#include "ExtPotInfo.h"

#include "IBaseDevice.h"
#include "IFaderCh.h"
#include "IPotProviderID.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "Layer.h"
#include "PotID.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;
using PD = TQuorPropertyData;

TExtPotInfo::TExtPotInfo(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    RegisterProperties();
}

TExtPotInfo::TExtPotInfo(IBlockObject* parent, quint32 id, quint32 potValue) : TKRObject(parent, id, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    RegisterProperties();
    // Filling has to follow the registration, which writes defaults into the same members and
    // would wipe out the result.
    Fill(potValue);
}

void TExtPotInfo::RegisterProperties()
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Type"), ttyp(PD::VT_UI1, quint8(0), quint8(0), quint8(255)), tstor(&m_type, 0, 8),
         taccDirect(), tpresDefault()},
        {QStringLiteral("ChannelID"), ttyp(PD::VT_UI2, quint16(0), quint16(0), quint16(65535)),
         tstor(&m_channel, 0, 16), taccDirect(), tpresDefault()},
        {QStringLiteral("LFaderID"), *ttypUInt16(), tstor(&m_layerIndex, 0, 16), taccDirect(), tpresDefault()},
        {QStringLiteral("MixerID"), *ttypUInt8(), tstor(&m_mixer, 0, 8), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    // Registering writes the types' defaults into the members: all start at 0.
    m_type = 0;
    m_channel = 0;
    m_layerIndex = 0;
    m_mixer = 0;
}

void TExtPotInfo::Fill(quint32 potValue)
{
    if (potValue == 0)
        return;
    const TPotID reference(GetProject(), potValue);
    IPotProviderID* provider = reference.GetProvider();
    if (!provider)
        return;
    // The kind is kept even if the owner turns out to be of another type below; the record is then
    // still written, with the remaining members at 0.
    m_type = provider->GetKind();
    IKRObject* owner = provider->GetOwner();
    if (m_type == KindChannel) {
        if (auto* channel = dynamic_cast<IFaderCh*>(owner))
            m_channel = quint16(channel->AsKRO()->AsBO()->GetID());
        return;
    }
    if (m_type != KindLayer)
        return;
    auto* layer = dynamic_cast<TLayer*>(owner);
    if (!layer)
        return;
    IFaderCh* channel = layer->GetFaderChannel();
    IVirtualMixerVirtualChild* child = channel ? channel->AsMixerChild() : nullptr;
    // A layer without a fader channel, or whose channel is no mixer child, ends as type 25, mixer
    // 255 and layer index 0. Index 0 is also a possible real place, so the mixer key has to be
    // read with it.
    m_mixer = child ? child->GetMixerKey() : NoMixer;
    IBaseDevice* device = layer->GetDevice();
    IVirtualMixer* mixer = device && child ? device->GetVirtualMixerByKey(m_mixer) : nullptr;
    m_layerIndex = mixer ? quint16(mixer->LayerIndexOf(layer)) : 0;
}

qint16 TExtPotInfo::DoIOObject(TBlockFilter* filter)
{
    // Leaves the filter untouched for other kinds, including type 0 from an empty reference, and
    // passes its current state on.
    if (m_type != KindChannel && m_type != KindLayer)
        return filter->GetIOState();
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    values->DoIOUInt32(u"Type", m_type);
    if (m_type == KindChannel) {
        values->DoIOUInt16(u"ChannelID", m_channel);
    } else {
        values->DoIOUInt16(u"LFaderID", m_layerIndex);
        values->DoIOUInt8(u"MixerID", m_mixer);
    }
    EndIOBlock(values);
    return state;
}

} // namespace Krd_ns
