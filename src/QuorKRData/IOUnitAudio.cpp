// TIOUnit: the audio side, built from the part's signal blocks: one audio-ID provider per block,
// the IO channels inside them, stereo pairs of mono channels, and the filtered channel lists
// through which editors and signal lists see the channels.
#include "IOUnit.h"
#include "IDeviceLinks.h"

#include "KRTrace.h"

#include "Audio.h"
#include "AudioID.h"
#include "AudioIDProvider.h"
#include "ChannelRenumbering.h"
#include "IKRProject.h"
#include "IOChannel.h"
#include "KRObjectVec.h"

#include "HWQChannels.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IHWSignal.h"

#include "Crc32.h"
#include "IQuorPropertyManager.h"
#include "IUndoManager.h"
#include "ListObject.h"
#include "QuorDataTrace.h"
#include "QuorPropertyData.h"
#include "RegisteredValue.h"
#include "WideFormat.h"

#include <algorithm>
#include <map>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// InitAudio and AudioSignalSignature list the part's blocks with this same filter, so the
// signature covers exactly the blocks from which channels are built.
constexpr quint32 BothDirections =
    Hwinfo_ns::THWQChannels::DirectionSet | Hwinfo_ns::THWQChannels::DirectionClear;
// The part's lists of offsets to reinitialise hold inputs and outputs together, and this bit tells
// them apart: offset 5 of an output block is looked up as 0x8005, of an input block as 5.
constexpr quint32 OutputOffsetBit = 0x8000;

// A missing info or property manager reads as 0, so callers need no null test of their own. For
// "IOFlag" that means input, for "Range" an empty range.
quint32 InfoNumber(Hwinfo_ns::IHWInfo* info, const char16_t* name)
{
    IQuorPropertyManager* properties = info ? info->GetPropertyManager() : nullptr;
    return properties ? properties->GetPropUInt32(QString::fromUtf16(name)) : 0;
}

QString InfoText(Hwinfo_ns::IHWInfo* info, const char16_t* name)
{
    IQuorPropertyManager* properties = info ? info->GetPropertyManager() : nullptr;
    return properties ? properties->GetPropertyText(QString::fromUtf16(name), nullptr, QString()) : QString();
}

// Channels of a format: the format table, or the range the hardware gives a 7.1 channel.
quint32 FormatChannels(quint32 format, quint32 range)
{
    // The mask keeps the table index within 0 to 3 whatever value is passed in. For AF_7_1 the
    // table is not used, and a range of 0 gives a count of 0.
    return format == AF_7_1 ? range : AudioFormatChannels[format & 3];
}

// One channel definition of a signal block, read once so that later steps can compare offsets and
// counts without going back to the properties. Info is a plain pointer that this struct does not
// release.
struct TChannelDefinition
{
    Hwinfo_ns::IHWInfo* Info = nullptr;
    quint32 Offset = 0;
    quint32 Format = 0;
    quint32 Count = 0;
    quint32 IOType = 0;
};

// Reads the block's definitions in the order the database lists them and skips entries that carry
// no info. Callers count on ascending offsets: OldIOType ends a definition where the next one
// starts, and InitSignalChannels skips overlaps by remembering the last position covered.
std::vector<TChannelDefinition> ChannelDefinitions(Hwinfo_ns::IHWInfoDB* db, Hwinfo_ns::IHWSignal* block)
{
    std::vector<TChannelDefinition> definitions;
    TObjectsList list;
    db->ListChannels(block, &list, nullptr);
    for (const TListObject& entry : list) {
        Hwinfo_ns::IHWInfo* info = entry.GetObject<Hwinfo_ns::IHWInfo>();
        if (!info)
            continue;
        TChannelDefinition definition;
        definition.Info = info;
        // Bit 15 is cut off so that the offset can be compared with an address distance from the
        // start of the block: 0x8003 becomes 3. The direction is taken from the block's "IOFlag"
        // instead.
        definition.Offset = InfoNumber(info, u"Offset") & 0x7FFF;
        definition.Format = InfoNumber(info, u"Format") & 3;
        definition.Count = FormatChannels(definition.Format, InfoNumber(info, u"Range"));
        definition.IOType = InfoNumber(info, u"IOType") & 0xFF;
        definitions.push_back(definition);
    }
    return definitions;
}

// The "IOType" the old part gave the position: that of its channel definition covering the
// offset in the block of the same number in the old mode; none when the old part has no such
// block (a unit without type, a block the old part did not have).
std::optional<quint32> OldIOType(Hwinfo_ns::IHWInfoDB* db, const TIOUnit::TOldType& old, quint32 number,
                                 quint32 offset)
{
    Hwinfo_ns::IHWPartInfo* part = old.TypeID ? db->GetPartInfo(old.TypeID) : nullptr;
    Hwinfo_ns::IHWSignal* block = part ? db->FindSignal(part, number, old.ModeBits) : nullptr;
    if (!block)
        return std::nullopt;
    const std::vector<TChannelDefinition> definitions = ChannelDefinitions(db, block);
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        const TChannelDefinition& d = definitions[i];
        // A definition reaches up to the start of the next one, even across a gap; the last ends
        // after its own count, at least one position. With two-channel definitions at 0 and 8,
        // offset 5 belongs to the first, 9 to the second, and 10 to none.
        const quint32 end =
            i + 1 < definitions.size() ? definitions[i + 1].Offset : d.Offset + std::max<quint32>(d.Count, 1);
        if (d.Offset <= offset && offset < end)
            return d.IOType;
    }
    return std::nullopt;
}

// The settings a channel takes from its hardware definition when the part names none: those of
// its option and level words.
const char16_t* const ChannelSettingNames[] = {u"Dither",   u"AES",       u"FixedCh", u"OutputMode",
                                               u"SRC",      u"DirectACI", u"P48V",    u"Headroom",
                                               u"MaxLevel", u"AudioGroup"};

