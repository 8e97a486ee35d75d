#include "WizardData.h"

#include "Audio.h"
#include "AudioID.h"
#include "IBaseDevice.h"
#include "IEncoder.h"
#include "KRClasses.h"
#include "IIOUnit.h"
#include "ITFTControl.h"
#include "ISumBus.h"
#include "ITFTView.h"
#include "KRObjectVec.h"
#include "LogicFct.h"
#include "LogicID.h"
#include "OFCondition.h"
#include "OutputFct.h"
#include "SelSource.h"
#include "SelSourceList.h"
#include "SignalProvidingObject.h"

#include "BlockObject.h"
#include "IHWInfoDB.h"
#include "IQuorProperty.h"
#include "IItemIDProvider.h"
#include "ItemIDRefBase.h"
#include "ResourceValue.h"

#include <algorithm>

namespace Krd_ns {

using Bo_ns::IBlockObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;

namespace {

const QString kWizardType = QStringLiteral("WIZARDTYPE");
// A maximum the database does not define.
constexpr qint32 kUndefined = 0x7FFFFFFF;

quint32 Defined(qint32 value)
{
    return value == kUndefined || value < 0 ? 0u : quint32(value);
}

const TListObject* TermAt(const TObjectsList& list, int index)
{
    return index >= 0 && index < list.Size() ? &list[index] : nullptr;
}

// The objects of the device that terms name by path. Objects made since the device was named take
// their names first: the device is named before the first term that names an object. A pass that
// makes nothing between its terms names it once, not once per term (each naming registers every
// object of the device again).
class TTermResolver
{
public:
    explicit TTermResolver(IBaseDevice* device)
        : m_block(device ? dynamic_cast<Bo_ns::TBlockObject*>(device->AsKRO()->AsBO()) : nullptr)
    {
    }

