// Clone devices made from the seed database: the clone's configuration object (its draft, the
// draft's change time and the stored stream) in every stream form, the helper of the form that
// adds clones, and the finaliser that generates a clone's configuration from its draft, checked
// with the suite's own big-binary reader.
#include "BigBinaryReader.h"
#include "ProgressLines.h"
#include "SeedDeviceFixture.h"

#include "CloneConfigHelper.h"
#include "CloneDevice.h"
#include "CloneDeviceConfig.h"
#include "CloneDeviceFinalizer.h"

#include "BlockFilterBase.h"
#include "IQuorProperty.h"
#include "QuorMemoryStream.h"
#include "QuorPropertyInfoTypesEx.h"
#include "ttyp.h"

// The stream forms' helpers name the data core's classes as the other tests do.
using namespace Bo_ns;
#include "StreamForms.h"

#include <QBuffer>

using namespace krtest;

namespace {

// The size is passed along, so zero bytes inside the stream do not end the copy. A stream of
// another class gives an empty array, the same answer as an empty stream. The result is a copy, so
// a test can keep it and compare it after the stream has been written again.
QByteArray Bytes(QIODevice* stream)
{
    auto* memory = dynamic_cast<TQuorMemoryStream*>(stream);
    return memory ? QByteArray(memory->Memory(), qsizetype(memory->size())) : QByteArray();
}

// The stream must be a TQuorMemoryStream, because the result of the cast is used directly.
// Clearing comes first so that a short text does not leave the tail of a longer one behind it.
void SetBytes(QIODevice* stream, const QByteArray& bytes)
{
    auto* memory = dynamic_cast<TQuorMemoryStream*>(stream);
    memory->Clear();
    memory->write(bytes);
}

// The progress lines with the task hints among them.
class TProgressWithHints : public TProgressLines
{
public:
    // Hints go into the same list as the begin and end lines, so one comparison checks their order
    // too.
    void SetTaskHint(const QString& text) override { lines << QStringLiteral("Hint ") + text; }
};

// The seed device, number 64 and labelled "Studio", serves as the draft in most tests. Clones are
// added beside it from number 65 on.
class CloneDeviceTest : public SeedDeviceTest
{
protected:
    // The write time at which each test starts. A test that has to tell two generated streams
    // apart counts up from here.
    static constexpr quint32 FirstClock = 0x5F5E1000;

