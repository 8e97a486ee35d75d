// The repair of a device's logic address space: ranges beyond the address limit move back in
// (mode 0) or all ranges are packed (mode 1) with their references, providers that claim an
// address twice are reported in a file beside the project (and given fresh ranges on request),
// and the after-load steps: the correction's result record and the clean-up of output routings
// that feed no output of a card.
#include "AudioIDFixture.h"
#include "LogicFixture.h"
#include "TraceLevel.h"
#include "TraceRecorder.h"

#include "Audio.h"
#include "AudioIDProvider.h"
#include "Consts.h"
#include "KRObjectVec.h"
#include "NetDevice.h"

#include "QuorResultInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace krtest;

namespace {

class TFileManager final : public IKRProjectManager
{
public:
    bool IsOpenInProgress() override { return false; }
    QString GetFileName() override { return fileName; }
    QString fileName;
};

class RepairTest : public LogicTest
{
protected:
    void SetUp() override
    {
        LogicTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        manager.fileName = folder.filePath(QStringLiteral("studio.dvb"));
        project = std::make_unique<TNoticeProject>(nullptr, 0, &manager);
        // The device's address space reads its size when the device is made.
        TConstants::SetValue(QStringLiteral("Default"), QStringLiteral("MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"), 110);
        device = AddDevice<TBaseDevice>(3);
        device->GetLabelValue()->SetText(QStringLiteral("Studio 1/A"));
    }
    void TearDown() override
    {
        device = nullptr;
        LogicTest::TearDown();
        TConstants::Reload();
    }
    // A range of the device placed at the base.
    TLogicProviderID* RangeAt(quint16 base, quint16 count)
    {
        TLogicProviderID* range = AddRange(device, count);
        range->SetBase(base, false, false);
        return range;
    }
    // The repair's own trace lines (id 0x2004) of the recorder.
    static QStringList RepairLines(const TraceRecorder& trace)
    {
        QStringList lines;
        for (const auto& [id, text] : trace.lines)
            if (id == TBaseDevice::TraceRepair && text.contains(QStringLiteral("LogicIDs")))
                lines << text;
        return lines;
    }
    QStringList ReportFiles() const
    {
        return QDir(folder.path()).entryList({QStringLiteral("LOGIC_DEDUPLICATE_*")}, QDir::Files);
    }

    QTemporaryDir folder;
    TFileManager manager;
    TBaseDevice* device = nullptr;
    TraceLevel level;
};

} // namespace

TEST_F(RepairTest, RangesInsideTheLimitAreLeftAloneAndNothingIsLogged)
{
    TLogicProviderID* a = RangeAt(1, 50);
    TLogicProviderID* b = RangeAt(60, 50); // ends exactly at the limit
    TraceRecorder trace;
    EXPECT_EQ(device->CompressLogicIDs(0), 0);
    EXPECT_EQ(a->GetBase(), 1u);
    EXPECT_EQ(b->GetBase(), 60u);
    EXPECT_TRUE(RepairLines(trace).isEmpty());
}

