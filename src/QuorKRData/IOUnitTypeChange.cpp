// TIOUnit: type and mode changes, the exchange of one part for another and
// the versioned patches of stored unit data.
#include "IOUnit.h"
#include "IBaseDevice.h"

#include "KRTrace.h"

#include "IAudioIDProvider.h"
#include <memory>
#include <vector>
#include "IAllocProvider.h"
#include "IKRProject.h"
#include "IOChannel.h"
#include "IOUnitPortConnect.h"
#include "KRObjectVec.h"

#include "HWInfoDefs.h"
#include "HWPartInfo.h"
#include "HWPartMode.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IHWLogic.h"

#include "IQuorPropertyManager.h"
#include "IUndoManager.h"
#include "ListObject.h"
#include "QuorDataTrace.h"
#include "TQuorInfoFormatter.h"
#include "WideFormat.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// The inputs among the part's logic elements for the mode: each takes a logic address of its own.
quint32 CountLogicInputs(Hwinfo_ns::IHWPartInfo* part, quint32 modeBits)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    // Zero for a missing part lets CheckAddressesForTypeChange treat every input of the new part
    // as an additional one.
    if (!db || !part)
        return 0;
    TObjectsList logics;
    db->ListLogics(part, modeBits, &logics);
    quint32 inputs = 0;
    for (const TListObject& entry : logics) {
        Hwinfo_ns::IHWLogic* logic = db->FindLogic(part, quint32(entry.GetValue()), quint32(-1));
        Hwinfo_ns::IHWInfo* info = logic ? logic->GetHWInfo() : nullptr;
        // Direction 0 marks an input, the same reading that SaveUserLogicLabels relies on.
        if (info && info->GetPropertyManager()->GetPropUInt32(QStringLiteral("Direction")) == 0)
            ++inputs;
    }
    return inputs;
}

// The busy flag and the device's update bracket of one type change, undone on every way out.
class TTypeChangeScope
{
public:
    TTypeChangeScope(bool& busy, IBaseDevice* device) : m_busy(busy), m_wasBusy(busy), m_device(device)
    {
        // Suspending is paired with one resume in the destructor. Scopes can nest when
        // SyncDeviceLinkMode changes a second unit during the change of the first.
        m_busy = true;
        if (m_device)
            m_device->SuspendHWFitting();
    }
    ~TTypeChangeScope()
    {
        // The flag is put back before the fitting resumes, so whatever the resume sets off no
        // longer finds the unit busy on account of this change.
        m_busy = m_wasBusy;
        if (m_device)
            m_device->ResumeHWFitting();
    }
    TTypeChangeScope(const TTypeChangeScope&) = delete;
    TTypeChangeScope& operator=(const TTypeChangeScope&) = delete;

private:
    bool& m_busy;
    const bool m_wasBusy;
    IBaseDevice* m_device;
};

} // namespace

// ---- type and mode changes -------------------------------------------------------------------