    void SetUp() override
    {
        // The base class goes first, because the last line here needs the device.
        SeedDeviceTest::SetUp();
        SetClock(FirstClock);
        // A known change time for the draft. Tests expect this 1000 back as a clone's
        // DraftChangeTime and as the DraftStamp of the cache entry.
        device->SetPropUInt32(QStringLiteral("LastChange"), 1000);
    }
    void TearDown() override
    {
        // The clock is set through the class and not through an object of the test, so it would
        // stay in force for later tests. An empty function takes it out again.
        TBlockFilterBase::SetWriteClock({});
        SeedDeviceTest::TearDown();
    }
    static void SetClock(quint32 time)
    {
        // The time is captured by value, since the parameter is gone when the clock is asked. The
        // clock therefore stands still, and streams written under one setting do not differ by
        // their write time.
        TBlockFilterBase::SetWriteClock([time] { return time; });
    }
    // Adds a clone to the fixture's project, or to the project given as the last argument. A draft
    // of 0 makes a clone without a draft. LastChange is set last, so it has the wanted value
    // whatever the earlier steps did to it.
    TCloneDevice* AddClone(quint32 id, quint32 draft, quint32 lastChange = 0, TKRProject* in = nullptr)
    {
        IBOBaseVector* clones = (in ? in : project.get())->GetCloneDevices();
        auto* clone = dynamic_cast<TCloneDevice*>(clones->NewElement());
        clones->InsertElem(BO_END_POS, clone, false);
        clone->InitNew();
        clone->SetID(id, sidNormal);
        clone->GetConfig()->SetPropUInt32(QStringLiteral("Draft"), draft);
        clone->SetPropUInt32(QStringLiteral("LastChange"), lastChange);
        return clone;
    }
    TCloneDeviceFinalizer* Finalizer()
    {
        return dynamic_cast<TCloneDeviceFinalizer*>(project->GetCloneFinalizer());
    }
    // Generates exactly the given clones and returns the finaliser's count. Clear drops the
    // registrations of an earlier run but has to leave the cache entries alone: the tests of the
    // stamps call this several times and expect the entry of draft 64 to carry over.
    quint32 Run(std::initializer_list<quint32> clones, bool replace = false)
    {
        TCloneDeviceFinalizer* finalizer = Finalizer();
        finalizer->Clear();
        for (quint32 id : clones)
            EXPECT_TRUE(finalizer->Register(id, true)) << id;
        return finalizer->Finalize(replace);
    }
    // The IDs of every device of the project.
    std::set<quint32> DeviceIDs()
    {
        // A set, so that a device that has moved to another place in the list does not count as a
        // difference. Clones are in the list as well as network devices.
        std::set<quint32> ids;
        IBOBaseVector* all = project->GetAllDevices();
        for (quint32 i = 0; i < all->Size(); ++i)
            ids.insert(all->GetByIndex(i)->GetID());
        return ids;
    }
};

// ---- the clone's configuration ------------------------------------------------------------------

TEST_F(CloneDeviceTest, TheConfigurationIsAnXMLDefinedObjectWithTwoFixedProperties)
{
    TCloneDeviceConfig* config = AddClone(65, 64)->GetConfig();
    EXPECT_EQ(*config->GetClassInfo()->GetClassID(), TCloneDeviceConfig::ClassID);
    EXPECT_EQ(QString::fromUtf16(config->GetElemName()), QStringLiteral("CloneDevConfig"));
    // The XML class name may differ from the element name in case, so case is ignored here.
    EXPECT_EQ(config->GetXMLClassName().compare(QStringLiteral("CloneDevConfig"), Qt::CaseInsensitive), 0);
    EXPECT_TRUE(TKRXMLObject::HasXMLClassDefinition(QStringLiteral("CloneDevConfig")));
    EXPECT_TRUE(TKRXMLObject::HasXMLClassDefinition(QStringLiteral("CloneDevHelper")));
    EXPECT_NE(dynamic_cast<TKRXMLObject*>(config), nullptr);
    for (const char* name : {"Draft", "DraftChangeTime"}) {
        SCOPED_TRACE(name);
        IQuorProperty* property = config->FindProperty(QString::fromLatin1(name), false);
        ASSERT_NE(property, nullptr);
        // Both properties belong to the fixed group, as the helper's NumberOfDevices does further
        // down.
        EXPECT_EQ(property->GetGroupID(), config->GetGroupID(QStringLiteral("__FIXED_PROP__")));
    }
    EXPECT_EQ(config->GetPropUInt32(QStringLiteral("Draft")), 64u);
    // The cast brings both sides to the same base class, so that the pointers can be compared.
    EXPECT_EQ(config->GetDraftDevice(), static_cast<IBaseDevice*>(device));
    EXPECT_EQ(config->AsKRO(), static_cast<IKRObject*>(config));
}

// A stored stream belongs to the draft it was made from. When Draft goes from 64 to 66, the time
// 1000 must fall back to 0 and the stream must become empty, or the old configuration would pass
// for one of the new draft.
TEST_F(CloneDeviceTest, ChoosingAnotherDraftForgetsTheGeneratedConfiguration)
{
    TNetDevice* other = AddDevice<TNetDevice>(66);
    const struct
    {
        const char* name;
        QByteArray stream;
        // The second case starts with nothing generated, so the change of draft has nothing to
        // clear and must cope with that.
        quint32 changeTime;
    } cases[] = {{"generated", "QG6 generated", 1000}, {"never generated", QByteArray(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCloneDeviceConfig* config = AddClone(65, 64)->GetConfig();
        SetBytes(config->GetConfigStream(), c.stream);
        config->SetPropUInt32(QStringLiteral("DraftChangeTime"), c.changeTime);
        config->SetPropUInt32(QStringLiteral("Draft"), other->GetID());
        EXPECT_EQ(config->GetDraftDevice(), static_cast<IBaseDevice*>(other));
        EXPECT_EQ(config->GetPropUInt32(QStringLiteral("DraftChangeTime")), 0u);
        EXPECT_EQ(Bytes(config->GetConfigStream()), QByteArray());
        // Each case adds its own clone 65, so the number has to be free again before the next
        // round.
        project->GetCloneDevices()->Delete(project->GetCloneDevices()->GetByID(65));
    }
}

TEST_F(CloneDeviceTest, ACloneDeviceReadsBackEqualInEveryStreamForm)
{
    TCloneDevice* clone = AddClone(65, 64, 777);
    clone->SetLabel(QStringLiteral("Copy A"));
    TCloneDeviceConfig* config = clone->GetConfig();
    config->SetPropUInt32(QStringLiteral("DraftChangeTime"), 1000);
    // Every byte value, so that no form may treat the stream as text.
    QByteArray stream;
    // 512 steps give each byte value twice, because the conversion to char starts again after 256.
    // Zero bytes and line ends thus stand in the middle of the stream as well.
    for (int i = 0; i < 512; ++i)
        stream.append(char(i));
    SetBytes(config->GetConfigStream(), stream);
    for (const TStreamForm& form : StreamForms) {
        SCOPED_TRACE(form.form);
        // The reading side has a project of its own, where the clone starts with draft 0, time 0
        // and no label set by the test. The values compared below differ from that start, so they
        // must have come through the stream form.
        TKRProject other(nullptr, 0, nullptr);
        TCloneDevice* read = AddClone(65, 0, 0, &other);
        WriteAndReadBack(form, clone, read, u"DEV");
        EXPECT_EQ(read->GetLabelValue()->GetText(), QStringLiteral("Copy A"));
        EXPECT_EQ(read->GetPropUInt32(QStringLiteral("LastChange")), 777u);
        TCloneDeviceConfig* back = read->GetConfig();
        // The draft is compared as a number, so the check does not need a draft device in the
        // other project.
        EXPECT_EQ(back->GetPropUInt32(QStringLiteral("Draft")), 64u);
        EXPECT_EQ(back->GetPropUInt32(QStringLiteral("DraftChangeTime")), 1000u);
        EXPECT_EQ(Bytes(back->GetConfigStream()), stream);
    }
}

TEST_F(CloneDeviceTest, ValuesOnlyKeepTheDraftAndItsTimeButNoStream)
{
    TCloneDeviceConfig* config = AddClone(65, 64)->GetConfig();
    config->SetPropUInt32(QStringLiteral("DraftChangeTime"), 1000);
    SetBytes(config->GetConfigStream(), "QG6 generated");
    for (const quint32 flags : {0u, quint32(bffValuesOnly)}) {
        SCOPED_TRACE(flags);
        TKRProject other(nullptr, 0, nullptr);
        TCloneDeviceConfig* back = AddClone(65, 0, 0, &other)->GetConfig();
        // Planted content shows whether the read touches the stream at all. With bffValuesOnly
        // "stale" stays; if an empty stream had been written and read, it would be gone. With
        // flags 0 it is replaced by the generated text.
        SetBytes(back->GetConfigStream(), "stale");
        TQuorMemoryStream stream(4096);
        {
            // The inner block ends the writing filter before the stream is rewound, so whatever it
            // does at its end is done before the reading starts.
            TBinaryFilter32 filter(&stream, flags, &ProjectFileVersion());
            // Results below iosError pass, so a lesser result than an error does not fail the
            // test.
            ASSERT_LT(filter.Write(u"CFG", config), iosError);
        }
        // Writing leaves the position behind the last byte; without the step back the reader would
        // find nothing.
        stream.seek(0);
        {
            TBinaryFilter32 filter(&stream, flags, &ProjectFileVersion());
            ASSERT_LT(filter.Read(u"CFG", back), iosError);
        }
        EXPECT_EQ(back->GetPropUInt32(QStringLiteral("Draft")), 64u);
        EXPECT_EQ(back->GetPropUInt32(QStringLiteral("DraftChangeTime")), 1000u);
        EXPECT_EQ(Bytes(back->GetConfigStream()), flags ? QByteArray("stale") : QByteArray("QG6 generated"));
    }
}

// ---- the helper of the form that adds clones ----------------------------------------------------

TEST_F(CloneDeviceTest, TheHelperAllowsAsManyClonesAsTheProjectHasRoomFor)
{
    // The table below is worked out for this limit, so the test stops at once if the database has
    // another one.
    const quint32 limit = project->AsKRO()->GetConst(QStringLiteral("MAX_PROJECT_DEVS"), nullptr, 0);
    ASSERT_EQ(limit, 32u); // the seed database's limit
    const struct
    {
        quint32 devices; // in the project when the helper is made
        // The limit less the devices present: 32 - 1 = 31 and 32 - 2 = 30. With 33 devices the
        // difference would be negative, and in an unsigned number it would wrap to a huge one, so
        // the answer has to stop at 0.
        quint32 maximum;
    } cases[] = {{1, 31}, {2, 30}, {32, 0}, {33, 0}};
    // Stands outside the loop because the project keeps its devices from case to case: the second
    // case adds 65, the third 66 to 95, the fourth 96.
    quint32 next = 65;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devices);
        while (project->GetAllDevices()->Size() < c.devices)
            AddDevice<TNetDevice>(next++);
        TCloneConfigHelper helper(project.get());
        EXPECT_EQ(*helper.GetClassInfo()->GetClassID(), TCloneConfigHelper::ClassID);
        EXPECT_EQ(QString::fromUtf16(helper.GetElemName()), QStringLiteral("CloneDevHelper"));
        EXPECT_EQ(helper.GetMaxNumberOfDevices(), c.maximum);
        IQuorProperty* number = helper.FindProperty(QStringLiteral("NumberOfDevices"), false);
        ASSERT_NE(number, nullptr);
        const ttyp* type = number->GetDescription().Type;
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->Type, TQuorPropertyData::VT_UI4);
        EXPECT_EQ(type->Minimum, 1u);
        // The same limit must also stand in the property's type description. In a full project the
        // range is then 1 to 0 while the number still reads 1, so the number alone does not tell
        // that there is no room.
        EXPECT_EQ(type->Maximum, c.maximum);
        EXPECT_EQ(helper.GetPropUInt32(QStringLiteral("NumberOfDevices")), 1u);
        helper.SetPropUInt32(QStringLiteral("Draft"), 64);
        EXPECT_EQ(helper.GetDraft(), 64u);
        EXPECT_EQ(number->GetGroupID(), helper.GetGroupID(QStringLiteral("__FIXED_PROP__")));
    }
}