// Copies the named properties from the definition to the channel. An empty list stands for the
// default names above, not for "nothing", so a caller that wants nothing copied must not call this
// at all.
void TakeDefinitionProperties(TIOChannel* channel, Hwinfo_ns::IHWInfo* definition, const QStringList& names)
{
    IQuorPropertyManager* source = definition ? definition->GetPropertyManager() : nullptr;
    if (!source)
        return;
    QStringList wanted = names;
    if (wanted.isEmpty())
        for (const char16_t* name : ChannelSettingNames)
            wanted << QString::fromUtf16(name);
    for (const QString& name : wanted) {
        TQuorPropertyData value;
        // A property is copied when the definition has a value for it and the channel knows the
        // property. Otherwise the channel keeps what it had.
        if (source->GetPropertyValue(name, value) && channel->HasProperty(name, false))
            channel->SetPropertyValue(name, value);
    }
}

// A reference that follows a signal to another channel, with the phase it had.
struct TRedirect
{
    // Not owned, and it may dangle by the time it is used: the object can be destroyed along with
    // a deleted channel. Redirect therefore looks the pointer up in the registry before it reads
    // through it.
    TAudioID* Reference = nullptr;
    bool Phase = false;
};

// Value set 2 of the project is the one in which audio references are registered. Without a
// project the result is null, and callers then redirect nothing.
TRegisteredValues* AudioReferences(IKRProject* project)
{
    return project ? project->GetRegisteredValues(2) : nullptr;
}

// Points each reference that still exists at the target, keeping its phase.
void Redirect(IKRProject* project, const std::vector<TRedirect>& redirects, const TAudioID& target)
{
    TRegisteredValues* registry = AudioReferences(project);
    for (const TRedirect& redirect : redirects) {
        // A reference whose owner went with a deleted channel is no longer registered.
        if (!registry || !registry->count(redirect.Reference))
            continue;
        redirect.Reference->SetFromAudioID(target);
        if (redirect.Phase)
            redirect.Reference->SetPhase(true);
    }
}

// Takes down the assigned references together with their phase. This has to happen before the
// channel they point to is deleted or rebuilt, because the phase is read from the reference
// itself.
std::vector<TRedirect> Redirects(const std::vector<TAudioID*>& references)
{
    std::vector<TRedirect> redirects;
    for (TAudioID* reference : references)
        if (reference && reference->IsAssigned())
            redirects.push_back({reference, reference->GetPhase()});
    return redirects;
}

// Brackets the changes of the channel vector: it sorts only once they are done.
class TUpdateBracket
{
public:
    // The update ends in the destructor, so it is closed on each way out of the scope. The vector
    // has to outlive the bracket.
    explicit TUpdateBracket(TKRObjectVec* vector) : m_vector(vector) { m_vector->BeginUpdate(); }
    ~TUpdateBracket() { m_vector->EndUpdate(); }
    TUpdateBracket(const TUpdateBracket&) = delete;
    TUpdateBracket& operator=(const TUpdateBracket&) = delete;

private:
    TKRObjectVec* m_vector;
};

} // namespace

// ---- building the channels ---------------------------------------------------------------------

void TIOUnit::InitAudio(Hwinfo_ns::IHWPartInfo* part, const TOldType& old)
{
    // Without a database or a part the channels stay as they are, but the lists are still marked
    // as changed and the signature is taken anew. Otherwise the order is: drop channels that no
    // longer fit, drop providers without a block, build each block, then sort.
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (db && part) {
        IUndoManager* undo = GetUndoManager();
        // Saved before the first deletion, so that an undo brings back the vector as it was with
        // the old part.
        if (undo)
            undo->SaveObject(m_channels.get(), QStringLiteral("Init Audio"), QString(), QString());
        TObjectsList blocks;
        db->ListSignals(part, GetModeBits(), &blocks, BothDirections);
        // The block numbers double as provider IDs, which is how providers left without a block
        // are found further down.
        std::set<quint32> numbers;
        for (const TListObject& entry : blocks)
            numbers.insert(quint32(entry.GetValue()));
        {
            const TUpdateBracket bracket(m_channels.get());
            // The channels are gathered first, since deleting while walking the vector by index
            // would skip the element after each deleted one.
            std::vector<TIOChannel*> channels;
            for (quint32 i = 0; i < m_channels->Size(); ++i)
                if (auto* channel = dynamic_cast<TIOChannel*>(m_channels->GetByIndex(i)))
                    channels.push_back(channel);
            for (TIOChannel* channel : channels) {
                // Looked up again in the new part.
                channel->UpdateHWData(0, 0);
                IAudioIDProvider* provider = channel->GetChannelProvider();
                IAudioIDProvider* block = BlockProviderOf(channel);
                Hwinfo_ns::IHWSignal* signal = channel->GetSignalInfo();
                // The test below subtracts unsigned numbers, so an address before the block wraps
                // to a huge value and fails as well. With a block at 0x100 and a range of 16, a
                // channel at 0x10F is 15 away and stays, while one at 0x110 goes.
                const bool valid = provider && provider->GetKind() != 0 && provider->GetChannelCount() != 0;
                // Covered by the signal's range: the database's own position test counts an odd
                // position from the even one below it and would drop every mono channel there.
                if (!valid || !block || !signal ||
                    provider->GetFirstAddress() - block->GetFirstAddress() >=
                        InfoNumber(signal->GetHWInfo(), u"Range"))
                    m_channels->Delete(channel);
            }
            TAudioIDProviders* providers = GetProviders();
            // Providers whose block number is not in the new part are collected here and deleted
            // in a second pass, as the vector's indexes shift with each deletion.
            std::vector<IBlockObject*> dropped;
            for (quint32 i = 0; i < providers->Size(); ++i)
                if (IBlockObject* provider = providers->GetByIndex(i);
                    provider && !numbers.count(provider->GetID()))
                    dropped.push_back(provider);
            // The provider vector needs an undo record at this point just when something is
            // dropped; InitAudioProviderID writes its own for the providers it makes or reassigns.
            if (!dropped.empty() && undo)
                undo->SaveObject(providers, QStringLiteral("Init Audio"), QString(), QString());
            for (IBlockObject* element : dropped) {
                if (auto* provider = dynamic_cast<IAudioIDProvider*>(element)) {
                    // References are released and the provider detached while the object still
                    // exists; the deletion follows after.
                    provider->ReleaseReferences();
                    provider->Detach();
                }
                providers->Delete(element);
            }
            for (const TListObject& entry : blocks)
                if (auto* block = dynamic_cast<Hwinfo_ns::IHWSignal*>(entry.GetObject<Hwinfo_ns::IHWInfo>()))
                    InitSignalChannels(block, quint32(entry.GetValue()), old);
        }
        // The sort comes after the scope above has closed the update bracket, when all channels
        // have their final numbers.
        m_channels->Sort(1);
    }
    SetChannelsChanged();
    // Remembers which signal blocks the channels were built from. It is computed last, from the
    // unit's current part and mode.
    m_signalSignature = AudioSignalSignature();
}

