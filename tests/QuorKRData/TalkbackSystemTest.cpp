// The talkback system on the seed database: the connection table that grows
// and shrinks with the members, the toggles and row operations on its entry
// bytes, the marks of the talkback keys, what a member's deletion does to
// mixers and keys (member IDs are never renumbered), the choice of the matrix
// device with its checks, the import of another system's members, the key
// colours, the repair of old audio providers, and a system that reads back in
// every stream form.
#include "ChannelTestHelpers.h"
#include "IOUnitExchangeHelpers.h"
#include "IOUnitFixture.h"
#include "MixerHelpers.h"
#include "HexBytes.h"
#include "StreamForms.h"

#include "GlobalData.h"
#include "IAudioIDProvider.h"
#include "IPartResources.h"
#include "Key.h"
#include "KRObjectVec.h"
#include "TalkbackMatrix.h"
#include "TalkbackMember.h"
#include "TalkbackSystem.h"
#include "VirtualKeysCarrier.h"

#include "HWInfoDefs.h"
#include "TQuorInfoFormatter.h"

#include "QuorMemoryStream.h"
#include "IItemIDProvider.h"

#include <QDomDocument>

using namespace krtest;

namespace {

// A part-resource set that answers one constant by its name hash.
class TTalkbackSize final : public IPartResources
{
public:
    // Part constants get an empty value whatever is asked, so a size can reach the talkback code
    // through GetResource only.
    Hwinfo_ns::TResourceValue GetPartResource(quint32, const QString&, quint32) override { return Hwinfo_ns::TResourceValue(); }
    Hwinfo_ns::TResourceValue GetResource(quint32 resourceID) override
    {
        // A size of 0 counts as no constant at all, not as a limit of zero. A device whose size
        // was not set therefore answers like one that doesn't know the constant.
        if (size == 0 || resourceID != Hwinfo_ns::HWStrToID(QStringLiteral("RESOURCE.MAX_TALKBACK_SIZE")))
            return Hwinfo_ns::TResourceValue();
        Hwinfo_ns::TResourceValue value;
        value.Value = qint32(size);
        value.Kind = 4;
        return value;
    }
    // Starts at 0, which makes GetResource answer nothing until SizedDevice writes a number here.
    quint32 size = 0;
};

// A network device whose part resources give the talkback size.
class TSizedDevice : public TNetDevice
{
public:
    using TNetDevice::TNetDevice;
    // The constant lookup with the device as its context reads these: a device is its own device.
    IPartResources* GetPartResources() override { return &resources; }
    // Held by value, so it lives as long as its device, and public so that SizedDevice can set the
    // size once the device exists.
    TTalkbackSize resources;
};

// The last history message of the project; empty when it has none.
QString LastHistoryMessage(TKRProject& project)
{
    // The empty case has to leave here: Size() - 1 on an empty history would wrap to a huge index.
    IBOBaseVector* history = project.GetHistory();
    if (!history || history->Size() == 0)
        return QString();
    // An entry that is no IKRObject also gives the empty string. Callers compare the text from
    // before and after a step, so a second entry with the same text would not be noticed.
    auto* item = dynamic_cast<IKRObject*>(history->GetByIndex(history->Size() - 1));
    return item ? item->AsPropertyManager()->GetPropertyText(QStringLiteral("Message"), nullptr, 0) : QString();
}

// Each test starts with device 9 in the project, an empty matrix and no matrix device chosen.
// Tests that need providers or addresses choose the device themselves through the MatrixDeviceID
// property.
class TalkbackTest : public IOUnitTest
{
protected:
    // The assertions leave SetUp at once when the talkback system can't be reached. GoogleTest
    // then skips the test body but still calls TearDown, which must cope with carriers being null.
    void SetUp() override
    {
        IOUnitTest::SetUp();
        // The questions go to the scripted message form, whatever an earlier test left.
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(true);
        // A project made after the database, so that its XML-defined objects find their classes.
        project = std::make_unique<TKRProject>(nullptr, 0, nullptr);
        // The hand-written streams further down name 9 as their matrix device, so this number
        // can't be changed without changing them too.
        device = AddDevice<TNetDevice>(9);
        auto* global = dynamic_cast<TGlobalData*>(project->GetGlobalData());
        ASSERT_NE(global, nullptr);
        system = dynamic_cast<TTalkbackSystem*>(global->GetTalkbackSystem());
        ASSERT_NE(system, nullptr);
        matrix = system->GetTalkbackMatrix();
        // The carriers are built on the project and hold the virtual keys that TalkKey makes; the
        // matrix finds these keys when it refreshes, toggles or deletes.
        carriers = std::make_unique<TKRObjectVec>(&TVirtualKeysCarrier::ClassID, project.get(), 30, u"VKeys", 0);
    }
    void TearDown() override
    {
        // The carriers were built on the project, so they go before the base class tears down.
        // Left to the destructor of the fixture, they would still be there while
        // IOUnitTest::TearDown runs.
        carriers.reset();
        IOUnitTest::TearDown();
    }
    // On an empty matrix the new members get the IDs 1 to count, so the member at index i has ID i
    // + 1. A failed assertion leaves this helper but not the calling test.
    void AddMembers(quint32 count)
    {
        for (quint32 i = 0; i < count; ++i)
            ASSERT_NE(matrix->AddMember(), nullptr);
    }
    // A virtual key with the talkback function from the member to the member.
    TKey* TalkKey(quint32 source, quint32 destination)
    {
        // A carrier of its own for each call gives a separate key each time, although the key is
        // asked for with the same arguments 1 and 0. Two keys may therefore have equal ends.
        auto* carrier = dynamic_cast<TVirtualKeysCarrier*>(carriers->InsertNewKRObject(quint32(-1)));
        auto* key = carrier ? dynamic_cast<TKey*>(carrier->GetOrAddKey(1, 0)) : nullptr;
        // Any failure up to here ends in null, which the tests assert on before they use the key.
        if (!key || !key->SetFunction(0x8002))
            return nullptr;
        // Both ends are member IDs, not table indexes: TalkKey(1, 2) belongs to the entry at row
        // 0, column 1. An end of 0 names no member.
        key->SetPropUInt32(QStringLiteral("TBSrc"), source);
        key->SetPropUInt32(QStringLiteral("TBDest"), destination);
        return key;
    }
    // Source first, then destination, both as member IDs; a cleared end reads 0.
    static std::pair<quint32, quint32> Ends(TKey* key)
    {
        return {key->GetPropUInt32(QStringLiteral("TBSrc")), key->GetPropUInt32(QStringLiteral("TBDest"))};
    }
    // Writes the byte straight into the row, past the operations of the matrix, so no undo step is
    // saved and both indexes must exist. In an entry, 0x80 is the priority, 0x40 the list bit, and
    // the low six bits the state: 0 no connection, 1 made without a key, 2 made both ways, 3 made
    // by a key alone. Example: 0xC2 is state 2 with both flags.
    void SetEntry(quint32 row, quint32 column, quint8 value) { (*(*matrix->GetEntries())[row])[column] = value; }
    std::vector<std::vector<quint8>> Table() { return Table(matrix); }
    // Takes the matrix as an argument because the stream tests also compare the matrix of a second
    // project.
    static std::vector<std::vector<quint8>> Table(TTalkbackMatrix* of)
    {
        // The result is a copy, so it can be kept and compared after an operation. Each row is
        // read at its own width, which makes a row of the wrong length show up as a difference.
        std::vector<std::vector<quint8>> rows;
        TTalkbackMatrix::TEntries* entries = of->GetEntries();
        for (quint32 r = 0; r < entries->Size(); ++r) {
            rows.emplace_back();
            for (quint32 c = 0; c < (*entries)[r]->Size(); ++c)
                rows.back().push_back((*(*entries)[r])[c]);
        }
        return rows;
    }
    // The ID of the member that the mixer takes its name from, 0 when it names none.
    static quint32 MemberOf(TVirtualMixer* mixer)
    {
        return mixer->GetPropUInt32(QStringLiteral("TalkbackMemberID"));
    }
    // The talkback system of another project that has a network device under the matrix device's ID.
    TTalkbackSystem* SystemWithDevice(TKRProject& other)
    {
        // The device has to exist in the other project before a system is read there, because the
        // stream holds the matrix device only as an ID.
        if (!NewReadDevice(other, device->GetID()))
            return nullptr;
        return dynamic_cast<TTalkbackSystem*>(other.GetGlobalData()->GetTalkbackSystem());
    }
    // The system written as data of the version and read into the other project, whose procedures
    // after loading have run; null when it could not be read.
    TTalkbackSystem* ReadBackAsOf(quint32 version, TKRProject& other)
    {
        // The filters get pointers into this object, so it must outlive both of them.
        const TOldDataVersions versions = OldDataVersions(version);
        TQuorMemoryStream stream(1 << 16);
        {
            // The inner scope ends the writer before the stream is rewound, and the reader below
            // is ended in the same way before the after-load procedures run.
            TBinaryFilter writer(&stream, 0, &versions.written);
            // Results below iosError count as success, which is why the check is not for one fixed
            // value.
            if (writer.Write(u"TBS", system) >= iosError)
                return nullptr;
        }
        stream.seek(0);
        TTalkbackSystem* back = SystemWithDevice(other);
        if (!back)
            return nullptr;
        {
            TBinaryFilter reader(&stream, 0, &versions.reading);
            if (reader.Read(u"TBS", back) >= iosError)
                return nullptr;
        }
        // Reading alone does not run these procedures. Tests of the provider repair look at the
        // providers and the history after this call.
        other.RunAfterLoadProcs();
        return back;
    }
    TSizedDevice* SizedDevice(quint32 id, quint32 size)
    {
        auto* sized = AddDevice<TSizedDevice>(id);
        // The size is still 0 while AddDevice runs. That is early enough, since the tests choose
        // the device as matrix device only after this helper returns.
        sized->resources.size = size;
        return sized;
    }