// ---- the finaliser -----------------------------------------------------------------------------

TEST_F(CloneDeviceTest, OnlyLiveCloneDevicesCanBeRegistered)
{
    AddClone(65, 64);
    TCloneDeviceFinalizer* finalizer = Finalizer();
    ASSERT_NE(finalizer, nullptr);
    EXPECT_EQ(finalizer->GetProject(), static_cast<IKRProject*>(project.get()));
    const struct
    {
        quint32 id;
        bool add;
        bool answer;
        // The whole set after the step, not just the change the step made.
        std::set<quint32> registered;
    } steps[] = {
        {64, true, false, {}},   // a network device, no clone
        {70, true, false, {}},   // no device at all
        {65, false, false, {}},  // not registered yet
        {65, true, true, {65}},
        {65, true, true, {65}},
        {65, false, true, {}},
        {65, false, false, {}},
    };
    // The steps share one finaliser and build on each other. Adding 65 twice answers true both
    // times and keeps one entry, so one removal empties the set and the next removal answers
    // false.
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.id << (s.add ? " add" : " remove"));
        EXPECT_EQ(finalizer->Register(s.id, s.add), s.answer);
        EXPECT_EQ(finalizer->GetRegistered(), s.registered);
    }
    // The last step left the set empty, so 65 is added again to give Clear something to remove.
    finalizer->Register(65, true);
    finalizer->Clear();
    EXPECT_TRUE(finalizer->GetRegistered().empty());
}

