/*
 * Runs one device of a project: its number and name, its audio address ranges, its stored values
 * and the fitting of its units to the hardware. A new device passes through InitNew, a read one
 * through UpgradeLoadedData and then OnAfterIO, which rebuilds what is derived from the data and
 * queues steps for the end of the project's loading. A change of number is carried into every
 * registered reference in two stages, before and after the change. Fitting is governed by one
 * shared state: 0 needed, 2 running, 3 failed, 4 fitted; only 0 lets a new run start.
 */
#include "BaseDevice.h"
#include "FittingDemands.h"
#include "ConsoleNet.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "DSPFrame.h"
#include "ExtraData.h"
#include "GlobalData.h"
#include "IDeviceLinks.h"
#include "IDSchemes.h"
#include "IFaderCh.h"
#include "IKRChannel.h"
#include "ILogic.h"
#include "ITFTScheme.h"
#include "ILogicProviderID.h"
#include "IPotProviderID.h"
#include "IIOConfig.h"
#include "IOUnit.h"
#include "IOUnitNetwork.h"
#include "UnitItemIdent.h"
#include "KRObjectVec.h"
#include "PotID.h"
#include "ThirdPartyUnit.h"
#include "WizardData.h"
#include "WizardsConfigHelper.h"

#include "AudioID.h"
#include "AudioIDProvider.h"
#include "IKRProject.h"

#include "HWConfigConnect.h"
#include "IHWFitter.h"
#include "IHWInfoDB.h"
#include "IHWInterface.h"
#include "ListObject.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

#include "IItemIDProvider.h"
#include "ItemIDProvider.h"
#include "IItemRegister.h"
#include "IUndoManager.h"
#include "OPMHub.h"
#include "TBAutoLock.h"
#include "TQuorInfoFormatter.h"

#include <QCollator>

#include <algorithm>
#include <deque>
#include <map>
#include <set>

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID* TBaseDevice::ClassID()
{
    // {BE6FD6C4-3EB1-4EEE-829F-16B93654DBAB}
    static const TQuorClassID id{0xBE6FD6C4, 0x3EB1, 0x4EEE, 0x82, 0x9F, 0x16, 0xB9, 0x36, 0x54, 0xDB, 0xAB};
    return &id;
}

IQuorClass* TBaseDevice::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new TBaseDevice(parent);
}

// The kind is not stored in the device but follows from the ID of the list that holds it.
// KindStandard and KindRouter are not answered here; an unlisted ID gives KindNone.
quint8 TBaseDevice::KindOfList(quint32 listID)
{
    switch (listID) {
    case ListConsoleDummies:
    case ListRouterDummies:
        return KindUnsupported;
    case ListThirdParty:
        return KindThirdParty;
    case ListNetDevices:
        return KindNetwork;
    case ListCloneDevices:
        return KindClone;
    default:
        return KindNone;
    }
}

TBaseDevice::TBaseDevice(IBlockObject* parent)
    : TAllocProvider(parent, 0, false, 2),
      m_projectID(static_cast<IBlockObject*>(this), 4, QString(), vsoFixedSize)
{
    IKRProject* project = GetProject();
    TRegisteredValues* logicIDs = project ? project->GetRegisteredValues(1) : nullptr;
    IBlockObject* self = this;
    // The four logic IDs must exist before DeclareProperties runs, because the properties take
    // plain pointers to them. Without a project they are made with a null registry.
    m_prepWithFaderLogic =
        std::make_unique<TLogicID>(self, logicIDs, QStringLiteral("Prepare With Fader Logic"), 0);
    m_esam2OffLogic = std::make_unique<TLogicID>(self, logicIDs, QStringLiteral("ESAM2 Off Logic"), 0);
    m_masterALogic = std::make_unique<TLogicID>(self, logicIDs, QStringLiteral("MasterA Logic"), 0);
    m_masterBLogic = std::make_unique<TLogicID>(self, logicIDs, QStringLiteral("MasterB Logic"), 0);
    SetClassInfo(ClassID(), TQuorVarParam());
    DeclareProperties();
    SetElemName(u"BaseDev");
    SetLargeBlock();
    GetLabelValue()->SetText(QStringLiteral("Device"));
    // The whole 15-bit address space, one root per direction, as ranges of their own kind 0.
    const TAudioIDCreationInfo inputs(0, AF_7_1, 0x7FFF, false), outputs(0, AF_7_1, 0x7FFF, true);
    m_rootInputs = std::make_unique<TAudioIDProvider>(this, &inputs, 64);
    m_rootOutputs = std::make_unique<TAudioIDProvider>(this, &outputs, 65);
    m_frame = std::make_unique<TDSPFrame>(this, FrameID);
    m_dspChannels = std::make_unique<TDSPChannelList>(this, DSPChannelsID, u"DSPChannel", 0);
    m_consoles = std::make_unique<TConsoleNets>(this, ConsolesID);
    m_encoderBusNames = std::make_unique<TEncoderBusNames>(this, EncoderBusNamesID, u"EncBusName", 0);
    m_thirdPartyUnits = std::make_unique<TKRObjectVec>(&TThirdPartyUnit::ClassID, this, ThirdPartyUnitsID,
                                                       u"ThirdPartyUnit", 0);
    // Every device of the project is found in its list of all devices, which owns none of them.
    auto* all = project ? dynamic_cast<TBOBaseVector*>(project->GetAllDevices()) : nullptr;
    // A device whose parent is that very list is not inserted here. m_allDevices is set only
    // together with the insertion, and the destructor goes by it when it takes the device out
    // again.
    if (all && static_cast<IBlockObject*>(all) != parent) {
        all->InsertElem(quint32(-1), this, false);
        m_allDevices = all;
    }
    // Numbers are unique across all the project's device lists, so the list of all devices is the ID space.
    IBOBaseVector* numbering = project ? project->GetAllDevices() : nullptr;
    m_itemID = std::make_unique<TItemIDProvider>(this, nullptr, project ? project->AsIR() : nullptr,
                                                 FindIDSchema(6, QStringLiteral("Device")),
                                                 numbering ? numbering->GetIDSpace() : nullptr);
}