// Finds the provider with this number or makes one, and gives it the range described by the
// record. An existing provider is reassigned and may end up at another address, so callers must
// read its old range before the call and its new one afterwards.
IAudioIDProvider* TIOUnit::InitAudioProviderID(const TAudioIDCreationInfo& record, quint32 providerNumber)
{
    TAudioIDProviders* providers = GetProviders();
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(providers, QStringLiteral("Init Audio Provider ID"), QString(), QString());
    auto* provider = dynamic_cast<TAudioIDProvider*>(providers->GetByID(providerNumber));
    const bool made = !provider;
    if (made) {
        IBlockObject* element = providers->InsertNew(BO_END_POS);
        provider = dynamic_cast<TAudioIDProvider*>(element);
        if (!provider) {
            // An inserted element of the wrong type is taken out again, so that a failure leaves
            // no foreign entry in the vector.
            if (element)
                providers->Delete(element);
            return nullptr;
        }
    }
    // The record and the device are set under one lock, which is lifted once both are in place. A
    // return added in between would have to lift it too.
    provider->LockUpdates(1);
    if (made)
        provider->AssignFirst(record, providerNumber);
    else
        provider->Reassign(record, providerNumber);
    if (IBaseDevice* device = GetDevice())
        provider->SetDevice(device, true);
    provider->LockUpdates(0);
    return provider;
}