// The result counts clones, while the end line tells whether the task went well. With nothing to
// do the count is 0, yet the task ends with 1; a run whose clones all fail ends with 0.
TEST_F(CloneDeviceTest, NothingRegisteredIsNothingToDo)
{
    // The recorder is not handed to the finaliser, so it has to exist before the call to catch its
    // lines.
    TProgressWithHints progress;
    EXPECT_EQ(Finalizer()->Finalize(false), 0u);
    EXPECT_EQ(progress.lines, QStringList({"Begin Cloning devices... 0", "Hint Nothing todo...", "End 1"}));
    EXPECT_EQ(DeviceIDs(), std::set<quint32>({64}));
}

// Draft 0 and a draft number without a device are treated alike: one line for each clone, and
// neither counts. The first failure does not end the run, or Dolly_3 would be missing from the
// lines.
TEST_F(CloneDeviceTest, ACloneWithoutDraftIsReportedAndNotCounted)
{
    AddClone(65, 0);
    AddClone(66, 70); // a number no device has
    TProgressLines progress;
    EXPECT_EQ(Run({65, 66}), 0u);
    EXPECT_EQ(progress.Of(QStringLiteral("Info ")), QStringList({"Clone Dolly_2 has no Draft", "Clone Dolly_3 has no Draft"}));
    EXPECT_EQ(progress.lines.last(), QStringLiteral("End 0"));
    // The temporary device is gone again.
    EXPECT_EQ(DeviceIDs(), std::set<quint32>({64, 65, 66}));
}

