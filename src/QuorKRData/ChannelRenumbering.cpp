/*
 * Works from a list of waiting entries that MoveAside fills, Place marks as done and the
 * destructor walks for those left over. Callers move aside all the channels concerned before
 * placing the first, or a new number could meet an old one. MoveKeyed shifts the routings or
 * stream configurations on all three paths.
 */
#include "ChannelRenumbering.h"

#include "AudioIDProvider.h"
#include "IOChannel.h"
#include "KRObjectVec.h"

#include "IUndoManager.h"
#include "QuorDataTrace.h"

namespace Krd_ns {

using namespace Bo_ns;

TChannelRenumbering::TChannelRenumbering(TKRObjectVec* channels, TKRObjectVec* routings,
                                         TKRObjectVec* streamConfigs, IUndoManager* undo)
    : m_channels(channels), m_routings(routings), m_streamConfigs(streamConfigs), m_undo(undo)
{
}

TChannelRenumbering::~TChannelRenumbering()
{
    for (TWaiting& waiting : m_waiting) {
        if (waiting.Placed || !waiting.Handle.IsAlive())
            continue;
        // An exception leaving a destructor would end the program, and one failed channel must not
        // keep the others from being restored.
        try {
            Restore(waiting);
        } catch (...) {
            internal::Trace(TraceRenumbered,
                            QStringLiteral("Channel %1 not numbered again after a failed audio set-up")
                                .arg(waiting.Number, 8, 16, QLatin1Char('0')));
        }
    }
}

void TChannelRenumbering::Restore(TWaiting& waiting)
{
    quint32 number = waiting.Number;
    // The old number went to a new channel meanwhile: the next free one keeps the vector's IDs unique.
    if (IKRObject* other = m_channels->GetByID(number);
        other && other->AsBO() != static_cast<IBlockObject*>(waiting.Channel))
        number = m_channels->GetHighestUniqueID(1, 0xFFFFFFFF);
    internal::Trace(TraceRenumbered,
                    QStringLiteral("Channel %1 numbered %2 again after a failed audio set-up")
                        .arg(waiting.Number, 8, 16, QLatin1Char('0'))
                        .arg(number, 8, 16, QLatin1Char('0')));
    waiting.Channel->SetID(number, sidQuiet);
    // All sub-channels are kept here, so nothing is deleted; the addresses return unchanged even
    // when the number had to differ.
    MoveKeyed(waiting, waiting.Address + TemporaryOffset, waiting.Address, waiting.SubChannels);
    waiting.Placed = true;
}

void TChannelRenumbering::MoveAside(TIOChannel* channel)
{
    // A second shift would record the temporary number as the old one.
    if (!channel || Find(channel))
        return;
    IAudioIDProvider* provider = channel->GetChannelProvider();
    TWaiting waiting;
    waiting.Channel = channel;
    waiting.Handle = TBlockObjectHandle(channel);
    waiting.Number = channel->GetID();
    waiting.Address = provider ? provider->GetFirstAddress() : 0;
    waiting.SubChannels = channel->GetSubChannelCount();
    waiting.Output = channel->IsOutput();
    // Number 5 waits as 0x10005, or as 0x20005 if that is taken; the keyed elements always shift
    // by a single offset.
    quint32 temporary = waiting.Number + TemporaryOffset;
    // A number the vector holds already (a stray channel) is passed over.
    for (int tries = 0; tries < 32 && m_channels->GetByID(temporary); ++tries)
        temporary += TemporaryOffset;
    channel->SetID(temporary, sidQuiet);
    // Noted before the keyed elements move, so that a failure there still lets the destructor
    // restore the channel.
    m_waiting.push_back(waiting);
    MoveKeyed(waiting, waiting.Address, waiting.Address + TemporaryOffset, waiting.SubChannels);
}

void TChannelRenumbering::Place(TIOChannel* channel, quint32 number, quint32 address, quint32 subChannels)
{
    TWaiting* waiting = Find(channel);
    if (!waiting)
        return;
    channel->SetID(number, sidQuiet);
    // With four sub-channels from 0x40 placed at 0x80 and two kept, 0x10040 and 0x10041 become
    // 0x80 and 0x81, and the elements of the other two are deleted.
    MoveKeyed(*waiting, waiting->Address + TemporaryOffset, address, subChannels);
    waiting->Placed = true;
}

bool TChannelRenumbering::IsWaiting(TIOChannel* channel) const
{
    for (const TWaiting& waiting : m_waiting)
        if (waiting.Channel == channel && !waiting.Placed)
            return true;
    return false;
}

// The pointer holds only until MoveAside next grows the list.
TChannelRenumbering::TWaiting* TChannelRenumbering::Find(TIOChannel* channel)
{
    for (TWaiting& waiting : m_waiting)
        if (waiting.Channel == channel && !waiting.Placed)
            return &waiting;
    return nullptr;
}

void TChannelRenumbering::Record(TKRObjectVec* list)
{
    if (m_undo && m_recorded.insert(list).second)
        m_undo->SaveObject(list, QStringLiteral("Init Audio"), QString(), QString());
}

void TChannelRenumbering::MoveKeyed(const TWaiting& waiting, quint32 from, quint32 to, quint32 keep)
{
    TKRObjectVec* list = KeyedList(waiting.Output);
    if (!list || (from == to && keep >= waiting.SubChannels))
        return;
    // All are looked up before the first one changes, since overlapping ranges could otherwise
    // return an element already moved.
    std::vector<std::pair<quint32, IBlockObject*>> found;
    for (quint32 k = 0; k < waiting.SubChannels; ++k)
        if (IKRObject* element = list->GetByID(from + k))
            found.emplace_back(k, element->AsBO());
    if (found.empty())
        return;
    Record(list);
    for (const auto& [k, element] : found) {
        if (k < keep)
            element->SetID(to + k, sidQuiet);
        else
            list->Delete(element);
    }
}

} // namespace Krd_ns
