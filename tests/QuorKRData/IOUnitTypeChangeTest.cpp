// The exchange of an IO unit for another part and the change of its mode:
// what the new part's option lists keep, re-initialise or drop, the address
// check that refuses a change before anything moves, undo, the exchange
// warning, the core controller's option, the notes of a new unit, and the
// versioned patches of stored units.
#include "IOUnitDump.h"
#include "IOUnitExchangeHelpers.h"
#include "IOUnitFixture.h"
#include "TraceRecorder.h"

#include "ExtraData.h"
#include "HWPartInfo.h"

#include "IUIDAuto.h"
#include "IUndoManager.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorResultInfo.h"
#include "TQuorInfoFormatter.h"
#include "UID.h"
#include "StreamCRC.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QtEndian>
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace krtest {
namespace {

class IOUnitExchange : public IOUnitTest
{
protected:
    void SetUp() override
    {
        IOUnitTest::SetUp();
        old = Unit(2, "PT_SEED_XCHG_OLD", QStringLiteral("Old"));
        peerA = Unit(3, "PT_SEED_IO_BOX", QStringLiteral("PeerA"));
        peerB = Unit(4, "PT_SEED_IO_BOX", QStringLiteral("PeerB"));
        ASSERT_TRUE(old && peerA && peerB);
    }
    // The labels and settings a user gives the old box, its cables on ports 1 and 2 and their names.
    void Configure()
    {
        ASSERT_TRUE(old->ConnectPart(1, peerA, 1, false));
        ASSERT_TRUE(old->ConnectPart(2, peerB, 1, false));
        ASSERT_TRUE(old->SetInterfaceLabel(1, QStringLiteral("Main")));
        ASSERT_TRUE(old->SetInterfaceLabel(2, QStringLiteral("Aux link")));
        for (auto [ports, id, label] :
             {std::tuple{old->GetGPIs(), 0u, "My door"}, std::tuple{old->GetGPIs(), 1u, "My power"},
              std::tuple{old->GetGPIs(), 2u, "My spare"}, std::tuple{old->GetGPOs(), 0x8000u, "My lamp"}}) {
            auto* port = dynamic_cast<TKRObject*>(ports->GetKRObjectByID(id));
            ASSERT_NE(port, nullptr) << label;
            port->GetLabelValue()->SetText(QLatin1String(label));
        }
        old->SetPropInt32(QStringLiteral("MaxLevelIn"), -20);
        old->SetPropInt32(QStringLiteral("MaxLevelOut"), 7);
        old->SetPropUInt32(QStringLiteral("LocationID"), 9);
    }
    static QString Replaced(QString text, std::initializer_list<std::pair<const char*, const char*>> changes)
    {
        for (const auto& [from, to] : changes) {
            EXPECT_TRUE(text.contains(QLatin1String(from))) << from;
            text.replace(QLatin1String(from), QLatin1String(to));
        }
        return text;
    }
    QString DeviceDump()
    {
        QString text;
        for (IIOUnit* unit : device->GetIOUnits())
            text += DumpUnit(dynamic_cast<TIOUnit*>(unit));
        return text;
    }

    TIOUnit* old = nullptr;
    TIOUnit* peerA = nullptr;
    TIOUnit* peerB = nullptr;
};

TEST_F(IOUnitExchange, KeepsReinitialisesOrDropsWhatTheNewPartSays)
{
    Configure();
    const QString before = DumpUnit(old);
    const QString peerBBefore = DumpUnit(peerB);
    ASSERT_TRUE(old->SetType(PartType("PT_SEED_XCHG_NEW")));
    // Names of box A's interfaces carry over, but port 2 and its cable are gone with the type;
    // the output level is kept, the input level, location and fader come from the new part; an
    // input keeps its user label unless its element's label is fixed or the exchange
    // re-initialises it, and the new input starts with the hardware's.
    EXPECT_EQ(DumpUnit(old).toStdString(),
              Replaced(before, {{"type 160", "type 161"},
                                {"PFader=253", "PFader=255"},
                                {"LocationID=9", "LocationID=2"},
                                {"MaxLevelIn=-20", "MaxLevelIn=-6"},
                                {"interface 2 'Aux link'\n", ""},
                                {"port 2 -> 4.1 'PeerB' mapped 2\n", ""},
                                {"gpi 1 'My power'", "gpi 1 'Power B'"},
                                {"gpi 2 'My spare'\n", "gpi 2 'Spare B'\ngpi 3 'Extra B'\n"}})
                  .toStdString());
    EXPECT_EQ(DumpUnit(peerB).toStdString(),
              Replaced(peerBBefore, {{"port 1 -> 2.2 'Old' mapped 1\n", ""}}).toStdString());
    EXPECT_TRUE(Mirrored(device, 1));
    // The busy flag and the device's update bracket are given back.
    EXPECT_FALSE(old->IsBusy());
    EXPECT_EQ(device->SuspendHWFitting(), 1u);
    device->ResumeHWFitting();
}

TEST_F(IOUnitExchange, ChangingTheModeKeepsLocationAndFaderButResetsTheLevels)
{
    TIOUnit* box = Unit(5, "PT_SEED_XCHG_NEW", QStringLiteral("Box"));
    ASSERT_NE(box, nullptr);
    box->SetPropInt32(QStringLiteral("MaxLevelIn"), -20);
    box->SetPropInt32(QStringLiteral("MaxLevelOut"), 7);
    box->SetPropUInt32(QStringLiteral("LocationID"), 9);
    ASSERT_EQ(box->SetPropUInt8(QStringLiteral("PFader"), 12), 1);
    ASSERT_EQ(box->SetPropUInt8(QStringLiteral("FEBInternal"), 4), 1);
    const QString before = DumpUnit(box);
    ASSERT_TRUE(box->SetMode(3, 0xFFFFFFFF));
    EXPECT_EQ(box->GetModeID(), 1u);
    EXPECT_EQ(DumpUnit(box).toStdString(),
              Replaced(before, {{"mode 1", "mode 3"},
                                {"MaxLevelIn=-20", "MaxLevelIn=-6"},
                                {"MaxLevelOut=7", "MaxLevelOut=3"},
                                {"gpo 8001 'Horn B'\n", "gpo 8001 'Horn B'\ngpo 8002 'Buzzer B'\n"}})
                  .toStdString());
    // Back to mode 0 by mode ID: the buzzer goes again.
    ASSERT_TRUE(box->SetType(PartType("PT_SEED_XCHG_NEW"), 0));
    EXPECT_EQ(box->GetModeBitsValue(), 1u);
    EXPECT_EQ(box->GetGPOs()->Size(), 2u);
}

TEST_F(IOUnitExchange, MetaUnitTakesItsFaderBusAndRequestsAFader)
{
    TIOUnit* meta = Unit(0xFF20, "PT_SEED_XCHG_OLD");
    ASSERT_NE(meta, nullptr);
    ASSERT_TRUE(meta->SetType(PartType("PT_SEED_XCHG_NEW")));
    EXPECT_EQ(meta->GetPropUInt8(QStringLiteral("PFader")), TIOUnit::PFaderRequested);
    EXPECT_EQ(meta->GetPropUInt8(QStringLiteral("FEBInternal")), 5);
    EXPECT_EQ(meta->GetPropUInt32(QStringLiteral("LocationID")), 2u);
}

TEST_F(IOUnitExchange, NoChangeRecordsNothing)
{
    TIOUnit* box = Unit(5, "PT_SEED_XCHG_NEW", QStringLiteral("Box"));
    const QString before = DumpUnit(box);
    IUndoManager* undo = box->GetUndoManager();
    undo->BeginEditOperation();
    const int recorded = undo->GetObjectCount(true);
    EXPECT_FALSE(box->SetMode(1, 0xFFFFFFFF));
    EXPECT_FALSE(box->SetMode(1, 1));
    EXPECT_FALSE(box->SetMode(0, 0));
    EXPECT_FALSE(box->SetType(PartType("PT_SEED_XCHG_NEW")));
    EXPECT_FALSE(box->SetType(PartType("PT_SEED_XCHG_NEW"), 0));
    // Bits that select no function block of the part are no mode of it.
    EXPECT_FALSE(box->SetMode(0x100, 0xFFFFFFFF));
    EXPECT_EQ(undo->GetObjectCount(true), recorded);
    undo->EndEditOperation(QStringLiteral("Nothing"));
    EXPECT_EQ(DumpUnit(box), before);
}

TEST_F(IOUnitExchange, AddressShortageShowsTheMessageAndLeavesEverythingAsItWas)
{
    Configure();
    struct Case
    {
        const char* name;
        bool logicTaken;
        bool potsTaken;
        const char* type;
        quint32 message;
    } const cases[] = {
        {"one GPI more than the domain has", true, false, "PT_SEED_XCHG_NEW", TIOUnit::MsgNoLogicAddresses},
        {"encoders but no pot addresses", false, true, "PT_SEED_FADER_STRIP", TIOUnit::MsgNoPotAddresses},
        {"both short: the last failure is told", true, true, "PT_SEED_FADER_STRIP",
         TIOUnit::MsgNoPotAddresses},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = DeviceDump();
        IUndoManager* undo = old->GetUndoManager();
        undo->BeginEditOperation();
        const int recorded = undo->GetObjectCount(true);
        ShownMessages messages;
        {
            std::optional<TAllAddresses> logic;
            std::optional<TAllPots> pots;
            if (c.logicTaken)
                logic.emplace(device);
            if (c.potsTaken)
                pots.emplace(device);
            EXPECT_FALSE(old->SetType(PartType(c.type)));
        }
        undo->EndEditOperation(QStringLiteral("Refused"));
        EXPECT_EQ(undo->GetObjectCount(true), recorded);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].id, c.message);
        EXPECT_EQ(messages.shown[0].letters, QStringLiteral("O"));
        EXPECT_EQ(DeviceDump().toStdString(), before.toStdString());
        EXPECT_FALSE(old->IsBusy());
        EXPECT_EQ(device->SuspendHWFitting(), 1u);
        device->ResumeHWFitting();
    }
    // With addresses free the change goes through.
    EXPECT_TRUE(old->SetType(PartType("PT_SEED_XCHG_NEW")));
}