// Brings one block's channels in line with its definitions in three stages: index the existing
// channels by offset, decide for each definition whether its channel is kept, reinitialised or
// made, then carry it out. Numbers change first, ranges second, settings last. Nothing is changed
// until the database, the part and the block's info are known to be there.
void TIOUnit::InitSignalChannels(Hwinfo_ns::IHWSignal* block, quint32 providerNumber, const TOldType& old)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    Hwinfo_ns::IHWInfo* info = block ? block->GetHWInfo() : nullptr;
    if (!db || !part || !info)
        return;
    // Default labels are written unless the part has this constant with a value other than 0; a
    // part without the constant gets them.
    qint32 constant = 0;
    const bool defaultLabels =
        !(PartConstant(QStringLiteral("resource.NoDefaultLabels"), constant) && constant != 0);
    // The option is named after the type being replaced, as four decimal digits with leading
    // zeros: coming from type 42 it is EXCHANGE_0042_REINIT_AUDIO. It lists the offsets whose
    // channels start afresh even if their IO type is unchanged.
    const std::vector<quint32> reinitialised = OptionNumbers(
        part, QStringLiteral("EXCHANGE_%1_REINIT_AUDIO").arg(old.TypeID, 4, 10, QLatin1Char('0')));
    // If the part names no properties, this stays empty. New and reinitialised channels then take
    // the default names, and kept channels take nothing.
    QStringList initProperties;
    {
        TObjectsList names;
        ListOptions(part, QStringLiteral("MODECHANGE_INIT_AUDIO_PROPS"), names);
        for (const TListObject& entry : names)
            if (const QString name = entry.Caption().trimmed(); !name.isEmpty())
                initProperties << name;
    }
    const bool output = InfoNumber(info, u"IOFlag") != 0;
    // The block's own range is described as AF_7_1 because that format takes its channel count
    // from the record, here the block's "Range", and not from the format table.
    const TAudioIDCreationInfo blockRecord(InfoNumber(info, u"Type") & 0xFF, AF_7_1,
                                           InfoNumber(info, u"Range"), output);

    // The block's channels by their offset in it: where its provider had its range, or, for a
    // provider made now, where it gets one (channels of a provider the part renumbered).
    IAudioIDProvider* before = ProviderByNumber(providerNumber);
    const bool hadRange = before && before->IsOutput() == output && before->GetKind() != 0;
    // The old range has to be read before InitAudioProviderID runs, since that call can move the
    // provider while the channels still sit at their old addresses.
    quint32 indexFirst = hadRange ? before->GetFirstAddress() : 0;
    quint32 indexCount = hadRange ? before->GetChannelCount() : 0;
    IAudioIDProvider* provider = InitAudioProviderID(blockRecord, providerNumber);
    if (!provider) {
        TraceFormat(TraceWarning, "Unit %d: no audio provider for signal block %d", GetID(), providerNumber);
        return;
    }
    if (!hadRange) {
        indexFirst = provider->GetFirstAddress();
        indexCount = provider->GetChannelCount();
    }
    // Keys and addresses from where the provider is now: its channels move with it.
    const quint32 baseWord = provider->GetFirstAudioIDWord();
    const quint32 baseAddress = provider->GetFirstAddress();
    // Maps offset in the block to channel, sorted by offset. With an old range starting at 0x40, a
    // channel at 0x43 is entered under 3. If two channels share an address, emplace keeps the
    // first in vector order and the other is not touched below.
    std::map<quint32, TIOChannel*> index;
    for (quint32 i = 0; i < m_channels->Size(); ++i) {
        auto* channel = dynamic_cast<TIOChannel*>(m_channels->GetByIndex(i));
        IAudioIDProvider* range = channel ? channel->GetChannelProvider() : nullptr;
        // Inputs and outputs are kept apart here: a channel of the other direction is left out
        // even if its address lies within the range.
        if (!range || range->GetKind() == 0 || range->IsOutput() != output)
            continue;
        const quint32 address = range->GetFirstAddress();
        if (address >= indexFirst && address < indexFirst + indexCount)
            index.emplace(address - indexFirst, channel);
    }

    // A unit without a device or audio object is allowed; the renumbering then gets null for the
    // routing and stream vectors.
    IBaseDevice* device = GetDevice();
    TAudio* audio = device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
    TChannelRenumbering renumbering(
        m_channels.get(), audio ? audio->GetVector(TAudio::OutputRoutings) : nullptr,
        audio ? audio->GetVector(TAudio::AES67StreamConfigs) : nullptr, GetUndoManager());
    // Each indexed channel is moved aside before the first one is placed, because old and new
    // numbers can overlap: shifted by one, the first channel's new number is the one the second
    // still has.
    for (const auto& [offset, channel] : index)
        renumbering.MoveAside(channel);

    // Describes a channel by its address, which is the block's new start plus the offset, and by
    // the offset itself. Format and count vary by caller; kind and direction are the block's.
    const auto channelRecord = [&](quint32 offset, quint32 format, quint32 count) {
        return TAudioIDCreationInfo(blockRecord.GetKind(), format, count, output, baseAddress + offset,
                                    offset, 1);
    };
    const auto isReinitialised = [&](quint32 offset) {
        const quint32 listed = offset | (output ? OutputOffsetBit : 0);
        return std::find(reinitialised.begin(), reinitialised.end(), listed) != reinitialised.end();
    };

    // What becomes of the existing channels: their number, their range, the sub-channels whose
    // routings they keep.
    struct TPlacement
    {
        TIOChannel* Channel = nullptr;
        quint32 Offset = 0;
        // Empty when the range is already right, in which case the providers are not rebuilt.
        std::optional<TAudioIDCreationInfo> Record;
        // The address before the move. It decides the order in which the ranges are rebuilt.
        quint32 From = 0;
        quint32 SubChannels = 0;
    };
    std::vector<TPlacement> placements;
    std::set<TIOChannel*> claimed;
    // Records what is to happen to an existing channel without changing it yet. A given record
    // replaces format and count; without one, the channel keeps both and gets a new record just
    // when its address changes. With a block going from 0x100 to 0x200, the channel at 0x102 is
    // recorded for 0x202.
    const auto place = [&](TIOChannel* channel, quint32 offset, std::optional<TAudioIDCreationInfo> record) {
        IAudioIDProvider* range = channel->GetChannelProvider();
        TPlacement placement{channel, offset, std::nullopt, range->GetFirstAddress(),
                             channel->GetSubChannelCount()};
        if (record) {
            // The new format decides how many sub-channels keep their routings, so the count read
            // from the channel above is replaced.
            placement.SubChannels = FormatChannels(record->GetFormat(), record->GetChannelCount());
            placement.Record = record;
        } else if (range->GetFirstAddress() != baseAddress + offset) {
            placement.Record = channelRecord(offset, range->GetFormat(), range->GetChannelCount());
        }
        placements.push_back(placement);
        // A claimed channel is not placed a second time, neither by a later definition nor by the
        // loop over the leftovers.
        claimed.insert(channel);
    };
    // A channel to be filled from its definition. A null Channel means it still has to be made.
    // Definition points into the definitions vector below, which must not change while these
    // entries are in use.
    struct TFresh
    {
        TIOChannel* Channel = nullptr;
        const TChannelDefinition* Definition = nullptr;
    };
    std::vector<TFresh> fresh;
    std::vector<std::pair<TIOChannel*, const TChannelDefinition*>> kept;

    const std::vector<TChannelDefinition> definitions = ChannelDefinitions(db, block);
    // Last position covered so far, signed so that -1 can stand for "none" and a definition at
    // offset 0 passes the test below.
    qint64 lastEnd = -1;
    for (const TChannelDefinition& definition : definitions) {
        const auto found = index.find(definition.Offset);
        // A channel already claimed counts as missing here. The right half of a split pair,
        // claimed with its left, is thus not handled again by a definition at its own offset.
        TIOChannel* existing =
            found != index.end() && !claimed.count(found->second) ? found->second : nullptr;
        // A definition inside the range of the channel before it is covered by that channel.
        if (!existing && qint64(definition.Offset) <= lastEnd)
            continue;
        const std::optional<quint32> oldIOType =
            existing ? OldIOType(db, old, providerNumber, definition.Offset) : std::nullopt;
        // A channel starts afresh when the part lists its offset or when its IO type differs
        // between the old and the new part. An unknown old type is no reason by itself, so such a
        // channel is kept.
        const bool reinitialise = existing && (isReinitialised(definition.Offset) ||
                                               (oldIOType && *oldIOType != definition.IOType));
        if (!existing || reinitialise) {
            if (existing)
                place(existing, definition.Offset,
                      channelRecord(definition.Offset, definition.Format, definition.Count));
            fresh.push_back({existing, &definition});
            // A count of 0 still takes up one position. A definition at offset 4 with 2 channels
            // sets this to 5, so one at 5 without a channel of its own is skipped and one at 6 is
            // made.
            lastEnd = qint64(definition.Offset) + std::max<quint32>(definition.Count, 1) - 1;
            continue;
        }
        // Kept, with the channels that share the definition's positions (the right one of a pair
        // the user split), keeping their settings.
        const quint32 span = std::max<quint32>({definition.Count, existing->GetSubChannelCount(), 1});
        // Starts at 0 and so places the existing channel itself as well. For a stereo definition
        // at 4 that the user split, the mono channels at 4 and 5 are both placed.
        for (quint32 m = 0; m < span; ++m) {
            const auto member = index.find(definition.Offset + m);
            if (member != index.end() && !claimed.count(member->second))
                place(member->second, definition.Offset + m, std::nullopt);
        }
        kept.emplace_back(existing, &definition);
        // The maximum is needed because a kept channel may lie inside a wider span that was
        // covered before it; the covered end must not move back.
        lastEnd = std::max(lastEnd, qint64(definition.Offset) + span - 1);
    }
    // A channel no definition claims keeps its offset in the block.
    for (const auto& [offset, channel] : index)
        if (!claimed.count(channel))
            place(channel, offset, std::nullopt);

    // The numbers first: the undo records of the ranges name the channels by them.
    for (const TPlacement& placement : placements)
        renumbering.Place(placement.Channel, baseWord + placement.Offset, baseAddress + placement.Offset,
                          placement.SubChannels);
    // Ranges move in the order that never puts one onto another not yet moved: their references
    // follow them by address.
    const bool upwards = baseAddress > indexFirst;
    // The pointers refer to elements of placements, which is complete by now; adding to it later
    // would invalidate them.
    std::vector<const TPlacement*> order;
    for (const TPlacement& placement : placements)
        if (placement.Record)
            order.push_back(&placement);
    // Example: a block moves up from 0x100 to 0x101 with channels at 0x100 and 0x101. The one at
    // 0x101 goes to 0x102 first, then 0x100 goes to 0x101, which is free by then. Moving down, the
    // lowest goes first.
    std::stable_sort(order.begin(), order.end(), [upwards](const TPlacement* a, const TPlacement* b) {
        return upwards ? a->From > b->From : a->From < b->From;
    });
    for (const TPlacement* placement : order)
        placement->Channel->GetProviders()->RebuildProviders(&*placement->Record, 1, device);

    // New channels come after the existing ones have moved, so the numbers and addresses they need
    // are no longer held by a channel still waiting to be placed.
    for (const TFresh& item : fresh) {
        const TChannelDefinition& definition = *item.Definition;
        TIOChannel* channel = item.Channel;
        if (!channel) {
            const quint32 key = baseWord + definition.Offset;
            // The number may belong to a channel that is not in this block's index. That channel
            // is left alone and the new one is not made; the other definitions go on.
            if (m_channels->GetByID(key)) {
                TraceFormat(TraceWarning, "Unit %d: channel number %08x is taken, channel not made", GetID(),
                            key);
                continue;
            }
            IKRObject* made = m_channels->InsertNewKRObject(BO_END_POS);
            channel = dynamic_cast<TIOChannel*>(made);
            if (!channel) {
                if (made)
                    m_channels->Delete(made->AsBO());
                continue;
            }
            // The number is set before the providers are initialised, so the range is created for
            // a channel that already has its identity.
            channel->SetID(key, sidNormal);
            const TAudioIDCreationInfo record =
                channelRecord(definition.Offset, definition.Format, definition.Count);
            channel->GetProviders()->InitProviders(&record, 1, device);
        }
        // Reinitialised channels pass through here as well as new ones, so they too get the
        // definition's settings, the device's level and the label.
        TakeDefinitionProperties(channel, definition.Info, initProperties);
        if (device) {
            // The device's reference level of the channel's IO type, over the maximum level the
            // definition gave.
            device->ApplyChannelLevel(channel, this);
            device->NotifyChannelAdded(this, channel);
        }
        // A definition without a label gives an empty text, which also clears the label of a
        // reinitialised channel.
        if (defaultLabels)
            channel->GetLabelValue()->SetText(InfoText(definition.Info, u"Label"));
    }
    // The test for an empty list is needed: TakeDefinitionProperties would otherwise fall back to
    // the default names and overwrite the settings of channels that were meant to keep them.
    if (!initProperties.isEmpty())
        for (const auto& [channel, definition] : kept)
            TakeDefinitionProperties(channel, definition->Info, initProperties);
    // The block's new range dropped its list of the ranges inside it.
    for (const auto& [offset, channel] : index)
        if (IAudioIDProvider* range = channel->GetChannelProvider();
            range && range->GetFirstAddress() >= baseAddress &&
            range->GetFirstAddress() < baseAddress + provider->GetChannelCount())
            provider->AddSubProvider(range);
}

