// The whole life of every logic object in the vector that holds it: made new,
// copied, read back from every stream form into a twin project unchanged,
// and deleted, giving back its logic addresses and item ID and clearing every
// reference to its outputs in the edit's undo step. Snapshot logics and timers
// live in a real virtual mixer of the device; virtual keys name that mixer.
#include "LogicFixture.h"
#include "MixerHelpers.h"
#include "SeedDatabaseFixture.h"
#include "StreamForms.h"
#include "UndoRecords.h"

#include "Audio.h"
#include "ILogicIDProviding.h"
#include "KRLogicMonitor.h"
#include "Key.h"
#include "KRObjectVec.h"
#include "Logic.h"
#include "MixerTimer.h"
#include "ScriptLUA.h"
#include "SnapshotLogic.h"
#include "VirtualKeysCarrier.h"
#include "VirtualMixer.h"

#include "BlockFilterXML.h"
#include "IItemIDProvider.h"
#include "IItemIDProviding.h"
#include "IUndoManager.h"
#include "QuorMemoryStream.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

using namespace krtest;

namespace {

// Both projects of a test hold a device under this one ID, so DeviceOf finds the counterpart in
// either. The reference values below, 0x03000000 | address, carry the same 3 in their top byte:
// address 0x0012 gives 0x03000012.
constexpr quint32 DeviceID = 3;

TNetDevice* DeviceOf(TKRProject& project)
{
    return dynamic_cast<TNetDevice*>(project.GetNetDevices()->GetByID(DeviceID));
}

// Key 0 is the key SetUp gives its mixer. A project without the device gives null here, and so
// does a read device whose mixer did not arrive.
TVirtualMixer* MixerOf(TKRProject& project)
{
    TNetDevice* device = DeviceOf(project);
    return device ? dynamic_cast<TVirtualMixer*>(device->GetVirtualMixerByKey(0)) : nullptr;
}

TKRObjectVec* Vec(IKRObjectVec* vector)
{
    return dynamic_cast<TKRObjectVec*>(vector);
}

QString WriteXML(Bo_ns::IBlockObject* object)
{
    TQuorMemoryStream stream(1 << 16);
    {
        TXMLFilter writer(&stream, bffNoStreamHeader, nullptr);
        // EXPECT and not ASSERT, since gtest's fatal assertions can't stand in a function that
        // returns a value. The inner block ends the writer's life before the stream's bytes are
        // taken.
        EXPECT_LT(writer.Write(u"OBJ", object), iosError);
    }
    const QByteArray bytes = stream.ToByteArray();
    // The bytes are UTF-16, two to a code unit: 200 bytes make 100 units. fromUtf16 copies them,
    // so the text outlives the byte array.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

// What an object gives back when it goes: its logic addresses and its item ID.
struct TTaken
{
    std::vector<quint16> addresses;
    // An ID of 0 can be real: eight mute logics hold the IDs 0 to 7. This flag, not the number,
    // tells an object that has no item ID.
    bool hasItemID = false;
    quint32 itemID = 0;
};

// The getter comes as a pointer to member, so a table row names it once and the project is chosen
// at the call: the same row reaches the list of the project or of its twin.
TKRObjectVec* LogicVec(TKRProject& p, IKRObjectVec* (TLogic::*vector)())
{
    return Vec((DeviceOf(p)->GetLogicObject()->*vector)());
}

TKRObjectVec* AudioVec(TKRProject& p, quint32 id)
{
    return DeviceOf(p)->GetAudioSystem()->GetVector(id);
}

// Copies the numbers out of the object, so that the result can still be compared after the object
// is deleted. An object that offers neither interface gives an empty address list and no item ID.
TTaken TakenBy(IKRObject* object)
{
    TTaken taken;
    if (auto* providing = dynamic_cast<ILogicIDProviding*>(object)) {
        // With false the single sources are counted, not the ranges. A level detector has one
        // range but two sources, so it adds two addresses here.
        for (quint32 i = 0; i < providing->GetLogicProviderCount(false); ++i)
            taken.addresses.push_back(providing->GetLogicProvider(i, false)->GetAddress());
    }
    if (auto* items = dynamic_cast<IItemIDProviding*>(object)) {
        taken.hasItemID = true;
        taken.itemID = items->GetItemIDProvider()->GetID();
    }
    return taken;
}

class LogicObjectLifeTest : public LogicTest
{
protected:
    void SetUp() override
    {
        // Runs first, since the loop below already uses the project it makes.
        LogicTest::SetUp();
        twin = std::make_unique<TKRProject>(nullptr, 0, nullptr);
        for (TKRProject* each : {static_cast<TKRProject*>(project.get()), twin.get()}) {
            auto* device = new TNetDevice(each->GetNetDevices()->GetBlockObject());
            device->SetID(DeviceID, 1);
            each->GetNetDevices()->InsertElem(quint32(-1), device, false);
            // A fatal failure in SetUp keeps gtest from running the test body, so the bodies may
            // rely on the device and its mixer.
            ASSERT_NE(AddMixer(device, 0), nullptr);
            // The device keeps no list of virtual keys carriers: the test gives it one.
            carriers[each] = std::make_unique<TKRObjectVec>(&TVirtualKeysCarrier::ClassID, device, 42, u"VirtualKey", 0);
            // Were both projects equally empty, an object that took a fresh address on reading
            // could land on its stored one by chance, and the comparison would pass.
            if (each == twin.get()) {
                // The twin's first addresses are taken: what is read back must keep its stored ones.
                twinOwner = std::make_unique<TLogicOwner>(device, 1);
                twinRange = std::make_unique<TLogicProviderID>(twinOwner.get(), 2, 16, true, nullptr);
                ASSERT_NE(twinRange->GetAddress(), 0u);
            }
        }
    }
    void TearDown() override
    {
        // The carriers were built on devices inside the projects and the range on its owner, so
        // each goes before what it points to. The base class comes last.
        carriers.clear();
        twinRange.reset();
        twinOwner.reset();
        twin.reset();
        LogicTest::TearDown();
    }

public:
    using THome = std::function<TKRObjectVec*(LogicObjectLifeTest&, TKRProject&)>;
    // One row of the table below. The vectors exist only while a test runs, so a row holds a
    // function that finds its vector and not a pointer; it is called once for the project and once
    // for the twin.
    struct TClass
    {
        const char* name;
        THome home;
        // False where the label is another object's (the key's) or a property (the comment).
        bool ownLabel = true;
    };

    std::unique_ptr<TKRProject> twin;
    std::unique_ptr<TLogicOwner> twinOwner;
    std::unique_ptr<TLogicProviderID> twinRange;
    // Keyed by project, so that the table's row for virtual keys finds its vector from the project
    // it is handed. Public, because the table's lambdas are no members of the fixture.
    std::map<TKRProject*, std::unique_ptr<TKRObjectVec>> carriers;
};

const LogicObjectLifeTest::TClass Classes[] = {
    {"logic function", [](auto&, TKRProject& p) { return LogicVec(p, &TLogic::GetLogicFcts); }},
    {"level detector",
     [](auto&, TKRProject& p) { return LogicVec(p, &TLogic::GetLevelDetects); }},
    {"logic delay", [](auto&, TKRProject& p) { return LogicVec(p, &TLogic::GetLogicDelays); }},
    {"clock logic", [](auto&, TKRProject& p) { return LogicVec(p, &TLogic::GetClockLogics); }},
    {"selector logic",
     [](auto&, TKRProject& p) { return LogicVec(p, &TLogic::GetSelectorLogics); }},
    {"script", [](auto&, TKRProject& p) { return LogicVec(p, &TLogic::GetScripts); }},
    {"Lua trigger entry",
     [](auto&, TKRProject& p) {
         return Vec(dynamic_cast<TScriptLUA*>(DeviceOf(p)->GetLogicObject()->GetLuaScript())->GetTriggers());
     },
     false},
    {"mute logic", [](auto&, TKRProject& p) { return AudioVec(p, TAudio::MuteLogics); }},
    {"output function", [](auto&, TKRProject& p) { return AudioVec(p, TAudio::OutputFcts); }},
    {"super output function",
     [](auto&, TKRProject& p) { return AudioVec(p, TAudio::SuperOutputFcts); }},
    {"snapshot logic", [](auto&, TKRProject& p) { return MixerOf(p)->GetSnapshotLogics(); }},
    {"mixer timer", [](auto&, TKRProject& p) { return MixerOf(p)->GetTimers(); }},
    {"virtual keys carrier", [](LogicObjectLifeTest& t, TKRProject& p) { return t.carriers[&p].get(); }, false},
    {"logic monitor set", [](auto&, TKRProject& p) { return Vec(p.GetLogicMonitor()->GetMonitorSets()); }},
};

// Takes the rows one after another through the same project: make, copy, round trip through the
// twin, delete, make again. A row ends with its vector empty, and the size checks rely on it
// starting so.
TEST_F(LogicObjectLifeTest, EveryObjectIsMadeCopiedReadBackAndDeleted)
{
    IUndoManager* undo = project->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    for (const TClass& c : Classes) {
        SCOPED_TRACE(c.name);
        TKRObjectVec* home = c.home(*this, *project);
        ASSERT_NE(home, nullptr);
        // The index quint32(-1) appends: in the mixer test below, the timer inserted first is
        // found at 0 and the next at 1.
        IKRObject* object = home->InsertNewKRObject(quint32(-1));
        ASSERT_NE(object, nullptr);
        if (c.ownLabel)
            dynamic_cast<TKRObject*>(object)->GetLabelValue()->SetText(QStringLiteral("Life"));
        const TTaken taken = TakenBy(object);
        for (quint16 address : taken.addresses)
            EXPECT_NE(address, 0u);

        // A copy keeps addresses and an item ID of its own.
        IKRObject* copy = home->InsertNewKRObject(quint32(-1));
        ASSERT_NE(copy, nullptr);
        dynamic_cast<TKRObject*>(copy)->AssignFrom(dynamic_cast<TKRObject*>(object));
        const TTaken copyTaken = TakenBy(copy);
        // Fatal, because the loop indexes both lists with one counter.
        ASSERT_EQ(copyTaken.addresses.size(), taken.addresses.size());
        for (size_t i = 0; i < taken.addresses.size(); ++i) {
            EXPECT_NE(copyTaken.addresses[i], 0u);
            // A copy that took over the address would leave two objects behind one logic source.
            EXPECT_NE(copyTaken.addresses[i], taken.addresses[i]);
        }
        if (taken.hasItemID) {
            EXPECT_NE(copyTaken.itemID, taken.itemID);
        }

        // Read back in the twin project's device, the object writes exactly what it was written from.
        const QString written = WriteXML(object->AsBO());
        TKRObjectVec* twinHome = c.home(*this, *twin);
        ASSERT_NE(twinHome, nullptr);
        for (const TStreamForm& form : StreamForms) {
            SCOPED_TRACE(form.form);
            TQuorMemoryStream stream(1 << 16);
            {
                auto writer = form.make(&stream);
                ASSERT_LT(writer->Write(u"OBJ", object->AsBO()), iosError);
            }
            // Writing left the position at the end; the reader has to start at the first byte.
            stream.seek(0);
            IBlockObject* back = twinHome->NewElement();
            ASSERT_NE(back, nullptr);
            twinHome->InsertElem(quint32(-1), back, false);
            {
                auto reader = form.make(&stream);
                ASSERT_LT(reader->Read(u"OBJ", back), iosError);
            }
            // Compared as std::string, which gtest prints as readable text when the two differ.
            EXPECT_EQ(WriteXML(back).toStdString(), written.toStdString());
            // What the stream left out would be missing from both texts: the values say it.
            auto* read = dynamic_cast<TKRObject*>(back);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->GetValuesText(), object->AsPropertyManager()->GetValuesText());
            EXPECT_EQ(read->GetLabelValue()->GetText(), c.ownLabel ? QStringLiteral("Life") : QString());
            // Gives the stored addresses back to the twin, so that the next form finds them free
            // again.
            twinHome->Delete(back);
        }

        // Deleting clears every reference to every output within the edit's undo step.
        std::vector<TLogicRefHolder*> references;
        for (quint16 address : taken.addresses)
            references.push_back(AddHolder(DeviceOf(*project), 0x03000000u | address));
        // Remembered to tell the deletion's own step from one that was there already.
        IUndoStep* before = undo->GetLastStep();
        // The bracket puts the deletion and the clearing it causes into one undo step.
        undo->BeginEditOperation();
        home->Delete(object->AsBO());
        undo->EndEditOperation(QStringLiteral("Delete"));
        for (TLogicRefHolder* reference : references) {
            EXPECT_EQ(reference->source.GetValue(), 0u);
            // Fatal, because without a new step the count below would be asked of an earlier step
            // or of none.
            ASSERT_NE(undo->GetLastStep(), before);
            EXPECT_GT(undo->GetLastStep()->CountSaved(reference), 0);
        }
        EXPECT_EQ(home->Size(), 1u);

        // What it gave back, the next new object takes.
        IKRObject* next = home->InsertNewKRObject(quint32(-1));
        ASSERT_NE(next, nullptr);
        const TTaken nextTaken = TakenBy(next);
        // If the deleted object held address 20 and the copy 21, the next one gets 20 and not 22.
        EXPECT_EQ(nextTaken.addresses, taken.addresses);
        // Whether the schema renumbers the rest or hands out the lowest free ID, the two
        // objects left hold the two IDs there were before.
        if (taken.hasItemID) {
            // With IDs 1 and 2, renumbering leaves the copy 1 and gives the new object 2, while
            // lowest-free leaves the copy 2 and gives 1. Both make the set {1, 2}. This set hides
            // the undo step of the same name above.
            const std::set<quint32> before{taken.itemID, copyTaken.itemID};
            const std::set<quint32> after{TakenBy(copy).itemID, nextTaken.itemID};
            EXPECT_EQ(after, before);
        }
        home->Delete(next->AsBO());
        home->Delete(copy->AsBO());
        EXPECT_EQ(home->Size(), 0u);
    }
}

TEST_F(LogicObjectLifeTest, AVirtualKeyNamesItsMixerOnlyInADeviceWithSeveral)
{
    TNetDevice* device = DeviceOf(*project);
    TKRObjectVec* vkeys = carriers[project.get()].get();
    auto* carrier = dynamic_cast<TVirtualKeysCarrier*>(vkeys->InsertNewKRObject(quint32(-1)));
    ASSERT_NE(carrier, nullptr);
    carrier->AsBO()->SetID(4, sidQuiet);
    carrier->GetKey(1)->AsKRO()->GetLabelValue()->SetText(QStringLiteral("On Air"));
    ASSERT_TRUE(MixerOf(*project)->SetLabel(QStringLiteral("Mixer 1")));

    const struct
    {
        const char* name;
        bool secondMixer;
        quint8 mixerID;
        const char* display;
    } cases[] = {
        {"the one mixer", false, 0, "VKey 4: On Air"},
        {"the second of two mixers", true, 1, "Mixer 2.VKey 4: On Air"},
        {"the first of two mixers", true, 0, "Mixer 1.VKey 4: On Air"},
        {"no mixer", true, 255, "VKey 4: On Air"},
        {"a mixer the device lacks", true, 7, "VKey 4: On Air"},
    };
    // The row with one mixer has to stay first: the second mixer is added at the first row that
    // wants it and then remains. IDs 255 and 7 match neither mixer, so the name gets no prefix.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.secondMixer && device->GetVirtualMixers().size() < 2) {
            TVirtualMixer* second = AddMixer(device, 1);
            ASSERT_NE(second, nullptr);
            ASSERT_TRUE(second->SetLabel(QStringLiteral("Mixer 2")));
        }
        carrier->SetPropUInt8(QStringLiteral("MixerID"), c.mixerID);
        // Makes sure that the ID went in, so that a name without prefix comes from the lookup and
        // not from a refused value.
        ASSERT_EQ(carrier->GetPropUInt8(QStringLiteral("MixerID")), c.mixerID);
        EXPECT_EQ(carrier->GetDisplayName(), QString::fromLatin1(c.display));
    }
}

