/*
 * Keeps the project's list of device links and answers questions about them by resolving audio IDs
 * to live IO channels and units. A lookup first brings an ID to the first channel of its port,
 * then compares it with the stored ends, so a whole port shares one link. Adding a link runs
 * check, adaptation of unit modes and a second check before the list is changed, and then copies
 * channel settings from the source unit to the target unit. Partner channels are not stored: they
 * are worked out each time from a channel's position in its unit's list. The MADI mode functions
 * compare channel counts from the hardware database, so without that database no unit counts as
 * 64-channel.
 */
#include "DeviceLinks.h"

#include "AudioID.h"
#include "DeviceLink.h"
#include "IAudioIDProvider.h"
#include "Audio.h"
#include "IBaseDevice.h"
#include "IKRChannel.h"
#include "IOChannel.h"

#include "HWQChannels.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IHWPartMode.h"

#include "Exception.h"
#include "IQuorPropertyManager.h"
#include "IUndoManager.h"

#include <vector>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

using TFilter = TIOUnit::TChannelFilter;

constexpr quint32 MADIAudioType = 63;
constexpr quint32 MADISubChannelIOType = 14;
// Counted in pairs, as the database query is compared with them: 32 pairs are 64 channels, 28
// pairs are 56.
constexpr int MADI64Pairs = 32;
constexpr int MADI56Pairs = 28;

TFilter Direction(bool output, bool pairsAsTwo = false)
{
    TFilter filter;
    filter.set(output ? TIOUnit::cfOutputs : TIOUnit::cfInputs);
    // With both sides set a stereo pair counts as two, so counts and positions do not depend on
    // which channels are paired at the moment.
    if (pairsAsTwo)
        filter.set(TIOUnit::cfBothSides);
    return filter;
}

TIOChannel* AsChannel(IKRChannel* channel)
{
    return dynamic_cast<TIOChannel*>(channel);
}

TIOUnit* UnitOf(IKRObject* object)
{
    return dynamic_cast<TIOUnit*>(object);
}

TIOUnit* UnitOf(IIOUnit* unit)
{
    return dynamic_cast<TIOUnit*>(unit);
}

// The reference as the devices resolve it now, so that a link read before its devices (or one
// whose unit changed mode since) compares by the providers that exist.
TAudioID Current(const TAudioID& id)
{
    // The refresh works on a copy, so comparing IDs never alters the reference stored in a link.
    TAudioID copy = id.Detached();
    copy.RefreshProvider(nullptr, 0);
    return copy;
}

bool HasProvider(const TAudioID& id)
{
    return id.IsAssigned() && id.FindProvider() != nullptr;
}

// The live IO channel that provides the referenced signal; null when none does.
TIOChannel* ProviderChannel(const TAudioID& id)
{
    IAudioIDProvider* provider = id.IsAssigned() ? id.FindProvider() : nullptr;
    IBlockObject* object = provider ? provider->GetProvidingObject() : nullptr;
    // The pointer is checked before the cast because dynamic_cast reads the object it points to.
    if (!object || !IBlockObject::IsBlockObject(object))
        return nullptr;
    return dynamic_cast<TIOChannel*>(object);
}

qint32 IOTypeOf(TIOChannel* channel)
{
    // The -1 for a null channel is neither a MADI nor an interlink type, so callers can test the
    // type without a null check of their own.
    return channel ? channel->GetPropInt32(QStringLiteral("IOType")) : -1;
}

bool IsMADIType(qint32 type)
{
    return type == 13 || type == 14;
}

bool IsInterlinkType(qint32 type)
{
    return type == 15 || type == 16;
}

TIOChannel* FirstChannel(TIOUnit* unit, bool output)
{
    // Position 0 in the filtered list is the port's representative: links are stored and looked up
    // by this channel.
    return unit ? unit->GetListedChannel(0, Direction(output)) : nullptr;
}

int CountPairsAsTwo(TIOUnit* unit, bool output)
{
    return unit ? unit->ListChannels(Direction(output, true)) : 0;
}

