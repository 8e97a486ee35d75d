// The devices themselves: the kind their list gives, their names and defaults as new devices,
// their stored values, a number or name change, copies, deletion, and the IO units they keep in
// a project file.
#include "PotID.h"
#include "IOUnitDump.h"
#include "SeedDeviceFixture.h"
#include "StreamForms.h"

#include "Audio.h"
#include "AudioID.h"
#include "AudioIDProvider.h"
#include "CloneDevice.h"
#include "CloneDeviceConfig.h"
#include "DSPFrame.h"
#include "ExtraData.h"
#include "IOConfig.h"
#include "MixerHelpers.h"
#include "InputPool.h"
#include "IOUnitPortConnect.h"
#include "Consts.h"
#include "UnitItemIdent.h"
#include "IItemIDProvider.h"
#include "KRProjectFile.h"
#include "LogicProviderID.h"
#include "Logic.h"
#include "SnapshotPosition.h"
#include "TFTScheme.h"
#include "VirtualMixer.h"
#include "NetDevice.h"
#include "UnsupportedDevice.h"

#include "BlockFilterBigBinary.h"
#include "BlockFilterBinary32.h"
#include "BlockFilterXML.h"
#include "QuorMemoryStream.h"

#include <gtest/gtest.h>

using namespace Krd_ns;
using namespace Bo_ns;

namespace krtest {
namespace {

class DeviceTest : public AudioIDTest
{
protected:
    IBOBaseVector* List(quint32 id) { return dynamic_cast<IBOBaseVector*>(project->GetChildByID(id)); }
    // A device made by its list's factory, initialised as new, then moved to the number (0 keeps
    // the number it drew).
    TBaseDevice* NewDevice(quint32 listID, quint32 number = 0)
    {
        IBOBaseVector* list = List(listID);
        auto* device = dynamic_cast<TBaseDevice*>(list ? list->NewElement() : nullptr);
        if (!device)
            return nullptr;
        list->InsertElem(BO_END_POS, device, false);
        device->InitNew();
        if (number)
            device->SetID(number, sidNormal);
        return device;
    }
    // The device alone in the binary form with the filter options.
    static QByteArray Write(TBaseDevice* device, quint32 options)
    {
        TQuorMemoryStream stream(4096);
        {
            TBinaryFilter32 filter(&stream, options, &ProjectFileVersion());
            filter.Write(u"DEV", device);
        }
        return QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
    }
};

TEST_F(DeviceTest, TheListThatHoldsADeviceGivesItsKindAndOnlyANetworkDeviceHasSubObjects)
{
    const struct
    {
        quint32 list;
        quint8 kind;
        const char* typeName;
    } cases[] = {
        {6, 11, "Unsupported Device"},
        {8, 11, "Unsupported Device"},
        {10, 6, "Third Party Device"},
        {13, 7, "Series 61"},
        {17, 12, "Clone"},
        {5, 0, "0"},
    };
    quint32 number = 64;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        TBaseDevice* device = NewDevice(c.list, number++);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->GetDeviceKind(), c.kind);
        EXPECT_EQ(device->GetDeviceTypeName(), QString::fromLatin1(c.typeName));
        EXPECT_EQ(device->IsConfigurableKind(), c.kind == 7);
        EXPECT_EQ(device->GetAudio() != nullptr, c.kind == 7);
        // Every device is found in the project's list of all devices, which owns none of them.
        EXPECT_EQ(project->GetDevice(device->GetID()), static_cast<IBaseDevice*>(device));
    }
    // A device made in another list is not the one of the all-devices list: that one keeps its
    // own, and a device taken away from its list leaves it.
    IBOBaseVector* all = project->GetAllDevices();
    const quint32 count = all->Size();
    List(13)->Delete(List(13)->GetByIndex(0));
    EXPECT_EQ(all->Size(), count - 1);
    EXPECT_EQ(project->GetDevice(67), nullptr);
}

TEST_F(DeviceTest, TheClassesHaveTheirOwnIDsAndElementNames)
{
    const struct
    {
        quint32 list;
        const TQuorClassID* id;
        const char* text;
        const char* elemName;
        quint32 subclass;
        IQuorClass* (*create)(IBlockObject*, TQuorClassInfo*&);
    } cases[] = {
        {13, TNetDevice::ClassID(), "{AFD1B87D-31A0-4E6D-86D3-60AF5B749D39}", "NetDevice", 2,
         &TNetDevice::Create},
        {17, TCloneDevice::ClassID(), "{B7975316-CB69-48EF-9242-7C4DFA6119EC}", "CloneDev", 0,
         &TCloneDevice::Create},
        {6, TUnsupportedDevice::ClassID(), "{02A3B7EE-17CC-4667-9C2A-112B1C4FE293}", "DummyDev", 0,
         &TUnsupportedDevice::Create},
    };
    quint32 number = 64;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elemName);
        TBaseDevice* device = NewDevice(c.list, number++);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(*device->GetClassInfo()->GetClassID(), *c.id);
        EXPECT_EQ(c.id->toString().toUpper(), QString::fromLatin1(c.text));
        // Outside an object vector (whose elements are named after their class) the device
        // carries its own element name.
        TQuorClassInfo* info = nullptr;
        std::unique_ptr<TBaseDevice> alone(dynamic_cast<TBaseDevice*>(c.create(nullptr, info)));
        ASSERT_NE(alone, nullptr);
        EXPECT_EQ(QString::fromUtf16(alone->GetElemName()), QString::fromLatin1(c.elemName));
        EXPECT_EQ(device->GetSubclassCode(), c.subclass);
    }
    EXPECT_EQ(TBaseDevice::ClassID()->toString().toUpper(),
              QStringLiteral("{BE6FD6C4-3EB1-4EEE-829F-16B93654DBAB}"));
}