    // Borrowed from the global data of the project in SetUp, like the matrix, and not deleted by
    // the fixture.
    TTalkbackSystem* system = nullptr;
    TTalkbackMatrix* matrix = nullptr;
    std::unique_ptr<TKRObjectVec> carriers;
};

// Growing must keep the old bytes at their row and column and fill just the new last row and
// column with zeros. The three bytes set beforehand differ, so a shifted or swapped entry would be
// seen.
TEST_F(TalkbackTest, AThirdMemberGrowsTheTableWithZeros)
{
    AddMembers(2);
    SetEntry(0, 1, 0x41);
    SetEntry(1, 0, 0x83);
    SetEntry(1, 1, 0x02);
    ASSERT_NE(matrix->AddMember(), nullptr);
    const std::vector<std::vector<quint8>> expected{{0x00, 0x41, 0x00}, {0x83, 0x02, 0x00}, {0x00, 0x00, 0x00}};
    EXPECT_EQ(Table(), expected);
    ASSERT_EQ(matrix->GetMemberCount(), 3u);
    for (quint32 i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // IDs start at 1 while indexes start at 0, and the item ID provider of a member carries
        // the same number as the member.
        EXPECT_EQ(matrix->GetMember(i)->GetID(), i + 1);
        EXPECT_EQ(matrix->GetMember(i)->GetItemIDProvider()->GetID(), i + 1);
    }
    // The default label ends in the number of the member. The doubled backslashes stand for single
    // ones in the text.
    EXPECT_EQ(matrix->GetMember(2)->GetLabel(), QStringLiteral("(Talk\\back\\ 3)"));
    // Each row the table grows by is a byte vector of sibling ID 2.
    TTalkbackMatrix::TEntries* rows = matrix->GetEntries();
    ASSERT_EQ(rows->Size(), 3u);
    for (quint32 i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*rows)[i]->GetID(), TTalkbackMatrix::RowID);
        EXPECT_EQ(QString::fromUtf16((*rows)[i]->GetElemName()), QStringLiteral("BVVector"));
    }
}

// Deleting takes the row and column out of the table and sets references to the deleted ID to 0.
// References to other members keep their numbers, since those members keep their IDs even though
// their indexes move.
TEST_F(TalkbackTest, DeletingMemberTwoOfThreeRenumbersNothing)
{
    AddMembers(3);
    // Each byte tells its place: row 1, column 2 holds 0x10 * 2 + 2 = 0x22. The table after the
    // deletion thus shows exactly which rows and columns are left.
    for (quint32 r = 0; r < 3; ++r)
        for (quint32 c = 0; c < 3; ++c)
            SetEntry(r, c, quint8(0x10 * (r + 1) + c));
    // The mixer at each position names a member with a different number, so a mix-up between index
    // and ID can't pass unseen.
    TVirtualMixer* names2 = AddMixer(device, 0);
    TVirtualMixer* names3 = AddMixer(device, 1);
    TVirtualMixer* names1 = AddMixer(device, 2);
    ASSERT_TRUE(names2 && names3 && names1);
    names2->SetPropUInt32(QStringLiteral("TalkbackMemberID"), 2);
    names3->SetPropUInt32(QStringLiteral("TalkbackMemberID"), 3);
    names1->SetPropUInt32(QStringLiteral("TalkbackMemberID"), 1);
    // The three keys cover the deleted member as source, as destination and not at all.
    TKey* from2 = TalkKey(2, 3);
    TKey* to2 = TalkKey(3, 2);
    TKey* other = TalkKey(3, 1);
    ASSERT_TRUE(from2 && to2 && other);
    ASSERT_EQ(Ends(from2), std::make_pair(2u, 3u));

    // Index 1 is the member with ID 2. The deletion goes through the plain member vector, so the
    // table, the mixers and the keys have to follow from there without a call to the matrix.
    matrix->GetMembers()->Delete(matrix->GetMember(1)->AsBO());

    EXPECT_EQ(MemberOf(names2), 0u);
    EXPECT_EQ(MemberOf(names3), 3u);
    EXPECT_EQ(MemberOf(names1), 1u);
    // Just the end that named member 2 is cleared; the key keeps its other end.
    EXPECT_EQ(Ends(from2), std::make_pair(0u, 3u));
    EXPECT_EQ(Ends(to2), std::make_pair(3u, 0u));
    EXPECT_EQ(Ends(other), std::make_pair(3u, 1u));
    ASSERT_EQ(matrix->GetMemberCount(), 2u);
    // After the deletion index 1 holds ID 3, so from here on an index can't be turned into an ID
    // by adding one.
    EXPECT_EQ(matrix->GetMember(0)->GetID(), 1u);
    EXPECT_EQ(matrix->GetMember(1)->GetID(), 3u);
    // Row 1 and column 1 are gone: of the first row 0x10, 0x11, 0x12 the outer two are left, and
    // the whole second row has vanished.
    const std::vector<std::vector<quint8>> expected{{0x10, 0x12}, {0x30, 0x32}};
    EXPECT_EQ(Table(), expected);
    // The free number is taken again by the next member.
    TTalkbackMember* next = matrix->AddMember();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetID(), 2u);
    // Taking ID 2 again must not disturb the mixer that names member 3.
    EXPECT_EQ(MemberOf(names3), 3u);
}

