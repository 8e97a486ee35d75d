// The guided set-up's options: the audio modules that are added to the core
// or taken away again (Gigabit, MADI, Dante, AES67), the USB 16-channel audio
// of the core, the Ember unit, and the TFT display as hardware or as the PC
// TFT view software.
#include "WizardData.h"

#include "IBaseDevice.h"
#include "IFittingProcessor.h"
#include "IIOUnit.h"
#include "IOUnit.h"
#include "KRTrace.h"
#include "WizardChannels.h"

#include "IHWInfoDB.h"
#include "IHWPartInfo.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

constexpr quint32 TraceDebug = 0x2005;
constexpr quint32 EmberType = 9124;
constexpr quint32 EmberPort = 254;
constexpr quint32 CoreEmberPort = 500;
constexpr quint32 PCTFTViewType = 9436;

// The unit as the block object the registry knows; no member of the unit is read, so a unit
// that is gone can still be asked about.
IBlockObject* BlockOf(IIOUnit* unit)
{
    return unit ? static_cast<IBlockObject*>(static_cast<TIOUnit*>(unit)) : nullptr;
}

bool IsLive(IIOUnit* unit)
{
    return unit && IBlockObject::IsBlockObject(BlockOf(unit));
}

quint32 UnitNumber(IIOUnit* unit)
{
    return unit ? BlockOf(unit)->GetID() : 0;
}

void SetUnitLabel(IIOUnit* unit, const QString& label)
{
    if (auto* object = dynamic_cast<TKRObject*>(unit->AsKRO()))
        object->SetLabel(label);
}

void UpdateFitting(IBaseDevice* device)
{
    if (IFittingProcessor* fitting = device->GetFittingProcessor())
        fitting->UpdateFitting();
}

// One of the options that add a module to the core or remove it again.
struct TModuleOption
{
    const char* trace;
    // The plain define of the module's part type.
    const char* define;
    // The new module's label; none: the part's name in the hardware database.
    const char* label;
    TIOUnitRef TWizardData::*reference;
};

bool ChangeModuleOption(TWizardData& data, const TModuleOption& option, bool on)
{
    TraceFormat(TraceDebug, option.trace, int(on));
    IBaseDevice* device = data.GetWizardDevice();
    Hwinfo_ns::IHWInfoDB* db = data.GetWizardHWInfoDB();
    if (!device || !db || !IsLive(data.m_core))
        return false;
    TIOUnitRef& reference = data.*option.reference;
    if (!on) {
        if (!IsLive(reference))
            return false;
        device->DeleteIOUnit(UnitNumber(reference));
        reference = nullptr;
        UpdateFitting(device);
        TWizardChannels::CleanSweeper(device);
        return true;
    }
    const quint32 type = quint32(data.GetLabelDefine(QString::fromLatin1(option.define)));
    IIOUnit* unit = device->InsertIOUnit(type, 0);
    if (!IsLive(unit))
        return false;
    if (!device->ConnectPartsInterfaces(data.m_core, unit, QString(), false)) {
        // A module that is not connected is of no use: nothing keeps it.
        device->DeleteIOUnit(UnitNumber(unit));
        reference = nullptr;
        return false;
    }
    reference = unit;
    QString label = QString::fromLatin1(option.label ? option.label : "");
    if (!option.label) {
        Hwinfo_ns::IHWPartInfo* part = db->GetPartInfo(type);
        label = part ? part->GetName() : QString();
    }
    SetUnitLabel(unit, label);
    TWizardChannels::AddUnitChannelsToInputPool(unit);
    return true;
}

} // namespace

bool TWizardData::ChangeGigabitOption(bool on)
{
    static const TModuleOption option{"Wizard: Change Gigabit Audio Option to %d", "GigabitAudioModule",
                                      "Gigabit Audio", &TWizardData::m_gigabitModule};
    return ChangeModuleOption(*this, option, on);
}

bool TWizardData::ChangeMADIOption(bool on)
{
    static const TModuleOption option{"Wizard: Change MADI Option to %d", "SubMod_MADI", "MADI",
                                      &TWizardData::m_madiModule};
    return ChangeModuleOption(*this, option, on);
}

bool TWizardData::ChangeDanteOption(bool on)
{
    static const TModuleOption option{"Wizard: Change Dante Audio Option to %d", "DanteAudioModule", "Dante Audio",
                                      &TWizardData::m_danteModule};
    return ChangeModuleOption(*this, option, on);
}

bool TWizardData::ChangeAES67Option(bool on)
{
    static const TModuleOption option{"Wizard: Change AES67 Audio Option to %d", "AES67AudioModule", nullptr,
                                      &TWizardData::m_aes67Module};
    return ChangeModuleOption(*this, option, on);
}