TEST_F(DeviceTest, ANewDeviceIsNamedAfterItsNumberAndTakesTheProjectID)
{
    const QString projectID = project->GetPropertyText(QStringLiteral("ProjectID"), nullptr, QString());
    const struct
    {
        quint32 list;
        quint32 number;
        const char* name;
    } cases[] = {{13, 64, "Device_1"}, {13, 65, "Device_2"}, {6, 66, "Dummy_3"}, {17, 67, "Dolly_4"}};
    // Each new device draws the next number free in all the project's lists.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBaseDevice* device = NewDevice(c.list);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->GetID(), c.number);
        EXPECT_EQ(project->GetDevice(c.number), static_cast<IBaseDevice*>(device));
        EXPECT_EQ(device->GetLabelValue()->GetText(), QString::fromLatin1(c.name));
        EXPECT_EQ(device->GetPropertyText(QStringLiteral("ProjectID"), nullptr, QString()), projectID);
    }
    auto* net = dynamic_cast<TNetDevice*>(List(13)->GetByID(64));
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(qint8(net->GetPropUInt8(QStringLiteral("LevelDigt"))), -9);
    EXPECT_EQ(qint8(net->GetPropUInt8(QStringLiteral("LevelAnlg"))), 6);
    EXPECT_EQ(qint8(net->GetPropUInt8(QStringLiteral("LevelR128"))), -9);
}

TEST_F(DeviceTest, NewDeviceDefaultsGiveAPoolMuteLogicsAndTheMeterAndFrameSettings)
{
    auto* device = dynamic_cast<TNetDevice*>(NewDevice(13, 64));
    ASSERT_NE(device, nullptr);
    device->SetupNewDevice();
    TAudio* audio = device->GetAudioSystem();
    ASSERT_NE(audio, nullptr);
    TKRObjectVec* pools = audio->GetVector(TAudio::InputPools);
    ASSERT_EQ(pools->Size(), 1u);
    EXPECT_EQ(pools->GetKRObject(0)->GetLabelValue()->GetText(), QStringLiteral("Pool 1"));
    EXPECT_EQ(audio->GetVector(TAudio::MuteLogics)->Size(), 5u);
    EXPECT_EQ(device->GetPropUInt8(QStringLiteral("InputMeterTimeRelease")), 70);
    EXPECT_EQ(device->GetPropUInt8(QStringLiteral("InputMeterTimeAttack")), 0);
    EXPECT_EQ(device->GetPropUInt8(QStringLiteral("ConsoleType")), 1);
    EXPECT_EQ(device->GetFrame()->GetDSPFrameType(), 4u);
    EXPECT_EQ(device->GetFrame()->GetPropUInt8(QStringLiteral("SyncSlot1")), 0);
    // Without a database there is no controller type: no master unit is left half made.
    EXPECT_TRUE(device->GetIOUnits().empty());
    // The position 1 of the project's default snapshot type holds every set-up;
    // "RESOURCE.MAX_MIXER_SNAPSHOTS" (20) mixer snapshots numbered from 1, loadable to the first mixer.
    auto* position = dynamic_cast<ISnapshotPosition*>(device->GetSnapshotPositionList()->GetByID(1));
    ASSERT_NE(position, nullptr);
    EXPECT_TRUE(position->IsAllowed(0));
    EXPECT_TRUE(position->IsAllowed(255));
    EXPECT_EQ(device->GetSnapshotListText(249), QStringLiteral("(default)"));
    IBOBaseVector* snapshots = device->GetMixerSnapshotList();
    ASSERT_EQ(snapshots->Size(), 20u);
    // The new device has its one mixer, which every snapshot may be loaded to.
    ASSERT_EQ(device->GetVirtualMixers().size(), 1u);
    IVirtualMixer* mixer = device->GetVirtualMixers().front();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->AsKRO()->AsBO()->GetID(), 0u);
    EXPECT_EQ(mixer->AsKRO()->GetLabelValue()->GetText(), QStringLiteral("Mixer 1"));
    const quint32 mixerBit = 1u << dynamic_cast<TVirtualMixer*>(mixer)->GetItemIDProvider()->GetID();
    for (quint32 i = 0; i < snapshots->Size(); ++i) {
        auto* snapshot = dynamic_cast<IKRObject*>(snapshots->GetByIndex(i));
        ASSERT_NE(snapshot, nullptr);
        EXPECT_EQ(snapshot->AsBO()->GetID(), i + 1);
        EXPECT_EQ(snapshot->AsPropertyManager()->GetPropUInt32(QStringLiteral("LoadableTo")) & mixerBit, mixerBit);
    }

    // A device of the guided set-up gets its units and pools from the set-up.
    auto* guided = dynamic_cast<TNetDevice*>(NewDevice(13, 65));
    ASSERT_NE(guided, nullptr);
    guided->SetWizType(1);
    guided->SetupNewDevice();
    EXPECT_EQ(guided->GetAudioSystem()->GetVector(TAudio::InputPools)->Size(), 0u);
    EXPECT_TRUE(guided->GetVirtualMixers().empty());
    EXPECT_EQ(guided->GetPropUInt8(QStringLiteral("InputMeterTimeRelease")), 70);
}