// State 0 becomes 1, the states 1 to 3 become 0, and other states are left alone. Both changes
// write the whole byte, so the list and priority bits go too: 0xC0 becomes 0x01 and 0x81 becomes
// 0x00.
TEST_F(TalkbackTest, ToggleConnectionFollowsTheState)
{
    struct Case
    {
        quint8 before;
        quint8 after;
        // The first word of the undo step; null means that the toggle must save no step.
        const char* caption;
        // True for the states 2 and 3, in which a key has a part in the connection. Both ends of
        // that key must then be 0, or the key would make the connection again at the next refresh.
        bool keyCleared;
    } const cases[] = {
        {0x00, 0x01, "Make", false},   {0xC0, 0x01, "Make", false},   {0x01, 0x00, "Remove", false},
        {0x81, 0x00, "Remove", false}, {0x42, 0x00, "Remove", true},  {0x03, 0x00, "Remove", true},
        {0x05, 0x05, nullptr, false},  {0xBF, 0xBF, nullptr, false},
    };
    AddMembers(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.before));
        // The keys of earlier cases stay in their carriers, so each case makes a new pair and
        // checks just that one.
        TKey* key = TalkKey(1, 2);
        TKey* reverse = TalkKey(2, 1);
        ASSERT_TRUE(key && reverse);
        // The byte is set without regard to the keys. With state 1 the key from 1 to 2 exists but
        // must stay as it is, because the toggle goes by the state in the entry.
        SetEntry(0, 1, c.before);
        {
            // A new watch per case sees just the step of this toggle.
            TUndoWatch watch(project->GetUndoManager());
            matrix->ToggleConnection(0, 1);
            const QStringList saved = watch.Saved();
            if (c.caption) {
                ASSERT_EQ(saved.size(), 1);
                // The space after the caption makes sure that a whole word is compared and not the
                // start of a longer one.
                EXPECT_TRUE(saved[0].startsWith(QLatin1String(c.caption) + u' ')) << saved[0].toStdString();
            } else {
                EXPECT_TRUE(saved.isEmpty());
            }
        }
        EXPECT_EQ(matrix->GetEntry(0, 1), c.after);
        EXPECT_EQ(Ends(key), c.keyCleared ? std::make_pair(0u, 0u) : std::make_pair(1u, 2u));
        // The key in the opposite direction belongs to the entry at row 1, column 0 and must not
        // change in any case.
        EXPECT_EQ(Ends(reverse), std::make_pair(2u, 1u));
    }
}

// Each toggle flips one bit and leaves the rest of the byte alone, so doing it twice restores the
// entry. From 0x83 the priority toggle gives 0x03 and the list toggle gives 0xC3.
TEST_F(TalkbackTest, PriorityAndListToggleTwiceRestoreTheEntry)
{
    AddMembers(2);
    // 0x3F has a state that ToggleConnection would refuse to touch; the two flags can be toggled
    // on it all the same.
    for (const quint8 start : {quint8(0x00), quint8(0x41), quint8(0x83), quint8(0xC2), quint8(0x3F)}) {
        SCOPED_TRACE(int(start));
        SetEntry(1, 0, start);
        matrix->TogglePriority(1, 0);
        EXPECT_EQ(matrix->GetEntry(1, 0), quint8(start ^ 0x80));
        matrix->TogglePriority(1, 0);
        EXPECT_EQ(matrix->GetEntry(1, 0), start);
        matrix->ToggleListEntry(1, 0);
        EXPECT_EQ(matrix->GetEntry(1, 0), quint8(start ^ 0x40));
        matrix->ToggleListEntry(1, 0);
        EXPECT_EQ(matrix->GetEntry(1, 0), start);
    }
    // Created after the loop, so that the many toggles above don't count.
    TUndoWatch watch(project->GetUndoManager());
    // With the priority bit set and the list bit clear, the two steps must be worded for opposite
    // directions: the priority is taken away and the list entry added.
    SetEntry(1, 0, 0x80);
    matrix->TogglePriority(1, 0);
    matrix->ToggleListEntry(1, 0);
    const QStringList saved = watch.Saved();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_TRUE(saved[0].startsWith(QStringLiteral("Unset "))) << saved[0].toStdString();
    EXPECT_TRUE(saved[1].startsWith(QStringLiteral("Add "))) << saved[1].toStdString();
}