TIOUnit* UnitOfEnd(const TAudioID* end)
{
    TIOChannel* channel = end ? ProviderChannel(*end) : nullptr;
    return channel ? channel->GetUnit() : nullptr;
}

// The unit's channel as its device's audio resolves it for the unit (the first of its outputs
// that an output routing feeds), as a position among the unit's outputs, pairs as two; -1 when
// no routing feeds one.
qint32 RoutedPosition(TIOUnit* unit)
{
    IBaseDevice* device = unit ? unit->GetDevice() : nullptr;
    auto* audio = device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
    TIOChannel* channel = audio ? AsChannel(audio->FindIOChannelOfAnyOutputRouting(unit->GetID())) : nullptr;
    // Pairs count as two on this side, so the position can be compared with the result of
    // CountPairsAsTwo.
    return channel ? qint32(unit->IndexOfListedChannel(channel, Direction(true, true))) : -1;
}

} // namespace

TDeviceLinks::TDeviceLinks(IBlockObject* parent)
    : TKRObjectVec(&TDeviceLink::ClassID, parent, BlockID, u"DeviceLink", 0)
{
    // The base constructor takes the class ID of the elements, while this sets the ID of the list
    // itself.
    GetClassInfo()->SetClassID(&ClassID);
    FillDLUnitTypes();
    GetDLIOTypes();
}

TDeviceLinks::~TDeviceLinks() = default;

TDeviceLink* TDeviceLinks::GetLink(quint32 index)
{
    return index < Size() ? dynamic_cast<TDeviceLink*>(GetByIndex(index)) : nullptr;
}

// ---- the lists of the hardware database ------------------------------------------------------------

void TDeviceLinks::FillDLUnitTypes()
{
    if (!m_dlUnitTypes)
        m_dlUnitTypes = std::make_unique<TObjectsList>(nullptr, QStringLiteral("DLUnitTypes"));
    // The list is filled again on every call, so the earlier entries must go first. Without a
    // database it stays empty and no unit is linkable.
    m_dlUnitTypes->Clear();
    if (Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB())
        db->ListKeyTerms(QStringLiteral("DEVICELINK_PARTTYPES"), m_dlUnitTypes.get(), nullptr);
}

const TObjectsList& TDeviceLinks::GetDLUnitTypes()
{
    // Only a missing list is filled here. A list that exists but is empty is returned as it is;
    // FillDLUnitTypes is what reads it again.
    if (!m_dlUnitTypes)
        FillDLUnitTypes();
    return *m_dlUnitTypes;
}

const TObjectsList& TDeviceLinks::GetDLIOTypes()
{
    // Filled once, from the constructor. If there is no database at that time, the empty list is
    // kept for the life of this object.
    if (!m_dlIOTypes) {
        m_dlIOTypes = std::make_unique<TObjectsList>(nullptr, QStringLiteral("DLIOTypes"));
        if (Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB())
            db->ListKeyTerms(QStringLiteral("InterlinkSignals"), m_dlIOTypes.get(), nullptr);
    }
    return *m_dlIOTypes;
}

bool TDeviceLinks::IsLinkableUnit(TIOUnit* unit)
{
    // Called for its side effect: it guarantees that m_dlUnitTypes exists before the next line
    // uses it.
    GetDLUnitTypes();
    return unit && m_dlUnitTypes->FindByValue(qint32(unit->GetTypeIDValue())) != nullptr;
}

// ---- finding links ---------------------------------------------------------------------------------

TAudioID TDeviceLinks::PortAudioID(const TAudioID& id)
{
    TIOChannel* channel = ProviderChannel(id);
    const qint32 type = IOTypeOf(channel);
    // A null channel has type -1 and leaves here, so the unit lookup below always has a channel.
    // IDs of other types are their own port.
    if (!IsMADIType(type) && !IsInterlinkType(type))
        return id;
    TIOChannel* first = FirstChannel(channel->GetUnit(), id.IsOutput());
    return first ? first->GetAudioID(0) : id;
}