bool TIOUnit::SetType(quint32 typeID, std::optional<quint32> modeID, std::optional<quint32> modeBits,
                      std::optional<quint32> mask)
{
    // With the same type only the mode can change. A mode ID takes precedence over mode bits, and
    // an ID the part does not know gives false.
    if (typeID == m_typeID) {
        if (modeID) {
            Hwinfo_ns::THWPartInfo* part = TIOUnit::PartOfType(m_typeID);
            Hwinfo_ns::THWPartMode* mode = part ? part->FindPartMode(*modeID) : nullptr;
            return mode && SetMode(mode->GetActiveFctBlockBits(), 0xFFFFFFFF);
        }
        // Without a mask the bits replace the whole mode.
        if (modeBits)
            return SetMode(*modeBits, mask.value_or(0xFFFFFFFF));
        return false;
    }
    // Taken before any member changes; the later steps compare the unit with this state.
    const TOldType old{m_typeID, m_modeBits, 0xFFFFFFFF};
    Hwinfo_ns::THWPartInfo* part = TIOUnit::PartOfType(typeID);
    if (!part) {
        // A type the database does not know is kept with the mode asked for; nothing is built for
        // it until a database knows its part.
        TraceFormat(TraceWarning, "Unit %d: part type %d is unknown, nothing built", GetID(), typeID);
        // The undo copy must be made while the members still hold the old type.
        if (IUndoManager* undo = GetUndoManager())
            undo->SaveObject(static_cast<TKRObject*>(this), QStringLiteral("Set"), QStringLiteral("Type"),
                             QString::number(typeID));
        m_typeID = typeID;
        m_modeID = modeID.value_or(0);
        return ApplyTypeChange(old);
    }
    // Settles the mode for the new type. A mode ID other than the default decides alone, and if
    // the part lacks it the default bits stay. The given bits count only when there is no ID or
    // when it names the default mode.
    quint32 bits = part->GetDefaultFctBlockBits();
    if (modeID && qint32(*modeID) != part->GetDefaultMode()) {
        if (Hwinfo_ns::THWPartMode* mode = part->FindPartMode(*modeID))
            bits = mode->GetActiveFctBlockBits();
    } else if (modeBits && *modeBits != bits) {
        bits = *modeBits;
    }
    // Only a mode without a single block of the part is replaced here. With part blocks 0x3, a
    // request for 0x6 passes and is cut to 0x2 in ApplyTypeChange.
    if ((bits & part->GetFctBlockBits()) == 0)
        bits = part->GetDefaultFctBlockBits();
    // Checked before anything is stored: a change the device has no addresses for leaves the
    // unit, and the undo history, untouched.
    if (!CheckAddressesForTypeChange(old, typeID, bits))
        return false;
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(static_cast<TKRObject*>(this), QStringLiteral("Set"), QStringLiteral("Type"),
                         QString::number(typeID));
    m_typeID = typeID;
    m_modeBits = bits;
    // The mode is now held in m_modeBits; the ID is kept only for a type without a known part.
    m_modeID = 0;
    const bool changed = ApplyTypeChange(old);
    // Only a unit that had no type before reports these notes; an exchange of one type for another
    // does not.
    if (changed && old.TypeID == 0)
        ReportPartNotes(quint32(-1), 0, 2);
    return changed;
}

// Changes the masked part of the mode and rebuilds the unit. Returns false, with nothing stored,
// when there is no change, no valid block or no free address.
bool TIOUnit::SetMode(quint32 bits, quint32 mask)
{
    Hwinfo_ns::THWPartInfo* part = TIOUnit::PartOfType(m_typeID);
    // The given bits are not masked, so they must lie within the mask. Mode 0x13 with mask 0xF0
    // and bits 0x20 gives 0x23.
    const quint32 wanted = (m_modeBits & ~mask) | bits;
    // Tested first, so a repeated request ends without a warning or an undo step. This also ends
    // the exchange between two linked units in SyncDeviceLinkMode.
    if (bits == m_modeBits || wanted == m_modeBits)
        return false;
    // A mode without a block of the part would rebuild the unit into nothing.
    if (!part || (wanted & part->GetFctBlockBits()) == 0) {
        TraceFormat(TraceWarning,
                    "Unit %d: mode bits %08x select no function block of part type %d, mode kept", GetID(),
                    wanted, m_typeID);
        return false;
    }
    const TOldType old{m_typeID, m_modeBits, mask};
    // Comes before the undo copy for the same reason as in SetType: a refusal must leave no trace.
    if (!CheckAddressesForTypeChange(old, m_typeID, wanted))
        return false;
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(static_cast<TKRObject*>(this), QStringLiteral("Set"), QStringLiteral("Mode"),
                         QString::number(bits));
    m_modeBits = wanted;
    return ApplyTypeChange(old);
}

