// Writes the guided set-up's base configuration that the program carries, as
// the source file src/QuorKRData/WizardBaseConfig.cpp: a new project whose
// network device 64 is labelled "Plemora", made with the data classes as they
// are on the hardware database under xml/. The device is a wizard device of
// mode 3 whose DSP module (unit 14) carries its processing, with the first
// mixer's surface, a fader channel per box input, the AUX buses and four clean
// feeds, and what the project upgrade takes from it: output functions 4, 5, 8
// and 9 whose conditions name pots, TFT view 32, unit 7 (the TFT) and the
// selector source "RECORD" in selector list 1; output functions 10 to 16 that
// hold the monitoring page's further elements; and the project's unnamed input
// channel categories. Run it again when the device classes or that database give
// the device more to carry:
//   build/tests/QuorKRData/QuorMakeWizardBaseConfig src/QuorKRData/WizardBaseConfig.cpp
// Time, user and project ID are fixed so that the output only changes with the classes.
#include "Audio.h"
#include "GlobalData.h"
#include "IAllocProvider.h"
#include "IBaseDevice.h"
#include "IPotProviderID.h"
#include "IIOUnit.h"
#include "IOChannel.h"
#include "IOUnit.h"
#include "ITFTScheme.h"
#include "ITFTView.h"
#include "KRClasses.h"
#include "KRHistory.h"
#include "KRObjectVec.h"
#include "KRProject.h"
#include "KRProjectFile.h"
#include "NetDevice.h"
#include "OFCondition.h"
#include "OutputFct.h"
#include "PotID.h"
#include "SelSource.h"
#include "SelSourceList.h"
#include "SumBus.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "WizardChannels.h"

#include "HWInfoClasses.h"
#include "HWInfoDB.h"
#include "HWInfoRoot.h"
#include "XMLImport.h"

#include "BOBaseVector.h"
#include "BlockFilterBase.h"
#include "QuorData.h"
#include "QuorTestPaths.h"

#include <QSaveFile>
#include <cstdio>
#include <memory>
#include <ctime>

using namespace Krd_ns;

namespace {

// The part type of a define of the "PartType" group; 0 when the database lacks it.
quint32 TypeOf(const char* name)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    return db ? quint32(db->GetConstByName(QStringLiteral("PARTTYPE.") + QLatin1String(name)).Value) : 0;
}

// A plain constant of the database; 0 when it lacks it.
quint32 ConstOf(const char* name)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    return db ? quint32(db->GetConstByName(QLatin1String(name)).Value) : 0;
}

// A unit of the type under the number, its port linked to the target's port; null on failure.
IIOUnit* AddUnit(IBaseDevice* device, const char* type, quint32 number, IIOUnit* target, quint32 targetPort,
                 quint32 ownPort, const QString& label)
{
    const quint32 mode = 0;
    IIOUnit* unit = device->InsertIOUnit(TypeOf(type), number, &mode);
    if (!unit) {
        std::fprintf(stderr, "no unit of %s\n", type);
        return nullptr;
    }
    if (auto* object = dynamic_cast<IKRObject*>(unit))
        object->GetLabelValue()->SetText(label);
    if (target && !target->ConnectPart(targetPort, unit, ownPort, false))
        std::fprintf(stderr, "%s not connected at port %u\n", type, targetPort);
    return unit;
}