void TIOUnit::DeinitAudio()
{
    // Both vectors are saved before either is cleared, so an undo has the channels and the
    // providers they belong to.
    if (IUndoManager* undo = GetUndoManager()) {
        undo->SaveObject(m_channels.get(), QStringLiteral("Deinit Audio"), QString(), QString());
        undo->SaveObject(GetProviders(), QStringLiteral("Deinit Audio"), QString(), QString());
    }
    m_channels->Clear();
    GetProviders()->Clear();
    SetChannelsChanged();
}

// Sums up number, direction, type and range of each signal block in one checksum, so that a
// different set of blocks can be noticed without comparing channels. The order of the listing
// counts too. Without a database or a part, the checksum is that of an empty text.
quint32 TIOUnit::AudioSignalSignature()
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    QString text;
    if (db && part) {
        TObjectsList blocks;
        db->ListSignals(part, GetModeBits(), &blocks, BothDirections);
        for (const TListObject& entry : blocks) {
            Hwinfo_ns::IHWInfo* info = entry.GetObject<Hwinfo_ns::IHWInfo>();
            // An output block number 3 of type 2 with range 16 adds "Sig3(OT2_R16)_" to the text.
            // Any change to this form changes the signature of every part that has audio blocks.
            const bool output = InfoNumber(info, u"IOFlag") != 0;
            text += platform::WideFormat::sprintf("Sig%u(%CT%u_R%u)_", quint32(entry.GetValue()),
                                                  QChar(output ? u'O' : u'I'), InfoNumber(info, u"Type"),
                                                  InfoNumber(info, u"Range"));
        }
    }
    // The text as the program holds it: two bytes per character, low byte first.
    QByteArray bytes;
    // The bytes are written out one by one so that the checksum does not depend on the byte order
    // of the machine: "S" becomes 0x53, 0x00.
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return Crc32Buffer(bytes.constData(), std::size_t(bytes.size()));
}