// Rebuilds the unit after its new type and mode have been stored; the old state is known only from
// the argument. SetType and SetMode both end here, each after its address check and undo copy.
bool TIOUnit::ApplyTypeChange(const TOldType& old)
{
    IBaseDevice* device = GetDevice();
    Hwinfo_ns::IHWPartInfo* part = nullptr;
    {
        // The inner block ends the scope before AfterTypeExchange, so the fitting has resumed and
        // the busy flag is restored by the time messages are shown.
        TTypeChangeScope scope(m_busy, device);
        SetPartDefinitionName();
        part = GetPartInfo();
        // Null for type 0 and for a type the database does not know; the code below treats the two
        // cases differently.
        Hwinfo_ns::IHWPartInfo* oldPart = TIOUnit::PartOfType(old.TypeID);
        if (part) {
            // Old names, audio and related units go first, so that the building steps do not mix
            // with them.
            ReleaseOldTypeData(old);
            // Cuts the mode to the blocks of the part, with the default when none is left, before
            // the Init steps build from it.
            const quint32 valid = m_modeBits & part->GetFctBlockBits();
            m_modeBits = valid ? valid : part->GetDefaultFctBlockBits();
            if (GetXMLClassDef())
                RefreshXMLClass();
            SetDefaultLabel();
            // Must come before the strip and component work, which uses the values set here.
            KeepPropertiesOnExchange(old);

            // Remembered because the branch for new strips sets the key to NoMixer before the old
            // one is restored.
            const quint8 mixer = m_mixerKey;
            const qint32 kind = part->GetClass();
            const qint32 oldKind = oldPart ? oldPart->GetClass() : 0;
            const bool strip = kind == StripWithFader || kind == StripWithoutFader;
            // The first branch takes units that are no fader strip, strips that keep their class,
            // and strips whose old type is unknown to the database. A unit of type 0 that becomes
            // a strip goes to the other branch, and so does a change between StripWithFader and
            // StripWithoutFader, as the classes differ.
            if (!strip || (old.TypeID != 0 && (!oldPart || oldKind == kind))) {
                AllocStripAddresses();
                UpdateFaderEncoders(part, true);
                InitDisplays(part);
            } else {
                // A unit that becomes a fader strip joins its mixer again below, with the mixer's
                // membership hooks.
                if (IsMetaUnit())
                    m_pFaderOffset = PFaderRequested;
                SetMixerKey(NoMixer);
            }
            SetMixerKey(mixer);

            // The connections come after the interfaces, sub-units and components they join, and
            // the linked unit is brought into step only when this one is complete.
            InitInterfaces();
            InitSubUnits(part);
            InitComponents(part);
            InitAudio(part, old);
            InitLogic(part, old);
            InitRelatedParts(part, old);
            RenewAutoConnects();
            SyncDeviceLinkMode(old);
            // Fits the property data to the new part; added words start as 0.
            m_propertyData->Resize(part->GetMaxDataDWords(), 0u);

            if (device) {
                device->InvalidateHWFitting();
                // The consoles get both classes to compare; the old one is 0 when there was no
                // known part.
                if (IConsoleNets* consoles = device->GetConsoleNets())
                    consoles->OnUnitClassChanged(this, kind, oldKind);
            }
        }
    }
    AfterTypeExchange(old);
    // True means that the unit was rebuilt for a known part, not that its type differs from
    // before.
    return part != nullptr;
}

// Compares what the new part needs with what the old one already has and asks the allocator only
// for the difference. A change that needs less or the same is not refused.
bool TIOUnit::CheckAddressesForTypeChange(const TOldType& old, quint32 newType, quint32 newBits)
{
    Hwinfo_ns::IHWPartInfo* part = TIOUnit::PartOfType(newType);
    if (IsMetaUnit() || !part || part->GetClass() == StripWithoutEncoders)
        return true;
    IAllocProvider* alloc = GetAllocProvider();
    // Without an allocator there is nothing to ask, and the change is allowed.
    if (!alloc)
        return true;
    Hwinfo_ns::IHWPartInfo* oldPart = old.TypeID ? TIOUnit::PartOfType(old.TypeID) : nullptr;
    quint32 message = 0;
    const quint32 inputs = CountLogicInputs(part, newBits);
    const quint32 oldInputs = CountLogicInputs(oldPart, old.ModeBits);
    // Going from 2 inputs to 5 asks for 3 more. Inputs pass the difference as the second argument,
    // keys and encoders as the first.
    if (inputs > oldInputs && !alloc->CanAllocateLogicRanges(1, inputs - oldInputs))
        message = MsgNoLogicAddresses;
    // The keys of a unit without fader take their logic addresses from the unit.
    const quint32 keys = part->GetKeyCount();
    const quint32 oldKeys = oldPart ? oldPart->GetKeyCount() : 0;
    if (keys > oldKeys && !alloc->CanAllocateLogicRanges(keys - oldKeys, 1))
        message = MsgNoLogicAddresses;
    const quint32 pots = part->GetEncoderCount();
    const quint32 oldPots = oldPart ? oldPart->GetEncoderCount() : 0;
    if (pots > oldPots && !alloc->CanAllocatePotRanges(pots - oldPots, 1))
        message = MsgNoPotAddresses;
    // One message at most is shown; if logic and encoder addresses are both short, it is the one
    // about encoders.
    if (message)
        Quorinfo_ns::QuorInfo().ShowMessageById(message, QStringLiteral("O"));
    return message == 0;
}