TEST_F(CloneDeviceTest, AGeneratedCloneIsTheDraftUnderTheClonesNameAndNumber)
{
    // The clone's time 4321 differs from the draft's 1000, so the checks of the two stamps below
    // cannot pass with the values swapped.
    TCloneDevice* clone = AddClone(65, 64, 4321);
    clone->SetLabel(QStringLiteral("Copy A"));
    TProgressLines progress;
    ASSERT_EQ(Run({65}), 1u);
    TCloneDeviceConfig* config = clone->GetConfig();
    EXPECT_EQ(config->GetPropUInt32(QStringLiteral("DraftChangeTime")), 1000u);
    const TCloneDeviceFinalizer::TMemoryStreamObject* entry = Finalizer()->GetCacheEntry(64);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->DraftStamp, 1000);
    EXPECT_EQ(entry->CloneStamp, 4321);
    EXPECT_GT(entry->Stream->size(), 0);

    // The reader has no value for bytes it cannot split into sections, so that is asserted before
    // the content is looked at.
    const auto sections = TBigBinaryReader::Sections(Bytes(config->GetConfigStream()));
    ASSERT_TRUE(sections.has_value());
    ASSERT_EQ(sections->size(), 2u);
    EXPECT_EQ((*sections)[0].Kind, QStringLiteral("QG6"));
    EXPECT_EQ((*sections)[1].Kind, QStringLiteral("QX6"));
    // The root of the written project part is the clone's number 65, not the draft's 64 and not
    // the number of a temporary device.
    EXPECT_EQ((*sections)[1].RootID, 65u);
    const QByteArray content = (*sections)[1].Content;
    EXPECT_TRUE(content.contains("Copy A"));
    // The draft's label must be gone, which shows that the clone's name took its place and was not
    // just added.
    EXPECT_FALSE(content.contains("Studio"));
    // The draft's unit came along.
    EXPECT_TRUE(content.contains("Core"));

    EXPECT_TRUE(progress.lines.contains(QStringLiteral("Begin Cloning 'Studio' as 'Copy A' 2")));
    EXPECT_EQ(progress.lines.last(), QStringLiteral("End 1"));
    // Every device where it was, nothing parked, the draft and the clone untouched.
    EXPECT_EQ(DeviceIDs(), std::set<quint32>({64, 65}));
    // Without replace mode the same clone object must be back under its number, hence the
    // comparison of pointers.
    EXPECT_EQ(project->GetDevice(65), static_cast<IBaseDevice*>(clone));
    EXPECT_EQ(clone->GetLabelValue()->GetText(), QStringLiteral("Copy A"));
    EXPECT_EQ(clone->GetPropUInt32(QStringLiteral("LastChange")), 4321u);
    EXPECT_EQ(device->GetLabelValue()->GetText(), QStringLiteral("Studio"));
    EXPECT_EQ(device->GetUnit(1), static_cast<IIOUnit*>(core));
}