// A device written in every form and read into another project: its mixer reads back its snapshot
// logics and timers with their values.
TEST_F(LogicObjectLifeTest, TheMixerCarriesItsSnapshotLogicsAndTimersThroughEveryForm)
{
    TVirtualMixer* mixer = MixerOf(*project);
    ASSERT_NE(mixer, nullptr);
    const quint32 source = 0x03000000u | AddRange(DeviceOf(*project), 1, true, 4)->GetAddress();
    auto* snapshot = dynamic_cast<TSnapshotLogic*>(mixer->GetSnapshotLogics()->InsertNewKRObject(quint32(-1)));
    auto* timer = dynamic_cast<TMixerTimer*>(mixer->GetTimers()->InsertNewKRObject(quint32(-1)));
    auto* second = dynamic_cast<TMixerTimer*>(mixer->GetTimers()->InsertNewKRObject(quint32(-1)));
    ASSERT_TRUE(snapshot && timer && second);
    snapshot->SetPropUInt32(QStringLiteral("SourceID"), source);
    snapshot->GetLabelValue()->SetText(QStringLiteral("Scene"));
    timer->SetPropUInt32(QStringLiteral("Start"), source);
    // The low three bits are the mode, 1, and bit 3 is the stop flag, 1. The set bits above them
    // show that the word travels whole.
    timer->SetPropUInt32(QStringLiteral("Options"), 0xFFFFFFF9u);
    timer->GetLabelValue()->SetText(QStringLiteral("Clock"));
    // Mode 1 alone makes the options word 1, which tells this timer from the first after reading.
    second->SetPropUInt32(QStringLiteral("TimerMode"), 1);

    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        TKRProject other(nullptr, 0, nullptr);
        auto* read = NewReadDevice(other, DeviceID);
        ASSERT_NE(read, nullptr);
        WriteAndReadBack(c, DeviceOf(*project), read, u"DEV");
        // A fatal assertion in the helper ends the helper alone, so the test has to stop itself
        // before it uses the device.
        if (HasFatalFailure())
            return;
        TVirtualMixer* back = MixerOf(other);
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->GetSnapshotLogics()->Size(), 1u);
        auto* readSnapshot = dynamic_cast<TSnapshotLogic*>(back->GetSnapshotLogics()->GetKRObject(0));
        ASSERT_NE(readSnapshot, nullptr);
        EXPECT_EQ(readSnapshot->GetPropUInt32(QStringLiteral("SourceID")), source);
        EXPECT_EQ(readSnapshot->GetLabelValue()->GetText(), QStringLiteral("Scene"));
        ASSERT_EQ(back->GetTimers()->Size(), 2u);
        auto* readTimer = dynamic_cast<TMixerTimer*>(back->GetTimers()->GetKRObject(0));
        auto* readSecond = dynamic_cast<TMixerTimer*>(back->GetTimers()->GetKRObject(1));
        ASSERT_TRUE(readTimer && readSecond);
        EXPECT_EQ(readTimer->GetOptions(), 0xFFFFFFF9u);
        EXPECT_EQ(readTimer->GetPropUInt32(QStringLiteral("TimerMode")), 1u);
        EXPECT_EQ(readTimer->GetPropUInt32(QStringLiteral("StopAtZero")), 1u);
        EXPECT_EQ(readTimer->GetPropUInt32(QStringLiteral("Start")), source);
        EXPECT_EQ(readTimer->GetLabelValue()->GetText(), QStringLiteral("Clock"));
        EXPECT_EQ(readSecond->GetOptions(), 1u);
    }
}