// Linear search that returns the first match. The given ID is refreshed, moved to its port's first
// channel and refreshed again; asking for the fifth output of a MADI unit therefore finds the link
// stored at the first. An ID without a provider finds nothing.
IDeviceLink* TDeviceLinks::FindLinkByEnd(const TAudioID& given, bool bySource)
{
    const TAudioID current = Current(given);
    if (!HasProvider(current))
        return nullptr;
    const TAudioID id = Current(PortAudioID(current));
    for (quint32 i = 0; i < Size(); ++i) {
        TDeviceLink* link = GetLink(i);
        TAudioID* end = link ? (bySource ? link->GetSource() : link->GetTarget()) : nullptr;
        if (!end)
            continue;
        // The stored end is refreshed too, since both sides must be resolved against the same
        // devices to compare equal.
        const TAudioID stored = Current(*end);
        // The provider alone is not enough: direction and channel offset must agree as well, or
        // another signal of the same provider would match.
        if (TAudioID::IsSameProvider(stored, id) && stored.IsOutput() == id.IsOutput() &&
            stored.GetChannelOffset() == id.GetChannelOffset())
            return link;
    }
    return nullptr;
}

IDeviceLink* TDeviceLinks::FindLinkBySource(const TAudioID& id)
{
    return FindLinkByEnd(id, true);
}

IDeviceLink* TDeviceLinks::FindLinkByTarget(const TAudioID& id)
{
    return FindLinkByEnd(id, false);
}

IDeviceLink* TDeviceLinks::FindLink(const TAudioID& id)
{
    // Outputs can only be sources and inputs only targets, so the direction of the ID decides
    // which end is searched.
    return id.IsOutput() ? FindLinkBySource(id) : FindLinkByTarget(id);
}

TAudioID GetOppositePortAudioID(const TAudioID& id)
{
    TIOChannel* channel = ProviderChannel(Current(id));
    TIOChannel* opposite = channel ? FirstChannel(channel->GetUnit(), !id.IsOutput()) : nullptr;
    return opposite ? opposite->GetAudioID(0) : TAudioID(TAudioID::Empty());
}

IDeviceLink* TDeviceLinks::FindLinkOfChannel(IKRChannel* channel)
{
    return channel ? FindLink(channel->GetAudioID(0)) : nullptr;
}

bool TDeviceLinks::HasLink(IKRChannel* channel)
{
    return FindLinkOfChannel(channel) != nullptr;
}

bool TDeviceLinks::RemoveLinkOfChannel(IKRChannel* channel)
{
    IDeviceLink* link = FindLinkOfChannel(channel);
    if (!link)
        return false;
    Delete(link->AsKRO()->AsBO());
    return true;
}

bool TDeviceLinks::RemoveUnitLinks(IIOUnit* given)
{
    TIOUnit* unit = UnitOf(given);
    if (!IsLinkableUnit(unit))
        return false;
    // Both calls must run. Joining them with a short-circuit "or" would keep the output's link
    // whenever the input's was removed. A unit without a channel in one direction passes null,
    // which simply removes nothing.
    bool removed = RemoveLinkOfChannel(FirstChannel(unit, false));
    removed |= RemoveLinkOfChannel(FirstChannel(unit, true));
    return removed;
}

bool TDeviceLinks::GetUnitLinks(IIOUnit* given, IDeviceLink*& asSource, IDeviceLink*& asTarget)
{
    // Both results are cleared before the first return, so the caller never reads stale pointers.
    asSource = nullptr;
    asTarget = nullptr;
    TIOUnit* unit = UnitOf(given);
    if (!unit)
        return false;
    if (TIOChannel* input = FirstChannel(unit, false)) {
        auto* link = dynamic_cast<TDeviceLink*>(FindLinkByTarget(input->GetAudioID(0)));
        // The search matches refreshed copies, while this tests the end as the link itself
        // resolves it: it must lead to this very channel, or the link is not reported.
        if (link && link->GetTarget() && ProviderChannel(*link->GetTarget()) == input)
            asTarget = link;
    }
    if (TIOChannel* output = FirstChannel(unit, true)) {
        auto* link = dynamic_cast<TDeviceLink*>(FindLinkBySource(output->GetAudioID(0)));
        if (link && link->GetSource() && ProviderChannel(*link->GetSource()) == output)
            asSource = link;
    }
    return asSource || asTarget;
}