// The guided set-up's mode-3 structure: the core with its slot module, the TFT as unit 7, the
// console with two fader modules mounted on its first two places, two power modules, two
// multi-IO boxes in two 19-inch frames.
bool BuildWizardUnits(IBaseDevice* device)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    const auto port = [db](const char* label) {
        return quint32(db->GetPortConst(QStringLiteral("WizMode3_") + QLatin1String(label), QStringLiteral("WIZARDTYPE")));
    };
    const quint32 coreID = quint32(db->GetIDConst(QStringLiteral("WizMode3_DSPCtrl"), QStringLiteral("WIZARDTYPE")));
    const quint32 mode = 0;
    IIOUnit* core = device->GetUnit(coreID);
    if (core) {
        if (!core->SetPartType(TypeOf("PT_WIZ_CORE_2962"), &mode, nullptr, nullptr))
            return false;
    } else if (!(core = device->InsertIOUnit(TypeOf("PT_WIZ_CORE_2962"), coreID, &mode))) {
        return false;
    }
    if (auto* object = dynamic_cast<IKRObject*>(core))
        object->GetLabelValue()->SetText(QStringLiteral("Core"));
    bool ok = AddUnit(device, "PT_WIZ_SLOT_B", 2, core, 17, 1, QStringLiteral("Slot")) != nullptr;
    IIOUnit* console = AddUnit(device, "PT_WIZ_CONSOLE", 3, core, port("ModFader_1"), 1, QStringLiteral("Console"));
    ok = ok && console;
    for (quint32 i = 0; i < 2 && console; ++i) {
        IIOUnit* module =
            AddUnit(device, "PT_WIZ_FADER4", 4 + i, console, 100 + i, 1, QStringLiteral("Faders %1").arg(i + 1));
        // Mounted as the unit editor mounts a module on a place: mapped to the console, which then
        // holds and draws it there.
        if (auto* mounted = dynamic_cast<TIOUnit*>(module))
            mounted->SetMetaUnitId(quint16(console->AsKRO()->AsBO()->GetID()));
        ok = module && ok;
    }
    ok = AddUnit(device, "PT_WIZ_POWER", 6, core, 41, 1, QStringLiteral("Power 1")) && ok;
    ok = AddUnit(device, "PT_WIZ_TFT", 7, core, port("TFT"), 1, QStringLiteral("TFT")) && ok;
    ok = AddUnit(device, "PT_WIZ_POWER", 8, core, 42, 1, QStringLiteral("Power 2")) && ok;
    ok = AddUnit(device, "PT_WIZ_USB16", 9, core, port("USB16ChsAudioModule"), 1, QStringLiteral("USB")) && ok;
    IIOUnit* box1 = AddUnit(device, "PT_WIZ_MIO16", 10, core, port("ModIO_1"), 1, QStringLiteral("Box-1"));
    IIOUnit* box2 = AddUnit(device, "PT_WIZ_MIO8", 11, core, port("ModIO_2"), 1, QStringLiteral("Box-2"));
    IIOUnit* frame1 = AddUnit(device, "PT_WIZ_FRAME", 12, core, 255, 1, QStringLiteral("Frame 1"));
    IIOUnit* frame2 = AddUnit(device, "PT_WIZ_FRAME", 13, nullptr, 0, 0, QStringLiteral("Frame 2"));
    // The DSP module that carries the device's mixing and processing.
    ok = AddUnit(device, "PT_WIZ_DSP", 14, core, port("DSP1"), 1, QStringLiteral("DSP")) && ok;
    ok = ok && box1 && box2 && frame1 && frame2;
    return ok && frame1->ConnectPart(2, box1, 255, false) && frame2->ConnectPart(1, box2, 255, false);
}

