// TIOUnit: the units a part stands for besides the unit itself (package
// components, sub-units, related parts at its ports), and the unit's strip
// association: its fader, mixer, displays, TFT group and console net.
#include "IOUnit.h"
#include "IBaseDevice.h"

#include "KRTrace.h"

#include "IIOUnit.h"
#include "UnitItemIdent.h"
#include <vector>
#include "Display.h"
#include "IConsoleNet.h"
#include "IAllocProvider.h"
#include "IKRProject.h"
#include "IOUnitPortConnect.h"
#include "KRObjectVec.h"
#include "LogicProviderID.h"

#include "HWInfoDefs.h"
#include "HWPartInfo.h"
#include "HWPartMode.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"

#include "IItemRegister.h"
#include "IQuorItemIDDef.h"
#include "IQuorPropertyManager.h"
#include "IUndoManager.h"
#include "ListObject.h"
#include "ObjectIDSchema.h"
#include "QuorClassBroker.h"
#include "QuorDataTrace.h"
#include "QuorPropertyData.h"
#include "TQuorInfoFormatter.h"
#include "WideFormat.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// Reads a numeric column of a database entry by its Latin-1 property name. Neither this nor Text
// tests entry for null, so callers check the object they took from the list first.
quint32 Value(Hwinfo_ns::IHWInfo* entry, const char* name)
{
    return entry->GetPropertyManager()->GetPropUInt32(QString::fromLatin1(name));
}

QString Text(Hwinfo_ns::IHWInfo* entry, const char* name)
{
    return entry->GetPropertyManager()->GetPropertyText(QString::fromLatin1(name), nullptr, QString());
}

// Units built for units built for units...: a part that names itself among its components
// would otherwise build without end.
constexpr int MaxBuildDepth = 8;
// Counts the BuildChildUnits calls now nested on this thread. Component and sub-unit builds share
// the one counter, so a part that alternates between the two kinds is stopped as well, while
// builds on different threads do not add up.
thread_local int t_buildDepth = 0;

// Holds one level of t_buildDepth for the lifetime of a scope, so that each way out of a build,
// exceptions included, gives the level back. Copying is disabled because a copied object would
// decrement in its destructor without ever having incremented.
class TBuildDepth
{
public:
    TBuildDepth() { ++t_buildDepth; }
    ~TBuildDepth() { --t_buildDepth; }
    TBuildDepth(const TBuildDepth&) = delete;
    TBuildDepth& operator=(const TBuildDepth&) = delete;
};

} // namespace

// ---- components and sub-units ----------------------------------------------------------------

TIOUnit* TIOUnit::AddDeviceUnit()
{
    // The new unit gets the same meta setting as this one. The result is null when the unit has no
    // device or the device hands out no unit, so callers must test it.
    IBaseDevice* device = GetDevice();
    return device ? AsIOUnit(device->InsertIOUnit(IsMetaUnit())) : nullptr;
}

// Looks up a direct sub-unit by the number the part gives it, not by its unit ID in the device.
// List numbers without a unit, and the unit's own number, are passed over. Null means that no such
// sub-unit exists yet.
TIOUnit* TIOUnit::SubUnitByChildId(quint32 childNumber)
{
    for (quint32 i = 0; i < m_subUnits->Size(); ++i)
        if (TIOUnit* sub = UnitOfDevice((*m_subUnits)[i]);
            sub && sub != this && sub->m_childId == childNumber)
            return sub;
    return nullptr;
}

void TIOUnit::InitComponents(Hwinfo_ns::IHWPartInfo* part)
{
    BuildChildUnits(part, false);
}

void TIOUnit::InitSubUnits(Hwinfo_ns::IHWPartInfo* part)
{
    BuildChildUnits(part, true);
}