// Finds the link of the channel's port, takes the unit at its far end and returns the channel at
// the same place in the opposite direction. For example, the output at position 4 of the source
// unit leads to the input at position 4 of the target unit. Null when there is no link, an end is
// unresolved or the far unit has fewer channels.
IKRChannel* TDeviceLinks::GetLinkedChannel(IKRChannel* given)
{
    TIOChannel* channel = AsChannel(given);
    if (!channel)
        return nullptr;
    const TAudioID id = channel->GetAudioID(0);
    const bool output = id.IsOutput();
    auto* link = dynamic_cast<TDeviceLink*>(FindLink(id));
    TAudioID* far = link ? (output ? link->GetTarget() : link->GetSource()) : nullptr;
    TIOChannel* other = far ? ProviderChannel(*far) : nullptr;
    TIOUnit* own = channel->GetUnit();
    if (!other || !own || !other->GetUnit())
        return nullptr;
    const int position = own->IndexOfListedChannel(channel, Direction(output));
    if (position < 0)
        return nullptr;
    return other->GetUnit()->GetListedChannel(quint32(position), Direction(!output));
}

qint32 TDeviceLinks::GetLinkChannelPosition(IDeviceLink* given)
{
    auto* link = dynamic_cast<TDeviceLink*>(given);
    if (!link)
        return -1;
    // Starts at -1 and takes the larger of the two ends, so the result is -1 only if no output
    // routing feeds either unit. Positions 3 and -1 give 3.
    qint32 position = -1;
    for (TAudioID* end : {link->GetSource(), link->GetTarget()})
        position = std::max(position, RoutedPosition(UnitOfEnd(end)));
    return position;
}

IIOUnit* TDeviceLinks::GetOtherUnit(IDeviceLink* given, IIOUnit* unit)
{
    auto* link = dynamic_cast<TDeviceLink*>(given);
    if (!link || !unit)
        return nullptr;
    TIOUnit* source = UnitOfEnd(link->GetSource());
    TIOUnit* target = UnitOfEnd(link->GetTarget());
    if (!source || !target)
        return nullptr;
    // Any unit that is not the target yields the target, including one at neither end.
    // GetEndOfUnit tells whether a unit belongs to the link.
    return target == UnitOf(unit) ? source : target;
}

// ---- channel settings across a link ----------------------------------------------------------------

bool TDeviceLinks::SetChannelPairMode(IKRChannel* given, bool paired)
{
    TIOChannel* channel = AsChannel(given);
    TIOUnit* unit = channel ? channel->GetUnit() : nullptr;
    return unit && unit->SetChannelStereo(channel, paired);
}

bool TDeviceLinks::SyncLinkedChannel(IKRChannel* channel)
{
    IKRChannel* partner = GetLinkedChannel(channel);
    // A partner implies a valid channel, since GetLinkedChannel returns null for a null one.
    // Settings go from the given channel to its partner, whichever end it is on.
    return partner && channel->CopyToChannel(partner);
}

void TDeviceLinks::CopyMADIChannelSettings(TIOUnit* unit, bool asSource)
{
    // Handles, since a partner's pairing may rebuild channel lists while the loop runs.
    std::vector<TBlockObjectHandle> channels;
    TKRObjectVec* list = unit->GetChannels();
    for (quint32 i = 0; list && i < list->Size(); ++i)
        if (auto* channel = dynamic_cast<TIOChannel*>(list->GetKRObject(i)))
            channels.emplace_back(channel);
    for (TBlockObjectHandle& handle : channels) {
        // A handle whose channel has gone gives null here and is skipped.
        auto* channel = dynamic_cast<TIOChannel*>(handle.Get());
        if (channel && channel->GetAudioID(0).IsOutput() == asSource)
            SyncLinkedChannel(channel);
    }
}