void TBaseDevice::DeclareProperties()
{
    // Phase 1 comes before the new value is stored and may still replace it; phase 2 comes after
    // and can only react.
    tacc nameAccess(
        [this](IQuorProperty*, const TQuorPropertyData& a, const TQuorPropertyData& b, int phase) {
            if (phase == 1)
                OnNameChanging(a, b);
        },
        [this](IQuorProperty*, const TQuorPropertyData& a, const TQuorPropertyData& b, int phase) {
            if (phase == 2)
                OnNameChanged(a, b);
        });
    const ttyp stringType(&TBVarString2::ClassID, TQuorVarParam());
    const ttyp logicType(&TLogicID::ClassID, TQuorVarParam());
    // Direct access with an action after every change.
    const auto afterChange = [this](void (TBaseDevice::*action)()) {
        // The action is captured by value, because the access object is used long after this
        // helper's own parameter has gone.
        return tacc(TPropEventFn(), [this, action](IQuorProperty*, const TQuorPropertyData&,
                                                   const TQuorPropertyData&, int phase) {
            if (phase == 2)
                (this->*action)();
        });
    };
    // The numbers after a field's address are its first bit and its width. In m_options, bits 0 to
    // 2 are WizMode, 3 and 4 WizType, 5 and 6 ConsoleType, and bit 7 is LLRRSingleChannelMode: the
    // value 0x2B reads as WizMode 3, WizType 1, ConsoleType 1. The whole byte is stored as one
    // value, so moving a bit here changes the meaning of existing data.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Name"), stringType, tstor(static_cast<IQuorClass*>(GetLabelValue())), nameAccess,
         tpresDefault()},
        {QStringLiteral("ProjectID"), stringType, tstor(static_cast<IQuorClass*>(&m_projectID)), taccDirect(),
         tpresDefault()},
        {QStringLiteral("LastChange"), ttypUInt32(), tstor(&m_lastChange, 0, 32), taccDirect(),
         tpresDefault()},
        {QStringLiteral("WizMode"), ttypUInt8(), tstor(&m_options, 0, 3), taccDirect(), tpresDefault()},
        {QStringLiteral("WizType"), ttypUInt8(), tstor(&m_options, 3, 2), taccDirect(), tpresDefault()},
        {QStringLiteral("ConsoleType"), ttypUInt8(), tstor(&m_options, 5, 2), taccDirect(), tpresDefault()},
        {QStringLiteral("LLRRSingleChannelMode"), ttypBool(), tstor(&m_options, 7, 1), taccDirect(),
         tpresDefault()},
        {QStringLiteral("SendLogicControl"), ttypBool(), tstor(&m_options2, 0, 1), taccDirect(),
         tpresDefault()},
        {QStringLiteral("RBRedundancy"), ttypBool(), tstor(&m_options2, 1, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("InputMeterTimeAttack"), ttypUInt8(), tstor(&m_options2, 16, 8), taccDirect(),
         tpresDefault()},
        {QStringLiteral("InputMeterTimeRelease"), ttypUInt8(), tstor(&m_options2, 24, 8), taccDirect(),
         tpresDefault()},
        {QStringLiteral("Crossfade"), ttypBool(), tstor(&m_loadSetupOptions, 7, 1), taccDirect(),
         tpresDefault()},
        {QStringLiteral("WizardsConfigVersion"), ttypUInt32(), tstor(&m_wizardsConfigVersion, 0, 32),
         taccDirect(), tpresDefault()},
        {QStringLiteral("LevelDigt"), ttypInt8(), tstor(reinterpret_cast<quint8*>(&m_levelDigt), 0, 8),
         afterChange(&TBaseDevice::OnLevelDigtChanged), tpresDefault()},
        {QStringLiteral("LevelAnlg"), ttypInt8(), tstor(reinterpret_cast<quint8*>(&m_levelAnlg), 0, 8),
         afterChange(&TBaseDevice::OnLevelAnlgChanged), tpresDefault()},
        {QStringLiteral("LevelR128"), ttypInt8(), tstor(reinterpret_cast<quint8*>(&m_levelR128), 0, 8),
         afterChange(&TBaseDevice::OnLevelR128Changed), tpresDefault()},
        {QStringLiteral("PrepWithFaderLogicID"), logicType,
         tstor(static_cast<IQuorClass*>(m_prepWithFaderLogic.get())), taccDirect(), tpresDefault()},
        {QStringLiteral("ESAM2OffLogicID"), logicType, tstor(static_cast<IQuorClass*>(m_esam2OffLogic.get())),
         taccDirect(), tpresDefault()},
        {QStringLiteral("MasterALogicID"), logicType, tstor(static_cast<IQuorClass*>(m_masterALogic.get())),
         taccDirect(), tpresDefault()},
        {QStringLiteral("MasterBLogicID"), logicType, tstor(static_cast<IQuorClass*>(m_masterBLogic.get())),
         taccDirect(), tpresDefault()},
        {QStringLiteral("SerialProtoType"), ttypUInt8(), tstor(&m_serialProtoType, 0, 8), taccDirect(),
         tpresDefault()},
        {QStringLiteral("DraftDevice"), ttypUInt32(), tstor(&m_draftDevice, 0, 32), taccDirect(),
         tpresDefault()},
        {QStringLiteral("LoadableTo"), stringType, tstor(static_cast<IQuorClass*>(&m_loadableTo)), taccDirect(),
         tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

TBaseDevice::~TBaseDevice()
{
    // The order of the next steps is explicit instead of being left to the members' declaration
    // order: guided set-up first, then the number, then the entry in the project's list, and the
    // fitter while the database can still be reached through the device.
    m_wizardHelper.reset();
    m_wizardData.reset();
    m_itemID.reset();
    if (m_allDevices)
        m_allDevices->Remove(this);
    DelFitter();
    // The units give their ranges back while the device's ranges still exist.
    m_thirdPartyUnits.reset();
    // Providers that outlive the device (in objects not yet torn down) must not reach back.
    const std::vector<IAudioIDProvider*> providers = m_audioProviders;
    // The walk uses a copy, so a provider that leaves m_audioProviders during the call does not
    // disturb it.
    for (IAudioIDProvider* provider : providers)
        provider->ForgetDevice();
    m_audioProviders.clear();
}

quint8 TBaseDevice::GetDeviceKind()
{
    // A device outside any list has no kind.
    IBlockObject* list = GetParent();
    return list ? KindOfList(list->GetID()) : quint8(KindNone);
}

bool TBaseDevice::IsConfigurableKind()
{
    const quint8 kind = GetDeviceKind();
    return kind == KindStandard || kind == KindRouter || kind == KindNetwork;
}

QString TBaseDevice::GetDeviceTypeName()
{
    switch (GetDeviceKind()) {
    case KindStandard:
        return QStringLiteral("61/KX5710D");
    case KindThirdParty:
        return QStringLiteral("Third Party Device");
    case KindNetwork: {
        // The guided set-up mode decides before the master unit's type does. The type ranges below
        // include both ends, so 2926 and 2944 both belong to the first; a device without a master
        // unit has type 0 and gets the general name.
        if (GetWizMode() == 3 || GetWizMode() == 7)
            return QStringLiteral("Plemora");
        const quint32 type = GetMasterUnitType();
        if (type >= 2926 && type <= 2944)
            return QStringLiteral("61/PT");
        if (type >= 8600 && type <= 8620)
            return QStringLiteral("61/NH");
        if (type >= 8640 && type <= 8642)
            return QStringLiteral("61/RB");
        return QStringLiteral("Series 61");
    }
    case KindUnsupported:
        return QStringLiteral("Unsupported Device");
    case KindClone:
        return QStringLiteral("Clone");
    default:
        return QStringLiteral("0");
    }
}

// ---- life cycle ----------------------------------------------------------------------------

void TBaseDevice::DiscardRecordsSince(int recorded)
{
    IUndoManager* undo = GetUndoManager();
    // The count is read again after each discard, as one call need not remove exactly one record.
    // With recorded = 4 and 6 objects, the loop runs until 4 are left, or stops at the first call
    // that removes nothing. Without an undo manager the count is 0 and nothing happens.
    for (int count = undo ? undo->GetObjectCount(false) : 0; count > recorded;) {
        undo->DiscardLastSaved();
        const int left = undo->GetObjectCount(false);
        if (left == count)
            break; // a record of an outer edit level is not ours to drop
        count = left;
    }
}

void TBaseDevice::SetupNewDevice()
{
    m_setUp = true;
    // Like the drawn number, the defaults belong to the addition: its one record takes them away.
    IUndoManager* undo = GetUndoManager();
    // The mark is taken before the defaults are set, so that exactly the records made from here on
    // are dropped and earlier ones of the same manager remain.
    const int recorded = undo ? undo->GetObjectCount(false) : 0;
    SetNewDeviceDefaults();
    RebuildLoadableTo();
    DiscardRecordsSince(recorded);
}

void TBaseDevice::InitNew()
{
    TAllocProvider::InitNew();
    // A brand-new device has no earlier state to go back to: undoing its addition takes the whole
    // device away with its list. What its parts record while they take the drawn number is dropped,
    // so the addition stays one record, in the undo manager its adder chose.
    IUndoManager* undo = GetUndoManager();
    const int recorded = undo ? undo->GetObjectCount(false) : 0;
    m_itemID->AssignNewID();
    DiscardRecordsSince(recorded);
    InitNewDevice();
    // The objects of a device are found by their path in it (the guided set-up's terms, the
    // configuration actions' contexts): the device's tree takes its names as it joins the project.
    SetUniqueName();
}

IItemIDProvider* TBaseDevice::GetItemIDProvider()
{
    return m_itemID.get();
}

void TBaseDevice::InitNewDeviceNamed(const QString& format)
{
    if (IKRProject* project = GetProject())
        m_projectID.SetText(project->AsKRO()->AsPropertyManager()->GetPropertyText(
            QStringLiteral("ProjectID"), nullptr, QString()));
    // The device numbered FirstDeviceNumber becomes "Device_1", the next one "Device_2". The
    // subtraction is done in signed 64 bits, so an ID below the first number gives a small or
    // negative number and does not wrap to a huge one.
    GetLabelValue()->SetText(format.arg(qint64(GetID()) - qint64(FirstDeviceNumber - 1)).left(MaxNameLength));
}

void TBaseDevice::InitNewDevice()
{
    InitNewDeviceNamed(QStringLiteral("Device_%1"));
    // State 0 makes the next fitting request run.
    m_fittingState = 0;
    InitSnapshotChannelPositions();
}

QString TBaseDevice::FilterName(const QString& name)
{
    // Cut first, then replaced one for one, so the result never exceeds MaxNameLength. "Studio
    // 1/ä" becomes "Studio_1__". The loop goes by UTF-16 units, so a character outside the basic
    // plane turns into two underscores.
    QString filtered = name.left(MaxNameLength);
    for (QChar& c : filtered) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
                             (u >= u'0' && u <= u'9') || u == u'_' || u == u'+' || u == u'-';
        if (!allowed)
            c = u'_';
    }
    return filtered;
}

bool TBaseDevice::IsNameUnique(const QString& name)
{
    IKRProject* project = GetProject();
    IBOBaseVector* devices = project ? project->GetAllDevices() : nullptr;
    if (!devices)
        return true;
    // Names count as equal when the collator rates them so, with case told apart: "Main" and
    // "main" may stand side by side.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    for (quint32 i = 0; i < devices->Size(); ++i) {
        auto* other = dynamic_cast<TBaseDevice*>(devices->GetByIndex(i));
        if (!other || other == this)
            continue;
        const QString otherName = other->GetLabelValue()->GetText();
        // Empty names never collide, so several devices may be without one.
        if (!otherName.isEmpty() && collator.compare(otherName, name) == 0)
            return false;
    }
    return true;
}

