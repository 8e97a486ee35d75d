/*
 * Builds the property table of TWizardData and supplies the code behind its entries.
 * DefineProperties gives each name a type, a storage and handlers; a read or write then ends in a
 * stored value, in a member, or in an object reached from the wizard's device, such as its mixer,
 * DSP frame or encoder. Change handlers work in two phases: phase 1 can still refuse a new value,
 * while phase 2 reads the value back and passes it on to the hardware model. Many handlers stop
 * early while m_busy is set or m_wizardMode is 0, so a value can be stored without touching the
 * device.
 */
#include "WizardData.h"

#include "GlobalIDProvider.h"
#include "IBaseDevice.h"
#include "IKRProject.h"
#include "IDSPFrame.h"
#include "IEncoder.h"
#include "IIOUnit.h"
#include "IKey.h"
#include "IKeyCarrier.h"
#include "ISumBus.h"
#include "KRRedirector.h"
#include "WizardsConfigHelper.h"
#include "Audio.h"
#include "AudioID.h"
#include "IAudioIDProvider.h"
#include "OFCondition.h"
#include "OutputFct.h"
#include "ILogic.h"
#include "LevelDetect.h"
#include "SelSource.h"
#include "SelSourceList.h"
#include "SignalProvidingObject.h"
#include "ITFTControl.h"
#include "ITFTView.h"
#include "IVirtualMixer.h"
#include "KRObjectVec.h"
#include "KRTrace.h"
#include "WizardChannels.h"

#include "BVarString2.h"
#include "BlockObjectLinks.h"
#include "IHWInfoDB.h"
#include "IItemIDProvider.h"
#include "IItemRegister.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;
using PD = TQuorPropertyData;

namespace {

// Turns a missing device into a null object, which ReadProperty and WriteProperty answer with
// false. Callers can therefore chain the calls without a check of their own.
IKRObject* DeviceObject(IBaseDevice* device)
{
    return device ? device->AsKRO() : nullptr;
}

// The mixer is chosen by its ID 0, not by its place in the device's list. Null entries are passed
// over, and the result is null when no mixer has that ID, so callers must check it.
IVirtualMixer* FirstMixer(IBaseDevice* device)
{
    if (!device)
        return nullptr;
    for (IVirtualMixer* mixer : device->GetVirtualMixers())
        if (mixer && mixer->AsKRO() && mixer->AsKRO()->AsBO()->GetID() == 0)
            return mixer;
    return nullptr;
}

// With a null object the result is false and the value stays as the caller passed it, so a caller
// that needs a default has to set one itself, as GetCueSplitValue does.
bool ReadProperty(IKRObject* object, const QString& name, PD& value)
{
    return object && object->AsPropertyManager()->GetPropertyValue(name, value);
}

// SetPropertyValue answers with a number; a nonzero one counts as success here.
bool WriteProperty(IKRObject* object, const QString& name, const PD& value)
{
    return object && object->AsPropertyManager()->SetPropertyValue(name, value) != 0;
}

} // namespace

// Does nothing if the property already exists, so a repeated call adds no second one. The device
// must be present at the time of the call, otherwise the property is not created.
void TWizardData::AddDeviceWizType()
{
    if (HasProperty(QStringLiteral("WizType"), false) || !GetWizardDevice())
        return;
    // The device keeps the value; this object shows and changes the same one.
    TQuorPropertyInfoTypesEx description(
        QStringLiteral("WizType"), *ttypUInt8(), *tstorLocal(),
        tacc(taccfct::Of(this,
                         [this](PD& value) {
                             // The device is looked up at each access instead of being captured,
                             // so the property follows a change of device and simply fails while
                             // there is none.
                             IKRObject* device = DeviceObject(GetWizardDevice());
                             return ReadProperty(device, QStringLiteral("WizType"), value);
                         }),
             taccfct::Of(this,
                         [this](PD& value) {
                             IKRObject* device = DeviceObject(GetWizardDevice());
                             return WriteProperty(device, QStringLiteral("WizType"), value);
                         })),
        *tpresDefault());
    CreateProperties(&description, 1, FIXED_PROP_GROUP);
}