// Pairs channels by position: channel i of a, in the role given by asSource, is copied to channel
// i of b in the opposite direction. Both units are passed in, so unlike the MADI variant it needs
// no link in the list.
void TDeviceLinks::CopyInterlinkChannelSettings(TIOUnit* a, TIOUnit* b, bool asSource)
{
    if (!a || !b)
        return;
    const int count = a->ListChannels(Direction(asSource));
    for (int i = 0; i < count; ++i) {
        TIOChannel* from = a->GetListedChannel(quint32(i), Direction(asSource));
        TIOChannel* to = b->GetListedChannel(quint32(i), Direction(!asSource));
        // If b has fewer channels than a, the surplus positions have no partner and are left
        // alone.
        if (from && to)
            from->CopyToChannel(to);
    }
}

// Works from the link stored in the list, so the link must have its ends and type before this is
// called. A null unit or a port without a link does nothing.
void TDeviceLinks::ConnectUnitChannels(TIOUnit* unit, bool asSource)
{
    TIOChannel* first = FirstChannel(unit, asSource);
    if (!first)
        return;
    const TAudioID id = first->GetAudioID(0);
    auto* link = dynamic_cast<TDeviceLink*>(asSource ? FindLinkBySource(id) : FindLinkByTarget(id));
    if (!link)
        return;
    // The unit at the far end receives the settings: the target's unit if this one is the source,
    // otherwise the source's.
    if (link->GetLinkType() == TDeviceLink::InterlinkLink)
        CopyInterlinkChannelSettings(unit, UnitOfEnd(asSource ? link->GetTarget() : link->GetSource()), asSource);
    else
        CopyMADIChannelSettings(unit, asSource);
}

// ---- MADI channel modes ----------------------------------------------------------------------------

int TDeviceLinks::MADIChannelCount(TIOUnit* unit, quint32 modeBits)
{
    // The mode bits are a parameter, so a mode can be counted without switching the unit to it;
    // SetMADI64 relies on this. A missing unit, part or database gives 0, which equals neither 32
    // nor 28.
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
    if (!db || !part)
        return 0;
    Hwinfo_ns::THWQChannels query;
    query.SetIncludedSignalTypes({Hwinfo_ns::TAudioType(MADIAudioType)});
    query.SetIncludedIOTypes({Hwinfo_ns::TIOType(MADISubChannelIOType)});
    query.IncludedDirections = Hwinfo_ns::THWQChannels::DirectionSet;
    TObjectsList channels;
    return db->ListChannelsOfPart(part, modeBits, &channels, &query);
}

// Throws rather than returning null, so IsMADI64 and SetMADI64 use the channel's unit unchecked.
// Callers that may hold another kind of channel must test its type first, as GetSwitchState does.
TIOChannel* TDeviceLinks::RequireMADIChannel(IKRChannel* given)
{
    TIOChannel* channel = AsChannel(given);
    const TAudioID id = channel ? channel->GetAudioID(0) : TAudioID(quint32(0), quint32(1));
    if (!channel || !HasProvider(id) || !IsMADIType(IOTypeOf(channel)) || !channel->GetUnit())
        throw platform::EArgumentError(QStringLiteral("Failed to check number of MADI channels! Got invalid "
                                                      "parameter, \"Channel\" is NULL or not a MADI channel!"));
    return channel;
}

bool TDeviceLinks::IsMADI64(IKRChannel* given)
{
    TIOUnit* unit = RequireMADIChannel(given)->GetUnit();
    return MADIChannelCount(unit, unit->GetModeBits()) == MADI64Pairs;
}