TEST_F(IOUnitExchange, UndoOfAnExchangeRestoresTheUnitAndItsPeers)
{
    Configure();
    const QString before = DeviceDump();
    IUndoManager* undo = old->GetUndoManager();
    undo->BeginEditOperation();
    ASSERT_TRUE(old->SetType(PartType("PT_SEED_XCHG_NEW")));
    undo->EndEditOperation(QStringLiteral("Exchange"));
    ASSERT_NE(DeviceDump(), before);
    undo->Undo();
    EXPECT_EQ(undo->GetLastError(), QStringLiteral("no undo error"));
    EXPECT_EQ(DeviceDump().toStdString(), before.toStdString());
    EXPECT_TRUE(Mirrored(device, 2));
}

TEST_F(IOUnitExchange, WarningTellsTheTextAndTheReinitialisedChannels)
{
    static const Quorinfo_ns::TQuorMessageEntry warning[] = {{TIOUnit::MsgExchangeWarning, u"%s%s"}};
    Quorinfo_ns::QuorInfo().RegisterMessages(warning, 1);
    // An input provider and its first channel, which the exchange to box C would re-initialise;
    // box C has no signal blocks, so the rebuild drops them and the warning names no channel.
    const TAudioIDCreationInfo inputs(1, AF_MONO, 2, false);
    old->GetProviders()->InitProviders(&inputs, 1, device);
    ASSERT_EQ(old->GetProviderCount(), 1u);
    IKRObject* channel = old->GetChannels()->InsertNewKRObject(quint32(-1));
    ASSERT_NE(channel, nullptr);
    channel->AsBO()->SetID(old->GetProvider(0)->GetFirstAudioIDWord(), sidNormal);
    dynamic_cast<TKRObject*>(channel)->GetLabelValue()->SetText(QStringLiteral("Mic"));

    ShownMessages messages;
    ASSERT_TRUE(old->SetType(PartType("PT_SEED_XCHG_WARN")));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].id, TIOUnit::MsgExchangeWarning);
    EXPECT_EQ(messages.shown[0].letters, QString());
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Box C has no door contact. "));
    EXPECT_EQ(old->GetChannels()->Size(), 0u);
    // Box C to box B: neither a warning nor channels to name.
    ASSERT_TRUE(old->SetType(PartType("PT_SEED_XCHG_NEW")));
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(IOUnitExchange, CoreControllerWithoutRedundancySwitchesTheDevicesOptionOff)
{
    // The device option, as the devices will hold it.
    TQuorPropertyInfoTypesEx option[] = {
        {QStringLiteral("RBRedundancy"), *ttypUInt8(), *tstorLocalStored(), taccDirect(), tpresDefault()}};
    device->SetGroupID(QStringLiteral("TEST"), 1001);
    device->CreateProperties(option, 1, QStringLiteral("TEST"));
    ASSERT_EQ(device->SetPropUInt8(QStringLiteral("RBRedundancy"), 1), 1);
    TraceRecorder trace;
    ASSERT_TRUE(peerA->SetType(PartType("PT_SEED_XCHG_NEW")));
    EXPECT_EQ(device->GetPropUInt8(QStringLiteral("RBRedundancy")), 1);
    ASSERT_TRUE(old->SetType(PartType("PT_SEED_CORE_CONTROLLER")));
    EXPECT_EQ(device->GetPropUInt8(QStringLiteral("RBRedundancy")), 0);
    EXPECT_TRUE(trace.lines.contains(qMakePair(
        quint32(TIOUnit::TraceInfo),
        QStringLiteral(
            "Unit 163 identified as core controller does NOT support core redundancy. Adapting option."))));
    device->RemoveGroup(QStringLiteral("TEST"));
}