// Clearing and setting skip some states. Clear leaves the bit on an entry without a connection
// (0x40 stays), while set also reaches the unknown state 5 (0x05 becomes 0x45). Sync sets the bit
// for the states 2 and 3, clears it for state 1 (0xC1 becomes 0x81) and leaves state 0 as it is.
TEST_F(TalkbackTest, RowOperationsChangeOnlyTheListBit)
{
    AddMembers(6);
    // One byte per member, so the row is covered in full. It holds the states 0 to 3 and an
    // unknown one, with the list bit set on some of them and priority on 0xC1.
    const std::vector<quint8> row{0x40, 0x01, 0x42, 0x03, 0xC1, 0x05};
    struct Case
    {
        const char* name;
        void (TTalkbackMatrix::*operation)(quint32);
        std::vector<quint8> expected;
    } const cases[] = {
        {"clear", &TTalkbackMatrix::ClearListRow, {0x40, 0x01, 0x02, 0x03, 0x81, 0x05}},
        {"set", &TTalkbackMatrix::SetListRow, {0x40, 0x41, 0x42, 0x43, 0xC1, 0x45}},
        {"sync", &TTalkbackMatrix::SyncListRowWithKeys, {0x40, 0x01, 0x42, 0x43, 0x81, 0x05}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rows are written again for each case, since the operation before has changed row 2.
        // Row 3 gets the same bytes and serves as the control that must not change.
        for (quint32 i = 0; i < row.size(); ++i) {
            SetEntry(2, i, row[i]);
            SetEntry(3, i, row[i]);
        }
        TUndoWatch watch(project->GetUndoManager());
        (matrix->*c.operation)(2);
        EXPECT_EQ(Table()[2], c.expected);
        EXPECT_EQ(Table()[3], row);
        // Unlike the toggles of single entries, the row operations save no undo step.
        EXPECT_TRUE(watch.Saved().isEmpty());
    }
}

// With a key, state 0 becomes 3 and state 1 becomes 2. Without one, state 3 falls back to 0 and
// state 2 to 1. The flags stay: 0xC2 loses its key and becomes 0xC1, 0x80 gains one and becomes
// 0x83.
TEST_F(TalkbackTest, RefreshMarksWhatTheKeysMake)
{
    AddMembers(3);
    SetEntry(0, 1, 0x01); // made by a key again
    SetEntry(0, 2, 0xC2); // the key is gone
    SetEntry(1, 0, 0x43); // the key is gone
    SetEntry(1, 2, 0x80); // made by a key
    SetEntry(2, 0, 0x05); // an unknown state stays
    SetEntry(2, 1, 0x03); // a key still makes it
    // The arguments are IDs, one higher than the indexes above: this key belongs to the entry at
    // row 0, column 1.
    ASSERT_NE(TalkKey(1, 2), nullptr);
    ASSERT_NE(TalkKey(2, 3), nullptr);
    // This key matches the entry with the unknown state 5, which must stay 0x05 even though a key
    // makes the connection.
    ASSERT_NE(TalkKey(3, 1), nullptr);
    ASSERT_NE(TalkKey(3, 2), nullptr);
    ASSERT_NE(TalkKey(9, 1), nullptr); // names no member
    // A destination of 0 is a key without a target; like the unknown member 9 it must mark
    // nothing.
    ASSERT_NE(TalkKey(1, 0), nullptr);
    matrix->RefreshKeyConnections();
    const std::vector<std::vector<quint8>> expected{{0x00, 0x02, 0xC1}, {0x40, 0x00, 0x83}, {0x05, 0x03, 0x00}};
    EXPECT_EQ(Table(), expected);
}

// An index outside the table must neither change a byte nor make the table grow. The access to a
// single entry reads as 0 and leaves a line in the trace.
TEST_F(TalkbackTest, IndexesOutsideTheTableChangeNothing)
{
    AddMembers(2);
    SetEntry(0, 0, 0x41);
    SetEntry(1, 0, 0x01);
    const auto before = Table();
    TraceRecorder trace;
    struct Case
    {
        // The cases are one past the last row, one past the last column, both far outside, and a
        // valid row with the highest column number, where adding one would wrap to 0.
        quint32 row;
        quint32 column;
    } const cases[] = {{2, 0}, {0, 2}, {7, 9}, {1, 0xFFFFFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        // The recorder collects over all cases, so the search below starts at the lines that this
        // case adds.
        const qsizetype lines = trace.lines.size();
        EXPECT_EQ(matrix->GetEntry(c.row, c.column), 0u);
        matrix->ToggleConnection(c.row, c.column);
        matrix->TogglePriority(c.row, c.column);
        matrix->ToggleListEntry(c.row, c.column);
        EXPECT_EQ(Table(), before);
        // One matching line is enough, so this shows that the four calls together log the bad
        // index, not that each of them does.
        bool logged = false;
        for (qsizetype i = lines; i < trace.lines.size(); ++i)
            logged = logged || trace.lines[i].second.startsWith(QStringLiteral("Index out of range while accessing"));
        EXPECT_TRUE(logged);
    }
    // For the row operations just the unchanged table is checked, not the trace.
    matrix->ClearListRow(5);
    matrix->SetListRow(5);
    matrix->SyncListRowWithKeys(5);
    EXPECT_EQ(Table(), before);
}

// A member has no device of its own: choosing the matrix device gives it one audio provider and
// two logic addresses, and taking the device away removes them all again.
TEST_F(TalkbackTest, MembersTakeTheirSignalAndAddressesFromTheMatrixDevice)
{
    AddMembers(2);
    TTalkbackMember* first = matrix->GetMember(0);
    EXPECT_EQ(first->GetProviderCount(), 0u);
    EXPECT_EQ(first->GetLogicProviderCount(false), 0u);
    EXPECT_EQ(first->GetLogicProvider(0, false), nullptr);
    // The property setter returns 1 when the value was taken, which the tests rely on wherever the
    // device must be accepted.
    ASSERT_EQ(system->SetPropUInt32(QStringLiteral("MatrixDeviceID"), device->GetID()), 1);
    ASSERT_EQ(system->GetMatrixDevice(), static_cast<IBaseDevice*>(device));
    // A set drops duplicates, so two members with two addresses each leave four entries only if no
    // address was given out twice.
    std::set<quint16> addresses;
    for (quint32 i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TTalkbackMember* member = matrix->GetMember(i);
        EXPECT_EQ(member->GetDevice(), static_cast<IBaseDevice*>(device));
        ASSERT_EQ(member->GetProviderCount(), 1u);
        EXPECT_EQ(member->GetProvider(0)->GetKind(), TTalkbackMember::AudioKind);
        EXPECT_EQ(member->GetProvider(0)->GetDevice(), static_cast<IBaseDevice*>(device));
        ASSERT_EQ(member->GetLogicProviderCount(false), 2u);
        // The order is fixed, destination before source, and an index past the two gives null.
        EXPECT_EQ(member->GetLogicProvider(0, false), member->GetDestProvider());
        EXPECT_EQ(member->GetLogicProvider(1, false), member->GetSourceProvider());
        EXPECT_EQ(member->GetLogicProvider(2, false), nullptr);
        EXPECT_EQ(member->GetDestProvider()->GetKind(), 21u);
        EXPECT_EQ(member->GetSourceProvider()->GetKind(), 20u);
        for (TLogicProviderID* provider : {member->GetDestProvider(), member->GetSourceProvider()}) {
            // Address 0 means that no address was allocated.
            EXPECT_NE(provider->GetAddress(), 0u);
            addresses.insert(provider->GetAddress());
        }
        // The property shows the same number that the provider holds, which is the form in which
        // the address is stored.
        EXPECT_EQ(member->GetPropUInt32(QStringLiteral("DestLogicProviderID")), member->GetDestProvider()->GetAddress());
    }
    EXPECT_EQ(addresses.size(), 4u);
    // Reinit keeps the addresses.
    const quint16 kept = first->GetSourceProvider()->GetAddress();
    // The label is set first because the trace line of Reinit names the device by it.
    device->GetLabelValue()->SetText(QStringLiteral("Matrix"));
    {
        TraceRecorder trace;
        system->Reinit();
        bool logged = false;
        for (const auto& line : trace.lines)
            logged = logged || line.second == QStringLiteral("TTalkbackSystem::Reinit : TBD = Matrix");
        EXPECT_TRUE(logged);
    }
    EXPECT_EQ(first->GetSourceProvider()->GetAddress(), kept);
    EXPECT_EQ(first->GetProviderCount(), 1u);
    // Without a device the members give everything up.
    ASSERT_EQ(system->SetPropUInt32(QStringLiteral("MatrixDeviceID"), 0), 1);
    EXPECT_EQ(first->GetProviderCount(), 0u);
    EXPECT_EQ(first->GetLogicProviderCount(false), 0u);
    // The base goes back to 0, so the member no longer claims an address on the device it has
    // left.
    EXPECT_EQ(first->GetSourceProvider()->GetBase(), 0u);
}

// Six members don't fit a device for four, so the system must ask before it changes anything.
// Refusing leaves device and members as they were; accepting switches the device and deletes from
// the end.
TEST_F(TalkbackTest, ASmallerDeviceAsksBeforeItDeletesTheLastMembers)
{
    AddMembers(6);
    {
        // The first device has room for six members, so choosing it must raise no question. The
        // scope ends this recorder before the scripted ones below are made.
        TShownMessages none;
        ASSERT_EQ(system->SetPropUInt32(QStringLiteral("MatrixDeviceID"), device->GetID()), 1);
        ASSERT_TRUE(none.shown.empty());
    }
    TSizedDevice* small = SizedDevice(12, 4);
    // Answer 7 refuses and 6 accepts. The refusal has to come first, as it leaves the six members
    // that the second case needs for being asked again.
    struct Case
    {
        int answer;
        quint32 members;
        IBaseDevice* matrixDevice;
    } const cases[] = {{7, 6, device}, {6, 4, small}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TShownMessages messages({c.answer});
        // The return value is left unchecked, since one of the two cases is a refusal; the device
        // and the member count below tell the outcome.
        system->SetPropUInt32(QStringLiteral("MatrixDeviceID"), small->GetID());
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].Id, TTalkbackSystem::MsgReduceMembers);
        EXPECT_EQ(system->GetMatrixDevice(), c.matrixDevice);
        ASSERT_EQ(matrix->GetMemberCount(), c.members);
        EXPECT_EQ(Table().size(), c.members);
        // The last member has the ID that equals the count, so on acceptance 5 and 6 were deleted
        // and 1 to 4 are left.
        EXPECT_EQ(matrix->GetMember(c.members - 1)->GetID(), c.members);
        // Refused or not, the members stay bound to the matrix device.
        for (quint32 i = 0; i < c.members; ++i) {
            TTalkbackMember* member = matrix->GetMember(i);
            ASSERT_EQ(member->GetProviderCount(), 1u) << i;
            // After acceptance the providers must have moved to the new device; after the refusal
            // they must still be on the old one.
            EXPECT_EQ(member->GetProvider(0)->GetDevice(), c.matrixDevice) << i;
            EXPECT_NE(member->GetSourceProvider()->GetBase(), 0u) << i;
        }
    }
    // The second case has switched to the small device, whose constant now sets the limit.
    EXPECT_EQ(system->GetMaxTalkbackSize(), 4u);
}

// Every member needs two addresses on the matrix device. When they can't be had, the choice is
// dropped with a message and the members are kept.
TEST_F(TalkbackTest, ADeviceWithoutRoomForTheAddressesIsRefused)
{
    AddMembers(2);
    auto* domain = dynamic_cast<IAllocProvider*>(device->AsKRO());
    ASSERT_NE(domain, nullptr);
    // Has to stand before the device is chosen and stays until the end of the test, so the device
    // has no free address during the attempt.
    TAllAddresses full(domain);
    TShownMessages messages;
    system->SetPropUInt32(QStringLiteral("MatrixDeviceID"), device->GetID());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].Id, TTalkbackSystem::MsgNoLogicAddresses);
    // No device was chosen before, so after the refusal there is still none.
    EXPECT_EQ(system->GetMatrixDevice(), nullptr);
    EXPECT_EQ(matrix->GetMemberCount(), 2u);
}