bool TDeviceLinks::SetMADI64(IKRChannel* given, bool want64)
{
    TIOUnit* unit = RequireMADIChannel(given)->GetUnit();
    // Nothing to do if the unit is already as wanted. With 28 pairs and want64 false, both sides
    // are false and the function returns false without touching the mode; false therefore does not
    // mean failure.
    if ((MADIChannelCount(unit, unit->GetModeBits()) == MADI64Pairs) == want64)
        return false;
    const int wanted = want64 ? MADI64Pairs : MADI56Pairs;
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = unit->GetPartInfo();
    TObjectsList modes;
    if (db && part)
        db->ListPartModes(part, &modes);
    // Takes the first listed mode with the wanted number of pairs and passes that mode's own bit
    // filter along with its bits. If no mode fits, the unit stays as it is.
    for (const TListObject& entry : modes) {
        Hwinfo_ns::IHWInfo* mode = entry.GetObject<Hwinfo_ns::IHWInfo>();
        IQuorPropertyManager* properties = mode ? mode->GetPropertyManager() : nullptr;
        if (!properties)
            continue;
        const quint32 bits = properties->GetPropUInt32(QStringLiteral("ActiveFctBlockBits"));
        if (MADIChannelCount(unit, bits) == wanted)
            return unit->SetMode(bits, properties->GetPropUInt32(QStringLiteral("BitFilter")));
    }
    return false;
}

// ---- checking and adding links ---------------------------------------------------------------------

qint32 TDeviceLinks::CheckLink(IDeviceLink* given)
{
    auto* link = dynamic_cast<TDeviceLink*>(given);
    if (!link)
        return StatusBothUnresolved;
    // A stored OK is final: the ends are not examined again until another status is set.
    if (link->GetStatus() == StatusOK)
        return StatusOK;
    TAudioID* sourceEnd = link->GetSource();
    TAudioID* targetEnd = link->GetTarget();
    const bool source = sourceEnd && HasProvider(*sourceEnd);
    const bool target = targetEnd && HasProvider(*targetEnd);
    if (source && target) {
        TIOChannel* from = ProviderChannel(*sourceEnd);
        TIOChannel* to = ProviderChannel(*targetEnd);
        // IsMADI64 throws for a channel that is not MADI, so a link of this type needs MADI
        // channels at both ends.
        if (link->GetLinkType() == TDeviceLink::MADILink) {
            const bool s = IsMADI64(from);
            const bool t = IsMADI64(to);
            if (s == t)
                return StatusOK;
            // A source with 32 pairs and a target with 28 give 101; the reverse gives 102.
            return s ? StatusSource64Target56 : StatusSource56Target64;
        }
        const int inputs = CountPairsAsTwo(to ? to->GetUnit() : nullptr, false);
        const int outputs = CountPairsAsTwo(from ? from->GetUnit() : nullptr, true);
        // An interlink carries channels one to one, so 16 outputs against 8 inputs give 108.
        return inputs == outputs ? StatusOK : StatusCountsDiffer;
    }
    if (source)
        return StatusTargetUnresolved;
    return target ? StatusSourceUnresolved : StatusBothUnresolved;
}

// Unlike CheckLink, stores the result in the link, which also arms the shortcut for a status of
// OK.
qint32 TDeviceLinks::Validate(IDeviceLink* given)
{
    const qint32 status = CheckLink(given);
    if (auto* link = dynamic_cast<TDeviceLink*>(given))
        link->SetStatus(status);
    return status;
}

bool TDeviceLinks::AdaptInterlinkUnits(TDeviceLink* link)
{
    TIOChannel* from = link->GetSource() ? ProviderChannel(*link->GetSource()) : nullptr;
    TIOChannel* to = link->GetTarget() ? ProviderChannel(*link->GetTarget()) : nullptr;
    TIOUnit* source = from ? from->GetUnit() : nullptr;
    TIOUnit* target = to ? to->GetUnit() : nullptr;
    if (!source || !target)
        return false;
    const int outputs = CountPairsAsTwo(source, true);
    // Equal counts need no change, and false here means that no mode was set.
    if (CountPairsAsTwo(target, false) == outputs)
        return false;
    // Without reverse links only the source end's position counts.
    const int position = RoutedPosition(source);
    if (outputs < position)
        return source->SetMode(target->GetModeBits(), 0xFFFFFFFF);
    // Taken when no routing feeds the source, as the position is then -1. All bits of the mode are
    // replaced, whereas SetMADI64 applies the mode's own filter.
    return target->SetMode(source->GetModeBits(), 0xFFFFFFFF);
}