// Collects the rows in one array and creates them with a single call. The small lambdas below are
// local to this function, but the handlers they build live on in the properties; for that reason
// they capture names, numbers and other helpers by value, and a reference to a local here would
// dangle.
void TWizardData::DefineProperties()
{
    IBlockObject* self = AsBO();
    auto named = [self](const char* type) { return ttyp(QString::fromLatin1(type), self, nullptr); };
    const ttyp flag(PD::VT_BOOL, quint8(0), quint8(0), quint8(255));
    // The talk sources are audio references of the project, labelled like the mixer's own.
    void* audioRegistry = static_cast<void*>(ReferenceRegistry(self, 2));
    auto talkSource = [self, audioRegistry](const char* label) {
        return ttyp(QStringLiteral("KR5_AUDIOID"), self,
                    TQuorVarParam(PD(audioRegistry), PD(QString::fromLatin1(label)), PD(quint32(255))));
    };
    const ttyp label16(&TBVarString2::ClassID, TQuorVarParam(PD(QString()), PD((unsigned int)16)));
    const ttyp deviceName(&TBVarString2::ClassID,
                          TQuorVarParam(PD(QStringLiteral("Device")), PD((unsigned int)16)));
    const tstor kept = *tstorLocalStored();
    // Rows with this storage each bring a getter of their own, because their value is worked out
    // or fetched from another object at the time of reading.
    const tstor none = *tstorLocal();
    const tacc direct = *taccDirect();
    auto fn = [this](std::function<bool(PD&)> code) { return taccfct::Of(this, std::move(code)); };
    auto getSet = [fn](std::function<bool(PD&)> get, std::function<bool(PD&)> set) {
        return tacc(fn(std::move(get)), fn(std::move(set)));
    };
    // The setter is left empty, so a row built with this has no code here that takes a write.
    auto getOnly = [fn](std::function<bool(PD&)> get) { return tacc(fn(std::move(get)), taccfct()); };
    // Phase 2 comes when the property already holds the new value. The handlers rely on this:
    // OnAirTextChanged and ConsoleTypeChanged, for example, take no value but read it back from
    // the property.
    auto after = [](std::function<void()> code) {
        return tacc(TPropEventFn(), [code](IQuorProperty*, const PD&, const PD&, int phase) {
            if (phase == 2)
                code();
        });
    };
    // Runs in phase 1, where the property still holds the old value and the change can be refused.
    auto before = [](std::function<void(const PD&, const PD&)> code) {
        return tacc([code](IQuorProperty*, const PD& oldValue, const PD& newValue, int phase) {
            if (phase == 1)
                code(oldValue, newValue);
        }, TPropEventFn());
    };
    // The number selects the case in GetOption and SetOption, so a new option needs a row here and
    // a case in both.
    auto option = [this, getSet](int parameter) {
        return getSet([this, parameter](PD& v) { return GetOption(parameter, v); },
                      [this, parameter](PD& v) { return SetOption(parameter, v); });
    };
    // BoxTypeBefore already changes the box when it agrees, and a false result makes RefuseChange
    // stop the property from taking the new type. The name is captured because the one handler
    // serves several boxes and derives the box number from it.
    auto boxType = [this, before](const QString& name) {
        return before([this, name](const PD& oldValue, const PD& newValue) {
            if (!BoxTypeBefore(name, const_cast<PD&>(newValue)))
                RefuseChange(oldValue, newValue);
        });
    };
    // The parameters 3, 4, 5 and 15 stand for boxes 1 to 4, here as well as in boxLabel.
    auto available = [this, getOnly](int parameter) {
        return getOnly([this, parameter](PD& v) { return GetBoxAvailable(parameter, v); });
    };
    auto boxLabel = [this, getOnly](int parameter) {
        return getOnly([this, parameter](PD& v) { return GetBoxLabel(parameter, v); });
    };
    // One handler serves the four PPM rows and tells them apart by the captured name, which must
    // match the row's own name exactly.
    auto ppm = [this, after](const QString& name) { return after([this, name] { PPMSettingChanged(name); }); };
    // Unlike the plain phase 2 helper, this one compares old and new value, so writing the same
    // value again does not reach the mixer.
    auto talk = [this](const QString& name) {
        return tacc(TPropEventFn(), [this, name](IQuorProperty*, const PD& oldValue, const PD& newValue, int phase) {
            if (phase == 2 && !(oldValue == newValue))
                TalkSettingChanged(name);
        });
    };
    // Uses both phases: the core is exchanged in phase 1, when a failure can still refuse the new
    // type, and the follow-up work waits for phase 2, when the property reads as the new type.
    const tacc dspType(
        [this](IQuorProperty*, const PD& oldValue, const PD& newValue, int phase) {
            if (phase == 1 && !DSPControllerTypeBefore(const_cast<PD&>(newValue)))
                RefuseChange(oldValue, newValue);
        },
        [this](IQuorProperty*, const PD&, const PD&, int phase) {
            if (phase == 2)
                DSPControllerTypeAfter();
        });

    // WizMode and PCTftViewON_AutoMoveIOMode are bound straight to members, so methods that test
    // m_wizardMode see the same value as readers of the property. The other rows use the storages
    // and helpers prepared above.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("TX_IsAddedToSL1"), flag, none,
         getSet([this](PD& v) { return GetSelectorListFlag(0, v); }, [this](PD& v) { return SetSelectorListFlag(0, v); }),
         *tpresDefault()},
        {QStringLiteral("TX_IsAddedToSL2"), flag, none,
         getSet([this](PD& v) { return GetSelectorListFlag(1, v); }, [this](PD& v) { return SetSelectorListFlag(1, v); }),
         *tpresDefault()},
        {QStringLiteral("WizMode"), *ttypUInt8(), tstor(&m_wizardMode, 0, 8), direct, *tpresDefault()},
        {QStringLiteral("TX_TFTOnAirText"), label16, kept, after([this] { OnAirTextChanged(true); }), *tpresDefault()},
        {QStringLiteral("TX_TFTOffAirText"), label16, kept, after([this] { OnAirTextChanged(false); }), *tpresDefault()},
        {QStringLiteral("TX_TFTOnAirColor"), named("KR5_COLOR"), kept, direct, *tpresDefault()},
        {QStringLiteral("TX_TFTOffAirColor"), named("KR5_COLOR"), kept, direct, *tpresDefault()},
        {QStringLiteral("TFT_DefaultMainView"), named("KR5_TFT_VIEW"), kept, direct, *tpresDefault()},
        {QStringLiteral("TFT_DefaultStateControl"), named("KR5_TFT_CONTROL"), kept, direct, *tpresDefault()},
        {QStringLiteral("TFT_DefaultPPMControl"), named("KR5_TFT_CONTROL"), kept, direct, *tpresDefault()},
        {QStringLiteral("DeviceName"), deviceName, none,
         getSet([this](PD& v) { return GetDeviceName(v); }, [this](PD& v) { return SetDeviceName(v); }),
         *tpresDefault()},
        {QStringLiteral("FaderType"), named("KR_WIZ_FADER_PARTTYPE"), kept, direct, *tpresDefault()},
        {QStringLiteral("ConsoleType"), named("KR_WIZ_MZ_CONSOLE_TYPE"), kept, after([this] { ConsoleTypeChanged(); }),
         *tpresDefault()},
        {QStringLiteral("TFTModuleType"), named("KR_WIZ_ALL_PARTTYPES"), kept, direct, *tpresDefault()},
        {QStringLiteral("DSPControllerType"), named("KR_WIZ_DSP_CONTROLLER_TYPE"), kept, dspType, *tpresDefault()},
        {QStringLiteral("SetDSPType_UseDefaultMode"), *ttypUInt8(), kept, direct, *tpresDefault()},
        {QStringLiteral("UseMADIModule"), flag, none, option(1), *tpresDefault()},
        {QStringLiteral("UseGIGAModule"), flag, none, option(2), *tpresDefault()},
        {QStringLiteral("UseDanteModule"), flag, none, option(14), *tpresDefault()},
        {QStringLiteral("UseUSB16ChModule"), flag, none, option(18), *tpresDefault()},
        {QStringLiteral("UseAES67Module"), flag, none, option(20), *tpresDefault()},
        {QStringLiteral("UsePCTTFViewSW"), flag, none, option(16), *tpresDefault()},
        {QStringLiteral("EnableEmber"), flag, none, option(19), *tpresDefault()},
        {QStringLiteral("PCTftViewON_AutoMoveIOMode"), ttyp(PD::VT_UI4, quint32(1), quint32(0), quint32(0xFFFFFFFF)),
         tstor(&m_options, 0, 1), direct,
         *tpresDefault()},
        {QStringLiteral("MultiIOModule_1_Type"), named("KR_WIZ_MULTIIO_1_PARTTYPE"), kept,
         boxType(QStringLiteral("MultiIOModule_1_Type")), *tpresDefault()},
        {QStringLiteral("MultiIOModule_2_Type"), named("KR_WIZ_MULTIIO_2_PARTTYPE"), kept,
         boxType(QStringLiteral("MultiIOModule_2_Type")), *tpresDefault()},
        {QStringLiteral("MultiIOModule_3_Type"), named("KR_WIZ_MULTIIO_3_PARTTYPE"), kept,
         boxType(QStringLiteral("MultiIOModule_3_Type")), *tpresDefault()},
        {QStringLiteral("MultiIOModule_4_Type"), named("KR_WIZ_MULTIIO_4_PARTTYPE"), kept,
         boxType(QStringLiteral("MultiIOModule_4_Type")), *tpresDefault()},
        {QStringLiteral("TFTPort_MultiIOMod_Type"), named("KR_WIZ_MULTIIO_4_PARTTYPE"), kept,
         boxType(QStringLiteral("TFTPort_MultiIOMod_Type")), *tpresDefault()},
        {QStringLiteral("MultiIOModule_1_available"), flag, none, available(3), *tpresDefault()},
        {QStringLiteral("MultiIOModule_2_available"), flag, none, available(4), *tpresDefault()},
        {QStringLiteral("MultiIOModule_3_available"), flag, none, available(5), *tpresDefault()},
        {QStringLiteral("MultiIOModule_4_available"), flag, none, available(15), *tpresDefault()},
        {QStringLiteral("MultiIOModule_1_Label"), *ttypString127(), none, boxLabel(3), *tpresDefault()},
        {QStringLiteral("MultiIOModule_2_Label"), *ttypString127(), none, boxLabel(4), *tpresDefault()},
        {QStringLiteral("MultiIOModule_3_Label"), *ttypString127(), none, boxLabel(5), *tpresDefault()},
        {QStringLiteral("MultiIOModule_4_Label"), *ttypString127(), none, boxLabel(15), *tpresDefault()},
        {QStringLiteral("Sync44kHz"), *ttypUInt8(), none,
         getSet([this](PD& v) { return GetSync44kHz(v); }, [this](PD& v) { return SetSync44kHz(v); }),
         *tpresDefault()},
        {QStringLiteral("PGMMode"), *ttypUInt8(), none,
         getSet(
             [this](PD& v) {
                 v = PD(quint8(GetPGMMode()));
                 return true;
             },
             [this](PD& v) { return SetPGMMode(v); }),
         *tpresDefault()},
        {QStringLiteral("PPM_ScaleColor"), named("KR5_COLORCODE"), kept, ppm(QStringLiteral("PPM_ScaleColor")),
         *tpresDefault()},
        {QStringLiteral("PPM_Scale"), named("KR5_PPM_SCALE_TYPE"), kept, ppm(QStringLiteral("PPM_Scale")),
         *tpresDefault()},
        {QStringLiteral("PPM_ZeroOffset"), named("KR5_PPM_SCALE_LIMIT"), kept, ppm(QStringLiteral("PPM_ZeroOffset")),
         *tpresDefault()},
        {QStringLiteral("PPM_TopRange"), named("KR5_PPM_SCALE_LIMIT"), kept, ppm(QStringLiteral("PPM_TopRange")),
         *tpresDefault()},
        {QStringLiteral("SendLogicControl"), flag, none,
         getSet([this](PD& v) { return GetSendLogicControl(v); }, [this](PD& v) { return SetSendLogicControl(v); }),
         *tpresDefault()},
        {QStringLiteral("CUESPLIT_POT_VALUE"), *ttypInt32(), none,
         getSet([this](PD& v) { return GetCueSplitValue(v); }, [this](PD& v) { return SetCueSplitValue(v); }),
         *tpresDefault()},
        {QStringLiteral("TalkSource1"), talkSource("Talk Source 1"), kept, talk(QStringLiteral("TalkSource1")),
         *tpresDefault()},
        {QStringLiteral("TalkSource2"), talkSource("Talk Source 2"), kept, talk(QStringLiteral("TalkSource2")),
         *tpresDefault()},
        {QStringLiteral("TalkAttenuation"), *ttypUInt8(), kept, talk(QStringLiteral("TalkAttenuation")),
         *tpresDefault()},
        {QStringLiteral("PLEMORA_CUMODE"), named("KR_WIZ_PLX_CUMODE"), kept,
         getSet([this](PD& v) { return GetCentralModuleMode(v); }, [this](PD& v) { return SetCentralModuleMode(v); }),
         *tpresDefault()},
    };
    // The count comes from the array itself, so rows can be added or removed without a second
    // change.
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