TEST_F(TalkbackTest, TheSizeLimitComesFromTheMatrixDevice)
{
    // Without a device the database's value holds.
    EXPECT_EQ(system->GetMaxTalkbackSize(),
              quint32(db->GetConstByName(QStringLiteral("RESOURCE.MAX_TALKBACK_SIZE")).Value));
    // The matrix has no members here, so the change of the limit raises no question about deleting
    // some.
    TSizedDevice* sized = SizedDevice(14, 12);
    ASSERT_EQ(system->SetPropUInt32(QStringLiteral("MatrixDeviceID"), sized->GetID()), 1);
    EXPECT_EQ(system->GetMaxTalkbackSize(), 12u);
}

// Members are matched by their ID. A missing one is added under its own ID, an equal one is passed
// over, and a different one is reported while the existing data stays.
TEST_F(TalkbackTest, ImportAddsMissingMembersAndReportsDifferentOnes)
{
    AddMembers(2);
    matrix->GetMember(0)->GetLabelValue()->SetText(QStringLiteral("Studio A"));
    matrix->GetMember(1)->GetLabelValue()->SetText(QStringLiteral("Studio B"));
    TKRProject other(nullptr, 2, nullptr);
    auto* theirs = dynamic_cast<TTalkbackSystem*>(other.GetGlobalData()->GetTalkbackSystem());
    ASSERT_NE(theirs, nullptr);
    struct Member
    {
        // The three members stand for the three outcomes: 1 is equal, 2 has another label, and 5
        // doesn't exist here yet.
        quint32 id;
        const char* label;
        quint32 source;
    } const imported[] = {{1, "Studio A", 0}, {2, "Studio C", 0}, {5, "Booth", 0x09000011}};
    for (const Member& m : imported) {
        // AddMember with an argument takes that ID, whereas the call without one picks a free
        // number.
        TTalkbackMember* member = theirs->GetTalkbackMatrix()->AddMember(m.id);
        ASSERT_NE(member, nullptr);
        member->GetLabelValue()->SetText(QLatin1String(m.label));
        member->GetSource().SetValue(m.source);
    }
    QString report;
    system->ImportMatrix(theirs, report);
    // The report names the member by its existing label, not by the imported "Studio C". Each
    // entry ends in a line break, so several can follow one another.
    EXPECT_EQ(report, QStringLiteral("Talkback Member \"Studio B\": Existent and imported data don't match.\n"));
    ASSERT_EQ(matrix->GetMemberCount(), 3u);
    // The new member keeps ID 5 although it is the third in the list.
    TTalkbackMember* added = matrix->FindMember(5);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetLabelValue()->GetText(), QStringLiteral("Booth"));
    EXPECT_EQ(added->GetSource().GetValue(), 0x09000011u);
    // The import has to grow the table along with the members, or the new member would have no
    // row.
    EXPECT_EQ(Table().size(), 3u);
    // The member that was reported keeps its own label.
    EXPECT_EQ(matrix->GetMember(1)->GetLabelValue()->GetText(), QStringLiteral("Studio B"));

    // An equal import writes nothing.
    QString again;
    // This system holds just member 1. Members 2 and 5, which it lacks, must not be deleted, so
    // the count stays at three.
    TKRProject same(nullptr, 2, nullptr);
    auto* equal = dynamic_cast<TTalkbackSystem*>(same.GetGlobalData()->GetTalkbackSystem());
    TTalkbackMember* one = equal->GetTalkbackMatrix()->AddMember(1);
    one->GetLabelValue()->SetText(QStringLiteral("Studio A"));
    system->ImportMatrix(equal, again);
    EXPECT_TRUE(again.isEmpty());
    EXPECT_EQ(matrix->GetMemberCount(), 3u);
}

TEST_F(TalkbackTest, KeyColoursAreOneBytePerState)
{
    EXPECT_EQ(system->GetKeyColorCount(), 5u);
    EXPECT_EQ(system->GetPropObject(QStringLiteral("Colors")),
              static_cast<IQuorClass*>(system->GetKeyColors()->AsClass()));
    // The seed's defaults: red, flashing red for incoming and lock.
    const quint8 defaults[] = {0x02, 0x82, 0x02, 0x00, 0x82};
    // The bit 0x80 makes the colour flash: 0x82 is the flashing form of 0x02.
    for (quint32 state = 0; state < 5; ++state)
        EXPECT_EQ(system->GetKeyColor(state), defaults[state]) << state;
    // The byte is replaced as a whole. Going from 0x85 to 0x07 must therefore also take the
    // flashing bit away.
    system->SetKeyColor(3, 0x85);
    EXPECT_EQ(system->GetKeyColor(3), 0x85);
    system->SetKeyColor(3, 0x07);
    EXPECT_EQ(system->GetKeyColor(3), 0x07);
    // 5 is one past the last state: the write is ignored, reading gives 0, and the neighbour at 4
    // keeps its default.
    system->SetKeyColor(5, 0x81);
    EXPECT_EQ(system->GetKeyColor(5), 0u);
    EXPECT_EQ(system->GetKeyColor(4), 0x82);
}

// The sibling IDs of the colour references that hold the key colours, state by state.
std::vector<quint32> ColorRefIDs(TTalkbackSystem* system)
{
    std::vector<quint32> ids;
    auto* colors = system->GetKeyColors()->AsPropertyManager();
    // The names are in the order of the state numbers that GetKeyColor takes, so position 3 is
    // "Off".
    for (const char* state : {"Talk", "Incoming", "Busy", "Off", "Lock"}) {
        IQuorClass* object = colors->GetPropObject(QString::fromLatin1(state));
        auto* block = dynamic_cast<IBlockObject*>(object);
        // A missing or foreign object gets a number of its own instead of being left out, which
        // keeps the positions in step with the states.
        ids.push_back(block ? block->GetID() : 0xFFFFFFFFu);
    }
    return ids;
}