// ---- looking channels up -----------------------------------------------------------------------

IAudioIDProvider* TIOUnit::ProviderByNumber(quint32 number)
{
    // Null when no provider has this number or the element found is of another type.
    return dynamic_cast<IAudioIDProvider*>(GetProviders()->GetByID(number));
}

// The provider of the whole block that the channel's own range lies in. A null channel or one
// without a range gives null, which lets callers pass an unchecked cast.
IAudioIDProvider* TIOUnit::BlockProviderOf(TIOChannel* channel)
{
    IAudioIDProvider* range = channel ? channel->GetChannelProvider() : nullptr;
    return range ? FindProviderFor(*range) : nullptr;
}

// A channel's number is the first audio ID of its block's provider plus its place in the block
// (InitSignalChannels). The provider brings that word whole; a big-binary block header, which
// keeps the low 16 bits of the number, does not.
void TIOUnit::RestoreChannelNumbers()
{
    for (quint32 i = 0; i < m_channels->Size(); ++i) {
        auto* channel = dynamic_cast<TIOChannel*>(m_channels->GetByIndex(i));
        // A number above 0xFFFF still has its high half and is left as it is.
        IAudioIDProvider* block = channel && channel->GetID() <= 0xFFFF ? BlockProviderOf(channel) : nullptr;
        if (!block)
            continue;
        // With a block whose first word is 0x00120000, channel number 5 becomes 0x00120005. This
        // relies on all channels of the block sharing the high half of that first word.
        const quint32 number = (block->GetFirstAudioIDWord() & 0xFFFF0000u) | channel->GetID();
        if (number != channel->GetID())
            channel->SetID(number, sidQuiet);
    }
}

int TIOUnit::GetChannelPosition(TIOChannel* channel)
{
    return channel ? m_channels->GetIndexOf(channel) : 0;
}

// Here n counts matching channels from 0, so n = 2 gives the third match. It is not a position in
// the vector, and null is returned when there are fewer matches.
TIOChannel* TIOUnit::FindPortChannel(const TUnitItemIdent& port, quint32 n, const std::set<quint32>& ioTypes)
{
    // The port's audio signals of both directions, as ListPortSignals lists them with the filter
    // 0xC0000001: every channel of the unit in vector order, of the port's association when the
    // port is not 0.
    for (quint32 i = 0; i < m_channels->Size(); ++i) {
        auto* channel = dynamic_cast<TIOChannel*>(m_channels->GetByIndex(i));
        if (!channel || (port.Item != 0 && channel->GetAssoc() != port.Item) ||
            !ioTypes.count(channel->GetIOType()))
            continue;
        if (n == 0)
            return channel;
        --n;
    }
    return nullptr;
}

// The index is the distance of the channel's first address from the start of its block, not a
// count of channels. A stereo channel at offset 2 is found with 2, while 3 finds it not at all.
TIOChannel* TIOUnit::GetChannelBySignal(quint32 signalNumber, quint32 index)
{
    for (quint32 i = 0; i < m_channels->Size(); ++i) {
        auto* channel = dynamic_cast<TIOChannel*>(m_channels->GetByIndex(i));
        Hwinfo_ns::IHWSignal* signal = channel ? channel->GetSignalInfo() : nullptr;
        IBlockObject* definition = signal ? signal->GetHWInfo()->GetBlockObject() : nullptr;
        IAudioIDProvider* block = BlockProviderOf(channel);
        if (!definition || !block || definition->GetID() != signalNumber)
            continue;
        if (channel->GetChannelProvider()->GetFirstAddress() - block->GetFirstAddress() == index)
            return channel;
    }
    return nullptr;
}

// ---- channel lists -----------------------------------------------------------------------------

bool TIOUnit::ChannelListIsCurrent(const TChannelFilter& filter)
{
    // The list holds for one filter at a time: another filter, a reported change or a different
    // vector size makes it stale.
    if (m_channelsChanged || filter != m_channelFilter || m_channels->Size() != m_listedVectorSize)
        return false;
    // A vector read back (an undo) holds new channels: its first one tells.
    auto* first = m_channels->Size() ? dynamic_cast<TBlockObject*>(m_channels->GetByIndex(0)) : nullptr;
    return m_listedFirstChannel.Get() == first;
}

// Builds the list for one filter and records what ChannelListIsCurrent compares against. Channels
// without a provider are left out, as their direction and format cannot be told.
void TIOUnit::RebuildChannelList(const TChannelFilter& filter)
{
    m_listedChannels.clear();
    for (quint32 i = 0; i < m_channels->Size(); ++i) {
        auto* channel = dynamic_cast<TIOChannel*>(m_channels->GetByIndex(i));
        if (!channel || !channel->GetChannelProvider())
            continue;
        const TAudioID first = channel->GetAudioID(0);
        const bool stream = first.IsStreamChannel();
        if (stream && !filter[cfStreams])
            continue;
        // Outputs pass with either the output or the stream flag. A stream has to get past the
        // test above first, so a stream input needs both cfStreams and cfInputs.
        if (first.IsOutput() ? !(filter[cfOutputs] || filter[cfStreams]) : !filter[cfInputs])
            continue;
        // This flag selects one group or the other, not both: when set, just the channels of
        // IOTypeListedApart are listed, and when clear, just the rest.
        if ((channel->GetIOType() == IOTypeListedApart) != filter[cfIOType11])
            continue;
        m_listedChannels.emplace_back(channel);
        // With cfBothSides a stereo channel takes two entries, one per side. A stereo channel
        // followed by a mono one gives indexes 0 and 1 to the first and 2 to the second.
        if (!stream && first.GetFormat() == AF_STEREO && filter[cfBothSides])
            m_listedChannels.emplace_back(channel);
    }
    // Filter, size and first channel are stored together with the list they belong to; the next
    // lookup decides by them whether to build again.
    m_channelFilter = filter;
    m_listedVectorSize = m_channels->Size();
    m_listedFirstChannel = TBlockObjectHandle(
        m_listedVectorSize ? dynamic_cast<TBlockObject*>(m_channels->GetByIndex(0)) : nullptr);
    m_channelsChanged = false;
}

