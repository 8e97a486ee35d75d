// The after-load procedures run in key order with their history texts, and
// the project moves to a newer hardware database.
#include "FakeHWDB.h"
#include "../diagnostics/CapturedEngineLog.h"
#include "ProjectFixture.h"

#include "GlobalData.h"
#include "LocationName.h"

#include "BlockFilterBinary32.h"
#include "IItemIDProvider.h"
#include "ObjectIDSchema.h"
#include "QuorMemoryStream.h"
#include "StreamCRC.h"

#include <stdexcept>

using namespace krtest;

namespace {

using TOldEntry = Bo_ns::TIBString<quint32, 32>;

// What a test procedure gets as its data: where to note its run, and optionally a second run to
// register while the procedures are running. If "later" is set, "project" must be set too. The
// pointers are not owned, so runs and order must outlive the call of RunAfterLoadProcs.
struct TRun
{
    std::vector<int>* order;
    int id;
    TKRProject* project = nullptr;
    quint32 laterKey = 0;
    TRun* later = nullptr;
};

// Notes the run's number first and only then registers the later one, under that run's own key.
// Because the later run goes through Record as well, it shows up in the same order list if it is
// ever called.
void Record(void* data)
{
    auto* run = static_cast<TRun*>(data);
    run->order->push_back(run->id);
    if (run->later)
        run->project->AddAfterLoadProc(run->laterKey, {&Record, run->later});
}

// Needs no data, so it is registered with a null pointer.
void Fail(void*)
{
    throw std::runtime_error("procedure failed");
}

} // namespace

// Registration order decides only within one key. The procedure registered last has the lowest key
// and runs first, then the two under KeyLocationNames in the order they were added, then
// KeyHWDBVersion: 4, 2, 3, 1.
TEST_F(ProjectTest, ProceduresRunByKeyThenInRegistrationOrder)
{
    TKRProject project(nullptr, 2, nullptr);
    std::vector<int> order;
    TRun a{&order, 1}, b{&order, 2}, c{&order, 3}, d{&order, 4};
    project.AddAfterLoadProc(TKRProject::KeyHWDBVersion, {&Record, &a});
    project.AddAfterLoadProc(TKRProject::KeyLocationNames, {&Record, &b});
    project.AddAfterLoadProc(TKRProject::KeyLocationNames, {&Record, &c});
    project.AddAfterLoadProc(0x07000000, {&Record, &d});
    project.RunAfterLoadProcs();
    EXPECT_EQ(order, (std::vector<int>{4, 2, 3, 1}));
    EXPECT_TRUE(project.GetAfterLoadProcs().empty());
}

// Two procedures are equal when function and data match. The second call under key 5 is therefore
// dropped, while key 6 takes the same pair again, and it runs twice in all.
TEST_F(ProjectTest, OnceAddsAnEqualProcedureOnlyUnderAnotherKey)
{
    TKRProject project(nullptr, 2, nullptr);
    std::vector<int> order;
    TRun a{&order, 1};
    project.AddAfterLoadProcOnce(5, {&Record, &a});
    project.AddAfterLoadProcOnce(5, {&Record, &a});
    project.AddAfterLoadProcOnce(6, {&Record, &a});
    EXPECT_EQ(project.GetAfterLoadProcs().at(5).size(), 1u);
    EXPECT_EQ(project.GetAfterLoadProcs().at(6).size(), 1u);
    project.RunAfterLoadProcs();
    EXPECT_EQ(order, (std::vector<int>{1, 1}));
}

// Both first runs sit under key 10. One adds run 7 under key 20, which is still ahead and gets its
// turn. The other adds run 8 under key 5, which is already passed: it is never called, yet it is
// gone from the list afterwards.
TEST_F(ProjectTest, ProceduresAddedWhileRunningRunOnlyUnderHigherKeys)
{
    TKRProject project(nullptr, 2, nullptr);
    std::vector<int> order;
    TRun higher{&order, 7}, lower{&order, 8};
    TRun first{&order, 1, &project, 20, &higher};
    TRun second{&order, 2, &project, 5, &lower};
    project.AddAfterLoadProc(10, {&Record, &first});
    project.AddAfterLoadProc(10, {&Record, &second});
    project.RunAfterLoadProcs();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 7}));
    EXPECT_TRUE(project.GetAfterLoadProcs().empty());
}