void TBaseDevice::OnNameChanging(const TQuorPropertyData& oldValue, const TQuorPropertyData& newValue)
{
    // The property machinery hands its own working copy: overwriting it changes what is stored.
    auto& stored = const_cast<TQuorPropertyData&>(newValue);
    const QString name = FilterName(newValue.AsText());
    // The filtered text is put in place before the tests, and both refusals below overwrite it
    // with the old value. Uniqueness is therefore judged on what would be stored: "Studio 1" is
    // refused when another device is already called "Studio_1".
    stored = name;
    if (!IsNameUnique(name)) {
        Quorinfo_ns::QuorInfo().ShowMsg(
            MsgNameUsed, QStringLiteral("This label is already used. Choose another unique label."),
            QStringLiteral("O"));
        stored = oldValue;
        return;
    }
    const QString before = oldValue.AsText();
    // The question comes up only for a non-empty name that really differs after filtering, on a
    // device that provides such streams; otherwise the change passes silently.
    if (!name.isEmpty() && name != before && GetProvidedStreamCount(0x80000011) > 0) {
        const int answer = Quorinfo_ns::QuorInfo().ShowMsg(
            MsgNameChangesStreams,
            QStringLiteral(
                "Changing this label will change the announcement of provided AES67 streams. Existing "
                "subscriptions will break and audio of that streams will be interrupted.\n\nDo you "
                "really want to change the device name?"),
            QStringLiteral("YN"));
        // The new name stands only on the answer 6; any other answer restores the old one.
        if (answer != 6)
            stored = oldValue;
    }
}

void TBaseDevice::OnNameChanged(const TQuorPropertyData& oldValue, const TQuorPropertyData& newValue)
{
    // The device name is the second part after the "@" of the AES67 stream names.
    IKRProject* project = GetProject();
    // Runs after storing, so a name that was refused and put back arrives here with both values
    // equal and renames nothing.
    if (project && oldValue.AsText() != newValue.AsText())
        project->RenameStreamNames(oldValue.AsText(), newValue.AsText(), StreamNameDeviceLevel);
}

void TBaseDevice::NotifyProjectChange(quint32 event, quint8 kind, quint32 number)
{
    if (IKRProject* project = GetProject())
        project->ForwardProjectMessage(event, intptr_t(GetItemKey(kind, number)));
}

quintptr TBaseDevice::GetItemKey(quint8 kind, quint32 number)
{
    // Packs three parts into one number: kind from bit 24, the low byte of the device number from
    // bit 16, the item in the low 16 bits. Kind 2, device 5 and item 300 give 0x0205012C. Device
    // numbers that share their low byte share the key's device part.
    return (quintptr(kind) << 24) | (quintptr(GetID() & 0xFF) << 16) | (number & 0xFFFF);
}

void TBaseDevice::OnIDChanging(quint32 oldID, quint32& newID)
{
    TAllocProvider::OnIDChanging(oldID, newID);
    // A fresh set is made even when the method returns early below, so notes from an earlier
    // change of number cannot reach OnIDChanged. The search must happen now, while the references
    // can still be looked up under the old number.
    m_notedLogicRefs = std::make_unique<std::set<TLogicID*>>();
    IKRProject* project = GetProject();
    TRegisteredValues* logicIDs = project ? project->GetRegisteredValues(1) : nullptr;
    if (!logicIDs || oldID == 0)
        return;
    // A reference that finds no provider names no source of this device: it keeps its number.
    for (IRegisteredValue* value : *logicIDs)
        if (auto* reference = dynamic_cast<TLogicID*>(value);
            reference && reference->GetDeviceID() == oldID && reference->IsAssigned() &&
            !reference->GetProvider())
            m_notedLogicRefs->insert(reference);
}