// ---- forwarding -------------------------------------------------------------------------------

bool TWizardData::GetDeviceName(PD& value)
{
    // The name is held by the device alone, so an edit in the wizard renames the device itself.
    // Without a device both this and the setter return false.
    return ReadProperty(DeviceObject(GetWizardDevice()), QStringLiteral("Name"), value);
}

bool TWizardData::SetDeviceName(const PD& value)
{
    return WriteProperty(DeviceObject(GetWizardDevice()), QStringLiteral("Name"), value);
}

// The setting belongs to the device's DSP frame. A missing device and a missing frame both end as
// a null object, and the read returns false.
bool TWizardData::GetSync44kHz(PD& value)
{
    IBaseDevice* device = GetWizardDevice();
    IDSPFrame* frame = device ? device->GetDSPFrame() : nullptr;
    return ReadProperty(frame ? frame->GetKRObject() : nullptr, QStringLiteral("Sync44kHz"), value);
}

// Takes the same path as the getter, so a write without a device or frame is reported as failed
// and is not remembered here.
bool TWizardData::SetSync44kHz(const PD& value)
{
    IBaseDevice* device = GetWizardDevice();
    IDSPFrame* frame = device ? device->GetDSPFrame() : nullptr;
    return WriteProperty(frame ? frame->GetKRObject() : nullptr, QStringLiteral("Sync44kHz"), value);
}

