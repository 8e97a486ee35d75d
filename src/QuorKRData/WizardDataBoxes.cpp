// The guided set-up's hardware choices: the core type, the wizard mode, the multi-IO boxes and
// the wiring that follows from them (which unit sits at which core port, which 19-inch frame
// carries which box). The units are the device's; the wizard data only points at them.
#include "WizardData.h"

#include "IBaseDevice.h"
#include "IDSPFrame.h"
#include "IFittingProcessor.h"
#include "IOUnit.h"
#include "IWizardConfigHelper.h"
#include "KRTrace.h"
#include "WizardChannels.h"

#include "HWPartInfo.h"
#include "TQuorInfoFormatter.h"

#include <algorithm>

namespace Krd_ns {

namespace {

constexpr quint32 TraceWarning = 0x2003;
constexpr quint32 TraceHeavyDebug = 0x2006;

// The project core's user messages (its message table registers the texts).
constexpr quint32 MsgChangeCoreType = 0x61020018;
constexpr quint32 MsgTooManyFaders = 0x21020020;
constexpr quint32 MsgTooManyBoxes = 0x21020021;
constexpr int AnswerYes = 6;
constexpr int AnswerNo = 7;

// The core that more boxes than a mode allows switch to.
constexpr quint32 CoreForMoreBoxes = 2935;
constexpr quint32 PCTFTViewType = 9436;
// Both ends of a cable between a core and a frame, or a box and a frame.
constexpr quint32 FramePlaceOfCore = 1;

// A unit reference the device still holds: the table's references are not owned and may
// outlive a unit that was deleted behind the wizard's back.
bool IsLive(IIOUnit* unit)
{
    return unit && unit->AsKRO() && Bo_ns::IBlockObject::IsBlockObject(unit->AsKRO()->AsBO());
}

// Returns 0 for a null or dead unit, so 0 stands for no unit here.
quint32 UnitNumber(IIOUnit* unit)
{
    return IsLive(unit) ? unit->AsKRO()->AsBO()->GetID() : 0;
}

QString BoxLabel(quint32 n)
{
    return QStringLiteral("Box-%1").arg(n);
}

// The key under which the wizard labels hold a box's core port, as opposed to BoxLabel, which is
// the text set on the unit itself. Box 3 has the key "ModIO_3" and carries the label "Box-3".
QString BoxLabelName(quint32 n)
{
    return QStringLiteral("ModIO_%1").arg(n);
}

void RunFittingUpdate(IBaseDevice* device)
{
    if (IFittingProcessor* fitting = device ? device->GetFittingProcessor() : nullptr)
        fitting->UpdateFitting();
}

// A unit that is dead or is not a TIOUnit is passed over without a sign to the caller.
void RemoveUnitConnects(IIOUnit* unit)
{
    if (auto* ioUnit = IsLive(unit) ? dynamic_cast<TIOUnit*>(unit) : nullptr)
        ioUnit->RemoveConnects();
}

// The frame entry takes one more unit while it has room and a frame.
void AddFrameMember(T19InchFrmInfo& entry, IIOUnit* unit, quint32 capacity)
{
    // A full entry drops the unit silently. The list only records who sits in the frame; the cable
    // itself is made by the caller.
    if (entry.frame && entry.units.size() < capacity)
        entry.units.push_back(unit);
}

} // namespace

bool TWizardData::IsInterlinkBox(IIOUnit* unit)
{
    IBaseDevice* device = GetWizardDevice();
    if (!IsLive(unit) || !device)
        return false;
    const quint32 interlink = device->AsKRO()->GetConst(QStringLiteral("$PARTTYPE.INTERLINK_ETH"), nullptr, 0);
    // A constant of 0 counts as no Interlink type, since otherwise a unit with part type 0 would
    // match it.
    return interlink != 0 && unit->GetPartType() == interlink;
}

// Looks up the label's port for the core's present type and wires the unit there. False means a
// dead unit or core, an occupied port or a failed connection.
bool TWizardData::ConnectUnitToCorePort(IIOUnit* unit, const QString& label)
{
    IBaseDevice* device = GetWizardDevice();
    if (!device || !IsLive(m_core) || !IsLive(unit))
        return false;
    // The mode comes from the core itself and not from the stored wizard mode, so the ports fit
    // the core type that is in place at this moment.
    const quint32 mode = GetModeOfCoreType(m_core->GetPartType());
    const quint32 port = GetLabelPort(label, mode);
    // The occupant keeps its port: the caller learns from the result that the unit found none.
    if (m_core->GetConnectedUnit(port)) {
        TraceFormat(TraceWarning, "Wizard: NO Reconnect Unitype %d to Core port %d. Port still connected!",
                    unit->GetPartType(), port);
        return false;
    }
    TraceFormat(TraceHeavyDebug, "Wizard: Reconnect Unitype %d to Core port %d.", unit->GetPartType(), port);
    return device->ConnectTwoPartsInterfaces(unit, m_core, port, false);
}

// Drops the core's connections and wires the units again from the table. ConnectUnitToCorePort
// refuses an occupied port, so whoever is wired first keeps it and the order below matters. The
// TFT, the console and the labelled modules do not affect the result; the power modules, boxes,
// MADI, Gigabit and the frames do.
bool TWizardData::ReconnectCorePorts()
{
    TraceFormat(TraceHeavyDebug, "Wizard: Start reconnecting all ports of PT Core");
    IBaseDevice* device = GetWizardDevice();
    if (!device || !IsLive(m_core))
        return false;
    const quint32 mode = GetModeOfCoreType(m_core->GetPartType());
    // The old cables must go first, or ConnectUnitToCorePort would find the ports taken and refuse
    // the units.
    RemoveUnitConnects(m_core);

    // A TFT that runs as the PC view gets no core port, which leaves that port free for a box.
    if (IsLive(m_tftUnit) && m_tftUnit->GetPartType() != PCTFTViewType)
        ConnectUnitToCorePort(m_tftUnit, QStringLiteral("TFT"));
    // Only the first console unit is wired to the core.
    if (!m_consoleUnits.empty())
        ConnectUnitToCorePort(m_consoleUnits.front(), QStringLiteral("ModFader_1"));
    const std::pair<IIOUnit*, const char*> modules[] = {
        {m_centralModule, "ModCentral"},
        {m_danteUnit, "DanteUltimo"},
        {m_dspModule, "DSP1"},
        {m_danteModule, "DanteAudioModule"},
        {m_aes67Module, "AES67AudioModule"},
        {m_usbModule, "USB16ChsAudioModule"},
        {m_internalIOModule, "ModIO_Intern_1"},
    };
    for (const auto& [module, label] : modules)
        if (module)
            ConnectUnitToCorePort(module, QString::fromLatin1(label));

    bool ok = true;
    // The call stands before "&& ok" so that the remaining power modules are still connected after
    // one has failed.
    for (IIOUnit* power : m_powerModules)
        ok = device->ConnectPartsInterfaces(power, m_core, QString(), false) && ok;

    const quint32 lastPort = GetMaxMultiIOBoxes(mode);
    const quint32 count = GetMultiIOBoxCount();
    // j is the slot number and picks the label, while k counts the occupied slots. With the slots
    // A, empty, B, the box B has j = 3 and k = 2, so it is wired as "ModIO_3" although it is the
    // second box.
    quint32 k = 0;
    for (quint32 j = 1; j <= m_multiIOBoxes.size(); ++j) {
        IIOUnit* box = m_multiIOBoxes[j - 1];
        if (!box)
            continue;
        ++k;
        if (ok)
            ok = ConnectUnitToCorePort(box, BoxLabelName(j));
        // With the PC view in place of the TFT the last box may sit at the mode's last box port.
        if (!ok && k == count && GetPropBool(QStringLiteral("UsePCTTFViewSW"))) {
            ok = ConnectUnitToCorePort(box, BoxLabelName(lastPort));
            // The box now sits at another port than its slot number says, so its type is also
            // recorded under the property of that port.
            if (ok)
                SetPropUInt32(GetBoxPropertyName(lastPort, mode), box->GetPartType());
        }
    }

    for (IIOUnit* module : {m_madiModule, m_gigabitModule})
        if (module)
            ok = device->ConnectPartsInterfaces(module, m_core, QString(), false) && ok;
    // The frames are rebuilt even if a core connection failed, because the call comes before the
    // test of ok.
    return ReconnectBoxesToFrames() && ok;
}

// Empties the frames, then fills them again in slot order, adding frames when the room runs out
// and deleting those left over. Place 1 of the first frame belongs to the core. With three units
// per frame and boxes A to D, the first frame holds the core, A and B at places 1 to 3, and the
// second holds C and D at places 1 and 2.
bool TWizardData::ReconnectBoxesToFrames()
{
    TraceFormat(TraceHeavyDebug, "Wizard: Reconnect MultiIO Box(es) to 19Inch Frame.");
    IBaseDevice* device = GetWizardDevice();
    // The first frame, which carries the core, is put in place by the global initialisation;
    // without it there is no frame to start from, and making one here would wire a device whose
    // frames were never found. Nothing is changed.
    if (!device || !IsLive(m_core) || m_frames.empty() || !IsLive(m_frames.front().frame))
        return false;
    const quint32 capacity = m_frames.GetUnitsPerFrame();
    bool ok = true;
    // All frames are cleared before the first unit is placed, since a box may end up in another
    // frame than before and its old place must be free.
    for (T19InchFrmInfo& entry : m_frames) {
        entry.units.clear();
        RemoveUnitConnects(entry.frame);
    }

    ok = device->ConnectTwoPartsInterfaces(m_core, m_frames.front().frame, FramePlaceOfCore, false) && ok;
    AddFrameMember(m_frames.front(), m_core, capacity);
    size_t index = 0;
    // Counts the places taken in the current frame and doubles as the place number of the unit
    // just added; it starts at 1 for the core.
    quint32 used = 1;
    for (IIOUnit* box : m_multiIOBoxes) {
        // Empty slots and Interlink boxes take no place, so the boxes behind them move up.
        if (!IsLive(box) || IsInterlinkBox(box))
            continue;
        if (used < capacity) {
            ++used;
        } else {
            ++index;
            if (index >= m_frames.size()) {
                const quint32 frameType = quint32(GetLabelDefine(QStringLiteral("Inch19Frame"), 3));
                IIOUnit* frame = device->InsertIOUnit(frameType, 0);
                if (!frame) {
                    // Without a new frame the box stays unmounted; the next box tries again.
                    --index;
                    // At this point used still equals the capacity, which is what leads the next
                    // box back into this branch.
                    ok = false;
                    continue;
                }
                RunFittingUpdate(device);
                m_frames.push_back(T19InchFrmInfo{frame, {}});
            }
            used = 1;
        }
        T19InchFrmInfo& current = m_frames[index];
        ok = device->ConnectTwoPartsInterfaces(box, current.frame, used, false) && ok;
        AddFrameMember(current, box, capacity);
    }

    // Frames behind the last one in use are removed from the back. As index is at least 0, the
    // first frame with the core stays. An entry whose frame is already gone is just dropped from
    // the list.
    while (m_frames.size() > index + 1) {
        IIOUnit* frame = m_frames.back().frame;
        if (IsLive(frame)) {
            device->DeleteIOUnit(UnitNumber(frame));
            RunFittingUpdate(device);
        }
        m_frames.pop_back();
    }
    return ok;
}

// Finds the Interlink boxes by asking the core what is connected at each box port, so it sees only
// boxes that are still wired.
quint32 TWizardData::CollectInterlinkPorts()
{
    const quint32 boxes = GetMaxMultiIOBoxes(0);
    for (quint32 n = 1; IsLive(m_core) && n <= boxes; ++n) {
        const quint32 port = GetLabelPort(BoxLabelName(n));
        if (IsInterlinkBox(m_core->GetConnectedUnit(port)))
            m_interlinkPorts.insert(port);
    }
    return quint32(m_interlinkPorts.size());
}

namespace {

// An Interlink box that leaves its core port takes the device's sync with it: the frame
// falls back to slot 1 and its first source.
void ResetSyncOfInterlinkBox(TWizardData& data, IIOUnit* box)
{
    // Collecting the ports here also fills m_interlinkPorts, which the next test reads. The box
    // must still have its Interlink type and its core port, so callers run this before they change
    // or delete it.
    if (!data.IsInterlinkBox(box) || data.CollectInterlinkPorts() == 0 || !IsLive(data.m_core))
        return;
    if (!data.m_interlinkPorts.contains(data.m_core->GetPortOf(box)))
        return;
    IBaseDevice* device = data.GetWizardDevice();
    IDSPFrame* frame = device ? device->GetDSPFrame() : nullptr;
    if (IKRObject* object = frame ? frame->GetKRObject() : nullptr) {
        object->AsPropertyManager()->SetPropUInt8(QStringLiteral("SyncSlot1"), 1);
        object->AsPropertyManager()->SetPropInt32(QStringLiteral("SyncSource1"), 0);
    }
}

} // namespace

// Both limits are checked before anything is written, so a refused change leaves the mode as it
// was. A count equal to the new limit is accepted.
bool TWizardData::ChangeWizardMode(quint32 newMode)
{
    TraceFormat(TraceHeavyDebug, "Wizard: Change Wizardmode to %d.", newMode);
    if (GetMaxFaderModules(newMode) < m_faderModules.size()) {
        Quorinfo_ns::QuorInfo().ShowMessageById(MsgTooManyFaders, QStringLiteral("O"));
        return false;
    }
    if (GetMaxMultiIOBoxes(newMode) < GetMultiIOBoxCount()) {
        Quorinfo_ns::QuorInfo().ShowMessageById(MsgTooManyBoxes, QStringLiteral("O"));
        return false;
    }
    // The mode is kept twice, in the wizard data and on the device, and both are written together.
    SetPropUInt8(QStringLiteral("WizMode"), quint8(newMode));
    if (IBaseDevice* device = GetWizardDevice())
        device->AsKRO()->AsPropertyManager()->SetPropUInt8(QStringLiteral("WizMode"), quint8(newMode));
    return true;
}

bool TWizardData::ChangeCoreType(quint32 newType)
{
    // Without a wizard mode there is nothing to switch, and this counts as success.
    if (GetWizardMode() == 0)
        return true;
    TraceFormat(TraceHeavyDebug, "Wizard: Change PT Core type to 61-%d.", newType);
    if (!IsLive(m_core))
        return false;
    // An equal type skips the switch, but the wiring below is still rebuilt.
    if (m_core->GetPartType() != newType) {
        auto* core = dynamic_cast<TIOUnit*>(m_core.Get());
        // The mode bits are read before SetType so that they can be carried over to the new type.
        const quint32 keptBits = core ? core->GetModeBits() : 0;
        Hwinfo_ns::THWPartInfo* part = TIOUnit::PartOfType(newType);
        const quint32 newBits = part ? part->GetDefaultFctBlockBits() : 0;
        const quint32 newMode = GetModeOfCoreType(newType);
        const quint32 oldMode = GetWizardMode();

        // The flag is held during the switch, and each way out from here on has to clear it again.
        SetStateFlag(1, true);
        // The mode goes first because it can be refused; the core then still has its old type.
        if (newMode != oldMode && !ChangeWizardMode(newMode)) {
            SetStateFlag(1, false);
            return false;
        }
        if (GetPropUInt8(QStringLiteral("SetDSPType_UseDefaultMode")) != 0) {
            // The request holds for one switch only and is cleared as it is used. In this branch
            // the old mode bits are not carried over.
            SetPropUInt8(QStringLiteral("SetDSPType_UseDefaultMode"), 0);
            if (core)
                core->SetType(newType);
            else
                m_core->SetPartType(newType, nullptr, nullptr, nullptr);
        } else if (core) {
            // Joins the old bits with the new part's defaults: 0x01 kept and 0x04 by default give
            // 0x05.
            core->SetType(newType, std::nullopt, keptBits | newBits);
        } else {
            m_core->SetPartType(newType, nullptr, nullptr, nullptr);
        }
        SetStateFlag(1, false);

        // With the PC view the last box may sit at the mode's last number, which can differ
        // between modes. If the limit goes from 4 to 6, box 4 becomes box 6.
        const quint32 oldLast = GetMaxMultiIOBoxes(oldMode);
        if (GetPropBool(QStringLiteral("UsePCTTFViewSW")) && GetMultiIOBox(oldLast))
            MoveMultiIOBox(oldLast, GetMaxMultiIOBoxes(newMode), 0, newMode);
        if (IBaseDevice* device = GetWizardDevice())
            device->UpdateHWFitting(false);
    }
    // The result is not passed on: true tells that the type was accepted, not that each cable was
    // made.
    ReconnectCorePorts();
    return true;
}

// Sets, changes or removes box n; part type 0 removes it. False can also mean that there was
// nothing to do, as with an equal type or an empty slot to clear.
bool TWizardData::UpdateMultiIOBox(quint32 n, quint32 partType, quint32 askMode)
{
    TraceFormat(TraceHeavyDebug, "Wizard: Update Multi IOBox Nr %d to type 61-%d.", n, partType);
    // A number above the limit needs another core. With askMode 2 the call is refused, with 0 the
    // user is asked, and other values count as a yes without a question.
    if (GetMaxMultiIOBoxes(0) < n) {
        if (askMode == 2)
            return false;
        int answer = AnswerYes;
        if (askMode == 0)
            answer = Quorinfo_ns::QuorInfo().ShowMessageById(MsgChangeCoreType, QStringLiteral("YN"));
        if (answer == AnswerNo)
            return false;
        if (answer == AnswerYes)
            SetPropUInt32(QStringLiteral("DSPControllerType"), CoreForMoreBoxes);
    }
    IBaseDevice* device = GetWizardDevice();
    IIOUnit* box = GetMultiIOBox(n);
    if (partType == 0)
        return box ? RemoveMultiIOBox(n) : false;
    if (!box) {
        const bool result = AddMultiIOBox(partType, n);
        TWizardChannels::UpdateChannelAssignment(device);
        return result;
    }
    if (box->GetPartType() == partType)
        return false;
    // Must run before SetPartType, after which the box could no longer be recognised as an
    // Interlink box.
    ResetSyncOfInterlinkBox(*this, box);
    TWizardChannels::EnsureFixedProcChannelOnFader(device);
    box->SetPartType(partType, nullptr, nullptr, nullptr);
    TWizardChannels::CleanSweeper(device);
    TWizardChannels::AddUnitChannelsToInputPool(box);
    // The new type can change the layout: an Interlink box needs no frame place, so a change to or
    // from it shifts the boxes behind.
    const bool result = ReconnectBoxesToFrames();
    if (auto* unit = dynamic_cast<TIOUnit*>(box))
        unit->SetLabel(BoxLabel(n));
    return result;
}

bool TWizardData::AddMultiIOBox(quint32 partType, quint32 n)
{
    TraceFormat(TraceHeavyDebug, "Wizard: Add new Multi IOBox with type %d.", partType);
    IBaseDevice* device = GetWizardDevice();
    // Number 0 is ruled out before the insertion, because slot n - 1 would not exist and the new
    // unit would belong to no slot.
    IIOUnit* unit = device && n != 0 ? device->InsertIOUnit(partType, 0) : nullptr;
    if (!unit)
        return false;
    RunFittingUpdate(device);
    // A box that finds its port taken still joins the list; the frame pass reports the wiring.
    if (IsLive(m_core))
        device->ConnectTwoPartsInterfaces(unit, m_core, GetLabelPort(BoxLabelName(n)), false);
    // Skipped numbers become empty slots: adding box 4 to a list of two gives four slots with the
    // third empty.
    if (m_multiIOBoxes.size() < n)
        m_multiIOBoxes.resize(n, nullptr);
    m_multiIOBoxes[n - 1] = unit;
    SetPropUInt32(GetBoxPropertyName(n, 0), unit->GetPartType());
    if (auto* ioUnit = dynamic_cast<TIOUnit*>(unit))
        ioUnit->SetLabel(BoxLabel(n));
    TWizardChannels::AddUnitChannelsToInputPool(unit);
    return ReconnectBoxesToFrames();
}

bool TWizardData::RemoveMultiIOBox(quint32 n)
{
    TraceFormat(TraceHeavyDebug, "Wizard: Remove Multi IOBox Nr %d.", n);
    if (n == 0 || n > m_multiIOBoxes.size())
        return false;
    IIOUnit* box = m_multiIOBoxes[n - 1];
    // The slot is emptied but not erased, so later boxes keep their numbers, and the frame pass
    // below no longer places this box. If the unit is already gone, slot and property are still
    // cleared although the result is false.
    m_multiIOBoxes[n - 1] = nullptr;
    SetPropUInt32(GetBoxPropertyName(n, 0), 0);
    if (!IsLive(box))
        return false;
    // The sync check needs the box's core port, so it comes before the unit is deleted.
    ResetSyncOfInterlinkBox(*this, box);
    const bool result = ReconnectBoxesToFrames();
    IBaseDevice* device = GetWizardDevice();
    if (device) {
        device->DeleteIOUnit(UnitNumber(box));
        RunFittingUpdate(device);
        TWizardChannels::CleanSweeper(device);
    }
    return result;
}

// Moves a box to another number and core port. A corePort of 0 takes the port that belongs to the
// new number, and a mode of 0 takes the current wizard mode.
bool TWizardData::MoveMultiIOBox(quint32 from, quint32 to, quint32 corePort, quint32 mode)
{
    if (mode == 0)
        mode = GetWizardMode();
    if (from == 0 || to == 0)
        return false;
    const size_t needed = std::max(from, to);
    if (m_multiIOBoxes.size() < needed)
        m_multiIOBoxes.resize(needed, nullptr);
    IIOUnit* box = m_multiIOBoxes[from - 1];
    IBaseDevice* device = GetWizardDevice();
    if (!IsLive(box) || !device || !IsLive(m_core))
        return false;
    m_core->DisconnectUnit(box);
    // A port that is still reported means that the core did not let go of the box, and the table
    // is left as it is.
    if (m_core->GetPortOf(box) != 0)
        return false;
    if (corePort == 0)
        corePort = GetBoxPortID(to, false, mode);
    if (!device->ConnectTwoPartsInterfaces(box, m_core, corePort, false))
        return false;
    // Clearing comes before setting, here and for the properties below, so that a move onto the
    // same number keeps the box instead of wiping it.
    m_multiIOBoxes[from - 1] = nullptr;
    m_multiIOBoxes[to - 1] = box;
    if (from <= GetMaxMultiIOBoxes(mode))
        SetPropUInt32(GetBoxPropertyName(from, mode), 0);
    SetPropUInt32(GetBoxPropertyName(to, mode), box->GetPartType());
    return true;
}

int TWizardData::ChangeMZType(quint32 newType)
{
    TraceFormat(TraceHeavyDebug, "Wizard: Start changing to new MZ type %d.", newType);
    if (m_consoleUnits.empty() || !IsLive(m_consoleUnits.front()))
        return 1;
    // The result is held back because the configuration and the fitting are brought up to date
    // even if the type was not changed.
    const bool changed = m_consoleUnits.front()->SetPartType(newType, nullptr, nullptr, nullptr);
    if (IWizardConfigHelper* helper = GetConfigHelper())
        helper->InitWizardGlobalConfig(11);
    if (IBaseDevice* device = GetWizardDevice())
        device->UpdateHWFitting(false);
    return changed ? 1 : 0;
}

} // namespace Krd_ns