void TBaseDevice::OnIDChanged(quint32 oldID, quint32 newID)
{
    TAllocProvider::OnIDChanged(oldID, newID);
    // Copied because a provider may change its place in the device's list while it takes the new
    // number.
    const std::vector<IAudioIDProvider*> providers = m_audioProviders;
    for (IAudioIDProvider* provider : providers)
        provider->SetDeviceID(newID);
    IKRProject* project = GetProject();
    const auto move = [&](int kind, auto* sample) {
        using TRef = std::remove_pointer_t<decltype(sample)>;
        // An old number of 0 means the device had none yet, so no reference can name it and
        // nothing is moved.
        TRegisteredValues* values = project && oldID != 0 ? project->GetRegisteredValues(kind) : nullptr;
        if (!values)
            return;
        // References are gathered first and changed afterwards, so that a change of value cannot
        // upset the walk through the registry.
        std::vector<TRef*> references;
        for (IRegisteredValue* value : *values)
            if (auto* reference = dynamic_cast<TRef*>(value);
                reference && reference->GetValue() != 0 && quint32(reference->GetValue() >> 24) == oldID)
                references.push_back(reference);
        for (TRef* reference : references) {
            if constexpr (std::is_same_v<TRef, TLogicID>)
                if (m_notedLogicRefs && m_notedLogicRefs->count(reference))
                    continue;
            // The top byte names the device and the lower 24 bits stay: moving from device 5 to 9
            // turns 0x05001234 into 0x09001234. Logic references noted in OnIDChanging were
            // skipped above and keep the old number.
            reference->SetValue((reference->GetValue() & 0x00FFFFFFu) | (newID << 24));
        }
    };
    // Audio references hold the device number in their own way and are moved through their own
    // methods, not through the shift used for logic and pot references.
    if (TRegisteredValues* values = project && oldID != 0 ? project->GetRegisteredValues(2) : nullptr) {
        std::vector<TAudioID*> references;
        for (IRegisteredValue* value : *values)
            if (auto* reference = dynamic_cast<TAudioID*>(value);
                reference && reference->GetDeviceID() == oldID)
                references.push_back(reference);
        for (TAudioID* reference : references)
            reference->SetDeviceID(newID);
    }
    move(1, static_cast<TLogicID*>(nullptr));
    move(3, static_cast<TPotID*>(nullptr));
    // The notes are plain pointers, valid for this one change only.
    m_notedLogicRefs.reset();
}

void TBaseDevice::CopyFrom(IBlockObject* source, const TBlockFilterVersion* version)
{
    TAllocProvider::CopyFrom(source, version);
    // The units the guided set-up data knew are gone with the copy: it finds the new ones when
    // the device's set-up is refreshed, instead of reaching into freed ones.
    if (m_wizardData)
        m_wizardData->ResetUnitTable();
    // A copy into another project (a staging copy among them) meets no name of its source there.
    auto* from = dynamic_cast<TBaseDevice*>(source);
    // Within one project the copy must not carry the same name as its source. The length limit
    // applies after the suffix is added, so a long name can lose part of it.
    if (from && from->GetProject() == GetProject())
        GetLabelValue()->SetText(
            QStringLiteral("%1 (copy)").arg(GetLabelValue()->GetText()).left(MaxNameLength));
}

namespace {

// Runs a queued after-load step of a device, unless the device went before the project ran it.
template <void (TBaseDevice::*Step)()> void RunDeviceStep(void* data)
{
    // The queue passes a bare void pointer, so what goes in must be exactly an IBlockObject
    // pointer; callers convert the device to that base first. The pointer is tested as a block
    // object before the cast, because the device may have been deleted while the step was waiting.
    auto* object = static_cast<IBlockObject*>(data);
    if (auto* device = IBlockObject::IsBlockObject(object) ? dynamic_cast<TBaseDevice*>(object) : nullptr)
        (device->*Step)();
}

} // namespace

void TBaseDevice::UpgradeLoadedData(TBlockFilter* filter)
{
    const TBlockFilterVersion& version = filter->GetVersion();
    const quint32 from = version.ReadFileVersion;
    const quint32 to = version.FileVersion;
    // Only read data of an older revision is upgraded: a copy reads its own revision.
    const bool upgrade = filter->GetMode() == bfmRead && filter->IsFileVersionBelow(to);
    // The buffers are declared outside the lambda, so what the first pass leaves in them is there
    // for the second.
    std::map<quint32, TIOUnit::TPatchBuffer> buffers;
    const auto patch = [&](quint32 time) {
        for (IIOUnit* unit : GetIOUnits()) {
            auto* own = dynamic_cast<TIOUnit*>(unit);
            if (!own)
                continue;
            IIOUnit* owner = own->GetOwnerUnit();
            IKRObject* group = owner ? owner->AsKRO() : nullptr;
            // Units under the same owner unit share one buffer, keyed by the owner's ID; a unit
            // without an owner uses its own ID as the key.
            own->ApplyPatches(own->GetPartInfo(), from, to, time,
                              buffers[group ? group->AsBO()->GetID() : own->GetID()]);
        }
    };
    // Two passes enclose the base class's upgrade: time 1 before it and time 0 after it. Units
    // that are no TIOUnit are left out of both.
    if (upgrade)
        patch(1);
    TAllocProvider::UpgradeLoadedData(filter);
    if (upgrade)
        patch(0);
}

void TBaseDevice::OnAfterIO(TBlockFilter* filter)
{
    TAllocProvider::OnAfterIO(filter);
    // A fitter made from the units as they were before reading goes first. The state is reset
    // further down, so the next request builds a new one from the data just read.
    DelFitter();
    IKRProject* project = GetProject();
    if (GetDeviceKind() == KindNetwork) {
        // Queued instead of called, since the refresh is to run in the project's after-load phase;
        // the consoles and the check of the units below are done at once.
        if (project)
            project->AddAfterLoadProcOnce(WizardRefreshOrder, {&RunDeviceStep<&TBaseDevice::RefreshWizardData2>,
                                                                static_cast<IBlockObject*>(this)});
        m_consoles->CreateDeviceConsoles(nullptr);
        ValidateUnits();
    }
    for (IVirtualMixer* mixer : GetVirtualMixers())
        mixer->RecalcPhysicalFaders(nullptr);
    RebuildWizardLists();
    RebuildLoadableTo();
    InitSnapshotChannelPositions();
    InvalidateHWFitting();
    if (IExtraData* extra = project ? project->GetExtraData() : nullptr)
        extra->SyncObjectsIndex(IOUnitsListID, GetID());
    // Read objects take their names by path, as a new device's do.
    SetUniqueName();
    // Sent last, so that whoever hears it finds lists, names and positions already rebuilt.
    if (project)
        project->ForwardProjectMessage(NoticeDataUpgraded, intptr_t(static_cast<IBaseDevice*>(this)));
}

void TBaseDevice::QueueLogicRepair()
{
    if (IKRProject* project = GetProject()) {
        IBlockObject* self = this;
        // Both steps share one order number; the correction of addresses is queued before the
        // removal of invalid routings. They go through the same check for a device deleted in the
        // meantime.
        project->AddAfterLoadProcOnce(LogicRepairOrder,
                                      {&RunDeviceStep<&TBaseDevice::CorrectLogicAddressesAfterLoad>, self});
        project->AddAfterLoadProcOnce(LogicRepairOrder,
                                      {&RunDeviceStep<&TBaseDevice::RemoveInvalidOutputRoutings>, self});
    }
}

void TBaseDevice::RebuildWizardLists()
{
    // Cleared before the tests, so a device whose WizType has become 0, or one without a database,
    // ends with empty lists and not with the former ones.
    m_hiddenLogicIDs.Clear();
    m_allowedTFTKeyLogics.Clear();
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    if (!db || GetWizType() == 0)
        return;
    db->ListKeyTerms(QStringLiteral("WIZARD_KVMZ_HIDE_LOGICIDS"), &m_hiddenLogicIDs, nullptr);
    db->ListKeyTerms(QStringLiteral("WIZARD_KVMZ_ALLOW_TFTKEYLOGICS"), &m_allowedTFTKeyLogics, nullptr);
}