// Checks the link and, if the ends disagree, changes unit modes and checks again. This can alter a
// unit even when the result is false. Unresolved ends (105 to 107) cannot be adapted and fail in
// the last check.
bool TDeviceLinks::PrepareLink(IDeviceLink* given)
{
    auto* link = dynamic_cast<TDeviceLink*>(given);
    if (!link)
        return false;
    const qint32 status = Validate(link);
    if (status == StatusOK)
        return true;
    TAudioID* sourceEnd = link->GetSource();
    TAudioID* targetEnd = link->GetTarget();
    if (!sourceEnd || !targetEnd)
        return false;
    // The target follows the source: for status 101 the source has 64 channels, so the target is
    // asked for 64 too.
    if (status == StatusSource64Target56 || status == StatusSource56Target64)
        SetMADI64(ProviderChannel(*targetEnd), IsMADI64(ProviderChannel(*sourceEnd)));
    else if (status == StatusCountsDiffer)
        AdaptInterlinkUnits(link);
    // This check is a real one, because Validate has stored a status other than OK. Its result is
    // returned but not stored.
    return CheckLink(link) == StatusOK;
}

bool TDeviceLinks::AddLink(IDeviceLink* given)
{
    auto* from = dynamic_cast<TDeviceLink*>(given);
    // The given link is only a template: it is checked and adapted here, then its values are
    // copied to a new element.
    if (!from || !PrepareLink(from))
        return false;
    // Saved before the insertion, so that the undo step holds the list without the new link.
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(this, QStringLiteral("Add DeviceLink"), QString(), QString());
    auto* link = dynamic_cast<TDeviceLink*>(InsertNewKRObject(BO_END_POS));
    if (!link)
        return false;
    // Size() already includes the new link, so the first link in an empty list gets ID 1.
    link->SetID(Size(), sidQuiet);
    link->AssignFrom(from);
    // No reverse link is made, whatever the template's flag says.
    TIOChannel* sourceChannel = ProviderChannel(*link->GetSource());
    TIOChannel* targetChannel = ProviderChannel(*link->GetTarget());
    // Must follow AssignFrom, since the MADI path finds the link by searching the list for its
    // source end.
    if (link->GetLinkType() == TDeviceLink::MADILink)
        ConnectUnitChannels(sourceChannel ? sourceChannel->GetUnit() : nullptr, true);
    else if (link->GetLinkType() == TDeviceLink::InterlinkLink && sourceChannel && targetChannel)
        CopyInterlinkChannelSettings(sourceChannel->GetUnit(), targetChannel->GetUnit(), true);
    return true;
}

bool TDeviceLinks::CanLinkAudioID(const TAudioID& edited, int index, const TAudioID& candidate,
                                  int expectedIndex)
{
    // A link needs one output and one input, both resolved; two IDs of the same direction are
    // refused.
    if (index != expectedIndex || !HasProvider(edited) || !HasProvider(candidate) ||
        edited.IsOutput() == candidate.IsOutput())
        return false;
    TIOChannel* own = ProviderChannel(edited);
    TIOChannel* other = ProviderChannel(candidate);
    // Providers that are not IO channels have no units to compare, so they are accepted without
    // asking the device.
    if (!own || !other)
        return true;
    IBaseDevice* device = edited.GetDevice();
    return device && device->IsConnectableInterfaceOfPart(own->GetUnit(), other->GetUnit(), QString());
}

// ---- units and ports for the editors ---------------------------------------------------------------

bool TDeviceLinks::GetUnitText(IKRObject* object, QString& text)
{
    TIOUnit* unit = UnitOf(object);
    if (!unit)
        return false;
    text = QStringLiteral("%1").arg(unit->GetDisplayText());
    return true;
}

int TDeviceLinks::ListLinkableUnits(IBaseDevice* device, TObjectsList* list)
{
    // Reads the unit types again first, so the listing follows the database as it is now.
    FillDLUnitTypes();
    if (!device || !list)
        return 0;
    int added = 0;
    for (IIOUnit* entry : device->GetIOUnits()) {
        TIOUnit* unit = UnitOf(entry);
        if (!IsLinkableUnit(unit))
            continue;
        // The cast fixes which base pointer the entry holds. GetUnitText, GetPort and GetPortCount
        // take the same IKRObject type back.
        list->Add(TListObject(static_cast<IKRObject*>(unit), qint32(unit->GetID()), unit->GetDisplayText()));
        ++added;
    }
    return added;
}