TEST_F(RepairTest, RangesBeyondTheLimitMoveToTheFirstFreePlaceWithTheirReferences)
{
    struct Case
    {
        const char* name;
        quint16 base, count;
        const char* reason;
    } const cases[] = {
        {"a range that ends beyond the limit", 100, 20, "Associated Logic is above MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"},
        {"a range that begins beyond it", 200, 5,
         "Logic Address range BaseAddr is above MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLogicProviderID* low = RangeAt(1, 10);
        TLogicProviderID* high = RangeAt(c.base, c.count);
        TLogicRefHolder* holder = AddHolder(device, (3u << 24) | quint32(c.base + 2));
        TraceRecorder trace;
        EXPECT_EQ(device->CompressLogicIDs(0), 1);
        EXPECT_EQ(low->GetBase(), 1u);
        EXPECT_EQ(high->GetBase(), 11u);
        EXPECT_EQ(holder->source.GetValue(), (3u << 24) | 13u);
        EXPECT_EQ(RepairLines(trace),
                  QStringList{QStringLiteral("Relocated %1 LogicIDs OldBase = %2 NewBase = 11 (Move Reason: %3)")
                                  .arg(c.count)
                                  .arg(c.base)
                                  .arg(QLatin1String(c.reason))});
        providers.clear();
        holders.clear();
    }
}

TEST_F(RepairTest, PackingMovesEachRangeAgainstTheOneBeforeAndStartsAgain)
{
    TLogicProviderID* a = RangeAt(1, 9);
    TLogicProviderID* b = RangeAt(20, 5);
    TLogicProviderID* c = RangeAt(25, 5);
    TLogicRefHolder* holder = AddHolder(device, (3u << 24) | 27u);
    TraceRecorder trace;
    // The first range is counted on every walk although it never moves.
    EXPECT_EQ(device->CompressLogicIDs(1), 5);
    EXPECT_EQ(a->GetBase(), 1u);
    EXPECT_EQ(b->GetBase(), 10u);
    EXPECT_EQ(c->GetBase(), 15u);
    EXPECT_EQ(holder->source.GetValue(), (3u << 24) | 17u);
    const QString stays =
        QStringLiteral("failed to relocate on first try. 9 LogicIDs OldBase = 1 NewBase = 1 (Move Reason: General "
                       "LogicID compression)");
    EXPECT_EQ(RepairLines(trace),
              (QStringList{stays,
                           QStringLiteral("Relocated 5 LogicIDs OldBase = 20 NewBase = 10 (Move Reason: General LogicID "
                                          "compression)"),
                           stays,
                           QStringLiteral("Relocated 5 LogicIDs OldBase = 25 NewBase = 15 (Move Reason: General LogicID "
                                          "compression)"),
                           stays}));
}

TEST_F(RepairTest, ARangeWithoutRoomStaysWhereItIsWithItsReferencesAndTheRepairFails)
{
    // 1..109 is taken: no place below the limit for anything.
    RangeAt(1, 109);
    TLogicProviderID* stuck = RangeAt(200, 5);
    TLogicRefHolder* holder = AddHolder(device, (3u << 24) | 200u);
    TraceRecorder trace;
    EXPECT_EQ(device->CompressLogicIDs(0), -1);
    EXPECT_EQ(stuck->GetBase(), 200u);
    EXPECT_EQ(stuck->GetCount(), 5u);
    EXPECT_EQ(holder->source.GetValue(), (3u << 24) | 200u);
    const QStringList lines = RepairLines(trace);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("failed to relocate on first try. 5 LogicIDs OldBase = 200 NewBase = 200 (Move "
                                       "Reason: Logic Address range BaseAddr is above "
                                       "MAX_LOGIC_PROVIDER_IDS_PER_DEVICE)"));
    EXPECT_EQ(lines[1], QStringLiteral("Abort move of 5 LogicIDs OldBase = 200 (Abort Reason: The LogicAddr could not be "
                                       "moved in second try. Maybe there is no space left in the Address space.)"));
}

TEST_F(RepairTest, ARangeMetAgainAfterAnotherMovedAbortsTheRepair)
{
    // One free address at 108 (a range ends below the limit): the range of one moves there, the
    // range of twenty cannot.
    RangeAt(1, 107);
    TLogicProviderID* big = RangeAt(200, 20);
    TLogicProviderID* small = RangeAt(300, 1);
    EXPECT_EQ(device->CompressLogicIDs(0), -1);
    EXPECT_EQ(big->GetBase(), 200u);
    EXPECT_EQ(small->GetBase(), 108u);
}

TEST_F(RepairTest, WithoutDuplicatesNoReportIsWritten)
{
    RangeAt(1, 4);
    RangeAt(5, 4);
    QString fileName = QStringLiteral("untouched");
    EXPECT_FALSE(device->DeduplicateLogicIDs(false, fileName));
    EXPECT_EQ(fileName, QStringLiteral("untouched"));
    EXPECT_TRUE(ReportFiles().isEmpty());
}