// Brings the component or sub-unit list in line with what the database names for the part in the
// current mode. Existing children are reused where their number is still named, the others are
// deleted, missing ones are created, and the cables taken down on the way are put back at the end.
// SetType and the explicit Init calls on a child can lead back in here one level deeper.
void TIOUnit::BuildChildUnits(Hwinfo_ns::IHWPartInfo* part, bool subUnits)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    IBaseDevice* device = GetDevice();
    if (!db || !part || !device)
        return;
    // Tested before the guard below counts this call: with a limit of 8, eight nested builds run
    // and the ninth returns here, before either list has been touched.
    if (t_buildDepth >= MaxBuildDepth) {
        TraceFormat(TraceWarning, "Unit %d (Type=%d): units nested deeper than %d are not built", GetID(),
                    m_typeID, MaxBuildDepth);
        return;
    }
    const TBuildDepth depth;
    TNumberList* list = subUnits ? m_subUnits.get() : m_components.get();
    // The list is saved before anything in it changes, so that undo gets the numbers from before
    // the rebuild.
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(list,
                         subUnits ? QStringLiteral("Init Sub-Units") : QStringLiteral("Init Components"),
                         QString(), QString());
    TObjectsList entries;
    if (subUnits)
        db->ListPartCombis(part, GetModeBits(), &entries);
    else
        db->ListComponents(part, GetModeBits(), &entries);
    // The child numbers the part names now, used to decide which held units stay. If it names 1
    // and 3 and units for 1 and 2 are held, the unit for 1 is kept, the one for 2 is deleted and
    // one for 3 is created further down.
    std::set<quint32> numbers;
    for (const TListObject& entry : entries)
        numbers.insert(quint32(entry.GetValue()));

    // The units held now: those the part still names stay (their cables are taken down and saved),
    // the others go; numbers without a unit leave the list.
    TSaveMap throughOwner;
    // Cables on a port that keeps its own number, keyed by unit and port. The map above takes
    // those that this unit shows under a mapped port number, keyed by that number alone, since
    // they belong to the owner and not to a certain child.
    TSaveMap own;
    std::vector<quint32> held;
    // The numbers are copied first, so that the loop that deletes units does not walk the live
    // list meanwhile.
    for (quint32 i = 0; i < list->Size(); ++i)
        held.push_back((*list)[i]);
    std::vector<quint32> kept;
    for (quint32 number : held) {
        TIOUnit* unit = UnitOfDevice(number);
        if (!unit || unit == this)
            continue;
        // Both collections must run before RemoveConnects or DeleteIOUnit, because afterwards the
        // connections they read are gone and RestoreConnects would have nothing to put back.
        CollectMappedPorts(unit, throughOwner, true);
        CollectMappedPorts(unit, own, false);
        if (numbers.count(subUnits ? unit->m_childId : unit->m_componentID)) {
            unit->RemoveConnects();
            kept.push_back(number);
        } else {
            device->DeleteIOUnit(number);
        }
    }
    // Rebuilt from the kept numbers alone, in their old order. This also drops numbers without a
    // unit and the unit's own number, which the loop above skipped.
    list->Clear();
    for (quint32 number : kept)
        list->Insert(list->Size(), number);

    for (const TListObject& entry : entries) {
        auto* combi = entry.GetObject<Hwinfo_ns::IHWInfo>();
        const quint32 number = quint32(entry.GetValue());
        // Number 0 is the unit itself, which is being built already.
        if (!combi || number == 0)
            continue;
        const quint32 type = Value(combi, "TypeID");
        const QString label = Text(combi, "Label");
        Hwinfo_ns::THWPartInfo* childPart = TIOUnit::PartOfType(type);
        // An unknown type skips just this child. The others are still built and the saved cables
        // are still restored.
        if (!childPart) {
            TraceFormat(TraceWarning, "Unit %d: part type %d of child %d is unknown, not built", GetID(),
                        type, number);
            continue;
        }
        // Finds a child kept from before, or one that an earlier entry with the same number has
        // just created, so a repeated number updates that unit instead of adding a second.
        TIOUnit* child = subUnits ? SubUnitByChildId(number) : AsIOUnit(GetComponent(number));
        if (child) {
            // A false result from SetType leads to an explicit build of the child's own components
            // and sub-units, so the nested levels are brought up to date for a reused child too.
            if (child->SetType(type)) {
                if (!label.isEmpty())
                    child->GetLabelValue()->SetText(label);
            } else {
                child->InitComponents(childPart);
                child->InitSubUnits(childPart);
            }
        } else {
            child = AddDeviceUnit();
            if (!child) {
                TraceFormat(TraceWarning, "Unit %d: no unit number left for child %d", GetID(), number);
                continue;
            }
            // Listed first, so that the new unit finds its owner while its type is set.
            list->Insert(list->Size(), child->GetID());
            // The number is set before SetType, so that the child can already be found by it while
            // its type is being set. It is written again below, which also covers reused children.
            if (subUnits)
                child->m_childId = quint16(number);
            else
                child->m_componentID = quint16(number);
            child->SetType(type);
            if (!label.isEmpty())
                child->GetLabelValue()->SetText(label);
        }
        // The entry's ModeID is looked up among the modes of the child's part. If it is not found,
        // the child runs with no mode bits and no filter.
        Hwinfo_ns::THWPartMode* mode = childPart->FindPartMode(Value(combi, "ModeID"));
        child->SetMode(mode ? mode->GetActiveFctBlockBits() : 0, mode ? mode->GetBitFilter() : 0);
        if (subUnits) {
            child->m_childId = quint16(number);
            // Ties the sub-unit to this unit and records where its keys, displays and encoders
            // begin within it. Reused sub-units get the values anew, as the part may have changed
            // and its entries may state other offsets.
            child->m_metaUnitId = quint16(GetID());
            child->m_metaKeyOffset = quint16(Value(combi, "KeyOffset"));
            child->m_metaDisplayOffset = quint16(Value(combi, "DisplayOffset"));
            child->m_metaEncoderOffset = quint16(Value(combi, "EncoderOffset"));
        } else {
            child->m_componentID = quint16(number);
            child->m_packageID = quint16(GetID());
        }
        child->SetMixerKey(m_mixerKey);
        // Spreads the sub-units over consecutive faders from this unit's own position. Components
        // take the mixer key only and get no fader position here.
        if (subUnits)
            child->SetPropUInt8(QStringLiteral("PFader"), SubUnitPFader(number, m_pFaderOffset));
        // The part's own cables of the child; a peer that does not exist (yet) makes none.
        for (const char* suffix : {"", "B"}) {
            const QString name = QString::fromLatin1(suffix);
            // Each entry can state two cables, in PortID, Unit2ID and Port2ID and again in the
            // same names with a B at the end. PortID is the child's side and the other two name
            // the peer, by its child number within this unit.
            const quint32 port = Value(combi, ("PortID" + name).toLatin1().constData());
            const quint32 peerNumber = Value(combi, ("Unit2ID" + name).toLatin1().constData());
            const quint32 peerPort = Value(combi, ("Port2ID" + name).toLatin1().constData());
            IIOUnit* peer = subUnits ? FindChildUnit(peerNumber) : GetComponent(peerNumber);
            if (port != 0 && peer && peer != static_cast<IIOUnit*>(child))
                child->ConnectPart(port, peer, peerPort, true);
        }
    }
    // Must come after the loop: a saved cable may now belong to a component that was only just
    // created, and the ports of this unit are looked up while restoring.
    RestoreConnects(throughOwner, own);
}