// Each bound of the device's controller type; without one, the project's bound on global logics.
quint32 TBaseDevice::GetMaxDeviceGlobalLogics(bool sending)
{
    // This value stands for a constant that is not defined; it is replaced by the project-wide
    // count and so never reaches a caller as a limit.
    constexpr quint32 undefined = 0x7FFFFFFF;
    const quint32 value = GetConst(sending ? QStringLiteral("RESOURCE.MAX_DEVICE_SEND_GLOBAL_LOGICS")
                                           : QStringLiteral("RESOURCE.MAX_DEVICE_GLOBAL_LOGICS"),
                                   nullptr, TGlobalData::GlobalLogicCount);
    return value == undefined ? TGlobalData::GlobalLogicCount : value;
}

quint32 TBaseDevice::GetMasterUnitType()
{
    // Unit 1 is the master by convention of this class; without it the type is 0.
    IIOUnit* master = GetUnit(1);
    return master ? master->GetPartType() : 0;
}

int TBaseDevice::GetTreeChildCount()
{
    // The four extra children are the frame, audio, logic and the TFT scheme. This count and
    // GetTreeChild must change together.
    return int(GetVirtualMixers().size()) + 4;
}

IBlockObject* TBaseDevice::GetTreeChild(int index)
{
    // The frame comes first, the mixers next, then audio, logic and TFT scheme. With two mixers
    // that is 0 for the frame, 1 and 2 for the mixers, and 3, 4 and 5 for the rest. An index
    // outside this range answers null.
    if (index == 0)
        return m_frame.get();
    const std::vector<IVirtualMixer*> mixers = GetVirtualMixers();
    const int count = int(mixers.size());
    if (index >= 1 && index <= count)
        return mixers[size_t(index - 1)]->AsKRO()->AsBO();
    if (index == count + 1)
        return dynamic_cast<IBlockObject*>(GetAudio());
    if (index == count + 2)
        return dynamic_cast<IBlockObject*>(GetLogic());
    if (index == count + 3)
        return dynamic_cast<IBlockObject*>(GetTFTScheme());
    return nullptr;
}

bool TBaseDevice::DeleteConsoleNet(IBlockObject* object)
{
    // The object may be a stale pointer, so it is tested as a block object before anything is read
    // from it.
    auto* console = IBlockObject::IsBlockObject(object) ? dynamic_cast<TConsoleNet*>(object) : nullptr;
    IIOUnit* unit = console ? console->GetConsoleUnit() : nullptr;
    // Live only while the device's own list holds it: the pointer is compared, never followed.
    const std::vector<IIOUnit*> units = GetIOUnits();
    if (!unit || std::find(units.begin(), units.end(), unit) == units.end())
        return false;
    // The unit list is saved before the unit is destroyed; saved afterwards, the record would hold
    // a list without it and undo could not bring it back.
    if (IUndoManager* undo = GetUndoManager(); undo && GetUnitListObject())
        undo->SaveObject(GetUnitListObject(), QString::fromLatin1(DeleteConsoleNetCaption), QString(), QString());
    DestroyUnit(unit);
    return true;
}

void TBaseDevice::BeforeDelete()
{
    // The units go while the device is still whole, before the base class's clean-up and before
    // the number is released.
    DeleteAllIOUnits();
    TAllocProvider::BeforeDelete();
    m_itemID->Release();
    DelFitter();
}

// ---- stored layout -------------------------------------------------------------------------

void TBaseDevice::DoIOBaseValues(TBlockFilter* filter)
{
    filter->DoIOValue(u"Name", GetLabelValue());
    filter->DoIOValue(u"ProjectID", &m_projectID);
    // With this option a fixed value takes the place of the change time, so two outputs of the
    // same data do not differ by their time alone. It passes through a local variable, and
    // m_lastChange keeps its value in both directions.
    if (filter->GetFlags() & NoTimeOptions) {
        quint32 noTime = NoTime;
        filter->DoIOUInt32(u"NO_TIME", noTime);
    } else {
        filter->DoIOUInt32(u"LastChange", m_lastChange);
    }
}

void TBaseDevice::DoIOShortValues(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    DoIOBaseValues(values);
    values->DoIOUInt8(u"dummy", m_dummy);
    EndIOBlock(values);
}

void TBaseDevice::DoIOAllValues(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    // The order of the values below is the order they are handed to the filter. The first ones, up
    // to "dummy", are the same as in the short form.
    BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    DoIOBaseValues(values);
    values->DoIOUInt8(u"dummy", m_dummy);
    values->DoIOUInt8(u"LoadSetupOptions.Value", m_loadSetupOptions);
    // A device that the guided set-up configures is always stored as one of its type.
    if (filter->GetMode() == bfmWrite && GetWizMode() != 0)
        SetWizType(1);
    values->DoIOUInt8(u"Options.Value", m_options);
    values->DoIOValue(u"PrepWithFaderLogicID", m_prepWithFaderLogic.get());
    values->DoIOUInt32(u"LogicCtrlType", m_logicCtrlType);
    values->DoIOUInt8(u"SerialProtoType", m_serialProtoType);
    values->DoIOValue(u"ESAM2OffLogicID", m_esam2OffLogic.get());
    values->DoIOValue(u"MasterALogicID", m_masterALogic.get());
    values->DoIOValue(u"MasterBLogicID", m_masterBLogic.get());
    values->DoIOUInt32(u"WizardsConfigVersion", m_wizardsConfigVersion);
    // The levels are signed but go through an unsigned byte: -9 travels as 247 and is turned back
    // into -9. The assignment after the call serves reading, and in writing it puts back the same
    // value.
    auto level = [values](const char16_t* name, qint8& value) {
        quint8 raw = quint8(value);
        values->DoIOUInt8(name, raw);
        value = qint8(raw);
    };
    level(u"LevelDigt", m_levelDigt);
    level(u"LevelAnlg", m_levelAnlg);
    level(u"LevelR128", m_levelR128);
    values->DoIOUInt32(u"Options2", m_options2);
    EndIOBlock(values);
}

qint16 TBaseDevice::DoIOObject(TBlockFilter* filter)
{
    // At this level only the short block is handled; the result is the state the filter itself
    // reports.
    DoIOShortValues(filter);
    return filter->GetIOState();
}

IDSPFrame* TBaseDevice::GetDSPFrame()
{
    return m_frame.get();
}

IBOBaseVector* TBaseDevice::GetThirdPartyUnits()
{
    return m_thirdPartyUnits.get();
}

// ---- audio IDs -----------------------------------------------------------------------------

namespace {

// The project's registered audio references that pass the test, gathered before any changes.
template <class Test> std::vector<TAudioID*> AudioReferences(IKRProject* project, Test test)
{
    // The result is a separate vector, so callers may remove or change references without walking
    // a registry that alters under them. Without a project or registry it is empty.
    std::vector<TAudioID*> references;
    TRegisteredValues* registry = project ? project->GetRegisteredValues(2) : nullptr;
    if (!registry)
        return references;
    for (IRegisteredValue* value : *registry)
        if (auto* reference = dynamic_cast<TAudioID*>(value); reference && test(*reference))
            references.push_back(reference);
    return references;
}

} // namespace

void TBaseDevice::RemoveAudioIDReferences(const TAudioID& audioID)
{
    // Leaves out the very object that was passed in and all references with value 0, which name no
    // signal.
    const std::vector<TAudioID*> references = AudioReferences(GetProject(), [&](const TAudioID& reference) {
        return &reference != &audioID && reference.GetValue() != 0 &&
               TAudioID::IsSameSignal(audioID, reference);
    });
    for (TAudioID* reference : references) {
        // A mono reference whose provider is of no known kind only goes when it names the very same value.
        if (reference->GetProviderKind() != 0 || reference->GetProviderFormat() != AF_MONO ||
            reference->GetValue() == audioID.GetValue())
            reference->Remove(QStringLiteral("Remove AudioID"));
    }
}