TEST_F(DeviceTest, TheNoTimeOptionsWriteEqualStreamsForEqualDevices)
{
    auto* device = dynamic_cast<TNetDevice*>(NewDevice(13, 64));
    ASSERT_NE(device, nullptr);
    const struct
    {
        quint32 options;
        bool equal;
    } cases[] = {{0, false}, {0x10, true}, {0x400, true}, {0x800, true}, {0x1000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        device->SetPropUInt32(QStringLiteral("LastChange"), 1000);
        const QByteArray first = Write(device, c.options);
        device->SetPropUInt32(QStringLiteral("LastChange"), 2000);
        const QByteArray second = Write(device, c.options);
        ASSERT_FALSE(first.isEmpty());
        EXPECT_EQ(first == second, c.equal);
        // The marker in place of the time, big-endian as the binary form writes its numbers.
        EXPECT_EQ(second.contains(QByteArray::fromHex("DEADBEEF")), c.equal);
    }
}

TEST_F(DeviceTest, AGuidedDeviceIsStoredAsOneOfItsTypeAndReadsBack)
{
    auto* device = dynamic_cast<TNetDevice*>(NewDevice(13, 64));
    ASSERT_NE(device, nullptr);
    device->SetWizMode(5);
    device->SetPropUInt8(QStringLiteral("InputMeterTimeRelease"), 70);
    device->SetPropUInt8(QStringLiteral("LevelDigt"), quint8(qint8(-9)));
    device->SetPropBool(QStringLiteral("Crossfade"), true);
    EXPECT_EQ(device->GetWizType(), 0);
    QByteArray bytes;
    ASSERT_LT(TKRProjectFile::Write(*project, TKRProjectFile::KindDVB, bytes), iosError);
    EXPECT_EQ(device->GetWizType(), 1);

    TKRProject copy(nullptr, 0, nullptr);
    ASSERT_LT(TKRProjectFile::Read(bytes, copy), iosError);
    auto* read = dynamic_cast<TNetDevice*>(copy.GetNetDevices()->GetByID(64));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetLabelValue()->GetText(), QStringLiteral("Device_1"));
    EXPECT_EQ(read->GetWizMode(), 5);
    EXPECT_EQ(read->GetWizType(), 1);
    EXPECT_EQ(read->GetPropUInt8(QStringLiteral("InputMeterTimeRelease")), 70);
    EXPECT_EQ(qint8(read->GetPropUInt8(QStringLiteral("LevelDigt"))), -9);
    EXPECT_TRUE(read->GetPropBool(QStringLiteral("Crossfade")));
    EXPECT_EQ(copy.GetDevice(64), static_cast<IBaseDevice*>(read));
}