// The numbers are copied and the list emptied before the first unit is deleted, so the list no
// longer names units that are going away. The unit's own number is left out, or the unit would
// delete itself.
void TIOUnit::RemoveSubUnits()
{
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(m_subUnits.get(), QStringLiteral("Remove Unit Sub-Units"), QString(), QString());
    std::vector<quint32> numbers;
    for (quint32 i = 0; i < m_subUnits->Size(); ++i)
        numbers.push_back((*m_subUnits)[i]);
    m_subUnits->Clear();
    if (IBaseDevice* device = GetDevice())
        for (quint32 number : numbers)
            if (number != GetID())
                device->DeleteIOUnit(number);
}

// Works in the same order as RemoveSubUnits: copy the numbers, empty the list, then delete. A
// component list can name the unit itself, which must survive, hence the comparison with GetID().
void TIOUnit::DeleteComponents()
{
    std::vector<quint32> numbers;
    for (quint32 i = 0; i < m_components->Size(); ++i)
        numbers.push_back((*m_components)[i]);
    m_components->Clear();
    if (IBaseDevice* device = GetDevice())
        for (quint32 number : numbers)
            if (number != GetID())
                device->DeleteIOUnit(number);
}

// Saves one unit's cables into map and returns how many it took. With throughOwner it takes those
// whose mapped port differs from the port itself, otherwise those where both are equal, so two
// calls with opposite flags cover each cable once. Automatic connections are left out.
int TIOUnit::CollectMappedPorts(TIOUnit* unit, TSaveMap& map, bool throughOwner)
{
    if (!unit)
        return 0;
    int taken = 0;
    TKRObjectVec* connects = unit->GetConnects();
    for (quint32 i = 0; i < connects->Size(); ++i) {
        auto* connection = dynamic_cast<TIOUnitPortConnect*>(connects->GetKRObject(i));
        if (!connection || connection->IsAutoConnected())
            continue;
        const quint32 port = connection->GetID();
        const quint32 mapped = connection->GetMappedPort();
        if (throughOwner != (port != mapped))
            continue;
        // Unit 0 in the key stands for the owner. If port 3 of unit 12 is mapped to 40, the key is
        // 0/40. If port 3 is mapped to 3, the key is 12/3.
        const TUnitItemIdent key = throughOwner ? TUnitItemIdent(0, quint16(mapped))
                                                : TUnitItemIdent(quint16(unit->GetID()), quint16(port));
        map[key] = TUnitItemIdent(quint16(connection->GetRemoteUnit()), quint16(connection->GetRemotePort()));
        ++taken;
    }
    return taken;
}

// Puts saved cables back, starting from the peer's side. mapA holds cables on ports of this unit,
// mapB cables on ports of single children. An entry whose peer no longer exists is dropped.
void TIOUnit::RestoreConnects(const TSaveMap& mapA, const TSaveMap& mapB)
{
    for (const auto& [key, peer] : mapA) {
        TIOUnit* peerUnit = UnitOfDevice(peer.Unit);
        const quint32 port = key.Item;
        // After a change of part the unit may no longer have the port, and the cable is then given
        // up.
        if (!peerUnit || !GetHWInterface(port))
            continue;
        if (peerUnit->ConnectPart(peer.Item, this, port, false))
            internal::DebugOutput(platform::WideFormat::sprintf("Restore Connect %s Port %u = %u.%u",
                                                                GetLabelValue()->GetText(), port,
                                                                quint32(peer.Unit), quint32(peer.Item)));
    }
    for (const auto& [key, peer] : mapB) {
        TIOUnit* peerUnit = UnitOfDevice(peer.Unit);
        if (!peerUnit)
            continue;
        // Null here means that the child was deleted in the rebuild. Its cables can then only
        // return through a user pair.
        TIOUnit* oldUnit = UnitOfDevice(key.Unit);
        TIOUnit* target = nullptr;
        // The first pair that hands the old unit's connections to another component; a pair whose
        // new component does not exist hands over nothing.
        for (auto it = m_userConnections.begin(); it != m_userConnections.end(); ++it) {
            TIOUnit* second = AsIOUnit(GetComponent(it->Second));
            // First and Second are component numbers. Take a saved cable on 12/3 and the pair 2,
            // 4: if component 2 is unit 12 and component 4 exists, the cable moves to port 3 of
            // component 4. A First of 0 matches cables whose old unit is gone.
            const bool matches =
                it->First == 0 ? second && !oldUnit : oldUnit && second && GetComponent(it->First) == oldUnit;
            if (matches) {
                target = second;
                // A pair is used up by the first cable it matches. The loop has to end right after
                // erase, which invalidates the iterator.
                m_userConnections.erase(it);
                break;
            }
        }
        // Without a matching pair the cable returns to the unit it was on. If that unit is gone as
        // well, the cable is not restored.
        if (!target)
            target = oldUnit;
        if (target)
            peerUnit->ConnectPart(peer.Item, target, key.Item, false);
    }
}