bool TWizardData::GetSendLogicControl(PD& value)
{
    return ReadProperty(DeviceObject(GetWizardDevice()), QStringLiteral("SendLogicControl"), value);
}

bool TWizardData::SetSendLogicControl(const PD& value)
{
    return WriteProperty(DeviceObject(GetWizardDevice()), QStringLiteral("SendLogicControl"), value);
}

// Reading does not fail: without an encoder, or when its default cannot be read, the value is 0
// and the result is still true.
bool TWizardData::GetCueSplitValue(PD& value)
{
    IEncoder* encoder = GetCueSplitEncoder();
    if (!encoder || !ReadProperty(encoder->AsKRO(), QStringLiteral("Default"), value))
        value = PD(qint32(0));
    return true;
}

// Here a missing encoder does count as a failure, since there is nowhere to keep the value. The
// next read then gives 0.
bool TWizardData::SetCueSplitValue(const PD& value)
{
    IEncoder* encoder = GetCueSplitEncoder();
    return encoder && WriteProperty(encoder->AsKRO(), QStringLiteral("Default"), value);
}

// ---- PGM mode ---------------------------------------------------------------------------------

namespace {

// The sum bus with the ID among the mixer's buses.
ISumBus* MixerBus(IVirtualMixer* mixer, quint32 id)
{
    // A missing mixer or bus collection gives a count of 0, so the loop is skipped and the result
    // is null.
    IKRRedirector* buses = mixer ? mixer->GetBuses() : nullptr;
    const quint32 count = buses ? buses->GetCount() : 0;
    for (quint32 i = 0; i < count; ++i) {
        auto* object = dynamic_cast<IBlockObject*>(buses->GetItem(i));
        // The ID alone is not enough: an object with the right ID that is not a sum bus is passed
        // over and the search goes on.
        if (object && object->GetID() == id)
            if (auto* bus = dynamic_cast<ISumBus*>(object))
                return bus;
    }
    return nullptr;
}

// The colour index for the off state comes first, then the one for the on state. The key must not
// be null; SetPGMMode checks both keys before it calls this.
void SetKeyColours(IKey* key, quint8 off, quint8 on)
{
    IQuorPropertyManager* props = key->AsKRO()->AsPropertyManager();
    props->SetPropUInt8(QStringLiteral("Off.__color_idx"), off);
    props->SetPropUInt8(QStringLiteral("On.__color_idx"), on);
}

} // namespace