    IBlockObject* operator()(const TListObject& term)
    {
        if (!m_block || term.Caption().isEmpty())
            return nullptr;
        if (!m_named) {
            m_block->SetUniqueName();
            m_path = m_block->GetUniqueNamePath();
            m_named = true;
        }
        return Bo_ns::GetBlockObjectByUniqueName(m_path + u'.' + term.Caption());
    }

private:
    Bo_ns::TBlockObject* m_block;
    bool m_named = false;
    QString m_path;
};

} // namespace

const QString& TWizardData::XMLClassName()
{
    static const QString name = QStringLiteral("WizardCfgObject");
    return name;
}

TWizardData::TWizardData(IBlockObject* parent) : TKRXMLObject(parent, 0, XMLClassName(), false, 0)
{
    m_setupFlags = quint8(2u << SetupPGMShift);
    m_options |= OptionAutoMoveIOMode;
    DefineProperties();
}

TWizardData::TWizardData(const TWizardData& other)
    : TKRXMLObject(const_cast<TWizardData&>(other).GetParent(), 0, XMLClassName(), false, 0), IWizardData()
{
    ResetUnitTable();
    DefineProperties();
    CopyFrom(other);
}

TWizardData::~TWizardData() = default;

// ---- unit table -------------------------------------------------------------------------------

void TWizardData::ResetUnitTable()
{
    m_wizardMode = 0;
    m_setupFlags = quint8(2u << SetupPGMShift);
    m_options |= OptionAutoMoveIOMode;
    m_core = m_tftUnit = m_centralModule = m_dspModule = m_deskUnit = m_danteUnit = nullptr;
    m_madiModule = m_gigabitModule = m_danteModule = m_aes67Module = m_usbModule = nullptr;
    m_faderModules.clear();
    m_multiIOBoxes.clear();
    m_consoleUnits.clear();
    m_powerModules.clear();
    m_frames.clear();
    m_interlinkPorts.clear();
    m_mainViews.Clear();
    m_coreTypeModes.Clear();
    AddDeviceWizType();
    m_cueSplitEncoder = nullptr;
    m_onAirText = m_offAirText = nullptr;
    m_onAirSwitchLeft = m_onAirSwitchRight = nullptr;
    m_objectsResolved = false;
}

void TWizardData::CopyFrom(const TWizardData& other)
{
    auto& source = const_cast<TWizardData&>(other);
    TObjectsList names;
    ListProperties(names, false, QString());
    TObjectsList listed;
    for (const TListObject& entry : names) {
        const QString name = entry.Caption();
        if (name != QStringLiteral("TX_TFTOnAirColor") && name != QStringLiteral("TX_TFTOffAirColor"))
            listed.Add(entry);
    }
    m_busy = true;
    try {
        m_core = source.m_core;
        CopyValuesFrom(source.GetPropertyManager(), listed, false);
        for (const QString& colour : {QStringLiteral("TX_TFTOnAirColor.__color_idx"),
                                      QStringLiteral("TX_TFTOffAirColor.__color_idx")}) {
            Bo_ns::TQuorPropertyData value;
            if (source.GetPropertyValue(colour, value))
                SetPropertyValue(colour, value);
        }
        m_tftUnit = source.m_tftUnit;
        m_centralModule = source.m_centralModule;
        m_danteUnit = source.m_danteUnit;
        m_dspModule = source.m_dspModule;
        m_deskUnit = source.m_deskUnit;
        m_consoleUnits = source.m_consoleUnits;
        m_powerModules = source.m_powerModules;
        m_faderModules = source.m_faderModules;
        m_multiIOBoxes = source.m_multiIOBoxes;
        m_frames = source.m_frames;
        m_madiModule = source.m_madiModule;
        m_gigabitModule = source.m_gigabitModule;
        m_danteModule = source.m_danteModule;
        m_aes67Module = source.m_aes67Module;
        m_usbModule = source.m_usbModule;
        m_interlinkPorts = source.m_interlinkPorts;
    } catch (...) {
        // A copy that failed part-way is still usable: it just is not busy.
        m_busy = false;
    }
}

// ---- device and database ----------------------------------------------------------------------

IBaseDevice* TWizardData::GetWizardDevice()
{
    return GetDevice();
}

Hwinfo_ns::IHWInfoDB* TWizardData::GetWizardHWInfoDB()
{
    return GetWizardDevice() ? GetHWInfoDB() : nullptr;
}

IWizardConfigHelper* TWizardData::GetConfigHelper()
{
    IBaseDevice* device = GetWizardDevice();
    return device ? device->GetWizardConfigHelper() : nullptr;
}

QString TWizardData::ModePrefix(quint32 mode) const
{
    return QStringLiteral("WizMode%1_").arg(mode == 0 ? quint32(m_wizardMode) : mode);
}

quint32 TWizardData::GetLabelPort(const QString& label, quint32 mode)
{
    Hwinfo_ns::IHWInfoDB* db = GetWizardHWInfoDB();
    return db ? Defined(db->GetPortConst(ModePrefix(mode) + label, kWizardType)) : 0;
}

quint32 TWizardData::GetLabelID(const QString& label, quint32 mode)
{
    Hwinfo_ns::IHWInfoDB* db = GetWizardHWInfoDB();
    return db ? Defined(db->GetIDConst(ModePrefix(mode) + label, kWizardType)) : 0;
}

quint32 TWizardData::GetLabelMax(const QString& label, quint32 mode)
{
    Hwinfo_ns::IHWInfoDB* db = GetWizardHWInfoDB();
    return db ? Defined(db->GetMaxNumberConst(ModePrefix(mode) + label, kWizardType)) : 0;
}

qint32 TWizardData::GetLabelDefine(const QString& label, quint32 mode)
{
    Hwinfo_ns::IHWInfoDB* db = GetWizardHWInfoDB();
    if (!db)
        return 0;
    const Hwinfo_ns::TResourceValue value = db->GetConstByName(ModePrefix(mode) + label);
    return value.Kind == Hwinfo_ns::TResourceValue::rvkDefine ? value.Value : 0;
}

int TWizardData::ListLabelTerms(const QString& label, TObjectsList* list, quint32 mode)
{
    return ListKey(ModePrefix(mode) + label, list);
}

int TWizardData::ListKey(const QString& key, TObjectsList* list)
{
    Hwinfo_ns::IHWInfoDB* db = GetWizardHWInfoDB();
    if (!db || !list)
        return 0;
    db->ListKeyTerms(key, list, nullptr);
    return list->Size();
}

IIOUnit* TWizardData::GetCoreUnitAtLabel(const QString& label)
{
    const quint32 port = GetLabelPort(label);
    return m_core && port ? m_core->GetConnectedUnit(port) : nullptr;
}

IBlockObject* TWizardData::ResolveTermObject(const TListObject& term)
{
    return TTermResolver(GetWizardDevice())(term);
}

// ---- wizard objects ---------------------------------------------------------------------------

void TWizardData::ResolveWizardObjects()
{
    if (m_objectsResolved)
        return;
    m_mainViews.Clear();
    ListKey(QStringLiteral("WIZARD_MAINVIEWS"), &m_mainViews);
    TObjectsList terms;
    // Nothing is made between the terms of this pass.
    TTermResolver resolve(GetWizardDevice());
    ListKey(QStringLiteral("WIZARD_POTENTIOMETER_CUESPLIT"), &terms);
    m_cueSplitEncoder = terms.Size() > 0 ? dynamic_cast<IEncoder*>(resolve(terms[0])) : nullptr;
    terms.Clear();
    ListKey(QStringLiteral("WIZARD_TXS_TFTVIEW_ELEMENTS"), &terms);
    if (terms.Size() >= 3) {
        IBaseDevice* device = GetWizardDevice();
        const quint32 count = device ? device->GetTFTViewCount() : 0;
        for (quint32 i = 0; i < count; ++i) {
            IBlockObject* object = device->GetTFTView(i);
            auto* view = dynamic_cast<ITFTView*>(object);
            if (!view || object->GetID() != quint32(terms[0].GetValue()))
                continue;
            m_onAirText = view->GetControl(quint32(terms[1].GetValue()));
            m_offAirText = view->GetControl(quint32(terms[2].GetValue()));
            break;
        }
    }
    m_objectsResolved = true;
    m_coreTypeModes.Clear();
    ListKey(QStringLiteral("WizMode_PTCoreTypeWizModes"), &m_coreTypeModes);
    terms.Clear();
    ListKey(QStringLiteral("WIZARD_ONAIRSWITCH_OF_SOURCE_LEFT"), &terms);
    m_onAirSwitchLeft = terms.Size() > 0 ? dynamic_cast<IOutputFct*>(resolve(terms[0])) : nullptr;
    terms.Clear();
    ListKey(QStringLiteral("WIZARD_ONAIRSWITCH_OF_SOURCE_RIGHT"), &terms);
    m_onAirSwitchRight = terms.Size() > 0 ? dynamic_cast<IOutputFct*>(resolve(terms[0])) : nullptr;
}

const TObjectsList& TWizardData::GetMainViews()
{
    ResolveWizardObjects();
    return m_mainViews;
}

IEncoder* TWizardData::GetCueSplitEncoder()
{
    ResolveWizardObjects();
    return m_cueSplitEncoder;
}

ITFTControl* TWizardData::GetOnAirTextElement()
{
    ResolveWizardObjects();
    return m_onAirText;
}

ITFTControl* TWizardData::GetOffAirTextElement()
{
    ResolveWizardObjects();
    return m_offAirText;
}

IOutputFct* TWizardData::GetOnAirSwitchLeft()
{
    ResolveWizardObjects();
    return m_onAirSwitchLeft;
}

IOutputFct* TWizardData::GetOnAirSwitchRight()
{
    ResolveWizardObjects();
    return m_onAirSwitchRight;
}

ITFTView* TWizardData::GetMainTFTView()
{
    ResolveWizardObjects();
    return MainViewOf(m_mainViews);
}

ITFTView* TWizardData::FindMainTFTView()
{
    TObjectsList mainViews;
    ListKey(QStringLiteral("WIZARD_MAINVIEWS"), &mainViews);
    return MainViewOf(mainViews);
}

ITFTView* TWizardData::MainViewOf(const TObjectsList& mainViews)
{
    if (mainViews.Size() == 0)
        return nullptr;
    IBaseDevice* device = GetWizardDevice();
    if (!device)
        return nullptr;
    const quint32 wanted = quint32(mainViews[0].GetValue());
    ITFTView* first = nullptr;
    const quint32 count = device->GetTFTViewCount();
    for (quint32 i = 0; i < count; ++i) {
        IBlockObject* object = device->GetTFTView(i);
        auto* view = dynamic_cast<ITFTView*>(object);
        if (!view)
            continue;
        if (object->GetID() == wanted)
            return view;
        if (!first)
            first = view;
    }
    return first;
}

ITFTControl* TWizardData::GetMainTFTControl()
{
    ITFTView* view = GetMainTFTView();
    return view ? view->GetControl(0) : nullptr;
}

ITFTControl* TWizardData::GetPPMControl()
{
    ITFTView* view = GetMainTFTView();
    TKRObjectVec* controls = view ? view->GetControls() : nullptr;
    if (!controls)
        return nullptr;
    for (quint32 i = 0; i < controls->Size(); ++i) {
        auto* control = dynamic_cast<ITFTControl*>(controls->GetByIndex(i));
        if (control && control->GetElemType() == 4)
            return control;
    }
    return nullptr;
}

void TWizardData::UpdateHiddenSets()
{
    m_hiddenAudio.clear();
    m_hiddenLogic.clear();
    TObjectsList terms;
    ListKey(QStringLiteral("WizMode%1_HiddenAudio").arg(m_wizardMode), &terms);
    for (const TListObject& term : terms)
        m_hiddenAudio.insert(quint32(term.GetValue()) & ~0xC00000u);
    terms.Clear();
    ListKey(QStringLiteral("WizMode%1_HiddenLogic").arg(m_wizardMode), &terms);
    for (const TListObject& term : terms)
        m_hiddenLogic.insert(quint32(term.GetValue()));
}

bool TWizardData::IsHiddenAudio(quint32 audioID)
{
    return m_hiddenAudio.count(audioID & ~0xC00000u) != 0;
}

bool TWizardData::IsHiddenLogic(quint32 logicID)
{
    return m_hiddenLogic.count(logicID) != 0;
}

// ---- key binding ------------------------------------------------------------------------------

namespace {

TLogicID* LogicOf(IKRObject* object, const QString& name)
{
    return object ? dynamic_cast<TLogicID*>(object->AsPropertyManager()->GetPropObject(name)) : nullptr;
}

TLogicID* InputOf(ILogicFct* function, qint32 number)
{
    TLogicIDVector* inputs = function ? function->GetSources() : nullptr;
    if (!inputs || number < 0 || quint32(number) >= inputs->Size())
        return nullptr;
    return dynamic_cast<TLogicID*>(inputs->GetValueAt(quint32(number)));
}

} // namespace

const TLogicID& TWizardData::GetLogicIDByKey(const QString& key)
{
    TObjectsList terms;
    if (ListKey(key, &terms) == 0)
        return *EmptyLogicID()->AsLogicID();
    IBlockObject* object = ResolveTermObject(terms[0]);
    if (dynamic_cast<IOFCondition*>(object)) {
        if (TLogicID* id = LogicOf(dynamic_cast<IKRObject*>(object), QStringLiteral("Condition")))
            return *id;
    } else if (auto* function = dynamic_cast<ILogicFct*>(object)) {
        const TListObject* number = TermAt(terms, 1);
        if (number)
            if (const TLogicID* input = InputOf(function, number->GetValue()))
                return *input;
    }
    return *EmptyLogicID()->AsLogicID();
}

const TAudioID& TWizardData::GetAudioIDByKey(const QString& key)
{
    TObjectsList terms;
    if (ListKey(key, &terms) == 0)
        return *EmptyAudioID();
    IBlockObject* object = ResolveTermObject(terms[0]);
    if (dynamic_cast<IOFCondition*>(object))
        if (auto* id = dynamic_cast<TAudioID*>(
                dynamic_cast<IKRObject*>(object)->AsPropertyManager()->GetPropObject(QStringLiteral("Source1"))))
            return *id;
    return *EmptyAudioID();
}

bool TWizardData::SetAudioIDByKey(const QString& key, const TAudioID& id)
{
    TObjectsList terms;
    if (ListKey(key, &terms) == 0)
        return false;
    IBlockObject* object = ResolveTermObject(terms[0]);
    if (!dynamic_cast<IOFCondition*>(object))
        return false;
    return SetPropertyToID(dynamic_cast<IKRObject*>(object), QStringLiteral("Source1"), id);
}

bool TWizardData::SetLogicIDByKey(const QString& key, const TLogicID& id)
{
    TObjectsList terms;
    ListKey(key, &terms);
    bool set = false;
    for (int i = 0; i < terms.Size(); ++i) {
        IBlockObject* object = ResolveTermObject(terms[i]);
        if (dynamic_cast<IOFCondition*>(object)) {
            if (TLogicID* condition = LogicOf(dynamic_cast<IKRObject*>(object), QStringLiteral("Condition"))) {
                condition->SetValue(id.GetValue());
                set = true;
            }
        } else if (auto* function = dynamic_cast<ILogicFct*>(object)) {
            const TListObject* number = TermAt(terms, i + 1);
            if (number) {
                if (TLogicID* input = InputOf(function, number->GetValue())) {
                    input->SetValue(id.GetValue());
                    set = true;
                }
                ++i;
            }
        }
    }
    return set;
}

quint32 TWizardData::ResolveTermLogicID(const TListObject& term)
{
    IBlockObject* object = ResolveTermObject(term);
    if (dynamic_cast<IOFCondition*>(object)) {
        TLogicID* condition = LogicOf(dynamic_cast<IKRObject*>(object), QStringLiteral("Condition"));
        return condition ? condition->GetValue() : 0;
    }
    IBaseDevice* device = GetWizardDevice();
    const quint32 deviceID = device ? device->AsKRO()->AsBO()->GetID() : 0;
    return (deviceID << 24) | (quint32(term.GetValue()) & 0xFFFFFFu);
}

bool TWizardData::IsKeyBound(const QString& key)
{
    TObjectsList terms;
    if (ListKey(key, &terms) == 0)
        return false;
    IBlockObject* object = ResolveTermObject(terms[0]);
    quint32 present = 0;
    quint32 wanted = 0;
    if (dynamic_cast<IOFCondition*>(object)) {
        TLogicID* condition = LogicOf(dynamic_cast<IKRObject*>(object), QStringLiteral("Condition"));
        const TListObject* value = TermAt(terms, 1);
        if (!condition || !value)
            return false;
        present = condition->GetValue();
        wanted = ResolveTermLogicID(*value);
    } else if (auto* function = dynamic_cast<ILogicFct*>(object)) {
        const TListObject* number = TermAt(terms, 1);
        const TListObject* value = TermAt(terms, 2);
        TLogicID* input = number ? InputOf(function, number->GetValue()) : nullptr;
        if (!input || !value)
            return false;
        present = input->GetValue();
        wanted = ResolveTermLogicID(*value);
    } else {
        return false;
    }
    return present == wanted && present != 0;
}

bool TWizardData::BindKey(const QString& key, bool on)
{
    TObjectsList terms;
    ListKey(key, &terms);
    bool result = false;
    for (int i = 0; i < terms.Size(); ++i) {
        IBlockObject* object = ResolveTermObject(terms[i]);
        if (dynamic_cast<IOFCondition*>(object) && TermAt(terms, i + 1)) {
            if (TLogicID* condition = LogicOf(dynamic_cast<IKRObject*>(object), QStringLiteral("Condition"))) {
                condition->SetValue(on ? ResolveTermLogicID(terms[i + 1]) : 0);
                result = true;
            } else {
                result = false;
            }
            i += 1;
        } else if (auto* function = dynamic_cast<ILogicFct*>(object); function && TermAt(terms, i + 2)) {
            if (TLogicID* input = InputOf(function, terms[i + 1].GetValue())) {
                input->SetValue(on ? ResolveTermLogicID(terms[i + 2]) : 0);
                result = true;
            } else {
                result = false;
            }
            i += 2;
        }
    }
    return result;
}

// ---- properties of other objects --------------------------------------------------------------

bool TWizardData::LinkSelectorSourcePair(ISumBus* bus, int on)
{
    if (!bus)
        return false;
    if (on == 0) {
        bus->SetBusFormat(0);
    } else if (on == 1) {
        IKRObject* busObject = bus->AsSumBusKRO();
        IBlockObject* busBlock = busObject ? busObject->AsBO() : dynamic_cast<IBlockObject*>(bus);
        auto* signal = dynamic_cast<ISignalProvidingObject*>(busBlock);
        // The provider hands out its audio IDs in place: each is copied before the next is asked.
        TAudioID* channel = signal ? signal->GetAudioID(0, 0) : nullptr;
        const TAudioID left = channel ? channel->Detached() : TAudioID(0u, 0u);
        IKRObject* source = nullptr;
        IBaseDevice* device = GetWizardDevice();
        auto* audio = device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
        TKRObjectVec* lists = audio ? audio->GetVector(TAudio::SelSourceLists) : nullptr;
        for (quint32 i = 0; channel && lists && i < lists->Size() && !source; ++i) {
            IBlockObject* object = lists->GetByIndex(i);
            auto* list = dynamic_cast<ISelSourceList*>(object);
            if (list && IBlockObject::IsBlockObject(object, "TWizardData::LinkSelectorSourcePair"))
                source = list->FindSourceEntry(left);
        }
        bus->SetBusFormat(1);
        // The format change may build the bus's channels anew: its right channel is read after it.
        TAudioID* right = signal ? signal->GetAudioID(0, 1) : nullptr;
        if (auto* entry = dynamic_cast<TSelSource*>(source); entry && right)
            entry->GetSourceRight().SetFromAudioID(*right);
    }
    return true;
}

bool TWizardData::SetPropertyToID(IKRObject* object, const QString& name, const TAudioID& id)
{
    if (!object)
        return false;
    object->AsPropertyManager()->SetPropUInt32(name, id.GetValue());
    return true;
}

bool TWizardData::SetPropertyInt(IKRObject* object, const QString& name, qint32 value)
{
    if (!object)
        return false;
    object->AsPropertyManager()->SetPropInt32(name, value);
    return true;
}

bool TWizardData::SetPropertyObject(IKRObject* object, const QString& name, IBlockObject* value)
{
    if (!object)
        return false;
    object->AsPropertyManager()->SetPropObject(name, dynamic_cast<Bo_ns::IQuorClass*>(value));
    return true;
}

bool TWizardData::SetSelectorListSource(quint32 audioID, quint32 listNumber, bool add)
{
    if (audioID == 0)
        return false;
    IBaseDevice* device = GetWizardDevice();
    auto* audio = device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
    if (audio) {
        // Known by its provider, so that a stereo signal's entry takes its right channel too and is
        // found again by the signal it was made for.
        const TAudioID id(device->AsKRO()->GetProject(), audioID);
        if (add)
            audio->AddAudioIDToSelectorSourceList(id, listNumber);
        else
            audio->RemoveAudioIDFromSelectorSourceList(id, listNumber);
    }
    return true;
}

// ---- layout queries ---------------------------------------------------------------------------

bool TWizardData::IsWizardPartType(quint32 partType)
{
    for (const QString& name :
         {QStringLiteral("FaderType"), QStringLiteral("MultiIOModule_1_Type"), QStringLiteral("MultiIOModule_2_Type"),
          QStringLiteral("MultiIOModule_3_Type"), QStringLiteral("TFTPort_MultiIOMod_Type")})
        if (GetPropUInt32(name) == partType)
            return true;
    return (m_core && m_core->GetPartType() == partType) ||
           (m_centralModule && m_centralModule->GetPartType() == partType);
}

quint32 TWizardData::GetModeOfCoreType(quint32 partType)
{
    ResolveWizardObjects();
    for (const TListObject& term : m_coreTypeModes)
        if (quint32(term.GetValue()) == partType)
            return term.GetData();
    return 0;
}

bool TWizardData::IsDeskWizardMode(quint32 mode)
{
    return mode == 1 || mode == 2 || mode == 4 || mode == 5;
}

quint32 TWizardData::GetDefaultTFTType()
{
    TObjectsList terms;
    ListKey(QStringLiteral("WizMode%1_TFT_DEFAULT").arg(m_wizardMode), &terms);
    return terms.Size() > 0 ? quint32(terms[0].GetValue()) : 0;
}

quint32 TWizardData::GetMaxMultiIOBoxes(quint32 mode)
{
    Hwinfo_ns::IHWInfoDB* db = GetWizardHWInfoDB();
    if (!db)
        return 0;
    const Hwinfo_ns::TResourceValue value =
        db->GetConstByName(kWizardType + u'.' + ModePrefix(mode) + QStringLiteral("ModIO_MAXNUMBER"));
    return value.Kind == Hwinfo_ns::TResourceValue::rvkDefine ? Defined(value.Value) : 0;
}

quint32 TWizardData::GetMultiIOBoxCount()
{
    quint32 count = 0;
    for (IIOUnit* box : m_multiIOBoxes)
        count += box ? 1 : 0;
    return count;
}

quint32 TWizardData::GetMaxFaderModules(quint32 mode)
{
    return GetLabelMax(QStringLiteral("ModFader"), mode);
}

bool TWizardData::IsLastFaderPortUsedByBox()
{
    const quint32 port = GetFaderModulePortID(GetMaxFaderModules(0));
    IIOUnit* unit = m_core && port ? m_core->GetConnectedUnit(port) : nullptr;
    return unit && GetBoxNumberOfUnit(unit) != 0;
}

bool TWizardData::IsCore2935()
{
    return GetIDOfProperty(QStringLiteral("DSPControllerType")) == 2935;
}

bool TWizardData::HasNoTFTPortBox()
{
    return GetIDOfProperty(QStringLiteral("TFTPort_MultiIOMod_Type")) == 0;
}

bool TWizardData::IsCore2935Or2944()
{
    const quint32 type = GetIDOfProperty(QStringLiteral("DSPControllerType"));
    return type == 2935 || type == 2944;
}

bool TWizardData::IsFaderModule(IIOUnit* unit)
{
    return unit && std::find(m_faderModules.begin(), m_faderModules.end(), unit) != m_faderModules.end();
}

quint32 TWizardData::GetBoxPortID(quint32 n, bool internal, quint32 mode)
{
    const QString label = internal ? QStringLiteral("ModIO_Intern_%1").arg(n) : QStringLiteral("ModIO_%1").arg(n);
    return GetLabelPort(label, mode);
}

quint32 TWizardData::ClearTFTPortBoxType()
{
    SetPropUInt32(QStringLiteral("TFTPort_MultiIOMod_Type"), 0);
    return 0;
}

quint32 TWizardData::GetFaderModulePortID(quint32 n)
{
    return GetLabelPort(QStringLiteral("ModFader_%1").arg(n));
}

IIOUnit* TWizardData::GetMultiIOBox(quint32 n)
{
    return n >= 1 && n <= m_multiIOBoxes.size() ? m_multiIOBoxes[n - 1] : nullptr;
}

quint32 TWizardData::GetBoxNumberOfUnit(IIOUnit* unit)
{
    if (!unit)
        return 0;
    for (size_t i = 0; i < m_multiIOBoxes.size(); ++i)
        if (m_multiIOBoxes[i] == unit)
            return quint32(i + 1);
    return 0;
}

quint32 TWizardData::GetBoxNumberOfProperty(const QString& name)
{
    for (quint32 n = 1; n <= 3; ++n)
        if (name == QStringLiteral("MultiIOModule_%1_Type").arg(n))
            return n;
    if (name != QStringLiteral("TFTPort_MultiIOMod_Type") || !GetWizardHWInfoDB())
        return 0;
    if (IIOUnit* unit = GetCoreUnitAtLabel(QStringLiteral("TFT")))
        return GetBoxNumberOfUnit(unit);
    return GetMaxMultiIOBoxes(0);
}

QString TWizardData::GetBoxPropertyName(quint32 n, quint32 mode)
{
    if (n != 0 && n == GetMaxMultiIOBoxes(mode) && IsCore2935Or2944())
        return QStringLiteral("TFTPort_MultiIOMod_Type");
    if (n >= 1 && n <= 3)
        return QStringLiteral("MultiIOModule_%1_Type").arg(n);
    return QStringLiteral("<Its NOT a multiIO-unit number>");
}

quint32 TWizardData::GetFirstFreeBoxNumber()
{
    if (!m_core)
        return 0;
    const quint32 max = GetMaxMultiIOBoxes(0);
    for (quint32 n = 1; n <= max; ++n) {
        const quint32 port = GetBoxPortID(n, false, 0);
        if (port && !m_core->GetConnectedUnit(port))
            return n;
    }
    return 0;
}

bool TWizardData::SetStateFlag(quint32 mask, bool on)
{
    const bool anySet = (m_stateFlags & mask) != 0;
    if (on && !anySet) {
        m_stateFlags |= mask;
        return true;
    }
    if (!on && anySet) {
        m_stateFlags &= ~mask;
        return true;
    }
    return false;
}

quint32 TWizardData::GetIDOfValue(const Bo_ns::TQuorPropertyData& value)
{
    if (value.GetType() == Bo_ns::TQuorPropertyData::VT_USERDEFINED ||
        value.GetType() == Bo_ns::TQuorPropertyData::VT_PTR) {
        Bo_ns::IQuorClass* object = value.GetObject();
        if (auto* provider = dynamic_cast<Bo_ns::IItemIDProvider*>(object))
            return provider->GetID();
        if (auto* reference = dynamic_cast<Bo_ns::TItemIDRefBase*>(object))
            return reference->GetID();
        return 0;
    }
    return Bo_ns::TQuorPropertyData::IsIntegralType(value.GetType()) ? quint32(value) : 0;
}

quint32 TWizardData::GetIDOfProperty(const QString& name)
{
    Bo_ns::TQuorPropertyData value;
    return GetPropertyValue(name, value) ? GetIDOfValue(value) : 0;
}

bool TWizardData::IsColorIndexProperty(Bo_ns::IQuorProperty* property)
{
    if (m_busy || m_wizardMode == 0 || !property)
        return false;
    return property->GetName() == QStringLiteral("__color_idx");
}

void TWizardData::OnPropertyChanged(Bo_ns::IQuorProperty* property, int phase)
{
    // A colour hands on the change once it is made (phase 2): the changed colour is there to read.
    if (phase == 2)
        OnColorIndexChanged(property, 1);
}

void TWizardData::OnColorIndexChanged(Bo_ns::IQuorProperty* property, int how)
{
    if (how != 1 || !property || property->GetName() != QStringLiteral("__color_idx"))
        return;
    const quint8 onAir = GetPropUInt8(QStringLiteral("TX_TFTOnAirColor.__color_idx"), false);
    const quint8 offAir = GetPropUInt8(QStringLiteral("TX_TFTOffAirColor.__color_idx"), false);
    if (ITFTControl* element = GetOnAirTextElement())
        element->AsKRO()->AsPropertyManager()->SetPropUInt8(QStringLiteral("__color.__color_idx"), onAir);
    if (ITFTControl* element = GetOffAirTextElement())
        element->AsKRO()->AsPropertyManager()->SetPropUInt8(QStringLiteral("__color.__color_idx"), offAir);
}

} // namespace Krd_ns