// The system is given values that differ from the defaults and is then written and read once per
// form, each time into a new project, so no form can profit from what another one left.
TEST_F(TalkbackTest, ASystemReadsBackInEveryForm)
{
    AddMembers(3);
    ASSERT_EQ(system->SetPropUInt32(QStringLiteral("MatrixDeviceID"), device->GetID()), 1);
    // Setting the label through the property fills the LCD label as well. The LCD text is then
    // changed on its own, so that the two can be told apart after reading.
    matrix->GetMember(1)->SetPropText(QStringLiteral("Label"), QStringLiteral("Studio 2"));
    EXPECT_EQ(matrix->GetMember(1)->GetLCDLabel().GetText(), QStringLiteral("Studio 2"));
    matrix->GetMember(1)->GetLCDLabel().SetText(QStringLiteral("Studio 2 LCD text"));
    // Leaves the IDs 2 and 3 at the indexes 0 and 1, so a reader that counted members instead of
    // reading their IDs would fail. The table is 2 by 2 from here on.
    matrix->GetMembers()->Delete(matrix->GetMember(0)->AsBO());
    SetEntry(0, 1, 0x81);
    SetEntry(1, 0, 0x43);
    ASSERT_EQ(system->SetPropUInt8(QStringLiteral("LimiterOn"), 1), 1);
    ASSERT_EQ(system->SetPropInt32(QStringLiteral("Threshold"), -12), 1);
    system->SetKeyColor(0, 0x84);
    // Taken once before the loop: the address must come back from the stream unchanged and not be
    // allocated anew.
    const quint16 address = matrix->GetMember(0)->GetSourceProvider()->GetAddress();
    ASSERT_NE(address, 0u);
    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        TQuorMemoryStream stream(1 << 18);
        {
            // The same form makes both filters, so each form reads what it wrote itself.
            auto writer = c.make(&stream);
            ASSERT_LT(writer->Write(u"TBS", system), iosError);
        }
        stream.seek(0);
        TKRProject other(nullptr, 2, nullptr);
        TTalkbackSystem* back = SystemWithDevice(other);
        ASSERT_NE(back, nullptr);
        {
            auto reader = c.make(&stream);
            ASSERT_LT(reader->Read(u"TBS", back), iosError);
        }
        EXPECT_EQ(back->GetPropUInt32(QStringLiteral("MatrixDeviceID")), device->GetID());
        EXPECT_EQ(back->GetPropUInt8(QStringLiteral("LimiterOn")), 1);
        EXPECT_EQ(back->GetPropInt32(QStringLiteral("Threshold")), -12);
        // This value and the release were not set above, so they show that untouched defaults also
        // survive the stream.
        EXPECT_EQ(back->GetPropUInt8(QStringLiteral("IncomingIndicationTimeout")), 10);
        EXPECT_EQ(back->GetPropInt32(QStringLiteral("Release")), 3);
        EXPECT_EQ(back->GetKeyColor(0), 0x84);
        EXPECT_EQ(back->GetKeyColor(1), 0x82);
        // The colour references are streamed without a block header, so without their IDs.
        EXPECT_EQ(ColorRefIDs(back), ColorRefIDs(system));
        // Two lists of zeros would be equal as well, so this makes sure that the IDs compared
        // above were given at all.
        EXPECT_NE(ColorRefIDs(back).front(), 0u);
        TTalkbackMatrix* read = back->GetTalkbackMatrix();
        ASSERT_EQ(read->GetMemberCount(), 2u);
        EXPECT_EQ(read->GetMember(0)->GetID(), 2u);
        EXPECT_EQ(read->GetMember(1)->GetID(), 3u);
        // The item ID provider has to follow the ID that was read, not the one the member was
        // created with.
        EXPECT_EQ(read->GetMember(0)->GetItemIDProvider()->GetID(), 2u);
        EXPECT_EQ(read->GetMember(0)->GetLabelValue()->GetText(), QStringLiteral("Studio 2"));
        EXPECT_EQ(read->GetMember(0)->GetLCDLabel().GetText(), QStringLiteral("Studio 2 LCD text"));
        EXPECT_EQ(read->GetMember(0)->GetSourceProvider()->GetBase(), address);
        EXPECT_EQ(read->GetMember(0)->GetProviderCount(), 1u);
        const std::vector<std::vector<quint8>> table{{0x00, 0x81}, {0x43, 0x00}};
        EXPECT_EQ(Table(read), table);
    }
}

// In data before 0x08000800 a provider with number 0 is given number 1 after loading, and the
// history tells how many were looked at and how many changed. Newer data keeps the 0.
TEST_F(TalkbackTest, OldDataNumberAMembersOnlyProviderOne)
{
    AddMembers(3);
    ASSERT_EQ(system->SetPropUInt32(QStringLiteral("MatrixDeviceID"), device->GetID()), 1);
    // Members 1 and 3 carry the old provider number.
    for (quint32 i : {0u, 2u})
        matrix->GetMember(i)->GetProvider(0)->AsBO()->SetID(0, sidQuiet);
    struct Case
    {
        quint32 version;
        const char* message;
        // The number expected for the providers of members 1 and 3. Member 2 has number 1 from the
        // start and must keep it in each case.
        quint32 first;
    } const cases[] = {
        {0x08000700, "Applied fix for #3257 (3 objects, 2 fixed)", 1},
        {0x08000740, "Applied fix for #3257 (3 objects, 2 fixed)", 1}, // bit 0x40 does not count
        {0x08000800, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        TKRProject other(nullptr, 2, nullptr);
        // A new project may already have history entries, so the case without a repair compares
        // with this text and not with an empty one.
        const QString before = LastHistoryMessage(other);
        TTalkbackSystem* back = ReadBackAsOf(c.version, other);
        ASSERT_NE(back, nullptr);
        TTalkbackMatrix* read = back->GetTalkbackMatrix();
        ASSERT_EQ(read->GetMemberCount(), 3u);
        // By member this gives 1, 1, 1 for the old versions and 0, 1, 0 for the new one, which
        // fits the 2 fixed of 3 objects in the message.
        const quint32 expected[] = {c.first, 1, c.first};
        for (quint32 i = 0; i < 3; ++i) {
            ASSERT_EQ(read->GetMember(i)->GetProviderCount(), 1u);
            EXPECT_EQ(read->GetMember(i)->GetProvider(0)->AsBO()->GetID(), expected[i]) << i;
        }
        EXPECT_EQ(LastHistoryMessage(other), c.message ? QLatin1String(c.message) : before);
    }
}

// The version alone would call for the repair, but with no provider to look at, the history must
// get no entry about 0 objects.
TEST_F(TalkbackTest, OldDataWithoutMembersLogsNoFix)
{
    TKRProject other(nullptr, 2, nullptr);
    const QString before = LastHistoryMessage(other);
    ASSERT_NE(ReadBackAsOf(0x08000700, other), nullptr);
    EXPECT_EQ(LastHistoryMessage(other), before);
}

// The child tags of an element, without its block information.
QStringList Tags(const QDomElement& element)
{
    // The order of the tags is kept, because the tests check the order as well as the names.
    QStringList list;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.tagName() != QStringLiteral("BlockInfo"))
            list << e.tagName();
    return list;
}

// The names and their order are part of the stored data, so a change that breaks this test also
// changes how existing files are read. Tags are joined into one string, so a missing, added or
// moved one fails and the message shows the whole order.
TEST_F(TalkbackTest, TheStoredLayoutNamesEveryValueInItsOrder)
{
    AddMembers(1);
    ASSERT_EQ(system->SetPropUInt32(QStringLiteral("MatrixDeviceID"), device->GetID()), 1);
    EXPECT_EQ(QString::fromUtf16(system->GetElemName()), QStringLiteral("TBS"));
    EXPECT_EQ(QString::fromUtf16(matrix->GetElemName()), QStringLiteral("TB_MATRIX"));
    // In the member vector an element is named after its class, as every vector element is.
    TTalkbackMember loose(nullptr);
    // The member is made without a parent on purpose, to see the name that it has by itself.
    EXPECT_EQ(QString::fromUtf16(loose.GetElemName()), QStringLiteral("TBMEMBER"));
    EXPECT_EQ(system->GetID(), TTalkbackSystem::SystemID);
    EXPECT_EQ(matrix->GetID(), TTalkbackSystem::MatrixID);
    EXPECT_EQ(system->GetKeyColors()->AsBO()->GetID(), TTalkbackSystem::KeyColorsID);
    TQuorMemoryStream stream(1 << 16);
    {
        // Without the stream header the text is written as plain XML that QDomDocument can parse.
        TXMLFilter writer(&stream, bffNoStreamHeader, nullptr);
        ASSERT_LT(writer.Write(u"TBS", system), iosError);
    }
    const QByteArray bytes = stream.ToByteArray();
    QDomDocument document;
    // The stream holds UTF-16, so the number of characters is half the number of bytes.
    ASSERT_TRUE(bool(document.setContent(
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2))));
    // When no such element exists, item(0) gives a null node, which the assertion below catches.
    const QDomElement root = document.elementsByTagName(QStringLiteral("TBS")).item(0).toElement();
    ASSERT_FALSE(root.isNull());
    EXPECT_EQ(Tags(root).join(u','), QStringLiteral("Values,KeyColors,Matrix"));
    EXPECT_EQ(Tags(root.firstChildElement(QStringLiteral("Values"))).join(u','),
              QStringLiteral("MatrixDeviceID,LimiterOn,IncomingIndicationTimeout,Threshold,Release"));
    const QDomElement colors = root.firstChildElement(QStringLiteral("KeyColors"));
    EXPECT_EQ(Tags(colors.firstChildElement(QStringLiteral("PROPGROUP1"))).join(u','),
              QStringLiteral("Talk,Incoming,Busy,Off,Lock"));
    const QDomElement matrixElement = root.firstChildElement(QStringLiteral("Matrix"));
    EXPECT_EQ(Tags(matrixElement).join(u','), QStringLiteral("Members,Entries"));
    // One row element stands for the one member.
    EXPECT_EQ(Tags(matrixElement.firstChildElement(QStringLiteral("Entries"))).join(u','), QStringLiteral("Row"));
    const QDomElement member = matrixElement.firstChildElement(QStringLiteral("Members")).firstChildElement(
        QStringLiteral("Member"));
    EXPECT_EQ(Tags(member).join(u','), QStringLiteral("Values,APIDs"));
    EXPECT_EQ(Tags(member.firstChildElement(QStringLiteral("Values"))).join(u','),
              QStringLiteral("Source,Label,LabelLCD,DestLogicProviderID,SrcLogicProviderID,RedLightLogic"));
}