TEST_F(RepairTest, ADuplicateIsReportedWithEveryReferenceBesideTheProjectFile)
{
    TLogicProviderID* a = RangeAt(5, 2);
    TLogicProviderID* b = RangeAt(5, 2);
    TLogicRefHolder* first = AddHolder(device, (3u << 24) | 5u);
    // A flank type makes no other source: the reference is listed too.
    TLogicRefHolder* second = AddHolder(project.get(), (3u << 24) | TLogicID::FlankBits | 5u);
    QString fileName;
    ASSERT_TRUE(device->DeduplicateLogicIDs(false, fileName));
    // The label's blank and slash are left out; the folder is the project file's, joined once.
    EXPECT_EQ(fileName, folder.path() + QStringLiteral("/LOGIC_DEDUPLICATE_Studio1A.txt"));
    EXPECT_EQ(ReportFiles(), QStringList{QStringLiteral("LOGIC_DEDUPLICATE_Studio1A.txt")});
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString expected = QStringLiteral("------------------------------------\n"
                                            "LogicID %1 - Address 03000005 is not Unique\n"
                                            "used in: %2.Source\n"
                                            "used in: %3.Source\n")
                                 .arg(b->GetDescription(true), first->GetDisplayName(), second->GetDisplayName());
    EXPECT_EQ(QString::fromLocal8Bit(file.readAll()), expected);
    // Without the fix nothing moves.
    EXPECT_EQ(a->GetBase(), 5u);
    EXPECT_EQ(b->GetBase(), 5u);
}

TEST_F(RepairTest, TheFixGivesTheSecondProviderAFreshRangeAndReportsWhatItCannotFix)
{
    TLogicProviderID* a = RangeAt(5, 2);
    TLogicProviderID* b = RangeAt(5, 2);
    // A single source bound to another base word has no range of its own to give up.
    TLogicProviderID* other = RangeAt(20, 1);
    TLogicProviderID bound(AddOwner(device), 2, other->GetBasePtr(), 0);
    QString fileName;
    ASSERT_TRUE(device->DeduplicateLogicIDs(true, fileName));
    EXPECT_EQ(a->GetBase(), 5u);
    EXPECT_NE(b->GetBase(), 5u);
    EXPECT_NE(b->GetBase(), 6u);
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLocal8Bit(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // One duplicate fixed (the walk starts again), then the bound one that cannot be.
    ASSERT_EQ(lines.size(), 5) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("Address 03000005 is not Unique")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("Address 03000014 is not Unique")));
    EXPECT_EQ(lines[4], QStringLiteral("Could not fix automatically"));
}

TEST_F(RepairTest, AProjectWithoutFileHasItsReportInTheStateFolder)
{
    manager.fileName.clear();
    RangeAt(5, 2);
    RangeAt(5, 2);
    QString fileName;
    ASSERT_TRUE(device->DeduplicateLogicIDs(false, fileName));
    EXPECT_EQ(QFileInfo(fileName).absolutePath(), QDir(Quorinfo_ns::QuorInfo().LogFolder()).absolutePath());
    EXPECT_TRUE(QFile::exists(fileName));
    QFile::remove(fileName);
    EXPECT_TRUE(ReportFiles().isEmpty());
}

TEST_F(RepairTest, TheAfterLoadCorrectionLeavesAResultRecordOnlyWhenItMovedOrFailed)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<quint16, quint16>> ranges;
        const char* message; // none: no record
    } const cases[] = {
        {"nothing to correct", {{1, 10}}, nullptr},
        {"one range moved", {{1, 10}, {200, 5}},
         "Corrected 1 logic base address(es) in device Studio 1/A  (see Ticket #2948)"},
        {"no room", {{1, 109}, {200, 5}},
         "Logic address correction failed in device Studio 1/A. Please contact Quor Support. (see Ticket #2947)"},
    };
    IBOBaseVector* results = project->GetExtraData()->GetResultInfos()->GetObjectVector();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results->Clear();
        for (const auto& [base, count] : c.ranges)
            RangeAt(base, count);
        device->CorrectLogicAddressesAfterLoad();
        if (!c.message) {
            EXPECT_EQ(results->Size(), 0u);
        } else {
            ASSERT_EQ(results->Size(), 1u);
            auto* record = dynamic_cast<IQuorResultInfo*>(results->GetByIndex(0));
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->GetMessage(nullptr), QString::fromUtf8(c.message));
            EXPECT_EQ(record->GetSeverity(), 4);
        }
        providers.clear();
    }
}