TEST_F(IOUnitExchange, FirstTypeOfAUnitReportsThePartsNotes)
{
    IBOBaseVector* results = project->GetExtraData()->GetResultInfos()->GetObjectVector();
    const quint32 before = results->Size();
    TIOUnit* fresh = device->AddUnit(9);
    ASSERT_TRUE(fresh->SetType(PartType("PT_SEED_XCHG_NEW")));
    ASSERT_EQ(results->Size(), before + 1);
    auto* note = dynamic_cast<TQuorResultInfo*>(results->GetByIndex(before));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetMessage(nullptr), QStringLiteral("Exchange box B needs a second supply."));
    EXPECT_EQ(note->GetSeverity(), 3);
    // Bound to the unit by its path.
    TUID path;
    fresh->GetUID(path);
    auto* bound = dynamic_cast<TUID*>(note->GetUIDAuto()->GetUID());
    ASSERT_NE(bound, nullptr);
    EXPECT_TRUE(*bound == path);
    // An exchange is no first type: nothing is reported.
    ASSERT_TRUE(old->SetType(PartType("PT_SEED_XCHG_NEW")));
    EXPECT_EQ(results->Size(), before + 1);
}

TEST_F(IOUnitExchange, UnknownTypeIsKeptWithoutBuildingAnything)
{
    Configure();
    const QString before = DumpUnit(old);
    const quint32 mode = 9;
    EXPECT_FALSE(old->SetPartType(4711, &mode, nullptr, nullptr));
    EXPECT_EQ(old->GetPartType(), 4711u);
    EXPECT_EQ(old->GetPartMode(), 9u);
    EXPECT_EQ(DumpUnit(old).toStdString(), Replaced(before, {{"type 160", "type 4711"}}).toStdString());
}