// Written by hand after the layout above, not by the writer: a system on device 9 with the
// limiter on, a threshold of -6 dB, a release of 8 dB/s, an incoming time-out of 20 s, blinking
// talk keys, and members 4 and 7 with one connection (7 to 4) that has priority.
constexpr char16_t HandMadeSystem[] = uR"(<?xml version="1.0" encoding="UTF-16"?>
<QUOR>
  <TBS>
    <BlockInfo><ID>0x00000003</ID><BlockOption>0x00000000</BlockOption></BlockInfo>
    <Values>
      <BlockInfo><ID>0x00000001</ID><BlockOption>0x00000000</BlockOption></BlockInfo>
      <MatrixDeviceID>0x00000009</MatrixDeviceID>
      <LimiterOn>0x01</LimiterOn>
      <IncomingIndicationTimeout>0x14</IncomingIndicationTimeout>
      <Threshold>0xfa</Threshold>
      <Release>0x08</Release>
    </Values>
    <KeyColors>
      <BlockInfo><ID>0x00000002</ID><BlockOption>0x00000000</BlockOption></BlockInfo>
      <PROPGROUP1>
        <BlockInfo><ID>0x00000001</ID><BlockOption>0x00000000</BlockOption></BlockInfo>
        <Talk>0x82</Talk>
        <Incoming>0x02</Incoming>
        <Busy>0x00</Busy>
        <Off>0x00</Off>
        <Lock>0x82</Lock>
      </PROPGROUP1>
    </KeyColors>
    <Matrix>
      <BlockInfo><ID>0x00000003</ID><BlockOption>0x00000000</BlockOption></BlockInfo>
      <Members>
        <BlockInfo><ID>0x00000002</ID><BlockOption>0x00000000</BlockOption></BlockInfo>
        <Member>
          <BlockInfo><ID>0x00000004</ID><BlockOption>0x00000000</BlockOption></BlockInfo>
          <Values>
            <BlockInfo><ID>0x00000001</ID><BlockOption>0x00000000</BlockOption></BlockInfo>
            <Source>0x00000000</Source>
            <Label>Studio 4</Label>
            <LabelLCD>Studio Four</LabelLCD>
            <DestLogicProviderID>0x0030</DestLogicProviderID>
            <SrcLogicProviderID>0x0031</SrcLogicProviderID>
            <RedLightLogic>0x00000000</RedLightLogic>
          </Values>
        </Member>
        <Member>
          <BlockInfo><ID>0x00000007</ID><BlockOption>0x00000000</BlockOption></BlockInfo>
          <Values>
            <BlockInfo><ID>0x00000001</ID><BlockOption>0x00000000</BlockOption></BlockInfo>
            <Source>0x00000000</Source>
            <Label>Booth</Label>
            <LabelLCD>Booth</LabelLCD>
            <DestLogicProviderID>0x0032</DestLogicProviderID>
            <SrcLogicProviderID>0x0033</SrcLogicProviderID>
            <RedLightLogic>0x00000000</RedLightLogic>
          </Values>
        </Member>
      </Members>
      <Entries>
        <BlockInfo><ID>0x00000003</ID><BlockOption>0x00000000</BlockOption></BlockInfo>
        <Row>
          <BlockInfo><ID>0x00000000</ID><BlockOption>0x00000000</BlockOption></BlockInfo>
          <BVVector>0x00</BVVector>
          <BVVector>0x00</BVVector>
        </Row>
        <Row>
          <BlockInfo><ID>0x00000000</ID><BlockOption>0x00000000</BlockOption></BlockInfo>
          <BVVector>0x81</BVVector>
          <BVVector>0x00</BVVector>
        </Row>
      </Entries>
    </Matrix>
  </TBS>
</QUOR>
)";

// Reads into the system of the fixture, whose project already has device 9. As the text doesn't
// come from the writer, a mistake made alike in writing and reading would show here.
TEST_F(TalkbackTest, AHandMadeXMLSystemIsRead)
{
    const QString text = QString::fromUtf16(HandMadeSystem);
    TQuorMemoryStream stream(1 << 16);
    // Mark and text are both written in the byte order of the machine, so the reader finds a mark
    // that fits the text.
    const char16_t bom = 0xFEFF;
    stream.write(reinterpret_cast<const char*>(&bom), 2);
    // Two bytes per UTF-16 unit; the terminating zero is not written.
    stream.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    stream.seek(0);
    {
        TXMLFilter reader(&stream, bffNoStreamHeader, nullptr);
        ASSERT_LT(reader.Read(u"TBS", system), iosError);
    }
    EXPECT_EQ(system->GetMatrixDevice(), static_cast<IBaseDevice*>(device));
    EXPECT_EQ(system->GetPropUInt8(QStringLiteral("LimiterOn")), 1);
    EXPECT_EQ(system->GetPropUInt8(QStringLiteral("IncomingIndicationTimeout")), 20);
    // The stored byte 0xfa is signed: 250 - 256 = -6.
    EXPECT_EQ(system->GetPropInt32(QStringLiteral("Threshold")), -6);
    EXPECT_EQ(system->GetPropInt32(QStringLiteral("Release")), 8);
    const quint8 colors[] = {0x82, 0x02, 0x00, 0x00, 0x82};
    for (quint32 state = 0; state < 5; ++state)
        EXPECT_EQ(system->GetKeyColor(state), colors[state]) << state;
    ASSERT_EQ(matrix->GetMemberCount(), 2u);
    EXPECT_EQ(matrix->GetMember(0)->GetID(), 4u);
    EXPECT_EQ(matrix->GetMember(1)->GetID(), 7u);
    EXPECT_EQ(matrix->GetMember(1)->GetItemIDProvider()->GetID(), 7u);
    EXPECT_EQ(matrix->GetMember(0)->GetLabelValue()->GetText(), QStringLiteral("Studio 4"));
    EXPECT_EQ(matrix->GetMember(0)->GetLCDLabel().GetText(), QStringLiteral("Studio Four"));
    // The stored address must be taken over as it is. Members 4 and 7 have the addresses 0x30 to
    // 0x33 between them, so any mix-up gives a different number.
    EXPECT_EQ(matrix->GetMember(1)->GetSourceProvider()->GetBase(), 0x33u);
    EXPECT_EQ(matrix->GetMember(0)->GetDestProvider()->GetBase(), 0x30u);
    // Rows are sources and columns destinations, both by index: row 1 is member 7 and column 0 is
    // member 4.
    EXPECT_EQ(matrix->GetEntry(1, 0), 0x81u);
    EXPECT_EQ(matrix->GetEntry(0, 1), 0x00u);
}

// ---- data of older versions, written by hand ------------------------------------------------