bool TIOUnit::SetConnectionMappedPort(quint32 connection, quint32 port)
{
    TIOUnitPortConnect* found = GetConnection(connection);
    // True only if the connection exists and the property call returns exactly 1. The port is
    // stored in 16 bits.
    return found && found->SetPropUInt16(QStringLiteral("MappedPort"), quint16(port)) == 1;
}

// Gives the fader position of a sub-unit, counted from its parent's. Values from PFaderRequested
// upwards are states and not positions, and pass to the child unchanged.
quint8 TIOUnit::SubUnitPFader(quint32 childNumber, quint8 parentPFader)
{
    if (parentPFader >= PFaderRequested)
        return parentPFader;
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    qint64 strips = part ? part->GetStripCount() : 0;
    if (m_typeID == ControlStripType) {
        IVirtualMixer* mixer = GetVirtualMixer();
        if (!mixer)
            return parentPFader;
        // A control strip counts its actual sub-units instead of the strips stated by its part,
        // and no more of them than the mixer has faders.
        strips = std::min<qint64>(m_subUnits->Size(), mixer->GetFaderCount());
    }
    // Without strips there is no position to count in.
    if (strips <= 0)
        return parentPFader;
    // Child numbers start at 1 and wrap after the last strip. With 8 strips and a parent at 16,
    // child 1 gets 16, child 8 gets 23 and child 10 gets (10 - 1) % 8 = 1, so 17. Child 0 gives
    // -1, which the added strips turn into 7. The signed 64-bit type keeps the subtraction from
    // wrapping.
    const qint64 offset = ((qint64(childNumber) - 1) % strips + strips) % strips;
    // A position past the last fader would read as "requested" or "none".
    return quint8(std::min<qint64>(parentPFader + offset, PFaderDefault));
}

// ---- related parts ---------------------------------------------------------------------------

void TIOUnit::InitRelatedParts(Hwinfo_ns::IHWPartInfo* part, const TOldType& old)
{
    // Sees to it that the units the part expects at its ports exist and are connected. For each
    // database entry it keeps a fitting unit already there, or else takes a compatible one of the
    // device, or else creates one. Meta units get no related units.
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    IBaseDevice* device = GetDevice();
    if (IsMetaUnit() || !db || !part || !device)
        return;
    TObjectsList entries;
    db->ListRelatedParts(part, GetModeBits(), &entries);
    TObjectsList oldEntries;
    // The entries of the former type and mode serve only to recognise units that were related
    // before the change. Without former mode bits there are none.
    if (Hwinfo_ns::IHWPartInfo* oldPart = TIOUnit::PartOfType(old.TypeID); oldPart && old.ModeBits)
        db->ListRelatedParts(oldPart, old.ModeBits, &oldEntries);
    const qint32 kind = GetStripKind();
    for (const TListObject& entry : entries) {
        auto* combi = entry.GetObject<Hwinfo_ns::IHWInfo>();
        if (!combi)
            continue;
        const quint32 type = Value(combi, "TypeID");
        const quint32 modeID = Value(combi, "ModeID");
        const quint32 options = Value(combi, "Options");
        // PortID is the port on the related unit and Port2ID the port on this one. The B pair
        // describes an optional second cable between the same two units, where 0 means none.
        const quint32 port = Value(combi, "PortID");
        const quint32 hostPort = Value(combi, "Port2ID");
        const quint32 portB = Value(combi, "PortIDB");
        const quint32 hostPortB = Value(combi, "Port2IDB");
        if (!TIOUnit::PartOfType(type))
            continue;
        // A unit already on the port stays if it has the entry's type and mode, if this is a strip
        // carrier holding a strip with or without fader, or if it is a fixed related unit. Any
        // other unit is unplugged to make room, but not deleted.
        if (TIOUnit* connected = AsIOUnit(GetConnectedUnit(hostPort))) {
            const qint32 connectedKind = connected->GetStripKind();
            // The mode agrees when the unit runs the entry's mode (by its ID).
            if ((connected->m_typeID == type && connected->GetModeID() == modeID) ||
                (kind == StripCarrier &&
                 (connectedKind == StripWithFader || connectedKind == StripWithoutFader)) ||
                connectedKind == FixedRelatedUnit)
                continue;
            DisconnectPort(hostPort);
        }
        // True if the former part named a related unit of this type on the same pair of ports.
        // Such a unit can be taken over even though its type differs from the one the entry asks
        // for now.
        const auto relatedBefore = [&](TIOUnit* unit) {
            for (const TListObject& earlier : oldEntries)
                if (auto* e = earlier.GetObject<Hwinfo_ns::IHWInfo>();
                    e && Value(e, "TypeID") == unit->m_typeID && Value(e, "PortID") == port &&
                    Value(e, "Port2ID") == hostPort)
                    return true;
            return false;
        };
        TIOUnit* related = nullptr;
        TObjectsList candidates;
        device->ListCompatibleUnits(hostPort, this, &candidates, true);
        for (const TListObject& candidate : candidates) {
            IKRObject* object = candidate.GetObject<IKRObject>();
            TIOUnit* unit = object ? AsIOUnit(object->GetIOUnit()) : nullptr;
            // A candidate whose own port is already in use is passed over, so that no existing
            // cable is pulled to satisfy this entry.
            if (!unit || unit == this || unit->GetConnectedUnit(port))
                continue;
            if ((unit->m_typeID == type || relatedBefore(unit)) && CanConnect(hostPort, unit, port)) {
                related = unit;
                break;
            }
        }
        if (related) {
            // A unit that is taken over keeps its type and mode unless the entry states options.
            // One created below always gets both.
            if (options != 0 && options != quint32(Hwinfo_ns::HWNotSet))
                related->SetType(type, modeID);
        } else {
            related = AddDeviceUnit();
            if (!related)
                continue;
            related->SetType(type, modeID);
            if (const QString label = Text(combi, "Label"); !label.isEmpty())
                related->GetLabelValue()->SetText(label);
        }
        related->ConnectPart(port, this, hostPort, true);
        if (portB != 0)
            related->ConnectPart(portB, this, hostPortB, true);
        const qint32 relatedKind = related->GetStripKind();
        // Strips on a carrier follow its mixer and take their fader position from their child
        // number, as sub-units do.
        if (kind == StripCarrier && (relatedKind == StripWithFader || relatedKind == StripWithoutFader)) {
            related->SetMixerKey(m_mixerKey);
            related->SetPropUInt8(QStringLiteral("PFader"),
                                  SubUnitPFader(related->m_childId, m_pFaderOffset));
        }
    }
}