TEST_F(DeviceTest, ANameAnotherDeviceHasIsRefusedButOneDifferingInCaseIsTaken)
{
    TBaseDevice* studio = NewDevice(13, 64);
    TBaseDevice* other = NewDevice(13, 65);
    ASSERT_TRUE(studio && other);
    studio->SetPropText(QStringLiteral("Name"), QStringLiteral("Studio"));
    const struct
    {
        const char* wanted;
        const char* stored;
    } cases[] = {
        {"Studio", "Device_2"},     // used by the other device: the old name stays
        {"studio", "studio"},       // another case is another name
        {"Stage 2/B", "Stage_2_B"}, // characters a host name may not hold become "_"
        {"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wanted);
        other->SetPropText(QStringLiteral("Name"), QStringLiteral("Device_2"));
        other->SetPropText(QStringLiteral("Name"), QString::fromLatin1(c.wanted));
        EXPECT_EQ(other->GetLabelValue()->GetText(), QString::fromLatin1(c.stored));
    }
    EXPECT_FALSE(other->IsNameUnique(QStringLiteral("Studio")));
    EXPECT_TRUE(studio->IsNameUnique(QStringLiteral("Studio")));
}

TEST_F(DeviceTest, ACopyInTheSameProjectIsNamedAsTheCopy)
{
    TBaseDevice* source = NewDevice(13, 64);
    TBaseDevice* copy = NewDevice(13, 65);
    ASSERT_TRUE(source && copy);
    copy->CopyFrom(source, nullptr);
    EXPECT_EQ(copy->GetLabelValue()->GetText(), QStringLiteral("Device_1 (copy)"));
    // A copy into another project meets no name of its source there.
    TKRProject other(nullptr, 0, nullptr);
    auto* elsewhere = dynamic_cast<TBaseDevice*>(other.GetNetDevices()->InsertNew(BO_END_POS));
    ASSERT_NE(elsewhere, nullptr);
    elsewhere->CopyFrom(source, nullptr);
    EXPECT_EQ(elsewhere->GetLabelValue()->GetText(), QStringLiteral("Device_1"));
}

TEST_F(DeviceTest, ANumberChangeMovesTheReferencesToTheDevice)
{
    auto* device = dynamic_cast<TNetDevice*>(NewDevice(13, 5));
    TBaseDevice* other = NewDevice(13, 7);
    ASSERT_TRUE(device && other);
    TAudioSource source(device, {Mono(AT_OUTPUTFCT)});
    TAudioSink sink(device), foreign(device);
    sink.source.SetValue(source.GetAudioID(0, 0)->GetValue());
    foreign.source.SetValue((7u << 24) | 4);
    TRegisteredValues* logicIDs = project->GetRegisteredValues(1);
    // A logic reference of the device that finds no provider names no source of it.
    TLogicID unresolved(device, logicIDs, QStringLiteral("test"), 0);
    unresolved.SetValue((5u << 24) | 0x1234);
    TPotID pot(project.get(), 0);
    const quint32 before = sink.source.GetValue();
    ASSERT_EQ(before >> 24, 5u);

    device->SetID(6, sidNormal);
    EXPECT_EQ(sink.source.GetValue(), (before & 0x00FFFFFFu) | (6u << 24));
    EXPECT_EQ(foreign.source.GetValue(), (7u << 24) | 4);
    EXPECT_EQ(unresolved.GetValue(), (5u << 24) | 0x1234);
}

TEST_F(DeviceTest, RemovingAnAudioIDClearsTheReferencesToItsSignalOnly)
{
    auto* device = dynamic_cast<TNetDevice*>(NewDevice(13, 5));
    ASSERT_NE(device, nullptr);
    TAudioSource source(device, {Mono(AT_OUTPUTFCT), Mono(AT_OUTPUTFCT)});
    const TAudioID gone = source.GetAudioID(0, 0)->Detached();
    const TAudioID kept = source.GetAudioID(1, 0)->Detached();
    TAudioSink first(device, 2), second(device, 3), other(device, 4), phase(device, 5);
    first.source.SetValue(gone.GetValue());
    second.source.SetValue(gone.GetValue());
    other.source.SetValue(kept.GetValue());
    // The phase bit is no part of the signal.
    phase.source.SetValue(gone.GetValue() | TAudioID::PhaseBit);
    device->RemoveAudioIDReferences(gone);
    EXPECT_EQ(first.source.GetValue(), 0u);
    EXPECT_EQ(second.source.GetValue(), 0u);
    EXPECT_EQ(phase.source.GetValue(), 0u);
    EXPECT_EQ(other.source.GetValue(), kept.GetValue());
}

TEST_F(DeviceTest, TheTreeShowsWhatTheKindOfDeviceHas)
{
    TBaseDevice* base = NewDevice(5, 64);
    auto* net = dynamic_cast<TNetDevice*>(NewDevice(13, 65));
    TBaseDevice* dummy = NewDevice(6, 66);
    TBaseDevice* clone = NewDevice(17, 67);
    TBaseDevice* otherMaker = NewDevice(10, 68);
    ASSERT_TRUE(base && net && dummy && clone && otherMaker);
    TVirtualMixer* first = AddMixer(net, 0);
    TVirtualMixer* second = AddMixer(net, 1);
    ASSERT_TRUE(first && second);
    const auto children = [](TBaseDevice* device) {
        std::vector<IBlockObject*> list;
        for (int i = 0; i < device->GetTreeChildCount(); ++i)
            list.push_back(device->GetTreeChild(i));
        EXPECT_EQ(device->GetTreeChild(device->GetTreeChildCount()), nullptr);
        return list;
    };
    // The units, the IO configuration, two mixers, the audio system, the logic and the TFT views.
    ASSERT_NE(net->GetIOConfig(), nullptr);
    auto* scheme = dynamic_cast<IBlockObject*>(net->GetTFTScheme());
    ASSERT_NE(scheme, nullptr);
    EXPECT_EQ(scheme->GetID(), 15u);
    EXPECT_EQ(children(net), (std::vector<IBlockObject*>{net->GetIOUnitList(), dynamic_cast<TIOConfig*>(net->GetIOConfig()),
                                                          first->AsBO(), second->AsBO(), net->GetAudioSystem(),
                                                          net->GetLogicObject(), scheme}));
    // The DSP frame, then what a network device would have after its mixers.
    EXPECT_EQ(children(base), (std::vector<IBlockObject*>{base->GetFrame(), nullptr, nullptr, nullptr}));
    EXPECT_TRUE(children(dummy).empty());
    EXPECT_TRUE(children(clone).empty());
    // A device of another maker shows no DSP frame either.
    EXPECT_TRUE(children(otherMaker).empty());
    EXPECT_EQ(base->GetTreeFlag(), 0);
    EXPECT_EQ(net->GetTreeFlag(), 1);
    EXPECT_EQ(dummy->GetTreeFlag(), 1);
    // A device of a guided type shows nothing.
    net->SetWizType(1);
    EXPECT_TRUE(children(net).empty());
    // Only a network device has an IO configuration.
    EXPECT_EQ(base->GetIOConfig(), nullptr);
}

TEST_F(DeviceTest, ACloneIsNamedAfterItsDraftAndKeepsItsConfiguration)
{
    auto* draft = dynamic_cast<TNetDevice*>(NewDevice(13, 64));
    auto* clone = dynamic_cast<TCloneDevice*>(NewDevice(17, 65));
    ASSERT_TRUE(draft && clone);
    draft->SetPropText(QStringLiteral("Name"), QStringLiteral("Studio"));
    ASSERT_NE(clone->GetCloneConfig(), nullptr);
    EXPECT_EQ(draft->GetCloneConfig(), nullptr);
    TCloneDeviceConfig* config = clone->GetConfig();
    EXPECT_EQ(config->GetID(), 30u);
    EXPECT_EQ(clone->GetDeviceTypeName(), QStringLiteral("Clone"));
    EXPECT_EQ(clone->GetMasterUnitType(), 0u);
    const struct
    {
        quint32 draft;
        const char* name;
    } cases[] = {{64, "Studio - Clone"}, {66, "Clone"}, {0, "Clone"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draft);
        config->SetPropUInt32(QStringLiteral("Draft"), c.draft);
        EXPECT_EQ(clone->GetDeviceTypeName(), QString::fromLatin1(c.name));
    }

    config->SetPropUInt32(QStringLiteral("Draft"), 64);
    config->SetPropUInt32(QStringLiteral("DraftChangeTime"), 1234);
    config->GetConfigStream()->write("QG6 config");
    const struct
    {
        quint32 options;
        QByteArray stream;
    } forms[] = {{0, "QG6 config"}, {bffValuesOnly, QByteArray()}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.options);
        TQuorMemoryStream stream(4096);
        {
            TBinaryFilter32 filter(&stream, f.options, &ProjectFileVersion());
            ASSERT_LT(filter.Write(u"DEV", clone), iosError);
        }
        stream.seek(0);
        TKRProject other(nullptr, 0, nullptr);
        auto* read = dynamic_cast<TCloneDevice*>(other.GetCloneDevices()->NewElement());
        ASSERT_NE(read, nullptr);
        other.GetCloneDevices()->InsertElem(BO_END_POS, read, false);
        {
            TBinaryFilter32 filter(&stream, f.options, &ProjectFileVersion());
            ASSERT_LT(filter.Read(u"DEV", read), iosError);
        }
        EXPECT_EQ(read->GetLabelValue()->GetText(), QStringLiteral("Dolly_2"));
        TCloneDeviceConfig* back = read->GetConfig();
        // Values only: the clone's configuration is neither written nor read.
        EXPECT_EQ(back->GetPropUInt32(QStringLiteral("Draft")), f.options ? 0u : 64u);
        EXPECT_EQ(back->GetPropUInt32(QStringLiteral("DraftChangeTime")), f.options ? 0u : 1234u);
        auto* memory = dynamic_cast<TQuorMemoryStream*>(back->GetConfigStream());
        ASSERT_NE(memory, nullptr);
        EXPECT_EQ(QByteArray(static_cast<const char*>(memory->Memory()), qsizetype(memory->size())), f.stream);
    }
}