// Removes what the new type cannot take over. It runs after m_typeID has changed, so the
// compatibility lists are those of the new part and are searched for the old type.
bool TIOUnit::ReleaseOldTypeData(const TOldType& old)
{
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    const bool typeChanged = old.TypeID != m_typeID;
    const auto listed = [&](const char* option) {
        const std::vector<quint32> types = OptionNumbers(part, QString::fromLatin1(option));
        return std::find(types.begin(), types.end(), old.TypeID) != types.end();
    };
    // A mere change of mode keeps the interface names, and so does a new part that lists the old
    // type as compatible. The undo copy has to precede the clearing.
    if (typeChanged && !listed("CompatibleUnitsListForInterfaceNames")) {
        if (IUndoManager* undo = GetUndoManager())
            undo->SaveObject(m_interfaceNames.get(), QStringLiteral("Deinit"), QString(), QString());
        m_interfaceNames->Clear();
    }
    // If the new part's list contains the old type number, its audio channels stay; otherwise they
    // are taken down here and built again by InitAudio.
    const bool keepAudio = !typeChanged || listed("CompatibleUnitsListForAudioChannels");
    if (!keepAudio)
        DeinitAudio();
    RemoveObsoleteRelatedUnits(old);
    return keepAudio;
}

// Gives the unit the new part's default values except for properties the part wants kept after
// this old type. The user connections for the exchange are collected here as well.
void TIOUnit::KeepPropertiesOnExchange(const TOldType& old)
{
    ReloadValues();
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    TObjectsList keepList;
    // The old type is padded to four digits: type 57 looks for EXCHANGE_0057_KEEP_PROPS.
    ListOptions(part, QStringLiteral("EXCHANGE_%1_KEEP_PROPS").arg(old.TypeID, 4, 10, QLatin1Char('0')),
                keepList);
    const auto kept = [&keepList](const char* name) {
        // Names are compared without outer blanks and without regard to case.
        for (const TListObject& entry : keepList)
            if (entry.Caption().trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    qint32 value = 0;
    // The levels are set for a pure mode change or data update too; the block for a changed type
    // below is not.
    if (!kept("MaxLevelIn") && PartConstant(QStringLiteral("RESOURCE.MaxLevelIn"), value))
        SetPropInt32(QStringLiteral("MaxLevelIn"), qint8(value));
    if (!kept("MaxLevelOut") && PartConstant(QStringLiteral("RESOURCE.MaxLevelOut"), value))
        SetPropInt32(QStringLiteral("MaxLevelOut"), qint8(value));
    if (old.TypeID != m_typeID) {
        if (IsMetaUnit() && !kept("FaderEncoderBus") &&
            PartConstant(QStringLiteral("RESOURCE.DefaultEncoderBus"), value))
            SetPropUInt8(QStringLiteral("FaderEncoderBus"), quint8(value));
        if (!kept("LocationID") && PartConstant(QStringLiteral("RESOURCE.LocationID"), value))
            SetPropUInt32(QStringLiteral("LocationID"), quint32(value));
        // Stored as it is: the rebuilding that follows does the strip's work once.
        if (!kept("PFader")) {
            // A meta unit only notes that a fader is requested, whatever constant the part has.
            // Other units take the part's constant, or keep their value when there is none.
            if (IsMetaUnit())
                m_pFaderOffset = PFaderRequested;
            else if (PartConstant(QStringLiteral("RESOURCE.PFader"), value))
                m_pFaderOffset = quint8(value);
        }
    }
    // Emptied first, so pairs from an earlier exchange cannot reach this one.
    m_userConnections.clear();
    TObjectsList pairs;
    ListOptions(
        part,
        QStringLiteral("EXCHANGE_%1_COMPONENTS_USERCONNECTION").arg(old.TypeID, 4, 10, QLatin1Char('0')),
        pairs);
    // The entries are read two at a time: 3, 7, 4, 8 gives the pairs (3, 7) and (4, 8). A single
    // entry left at the end is ignored.
    for (int i = 0; i + 1 < pairs.Size(); i += 2)
        m_userConnections.push_back({quint32(pairs[i].GetValue()), quint32(pairs[i + 1].GetValue())});
    ReloadValues();
}

// Tells the user what the exchange affected and adapts the device's redundancy option. It needs
// the rebuilt unit, since it looks for channels and constants of the new part.
void TIOUnit::AfterTypeExchange(const TOldType& old)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (!db)
        return;
    // The numbers are not padded here, unlike in the option names: EXCHANGE_WARN_MSG_57_TO_210.
    const QString key = QStringLiteral("EXCHANGE_WARN_MSG_%1_TO_%2").arg(old.TypeID).arg(m_typeID);
    const QString translated = db->Translate(key);
    // A translation equal to its key means that there is no text for this pair of types.
    const QString warning = translated != key ? translated : QString();
    const std::vector<quint32> reinit = OptionNumbers(
        GetPartInfo(), QStringLiteral("EXCHANGE_%1_REINIT_AUDIO").arg(old.TypeID, 4, 10, QLatin1Char('0')));
    QString lines;
    for (quint32 offset : reinit) {
        // Bit 0x8000 of the offset chooses the direction, the lower 15 bits count from the
        // provider's first audio ID.
        const bool output = offset & 0x8000u;
        // The unit's first provider of that direction, wherever its blocks put it in the list.
        IAudioIDProvider* provider = nullptr;
        for (quint32 i = 0; i < GetProviderCount() && !provider; ++i)
            if (IAudioIDProvider* candidate = GetProvider(i); candidate && candidate->IsOutput() == output)
                provider = candidate;
        if (!provider)
            continue;
        // Offset 0x8003 with a first word of 0x0010 gives channel ID 0x8013.
        const quint32 number = (provider->GetFirstAudioIDWord() + (offset & 0x7FFFu)) | (offset & 0x8000u);
        if (auto* channel = dynamic_cast<TKRObject*>(m_channels->GetKRObjectByID(number)))
            lines += platform::WideFormat::sprintf("- %s\n", channel->GetLabel());
    }
    // Shown also when none of the listed channels could be found; the list of lines is then empty.
    if (!reinit.empty() || !warning.isEmpty())
        Quorinfo_ns::QuorInfo().ShowMessageById(MsgExchangeWarning, QString(), warning, lines);
    qint32 domain = 0;
    // Only parts with a non-zero controller domain touch the device option.
    if (PartConstant(QStringLiteral("Resource.Controller_Domain"), domain) && domain != 0) {
        qint32 redundancy = 0;
        const bool supported =
            PartConstant(QStringLiteral("Resource.SupportCoreRedundancy"), redundancy) && redundancy != 0;
        TraceFormat(TraceInfo,
                    "Unit %d identified as core controller does %s support core redundancy. Adapting option.",
                    m_typeID, supported ? QString() : QStringLiteral("NOT"));
        // The option is only ever switched off here; a controller that supports redundancy leaves
        // the user's setting as it is.
        if (!supported)
            if (IBaseDevice* device = GetDevice())
                device->AsKRO()->AsPropertyManager()->SetPropUInt8(QStringLiteral("RBRedundancy"), 0);
    }
}

// Both special values of the database count as no constant. The output is then left unchanged, so
// callers must test the result before using it.
bool TIOUnit::PartConstant(const QString& name, qint32& value)
{
    const qint32 found = GetConstant(name);
    if (found == Hwinfo_ns::HWUndefined || found == Hwinfo_ns::HWNotSet)
        return false;
    value = found;
    return true;
}

void TIOUnit::ListOptions(Hwinfo_ns::IHWPartInfo* part, const QString& name, TObjectsList& list)
{
    // The options depend on the current mode bits. Without a database or part the list stays as
    // the caller passed it.
    if (Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB(); db && part)
        db->ListPartOptions(part, GetModeBits(), name, &list);
}

std::vector<quint32> TIOUnit::OptionNumbers(Hwinfo_ns::IHWPartInfo* part, const QString& name)
{
    TObjectsList list;
    ListOptions(part, name, list);
    std::vector<quint32> numbers;
    // Entries without a value are dropped, the others keep the order of the database.
    for (const TListObject& entry : list)
        if (entry.GetValue() != Hwinfo_ns::HWNotSet)
            numbers.push_back(quint32(entry.GetValue()));
    return numbers;
}

// ---- versioned patches -----------------------------------------------------------------------

void TIOUnit::ApplyPatches(Hwinfo_ns::IHWPartInfo* part, quint32 fromRevision, quint32 toRevision,
                           quint32 patchTime, TPatchBuffer& buffer)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (!db || !part)
        return;
    TObjectsList patches;
    db->ListPatches(part, &patches);
    // The patches run in list order. The order matters because some store data in the buffer under
    // an ID that later ones read; the buffer belongs to the caller and can carry data between
    // calls.
    for (const TListObject& entry : patches) {
        Hwinfo_ns::IHWInfo* patch = entry.GetObject<Hwinfo_ns::IHWInfo>();
        if (patch && patch->GetPropertyManager()->GetPropUInt32(QStringLiteral("PatchTime")) == patchTime)
            ApplyPatch(patch, fromRevision, toRevision, buffer);
    }
}