qint32 TBaseDevice::GetUnitLinkCount(IIOUnit* unit)
{
    // Despite its name this answers a channel position, not a count. The link in which the unit is
    // the source is preferred over the one in which it is the target; -1 says that there is no
    // unit, no link table or no link for it.
    IDeviceLinks* links = unit ? GetDeviceLinks() : nullptr;
    IDeviceLink* asSource = nullptr;
    IDeviceLink* asTarget = nullptr;
    if (!links || !links->GetUnitLinks(unit, asSource, asTarget))
        return -1;
    return links->GetLinkChannelPosition(asSource ? asSource : asTarget);
}

void TBaseDevice::UpdateAudioIDReferences(const TAudioID& from, const TAudioID& to)
{
    if (from.GetValue() == to.GetValue())
        return;
    // Neither of the two arguments may be among the references: they are read inside the loop, and
    // changing one of them would alter the comparison or the target halfway.
    const std::vector<TAudioID*> references = AudioReferences(GetProject(), [&](const TAudioID& reference) {
        return &reference != &from && &reference != &to && TAudioID::IsSameSignal(reference, from);
    });
    for (TAudioID* reference : references) {
        // Read before the new value overwrites it. A reference to the second channel of a pair
        // stays on the second channel at the new place, unless the new provider is mono and has no
        // second one.
        const bool secondChannel = reference->GetChannelOffset() == 1;
        reference->RecordUndo(QStringLiteral("Update AudioID"));
        reference->SetFromAudioID(to);
        if (reference->GetProviderFormat() != AF_MONO && secondChannel)
            reference->SetSubChannel(1);
    }
}

void TBaseDevice::RenumberAudioIDs(IAudioIDProvider* provider, quint32 count)
{
    IKRProject* project = GetProject();
    const TAudioID* zero = provider ? provider->GetAudioID(0) : nullptr;
    if (!project || !zero || count == 0)
        return;
    // Address and direction together identify a provider here; the other bits of the value are
    // left out of the comparison.
    constexpr quint32 identity = TAudioID::AddressMask | TAudioID::OutputBit;
    const quint32 base = provider->GetFirstAddress();
    // The range is inclusive, and count = 0 was turned away above because base - 1 would be no
    // valid end.
    const quint32 last = base + count - 1;
    // Gathered first: a cleared or moved reference must not be met again.
    const std::vector<TAudioID*> references = AudioReferences(project, [&](const TAudioID& reference) {
        return &reference != zero && reference.GetDeviceID() == GetID() &&
               (reference.GetProviderFirst() & identity) == (zero->GetProviderFirst() & identity);
    });
    for (TAudioID* reference : references) {
        const quint32 address = reference->GetAddress();
        if (address < base)
            continue;
        // References inside the range that falls away are cleared, those behind it move down to
        // close the gap, and those before it stay. With base 10 and count 2, addresses 10 and 11
        // are removed, 12 becomes 10 and 15 becomes 13.
        if (address <= last) {
            reference->Remove(QStringLiteral("Renumber AudioID"));
        } else {
            reference->RecordUndo(QStringLiteral("Renumber AudioID"));
            reference->SetAddress(address - count);
        }
    }
}

IAudioIDProvider* TBaseDevice::GetRootAudioProvider(bool output)
{
    return output ? m_rootOutputs.get() : m_rootInputs.get();
}

void TBaseDevice::AddToAudioProviderList(IAudioIDProvider* provider)
{
    // Null and a provider already in the list are ignored, so joining twice leaves a single entry.
    if (!provider ||
        std::find(m_audioProviders.begin(), m_audioProviders.end(), provider) != m_audioProviders.end())
        return;
    // Ordered by first address; equal ones keep the order they joined in.
    const auto at = std::upper_bound(m_audioProviders.begin(), m_audioProviders.end(), provider,
                                     [](const IAudioIDProvider* a, const IAudioIDProvider* b) {
                                         return a->GetFirstAddress() < b->GetFirstAddress();
                                     });
    m_audioProviders.insert(at, provider);
}

void TBaseDevice::RemoveFromAudioProviderList(IAudioIDProvider* provider)
{
    // The two roots are not handled as list members. For other providers the erase does nothing
    // when the provider is not in the list.
    if (provider == m_rootInputs.get() || provider == m_rootOutputs.get())
        return;
    std::erase(m_audioProviders, provider);
}

bool TBaseDevice::SetFittingProgressCallback(TFittingProgressCode code, void* data)
{
    // Answers false when both the function and its data are already the ones in use, so a caller
    // can tell whether anything was replaced.
    if (code == m_fittingCode && data == m_fittingData)
        return false;
    m_fittingCode = code;
    m_fittingData = data;
    return true;
}

// ---- hardware fitting -----------------------------------------------------------

namespace {

// Units 0xFF00 to 0xFFFF only hold places; they take no part in a fitting.
bool IsPlaceholder(IIOUnit* unit)
{
    // A unit without a configuration part counts as a placeholder too. The fitting code relies on
    // this and uses the part of the remaining units without testing it.
    Hwinfo_ns::IHWConfigPart* part = unit ? unit->GetConfigPart() : nullptr;
    return !part || part->GetObjectID() >= 0xFF00;
}

} // namespace

quint32 TBaseDevice::ResumeHWFitting()
{
    if (m_fittingSuspended == 0)
        return 0;
    // Suspensions nest: after two of them the first resume answers 1 and does nothing more, the
    // second answers 0 and runs the fitting. However many requests were put off, one run serves
    // them all. A resume without a suspension is turned away above, so the counter cannot fall
    // below zero.
    if (--m_fittingSuspended == 0 && m_pendingFittings > 0)
        UpdateHWFitting(false);
    return m_fittingSuspended;
}

void TBaseDevice::InvalidateHWFitting()
{
    // A finished result, good or bad, becomes outdated. State 2 is left alone, because resetting
    // it during a run would let a second run start inside the first.
    if (m_fittingState == 3 || m_fittingState == 4)
        m_fittingState = 0;
}

void TBaseDevice::NotifyHWFitting(Hwinfo_ns::IHWFitter* fitter, int stage, int state)
{
    // The registered listener is told first, then the units. Stage 3 is sent before the fitting
    // and stage 4 after it, with the state at that moment.
    if (m_fittingCode)
        m_fittingCode(m_fittingData, fitter, stage, state);
    for (IIOUnit* unit : GetIOUnits())
        if (unit)
            unit->OnDeviceEvent(quint32(stage), quint32(state));
}

Hwinfo_ns::IHWFitter* TBaseDevice::ResolveFitter()
{
    // The device keeps the fitter's ID and not a pointer, and looks it up at each use. A fitter
    // that was deleted elsewhere then answers null instead of leaving a dangling pointer.
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    IItemRegister* reg = db ? db->GetItemRegister() : nullptr;
    IItemIDProvider* provider =
        reg && m_fitterID ? reg->FindProviderByType(QStringLiteral("HWI_HWFITTER"), m_fitterID) : nullptr;
    return provider ? dynamic_cast<Hwinfo_ns::IHWFitter*>(provider->GetOwner()) : nullptr;
}

