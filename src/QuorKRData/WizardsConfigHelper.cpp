/*
 * Fills the wizard data's unit table from the units a device holds, and judges whether that table
 * describes a usable set-up. InitWizardGlobalConfig empties the table, determines the mode and
 * then finds the units through the core's labels and port links. The small queries,
 * LeaveWizardMode and IsConfigValid read what that fill left behind, so they depend on it having
 * run. The table holds plain unit pointers, so code that must not touch a vanished unit asks
 * IsLiveUnit first. RefindStaleUnits repeats the fill and puts back the settings that the units
 * cannot supply.
 */
#include "WizardsConfigHelper.h"

#include "IBaseDevice.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IVirtualMixer.h"
#include "KRTrace.h"
#include "WizardData.h"

#include "IBlockObject.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IHWInterface.h"
#include "QuorClass.h"
#include "ListObject.h"
#include "QuorPropertyData.h"
#include "QuorPropertyManager.h"

#include <algorithm>

namespace Krd_ns {

namespace {

// The PC TFT view software that stands in for a hardware TFT.
constexpr quint32 PCTFTViewType = 9436;
// The unit kind of a hardware TFT display.
constexpr qint32 TFTUnitKind = 2;
// Console types that take no console flag: 2229 and every type from 3925 on.
constexpr quint32 ConsoleWithoutFlag = 2229;
constexpr quint32 FirstConsoleWithoutFlag = 3925;
// The version from which the boxes' 19-inch frames are part of the structure.
constexpr int FirstFramedVersion = 12898;
// The port of a box at which its 19-inch frame is connected.
constexpr quint32 FramePort = 255;

// These two modes take the mixer's talk settings during the fill, and CheckConfig does not ask
// them for a TFT, desk, central module or console.
bool IsCurrentWizardMode(quint32 mode)
{
    return mode == 3 || mode == 7;
}

// Ends the busy time of the wizard data on every path out of the global initialisation.
class TBusyScope
{
public:
    // The data must not be null, so the fill tests m_data before it opens this scope. The
    // destructor passes false without looking at an earlier state, so scopes are not meant to be
    // nested.
    explicit TBusyScope(TWizardData* data) : m_data(data) { m_data->SetBusy(true); }
    ~TBusyScope() { m_data->SetBusy(false); }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

private:
    TWizardData* m_data;
};

// The order of the list decides between several units of the type. Null entries are passed over,
// and null comes back when nothing matches.
IIOUnit* FirstOfType(const std::vector<IIOUnit*>& units, quint32 partType)
{
    for (IIOUnit* unit : units)
        if (unit && unit->GetPartType() == partType)
            return unit;
    return nullptr;
}

// The hardware name of the port in the unit's part type; empty when the part has no such port.
QString HardwarePortName(IIOUnit* unit, quint32 port)
{
    Hwinfo_ns::IHWInterface* hw = unit->GetHWInterface(port);
    Hwinfo_ns::IHWInfo* info = hw ? hw->AsHWInfo() : nullptr;
    Bo_ns::IQuorPropertyManager* values = info ? info->GetPropertyManager() : nullptr;
    return values ? values->GetPropertyText(QStringLiteral("Name"), nullptr, QString()) : QString();
}

} // namespace

TWizardsConfigHelper::TWizardsConfigHelper(TWizardData* data, Hwinfo_ns::IHWInfoDB* hwdb, IBaseDevice* device)
    : m_data(data), m_hwdb(hwdb), m_device(device)
{
}

TWizardsConfigHelper::~TWizardsConfigHelper() = default;

bool TWizardsConfigHelper::IsLiveUnit(IBaseDevice* device, IIOUnit* unit)
{
    // Only the device's own list is asked: a unit that left it may be gone, so it is never touched.
    if (!unit || !device)
        return false;
    const std::vector<IIOUnit*> units = device->GetIOUnits();
    return std::find(units.begin(), units.end(), unit) != units.end();
}

// The device must yield a KR object, and that object's block object must still be recognised;
// LeaveWizardMode does nothing otherwise.
bool TWizardsConfigHelper::IsLiveDevice() const
{
    return m_device && m_device->AsKRO() && Bo_ns::IBlockObject::IsBlockObject(m_device->AsKRO()->AsBO());
}


// Mode 7 and "Inch19Frame" give "WizMode7_Inch19Frame", the key under which IsUnitOfWizardType
// looks up the allowed part types.
QString TWizardsConfigHelper::FullLabel(const QString& label, quint32 mode)
{
    return QStringLiteral("WizMode%1_").arg(mode) + label;
}

// ---- small queries --------------------------------------------------------------------------

void TWizardsConfigHelper::LeaveWizardMode()
{
    TraceFormat(TraceDebug, "Wizard: Leave WizardMode!");
    if (!IsLiveDevice() || !m_data)
        return;
    // Outside the desk wizard modes the desk stays on the device and in the table.
    if (!m_data->IsDeskWizardMode(m_data->GetWizardMode()))
        return;
    TraceFormat(TraceHeavy, "Wizard: Delete Desk Unit!");
    // A desk that has left the device's list becomes null here, before the next line would read
    // its ID. The delete call is then made with ID 0.
    IIOUnit* desk = IsLiveUnit(m_device, m_data->m_deskUnit) ? m_data->m_deskUnit : nullptr;
    m_device->DeleteIOUnit(desk && desk->AsKRO() ? desk->AsKRO()->AsBO()->GetID() : 0);
    // Cleared after the delete, so that GetDeskUnit no longer hands out the removed unit.
    m_data->m_deskUnit = nullptr;
}

// Hands out the table entry without a live test, unlike HasMADIModule. Null means that there is no
// data or that the fill found no fader module.
IIOUnit* TWizardsConfigHelper::GetFirstFaderModule()
{
    return m_data && !m_data->m_faderModules.empty() ? m_data->m_faderModules.front() : nullptr;
}

IIOUnit* TWizardsConfigHelper::GetConsoleUnit()
{
    return m_data && !m_data->m_consoleUnits.empty() ? m_data->m_consoleUnits.front() : nullptr;
}

IIOUnit* TWizardsConfigHelper::GetDeskUnit()
{
    return m_data ? m_data->m_deskUnit : nullptr;
}

// The live test turns the answer to false once the module leaves the device, even while the table
// still refers to it.
bool TWizardsConfigHelper::HasMADIModule()
{
    return m_data && IsLiveUnit(m_device, m_data->m_madiModule);
}

bool TWizardsConfigHelper::HasGigabitModule()
{
    return m_data && IsLiveUnit(m_device, m_data->m_gigabitModule);
}

// ---- global initialisation ------------------------------------------------------------------

bool TWizardsConfigHelper::DeInitWizardGlobalConfig()
{
    TraceFormat(TraceHeavy, "Wizard: DeInitWizardGlobalConfig.");
    if (m_data)
        m_data->ResetUnitTable();
    return true;
}

bool TWizardsConfigHelper::RefindStaleUnits()
{
    if (!m_data || !m_device || !m_data->HasStaleUnitTable())
        return false;
    TraceFormat(TraceHeavy, "Wizard: the units were built anew, finding them again.");
    // PGM bits and options are read before the fill, because the fill resets the table and writes
    // the setup flags itself.
    const quint8 pgm = quint8(m_data->GetSetupFlags() & TWizardData::SetupPGMMask);
    const quint32 options = m_data->GetOptions();
    const QString version = QStringLiteral("WizardsConfigVersion");
    InitWizardGlobalConfig(int(m_device->AsKRO()->AsPropertyManager()->GetPropUInt32(version)));
    // Only the PGM bits come from the saved value. The other bits, among them the console flag the
    // fill has just worked out, stay as they are now.
    m_data->SetSetupFlags(quint8((m_data->GetSetupFlags() & ~TWizardData::SetupPGMMask) | pgm));
    m_data->SetOptions(options);
    return true;
}

bool TWizardsConfigHelper::InitWizardGlobalConfig(int)
{
    TraceFormat(TraceHeavy, "Wizard: InitWizardGlobalConfig.");
    // The result is true on every path, even when no core is found, so a caller learns from
    // IsConfigValid and not from here whether the set-up is usable.
    if (!m_data || !m_device)
        return true;
    TWizardData& data = *m_data;
    TBusyScope busy(m_data);
    Bo_ns::TQuorPropertyManager* properties = data.AsPropertyManager();
    // The reset has to come first: the console is appended further down without clearing its list,
    // and GetConsoleUnit takes the front entry, so an old one would win.
    DeInitWizardGlobalConfig();
    const quint32 mode = data.DetermineWizardMode();
    properties->SetPropUInt8(QStringLiteral("WizMode"), quint8(mode));
    // Read after the reset and the mode search, since a pointer taken earlier would belong to the
    // old table.
    IIOUnit* core = data.m_core;
    // A device in which no core is found has no wizard structure: the unit table stays empty.
    if (!core)
        return true;
    TraceFormat(TraceHeavy, "Wizard: Found PTCore Unit %d.", int(core->GetPartType()));

    // The units at the far end of the core's links. A unit linked through two ports appears twice,
    // which does not matter to a search for the first match.
    std::vector<IIOUnit*> coreUnits;
    for (const IIOUnit::TPortLink& link : core->GetPortLinks())
        if (IIOUnit* unit = m_device->GetUnit(link.RemoteUnit))
            coreUnits.push_back(unit);
    const std::vector<IIOUnit*> deviceUnits = m_device->GetIOUnits();

    // The TFT is sought in three places, in this order: the core's TFT label, the units linked to
    // the core, then the whole device. A unit at the label that is not of the TFT kind is dropped
    // so that the two searches for the view software still run. The result may be null.
    IIOUnit* tft = data.GetCoreUnitAtLabel(QStringLiteral("TFT"));
    if (tft && tft->GetPartClassCode() != TFTUnitKind)
        tft = nullptr;
    if (!tft)
        tft = FirstOfType(coreUnits, PCTFTViewType);
    if (!tft)
        tft = FirstOfType(deviceUnits, PCTFTViewType);
    data.m_tftUnit = tft;

    data.FindFaderModules();
    // Without a fader module the type is 0, which the validity check then refuses.
    properties->SetPropUInt32(QStringLiteral("FaderType"),
                              data.m_faderModules.empty() ? 0 : data.m_faderModules.front()->GetPartType());
    data.FindMultiIOBoxes(mode, core);

    data.m_powerModules.clear();
    // Power modules are recognised by the hardware name of the core's port, not by their own type.
    // A matching port with no unit connected adds nothing, and CheckConfig refuses a table in
    // which this list stays empty.
    for (const IIOUnit::TPortLink& link : core->GetPortLinks()) {
        const quint32 port = quint32(link.Port);
        if (HardwarePortName(core, port) != QLatin1String("KyconPowerIn"))
            continue;
        if (IIOUnit* module = core->GetConnectedUnit(port)) {
            TraceFormat(TraceHeavy, "Wizard: Found PowerModule Unit %d.", int(module->GetPartType()));
            data.m_powerModules.push_back(module);
        }
    }

    if (IIOUnit* console = data.GetCoreUnitAtLabel(QStringLiteral("ModFader_1"))) {
        data.m_consoleUnits.push_back(console);
        properties->SetPropUInt32(QStringLiteral("ConsoleType"), console->GetPartType());
    }
    if (data.m_centralModule)
        TraceFormat(TraceHeavy, "Wizard: Found CentralModule Unit %d.", int(data.m_centralModule->GetPartType()));

    // One row per module found by a core label: the label, the table member that receives the
    // unit, whether the part type must match too, and the trace text. The text serves as the
    // format string for a single int, so it needs exactly one %d.
    struct TModuleRow
    {
        const char* label;
        TIOUnitRef TWizardData::*member;
        bool typeChecked;
        const char* trace;
    };
    static const TModuleRow modules[] = {
        {"SubMod_MADI", &TWizardData::m_madiModule, false, "Wizard: Found MADI Submodule Unit %d."},
        {"GigabitAudioModulePort", &TWizardData::m_gigabitModule, false, "Wizard: Found Gigabit Audio Module %d."},
        {"DSP1", &TWizardData::m_dspModule, false, "Wizard: Found DSP Module %d."},
        {"DanteAudioModule", &TWizardData::m_danteModule, true, "Wizard: Found Dante Audio Module %d."},
        {"AES67AudioModule", &TWizardData::m_aes67Module, true, "Wizard: Found AES67 Audio Module %d."},
        {"USB16ChsAudioModule", &TWizardData::m_usbModule, false, "Wizard: Found USB16Chs Audio Module %d."},
    };
    for (const TModuleRow& row : modules) {
        const QString label = QString::fromLatin1(row.label);
        IIOUnit* unit = data.GetCoreUnitAtLabel(label);
        if (!IsLiveUnit(m_device, unit))
            continue;
        // For the Dante and AES67 rows the label alone does not decide. The part type must equal
        // the number defined for the label, so a different module at the same place is not
        // entered.
        if (row.typeChecked && qint32(unit->GetPartType()) != data.GetLabelDefine(label))
            continue;
        data.*row.member = unit;
        TraceFormat(TraceHeavy, row.trace, int(unit->GetPartType()));
    }
    data.m_danteUnit = data.GetCoreUnitAtLabel(QStringLiteral("DanteUltimo"));
    IIOUnit* internal = data.GetCoreUnitAtLabel(QStringLiteral("ModIO_Intern_1"));
    if (IsLiveUnit(m_device, internal)) {
        data.m_internalIOModule = internal;
        TraceFormat(TraceHeavy, "Wizard: Found internal I/O Module %d.", int(internal->GetPartType()));
    }
    // The stored value only: the property has no handler that could change the TFT.
    properties->SetPropUInt32(QStringLiteral("TFTModuleType"), 0);

    const quint32 consoleType = data.m_consoleUnits.empty() ? 0 : data.m_consoleUnits.front()->GetPartType();
    // The console bits are cleared first, so a flag from an earlier console cannot survive. Type
    // 3924 then sets 0x01, while 2229 and 3925 leave it clear; without a console the type is 0,
    // which sets it.
    quint8 flags = quint8(data.GetSetupFlags() & ~TWizardData::SetupConsoleMask);
    if (consoleType != ConsoleWithoutFlag && consoleType < FirstConsoleWithoutFlag)
        flags |= 0x01;
    data.SetSetupFlags(flags);

    Connect19InchFrames();
    if (IsCurrentWizardMode(mode))
        SetTalkSources(quint8(mode));
    return true;
}

void TWizardsConfigHelper::SetTalkSources(quint8 mode)
{
    if (!m_data || !m_device)
        return;
    // The fill writes the mode into the wizard data; this writes it into the device's own
    // properties as well.
    m_device->AsKRO()->AsPropertyManager()->SetPropUInt8(QStringLiteral("WizMode"), mode);
    // Done before the mixer is looked up, so it also happens on a device without mixer 0.
    m_data->ChangeUSBOption(true);
    IVirtualMixer* mixer = m_device->GetVirtualMixerByKey(0);
    if (!mixer || !mixer->AsKRO())
        return;
    Bo_ns::TQuorPropertyManager* from = mixer->AsKRO()->AsPropertyManager();
    Bo_ns::TQuorPropertyManager* to = m_data->AsPropertyManager();
    for (const char* name : {"TalkSource1", "TalkSource2"}) {
        const QString key = QString::fromLatin1(name);
        Bo_ns::IQuorClass* target = to->GetPropObject(key);
        Bo_ns::IQuorClass* source = from->GetPropObject(key);
        // The value is assigned into the wizard data's own object instead of exchanging pointers.
        // A name missing on either side is skipped.
        if (target && source)
            target->Assign(source);
    }
    Bo_ns::TQuorPropertyData attenuation;
    // When the mixer has no such value, the wizard data keeps the attenuation it had.
    if (from->GetPropertyValue(QStringLiteral("TalkAttenuation"), attenuation))
        to->SetPropertyValue(QStringLiteral("TalkAttenuation"), attenuation);
}

// ---- validity -------------------------------------------------------------------------------

bool TWizardsConfigHelper::IsUnitOfWizardType(const QString& fullLabel, IIOUnit* unit)
{
    // A null unit is refused here too, and CheckConfig relies on that for a box without a frame.
    if (!IsLiveUnit(m_device, unit) || !m_hwdb)
        return false;
    Bo_ns::TObjectsList terms;
    // Each term's caption names a constant whose value is an allowed part type. A label without
    // terms therefore allows no unit.
    m_hwdb->ListKeyTerms(fullLabel, &terms, nullptr);
    for (const Bo_ns::TListObject& term : terms) {
        const Hwinfo_ns::TResourceValue value = m_hwdb->GetConstByName(term.Caption());
        // The validity test keeps a name the database cannot resolve from being compared as if it
        // had a number.
        if (value.IsValid() && quint32(value.Value) == unit->GetPartType())
            return true;
    }
    return false;
}

bool TWizardsConfigHelper::IsConfigValid(TWizardData* data, int version)
{
    // CheckConfig uses both the data and the device without testing them, so they are tested
    // before it. The data examined is the one passed in, not m_data.
    bool valid = data && m_device && CheckConfig(*data, version);
    TraceFormat(TraceDebug, valid ? "Wizard: Config is VALID!" : "Wizard: Config is NOT VALID!");
    return valid;
}

bool TWizardsConfigHelper::CheckConfig(TWizardData& data, int version)
{
    const quint32 mode = data.GetWizardMode();
    const bool current = IsCurrentWizardMode(mode);
    if (mode == 0 || data.AsPropertyManager()->GetPropUInt32(QStringLiteral("FaderType")) == 0 ||
        data.m_faderModules.empty() || !data.m_core)
        return false;
    // Modes other than 3 and 7 must also have a TFT, a desk, a central module and at least one
    // console.
    if (!current && (!data.m_tftUnit || !data.m_deskUnit || !data.m_centralModule || data.m_consoleUnits.empty()))
        return false;
    if (data.m_powerModules.empty())
        return false;
    // The core is confirmed from a second side: the unit behind the DSPCtrl label must be the very
    // one in the table, and of a type allowed for this mode. Label ID 0 counts as no unit.
    const quint32 coreID = data.GetLabelID(QStringLiteral("DSPCtrl"));
    IIOUnit* core = coreID ? m_device->GetUnit(coreID) : nullptr;
    if (!core || core != data.m_core || !IsUnitOfWizardType(FullLabel(QStringLiteral("DSPCtrl"), mode), core))
        return false;
    // Version 12897 is accepted at this point; 12898 goes on to the frame check.
    if (version < FirstFramedVersion)
        return true;
    const quint32 interlink = m_device->AsKRO()->GetConst(QStringLiteral("$PARTTYPE.INTERLINK_ETH"), nullptr, 0);
    const QString frameLabel = FullLabel(QStringLiteral("Inch19Frame"), mode);
    bool first = true;
    // Interlink units carry no frame and are passed over. With no other box in the list the
    // configuration is valid.
    for (IIOUnit* box : data.m_multiIOBoxes) {
        if (!box || box->GetPartType() == interlink)
            continue;
        IIOUnit* frame = box->GetConnectedUnit(FramePort);
        // Only the first framed box is compared with the table's first frame entry; for the later
        // ones the type of the connected frame is enough.
        if (first) {
            if (data.m_frames.empty() || frame != data.m_frames.front().frame)
                return false;
            first = false;
        }
        // The live test and the type test are one: a unit that is not live has no wizard type.
        if (!IsUnitOfWizardType(frameLabel, frame))
            return false;
    }
    return true;
}

} // namespace Krd_ns