void TIOUnit::ApplyPatch(Hwinfo_ns::IHWInfo* patch, quint32 fromRevision, quint32 toRevision,
                         TPatchBuffer& buffer)
{
    IQuorPropertyManager* values = patch->GetPropertyManager();
    const auto value = [values](const char* name) {
        return values->GetPropUInt32(QString::fromLatin1(name));
    };
    const quint32 from = value("FromRev");
    const quint32 to = value("ToRev");
    // The patch must cover the whole upgrade. One for 0x100 to 0x200 applies to an upgrade from
    // 0x120 to 0x180, but not to one from 0x120 to 0x210.
    if (from > fromRevision || toRevision > to) {
        TraceFormat(TraceWarning, "Patch skipped: Version range %08x-%08x not covered", from, to);
        return;
    }
    const quint32 type = value("Type");
    const quint32 oldValue = value("OldValue");
    const quint32 newValue = value("NewValue");
    const quint32 bufferID = value("BufferID");
    switch (type) {
    case 1:
        // Set as it is: the data is being upgraded, not the unit re-initialised.
        if (oldValue == m_modeBits) {
            // Happens only when the complete mode equals the old value, so a mode the user chose
            // differently survives the patch.
            m_modeBits = newValue;
            TraceFormat(TraceWarning, "Patch applied: Type %d OldValue(%d)->NewValue(%d)", type, oldValue,
                        newValue);
        }
        return;
    case 2: {
        // The old value is the local port here. The connection itself stays; only its far end is
        // noted for a later patch of type 3.
        TIOUnitPortConnect* connection = GetConnection(oldValue);
        TIOUnit* peer = connection ? UnitOfDevice(connection->GetRemoteUnit()) : nullptr;
        if (!connection)
            return;
        // Replaces the whole entry, including any channel settings stored under the same ID.
        buffer[bufferID] = {connection->GetRemoteUnit(), connection->GetRemotePort(), nullptr};
        TraceFormat(TraceInfo, "Patch applied: Type %d BufferID %d Store Connection %s.%d -> %s.%d", type,
                    bufferID, GetFullLabel(true), oldValue, peer ? peer->GetFullLabel(true) : QString(),
                    connection->GetRemotePort());
        return;
    }
    case 3: {
        // Looked up with find, so a missing ID creates no entry and ends in the failure message
        // below.
        const auto stored = buffer.find(bufferID);
        TIOUnit* target = this;
        // A new value of 0 means this unit; any other names a component or, failing that, a child
        // unit.
        if (newValue != 0) {
            target = AsIOUnit(GetComponent(newValue));
            if (!target)
                target = AsIOUnit(FindChildUnit(newValue));
        }
        TIOUnit* peer = stored != buffer.end() ? UnitOfDevice(stored->second.Unit) : nullptr;
        quint32 port = stored != buffer.end() ? stored->second.Port : 0;
        // A port interface unit between the two takes the connection in the buffered unit's place.
        if (peer) {
            quint32 towards = 0;
            auto* between = AsIOUnit(peer->GetConnectedUnitAndPort(port, towards));
            Hwinfo_ns::IHWPartInfo* betweenPart = between ? between->GetPartInfo() : nullptr;
            if (betweenPart && betweenPart->GetClass() == PortInterfaceUnit) {
                peer = between;
                // The interface unit has two sides, 1 and 255. If it faces the buffered unit with
                // 255, the connection goes to 1, otherwise to 255.
                port = towards == 255 ? 1 : 255;
            }
        }
        IBaseDevice* device = GetDevice();
        // The target's own port is not given, which is why the trace writes it as X.
        const bool connected = target && peer && device && device->ConnectTwoPartsInterfaces(target, peer, port, false);
        TraceFormat(connected ? TraceInfo : TraceWarning,
                    connected ? "Patch applied: Type %d BufferID %d Restore Connection %s.X -> %s.%d"
                              : "Patch failed: Type %d BufferID %d Restore Connection %s.X -> %s.%d",
                    type, bufferID, target ? target->GetFullLabel(true) : QString(),
                    peer ? peer->GetFullLabel(true) : QString(), port);
        return;
    }
    case 4: {
        // "OldValue": the hardware signal number in the high word, the signal index in the low one.
        TIOChannel* channel = GetChannelBySignal(oldValue >> 16, oldValue & 0xFFFF);
        // Owned locally until saving has succeeded, so a failure frees the settings and leaves the
        // buffer unchanged. An old value of 0x00010002 means signal number 1, index 2.
        auto settings = std::make_unique<TChannelSettings>();
        if (!channel || !channel->SaveSettings(settings.get())) {
            TraceFormat(TraceWarning, "Patch failed: Type %d BufferID %d Store Channel Settings %d.%d", type,
                        bufferID, oldValue >> 16, oldValue & 0xFFFF);
            return;
        }
        // Sets only the settings; a unit and port stored under the same ID remain.
        buffer[bufferID].Settings = std::move(settings);
        TraceFormat(TraceInfo, "Patch applied: Type %d BufferID %d Store Channel Settings %s", type, bufferID,
                    channel->GetFullLabel(true));
        return;
    }
    case 5: {
        const auto stored = buffer.find(bufferID);
        // The settings stay in the buffer after use, so several patches can restore from the same
        // entry.
        TChannelSettings* settings = stored != buffer.end() ? stored->second.Settings.get() : nullptr;
        TIOChannel* channel = GetChannelBySignal(oldValue >> 16, oldValue & 0xFFFF);
        if (!settings || !channel || !channel->RestoreSettings(settings)) {
            TraceFormat(TraceWarning, "Patch failed: Type %d BufferID %d Restore Channel Settings %d.%d",
                        type, bufferID, oldValue >> 16, oldValue & 0xFFFF);
            return;
        }
        TraceFormat(TraceInfo, "Patch applied: Type %d BufferID %d Restore Channel Settings %s", type,
                    bufferID, channel->GetFullLabel(true));
        return;
    }
    default:
        // An unknown type is only reported, and the patches after it still run.
        TraceFormat(TraceWarning, "Patch failed unknown command type: %d", type);
        return;
    }
}

} // namespace Krd_ns