// Made from the seed database: a core with two cards in its slots, each with its channels and
// keys as the part gives them, and the links between them.
class DeviceStorageTest : public SeedDeviceTest
{
};

TEST_F(DeviceStorageTest, ANetworkDeviceIsNamedByItsGuidedModeOrItsMasterUnit)
{
    const struct
    {
        const char* type;
        quint8 wizMode;
        const char* name;
    } cases[] = {
        {"PT_SEED_CORE_2940", 0, "61/PT"},   {"PT_SEED_CORE_2945", 0, "Series 61"},
        {"PT_SEED_CORE", 0, "Series 61"},    {"PT_SEED_CORE_2945", 3, "Plemora"},
        {"PT_SEED_CORE_2940", 7, "Plemora"}, {"PT_SEED_CORE_2940", 5, "61/PT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetType(core, c.type);
        device->SetWizMode(c.wizMode);
        EXPECT_EQ(device->GetDeviceTypeName(), QString::fromLatin1(c.name));
    }
    // Without a master unit the series is all that is known.
    device->SetWizMode(0);
    ASSERT_TRUE(device->DeleteIOUnit(1));
    core = nullptr;
    EXPECT_EQ(device->GetDeviceTypeName(), QStringLiteral("Series 61"));
}

TEST_F(DeviceStorageTest, ANewDeviceOfTheDatabaseStartsWithItsControllerAsMasterUnit)
{
    auto* made = dynamic_cast<TNetDevice*>(project->GetNetDevices()->InsertNew(BO_END_POS));
    ASSERT_NE(made, nullptr);
    made->SetupNewDevice();
    // The seed's "NH_CONTROLLER_TYPE" and "MASTERUNITID".
    const std::vector<IIOUnit*> units = made->GetIOUnits();
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0]->AsKRO()->AsBO()->GetID(), 1u);
    EXPECT_EQ(units[0]->GetPartType(), 2940u);
    EXPECT_EQ(made->GetDeviceTypeName(), QStringLiteral("61/PT"));
}