// Deletes connected units that only the former type and mode called for. It needs both the old and
// the current part, and does nothing for meta units or without former mode bits.
void TIOUnit::RemoveObsoleteRelatedUnits(const TOldType& old)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* oldPart = TIOUnit::PartOfType(old.TypeID);
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    IBaseDevice* device = GetDevice();
    if (IsMetaUnit() || !db || !oldPart || !part || !device || old.ModeBits == 0)
        return;
    TObjectsList oldEntries;
    db->ListRelatedParts(oldPart, old.ModeBits, &oldEntries);
    TObjectsList entries;
    db->ListRelatedParts(part, GetModeBits(), &entries);
    std::set<quint32> obsoleteTypes;
    for (const TListObject& earlier : oldEntries) {
        auto* e = earlier.GetObject<Hwinfo_ns::IHWInfo>();
        // Entries are compared by object identity: an entry still counts as present if the
        // database lists the same object for the new part and mode.
        const bool stays = std::any_of(entries.begin(), entries.end(), [e](const TListObject& now) {
            return now.GetObject<Hwinfo_ns::IHWInfo>() == e;
        });
        if (e && !stays)
            obsoleteTypes.insert(Value(e, "TypeID"));
    }
    // The unit numbers are gathered first, so that m_connects is not walked while units are being
    // deleted. A unit connected by several cables is noted once.
    std::vector<quint32> doomed;
    for (quint32 i = 0; i < m_connects->Size(); ++i) {
        auto* connection = dynamic_cast<TIOUnitPortConnect*>(m_connects->GetKRObject(i));
        TIOUnit* peer = connection ? UnitOfDevice(connection->GetRemoteUnit()) : nullptr;
        if (peer && peer != this && obsoleteTypes.count(peer->m_typeID) &&
            std::find(doomed.begin(), doomed.end(), peer->GetID()) == doomed.end())
            doomed.push_back(peer->GetID());
    }
    for (quint32 number : doomed)
        device->DeleteIOUnit(number);
}

// ---- strip association -----------------------------------------------------------------------

void TIOUnit::AllocStripAddresses()
{
    if (GetStripKind() == StripWithoutEncoders)
        return;
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    // A unit on a fader reserves no key addresses of its own, and a unit without fader reserves
    // one for each key of its part. While the position is merely requested, neither branch applies
    // and the count stays as it was.
    if (m_pFaderOffset < PFaderRequested)
        GetOwnKeysProvider()->SetCount(0, false, false);
    else if (m_pFaderOffset == PFaderNone)
        GetOwnKeysProvider()->SetCount(quint16(part ? part->GetKeyCount() : 0), false, false);
}