// Sets up the first two keys of the first fader module and sum bus 2 for mode 0 or 1. Mode 0 gives
// each key its own programme bus, while mode 1 gives both the off-air function.
bool TWizardData::SetPGMMode(const PD& value)
{
    if (m_wizardMode == 0)
        return false;
    IBaseDevice* device = GetWizardDevice();
    // An empty module list gives null, and the casts and lookups that follow pass null along. The
    // single test further down therefore covers a missing module, carrier, key or bus.
    IIOUnit* fader = m_faderModules.empty() ? nullptr : m_faderModules.front();
    auto* carrier = dynamic_cast<IKeyCarrier*>(fader);
    IKey* key1 = carrier ? carrier->GetKey(1) : nullptr;
    IKey* key2 = carrier ? carrier->GetKey(2) : nullptr;
    ISumBus* bus = MixerBus(FirstMixer(device), 2);
    // Only the lowest two bits count: 1 stays 1, and 5 also becomes 1. The values 2 and 3 are
    // possible here but have no setup below.
    const quint8 mode = quint8(quint32(value) & 3u);
    // The old mode bits are cleared before the new ones are put in, and the other setup flags stay
    // as they are. This happens ahead of the checks, so the mode is remembered even when the
    // result is false.
    m_setupFlags = quint8((m_setupFlags & ~SetupPGMMask) | (mode << SetupPGMShift));
    IKRObject* busObject = bus ? bus->AsSumBusKRO() : nullptr;
    if (!device || !key1 || !key2 || !busObject || mode > 1)
        return false;
    IKRObject* constants = device->AsKRO();
    const QString function = mode == 0 ? QStringLiteral("KeyFunction.OOProgramBus") : QStringLiteral("KeyFunction.OOOffAir");
    // The key function code is looked up by name through the device object, so no number is fixed
    // here. Both keys get the same code.
    const quint16 code = quint16(constants->GetConst(function, constants, 0));
    key1->SetFunction(code);
    key2->SetFunction(code);
    IQuorPropertyManager* busProps = busObject->AsPropertyManager();
    if (mode == 0) {
        // The keys share one function and differ only by bus number: key 1 works on number 0 and
        // key 2 on number 1. Sum bus 2 is given number 1 below, which matches key 2.
        key1->AsKRO()->AsPropertyManager()->SetPropUInt8(QStringLiteral("PgmBusNr"), 0);
        key2->AsKRO()->AsPropertyManager()->SetPropUInt8(QStringLiteral("PgmBusNr"), 1);
        SetKeyColours(key1, 0, 1);
        SetKeyColours(key2, 0, 1);
        busProps->SetPropUInt8(QStringLiteral("SignalType"), 0);
        busProps->SetPropUInt8(QStringLiteral("BusNumber"), 1);
    } else {
        // Key 1 gets the two colour indexes swapped, so when both keys are in the same state they
        // show different colours.
        SetKeyColours(key1, 1, 0);
        SetKeyColours(key2, 0, 1);
        busProps->SetPropUInt8(QStringLiteral("SignalType"), 3);
        busProps->SetPropUInt8(QStringLiteral("BusNumber"), 0);
    }
    return true;
}

// ---- DSP controller type ----------------------------------------------------------------------

bool TWizardData::DSPControllerTypeBefore(PD& value)
{
    // The new value may not be a plain number, so its ID is taken first and compared with the ID
    // the property still holds in phase 1.
    const quint32 newType = GetIDOfValue(value);
    if (newType == GetIDOfProperty(QStringLiteral("DSPControllerType")))
        return true;
    // The core is exchanged now, and the result decides whether the caller refuses the new type.
    return ChangeCoreType(newType);
}

// The property already holds the new type here, so the branches test what the core has become. In
// wizard mode 0 the device is left alone and only the change of the project data is announced.
void TWizardData::DSPControllerTypeAfter()
{
    if (GetPropUInt8(QStringLiteral("WizMode")) != 0) {
        const quint32 type = GetIDOfProperty(QStringLiteral("DSPControllerType"));
        if (type == 2962) {
            // Written through the property, so it ends in SetOption, which changes nothing if no
            // MADI module is present.
            SetPropBool(QStringLiteral("UseMADIModule"), false);
            // Type 0 stands for an empty box, as in BoxTypeBefore. Boxes 1 to 3 are emptied; box 4
            // is not touched here.
            for (quint32 n = 1; n <= 3; ++n)
                UpdateMultiIOBox(n, 0, 2);
            RemoveBusesOfCore2962();
        } else if (type == 2963) {
            LinkDetectorOfCore2963();
        }
        UpdateHiddenSets();
    }
    Bo_ns::internal::SendProjectDataChanged(nullptr);
}

namespace {

// Accepts null and objects that provide no signal, and answers null for both, as it does for an
// empty provider list.
IAudioIDProvider* FirstProviderOf(Bo_ns::IBlockObject* object)
{
    auto* signal = dynamic_cast<ISignalProvidingObject*>(object);
    return signal && signal->GetProviderCount() > 0 ? signal->GetProvider(0) : nullptr;
}

} // namespace

// The core 2962 has no programme buses of its own: the numbered ones and the clean-feed buses
// leave the first two selector source lists.
void TWizardData::RemoveBusesOfCore2962()
{
    IBaseDevice* device = GetWizardDevice();
    auto* audio = device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
    if (!audio)
        return;
    // The bus leaves the lists and nothing of the project keeps pointing at it.
    auto dropBus = [this](Bo_ns::IBlockObject* object) {
        // A bus without a provider or without a first audio ID is left as it is, including its
        // references.
        IAudioIDProvider* provider = FirstProviderOf(object);
        TAudioID* id = provider ? provider->GetAudioID(0) : nullptr;
        if (!id)
            return;
        // The audio ID identifies the bus in the lists, so the two list entries are taken out
        // first; the references that remain are removed last.
        SetSelectorListSource(id->GetValue(), 0, false);
        SetSelectorListSource(id->GetValue(), 1, false);
        provider->RemoveReferences();
    };
    if (TKRObjectVec* buses = audio->GetVector(TAudio::PgmBuses)) {
        for (quint32 i = 0; i < buses->Size(); ++i) {
            auto* object = dynamic_cast<IKRObject*>(buses->GetByIndex(i));
            auto* bus = dynamic_cast<ISumBus*>(object);
            // Buses with a type above 1 or with bus number 0 stay. For example, type 1 with number
            // 2 is dropped, while type 2 with number 2 and type 0 with number 0 are kept.
            if (!bus || !object || bus->GetBusType() > 1 || object->AsPropertyManager()->GetPropUInt32(QStringLiteral("BusNumber")) == 0)
                continue;
            dropBus(object->AsBO());
        }
    }
    // A clean-feed bus keeps no fader channel: its source becomes the schema's own provider.
    IKRProject* project = device->AsKRO() ? device->AsKRO()->GetProject() : nullptr;
    TGlobalIDProvider* global = project ? project->GetGlobalIDProvider() : nullptr;
    Bo_ns::IItemIDProvider* noChannel = global ? global->GetSchemaProvider(7) : nullptr;
    if (TKRObjectVec* feeds = audio->GetVector(TAudio::CleanFeeds)) {
        for (quint32 i = 0; i < feeds->Size(); ++i) {
            auto* object = dynamic_cast<IKRObject*>(feeds->GetByIndex(i));
            // The clean-feed bus with ID 0 keeps both its source and its list entries.
            if (!object || object->AsBO()->GetID() == 0)
                continue;
            // If the project offers no such provider, the source stays unchanged, but the bus
            // still leaves the lists.
            if (noChannel)
                object->AsPropertyManager()->SetPropUInt32(QStringLiteral("CFSource"), noChannel->GetID());
            dropBus(object->AsBO());
        }
    }
}

