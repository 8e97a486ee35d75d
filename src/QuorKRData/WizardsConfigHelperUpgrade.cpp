// Bringing a device of an older guided set-up generation up to date: one step per missing
// generation, some of them comparing the device with the maker's base configuration, and the
// project's global labels laid out at the end.
#include "WizardsConfigHelper.h"

#include "Audio.h"
#include "AudioID.h"
#include "FindTBOByLabel.h"
#include "GlobalData.h"
#include "IBaseDevice.h"
#include "IFaderCh.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IKey.h"
#include "ILayer.h"
#include "ITFTControl.h"
#include "ITFTScheme.h"
#include "ITFTView.h"
#include "IOUnit.h"
#include "KRObjectVec.h"
#include "KRProject.h"
#include "KRProjectManager.h"
#include "KRTrace.h"
#include "OFCondition.h"
#include "OutputFct.h"
#include "SelSource.h"
#include "SelSourceList.h"
#include "WizardData.h"

#include "BOBaseVector.h"
#include "QuorPropertyManager.h"

#include <QBuffer>

#include <array>

namespace Krd_ns {

namespace {

// Version 24 is still accepted although the last step's limit is 23: no step runs then, but the
// global labels are laid out. Version 25 is turned away.
constexpr int HighestAcceptedVersion = 24;
constexpr quint8 MeterReleaseTime = 20;
// Output functions whose conditions take their pot from the base configuration.
constexpr std::array<quint32, 4> PotOutputFcts = {4, 5, 8, 9};
// An ID, not a list position. The same number is looked up in the base device and in the device
// being upgraded.
constexpr quint32 BaseTFTView = 32;
// Also looked up under the same ID in both devices; UpgradeStep19 copies this unit's property
// data.
constexpr quint32 BaseUnit = 7;
// The ID of the source list in which UpgradeStep21 searches for the RECORD source.
constexpr quint32 RecordSourceList = 1;
// DeleteTFTMountKit: the desk types that sit on a mount kit, the mount kit's type and the desk's
// port to the console.
constexpr int LastMountKitVersion = 14006;
// Both ends of the range count: 92125 and 93124 are mounted desks, 93125 is not.
constexpr quint32 FirstMountedDeskType = 92125;
constexpr quint32 LastMountedDeskType = 93124;
constexpr quint32 MountKitType = 4142;
constexpr quint32 DeskPort = 100;

// The order fixes the numbers, because SetupGlobalLabels gives index j the ID j + 1. "L1 Outbound
// Num" is 1, "Flex. Label 1" at index 8 is 9 and the last entry is 18. An entry inserted in the
// middle would renumber all that follow.
constexpr std::array<const char*, 18> GlobalLabelNames = {
    "L1 Outbound Num", "L1 Inbound Num", "L1 Own Number", "L1 Line Name",  "L2 Outbound Num", "L2 Inbound Num",
    "L2 Own Number",   "L2 Line Name",   "Flex. Label 1", "Flex. Label 2", "Flex. Label 3",   "Flex. Label 4",
    "Flex. Label 5",   "Flex. Label 6",  "Flex. Label 7", "Flex. Label 8", "Flex. Label 9",   "Flex. Label 10",
};

// The list of all devices is searched before the net devices. A missing list and entries of
// another class are passed over.
IBaseDevice* FirstDeviceOf(TKRProject& project)
{
    for (Bo_ns::IBOBaseVector* list : {project.GetAllDevices(), project.GetNetDevices()})
        for (quint32 i = 0; list && i < list->Size(); ++i)
            if (auto* device = dynamic_cast<IBaseDevice*>(list->GetByIndex(i)))
                return device;
    return nullptr;
}

TAudio* AudioOf(IBaseDevice* device)
{
    return device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
}

// Clears an audio reference without an undo step: the condition it belongs to is new.
void ClearAudioReference(IKRObject* owner, const QString& name)
{
    if (auto* reference = dynamic_cast<TAudioID*>(owner->AsPropertyManager()->GetPropObject(name)))
        reference->Clear();
}

TKRObjectVec* ConditionsOf(TOutputFct* function)
{
    return dynamic_cast<TKRObjectVec*>(function->GetConditions());
}

// A null device is accepted and gives null, as does a device without a scheme or without the view.
ITFTView* ViewOf(IBaseDevice* device, quint32 number)
{
    ITFTScheme* scheme = device ? device->GetTFTScheme() : nullptr;
    TKRObjectVec* views = scheme ? scheme->GetViews() : nullptr;
    IKRObject* view = views ? views->GetKRObjectByID(number) : nullptr;
    return view ? dynamic_cast<ITFTView*>(view) : nullptr;
}

// The view itself must not be null here; only a missing control list or control is answered with
// null.
ITFTControl* ControlByID(ITFTView* view, quint32 id)
{
    TKRObjectVec* controls = view->GetControls();
    IKRObject* control = controls ? controls->GetKRObjectByID(id) : nullptr;
    return control ? dynamic_cast<ITFTControl*>(control) : nullptr;
}

} // namespace

// The base configuration opened as a sub-project for the time of one upgrade step.
class TWizardsConfigHelper::TBaseConfig
{
public:
    // The project manager is reached as the owner of the device's project. If any link in that
    // chain is missing, or the stream does not open, m_project stays null and IsOpen answers
    // false.
    explicit TBaseConfig(IBaseDevice* device)
    {
        IKRProject* project = device && device->AsKRO() ? device->AsKRO()->GetProject() : nullptr;
        m_manager = project ? dynamic_cast<TKRProjectManager*>(project->GetOwner()) : nullptr;
        if (!m_manager)
            return;
        // The data is set before opening because QBuffer ignores setData while it is open. The
        // buffer ends with this constructor, so the loader has to read all it needs within the
        // call.
        QBuffer stream;
        stream.setData(m_manager->GetWizardBaseConfig());
        if (stream.open(QIODevice::ReadOnly))
            m_project = m_manager->LoadSubProject(&stream);
    }
    // The base device and everything reached through it must not be used after this point, so the
    // steps take over values and keep no pointers. The manager is set whenever a project is.
    ~TBaseConfig()
    {
        if (m_project)
            m_manager->DiscardOpenSubProject(m_project);
    }
    // A copy would discard the same sub-project a second time.
    TBaseConfig(const TBaseConfig&) = delete;
    TBaseConfig& operator=(const TBaseConfig&) = delete;