void TIOUnit::InitDisplays(Hwinfo_ns::IHWPartInfo* part)
{
    if (GetStripKind() == StripWithoutEncoders)
        return;
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(m_displays.get(), QStringLiteral("Init Displays"), QString(), QString());
    quint32 count = 0;
    // Only a unit without fader, or a meta unit whose position is still requested, holds displays
    // of its own. In all other cases count stays 0 and existing displays are removed.
    if (m_pFaderOffset == PFaderNone || (m_pFaderOffset == PFaderRequested && IsMetaUnit()))
        count = part ? part->GetMetaDisplayCount() : 0;
    // Surplus displays go from the end, so those that remain keep their order and what is stored
    // in them.
    while (m_displays->Size() > count)
        m_displays->Delete(m_displays->GetKRObject(m_displays->Size() - 1)->AsBO());
    // Displays are numbered from 0 in their order.
    for (quint32 i = 0; i < m_displays->Size(); ++i)
        m_displays->GetKRObject(i)->AsBO()->SetID(i, sidNormal);
    while (m_displays->Size() < count) {
        IKRObject* made = m_displays->InsertNewKRObject(quint32(-1));
        // Stops when no display can be made. Otherwise the size would never reach count and the
        // loop would not end.
        if (!made)
            break;
        made->AsBO()->SetID(m_displays->Size() - 1, sidNormal);
    }
    // Every display takes the lines and defaults of the unit's current use again.
    for (quint32 i = 0; i < m_displays->Size(); ++i)
        if (auto* display = dynamic_cast<IDisplay*>(m_displays->GetKRObject(i))) {
            display->RebuildLines();
            display->ResetDisplayMode();
        }
}

// Picks a view group that no other view unit of the device uses. The group is 0 if the unit's type
// is not in TFT_LIST, if the group definition or the project is missing, or if all groups are
// taken.
void TIOUnit::InitTFTGroup(Hwinfo_ns::IHWPartInfo* part)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    std::set<quint32> viewTypes;
    if (TObjectsList list; db && part && db->ListNamedIDs(QStringLiteral("TFT_LIST"), &list, nullptr))
        for (const TListObject& entry : list)
            viewTypes.insert(quint32(entry.GetValue()));
    quint32 group = 0;
    if (viewTypes.count(m_typeID)) {
        std::set<quint32> taken;
        if (IBaseDevice* device = GetDevice())
            for (IIOUnit* unit : device->GetIOUnits())
                if (TIOUnit* other = AsIOUnit(unit);
                    other && other != this && viewTypes.count(other->m_typeID))
                    taken.insert(other->GetPropUInt32(QStringLiteral("TFTGroup")));
        TQuorClassBroker* broker = GetQuorClassBroker();
        auto* definition =
            broker
                ? dynamic_cast<IQuorItemIDDef*>(broker->GetDataTypeDef(QStringLiteral("KR5_TFT_VIEWGROUP")))
                : nullptr;
        IKRProject* project = GetProject();
        if (definition && definition->GetSchema() && project && project->AsIR()) {
            TObjectsList items;
            project->AsIR()->GetProviderEntries(definition->GetSchema(), items);
            // The first free entry in the provider's order wins: with 1 and 2 taken and 1, 2, 3 on
            // offer, the group becomes 3.
            for (const TListObject& item : items)
                if (!taken.count(quint32(item.GetValue()))) {
                    group = quint32(item.GetValue());
                    break;
                }
        }
    }
    SetPropUInt32(QStringLiteral("TFTGroup"), group);
}

void TIOUnit::OnPFaderChanging(const TQuorPropertyData& oldValue, const TQuorPropertyData& newValue)
{
    // Only a change from some other value to PFaderNone needs the check, since only then do the
    // keys start to need addresses.
    if (quint8(static_cast<unsigned int>(newValue)) != PFaderNone ||
        quint8(static_cast<unsigned int>(oldValue)) == PFaderNone)
        return;
    // A unit without fader gives its keys logic addresses of their own.
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    IAllocProvider* alloc = GetAllocProvider();
    const quint32 keys = part ? part->GetKeyCount() : 0;
    // A part without keys needs no addresses, and without an allocation provider there is nothing
    // to ask, so the change goes ahead in both cases.
    if (keys == 0 || !alloc || alloc->CanAllocateLogicRanges(keys, 1))
        return;
    Quorinfo_ns::QuorInfo().ShowMessageById(MsgNoLogicAddresses, QStringLiteral("O"));
    const_cast<TQuorPropertyData&>(newValue) = oldValue;
}