// ---- versioned patches ------------------------------------------------------------------------

class IOUnitPatches : public IOUnitExchange
{
protected:
    static QStringList Lines(const TraceRecorder& trace, const char* start)
    {
        QStringList found;
        for (const auto& line : trace.lines)
            if (line.second.startsWith(QLatin1String(start)))
                found << QStringLiteral("%1 %2").arg(line.first, 0, 16).arg(line.second);
        return found;
    }
};

TEST_F(IOUnitPatches, ModePatchRunsOnlyWhenItsRangeCoversTheUpgrade)
{
    TIOUnit* box = Unit(5, "PT_SEED_XCHG_NEW", QStringLiteral("Box"));
    ASSERT_NE(box, nullptr);
    struct Case
    {
        const char* name;
        quint32 from;
        quint32 to;
        quint32 modeBefore;
        quint32 modeAfter;
        QStringList lines;
    } const cases[] = {
        {"an upgrade from below the range",
         0x07000000,
         0x08000400,
         1,
         1,
         {QStringLiteral("2003 Patch skipped: Version range 08000000-08000500 not covered")}},
        {"an upgrade inside the range",
         0x08000100,
         0x08000400,
         1,
         3,
         {QStringLiteral("2003 Patch applied: Type 1 OldValue(1)->NewValue(3)")}},
        {"another mode than the patch's old value", 0x08000100, 0x08000400, 3, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->SetTypeAndMode(box->GetTypeIDValue(), c.modeBefore);
        TIOUnit::TPatchBuffer buffer;
        TraceRecorder trace;
        box->ApplyPatches(box->GetPartInfo(), c.from, c.to, 0, buffer);
        EXPECT_EQ(box->GetModeBitsValue(), c.modeAfter);
        QStringList modeLines = Lines(trace, "Patch skipped");
        modeLines << Lines(trace, "Patch applied: Type 1");
        EXPECT_EQ(modeLines, c.lines);
        // The set mode is data: the unit is not rebuilt for it.
        EXPECT_EQ(box->GetGPOs()->Size(), 2u);
    }
}

TEST_F(IOUnitPatches, StoredConnectionIsRestoredAfterTheUpgrade)
{
    TIOUnit* box = Unit(5, "PT_SEED_XCHG_NEW", QStringLiteral("Box"));
    ASSERT_TRUE(box->ConnectPart(1, peerA, 2, false));
    TIOUnit::TPatchBuffer buffer;
    {
        TraceRecorder trace;
        box->ApplyPatches(box->GetPartInfo(), 0x08000100, 0x08000400, 1, buffer);
        // Box B has no channel of signal 1 to take the settings from.
        EXPECT_EQ(
            Lines(trace, "Patch"),
            (QStringList{
                QStringLiteral("2004 Patch applied: Type 2 BufferID 7 Store Connection Box.1 -> PeerA.2"),
                QStringLiteral("2003 Patch failed: Type 4 BufferID 8 Store Channel Settings 1.0")}));
    }
    ASSERT_EQ(buffer.size(), 1u);
    EXPECT_EQ(buffer[7].Unit, 3u);
    EXPECT_EQ(buffer[7].Port, 2u);
    // The device's own upgrade drops the cable; the patch after it puts it back.
    ASSERT_TRUE(box->DisconnectPort(1));
    {
        TraceRecorder trace;
        box->ApplyPatches(box->GetPartInfo(), 0x08000100, 0x08000400, 0, buffer);
        EXPECT_EQ(
            Lines(trace, "Patch"),
            (QStringList{
                QStringLiteral("2003 Patch applied: Type 1 OldValue(1)->NewValue(3)"),
                QStringLiteral("2004 Patch applied: Type 3 BufferID 7 Restore Connection Box.X -> PeerA.2"),
                QStringLiteral("2003 Patch failed unknown command type: 9")}));
    }
    EXPECT_EQ(box->GetConnectedUnit(1), static_cast<IIOUnit*>(peerA));
    EXPECT_TRUE(Mirrored(device, 1));
    // Without the stored entry there is nothing to restore.
    TIOUnit::TPatchBuffer empty;
    TraceRecorder trace;
    box->ApplyPatches(box->GetPartInfo(), 0x08000100, 0x08000400, 0, empty);
    EXPECT_TRUE(
        Lines(trace, "Patch failed: Type 3")
            .contains(QStringLiteral("2003 Patch failed: Type 3 BufferID 7 Restore Connection Box.X -> .0")));
}

// The file's bytes with another data version in their header and their CRC made right again.
QByteArray WithFileVersion(QByteArray bytes, quint32 version)
{
    qToBigEndian(version, reinterpret_cast<uchar*>(bytes.data()) + 4);
    const qint64 body = bytes.size() - 4;
    QBuffer crc(&bytes);
    crc.open(QIODevice::ReadOnly);
    const quint32 sum = CalcStreamRangeCRC32(&crc, 0, body);
    crc.close();
    qToBigEndian(sum, reinterpret_cast<uchar*>(bytes.data()) + body);
    return bytes;
}

// A read of a project of an older data version runs the units' patches in the device's upgrade:
// those of time 1 first (the cable stored), those of time 0 after (its restore); a file of the
// program's own version runs none.
TEST_F(IOUnitPatches, AReadOfOlderDataRunsTheUnitsPatches)
{
    TIOUnit* box = Unit(5, "PT_SEED_XCHG_NEW", QStringLiteral("Box"));
    ASSERT_TRUE(box->ConnectPart(1, peerA, 2, false));
    const QByteArray current = Save(*project);
    {
        TKRProject read(nullptr, 0, nullptr);
        TraceRecorder trace;
        ASSERT_LT(TKRProjectFile::Read(WithFileVersion(current, 0x08000100), read), iosError);
        const QStringList lines = Lines(trace, "Patch");
        EXPECT_TRUE(lines.contains(
            QStringLiteral("2004 Patch applied: Type 2 BufferID 7 Store Connection Box.1 -> PeerA.2")))
            << lines.join(u'\n').toStdString();
        // The cable is still there (nothing in this upgrade drops it): the restore finds it taken.
        EXPECT_TRUE(lines.contains(
            QStringLiteral("2003 Patch failed: Type 3 BufferID 7 Restore Connection Box.X -> PeerA.2")))
            << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("2003 Patch failed unknown command type: 9")));
        // The program's revision is past the mode patch's range.
        EXPECT_TRUE(lines.contains(QStringLiteral("2003 Patch skipped: Version range 08000000-08000500 not covered")));
        EXPECT_LT(lines.indexOf(QRegularExpression(QStringLiteral(".*Store Connection.*"))),
                  lines.indexOf(QRegularExpression(QStringLiteral(".*Restore Connection.*"))));
    }
    TKRProject read(nullptr, 0, nullptr);
    TraceRecorder trace;
    ASSERT_LT(TKRProjectFile::Read(current, read), iosError);
    EXPECT_TRUE(Lines(trace, "Patch").isEmpty());
}

} // namespace
} // namespace krtest