int TIOUnit::ListChannels(const TChannelFilter& filter)
{
    if (!ChannelListIsCurrent(filter))
        RebuildChannelList(filter);
    return int(m_listedChannels.size());
}

// An index has meaning only together with its filter. Asking with another filter rebuilds the
// shared list, so alternating between two filters costs a rebuild on each call.
TIOChannel* TIOUnit::GetListedChannel(quint32 index, const TChannelFilter& filter)
{
    ListChannels(filter);
    if (index >= m_listedChannels.size())
        return nullptr;
    TBlockObject* listed = m_listedChannels[index].Get();
    if (!listed) {
        // A channel went without a change of its unit telling: the list is built again.
        RebuildChannelList(filter);
        // The new list can be shorter than the old one, so the index is checked a second time.
        listed = index < m_listedChannels.size() ? m_listedChannels[index].Get() : nullptr;
    }
    return dynamic_cast<TIOChannel*>(listed);
}

// Gives the first entry of the channel, which for a stereo channel listed with both sides is the
// left one. A null channel or one the filter leaves out gives -1.
int TIOUnit::IndexOfListedChannel(TIOChannel* channel, const TChannelFilter& filter)
{
    ListChannels(filter);
    for (std::size_t i = 0; i < m_listedChannels.size(); ++i)
        if (channel && m_listedChannels[i].Get() == static_cast<TBlockObject*>(channel))
            return int(i);
    return -1;
}

// ---- stereo pairs ------------------------------------------------------------------------------

bool TIOUnit::FindStereoPair(TIOChannel* channel, bool stereo, TIOChannel*& left, TIOChannel*& right)
{
    // The outputs count only when the result is true. On a split, right stays null even then,
    // since that channel does not exist yet.
    left = right = nullptr;
    IAudioIDProvider* range = channel ? channel->GetChannelProvider() : nullptr;
    // Only mono channels pair and only stereo ones split.
    if (!range || m_channels->GetIndexOf(channel) < 0 || range->GetFormat() != (stereo ? AF_MONO : AF_STEREO))
        return false;
    // A neighbour has to be next to the channel both in the vector and by address, mono and of the
    // same direction. For step -1 the conversion to unsigned wraps, so adding it takes 1 off the
    // address.
    const auto neighbour = [this](TIOChannel* of, int step) -> TIOChannel* {
        IAudioIDProvider* own = of->GetChannelProvider();
        // Computed in 64 signed bits, so that the step before position 0 gives -1 and is caught by
        // the range test.
        const qint64 position = qint64(m_channels->GetIndexOf(of)) + step;
        if (position < 0 || position >= qint64(m_channels->Size()))
            return nullptr;
        auto* other = dynamic_cast<TIOChannel*>(m_channels->GetByIndex(quint32(position)));
        IAudioIDProvider* theirs = other ? other->GetChannelProvider() : nullptr;
        if (!theirs || theirs->GetFormat() != AF_MONO || theirs->IsOutput() != own->IsOutput() ||
            theirs->GetFirstAddress() != own->GetFirstAddress() + quint32(step))
            return nullptr;
        return other;
    };
    if (!stereo) {
        // The right channel is made under the number after the left's.
        left = channel;
        return !m_channels->GetByID(channel->GetID() + 1);
    }
    IAudioIDProvider* block = BlockProviderOf(channel);
    // Without a block the channel counts as offset 0 and so as the left one. In a block starting
    // at 0x100, the channel at 0x103 is at offset 3, which makes 0x102 its left and itself the
    // right.
    const quint32 blockFirst = block ? block->GetFirstAddress() : range->GetFirstAddress();
    // Pairs begin at even positions of their block: an odd one is the right of its pair.
    left = (range->GetFirstAddress() - blockFirst) % 2 == 1 ? neighbour(channel, -1) : channel;
    right = left ? neighbour(left, 1) : nullptr;
    return right != nullptr;
}

// Uses the same search as SetChannelStereo, so the two agree on which channels can be changed.
// Nothing is modified.
bool TIOUnit::CanSetChannelStereo(TIOChannel* channel, bool stereo)
{
    TIOChannel* left = nullptr;
    TIOChannel* right = nullptr;
    return FindStereoPair(channel, stereo, left, right);
}