// Refits the unit to its new fader position. AllocStripAddresses and InitDisplays read
// m_pFaderOffset and not newValue, so the member must already hold the new value when this runs.
// For a unit that is not a meta unit, PFaderRequested matches no branch and is only passed on to
// the sub-units.
void TIOUnit::OnPFaderChanged(quint8 oldValue, quint8 newValue)
{
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    qint32 bus = 0;
    if (IsMetaUnit()) {
        InitDisplays(part);
    } else if (newValue < PFaderRequested) {
        // Reset first, so that no earlier shared unit stays recorded when the unit uses none at
        // its new position.
        m_defaultUnitId = 0;
        if (UsesDefaultUnit())
            if (IIOUnit* shared = GetDefaultUnit(); shared && shared->AsKRO())
                m_defaultUnitId = quint16(shared->AsKRO()->AsBO()->GetID());
        // Keys are cleared only when the unit crosses between having a fader and having none.
        // Moving from one fader to another keeps them. They are saved for undo before that.
        if (oldValue == PFaderNone) {
            if (PartConstant(QStringLiteral("RESOURCE.DefaultEncoderBus"), bus))
                SetPropUInt8(QStringLiteral("FaderEncoderBus"), quint8(bus));
            if (IUndoManager* undo = GetUndoManager())
                undo->SaveObject(GetKeys(), QStringLiteral("PFader Changed from Master to Fader"), QString(),
                                 QString());
            GetKeys()->Clear();
        }
        AllocStripAddresses();
        UpdateFaderEncoders(part, true);
        InitDisplays(part);
        SetPropUInt32(QStringLiteral("TFTGroup"), 255);
    } else if (newValue == PFaderNone) {
        // The unit now uses keys and displays of its own, so the mixer is told to release it from
        // the shared default unit.
        if (IVirtualMixer* mixer = GetVirtualMixer())
            mixer->ReleaseDefaultUnit(this);
        if (oldValue != PFaderNone) {
            if (IUndoManager* undo = GetUndoManager())
                undo->SaveObject(GetKeys(), QStringLiteral("PFader Changed from Fader to Master"), QString(),
                                 QString());
            GetKeys()->Clear();
        }
        AllocStripAddresses();
        UpdateFaderEncoders(part, true);
        InitDisplays(part);
        m_defaultUnitId = 0;
        InitTFTGroup(part);
    }
    // The new position goes on to the sub-units, each shifted by its child number. States such as
    // PFaderNone reach them unchanged.
    for (quint32 i = 0; i < m_subUnits->Size(); ++i)
        if (TIOUnit* sub = UnitOfDevice((*m_subUnits)[i]); sub && sub != this)
            sub->SetPropUInt8(QStringLiteral("PFader"), SubUnitPFader(sub->m_childId, newValue));
    TraceFormat(TraceDebug, "Unit %d (Type=%d) PFader is now %d", GetID(), m_typeID, quint32(newValue));
}

// ---- console nets and mounts -----------------------------------------------------------------

std::vector<quint32> TIOUnit::MountInterfaces()
{
    // Lists the part's mount ports without duplicates and in database order. Values outside 1 to
    // 65535 are dropped, as they are no valid 16-bit port number. An unknown part gives an empty
    // list.
    std::vector<quint32> ports;
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    if (!db || !part)
        return ports;
    TObjectsList list;
    db->ListInterfaces(part, 0xFFFFFFFF, QStringLiteral("RESOURCE.MOUNT"), &list, nullptr);
    for (const TListObject& entry : list)
        if (entry.GetValue() > 0 && entry.GetValue() <= 0xFFFF &&
            std::find(ports.begin(), ports.end(), quint32(entry.GetValue())) == ports.end())
            ports.push_back(quint32(entry.GetValue()));
    return ports;
}

// Finds the console net this unit belongs to, trying the most direct evidence first: a console
// that holds it, then FindConsoleByUnit, then, for a mounted desk unit, the net of a strip carrier
// at one of its mount ports. If mounts is given, the connected mount ports are appended to it,
// even when no console is found.
IConsoleNet* TIOUnit::GetMountNet(std::vector<IIOUnit::TPortLink>* mounts)
{
    IBaseDevice* device = GetDevice();
    IConsoleNets* consoles = device ? device->GetConsoleNets() : nullptr;
    const std::vector<quint32> ports = MountInterfaces();
    if (mounts)
        for (quint32 port : ports) {
            quint32 peerPort = 0;
            if (TIOUnit* peer = AsIOUnit(GetConnectedUnitAndPort(port, peerPort)))
                mounts->push_back({qint32(port), peer->GetID(), qint32(peerPort)});
        }
    if (!consoles)
        return nullptr;
    // The console whose units hold this one: its console unit and every unit mounted on that.
    const qint32 number = qint32(GetID());
    IBlockObject* holding = consoles->AsKRObjectVec()->AsBaseObjectVector()->GetBOBaseVector()->FindFirst(
        [&](IBlockObject* element) {
            auto* console = dynamic_cast<IConsoleNet*>(element);
            IIOUnit* unit = console ? console->GetConsoleUnit() : nullptr;
            if (!unit)
                return false;
            if (unit == static_cast<IIOUnit*>(this))
                return true;
            TObjectsList units(nullptr, QStringLiteral("IOUMountNetUnits"));
            console->GetSubMountedUnits(unit, &units, true);
            return units.FindByValue(number) != nullptr;
        });
    if (auto* console = dynamic_cast<IConsoleNet*>(holding))
        return console;
    if (IConsoleNet* console = consoles->FindConsoleByUnit(this))
        return console;
    // Only a mounted desk unit inherits the net of its neighbour. Any other kind that reaches this
    // point has none.
    if (GetStripKind() != MountedDeskUnit)
        return nullptr;
    for (quint32 port : ports) {
        TIOUnit* peer = AsIOUnit(GetConnectedUnit(port));
        if (peer && peer->GetStripKind() == StripCarrier)
            if (IConsoleNet* console = consoles->FindConsoleByUnit(peer))
                return console;
    }
    return nullptr;
}