// The surface and the mixing of the set-up's first mixer: input pool 1, the TFT, the console and its fader
// modules join mixer 0 (their faders exist once they do), every box input becomes a fader channel
// as the set-up makes them, and the mixer gets its AUX buses and clean feeds beside the PFL and
// PGM buses a new mixer has, each named as the set-up's Buses page names its row.
bool BuildMixing(TNetDevice* device)
{
    IVirtualMixer* mixer = device->GetVirtualMixerByKey(0);
    TAudio* audio = device->GetAudioSystem();
    if (!mixer || !audio)
        return false;
    // Input pool 1, which the set-up's fader channels join.
    IKRObject* pool = audio->GetVector(TAudio::InputPools)->InsertNewKRObject(quint32(-1));
    if (!pool)
        return false;
    pool->AsPropertyManager()->SetPropUInt32(QStringLiteral("Number"), 1);
    pool->GetLabelValue()->SetText(QStringLiteral("Pool 1"));
    for (quint32 number : {7u, 3u, 4u, 5u}) {
        // The fader modules ask for their faders, which the mixer makes when they join it.
        if (number == 4 || number == 5)
            if (auto* module = dynamic_cast<TIOUnit*>(device->GetUnit(number)))
                module->SetPropUInt8(QStringLiteral("PFader"), TIOUnit::PFaderRequested);
        auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(device->GetUnit(number));
        if (!child || !child->SetMixerKey(0)) {
            std::fprintf(stderr, "unit %u did not join the mixer\n", number);
            return false;
        }
    }
    for (quint32 number : {10u, 11u})
        if (TWizardChannels::AddUnitChannelsToInputPool(device->GetUnit(number)) == 0) {
            std::fprintf(stderr, "no fader channels from unit %u\n", number);
            return false;
        }
    for (quint32 aux = 0; aux < 4; ++aux) {
        auto* bus = dynamic_cast<Bo_ns::IQuorPropertyManager*>(mixer->InsertBus());
        if (!bus)
            return false;
        bus->SetPropUInt8(QStringLiteral("BusType"), quint8(TSumBus::AUX));
        bus->SetPropUInt8(QStringLiteral("BusNumber"), quint8(aux));
    }
    for (int cf = 0; cf < 4; ++cf)
        if (!mixer->InsertN1Bus(0, nullptr))
            return false;
    // The set-up shows a bus by its label alone: each gets the name the Buses page gives its row
    // ("PGM 1", "PGM 2", "AUX1" to "AUX4", "CF 1" to "CF 4"); the listening bus has no row.
    TKRObjectVec* sums = audio->GetVector(TAudio::PgmBuses);
    for (quint32 i = 0; sums && i < sums->Size(); ++i) {
        auto* bus = dynamic_cast<TSumBus*>(sums->GetKRObject(i));
        if (!bus)
            return false;
        const quint32 number = bus->GetPropUInt32(QStringLiteral("BusNumber")) + 1;
        if (bus->GetBusType() == TSumBus::PGM)
            bus->GetLabelValue()->SetText(QStringLiteral("PGM %1").arg(number));
        else if (bus->GetBusType() == TSumBus::AUX)
            bus->GetLabelValue()->SetText(QStringLiteral("AUX%1").arg(number));
    }
    TKRObjectVec* feeds = audio->GetVector(TAudio::CleanFeeds);
    for (quint32 i = 0; feeds && i < feeds->Size(); ++i)
        feeds->GetKRObject(i)->GetLabelValue()->SetText(QStringLiteral("CF %1").arg(i + 1));
    return true;
}

// What the project upgrade and the monitoring page read: output functions 4, 5, 8 and 9 with four
// conditions each (the page's keys name conditions 1 to 3) whose first pot names one of the pots the
// device provides, TFT view 32, and the selector source "RECORD" of
// selector list 1 fed by the first input of box 1.
bool BuildUpgradeSources(TNetDevice* device)
{
    TAudio* audio = device->GetAudioSystem();
    if (!audio)
        return false;
    // The pots the device itself provides: a pot object inserted here would have no address yet,
    // and a reference to it would be cleared as soon as the configuration is checked.
    std::vector<quint32> pots;
    if (auto* domain = dynamic_cast<IAllocProvider*>(device->AsKRO()))
        for (IPotProviderID* provider : domain->GetRegisteredPotProviders())
            if (provider->GetAddress() != 0 && pots.size() < 2)
                pots.push_back(provider->GetAddress());
    if (pots.size() < 2) {
        std::fprintf(stderr, "the device provides fewer than two pots\n");
        return false;
    }
    TKRObjectVec* functions = audio->GetVector(TAudio::OutputFcts);
    for (quint32 id : {4u, 5u, 8u, 9u}) {
        auto* function = dynamic_cast<TOutputFct*>(functions->InsertNewKRObject(quint32(-1)));
        if (!function)
            return false;
        function->SetID(id, Bo_ns::sidNormal);
        function->SetLabel(QStringLiteral("OF %1").arg(id));
        auto* conditions = dynamic_cast<TKRObjectVec*>(function->GetConditions());
        for (quint32 c = 0; conditions && c < 4; ++c) {
            auto* condition = dynamic_cast<TOFCondition*>(c < conditions->Size() ? conditions->GetKRObject(c)
                                                                                  : conditions->InsertNewKRObject(quint32(-1)));
            if (!condition)
                return false;
            // A pot reference: the device's number over the pot's address.
            auto* pot = dynamic_cast<TPotID*>(condition->GetPropObject(QStringLiteral("Pot1")));
            if (!pot || !pot->SetValue(device->GetID() << 24 | pots[c % 2])) {
                std::fprintf(stderr, "output function %u: no pot in condition %u\n", id, c);
                return false;
            }
        }
    }
    ITFTScheme* scheme = device->GetTFTScheme();
    ITFTView* view = scheme ? scheme->AddView() : nullptr;
    if (!view)
        return false;
    view->AsKRO()->AsBO()->SetID(32, Bo_ns::sidNormal);

    auto* list = dynamic_cast<ISelSourceList*>(audio->GetVector(TAudio::SelSourceLists)->InsertNewKRObject(quint32(-1)));
    if (!list)
        return false;
    list->AsKRO()->AsBO()->SetID(1, Bo_ns::sidNormal);
    auto* record = dynamic_cast<TSelSource*>(list->GetSources()->InsertNew(Bo_ns::BO_END_POS));
    if (!record)
        return false;
    record->AsKRO()->GetLabelValue()->SetText(QStringLiteral("RECORD"));
    auto* box = dynamic_cast<TIOUnit*>(device->GetUnit(10));
    auto* channel = box && box->GetChannels()->Size() ? dynamic_cast<TIOChannel*>(box->GetChannels()->GetKRObject(0)) : nullptr;
    if (channel)
        record->GetSourceLeft().SetFromAudioID(channel->GetAudioID(0));
    return true;
}