TEST_F(ProjectTest, PendingMessageEndsInTheHistoryOnlyAfterASuccessfulRun)
{
    TKRProject project(nullptr, 2, nullptr);
    // A new project may already have history entries, so the test compares counts instead of
    // expecting an empty history.
    const quint32 items = project.GetHistoryVector().GetCount();
    project.RunAfterLoadProcs();
    EXPECT_EQ(project.GetHistoryVector().GetCount(), items);

    std::vector<int> order;
    TRun ok{&order, 1}, after{&order, 2};
    project.GetPendingMessage() = QStringLiteral("Repaired two keys");
    project.AddAfterLoadProc(1, {&Record, &ok});
    project.AddAfterLoadProc(2, {&Fail, nullptr});
    // Registered behind the failing procedure, once under the same key and once under a higher
    // one. Neither may run, so the number 2 must not appear in the order.
    project.AddAfterLoadProc(2, {&Record, &after});
    project.AddAfterLoadProc(3, {&Record, &after});
    {
        CapturedEngineLog log(&CapturedEngineLog::ProcessEngine, 0x3FFFFF0F);
        // The exception is reported and still reaches the caller, so whoever runs the procedures
        // has to expect it.
        EXPECT_THROW(project.RunAfterLoadProcs(), std::runtime_error);
        // The guard's report names the run and the call, and where it was raised.
        const QStringList reports = log.matching(QStringLiteral("An exception occured: "));
        ASSERT_EQ(reports.size(), 1) << log.dump();
        EXPECT_TRUE(reports[0].contains(QStringLiteral("\nFunction: TKRProject::RunAfterLoadProcs\n")));
        EXPECT_TRUE(reports[0].contains(QStringLiteral("\nCondition:Proc()\n")));
    }
    // The failed key keeps its whole list, and the keys after it stay.
    EXPECT_EQ(order, (std::vector<int>{1}));
    // Key 1 was finished and removed. Keys 2 and 3 remain, and key 2 still lists both the failed
    // procedure and the one behind it.
    EXPECT_EQ(project.GetAfterLoadProcs().size(), 2u);
    EXPECT_EQ(project.GetAfterLoadProcs().at(2).size(), 2u);
    EXPECT_EQ(project.GetHistoryVector().GetCount(), items);

    project.GetPendingMessage() = QStringLiteral("Repaired two keys");
    // A second project without procedures shows the successful case: an empty run is enough to
    // move the message into the history.
    TKRProject clean(nullptr, 2, nullptr);
    clean.GetPendingMessage() = QStringLiteral("Repaired two keys");
    clean.RunAfterLoadProcs();
    EXPECT_EQ(HiddenMessages(clean), QStringList{QStringLiteral("Repaired two keys")});
}

TEST_F(ProjectTest, OldLocationNamesBecomeLocationObjects)
{
    // Each old entry carries its own number: the project's data refers to the place by it, so the
    // number goes over to the new object, whatever the entry's position.
    const struct
    {
        quint32 number;
        const char* label;
    } entries[] = {{4, "Studio 1"}, {2, "Studio 2"}, {9, "Rack room"}};
    TKRProject project(nullptr, 2, nullptr);
    // Held by reference, so the size checked at the end is that of the project's own list after
    // the conversion.
    auto& old = project.GetOldLocationNames();
    for (const auto& entry : entries)
        old.Insert(BO_END_POS, TOldEntry(entry.number, QString::fromLatin1(entry.label)));
    // A lambda without captures converts to a plain function pointer. The project therefore
    // travels as the data pointer and is cast back inside.
    project.AddAfterLoadProc(TKRProject::KeyLocationNames,
                             {[](void* p) { static_cast<TKRProject*>(p)->ConvertLocationNames(); }, &project});
    project.RunAfterLoadProcs();
    ASSERT_EQ(project.GetLocationNames()->Size(), 3u);
    for (quint32 i = 0; i < 3; ++i) {
        SCOPED_TRACE(entries[i].label);
        auto* location = dynamic_cast<TLocationName*>(project.GetLocationNames()->GetByIndex(i));
        ASSERT_NE(location, nullptr);
        EXPECT_EQ(location->GetItemIDProvider()->GetID(), entries[i].number);
        EXPECT_EQ(location->GetItemIDProvider()->GetSchema()->SchemaKey, 95u);
        EXPECT_EQ(location->GetLabel(), QString::fromLatin1(entries[i].label));
        // The number is the object's sibling ID, by which the list numbers its default labels.
        EXPECT_EQ(location->GetDefaultLabel(), QStringLiteral("(LOC %1)").arg(entries[i].number));
    }
    EXPECT_EQ(old.Size(), 0u);
    EXPECT_EQ(HiddenMessages(project), QStringList{QStringLiteral("Converted 3 Location names")});
}