    bool IsOpen() const { return m_project != nullptr; }
    // Null can also mean an open project without a device. The steps tell the two apart: a
    // configuration that is not open fails the step, while one without a device ends it
    // successfully.
    IBaseDevice* GetBaseDevice() const { return m_project ? FirstDeviceOf(*m_project) : nullptr; }

private:
    TKRProjectManager* m_manager = nullptr;
    TKRProject* m_project = nullptr;
};

// Answers 1 when all the steps that were due succeeded, and 0 after a failed step or when the
// upgrade is refused.
int TWizardsConfigHelper::UpgradeWizardProject(int version, int deviceMode)
{
    if (!m_data || !m_device)
        return 0;
    const quint32 mode = m_data->DetermineWizardMode();
    // The mode is determined afresh from the data and must agree with the one the caller passed,
    // so a device whose stored mode does not fit its units is left alone.
    if (quint32(deviceMode) != mode || (mode != 3 && mode != 7))
        return 0;
    TraceFormat(TraceHeavy, "Wizard: Update MZ preConfig!");
    if (version > HighestAcceptedVersion)
        return 0;
    // A step runs for versions below its limit, and the limit is also the version the device has
    // afterwards.
    struct TStep
    {
        int limit;
        bool (TWizardsConfigHelper::*run)();
    };
    // The rows must stay in ascending order, because each success stores its own limit as the
    // device's version. A device of version 20 skips the first three rows and runs those for 21,
    // 22 and 23.
    static const TStep steps[] = {
        {17, &TWizardsConfigHelper::UpgradeStep17}, {19, &TWizardsConfigHelper::UpgradeStep19},
        {20, &TWizardsConfigHelper::UpgradeStepEmpty}, {21, &TWizardsConfigHelper::UpgradeStep21},
        {22, &TWizardsConfigHelper::UpgradeStepEmpty}, {23, &TWizardsConfigHelper::UpgradeStepEmpty},
    };
    bool ok = true;
    for (const TStep& step : steps) {
        // After a failure the remaining steps are skipped. The version compared is the one passed
        // in, not the one stored along the way.
        if (!ok || version >= step.limit)
            continue;
        ok = (this->*step.run)();
        // Stored after each single step, so that a later run can resume. From version 18, with the
        // step for 21 failing, the device is left at 20, and a run started with 20 begins at 21
        // again.
        if (ok)
            m_device->AsKRO()->AsPropertyManager()->SetPropUInt32(QStringLiteral("WizardsConfigVersion"),
                                                                  quint32(step.limit));
    }
    // The labels are laid out even after a failed step, and their result does not enter the
    // answer.
    SetupGlobalLabels();
    TraceFormat(TraceDebug, "Wizard: Updating of Wizardproject %s!",
                QString::fromLatin1(ok ? "done..." : "failure!!!!!"));
    return ok ? 1 : 0;
}

// A generation that changes only the version number: the success lets the loop store the limit.
bool TWizardsConfigHelper::UpgradeStepEmpty()
{
    return true;
}

bool TWizardsConfigHelper::UpgradeStep17()
{
    TBaseConfig config(m_device);
    if (!config.IsOpen())
        return false;
    IBaseDevice* base = config.GetBaseDevice();
    Bo_ns::TQuorPropertyManager* deviceProperties = m_device->AsKRO()->AsPropertyManager();
    // Written only when it differs. This comes before the test for a base device, so it also
    // happens when the base configuration holds none.
    if (deviceProperties->GetPropUInt8(QStringLiteral("InputMeterTimeRelease")) != MeterReleaseTime)
        deviceProperties->SetPropUInt8(QStringLiteral("InputMeterTimeRelease"), MeterReleaseTime);
    if (!base)
        return true;
    TAudio* baseAudio = AudioOf(base);
    TAudio* audio = AudioOf(m_device);
    TKRObjectVec* baseFunctions = baseAudio ? baseAudio->GetVector(TAudio::OutputFcts) : nullptr;
    TKRObjectVec* functions = audio ? audio->GetVector(TAudio::OutputFcts) : nullptr;
    // Walks the base's output functions and matches them by ID, so the device may hold them in
    // another order. Functions that only the device has are not touched.
    for (quint32 i = 0; baseFunctions && functions && i < baseFunctions->Size(); ++i) {
        auto* baseFunction = dynamic_cast<TOutputFct*>(baseFunctions->GetKRObject(i));
        if (!baseFunction)
            continue;
        const quint32 id = baseFunction->GetID();
        TKRObjectVec* baseConditions = ConditionsOf(baseFunction);
        auto* function = dynamic_cast<TOutputFct*>(functions->GetKRObjectByID(id));
        if (function) {
            // A function the device already has keeps its settings; only the four listed IDs go on
            // to take Pot1.
            if (std::find(PotOutputFcts.begin(), PotOutputFcts.end(), id) == PotOutputFcts.end())
                continue;
            TKRObjectVec* conditions = ConditionsOf(function);
            // Conditions are paired by position up to the end of the shorter list: with three in
            // the base and two in the device, the first two are handled.
            for (quint32 c = 0; baseConditions && conditions && c < baseConditions->Size() && c < conditions->Size(); ++c)
                if (IKRObject* to = conditions->GetKRObject(c); to)
                    if (IKRObject* from = baseConditions->GetKRObject(c))
                        AssignReference(to->AsPropertyManager(), from->AsPropertyManager(), QStringLiteral("Pot1"));
            continue;
        }
        // The device lacks this function, so it is added at the end of the list.
        function = dynamic_cast<TOutputFct*>(functions->InsertNew(Bo_ns::BO_END_POS));
        if (!function)
            continue;
        // Taking over the base's ID lets a repeated run find the function by ID instead of adding
        // it again.
        function->SetID(id, Bo_ns::sidNormal);
        function->GetLabelValue()->SetText(baseFunction->GetLabelValue()->GetText());
        TKRObjectVec* conditions = ConditionsOf(function);
        for (quint32 c = 0; baseConditions && conditions && c < baseConditions->Size(); ++c) {
            IKRObject* from = baseConditions->GetKRObject(c);
            // Conditions a new function already has are reused, and the rest are inserted. With
            // three in the base and one here, position 0 is reused and two are added.
            IKRObject* to = c < conditions->Size() ? conditions->GetKRObject(c) : nullptr;
            if (!to) {
                Bo_ns::IBlockObject* made = conditions->InsertNew(Bo_ns::BO_END_POS);
                to = made ? dynamic_cast<IKRObject*>(made) : nullptr;
            }
            if (!to || !from)
                continue;
            // The new condition gets the base's ID, while both its sources are emptied so that it
            // refers to no audio yet.
            to->AsBO()->SetID(from->AsBO()->GetID(), Bo_ns::sidNormal);
            ClearAudioReference(to, QStringLiteral("Source1"));
            ClearAudioReference(to, QStringLiteral("Source2"));
        }
    }
    Bo_ns::IBOBaseVector* baseFaders = base->GetFaderList();
    // The first layer of the base's first fader is the single pattern for the plug-ins of all
    // layers. If it is missing, the loop below does not run and the step still succeeds.
    auto* firstFader = baseFaders && baseFaders->Size() ? dynamic_cast<IFader*>(baseFaders->GetByIndex(0)) : nullptr;
    Bo_ns::IBOBaseVector* firstLayers = firstFader ? firstFader->GetLayers() : nullptr;
    auto* baseLayer = firstLayers && firstLayers->Size() ? dynamic_cast<ILayer*>(firstLayers->GetByIndex(0)) : nullptr;
    Bo_ns::IBOBaseVector* faders = m_device->GetFaderList();
    for (quint32 f = 0; baseLayer && faders && f < faders->Size(); ++f) {
        auto* fader = dynamic_cast<IFader*>(faders->GetByIndex(f));
        Bo_ns::IBOBaseVector* layers = fader ? fader->GetLayers() : nullptr;
        for (quint32 l = 0; layers && l < layers->Size(); ++l)
            if (auto* layer = dynamic_cast<ILayer*>(layers->GetByIndex(l)))
                layer->CopyDSPPluginsFrom(baseLayer);
    }
    return true;
}

bool TWizardsConfigHelper::UpgradeStep19()
{
    TBaseConfig config(m_device);
    if (!config.IsOpen())
        return false;
    IBaseDevice* base = config.GetBaseDevice();
    if (!base)
        return true;
    ITFTView* baseView = ViewOf(base, BaseTFTView);
    ITFTView* view = ViewOf(m_device, BaseTFTView);
    // A view missing on either side is passed over without failing the step; the same goes for the
    // unit further down.
    if (baseView && view) {
        // The view's own values; its controls keep theirs except for the key function.
        view->AsKRO()->AsPropertyManager()->CopyValuesFrom(baseView->AsKRO()->AsPropertyManager());
        TKRObjectVec* controls = view->GetControls();
        for (quint32 i = 0; controls && i < controls->Size(); ++i) {
            auto* control = dynamic_cast<ITFTControl*>(controls->GetKRObject(i));
            // Controls are matched by ID, not position. One without a counterpart, or without a
            // key on either side, keeps its function.
            ITFTControl* baseControl = control ? ControlByID(baseView, control->AsKRO()->AsBO()->GetID()) : nullptr;
            IKey* key = control ? control->GetKey() : nullptr;
            IKey* baseKey = baseControl ? baseControl->GetKey() : nullptr;
            if (key && baseKey)
                key->SetFunction(baseKey->GetFunctionID());
        }
    }
    auto* baseUnit = dynamic_cast<TIOUnit*>(base->GetUnit(BaseUnit));
    auto* unit = dynamic_cast<TIOUnit*>(m_device->GetUnit(BaseUnit));
    // The whole property data list is taken over, so values set on this unit before the upgrade
    // are replaced.
    if (baseUnit && unit)
        unit->GetPropertyDataList()->CopyFrom(baseUnit->GetPropertyDataList());
    return true;
}

// Works on the device's own audio alone and needs no base configuration.
bool TWizardsConfigHelper::UpgradeStep21()
{
    TAudio* audio = AudioOf(m_device);
    TKRObjectVec* lists = audio ? audio->GetVector(TAudio::SelSourceLists) : nullptr;
    auto* list = lists ? dynamic_cast<ISelSourceList*>(lists->GetKRObjectByID(RecordSourceList)) : nullptr;
    TKRObjectVec* sources = list ? list->GetSources() : nullptr;
    // The source is found by its label within the list. Without it the step fails, so the version
    // is not raised and the later steps do not run.
    auto* source = sources ? dynamic_cast<TSelSource*>(sources->Search(TFindTBOByLabel(QStringLiteral("RECORD"))))
                           : nullptr;
    if (!source)
        return false;
    // The right side is placed on the address after the left: left 10 gives right 11. The left
    // side stays as it is.
    source->GetSourceRight().SetAddress(source->GetSourceLeft().GetAddress() + 1);
    return true;
}

bool TWizardsConfigHelper::SetupGlobalLabels()
{
    IKRProject* project = m_device && m_device->AsKRO() ? m_device->AsKRO()->GetProject() : nullptr;
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    TKRObjectVec* labels = global ? global->GetGlobalLabels() : nullptr;
    if (!labels)
        return false;
    // The size is set before the loop, which reaches the labels by index.
    labels->Resize(quint32(GlobalLabelNames.size()));
    const quint32 deviceID = m_device->AsKRO()->AsBO()->GetID();
    for (quint32 j = 0; j < GlobalLabelNames.size(); ++j) {
        IKRObject* label = labels->GetKRObject(j);
        if (!label)
            continue;
        // The IDs start at 1 while the index starts at 0. Name and master device are overwritten
        // on each run, so texts given to these labels earlier are lost.
        label->AsBO()->SetID(j + 1, Bo_ns::sidNormal);
        label->AsPropertyManager()->SetPropText(QStringLiteral("Name"), QString::fromLatin1(GlobalLabelNames[j]));
        label->AsPropertyManager()->SetPropUInt32(QStringLiteral("MasterDevice"), deviceID);
    }
    return true;
}

// The limits here must be kept in step with the tests at the start of DeleteTFTMountKit and
// UpgradeWizardProject. The mode found from the core is not asked, so the answer can be true for a
// device that UpgradeWizardProject then refuses.
bool TWizardsConfigHelper::HasUpgradeSteps(int version, int deviceMode) const
{
    if (!m_data || !m_device)
        return false;
    const bool mountKit = (deviceMode == 1 || deviceMode == 2) && version <= LastMountKitVersion;
    // The upgrade runs only for a device whose mode is 3 or 7 (and its core's).
    const bool upgrade = (deviceMode == 3 || deviceMode == 7) && version <= HighestAcceptedVersion;
    return mountKit || upgrade;
}

// True also stands for nothing to do; false means that at least one disconnection failed.
bool TWizardsConfigHelper::DeleteTFTMountKit(int version, int deviceMode)
{
    if ((deviceMode != 1 && deviceMode != 2) || version > LastMountKitVersion)
        return true;
    if (!m_data || !m_device)
        return true;
    TraceFormat(TraceHeavy, "Wizard: Delete TFTMountKit and reconnect to Desk.");
    // The unit table is filled for this step only.
    struct TDeInit
    {
        // Declared before the fill, so its destructor empties the table on every way out, after
        // the result has been worked out.
        TWizardsConfigHelper* helper;
        ~TDeInit() { helper->DeInitWizardGlobalConfig(); }
    } deInit{this};
    InitWizardGlobalConfig(version);
    bool result = true;
    // Without a desk unit there is nothing to reconnect.
    if (IIOUnit* desk = m_data->m_deskUnit) {
        const quint32 type = desk->GetPartType();
        if (type >= FirstMountedDeskType && type <= LastMountedDeskType) {
            // Both calls are made before their results are joined, so a failure at the TFT does
            // not keep the console port connected.
            const bool fromTFT = desk->DisconnectUnit(m_data->m_tftUnit);
            const bool fromConsole = desk->DisconnectPort(DeskPort);
            result = fromTFT && fromConsole;
        }
    }
    for (IIOUnit* unit : m_device->GetIOUnits()) {
        // Only a mount kit without any links is deleted, which is why the desk is taken off its
        // ports first.
        if (unit && unit->GetPartType() == MountKitType && unit->GetPortLinks().empty() && unit->AsKRO()) {
            m_device->DeleteIOUnit(unit->AsKRO()->AsBO()->GetID());
            // At most one mount kit goes per call, and the walk does not continue over a list that
            // the delete may have changed.
            break;
        }
    }
    for (IIOUnit* console : m_data->m_consoleUnits)
        if (console && console->GetHWInterface(DeskPort))
            result = console->DisconnectPort(DeskPort) && result;
    return result;
}

} // namespace Krd_ns