// A project stream of the talkback system alone, written by hand from the block layout (each
// block: 1-byte ID, 1-byte options, 2-byte content size, big-endian; values without names):
// stream header "TBS", the file version, write time 0, lowest software 7.0.0.0 and lowest
// firmware 0; the system block (ID 3) with
//   "Values" (ID 1): MatrixDeviceID 9 in the width of the data version, LimiterOn 1,
//     IncomingIndicationTimeout 20, Threshold -6, Release 8;
//   "&KeyColors" (ID 2): its property group (ID 1), one colour byte per state: talk 0x84
//     (flashing 4), incoming 0x03, busy 0x05, off 0x00, lock 0x86;
//   "&Matrix" (ID 3): "&Members" (ID 2) with members 4 and 7, each a block under its ID with
//     "Values" (ID 1): Source (4 bytes, none), Label (16 characters, zero-padded), LabelLCD
//     (18 characters), DestLogicProviderID and SrcLogicProviderID (2 bytes each), RedLightLogic
//     (4 bytes, none), then "&APIDs" (ID 128) with one audio provider: its "Values" (ID 1) hold
//     DataAddr (device 9 in bits 24-31) and DataInfo (kind 17 in bits 16-23, one channel);
//     member 4's provider has the old number 0, member 7's the number 1;
//   "&Entries" (ID 3): one row block (ID 0) per member: 4 talks to nobody, 7 talks to 4 with
//     priority (0x81).
QByteArray HandMadeOldSystem(quint32 fileVersion, const char* rootHeader, const char* valuesHeader,
                             const char* deviceID)
{
    // The version goes in as eight hex digits. Without the padding 0x07500000 would lose its
    // leading zero and shift all bytes behind it.
    const QByteArray version = QByteArray::number(fileVersion, 16).rightJustified(8, '0');
    // The sizes must add up, each block counting 4 bytes of header plus its content. With a
    // one-byte device ID the values take 4 + 5, the colours 4 + 9 and the matrix 4 + 168, together
    // 194 = 0xc2 for the system block. A two-byte ID adds one to the values and to the system
    // block, giving 6 and 0xc3. That is why the caller passes both headers along with the ID.
    return Hex("54425300") + Hex(version.constData()) + Hex("00000000 07000000 00000000") + Hex(rootHeader) +
           Hex(valuesHeader) + Hex(deviceID) + Hex("01 14 fa 08") +
           Hex("02 00 0009  01 00 0005  84 03 05 00 86") +
           Hex("03 00 00a8"
               "  02 00 0094"
               "    04 00 0046"
               "      01 00 002e  00000000"
               "        53747564696f 00000000000000000000"
               "        53747564696f204c4344 0000000000000000"
               "        0020 0021 00000000"
               "      80 00 0010  00 00 000c  01 00 0008  09000000 00110001"
               "    07 00 0046"
               "      01 00 002e  00000000"
               "        426f6f7468 0000000000000000000000"
               "        426f6f7468 00000000000000000000000000"
               "        0022 0023 00000000"
               "      80 00 0010  01 00 000c  01 00 0008  09000000 00110001"
               "  03 00 000c  00 00 0002  00 00  00 00 0002  81 00");
}

// Shows two separate limits: the width of the device ID changes at 0x07630000, the provider repair
// ends at 0x08000800. The middle case therefore has the narrow ID and still gets the repair.
TEST_F(TalkbackTest, HandMadeOldDataReadsItsDeviceWidthAndRepairsProviders)
{
    // Before 8.0.0.0 (7.99.0.0 in the stored number) the device ID took two bytes.
    const struct
    {
        quint32 version;
        // Root, values and device belong together: the two headers hold sizes that depend on the
        // width of the ID. A wrong match would make the reader take the limiter byte for part of
        // the ID, or the reverse.
        const char* root;
        const char* values;
        const char* device;
        quint32 firstProvider;
        const char* message;
    } cases[] = {
        {0x07500000, "03 00 00c3", "01 00 0006", "0009", 1, "Applied fix for #3257 (2 objects, 1 fixed)"},
        {0x07630000, "03 00 00c2", "01 00 0005", "09", 1, "Applied fix for #3257 (2 objects, 1 fixed)"},
        {0x08000800, "03 00 00c2", "01 00 0005", "09", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const QByteArray bytes = HandMadeOldSystem(c.version, c.root, c.values, c.device);
        TQuorMemoryStream stream(1 << 12);
        stream.write(bytes);
        stream.seek(0);
        TKRProject other(nullptr, 2, nullptr);
        // Taken before reading, so that the case without a repair can show that no entry was
        // added.
        const QString before = LastHistoryMessage(other);
        TTalkbackSystem* back = SystemWithDevice(other);
        ASSERT_NE(back, nullptr);
        const TOldDataVersions versions = OldDataVersions(c.version);
        {
            TBinaryFilter reader(&stream, 0, &versions.reading);
            ASSERT_LT(reader.Read(u"TBS", back), iosError);
        }
        // Must come before the checks, as the provider numbers and the history message are
        // compared in their state after loading.
        other.RunAfterLoadProcs();
        EXPECT_EQ(back->GetPropUInt32(QStringLiteral("MatrixDeviceID")), 9u);
        EXPECT_EQ(back->GetPropUInt8(QStringLiteral("LimiterOn")), 1);
        EXPECT_EQ(back->GetPropUInt8(QStringLiteral("IncomingIndicationTimeout")), 20);
        EXPECT_EQ(back->GetPropInt32(QStringLiteral("Threshold")), -6);
        EXPECT_EQ(back->GetPropInt32(QStringLiteral("Release")), 8);
        const quint8 colors[] = {0x84, 0x03, 0x05, 0x00, 0x86};
        // The five colours differ from the defaults, so values that were not read would be
        // noticed.
        for (quint32 state = 0; state < 5; ++state)
            EXPECT_EQ(back->GetKeyColor(state), colors[state]) << state;
        TTalkbackMatrix* read = back->GetTalkbackMatrix();
        ASSERT_EQ(read->GetMemberCount(), 2u);
        const struct
        {
            quint32 id;
            const char* label;
            // Member 4 has an LCD text that differs from its label, which shows that the two
            // fields of 16 and 18 characters are read at the right places.
            const char* lcd;
            quint32 dest;
            quint32 source;
        } members[] = {{4, "Studio", "Studio LCD", 0x20, 0x21}, {7, "Booth", "Booth", 0x22, 0x23}};
        for (quint32 i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            TTalkbackMember* member = read->GetMember(i);
            EXPECT_EQ(member->GetID(), members[i].id);
            EXPECT_EQ(member->GetItemIDProvider()->GetID(), members[i].id);
            EXPECT_EQ(member->GetLabelValue()->GetText(), QLatin1String(members[i].label));
            EXPECT_EQ(member->GetLCDLabel().GetText(), QLatin1String(members[i].lcd));
            EXPECT_EQ(member->GetPropUInt32(QStringLiteral("DestLogicProviderID")), members[i].dest);
            EXPECT_EQ(member->GetPropUInt32(QStringLiteral("SrcLogicProviderID")), members[i].source);
            ASSERT_EQ(member->GetProviderCount(), 1u);
            // Member 4 has the provider with the old number 0, which becomes 1 in the first two
            // cases and stays 0 in the last. Member 7 has number 1 throughout and is counted as an
            // object but not as fixed.
            EXPECT_EQ(member->GetProvider(0)->AsBO()->GetID(), i == 0 ? c.firstProvider : 1u);
        }
        // Just member 7 talks to member 4, so the one byte stands in the second row and first
        // column.
        const std::vector<std::vector<quint8>> table{{0x00, 0x00}, {0x81, 0x00}};
        EXPECT_EQ(Table(read), table);
        EXPECT_EQ(LastHistoryMessage(other), c.message ? QLatin1String(c.message) : before);
    }
}

} // namespace