// Child numbers come before mount ports: if port is also the number of a child, the child is
// returned. Port 0 never names a unit.
IIOUnit* TIOUnit::GetSubUnitAtPort(quint32 port)
{
    if (port == 0)
        return nullptr;
    if (IIOUnit* own = FindChildUnit(port))
        return own;
    const std::vector<quint32> places = MountInterfaces();
    if (std::find(places.begin(), places.end(), port) == places.end())
        return nullptr;
    // A unit merely cabled to the place is not held by it: only one that was mapped here on mounting.
    TIOUnit* mounted = AsIOUnit(GetConnectedUnit(port));
    return mounted && mounted != this && mounted->m_metaUnitId == GetID() ? mounted : nullptr;
}

void TIOUnit::UpdatePFaderFromMount()
{
    // Resolves a requested fader position from the place where the unit is mounted. It acts only
    // if the unit has no fader, its position is still PFaderRequested and its part states the port
    // difference.
    qint32 hasFader = 0;
    qint32 difference = 0;
    if ((PartConstant(QStringLiteral("RESOURCE.HasFader"), hasFader) && hasFader != 0) ||
        m_pFaderOffset != PFaderRequested ||
        !PartConstant(QStringLiteral("RESOURCE.PORTID_DIFF_PFADER_ASSOC"), difference))
        return;
    for (quint32 port : MountInterfaces()) {
        quint32 peerPort = 0;
        if (TIOUnit* peer = AsIOUnit(GetConnectedUnitAndPort(port, peerPort))) {
            // The strip belonging to a mount place sits on the peer at a port lower by the
            // difference: with 108 and a difference of 100 it is port 8. The 64-bit type keeps a
            // negative result recognisable for the range test.
            const qint64 assocPort = qint64(peerPort) - difference;
            TIOUnit* associated = assocPort > 0 && assocPort <= 0xFFFF
                                      ? AsIOUnit(peer->GetConnectedUnit(quint32(assocPort)))
                                      : nullptr;
            if (associated) {
                SetPropUInt8(QStringLiteral("PFader"), associated->m_pFaderOffset);
                return;
            }
        }
        // A mount port that leads to no strip sets PFaderNone for the time being. The loop goes
        // on, and a later port with a strip still replaces it. Without any mount port the position
        // stays requested.
        SetPropUInt8(QStringLiteral("PFader"), PFaderNone);
    }
}

// ---- power ---------------------------------------------------------------------------------

namespace {

const QString kPowerResource = QStringLiteral("RESOURCE.POWER48V");
// Passed to GetConst as the default and compared afterwards, so a value missing from the database
// can be told from a stated 0.
constexpr quint32 kNotSet = 0x7FFFFFFF;

// The unit's power value: a draw below 0, a supply's capacity above; not set when the database
// states none.
std::optional<qint32> PowerValue(IIOUnit* unit)
{
    IKRObject* object = unit ? unit->AsKRO() : nullptr;
    if (!object)
        return std::nullopt;
    const quint32 value = object->GetConst(kPowerResource, nullptr, kNotSet);
    if (value == kNotSet)
        return std::nullopt;
    // Draws are stored as negative numbers in an unsigned field, so 0xFFFFFF38 becomes -200 here.
    return qint32(value);
}

// The units at the unit's connected power ports.
std::vector<IIOUnit*> PowerNeighbours(IBaseDevice* device, IIOUnit* unit)
{
    std::vector<IIOUnit*> units;
    Bo_ns::TObjectsList ports(nullptr, QStringLiteral("IOUPowerPorts"));
    device->GetUnitPorts(unit, 1, QString(), kPowerResource, &ports);
    // The upper 16 bits of the port data hold the number of the unit at the other end, so
    // 0x00050003 leads to unit 5.
    for (const Bo_ns::TListObject& port : ports)
        if (IIOUnit* other = device->GetUnit(port.GetData() >> 16); other && other != unit)
            units.push_back(other);
    return units;
}

} // namespace

// Reports the 48 V budget of the first connected unit that states a capacity above 0. It returns
// false, with the three results untouched, if this unit states no value, is itself a supply or has
// no supply connected.
bool TIOUnit::GetPower48VInfo(qint32& capacity, qint32& consumption, qint32& remaining)
{
    IBaseDevice* device = GetDevice();
    const std::optional<qint32> own = PowerValue(this);
    if (!device || !own || *own > 0)
        return false;
    for (IIOUnit* supply : PowerNeighbours(device, this)) {
        const std::optional<qint32> offered = PowerValue(supply);
        if (!offered || *offered <= 0)
            continue;
        capacity = *offered;
        consumption = -*own;
        // Every unit the supply feeds draws from it, this one among them.
        qint64 drawn = 0;
        for (IIOUnit* fed : PowerNeighbours(device, supply))
            if (const std::optional<qint32> draw = PowerValue(fed); draw && *draw < 0)
                drawn -= *draw;
        // A supply of 1000 that feeds this unit with 200 and another with 300 gives capacity 1000,
        // consumption 200 and remaining 500. The rest goes below 0 when the supply is overloaded.
        // The sum is kept in 64 bits and limited from below before it is narrowed.
        remaining = qint32(std::max<qint64>(qint64(capacity) - drawn, std::numeric_limits<qint32>::min()));
        return true;
    }
    return false;
}

} // namespace Krd_ns