// The "LoadableTo" list names the controller types the database lists for the device's master
// unit (the seed's controller 2940 lists 734, the other cores nothing); it follows a change of the
// master unit with the next fitting, and a read device takes it from the database, not the file.
TEST_F(DeviceStorageTest, TheDeviceIsLoadableToWhatItsMasterUnitsEntryLists)
{
    const auto loadableTo = [](TNetDevice* d) { return d->GetPropertyText(QStringLiteral("LoadableTo"), nullptr, {}); };
    const struct
    {
        const char* type;
        const char* list;
    } cases[] = {{"PT_SEED_CORE_2940", "734"}, {"PT_SEED_CORE_2945", ""}, {"PT_SEED_CORE", ""},
                 {"PT_SEED_CORE_2940", "734"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        SetType(core, c.type);
        device->InvalidateHWFitting();
        device->UpdateHWFitting(false);
        EXPECT_EQ(loadableTo(device), QString::fromLatin1(c.list));
    }

    // A text set by hand is not what the file keeps: the read device asks the database again.
    ASSERT_GE(device->SetPropText(QStringLiteral("LoadableTo"), QStringLiteral("999")), 0);
    ForEachFormReadBack(device, [&](TNetDevice* read) { EXPECT_EQ(loadableTo(read), QStringLiteral("734")); });
    if (HasFatalFailure())
        return;

    // Without a master unit the device is loadable to nothing besides its own type.
    ASSERT_TRUE(device->DeleteIOUnit(1));
    core = nullptr;
    device->InvalidateHWFitting();
    device->UpdateHWFitting(false);
    EXPECT_EQ(loadableTo(device), QString());

    // A new device of the database starts with its controller's list.
    auto* made = dynamic_cast<TNetDevice*>(project->GetNetDevices()->InsertNew(BO_END_POS));
    ASSERT_NE(made, nullptr);
    made->SetupNewDevice();
    EXPECT_EQ(loadableTo(made), QStringLiteral("734"));
}

// A device read with a logic-controller type takes the limits of that type's section of the
// constants; one without a type takes the defaults. The stored type is the word "LogicCtrlType"
// of the device's values, set here in the written XML by hand.
TEST_F(DeviceStorageTest, AReadDevicesControllerTypeChoosesItsSectionOfTheConstants)
{
    const struct
    {
        quint32 type;
        const char* section;
        quint32 virtualKeys, sofInputs;
    } cases[] = {{0, "", 100, 2}, {734, "734", 0, 2}, {7631, "7631", 100, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TQuorMemoryStream stream(1 << 20);
        {
            TXMLFilter writer(&stream, bffNoStreamHeader, nullptr);
            ASSERT_LT(writer.Write(u"DEV", device), iosError);
        }
        // The XML form is UTF-16 with a byte-order mark and writes a 32-bit value as eight
        // lower-case hex digits after "0x".
        const QByteArray bytes = stream.ToByteArray();
        ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
        QString text(reinterpret_cast<const QChar*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
        const QString stored = QStringLiteral("<LogicCtrlType>0x00000000</LogicCtrlType>");
        ASSERT_TRUE(text.contains(stored));
        text.replace(stored, QStringLiteral("<LogicCtrlType>0x%1</LogicCtrlType>").arg(c.type, 8, 16, QLatin1Char('0')));
        TQuorMemoryStream edited(1 << 20);
        edited.write(bytes.left(2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
        edited.seek(0);
        TKRProject other(nullptr, 0, nullptr);
        auto* read = NewReadDevice(other, 64);
        ASSERT_NE(read, nullptr);
        TXMLFilter reader(&edited, bffNoStreamHeader, nullptr);
        ASSERT_LT(reader.Read(u"DEV", read), iosError);
        EXPECT_EQ(read->GetLogicControllerType(), QString::fromLatin1(c.section));
        EXPECT_EQ(TConstants::Lookup(QStringLiteral("RESOURCE.MAX_VIRTUAL_KEYS"), read->AsKRO()), c.virtualKeys);
        EXPECT_EQ(TConstants::Lookup(QStringLiteral("RESOURCE.SOF_INPUTS_DIVIDER"), read->AsKRO()), c.sofInputs);
    }
}

// What a device allows it answers plainly; its limits are the constants of its controller type;
// a unit of the database's audio network parts makes it use them.
TEST_F(DeviceStorageTest, TheDeviceAnswersWhatItAllowsAndItsLimits)
{
    IBaseDevice* plain = device;
    EXPECT_TRUE(plain->AllowsAudioNetwork());
    EXPECT_TRUE(plain->AllowsTalkbackMatrix());
    EXPECT_TRUE(plain->AllowsTalkback());
    EXPECT_TRUE(plain->AllowsResources());
    EXPECT_TRUE(plain->AllowsFixedProcessing());
    EXPECT_TRUE(plain->AllowsFaderProcessing());
    for (quint32 type : {0u, 3u, 255u}) {
        EXPECT_TRUE(plain->IsBusTypeAllowed(type));
        EXPECT_TRUE(plain->IsBusFormatAllowed(2, type));
    }
    // The constants table's defaults.
    EXPECT_EQ(plain->GetMaxSuperOutputFcts(), 18u);
    EXPECT_EQ(plain->GetMaxDeviceGlobalResources(), 20u);
    EXPECT_EQ(plain->GetMaxDeviceGlobalLogics(false), 200u);
    TConstants::SetValue(device->GetLogicControllerType(), QStringLiteral("RESOURCE.MAX_DEVICE_SEND_GLOBAL_LOGICS"), 7);
    EXPECT_EQ(plain->GetMaxDeviceGlobalLogics(true), 7u);
    TConstants::Reload();

    EXPECT_FALSE(plain->UsesAudioNetworkParts());
    Card(11, "PT_SEED_MADI_UNIT", Slot1);
    EXPECT_TRUE(plain->UsesAudioNetworkParts());
}

// Setting the guided type answers whether anything changed; only bits 3 and 4 of the option byte
// take it.
TEST_F(DeviceStorageTest, SettingTheGuidedTypeAnswersWhetherItChanged)
{
    device->SetWizMode(5);
    EXPECT_FALSE(device->SetWizType(0));
    EXPECT_TRUE(device->SetWizType(1));
    EXPECT_FALSE(device->SetWizType(1));
    EXPECT_EQ(device->GetWizType(), 1);
    EXPECT_TRUE(device->IsWizType1());
    // Only two bits: 5 is type 1.
    EXPECT_FALSE(device->SetWizType(5));
    EXPECT_TRUE(device->SetWizType(2));
    EXPECT_EQ(device->GetWizMode(), 5);
    EXPECT_EQ(device->GetPropUInt8(QStringLiteral("WizType")), 2);
}

// A unit item replaced in the units: every port connection that led to it leads to the new one,
// the others stay; the hardware fitting has to run again.
TEST_F(DeviceStorageTest, ReplacingAUnitItemRepointsThePortConnectionsToIt)
{
    TIOUnit* first = Card(11, "PT_SEED_ANALOG_IO", Slot1);
    TIOUnit* second = Card(12, "PT_SEED_ANALOG_IO", Slot2);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(device->UpdateHWFitting(false), 4);
    device->ReplaceItemIdentInUnits(TUnitItemIdent(11, CardEdge), TUnitItemIdent(13, 2));
    EXPECT_EQ(device->GetHWFittingState(), 0);
    ASSERT_NE(core->GetConnection(Slot1), nullptr);
    EXPECT_EQ(core->GetConnection(Slot1)->GetRemoteIdent(), TUnitItemIdent(13, 2));
    EXPECT_EQ(core->GetConnection(Slot2)->GetRemoteIdent(), TUnitItemIdent(12, CardEdge));
    // The cards' own ends lead to the core as before.
    EXPECT_EQ(first->GetConnection(CardEdge)->GetRemoteIdent(), TUnitItemIdent(1, Slot1));
}

// The device hands out its logic container's providers as its own; one without logic has none.
TEST_F(DeviceStorageTest, TheDeviceProvidesTheLogicProvidersOfItsLogic)
{
    ILogicIDProviding* providing = device;
    auto* logic = dynamic_cast<ILogicIDProviding*>(device->GetLogicObject());
    ASSERT_NE(logic, nullptr);
    for (bool rangesOnly : {true, false}) {
        SCOPED_TRACE(rangesOnly);
        const quint32 count = logic->GetLogicProviderCount(rangesOnly);
        EXPECT_GT(count, 0u);
        EXPECT_EQ(providing->GetLogicProviderCount(rangesOnly), count);
        for (quint32 i = 0; i < count; ++i) {
            EXPECT_NE(providing->GetLogicProvider(i, rangesOnly), nullptr);
            EXPECT_EQ(providing->GetLogicProvider(i, rangesOnly), logic->GetLogicProvider(i, rangesOnly));
        }
    }
    auto* dummies = dynamic_cast<IBOBaseVector*>(project->GetChildByID(6));
    ASSERT_NE(dummies, nullptr);
    auto* dummy = dynamic_cast<TBaseDevice*>(dummies->InsertNew(BO_END_POS));
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->GetLogicProviderCount(true), 0u);
    EXPECT_EQ(dummy->GetLogicProvider(0, true), nullptr);
}

TEST_F(DeviceStorageTest, TheIOUnitsWithTheirChannelsLinksAndKeysSurviveSaveAndReopen)
{
    Card(11, "PT_SEED_ANALOG_IO", Slot1);
    Card(12, "PT_SEED_DIGITAL_IO", Slot2);
    std::map<quint32, QString> before;
    for (IIOUnit* unit : device->GetIOUnits())
        before[unit->AsKRO()->AsBO()->GetID()] = DumpUnit(dynamic_cast<TIOUnit*>(unit));
    ASSERT_EQ(before.size(), 3u);

    QByteArray bytes;
    ASSERT_LT(TKRProjectFile::Write(*project, TKRProjectFile::KindDVB, bytes), iosError);
    TKRProject reopened(nullptr, 0, nullptr);
    ASSERT_LT(TKRProjectFile::Read(bytes, reopened), iosError);
    auto* read = dynamic_cast<TNetDevice*>(reopened.GetNetDevices()->GetByID(64));
    ASSERT_NE(read, nullptr);
    std::map<quint32, QString> after;
    for (IIOUnit* unit : read->GetIOUnits())
        after[unit->AsKRO()->AsBO()->GetID()] = DumpUnit(dynamic_cast<TIOUnit*>(unit));
    EXPECT_EQ(after, before);
    // The links name their remote units and ports again.
    auto* core = dynamic_cast<TIOUnit*>(read->GetUnit(1));
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->GetPortLinks().size(), 2u);
}

// Each stream form the device is written in reads back the same device: its values, frame and
// units with their links.
TEST_F(DeviceStorageTest, EveryStreamFormReadsTheDeviceBack)
{
    Card(11, "PT_SEED_ANALOG_IO", Slot1);
    Card(12, "PT_SEED_DIGITAL_IO", Slot2);
    device->SetWizMode(3);
    device->SetPropUInt8(QStringLiteral("InputMeterTimeRelease"), 70);
    device->GetFrame()->SetDSPFrameType(4);
    std::map<quint32, QString> units;
    for (IIOUnit* unit : device->GetIOUnits())
        units[unit->AsKRO()->AsBO()->GetID()] = DumpUnit(dynamic_cast<TIOUnit*>(unit));
    ForEachFormReadBack(device, [&](TNetDevice* read) {
        EXPECT_EQ(read->GetLabelValue()->GetText(), QStringLiteral("Studio"));
        EXPECT_EQ(read->GetWizMode(), 3);
        EXPECT_EQ(read->GetWizType(), 1);
        EXPECT_EQ(read->GetPropUInt8(QStringLiteral("InputMeterTimeRelease")), 70);
        EXPECT_EQ(read->GetFrame()->GetDSPFrameType(), 4u);
        std::map<quint32, QString> back;
        for (IIOUnit* unit : read->GetIOUnits())
            back[unit->AsKRO()->AsBO()->GetID()] = DumpUnit(dynamic_cast<TIOUnit*>(unit));
        EXPECT_EQ(back, units);
    });
}

// An object that stores a device's audio system as one block under a name and ID of its own.
class TAudioBlockHolder : public TKRObject
{
public:
    TAudioBlockHolder(TAudio* audio, const char16_t* name, quint32 id)
        : TKRObject(nullptr, 1, false, 0), m_audio(audio), m_name(name), m_id(id)
    {
    }
    qint16 DoIOObject(TBlockFilter* filter) override
    {
        IBlockObject* audio = m_audio;
        return filter->DoIONamedBO(m_name, audio, m_id);
    }

private:
    TAudio* m_audio;
    const char16_t* m_name;
    quint32 m_id;
};

// The audio block of a network device files as it did when it was stored as "AUDIO" under ID 8:
// the binary forms keep no block names and take the block ID from the audio system itself.
TEST_F(DeviceStorageTest, TheAudioBlockReadsAsItWasStoredBefore)
{
    TAudio* audio = device->GetAudioSystem();
    ASSERT_NE(audio, nullptr);
    TKRObjectVec* pools = audio->GetVector(TAudio::InputPools);
    pools->InsertNewKRObject(BO_END_POS)->GetLabelValue()->SetText(QStringLiteral("Pool 1"));
    const auto write = [](TKRObject* holder) {
        TQuorMemoryStream stream(1 << 16);
        TBinaryFilter32 filter(&stream, bffNoStreamHeader | bffNoCompression, &ProjectFileVersion());
        EXPECT_LT(filter.Write(u"HOLD", holder), iosError);
        return QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
    };
    TAudioBlockHolder before(audio, u"AUDIO", 8), now(audio, u"&GetAudio()", 0);
    const QByteArray stored = write(&before);
    EXPECT_EQ(write(&now), stored);
    // The 32-bit form's block headers are ID, options and size, four bytes each, big-endian: the
    // holder's block (ID 1, options 0), then the audio block under ID 8.
    ASSERT_GT(stored.size(), 16);
    EXPECT_EQ(stored.left(8).toHex(), QByteArray("0000000100000000"));
    EXPECT_EQ(stored.mid(12, 4).toHex(), QByteArray("00000008"));

    // The stored block reads into another device's audio system.
    TKRProject other(nullptr, 0, nullptr);
    auto* read = dynamic_cast<TNetDevice*>(other.GetNetDevices()->NewElement());
    ASSERT_NE(read, nullptr);
    other.GetNetDevices()->InsertElem(BO_END_POS, read, false);
    TQuorMemoryStream stream(1 << 16);
    stream.write(stored);
    stream.seek(0);
    TAudioBlockHolder reader(read->GetAudioSystem(), u"&GetAudio()", 0);
    {
        TBinaryFilter32 filter(&stream, bffNoStreamHeader | bffNoCompression, &ProjectFileVersion());
        ASSERT_LT(filter.Read(u"HOLD", &reader), iosError);
    }
    TKRObjectVec* readPools = read->GetAudioSystem()->GetVector(TAudio::InputPools);
    ASSERT_EQ(readPools->Size(), 1u);
    EXPECT_EQ(readPools->GetKRObject(0)->GetLabelValue()->GetText(), QStringLiteral("Pool 1"));
    EXPECT_EQ(read->GetAudioSystem()->GetID(), 8u);
}

// A network device that notes the after-load steps whose work is not kept yet.
class TNotingDevice : public TNetDevice
{
public:
    using TNetDevice::TNetDevice;
    void RefreshWizardData() override { log->push_back("refresh guided set-up"); }
    void ValidateUnits() override { log->push_back("validate units"); }
    void InitSnapshotChannelPositions() override { log->push_back("snapshot positions"); }
    void CorrectLogicAddressesAfterLoad() override { log->push_back("correct logic addresses"); }
    void RemoveInvalidOutputRoutings() override { log->push_back("remove output routings"); }
    std::vector<std::string> steps;
    // Where the steps are noted; a test may keep them beyond the device.
    std::vector<std::string>* log = &steps;
};

TEST_F(DeviceStorageTest, AReadDeviceRunsItsAfterLoadStepsInOrder)
{
    auto* noting = AddDevice<TNotingDevice>(65);
    noting->SetLabel(QStringLiteral("Stage"));
    const auto unit = [&](quint32 number, const char* type) {
        TIOUnit* made = noting->AddUnit(number);
        const quint32 mode = 0;
        return made && made->SetPartType(quint32(db->GetConstByName(QStringLiteral("PARTTYPE.") + type).Value),
                                         &mode, nullptr, nullptr);
    };
    ASSERT_TRUE(unit(1, "PT_SEED_CONSOLE"));
    ASSERT_NE(AddMixer(noting, 0), nullptr);
    noting->SetWizType(1);
    // The project's index of the device's units, made before a second unit came.
    IExtraData* extra = project->GetExtraData();
    ASSERT_NE(extra, nullptr);
    ASSERT_NE(extra->GetObjectsIndex(23, 65, 0), nullptr);
    // The console's own sub-units are indexed with it; the box joins the index when it is read.
    std::vector<quint32> expected;
    for (IIOUnit* each : noting->GetIOUnits())
        expected.push_back(each->AsKRO()->AsBO()->GetID());
    expected.push_back(7);
    ASSERT_TRUE(unit(7, "PT_SEED_IO_BOX"));
    noting->UpdateHWFitting(false);
    ASSERT_EQ(Fitters().size(), 1u);

    TQuorMemoryStream stream(1 << 16);
    {
        TBinaryFilter32 filter(&stream, bffNoStreamHeader, &ProjectFileVersion());
        ASSERT_LT(filter.Write(u"DEVICE", noting), iosError);
    }
    stream.seek(0);
    {
        TBinaryFilter32 filter(&stream, bffNoStreamHeader, &ProjectFileVersion());
        ASSERT_LT(filter.Read(u"DEVICE", noting), iosError);
    }
    // Read: the fitter went and the fitting is needed again; the units are checked and the
    // snapshot positions brought up to date; the consoles and the guided lists are there.
    EXPECT_TRUE(Fitters().empty());
    EXPECT_EQ(noting->GetHWFittingState(), 0);
    EXPECT_EQ(noting->steps, (std::vector<std::string>{"validate units", "snapshot positions"}));
    EXPECT_TRUE(noting->GetConsoles()->AreConsolesCreated());
    EXPECT_EQ(noting->GetConsoles()->Size(), 1u);
    EXPECT_EQ(noting->GetVirtualMixers().size(), 1u);
    EXPECT_EQ(noting->GetHiddenLogicIDs().Size(), 1);
    EXPECT_EQ(noting->GetAllowedTFTKeyLogics().Size(), 1);
    const IExtraData::TIDList* index = extra->GetObjectsIndex(23, 65, 0);
    ASSERT_NE(index, nullptr);
    std::vector<quint32> ids;
    for (quint32 i = 0; i < index->Size(); ++i)
        ids.push_back((*index)[i].GetValue());
    EXPECT_EQ(ids, expected);

    // The project runs what the device queued once loading is done: the guided set-up first.
    noting->steps.clear();
    project->RunAfterLoadProcs();
    EXPECT_EQ(noting->steps, (std::vector<std::string>{"refresh guided set-up", "correct logic addresses",
                                                       "remove output routings"}));

    // A new device reads them as well, when it is of a guided type.
    const struct
    {
        quint8 wizType;
        int entries;
    } cases[] = {{0, 0}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.wizType));
        noting->SetWizType(c.wizType);
        noting->InitNewDevice();
        EXPECT_EQ(noting->GetHiddenLogicIDs().Size(), c.entries);
        EXPECT_EQ(noting->GetAllowedTFTKeyLogics().Size(), c.entries);
    }
}

TEST_F(DeviceStorageTest, ADeviceGoneBeforeTheProjectRunsItsStepsIsLeftAlone)
{
    TQuorMemoryStream stream(1 << 16);
    {
        TBinaryFilter32 filter(&stream, bffNoStreamHeader, &ProjectFileVersion());
        ASSERT_LT(filter.Write(u"DEVICE", device), iosError);
    }
    stream.seek(0);
    auto* noting = AddDevice<TNotingDevice>(65);
    {
        TBinaryFilter32 filter(&stream, bffNoStreamHeader, &ProjectFileVersion());
        ASSERT_LT(filter.Read(u"DEVICE", noting), iosError);
    }
    std::vector<std::string> outside;
    noting->log = &outside;
    outside.clear();
    project->GetNetDevices()->Delete(noting);
    // Nothing is run on the deleted device.
    project->RunAfterLoadProcs();
    EXPECT_TRUE(outside.empty());
}

TEST_F(DeviceStorageTest, ADeletedDeviceLeavesNoEntryNorFitter)
{
    ASSERT_NE(device->GetCurrentFitter(), nullptr);
    ASSERT_EQ(Fitters().size(), 1u);
    const quint32 number = device->GetID();
    IBOBaseVector* list = project->GetNetDevices();
    list->Delete(device);
    device = nullptr;
    core = nullptr;
    EXPECT_EQ(project->GetDevice(number), nullptr);
    EXPECT_TRUE(Fitters().empty());
}

} // namespace
} // namespace krtest