bool TWizardData::ChangeUSBOption(bool on)
{
    TraceFormat(TraceDebug, "Wizard: Change USB 16 Channel Audio Option to %d", int(on));
    IBaseDevice* device = GetWizardDevice();
    if (!IsLive(m_core))
        return false;
    TQuorPropertyManager* core = m_core->AsKRO() ? m_core->AsKRO()->AsPropertyManager() : nullptr;
    const QString usb = QStringLiteral("USBSupport");
    if (!core || !core->HasProperty(usb, false) || !device || !GetWizardHWInfoDB())
        return false;
    if (on == (core->GetPropUInt32(usb) != 0))
        return false;
    if (!on) {
        core->SetPropUInt32(usb, 0);
        m_usbModule = nullptr;
        TWizardChannels::CleanSweeper(device);
        return true;
    }
    core->SetPropUInt32(usb, 1);
    // The core brings the module with the property: whatever unit then sits at its port.
    IIOUnit* module = m_core->GetConnectedUnit(GetLabelPort(QStringLiteral("USB16ChsAudioModule")));
    if (IsLive(module)) {
        m_usbModule = module;
        TWizardChannels::AddUnitChannelsToInputPool(module);
        return true;
    }
    core->SetPropUInt32(usb, 0);
    m_usbModule = nullptr;
    return false;
}

bool TWizardData::ChangeEmberOption(bool on)
{
    IBaseDevice* device = GetWizardDevice();
    if (!device || !IsLive(m_core))
        return false;
    if (!on) {
        // Without a unit at the port there is nothing to delete; unit number 0 would name none
        // anyway, but the answer must not depend on that.
        IIOUnit* ember = m_core->GetConnectedUnit(CoreEmberPort);
        return IsLive(ember) && device->DeleteIOUnit(UnitNumber(ember));
    }
    IIOUnit* unit = device->InsertIOUnit(EmberType, 0);
    if (!IsLive(unit))
        return false;
    const bool connected = unit->ConnectPart(EmberPort, m_core, CoreEmberPort, false);
    SetUnitLabel(unit, QStringLiteral("Ember"));
    if (!connected)
        device->DeleteIOUnit(UnitNumber(unit));
    return connected;
}

bool TWizardData::ChangePCTFTView(bool usePCView)
{
    const quint8 mode = GetWizardMode();
    IBaseDevice* device = GetWizardDevice();
    if (!IsLive(m_tftUnit) || (mode != 4 && mode != 5) || !device)
        return false;
    const quint32 maxBoxes = GetMaxMultiIOBoxes(mode);
    IIOUnit* console = m_consoleUnits.empty() ? nullptr : m_consoleUnits.back();
    const auto connectConsole = [&] {
        if (IsLive(console) && console->GetPortOf(m_tftUnit) == 0)
            device->ConnectPartsInterfaces(console, m_tftUnit, QString(), false);
    };
    const quint32 noMode = 0;
    bool result = false;
    if (usePCView && m_tftUnit->GetPartType() != PCTFTViewType) {
        const bool lastBoxExisted = maxBoxes > 1 && GetMultiIOBox(maxBoxes - 1) != nullptr;
        const quint32 port = IsLive(m_core) ? m_core->GetPortOf(m_tftUnit) : 0;
        if (IsLive(m_core))
            m_core->DisconnectUnit(m_tftUnit);
        m_tftUnit->SetPartType(PCTFTViewType, &noMode, nullptr, nullptr);
        connectConsole();
        result = m_tftUnit->GetPartType() == PCTFTViewType;
        // The box moves into the core port that the TFT left.
        if (lastBoxExisted && GetPropUInt32(QStringLiteral("PCTftViewON_AutoMoveIOMode")) != 0)
            MoveMultiIOBox(maxBoxes - 1, maxBoxes, port, mode);
    } else if (!usePCView && m_tftUnit->GetPartType() == PCTFTViewType) {
        const quint32 type = GetDefaultTFTType();
        m_tftUnit->SetPartType(type, &noMode, nullptr, nullptr);
        if (const quint32 free = GetFirstFreeBoxNumber(); free != 0)
            MoveMultiIOBox(GetBoxNumberOfProperty(QStringLiteral("TFTPort_MultiIOMod_Type")), free, 0, mode);
        else
            ClearTFTPortBoxType();
        ConnectUnitToCorePort(m_tftUnit, QStringLiteral("TFT"));
        connectConsole();
        result = m_tftUnit->GetPartType() == type;
    }
    if (result)
        SetPropUInt32(QStringLiteral("TFTModuleType"), m_tftUnit->GetPartType());
    return result;
}

} // namespace Krd_ns