TEST_F(CloneDeviceTest, TheStampsDecideWhichClonesAreGeneratedAgain)
{
    TCloneDevice* first = AddClone(65, 64, 100);
    TCloneDevice* second = AddClone(66, 64, 200);
    // Returns copies of both streams, so the state before a run stays available after it.
    const auto streams = [&] {
        return std::make_pair(Bytes(first->GetConfig()->GetConfigStream()),
                              Bytes(second->GetConfig()->GetConfigStream()));
    };
    // Both clones are new, so both are generated in the order 65, 66.
    ASSERT_EQ(Run({65, 66}), 2u);
    // One entry for the draft; the last clone generated from it left its time.
    EXPECT_EQ(Finalizer()->GetCacheEntry(64)->CloneStamp, 200);
    const auto one = streams();
    EXPECT_FALSE(one.first.isEmpty());
    EXPECT_FALSE(one.second.isEmpty());

    // Another write time tells a generated stream from a kept one.
    const struct
    {
        const char* step;
        std::function<void()> change;
        bool firstAgain;
        bool secondAgain;
        // The entry's stamp after the run. In the first step it goes 200 to 100 to 200, so both
        // clones differ from it when their turn comes. In the second it goes from 200 to 100 with
        // the first clone, and the second clone, now also at 100, matches. In the last step both
        // times still equal 100, but the draft's 2000 makes both clones stale.
        qint32 cloneStamp;
    } steps[] = {
        // The first clone no longer matches the entry's clone stamp; once it is generated, the
        // second no longer does either.
        {"nothing changed", [] {}, true, true, 200},
        // The entry's clone stamp is the only one kept: a clone whose time equals it is current.
        {"both clones at one time", [&] { second->SetPropUInt32(QStringLiteral("LastChange"), 100); }, true, false,
         100},
        {"nothing changed again", [] {}, false, false, 100},
        {"the draft changed", [&] { device->SetPropUInt32(QStringLiteral("LastChange"), 2000); }, true, true, 100},
    };
    quint32 clock = FirstClock;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        const auto before = streams();
        s.change();
        // The clock moves on before each run; with the same write time a stream generated again
        // could equal the old one and look as if it had been kept.
        SetClock(++clock);
        // Clones that are kept count as well, so the result is 2 even in the step where neither
        // stream changes.
        EXPECT_EQ(Run({65, 66}), 2u);
        const auto after = streams();
        EXPECT_EQ(after.first != before.first, s.firstAgain);
        EXPECT_EQ(after.second != before.second, s.secondAgain);
        EXPECT_EQ(Finalizer()->GetCacheEntry(64)->CloneStamp, s.cloneStamp);
    }
    EXPECT_EQ(first->GetConfig()->GetPropUInt32(QStringLiteral("DraftChangeTime")), 2000u);
    EXPECT_EQ(second->GetConfig()->GetPropUInt32(QStringLiteral("DraftChangeTime")), 2000u);
}

TEST_F(CloneDeviceTest, AnUnchangedDraftIsNotWrittenAgain)
{
    AddClone(65, 64, 100);
    ASSERT_EQ(Run({65}), 1u);
    // A copy, because the entry's own stream is written again later in this test.
    const QByteArray cached = Bytes(Finalizer()->GetCacheEntry(64)->Stream.get());
    // A name change that leaves the draft's change time: the cache keeps the draft as it was.
    device->SetLabel(QStringLiteral("Renamed"));
    // A second clone makes the finaliser use the draft once more, this time from the cache.
    AddClone(66, 64, 200);
    ASSERT_EQ(Run({66}), 1u);
    EXPECT_EQ(Bytes(Finalizer()->GetCacheEntry(64)->Stream.get()), cached);
    // One step from 1000 to 1001 is enough to make the entry stale. Now the draft is written with
    // its new label, so the bytes differ.
    device->SetPropUInt32(QStringLiteral("LastChange"), 1001);
    ASSERT_EQ(Run({66}), 1u);
    EXPECT_NE(Bytes(Finalizer()->GetCacheEntry(64)->Stream.get()), cached);
}

// A draft never changed has the time a new cache entry has: it is written all the same, so
// the clone is generated from the draft and not from an empty stream.
TEST_F(CloneDeviceTest, ADraftThatNeverChangedIsStillWritten)
{
    device->SetPropUInt32(QStringLiteral("LastChange"), 0);
    // The clone's time is 0 too, so neither stamp differs from that of a new entry and the
    // decision to write cannot rest on the stamps alone.
    TCloneDevice* clone = AddClone(65, 64, 0);
    ASSERT_EQ(Run({65}), 1u);
    ASSERT_NE(Finalizer()->GetCacheEntry(64), nullptr);
    EXPECT_GT(Finalizer()->GetCacheEntry(64)->Stream->size(), 0);
    const auto sections = TBigBinaryReader::Sections(Bytes(clone->GetConfig()->GetConfigStream()));
    ASSERT_TRUE(sections.has_value());
    ASSERT_EQ(sections->size(), 2u);
    // "Core" is the draft's unit. It can be in the clone just if the draft was really written and
    // read.
    EXPECT_TRUE((*sections)[1].Content.contains("Core"));
}