// Keys as sources of a snapshot logic, with the functions of the seed database.
class SnapshotLogicKeysTest : public SeedProjectTest
{
protected:
    void SetUp() override
    {
        // The seed database has to be there before a key can take one of its functions.
        SeedProjectTest::SetUp();
        project = std::make_unique<TKRProject>(nullptr, 2, nullptr);
        device = new TNetDevice(project->GetNetDevices()->GetBlockObject());
        device->SetID(DeviceID, 1);
        project->GetNetDevices()->InsertElem(quint32(-1), device, false);
        mixer = AddMixer(device, 0);
        ASSERT_NE(mixer, nullptr);
        vkeys = std::make_unique<TKRObjectVec>(&TVirtualKeysCarrier::ClassID, device, 42, u"VirtualKey", 0);
    }
    void TearDown() override
    {
        // The vector was built on the project's device, so it goes before the project.
        vkeys.reset();
        project.reset();
        SeedProjectTest::TearDown();
    }
    std::unique_ptr<TKRProject> project;
    // Device and mixer live in the project; both pointers end with it in TearDown.
    TNetDevice* device = nullptr;
    TVirtualMixer* mixer = nullptr;
    std::unique_ptr<TKRObjectVec> vkeys;
};

TEST_F(SnapshotLogicKeysTest, OnlyAUserDefinedKeyIsASource)
{
    auto* snapshot = dynamic_cast<TSnapshotLogic*>(mixer->GetSnapshotLogics()->InsertNewKRObject(quint32(-1)));
    ASSERT_NE(snapshot, nullptr);
    TLogicID reference(snapshot->AsBO(), nullptr);
    const struct
    {
        const char* name;
        quint16 function;
        bool accepted;
    } cases[] = {
        {"user defined", 0x8001, true},
        {"no function", 0, false},
        {"timer start", 0x9812, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* carrier = dynamic_cast<TVirtualKeysCarrier*>(vkeys->InsertNewKRObject(quint32(-1)));
        ASSERT_NE(carrier, nullptr);
        auto* key = dynamic_cast<TKey*>(carrier->GetKey(1));
        ASSERT_NE(key, nullptr);
        // A new key has function 0 already, so that row sets none; the check below confirms it.
        if (c.function) {
            ASSERT_TRUE(key->SetFunction(c.function));
        }
        ASSERT_EQ(key->GetFunctionID(), c.function);
        TLogicID candidate(project.get(), 0x03000000u | carrier->GetLogicProvider(0, false)->GetAddress());
        // All three candidates are of the same source kind, so the key's function alone makes the
        // difference in the answer.
        ASSERT_EQ(candidate.GetSourceKind(), 1u);
        EXPECT_EQ(snapshot->IsLogicSourceAccepted(&reference, &candidate), c.accepted);
    }
}

} // namespace