// The core 2963 meters its programme bus: level detector 2 listens to sum bus 2.
void TWizardData::LinkDetectorOfCore2963()
{
    // Bus and detector are both found by ID 2, not by position. Each step of the two chains
    // tolerates null, so one test before the linking is enough.
    IBaseDevice* device = GetWizardDevice();
    auto* audio = device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
    TKRObjectVec* buses = audio ? audio->GetVector(TAudio::PgmBuses) : nullptr;
    IKRObject* bus = buses ? buses->GetByID(2) : nullptr;
    ILogic* logic = device ? device->GetLogic() : nullptr;
    auto* detects = logic ? dynamic_cast<TKRObjectVec*>(logic->GetLevelDetects()) : nullptr;
    auto* detect = detects ? dynamic_cast<ILevelDetect*>(detects->GetByID(2)) : nullptr;
    auto* signal = bus ? dynamic_cast<ISignalProvidingObject*>(bus->AsBO()) : nullptr;
    if (!detect || !signal)
        return;
    // The two sides are linked separately: a bus with only a first audio ID feeds input 0 and
    // leaves input 1 as it was.
    if (TAudioID* left = signal->GetAudioID(0, 0))
        detect->SetMCSource(0, *left);
    if (TAudioID* right = signal->GetAudioID(0, 1))
        detect->SetMCSource(1, *right);
}

// ---- options ----------------------------------------------------------------------------------

bool TWizardData::GetOption(int parameter, PD& value)
{
    // A module option is on exactly when the pointer to its module is set, so no separate flag can
    // drift away from the hardware. A parameter without a case leaves the value untouched, and the
    // result is still true.
    switch (parameter) {
    case 1: value = PD(quint8(m_madiModule != nullptr)); break;
    case 2: value = PD(quint8(m_gigabitModule != nullptr)); break;
    case 14: value = PD(quint8(m_danteModule != nullptr)); break;
    case 18: value = PD(quint8(m_usbModule != nullptr)); break;
    case 20: value = PD(quint8(m_aes67Module != nullptr)); break;
    // The table's references are not owned: an undo writes the device's units back as new
    // objects, so a unit is read only while it lives (by its serial, not its address) and the
    // device still lists it.
    case 16: {
        IIOUnit* tft = m_tftUnit.Get();
        // The order of the test matters: the part type is read only after the unit has been
        // confirmed as live.
        value = PD(quint8(TWizardsConfigHelper::IsLiveUnit(GetWizardDevice(), tft) && tft->GetPartType() == 9436));
        break;
    }
    case 19: {
        IIOUnit* core = m_core.Get();
        // The option has no flag of its own; it reads as on when the core has a unit connected at
        // 500.
        value = PD(quint8(TWizardsConfigHelper::IsLiveUnit(GetWizardDevice(), core) &&
                          core->GetConnectedUnit(500) != nullptr));
        break;
    }
    default: break;
    }
    return true;
}

// Returns true only if a change was asked for and carried out, so false can also mean that the
// option already had the wanted state.
bool TWizardData::SetOption(int parameter, const PD& value)
{
    const bool on = quint32(value) != 0;
    auto toggle = [on](IIOUnit* present, bool (TWizardData::*change)(bool), TWizardData* self) {
        // Compares the wish with the presence of the module. On with a module present is true
        // against true, so nothing happens; on without a module calls the change function with
        // true, and off with a module calls it with false.
        return on != (present != nullptr) ? (self->*change)(on) : false;
    };
    switch (parameter) {
    case 1: return toggle(m_madiModule, &TWizardData::ChangeMADIOption, this);
    case 2: return toggle(m_gigabitModule, &TWizardData::ChangeGigabitOption, this);
    case 14: return toggle(m_danteModule, &TWizardData::ChangeDanteOption, this);
    case 18: return toggle(m_usbModule, &TWizardData::ChangeUSBOption, this);
    case 20: return toggle(m_aes67Module, &TWizardData::ChangeAES67Option, this);
    // The conditions are tested from left to right, so the view is not changed while the wizard is
    // busy or outside a desk mode.
    case 16: return !m_busy && IsDeskWizardMode(m_wizardMode) && ChangePCTFTView(on);
    case 19: return !m_busy && ChangeEmberOption(on);
    default: return false;
    }
}

// ---- boxes ------------------------------------------------------------------------------------

bool TWizardData::BoxTypeBefore(const QString& name, PD& value)
{
    // Returning true without any work lets the property take the value while the box stays as it
    // is. That way types can be stored while the wizard is busy or has no mode.
    if (m_busy || m_wizardMode == 0)
        return true;
    const quint32 n = GetBoxNumberOfProperty(name);
    if (n == 0)
        return true;
    const quint32 newType = GetIDOfValue(value);
    IIOUnit* box = GetMultiIOBox(n);
    // A missing box counts as type 0, so choosing 0 for an empty box is no change and the hardware
    // update is skipped.
    if (newType == (box ? box->GetPartType() : 0))
        return true;
    return UpdateMultiIOBox(n, newType, 0);
}