Hwinfo_ns::IHWFitter* TBaseDevice::GetCurrentFitter()
{
    // Creates an empty fitter when none is found. It has no parts until a fitting runs, so callers
    // that need results must have the device fitted first.
    Quorutil_ns::TBAutoLock guard(this, false, "TBaseDevice::GetCurrentFitter");
    if (Hwinfo_ns::IHWFitter* fitter = ResolveFitter())
        return fitter;
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    Hwinfo_ns::IHWFitter* fitter = db ? db->CreateFitter(QStringLiteral("HWFtr_") + GetLabel()) : nullptr;
    if (fitter && fitter->GetItemIDProvider())
        m_fitterID = fitter->GetItemIDProvider()->GetID();
    return fitter;
}

void TBaseDevice::DelFitter()
{
    Quorutil_ns::TBAutoLock guard(this, true, "TBaseDevice::DelFitter");
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    // The ID is handed to the database only when it still leads to a fitter.
    if (db && ResolveFitter())
        db->DeleteFitter(m_fitterID);
}

void TBaseDevice::ReportHWFittingMessages(TObjectsList* list)
{
    // Stands in when the caller passes no list, so the messages are reported in either case. The
    // list is cleared before the fitter is looked up, which leaves it empty when there is none.
    TObjectsList own(nullptr, QStringLiteral("BDGetHWFtMsgTxt"));
    TObjectsList* messages = list ? list : &own;
    messages->Clear();
    Hwinfo_ns::IHWFitter* fitter = ResolveFitter();
    if (!fitter)
        return;
    fitter->FillResultList(messages);
    for (const TListObject& entry : *messages)
        Quorinfo_ns::OPMAddInfo(entry.Caption());
}

void TBaseDevice::SetCoreDistances(const std::vector<IIOUnit*>& units)
{
    // The network of the cables that carry the controller: a cable counts from a unit whose port
    // carries it, when the unit at the far end has it the other way round too.
    TIOUnitNwCalc::TNeighbourMap network;
    const std::set<QString> carrying{QStringLiteral("RESOURCE.CONTROLLER_CONNECT")};
    TIOUnitNwCalc::GetUnitNeighbors(this, network, &carrying);
    IIOUnit* core = GetUnit(1);
    const bool withCore = core && !IsPlaceholder(core);
    // Lengths in units, both ends included; the searches share what they found.
    TIOUnitNwCalc::TDistanceMap distances;
    // The units must come without placeholders, as their configuration part is used directly here.
    // The core itself gets 1, a unit cabled to it 2, the next one 3. Without a usable core every
    // unit keeps NoPath.
    for (IIOUnit* unit : units) {
        const quint32 id = unit->GetConfigPart()->GetObjectID();
        quint32 length = TIOUnitNwCalc::NoPath;
        if (withCore)
            // The core's own path is the core alone: the search answers only paths to others.
            length = id == 1 ? 1 : TIOUnitNwCalc::SearchShortestPath(1, id, network, &distances);
        // NoPath and anything above it become the marker Unreachable before the length is narrowed
        // to one byte.
        unit->SetCoreDistance(length >= TIOUnitNwCalc::NoPath ? TIOUnit::Unreachable : quint8(length));
    }
}

void TBaseDevice::PrepareFitting()
{
    UpdateHWFitting(false);
}

quint32 TBaseDevice::GetProvidedStreamCount(quint32 filter)
{
    IIOConfig* config = GetIOConfig();
    if (!config)
        return 0;
    TObjectsList listed(nullptr, QStringLiteral("BDBfrLblChngIOLst"));
    // The default-made identifier names no particular unit or port. A negative answer is turned
    // into 0, so callers can simply test for more than none.
    const int count = config->ListPortSignals(TUnitItemIdent(), filter, &listed);
    return count > 0 ? quint32(count) : 0;
}

void TBaseDevice::RebuildLoadableTo()
{
    // Stays empty without a database, a master unit or part information, and the text is set all
    // the same, so a former master's types do not linger.
    TObjectsList types(nullptr, QStringLiteral("LoadableTo"));
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    auto* master = dynamic_cast<TIOUnit*>(GetUnit(1));
    Hwinfo_ns::IHWPartInfo* part = master ? master->GetPartInfo() : nullptr;
    if (db && part)
        db->ListPartOptions(part, master->GetModeBits(), QStringLiteral("LoadableTo"), &types);
    QStringList numbers;
    for (const TListObject& type : types)
        numbers << QString::number(quint32(type.GetValue()));
    m_loadableTo.SetText(numbers.join(QStringLiteral(", ")));
}

quint32 TBaseDevice::GetFittingState(int)
{
    // Everything except a successful fitting is reported as 3, including a fitting that is still
    // needed or just running.
    return m_fittingState == 4 ? 4 : 3;
}

qint32 TBaseDevice::DoUpdateHWFitting(bool fullCheck)
{
    // The suspension is tested before the state: while it lasts, each request is only counted and
    // answered with 5, even if a valid result exists.
    if (m_fittingSuspended > 0) {
        ++m_pendingFittings;
        return 5;
    }
    // A result of 3 or 4 stands until InvalidateHWFitting resets it, so repeated requests cost
    // nothing. A request made from within a run, by a listener for example, meets state 2 here and
    // returns at once.
    if (m_fittingState != 0)
        return m_fittingState;
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    // Without a database nothing can be fitted: the fitting stays needed.
    if (!db)
        return m_fittingState;
    m_fittingState = 2;
    // Whatever ends the run early (a listener or part that throws) leaves a failed fitting,
    // never one that stays running and refuses every later request.
    struct TRunningFitGuard
    {
        // References, so the guard works on the device's own fields. It also clears the count of
        // postponed requests, which this run has served.
        qint32& State;
        qint32& Pending;
        ~TRunningFitGuard()
        {
            if (State == 2)
                State = 3;
            Pending = 0;
        }
    } guard{m_fittingState, m_pendingFittings};
    // No exception leaves this method; a caller sees a broken run as state 3, with the reason
    // printed.
    try {
        RunHWFitting(db, fullCheck);
    } catch (const std::exception& error) {
        Quorinfo_ns::QuorInfo().Print(0x2002, u"TBaseDevice::DoUpdateHWFitting HW fitting aborted: %s",
                                      QString::fromLocal8Bit(error.what()));
        m_fittingState = 3;
    } catch (...) {
        Quorinfo_ns::QuorInfo().Print(0x2002, u"TBaseDevice::DoUpdateHWFitting HW fitting aborted");
        m_fittingState = 3;
    }
    return m_fittingState;
}