TEST_F(RepairTest, TheProjectHearsThatAReadDeviceChanged)
{
    project->notices.clear();
    device->OnAfterIO(nullptr);
    const intptr_t self = intptr_t(static_cast<IBaseDevice*>(device));
    EXPECT_NE(std::find(project->notices.begin(), project->notices.end(),
                        std::pair<quintptr, intptr_t>(TBaseDevice::NoticeDataUpgraded, self)),
              project->notices.end());
    EXPECT_EQ(TBaseDevice::NoticeDataUpgraded, 23u);
}

namespace {

class OutputRoutingRepair : public AudioIDTest
{
protected:
    // A routing of the device's audio system that feeds the address.
    void Route(TNetDevice* device, quint32 address)
    {
        TKRObjectVec* routings = device->GetAudioSystem()->GetVector(TAudio::OutputRoutings);
        IBlockObject* routing = routings->InsertNew(BO_END_POS);
        ASSERT_NE(routing, nullptr);
        routing->SetID(address, 1);
    }
    static std::vector<quint32> Routed(TNetDevice* device)
    {
        std::vector<quint32> ids;
        TKRObjectVec* routings = device->GetAudioSystem()->GetVector(TAudio::OutputRoutings);
        for (quint32 i = 0; i < routings->Size(); ++i)
            ids.push_back(routings->GetByIndex(i)->GetID());
        return ids;
    }
};

} // namespace

TEST_F(OutputRoutingRepair, RoutingsThatFeedNoCardOutputGoWithOneHistoryMessage)
{
    auto* device = AddDevice<TNetDevice>(5);
    device->GetLabelValue()->SetText(QStringLiteral("Hall"));
    TAudioSource outputs(device, {TAudioIDCreationInfo(AT_CARDIO, AF_MONO, 4, true)}, 1);
    TAudioSource inputs(device, {TAudioIDCreationInfo(AT_CARDIO, AF_MONO, 16, false)}, 2);
    TAudioSource bus(device, {TAudioIDCreationInfo(AT_PGMBUS, AF_MONO, 2, true)}, 3);
    const quint32 out = outputs.GetProvider(0)->GetFirstAddress();
    const quint32 in = inputs.GetProvider(0)->GetFirstAddress();
    const quint32 pgm = bus.GetProvider(0)->GetFirstAddress();
    // Inputs and outputs count their addresses apart: the input range reaches past the outputs.
    const quint32 inputOnly = in + 15;
    ASSERT_TRUE(inputOnly >= out + 4 && (inputOnly < pgm || inputOnly >= pgm + 2))
        << out << " " << in << " " << pgm;
    Route(device, out);
    Route(device, out + 3);
    Route(device, inputOnly); // inside the input provider's range alone
    Route(device, pgm);       // an output, but of no card
    const QStringList before = HiddenMessages(*project);
    device->RemoveInvalidOutputRoutings();
    EXPECT_EQ(Routed(device), (std::vector<quint32>{out, out + 3}));
    QStringList messages = HiddenMessages(*project);
    ASSERT_EQ(messages.size(), before.size() + 1);
    const auto line = [](quint32 id) {
        return QStringLiteral("Device Hall Removing OutputRouting with ID %1 - no CardIO AudioID registration found\n")
            .arg(id, 8, 16, QLatin1Char('0'));
    };
    EXPECT_EQ(messages.last(),
              line(inputOnly) + line(pgm) + QStringLiteral("Device Hall Removed 2 invalid OutputRoutings"));
    // Nothing more to remove: no further message.
    device->RemoveInvalidOutputRoutings();
    EXPECT_EQ(HiddenMessages(*project).size(), messages.size());
}

TEST_F(RepairTest, AReportThatCannotBeWrittenIsNoReport)
{
    // The project's folder is gone: nothing can be written there, and nothing is claimed.
    manager.fileName = folder.filePath(QStringLiteral("gone/studio.dvb"));
    RangeAt(5, 2);
    RangeAt(5, 2);
    QString fileName = QStringLiteral("untouched");
    EXPECT_FALSE(device->DeduplicateLogicIDs(false, fileName));
    EXPECT_EQ(fileName, QStringLiteral("untouched"));
    EXPECT_FALSE(QDir(folder.filePath(QStringLiteral("gone"))).exists());
}