// Boxes open up one after another: box 2 needs a type in box 1, and box 3 needs one in box 2. In
// mode 7 with box 1 filled and box 2 empty, parameters 3 and 4 read true and 5 reads false. A set
// lowest bit in m_stateFlags makes them all read false.
bool TWizardData::GetBoxAvailable(int parameter, PD& value)
{
    bool result = false;
    if (m_wizardMode != 0 && (m_stateFlags & 1u) == 0) {
        switch (parameter) {
        case 3: result = m_wizardMode == 7; break;
        case 4: result = GetIDOfProperty(QStringLiteral("MultiIOModule_1_Type")) != 0; break;
        case 5: result = GetIDOfProperty(QStringLiteral("MultiIOModule_2_Type")) != 0; break;
        default: break;
        }
    }
    value = PD(quint8(result));
    return true;
}

// The text comes from the hardware database under a key made of wizard mode and box number. Mode 7
// with parameter 4 gives WizardType.WizMode7_ModIO_2_Port. Without a database the label is empty,
// and the result is true in either case.
bool TWizardData::GetBoxLabel(int parameter, PD& value)
{
    quint32 box = 0;
    switch (parameter) {
    case 3: box = 1; break;
    case 4: box = 2; break;
    case 5: box = 3; break;
    case 15: box = 4; break;
    default: break;
    }
    Hwinfo_ns::IHWInfoDB* db = GetWizardHWInfoDB();
    const QString key = QStringLiteral("WizardType.WizMode%1_ModIO_%2_Port").arg(m_wizardMode).arg(box);
    value = PD(db ? db->GetTextSetting(key) : QString());
    return true;
}

// ---- on-air switch and texts ------------------------------------------------------------------

namespace {

// The first audio ID of an output function; null when it has none.
TAudioID* FirstAudioID(IOutputFct* function)
{
    ISignalProvidingObject* signal = function ? function->AsSignalProviding() : nullptr;
    return signal ? signal->GetAudioID(0, 0) : nullptr;
}

} // namespace

// Finds the selector source list by position and fills in the audio IDs of both sides of the
// on-air switch. There is no list in modes 0, 3 and 7 or while busy. The left ID may already be
// filled when null is returned, so callers have to go by the returned list and not by the IDs.
ISelSourceList* TWizardData::OnAirSwitchList(quint32 list, TAudioID& left, TAudioID& right)
{
    if (m_busy || m_wizardMode == 0 || m_wizardMode == 3 || m_wizardMode == 7)
        return nullptr;
    IBaseDevice* device = GetWizardDevice();
    auto* audio = device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
    TKRObjectVec* lists = audio ? audio->GetVector(TAudio::SelSourceLists) : nullptr;
    auto* sourceList = lists ? dynamic_cast<ISelSourceList*>(lists->GetByIndex(list)) : nullptr;
    // Providers hand out their audio IDs in place: each is copied before the next is asked.
    TAudioID* first = FirstAudioID(GetOnAirSwitchLeft());
    if (!first)
        return nullptr;
    left = first->Detached();
    first = FirstAudioID(GetOnAirSwitchRight());
    if (!first)
        return nullptr;
    right = first->Detached();
    return sourceList;
}

// The flag is not stored: it is on when the list holds an entry with exactly this left and right
// pair. Without a list it reads as off, and the result is still true.
bool TWizardData::GetSelectorListFlag(quint32 list, PD& value)
{
    TAudioID left(0u, 0u);
    TAudioID right(0u, 0u);
    ISelSourceList* sourceList = OnAirSwitchList(list, left, right);
    value = PD(quint8(sourceList && sourceList->FindSourcePairEntry(left, right) != nullptr));
    return true;
}

// Adds or removes the entry for the on-air switch pair. Asking for the state the list already has
// succeeds without a change, so a repeated write adds no second entry.
bool TWizardData::SetSelectorListFlag(quint32 list, const PD& value)
{
    TAudioID left(0u, 0u);
    TAudioID right(0u, 0u);
    ISelSourceList* sourceList = OnAirSwitchList(list, left, right);
    TKRObjectVec* sources = sourceList ? sourceList->GetSources() : nullptr;
    if (!sources)
        return false;
    IKRObject* entry = sourceList->FindSourcePairEntry(left, right);
    if (quint32(value) != 0) {
        if (!entry) {
            auto* source = dynamic_cast<TSelSource*>(sources->InsertNew(BO_END_POS));
            if (!source)
                return false;
            // The IDs are brought up to date as soon as the new entry is in the list, because the
            // removal branch below finds its entry by ID.
            sources->RecalcIDs(0);
            source->GetSourceLeft().SetFromAudioID(left);
            source->GetSourceRight().SetFromAudioID(right);
            source->AsKRO()->GetLabelValue()->SetText(QStringLiteral("ONAIR SW"));
        }
    } else if (entry) {
        // The entry is looked up again by its ID, so that the object passed to Delete is one that
        // this vector itself holds.
        if (IKRObject* element = sources->GetByID(entry->AsBO()->GetID()))
            sources->Delete(element->AsBO());
    }
    return true;
}

// Copies the stored text into the label of the matching TFT control. If the control does not
// exist, the text is only kept in the property.
void TWizardData::OnAirTextChanged(bool onAir)
{
    if (m_busy || m_wizardMode == 0)
        return;
    const QString name = onAir ? QStringLiteral("TX_TFTOnAirText") : QStringLiteral("TX_TFTOffAirText");
    ITFTControl* element = onAir ? GetOnAirTextElement() : GetOffAirTextElement();
    PD text;
    if (element && GetPropertyValue(name, text))
        element->AsKRO()->AsPropertyManager()->SetPropertyValue(QStringLiteral("Label"), text);
}