void TBaseDevice::RunHWFitting(Hwinfo_ns::IHWInfoDB* db, bool fullCheck)
{
    Hwinfo_ns::IHWFitter* fitter = db->CreateFitter(QStringLiteral("HWFtr_") + GetLabel());
    if (!fitter) {
        m_fittingState = 3;
        return;
    }
    // 0 means the fitter has no ID provider; the clean-up below then has nothing it could delete
    // by ID.
    const quint32 fitterID = fitter->GetItemIDProvider() ? fitter->GetItemIDProvider()->GetID() : 0;
    // A run cut short keeps the previous fitter and leaves no second one behind.
    struct TUnkeptFitter
    {
        Hwinfo_ns::IHWInfoDB* Database;
        quint32 ID;
        bool Kept = false;
        ~TUnkeptFitter()
        {
            if (!Kept && ID)
                Database->DeleteFitter(ID);
        }
    } unkept{db, fitterID};
    // The new fitter is announced while the state is still 2. From here on a listener that throws
    // ends the run, and the struct above removes the fitter.
    NotifyHWFitting(fitter, 3, m_fittingState);
    // Determined now, since m_fitterID is overwritten later. An ID that no longer leads to a
    // fitter counts as 0, so it is not deleted again.
    const quint32 previous = ResolveFitter() ? m_fitterID : 0;

    TObjectsList ignored(nullptr, QStringLiteral("BDDoUpdtHWFtIgnRes"));
    db->ListKeyTerms(QStringLiteral("IGNORE_RESOURCES"), &ignored, nullptr);
    fitter->SetIgnoredResources(&ignored);

    std::vector<IIOUnit*> units = GetIOUnits();
    std::erase_if(units, IsPlaceholder);
    // The distances are set on the units before their parts are handed over and fitted.
    SetCoreDistances(units);
    // All parts go in before the first connection, because a connection names two of them and the
    // remote unit may come later in the list.
    for (IIOUnit* unit : units)
        fitter->AddPart(unit->GetConfigPart());
    for (IIOUnit* unit : units) {
        for (const IIOUnit::TPortLink& link : unit->GetPortLinks()) {
            IIOUnit* remote = GetUnit(link.RemoteUnit);
            // Links to missing units or placeholders are left out, as their part was never added
            // to this fitter.
            if (!remote || IsPlaceholder(remote))
                continue;
            const Hwinfo_ns::THWConfigConnect record(unit->GetConfigPart(), link.Port,
                                                     remote->GetConfigPart(), link.RemotePort);
            fitter->AddConnection(&record);
        }
    }
    {
        // The demands of the audio providers exist only inside this block: they are set up before
        // DoFit and gone again before the result is published.
        const TFittingDemands demands(&m_audioProviders);
        m_fittingState = fitter->DoFit(fullCheck);
    }
    {
        // The lock covers only the switch to the new ID, in a block of its own, and is released
        // before listeners are called.
        Quorutil_ns::TBAutoLock guard(this, true, "TBaseDevice::DoUpdateHWFitting");
        m_fitterID = fitterID;
    }
    // From here the device refers to the new fitter through m_fitterID, so the struct above must
    // no longer delete it.
    unkept.Kept = true;
    // The old fitter goes only after the new one has taken its place, so there is no moment
    // without one. The comparison protects the new fitter should both carry the same ID.
    if (previous && previous != fitterID)
        db->DeleteFitter(previous);
    // A refit follows every change of the units, the master unit's type among them.
    RebuildLoadableTo();
    // Last of all, with the new fitter, the final state and the rebuilt text in place.
    NotifyHWFitting(fitter, 4, m_fittingState);
}

int TBaseDevice::CollectResourceCloud(quint32 unitID, TObjectsList* list, const QString& resource,
                                      bool alreadyFitted)
{
    if (!list)
        return 0;
    const QString name = resource.toUpper();
    // Every call of the recursion passes the flag on unchanged. Without it each call asks for a
    // fitting, but after the first success the state is 4 and the request returns at once.
    if (!alreadyFitted && UpdateHWFitting(false) != 4)
        return 0;
    // A unit already listed was visited, which ends the recursion when units are linked in a ring.
    // For the same reason the unit is added below before its links are followed.
    if (list->FindByValue(qint32(unitID)))
        return 0;
    IIOUnit* unit = GetUnit(unitID);
    Hwinfo_ns::IHWFitter* fitter = unit ? GetCurrentFitter() : nullptr;
    if (!fitter)
        return 0;
    const Hwinfo_ns::TResourceValue own = fitter->GetPartResource(unitID, name, 0);
    // A unit that neither defines the resource nor adds to it is not listed, and its links are not
    // followed.
    if (own.Kind != Hwinfo_ns::TResourceValue::rvkDefine &&
        own.Kind != Hwinfo_ns::TResourceValue::rvkAdditive)
        return 0;
    TListObject entry(qint32(unitID), unit->GetUnitName(), 0);
    entry.SetObject(dynamic_cast<IBlockObject*>(unit), false);
    list->Add(entry);
    // A link joins when neither end is undefined or carries nothing of the resource.
    auto carries = [](const Hwinfo_ns::TResourceValue& value) {
        return !value.IsUndefined() && !value.IsNoConnection();
    };
    for (const IIOUnit::TPortLink& link : unit->GetPortLinks())
        if (carries(fitter->GetConnectionResource(unitID, link.Port, name)) &&
            carries(fitter->GetConnectionResource(link.RemoteUnit, link.RemotePort, name)))
            CollectResourceCloud(link.RemoteUnit, list, name, alreadyFitted);
    // Units linked without a port connection are followed without the test of the two ends, but
    // they must still pass the test of their own resource.
    for (quint32 linked : unit->GetLinkedUnits())
        CollectResourceCloud(linked, list, name, alreadyFitted);
    // Only the outermost call finds its own unit at the front of the list, so the cloud is printed
    // once and not for each member. This assumes that the caller starts with an empty list.
    if (list->Size() > 0 && quint32((*list)[0].GetValue()) == unitID) {
        QStringList ids;
        for (const TListObject& member : *list)
            ids << QString::number(member.GetValue());
        Quorinfo_ns::QuorInfo().Print(0x2005, u"Resource Cloud: Center= %d, Cloud =%s", qint32(unitID),
                                      ids.join(QStringLiteral(", ")));
    }
    return list->Size();
}

quint32 IBaseDevice::CountUnitsOfPartType(quint32 partType, qint32 mixer)
{
    // A mixer of -1 counts the units of all mixers; any other value is cut to a byte and compared
    // with the unit's mixer key.
    quint32 count = 0;
    for (IIOUnit* unit : GetIOUnits()) {
        auto* own = dynamic_cast<TIOUnit*>(unit);
        if (own && own->GetPartType() == partType && (mixer == -1 || own->GetMixerKey() == quint8(mixer)))
            ++count;
    }
    return count;
}

quint32 IBaseDevice::CountUnitsFitting(IIOUnit* reference, qint32 mixer, quint32& total)
{
    total = 0;
    auto* ref = dynamic_cast<TIOUnit*>(reference);
    if (!ref)
        return 0;
    // Becomes the reference's place, counted from 1, among the units of its type, while total
    // takes all of them. With IDs 3, 7 and 9 and 7 as the reference, the result is 2 and total is
    // 3. The place goes by ID, so it does not depend on the order of the list.
    quint32 place = 0;
    for (IIOUnit* unit : GetIOUnits()) {
        auto* own = dynamic_cast<TIOUnit*>(unit);
        // Meta units count neither in the place nor in the total, unlike in CountUnitsOfPartType,
        // which includes them.
        if (!own || own->IsMetaUnit() || own->GetPartType() != ref->GetPartType() ||
            (mixer != -1 && own->GetMixerKey() != quint8(mixer)))
            continue;
        ++total;
        if (own->GetID() <= ref->GetID())
            ++place;
    }
    return place;
}

int IBaseDevice::CountOf(const TObjectsList& list)
{
    return list.Size();
}

quint32 IBaseDevice::ListFixedProcTypes(TObjectsList* list)
{
    // The base answer is an empty list and 0; a list filled earlier does not keep its old entries.
    if (list)
        list->Clear();
    return 0;
}

std::vector<IDeviceItem*> TBaseDevice::GetDeviceItems()
{
    // Built anew at each call, with the logic providers first and the pot providers after them,
    // each group in the order its registry gives.
    std::vector<IDeviceItem*> items;
    for (ILogicProviderID* provider : GetRegisteredLogicProviders())
        items.push_back(provider->AsDeviceItem());
    for (IPotProviderID* provider : GetRegisteredPotProviders())
        items.push_back(provider->AsDeviceItem());
    return items;
}

} // namespace Krd_ns
