#include "MixerSnapshotChannel.h"

#include "IBaseDevice.h"

#include "BlockFilter.h"
#include "IUndoManager.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TMixerSnapshotChannel::ClassID{0xE48090E8, 0x0598, 0x4A29, 0x92, 0x6B,
                                                  0x24, 0x28, 0x6E, 0xE3, 0xD3, 0xF0};

TMixerSnapshotChannel::TMixerSnapshotChannel(IBlockObject* parent)
    : TKRObject(parent, 0, false, 0), m_channels(AsBO(), ChannelIDsID, u"MixerSnapshotChannel", 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
}

qint16 TMixerSnapshotChannel::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    EndIOBlock(values);
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* channels = &m_channels;
        filter->DoIONamedBO(u"&MixersChannelID", channels, ChannelIDsID);
    }
    return state;
}

void TMixerSnapshotChannel::InitNew()
{
    TKRObject::InitNew();
    m_channels.Clear();
    // A device keeps one entry per mixer in every snapshot channel: it resizes them when a mixer
    // is added and again after its data was read. A new channel of a device takes that size at
    // once, so that what is saved is what a read gives back.
    IBaseDevice* device = GetDevice();
    m_channels.Resize(device ? quint32(device->GetVirtualMixers().size())
                             : GetConst(QStringLiteral("RESOURCE.MAX_MIXERS"), nullptr, 0) & 0xFF);
}

void TMixerSnapshotChannel::SaveUndo()
{
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(AsBO(), QStringLiteral("Update SnapshotChannels"), QString(), QString());
}

void TMixerSnapshotChannel::SetMixerCount(quint32 n)
{
    m_channels.Resize(n);
}

// The stored 16-bit numbers are compared whole, so channel numbers above 255 match too.
void TMixerSnapshotChannel::RemoveChannel(quint32 channel)
{
    SaveUndo();
    for (quint32 i = 0; i < m_channels.Size(); ++i)
        if (m_channels[i] == channel)
            m_channels[i] = 0;
}

bool TMixerSnapshotChannel::MapsOtherChannel(quint32 channel)
{
    for (quint32 i = 0; i < m_channels.Size(); ++i)
        if (m_channels[i] != 0 && m_channels[i] != channel)
            return true;
    return false;
}

void TMixerSnapshotChannel::SetMixerChannel(quint32 channel, quint32 mixer)
{
    SaveUndo();
    for (quint32 i = 0; i < m_channels.Size(); ++i)
        m_channels[i] = 0;
    if (m_channels.Size() < mixer + 1)
        SetMixerCount(mixer + 1);
    m_channels[mixer] = quint16(channel);
}

} // namespace Krd_ns