TDLPort TDeviceLinks::GetPort(IKRObject* object, bool input)
{
    TDLPort port;
    // FirstChannel asks for the output side, hence the negation.
    TIOChannel* channel = FirstChannel(UnitOf(object), !input);
    if (!channel)
        return port;
    const qint32 type = IOTypeOf(channel);
    const QString direction = input ? QStringLiteral("in") : QStringLiteral("out");
    if (IsMADIType(type)) {
        port.Kind = TDLPort::KindMADI;
        port.Text = QStringLiteral("MADIsub %1").arg(direction);
    } else if (IsInterlinkType(type)) {
        port.Kind = TDLPort::KindInterlink;
        port.Text = QStringLiteral("Interlink %1").arg(direction);
    }
    // Set for other channel types as well; kind and text then keep their defaults.
    port.AudioID = channel->GetAudioID(0);
    return port;
}

qint32 TDeviceLinks::GetPortCount(IKRObject* object)
{
    // One input and one output for any IO unit, even if GetPort finds no channel for one of them.
    return UnitOf(object) ? 2 : 0;
}

// ---- the channel registry and the switch state -----------------------------------------------------

bool TDeviceLinks::RegisterChannel(IKRChannel* channel)
{
    // True only for a new entry; null and a channel already registered give false. The set holds
    // plain pointers and does not own the channels.
    return channel && m_channels.insert(channel).second;
}

bool TDeviceLinks::UnregisterChannel(IKRChannel* channel)
{
    return m_channels.erase(channel) != 0;
}

// Does not depend on registration: any channel with a linked partner passes its settings on.
void TDeviceLinks::ChannelChanged(IKRChannel* channel)
{
    if (channel)
        SyncLinkedChannel(channel);
}

int TDeviceLinks::GetEndOfUnit(IDeviceLink* given, IIOUnit* unit)
{
    auto* link = dynamic_cast<TDeviceLink*>(given);
    TIOUnit* own = UnitOf(unit);
    // A null unit must stop here, because an unresolved end also gives null and would compare
    // equal to it.
    if (!link || !own)
        return -1;
    // The source is tested first, so a unit linked to itself reports 0.
    if (UnitOfEnd(link->GetSource()) == own)
        return 0;
    return UnitOfEnd(link->GetTarget()) == own ? 1 : -1;
}

int TDeviceLinks::GetSwitchState(IDeviceLink* given, int end)
{
    auto* link = dynamic_cast<TDeviceLink*>(given);
    // End 0 is the source and 1 the target, as in GetEndOfUnit; other values select nothing, so
    // its -1 can be passed on.
    TAudioID* id = !link ? nullptr : end == 0 ? link->GetSource() : end == 1 ? link->GetTarget() : nullptr;
    TIOChannel* channel = id ? ProviderChannel(*id) : nullptr;
    // The type test keeps IsMADI64 from throwing on interlink channels. State 0 thus covers both a
    // MADI end not in 64-channel mode and an end without a switch.
    if (!channel || !IsMADIType(IOTypeOf(channel)))
        return 0;
    return IsMADI64(channel) ? 1 : 0;
}

void TDeviceLinks::SetSwitchState(IDeviceLink* given, int end, int state)
{
    auto* link = dynamic_cast<TDeviceLink*>(given);
    TAudioID* id = !link ? nullptr : end == 0 ? link->GetSource() : end == 1 ? link->GetTarget() : nullptr;
    TIOChannel* channel = id ? ProviderChannel(*id) : nullptr;
    // Any state other than 0 asks for 64 channels. Only the unit at the chosen end is switched;
    // the other end keeps its mode.
    if (channel && IsMADIType(IOTypeOf(channel)))
        SetMADI64(channel, state != 0);
}

} // namespace Krd_ns