TEST_F(CloneDeviceTest, AFailedExportKeepsTheStoredConfiguration)
{
    // A card in the narrow slot: the draft's DSP fitting fails, and so does every generated twin's.
    Card(11, "PT_SEED_ANALOG_IO", Slot4);
    TCloneDevice* clone = AddClone(65, 64, 100);
    TCloneDeviceConfig* config = clone->GetConfig();
    // Stands for the result of an earlier run. Its time 900 differs from the draft's 1000, so the
    // finaliser must try to generate and cannot take the clone as current.
    SetBytes(config->GetConfigStream(), "QG6 earlier");
    config->SetPropUInt32(QStringLiteral("DraftChangeTime"), 900);
    TProgressLines progress;
    EXPECT_EQ(Run({65}), 0u);
    EXPECT_EQ(Bytes(config->GetConfigStream()), QByteArray("QG6 earlier"));
    EXPECT_EQ(config->GetPropUInt32(QStringLiteral("DraftChangeTime")), 900u);
    // The entry for the draft exists, but the clone's time 100 is not put into it. Otherwise the
    // failed clone would match the stamp.
    EXPECT_EQ(Finalizer()->GetCacheEntry(64)->CloneStamp, 0);
    EXPECT_TRUE(progress.lines.contains(QStringLiteral("Begin Cloning 'Studio' as 'Dolly_2' 2")));
    // No task within the run may end with 1, neither the single clone's nor the whole run's.
    EXPECT_FALSE(progress.Of(QStringLiteral("End ")).contains(QStringLiteral("1")));
    EXPECT_EQ(progress.lines.last(), QStringLiteral("End 0"));
    // The clean-up has to happen on failure as well: no temporary device is left, and the clone is
    // back under 65.
    EXPECT_EQ(DeviceIDs(), std::set<quint32>({64, 65}));
    EXPECT_EQ(project->GetDevice(65), static_cast<IBaseDevice*>(clone));
}

// The clones leave the clone list and network devices take over their numbers, so the set of
// numbers is the same before and after the run.
TEST_F(CloneDeviceTest, ReplaceModeTurnsEachCloneIntoItsGeneratedDevice)
{
    AddClone(65, 64, 100)->SetLabel(QStringLiteral("Copy A"));
    AddClone(66, 64, 200)->SetLabel(QStringLiteral("Copy B"));
    ASSERT_EQ(Run({65, 66}, true), 2u);
    EXPECT_EQ(project->GetCloneDevices()->Size(), 0u);
    EXPECT_EQ(DeviceIDs(), std::set<quint32>({64, 65, 66}));
    const struct
    {
        quint32 id;
        const char* label;
        quint32 lastChange;
    } made[] = {{65, "Copy A", 100}, {66, "Copy B", 200}};
    for (const auto& m : made) {
        SCOPED_TRACE(m.label);
        // A clone still standing under the number would give null here, since it is no TNetDevice.
        auto* generated = dynamic_cast<TNetDevice*>(project->GetDevice(m.id));
        ASSERT_NE(generated, nullptr);
        EXPECT_EQ(generated->GetLabelValue()->GetText(), QString::fromLatin1(m.label));
        // The time is the clone's own, 100 or 200, not the draft's 1000.
        EXPECT_EQ(generated->GetPropUInt32(QStringLiteral("LastChange")), m.lastChange);
        EXPECT_FALSE(generated->GetPropBool(QStringLiteral("SendLogicControl")));
        EXPECT_NE(generated->GetUnit(1), nullptr);
    }
}

// The temporary device and the parked clone take numbers no device holds: references to devices
// that hold 125 and 126 keep their numbers.
struct TParkingCase
{
    // Numbers given to real network devices before the run.
    std::vector<quint32> taken;
    bool replace;
};

// GoogleTest uses this to print a parameter, for instance "1 taken, replacing 125".
void PrintTo(const TParkingCase& c, std::ostream* os)
{
    *os << c.taken.size() << " taken" << (c.replace ? ", replacing" : "");
    for (quint32 id : c.taken)
        *os << ' ' << id;
}

class CloneParking : public CloneDeviceTest, public testing::WithParamInterface<TParkingCase>
{
};