// While busy or in mode 0 the new console type is stored and nothing else follows.
void TWizardData::ConsoleTypeChanged()
{
    if (m_busy || m_wizardMode == 0)
        return;
    ChangeMZType(GetIDOfProperty(QStringLiteral("ConsoleType")));
}

// ---- PPM and talk -----------------------------------------------------------------------------

void TWizardData::PPMSettingChanged(const QString& name)
{
    // The wizard mode is not tested here, so unlike the talk settings a PPM setting is also passed
    // on in mode 0.
    if (m_busy)
        return;
    IBaseDevice* device = GetWizardDevice();
    if (!device)
        return;
    const qint32 value = GetPropInt32(name, false);
    // The colour is narrowed to eight bits further down, where 256 would turn into 0. Values
    // outside 1 to 255 are therefore ignored and the controls keep their colour.
    if (name == QStringLiteral("PPM_ScaleColor") && (value < 1 || value > 255))
        return;
    const quint32 count = device->GetTFTViewCount();
    for (quint32 i = 0; i < count; ++i) {
        auto* view = dynamic_cast<ITFTView*>(device->GetTFTView(i));
        TKRObjectVec* controls = view ? view->GetControls() : nullptr;
        if (!controls)
            continue;
        for (quint32 c = 0; c < controls->Size(); ++c) {
            IBlockObject* object = controls->GetByIndex(c);
            auto* control = dynamic_cast<ITFTControl*>(object);
            // An entry that is not a usable control ends the whole walk, not just this view;
            // controls handled before it keep their new value.
            if (!object || !IBlockObject::IsBlockObject(object, "TWizardData::PPMSettingChanged") || !control)
                return;
            // Only controls of element type 4 take these settings; the others in the view are
            // skipped.
            if (control->GetElemType() != 4)
                continue;
            IQuorPropertyManager* props = control->AsKRO()->AsPropertyManager();
            if (name == QStringLiteral("PPM_ScaleColor")) {
                props->SetPropUInt8(QStringLiteral("__color.__color_idx"), quint8(value));
            } else if (name == QStringLiteral("PPM_Scale")) {
                props->SetPropInt32(QStringLiteral("scale"), value);
            } else if (name == QStringLiteral("PPM_ZeroOffset")) {
                props->SetPropInt32(QStringLiteral("ZeroOffset"), value);
                // The trace reads the value back from the control, so it shows what the control
                // holds and not merely what was sent.
                TraceFormat(0x2005, "Wiz::SetPPMZeroOffset - to %i.", props->GetPropInt32(QStringLiteral("ZeroOffset")));
            } else if (name == QStringLiteral("PPM_TopRange")) {
                props->SetPropInt32(QStringLiteral("toprange"), value);
                TraceFormat(0x2005, "Wiz::SetPPMTopRange - to %i.", props->GetPropInt32(QStringLiteral("toprange")));
            }
        }
    }
}

// The mixer with ID 0 has properties of the same names, so the name serves both for reading here
// and for writing there. Renaming one of these properties has to be done on both sides.
void TWizardData::TalkSettingChanged(const QString& name)
{
    if (m_busy || m_wizardMode == 0)
        return;
    IVirtualMixer* mixer = FirstMixer(GetWizardDevice());
    PD value;
    if (mixer && GetPropertyValue(name, value))
        WriteProperty(mixer->AsKRO(), name, value);
}

// ---- central module ---------------------------------------------------------------------------

IIOUnit* TWizardData::FindCentralModule()
{
    // The module is accepted only in modes 3 and 7, and only if the unit at the label has part
    // type 2304. While the wizard is busy the result is null, so reading and writing the mode both
    // fail then.
    if (m_busy || (m_wizardMode != 3 && m_wizardMode != 7))
        return nullptr;
    IIOUnit* unit = GetCoreUnitAtLabel(QStringLiteral("ModCentral"));
    return unit && unit->GetPartType() == 2304 ? unit : nullptr;
}

// Without a module the value is 0 and the result is false, so the caller can tell a missing module
// from a module in mode 0.
bool TWizardData::GetCentralModuleMode(PD& value)
{
    IIOUnit* module = FindCentralModule();
    if (!module) {
        value = PD(quint32(0));
        return false;
    }
    // The editors show the mode's item, so the value is the item, not its number.
    const quint32 mode = module->GetPartMode();
    IBaseDevice* device = GetWizardDevice();
    IKRProject* project = device && device->AsKRO() ? device->AsKRO()->GetProject() : nullptr;
    Bo_ns::IItemRegister* reg = project ? project->AsIR() : nullptr;
    Bo_ns::IItemIDProvider* item = reg ? reg->FindProviderByType(QStringLiteral("KR_WIZ_PLX_CUMODE"), mode) : nullptr;
    // If the register has no item for this mode, the bare number is returned instead. The setter
    // goes through GetIDOfValue to get back to a number.
    if (auto* object = dynamic_cast<Bo_ns::IQuorClass*>(item))
        value = PD(object);
    else
        value = PD(mode);
    return true;
}

bool TWizardData::SetCentralModuleMode(const PD& value)
{
    IIOUnit* module = FindCentralModule();
    if (!module)
        return false;
    const quint32 mode = GetIDOfValue(value);
    // The part type stays 2304 and only the mode differs. If the module does not accept it, the
    // steps below are skipped and the channels stay as they are.
    if (!module->SetPartType(2304, &mode, nullptr, nullptr))
        return false;
    // The fader modules are searched again before the channel assignment is updated, so the
    // assignment follows the module's new mode.
    FindFaderModules();
    TWizardChannels::UpdateChannelAssignment(GetWizardDevice());
    return true;
}

} // namespace Krd_ns