// Reading a file that has just been saved must not register a conversion, or current projects
// would be converted again after loading.
TEST_F(ProjectTest, CurrentFileRegistersNoConversion)
{
    TKRProject source(nullptr, 2, nullptr);
    const QByteArray bytes = Save(source);
    TKRProject copy(nullptr, 2, nullptr);
    ASSERT_LT(TKRProjectFile::Read(bytes, copy), iosError);
    // Only the global data's own step (its preview palette) is registered.
    for (const auto& [key, procs] : copy.GetAfterLoadProcs()) {
        EXPECT_EQ(key, TGlobalData::AfterLoadKey);
        // The data pointer is untyped, so it equals the registered one only if both were made from
        // the same static type. The cast to TGlobalData comes first for that reason; a pointer to
        // another base could hold a different address.
        for (const TAfterLoadProc& proc : procs)
            EXPECT_EQ(proc.Data, static_cast<void*>(dynamic_cast<TGlobalData*>(copy.GetGlobalData())));
    }
}

TEST_F(ProjectTest, NewerDatabaseUpdatesTheProject)
{
    TFakeHWDB db;
    // The version is set before the project is made, because a new project records the version of
    // the database it finds.
    db.version = 0x08010025; // 8.1.37
    TKRProject project(nullptr, 2, nullptr);
    TKRDataHWInfo* record = project.GetGlobalData()->GetHWInfoData();
    EXPECT_EQ(record->GetProjectHWInfoVersion(), 0x08010025u);

    // Raising the version after the project was made is what turns the database into a newer one.
    // The low part 0x28 is 40 in decimal, against 0x25, which is 37, as the history text below
    // spells out.
    db.version = 0x08010028; // 8.1.40
    db.changes = {QStringLiteral("Module A changed"), QStringLiteral("Module B removed")};
    project.AddAfterLoadProc(TKRProject::KeyHWDBVersion,
                             {[](void* p) { static_cast<TKRProject*>(p)->CheckHWDBVersion(); }, &project});
    project.RunAfterLoadProcs();

    EXPECT_EQ(record->GetProjectHWInfoVersion(), 0x08010028u);
    // The replaced version is kept in two places: as the declined version in the record, and as
    // the project's previous version until that is cleared.
    EXPECT_EQ(record->GetDeclinedHWInfoVersion(), 0x08010025u);
    EXPECT_EQ(project.GetPreviousHWDBVersion(), 0x08010025u);
    EXPECT_FALSE(project.IsHWDBUpdating());
    // The new version is selected exactly once during the update.
    EXPECT_EQ(db.selected, std::vector<quint32>{0x08010028u});
    // Each change text of the database becomes one result entry, in the same order.
    IBOBaseVector* results = project.GetExtraData()->GetResultInfos()->GetObjectVector();
    ASSERT_EQ(results->Size(), 2u);
    auto* first = dynamic_cast<IQuorResultInfo*>(results->GetByIndex(0));
    EXPECT_EQ(first->GetSeverity(), 4);
    EXPECT_EQ(first->GetMessage(nullptr), QStringLiteral("Module A changed"));
    EXPECT_EQ(HiddenMessages(project), QStringList{QStringLiteral("Updated Config HWDB from 8.1.37 to 8.1.40")});
    project.ClearPreviousHWDBVersion();
    EXPECT_EQ(project.GetPreviousHWDBVersion(), 0u);
}

// Three recorded versions for which the check must change nothing: neither the record, nor the
// previous version, nor the history. A recorded 0 means that no version is known, so there is
// nothing to update from.
TEST_F(ProjectTest, OlderOrUnrecordedDatabaseLeavesTheProject)
{
    TFakeHWDB db;
    for (quint32 recorded : {0u, 0x08010028u, 0x08010030u}) {
        SCOPED_TRACE(recorded);
        TKRProject project(nullptr, 2, nullptr);
        TKRDataHWInfo* record = project.GetGlobalData()->GetHWInfoData();
        // Overwrites the version that the new project has just recorded, to stand in for one that
        // came from a file.
        record->SetProjectHWInfoVersion(recorded);
        const quint32 items = project.GetHistoryVector().GetCount();
        project.CheckHWDBVersion();
        EXPECT_EQ(record->GetProjectHWInfoVersion(), recorded);
        EXPECT_EQ(project.GetPreviousHWDBVersion(), 0u);
        EXPECT_EQ(project.GetHistoryVector().GetCount(), items);
    }
}