TEST_P(CloneParking, TheParkingNumbersOfDevicesInUseAreLeftAlone)
{
    const std::vector<quint32>& taken = GetParam().taken;
    // The sinks stay alive until the end of the test, and each has the same index as its number in
    // taken.
    std::vector<std::unique_ptr<TAudioSink>> sinks;
    for (quint32 id : taken) {
        AddDevice<TNetDevice>(id)->SetLabel(QStringLiteral("Real %1").arg(id));
        sinks.push_back(std::make_unique<TAudioSink>(device->AsBO()));
        // The device number stands in the top byte of the source, so for 125 the value is
        // 0x7D000010. A device that gave up its number for a moment could drag this byte along
        // with it.
        sinks.back()->source.SetValue(id << 24 | 0x10);
    }
    TCloneDevice* clone = AddClone(65, 64, 100);
    TAudioSink toClone(device->AsBO(), 3);
    // A reference to the clone itself, 0x41000020. It has to survive although another device is
    // generated under number 65 during the run.
    toClone.source.SetValue(65u << 24 | 0x20);
    // Taken after the last device is added, so any difference later comes from the run.
    const std::set<quint32> ids = DeviceIDs();
    ASSERT_EQ(Run({65}, GetParam().replace), 1u);
    EXPECT_EQ(DeviceIDs(), ids);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        SCOPED_TRACE(taken[i]);
        EXPECT_EQ(sinks[i]->source.GetValue(), taken[i] << 24 | 0x10);
        EXPECT_EQ(project->GetDevice(taken[i])->AsKRO()->GetLabelValue()->GetText(),
                  QStringLiteral("Real %1").arg(taken[i]));
    }
    EXPECT_EQ(toClone.source.GetValue(), 65u << 24 | 0x20);
    // In replace mode a generated device stands in the clone's place, so the checks below, which
    // go through the clone object, are for the other mode.
    if (GetParam().replace) {
        EXPECT_NE(dynamic_cast<TNetDevice*>(project->GetDevice(65)), nullptr);
        return;
    }
    const auto sections = TBigBinaryReader::Sections(Bytes(clone->GetConfig()->GetConfigStream()));
    ASSERT_TRUE(sections.has_value());
    ASSERT_EQ(sections->size(), 2u);
    EXPECT_EQ((*sections)[1].RootID, 65u);
}

// None, one or both of the numbers are taken, so the search for free ones has to pass over zero,
// one or two of them. Replace mode is run with one and with two taken.
INSTANTIATE_TEST_SUITE_P(Taken, CloneParking,
                         testing::Values(TParkingCase{{}, false}, TParkingCase{{125}, false},
                                         TParkingCase{{126}, false}, TParkingCase{{125, 126}, false},
                                         TParkingCase{{125}, true}, TParkingCase{{125, 126}, true}));

// "Load to Device" of a clone: its generation alone, then the stored stream.
TEST_F(CloneDeviceTest, WritingACloneConfigurationCopiesItsGeneratedStream)
{
    TCloneDevice* clone = AddClone(65, 64, 100);
    clone->SetLabel(QStringLiteral("Copy A"));
    TCloneDevice* other = AddClone(66, 0);
    // A leftover registration. The clone asked for its configuration must drop it and register
    // itself alone, which is why {65} is expected below and not {65, 66}.
    Finalizer()->Register(66, true);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(clone->GetConfiguration(&buffer, nullptr, nullptr));
    // The caller gets the very bytes that are stored in the clone, not a second export.
    EXPECT_EQ(buffer.data(), Bytes(clone->GetConfig()->GetConfigStream()));
    EXPECT_EQ(Finalizer()->GetRegistered(), std::set<quint32>({65}));
    const auto sections = TBigBinaryReader::Sections(buffer.data());
    ASSERT_TRUE(sections.has_value());
    ASSERT_EQ(sections->size(), 2u);
    EXPECT_EQ((*sections)[0].Kind, QStringLiteral("QG6"));
    EXPECT_EQ((*sections)[1].Kind, QStringLiteral("QX6"));
    EXPECT_EQ((*sections)[1].RootID, 65u);
    EXPECT_TRUE((*sections)[1].Content.contains("Copy A"));

    // Without a draft the generation fails: nothing is written.
    QBuffer untouched;
    // QBuffer takes new data just while it is closed, so this comes before open. ReadWrite does
    // not truncate, so the text stays unless something is written.
    untouched.setData("pre-filled");
    untouched.open(QIODevice::ReadWrite);
    EXPECT_FALSE(other->GetConfiguration(&untouched, nullptr, nullptr));
    EXPECT_EQ(untouched.data(), QByteArray("pre-filled"));
}

} // namespace