// The monitoring page's elements beyond those of output functions 4, 5, 8 and 9: one output
// function for each monitor output row, 10 to 16 (MON1 SPK, MON1 HP, MON2 SPK, MON2 HP, MON3, MON4,
// TB SPK), with the conditions up to the highest one its row's key terms name. A row's talkbacks
// are its conditions 1 and 2, its dim switches 3 to 6, and its further switches and conditions
// (mono, cue, dim and mute) 7 to 9; the hardware database's key terms say which.
bool BuildMonitorFunctions(TNetDevice* device)
{
    TAudio* audio = device->GetAudioSystem();
    TKRObjectVec* functions = audio ? audio->GetVector(TAudio::OutputFcts) : nullptr;
    if (!functions)
        return false;
    const struct
    {
        quint32 ID;
        quint32 Conditions;
    } rows[] = {{10, 10}, {11, 9}, {12, 9}, {13, 7}, {14, 8}, {15, 7}, {16, 7}};
    for (const auto& row : rows) {
        auto* function = dynamic_cast<TOutputFct*>(functions->InsertNewKRObject(quint32(-1)));
        if (!function)
            return false;
        function->SetID(row.ID, Bo_ns::sidNormal);
        function->SetLabel(QStringLiteral("OF %1").arg(row.ID));
        auto* conditions = dynamic_cast<TKRObjectVec*>(function->GetConditions());
        while (conditions && conditions->Size() < row.Conditions)
            if (!conditions->InsertNewKRObject(quint32(-1)))
                return false;
        if (!conditions || conditions->Size() != row.Conditions) {
            std::fprintf(stderr, "output function %u: not %u conditions\n", row.ID, row.Conditions);
            return false;
        }
    }
    return true;
}