// Joins two mono channels or splits a stereo one, always keeping the left channel object. The
// caller's pointer is set to the left on success, because joining may have deleted the very
// channel that was passed in; on failure it is unchanged.
bool TIOUnit::SetChannelStereo(TIOChannel*& channel, bool stereo)
{
    TIOChannel* left = nullptr;
    TIOChannel* right = nullptr;
    if (!FindStereoPair(channel, stereo, left, right))
        return false;
    IAudioIDProvider* range = left->GetChannelProvider();
    IAudioIDProvider* block = BlockProviderOf(left);
    const quint32 blockFirst = block ? block->GetFirstAddress() : range->GetFirstAddress();
    IBaseDevice* device = GetDevice();
    if (stereo) {
        IAudioIDProvider* leftRange = left->GetChannelProvider();
        std::vector<TAudioID*> references;
        // Collected before the deletion, since DeleteChannel releases the references to the right
        // channel and they could no longer be found afterwards.
        right->GetChannelProvider()->CollectReferences(references, false);
        const std::vector<TRedirect> redirects = Redirects(references);
        DeleteChannel(quint32(m_channels->GetIndexOf(right)));
        // The joined range starts at the left's address and covers two channels, including the
        // address the right one had. That is why the right channel is deleted first.
        const TAudioIDCreationInfo record(leftRange->GetKind(), AF_STEREO, 2, leftRange->IsOutput(),
                                          leftRange->GetFirstAddress(),
                                          leftRange->GetFirstAddress() - blockFirst, 1);
        left->GetProviders()->RebuildProviders(&record, 1, device);
        // The target is the second side of the left channel, which exists once the range has been
        // rebuilt as stereo.
        Redirect(GetProject(), redirects, left->GetAudioID(1));
    } else {
        // What refers to the right side goes to the right channel made for it.
        const TAudioID first = left->GetAudioID(0);
        // Both IDs are read while the channel is still stereo; after the rebuild it has one side,
        // and the second address would be lost.
        const TAudioID second = left->GetAudioID(1);
        std::vector<TAudioID*> references;
        // The registry is searched for references to this provider at channel offset 1. Those to
        // the left side need no change, as the left channel keeps its address.
        if (TRegisteredValues* registry = AudioReferences(GetProject()))
            for (IRegisteredValue* value : *registry)
                if (auto* reference = dynamic_cast<TAudioID*>(value);
                    reference && reference->IsAssigned() && TAudioID::IsSameProvider(*reference, first) &&
                    reference->GetChannelOffset() == 1)
                    references.push_back(reference);
        const std::vector<TRedirect> redirects = Redirects(references);
        const TAudioIDCreationInfo record(range->GetKind(), AF_MONO, 1, range->IsOutput(),
                                          range->GetFirstAddress(), range->GetFirstAddress() - blockFirst, 1);
        left->GetProviders()->RebuildProviders(&record, 1, device);
        // References move just when a right channel was made. Its first ID has the address that
        // the right side had.
        if (TIOChannel* made = InsertMonoRightChannel(left, second))
            Redirect(GetProject(), redirects, made->GetAudioID(0));
    }
    // The channel object is the same but its format is not, so a registry that knows the channel
    // is told about it.
    if (left->IsChannelRegistered())
        if (IDeviceLinks* links = left->GetChannelRegistry())
            links->ChannelChanged(left);
    channel = left;
    SetChannelsChanged();
    return true;
}

// Makes the right half of a split channel for the given audio ID. The left must already be rebuilt
// as mono, as its range would otherwise still cover that address. Returns null, with the vector as
// it was, when the number is taken or the insertion fails.
TIOChannel* TIOUnit::InsertMonoRightChannel(TIOChannel* left, const TAudioID& audioID)
{
    IAudioIDProvider* range = left ? left->GetChannelProvider() : nullptr;
    const int position = left ? m_channels->GetIndexOf(left) : -1;
    if (!range || position < 0)
        return nullptr;
    const quint32 address = audioID.GetAddress();
    // Numbers run in step with addresses: with the left as 0x120004 at address 0x104, an ID at
    // 0x105 gives 0x120005. This is the number FindStereoPair checked to be free.
    const quint32 number = left->GetID() + (address - range->GetFirstAddress());
    if (m_channels->GetByID(number)) {
        TraceFormat(TraceWarning, "Unit %d: channel number %08x is taken, right channel not made", GetID(),
                    number);
        return nullptr;
    }
    // Saved after the checks, so a refused insertion leaves no undo record.
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(m_channels.get(), QStringLiteral("Insert right channel (mono)"), QString(),
                         QString());
    // Inserted directly behind the left, because FindStereoPair looks for the other half at the
    // next position when the two are to be joined again.
    IKRObject* made = m_channels->InsertNewKRObject(quint32(position + 1));
    auto* right = dynamic_cast<TIOChannel*>(made);
    if (!right) {
        if (made)
            m_channels->Delete(made->AsBO());
        return nullptr;
    }
    right->SetID(number, sidNormal);
    // The block is found through the left channel, as the new one has no range yet by which it
    // could be looked up.
    IAudioIDProvider* block = BlockProviderOf(left);
    const TAudioIDCreationInfo record(range->GetKind(), AF_MONO, 1, range->IsOutput(), address,
                                      block ? address - block->GetFirstAddress() : 0, 1);
    IBaseDevice* device = GetDevice();
    right->GetProviders()->InitProviders(&record, 1, device);
    // The right half keeps what the pair was set to: its label and its levels and options.
    right->GetLabelValue()->SetText(left->GetLabelValue()->GetText());
    right->TakeSettingsOf(*left);
    // The right half is registered when the left is, so both halves are treated alike.
    if (left->IsChannelRegistered())
        right->RegisterChannel();
    // The device is told last, when range, label and settings are complete.
    if (device)
        device->NotifyChannelAdded(this, right);
    SetChannelsChanged();
    return right;
}

// Releases what refers to the channel's ranges, then removes it from the vector. A caller that
// wants to keep those references, as SetChannelStereo does, must collect them beforehand. A
// position past the end gives false and changes nothing.
bool TIOUnit::DeleteChannel(quint32 position)
{
    IBlockObject* element = position < m_channels->Size() ? m_channels->GetByIndex(position) : nullptr;
    if (!element)
        return false;
    if (IBlockObject::IsBlockObject(element))
        if (auto* channel = dynamic_cast<TIOChannel*>(element))
            for (quint32 i = 0; i < channel->GetProviderCount(); ++i)
                if (IAudioIDProvider* range = channel->GetProvider(i))
                    range->ReleaseReferences();
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(m_channels.get(), QStringLiteral("Delete channel"), QString(), QString());
    m_channels->Delete(element);
    // The cached channel list may hold an entry for the deleted channel, so it is marked for
    // rebuilding.
    SetChannelsChanged();
    return true;
}

} // namespace Krd_ns