namespace {

// Reads 32 bits with the most significant byte first. The cast to quint8 comes before the widening
// because char may be signed: a byte such as 0x98 would otherwise spread ones over the upper bits.
// The caller must make sure that four bytes exist at the offset.
quint32 Word(const QByteArray& b, qsizetype at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 | quint32(quint8(b[at + 2])) << 8 |
           quint32(quint8(b[at + 3]));
}

// Counterpart of Word, overwriting four existing bytes. The shifts are 24, 16, 8 and 0, so
// 0x07620000 is stored as 07 62 00 00.
void PutWord(QByteArray& b, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (24 - 8 * i));
}

} // namespace

TEST_F(ProjectTest, FileOlderThan799ConvertsItsLocationNames)
{
    // A file of version 7.98.0.0: written uncompressed with that version, then
    // given the compatibility text such files carry (an empty one, one length
    // byte before the UserNote) and a renewed CRC.
    TKRProject source(nullptr, 2, nullptr);
    // The names get the numbers 7, 8 and 9, so that "Rack room" is number 9 at index 2 and number
    // and position cannot be confused.
    quint32 number = 7;
    for (const char* name : {"Studio 1", "Studio 2", "Rack room"})
        source.GetOldLocationNames().Insert(BO_END_POS,
                                            TOldEntry(number++, QString::fromLatin1(name)));
    // A copy, so the version used by the other tests stays as it is.
    TBlockFilterVersion old = ProjectFileVersion();
    old.FileVersion = 0x07620000;
    old.LowestSoftwareVersion = 0x07040000;
    TQuorMemoryStream stream(4096);
    {
        // The file has to be uncompressed, because the steps below patch it at fixed offsets and
        // search it for a plain record.
        TBinaryFilter32 filter(&stream, quint16(TKRProjectFile::FilterFlags | bffNoCompression), &old);
        ASSERT_EQ(filter.Write(u"DVB", &source), iosOk);
    }
    QByteArray bytes(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
    ASSERT_EQ(Word(bytes, 4), 0x07620000u);
    // An old entry is its number, most significant byte first, then 32 UTF-16 code units, least
    // significant byte first, padded with zeros: 68 bytes, written here by hand.
    QByteArray record("\x00\x00\x00\x09", 4);
    for (char c : QByteArray("Rack room"))
        record.append(c).append('\0');
    // The number takes 4 bytes and the nine characters 18, so 46 zero bytes fill the record up to
    // 4 + 32 * 2 = 68.
    record.append(QByteArray(68 - record.size(), '\0'));
    ASSERT_EQ(record.size(), 68);
    EXPECT_TRUE(bytes.contains(record));
    PutWord(bytes, 24, 0); // stored as it is: uncompressed
    // The offset is 188: 32 bytes of file header, 12 of block head and 144 of data before the
    // UserNote. The inserted zero is the length byte of the empty text.
    bytes.insert(32 + 12 + 144, '\0');
    // The extra byte makes the content longer, so both stored lengths grow by one: the one in the
    // file header and the one in the head of the first block, at 32 + 8.
    PutWord(bytes, 28, Word(bytes, 28) + 1);
    PutWord(bytes, 40, Word(bytes, 40) + 1);
    QBuffer crcSource(&bytes);
    crcSource.open(QIODevice::ReadOnly);
    // Comes last because the sum covers all the bytes patched above. The final four bytes hold the
    // sum itself and are left out of it.
    PutWord(bytes, bytes.size() - 4, CalcStreamRangeCRC32(&crcSource, 0, bytes.size() - 4));

    TKRProject project(nullptr, 2, nullptr);
    ASSERT_LT(TKRProjectFile::Read(bytes, project), iosError);
    EXPECT_EQ(project.GetDataVersion(), 0x07620000u);
    ASSERT_EQ(project.GetAfterLoadProcs().size(), 1u);
    EXPECT_EQ(project.GetAfterLoadProcs().begin()->first, TKRProject::KeyLocationNames);
    // Reading only fills the old list and registers the conversion. The location objects appear
    // once the procedures are run.
    EXPECT_EQ(project.GetOldLocationNames().Size(), 3u);
    project.RunAfterLoadProcs();
    ASSERT_EQ(project.GetLocationNames()->Size(), 3u);
    auto* rackRoom = dynamic_cast<TLocationName*>(project.GetLocationNames()->GetByIndex(2));
    ASSERT_NE(rackRoom, nullptr);
    EXPECT_EQ(rackRoom->GetLabel(), QStringLiteral("Rack room"));
    EXPECT_EQ(rackRoom->GetItemIDProvider()->GetID(), 9u);
    EXPECT_EQ(project.GetOldLocationNames().Size(), 0u);
    EXPECT_TRUE(HiddenMessages(project).contains(QStringLiteral("Converted 3 Location names")));
}