QByteArray BuildBaseConfig()
{
    TKRProject project(nullptr, 2, nullptr);
    project.AsPropertyManager()->SetPropText(QStringLiteral("Title"), QStringLiteral("Plemora"));
    Bo_ns::IBOBaseVector* devices = project.GetNetDevices();
    // Added as the program adds a device, so that it starts with a new device's set-up (its levels
    // among them); the first device of a project is number 64.
    Bo_ns::IBlockObject* element = devices->InsertNew(Bo_ns::BO_END_POS);
    auto* device = dynamic_cast<IBaseDevice*>(element);
    auto* net = dynamic_cast<TNetDevice*>(element);
    if (!device || !net || element->GetID() != 64) {
        std::fprintf(stderr, "the project's first device is not number 64\n");
        return {};
    }
    // A device of the guided set-up: its units come from the set-up, not from the new-device defaults.
    Bo_ns::IQuorPropertyManager* properties = device->AsKRO()->AsPropertyManager();
    properties->SetPropUInt8(QStringLiteral("WizType"), 1);
    device->SetupNewDevice();
    device->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Plemora"));
    properties->SetPropUInt8(QStringLiteral("WizMode"), 3);
    properties->SetPropUInt32(QStringLiteral("WizardsConfigVersion"), 23);
    // The input channel categories a new project of the guided set-up takes over (the project's
    // global data holds none of its own): as many as the database allows, for the user to name.
    TKRObjectVec* categories = project.GetGlobalData() ? project.GetGlobalData()->GetCategories() : nullptr;
    const quint32 maxCategories = ConstOf("MAX_CATEGORIES");
    for (quint32 i = 0; categories && i < maxCategories; ++i)
        if (!categories->InsertNewKRObject(quint32(-1)))
            return {};
    if (!categories || categories->Size() == 0) {
        std::fprintf(stderr, "no input channel categories\n");
        return {};
    }
    // The mixer after the units: a new mixer takes its default plug-ins from the DSP module's family.
    if (!BuildWizardUnits(device) || !net->AddVirtualMixer() || !BuildMixing(net) || !BuildUpgradeSources(net) ||
        !BuildMonitorFunctions(net)) {
        std::fprintf(stderr, "the wizard device could not be made\n");
        return {};
    }
    QByteArray bytes;
    if (TKRProjectFile::Write(project, TKRProjectFile::KindDVB, bytes) >= Bo_ns::iosError)
        return {};
    return bytes;
}

QByteArray SourceOf(const QByteArray& bytes)
{
    QByteArray text = "// Made by tests/QuorKRData/tools/MakeWizardBaseConfig.cpp; do not edit.\n"
                      "#include \"WizardBaseConfig.h\"\n\nnamespace Krd_ns {\n\n"
                      "const unsigned char WizardBaseConfig[] = {";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        text += (i % 16 == 0) ? "\n    " : " ";
        text += QByteArray("0x") + QByteArray::number(uchar(bytes[i]), 16).rightJustified(2, '0') + ",";
    }
    text += "\n};\nconst quint32 WizardBaseConfigSize = " + QByteArray::number(bytes.size()) +
            ";\n\n} // namespace Krd_ns\n";
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <output .cpp> [<folder holding xml/>]\n", argv[0]);
        return 2;
    }
    Bo_ns::InitQuorData();
    RegisterKRClasses();
    Hwinfo_ns::RegisterHWInfoClasses();
    auto db = std::make_unique<Hwinfo_ns::THWInfoDBImpl>();
    Hwinfo_ns::SetHWInfoDB(db.get());
    auto* root = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(db->AddDataSet());
    const QString folder = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(QUOR_SEED_WORKING_FOLDER);
    if (!root || Hwinfo_ns::TXMLImport(root, folder).Import() != Hwinfo_ns::hisOk) {
        std::fprintf(stderr, "the hardware database under %s could not be read\n", qPrintable(folder));
        return 1;
    }
    db->SetActiveDataSet(root->GetID());
    TProjectEnvironment environment;
    environment.Now = [] { return time_t(1767323045); };
    environment.UserName = [] { return QStringLiteral("Plemora"); };
    environment.Random = [](quint32) { return 0u; };
    TKRProject::SetEnvironment(environment);
    // Diary entries carry the user and the local time.
    THistoryUserSource user;
    user.SystemName = [](QString& name, quint32&) {
        name = QStringLiteral("Plemora");
        return true;
    };
    THistoryItem::SetUserSource(user);
    qputenv("TZ", "UTC");
    tzset();
    // The stream header carries the write time: held at the project's time too.
    Bo_ns::TBlockFilterBase::SetWriteClock([] { return quint32(1767323045); });
    const QByteArray bytes = BuildBaseConfig();
    Bo_ns::TBlockFilterBase::SetWriteClock({});
    THistoryItem::SetUserSource(THistoryUserSource());
    TKRProject::SetEnvironment(TProjectEnvironment());
    Hwinfo_ns::SetHWInfoDB(nullptr);
    db.reset();
    Hwinfo_ns::UnregisterHWInfoClasses();
    UnregisterKRClasses();
    Bo_ns::DeinitQuorData();
    if (bytes.isEmpty()) {
        std::fprintf(stderr, "the base configuration could not be written\n");
        return 1;
    }
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(SourceOf(bytes)) < 0 || !file.commit())
        return 1;
    return 0;
}
