// The control records: their registration, copies and comparisons.
#include "RegisterCtrlTypes.h"
#include "TCtrlHWPartData.h"
#include "TCtrlIOUnitBrowseData.h"
#include "TCtrlPortNodeData.h"

#include "SeedDatabaseFixture.h"

#include "IHWInfoDB.h"
#include "QuorClassBroker.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Bo_ns::IQuorClass;
using Bo_ns::TQuorClassID;

// Drives three record classes through the class broker, cloning, assigning and comparing. The
// fixture sets up the seed project, then registers the classes; after that Make can build a record
// from its class ID and Part can fetch part info from the database. For the comparisons, tables of
// field values are turned into pairs of records whose answer must match the expected column. The
// copy tests fill a record with distinct values and look for each of them in its clone.
class CtrlRecordsTest : public krtest::SeedProjectTest
{
protected:
    void SetUp() override
    {
        krtest::SeedProjectTest::SetUp();
        // Runs before each test, so in one process the registration is repeated and has to bear
        // that.
        RegisterCtrlTypes();
    }
    Hwinfo_ns::IHWPartInfo* Part(const char* name)
    {
        // Two lookups: the name with its PARTTYPE prefix gives a constant, and the value of that
        // constant is the type ID under which the database finds the part.
        return db->GetPartInfo(quint32(db->GetConstByName(QStringLiteral("PARTTYPE.") + QLatin1String(name)).Value));
    }
    static std::unique_ptr<IQuorClass> Make(const TQuorClassID& id)
    {
        Bo_ns::TQuorClassInfo* info = nullptr;
        // The unique_ptr takes over the new object, so the test deletes what the broker creates.
        return std::unique_ptr<IQuorClass>(Bo_ns::GetQuorClassBroker()->CreateObject(&id, nullptr, info));
    }
};

TEST_F(CtrlRecordsTest, TheThreeClassesAreRegisteredOnceUnderTheirNamesAndIDs)
{
    // A second start-up registration must not raise in the broker.
    EXPECT_NO_THROW(RegisterCtrlTypes());
    // IDs and names are written out as text, so a change to either in the classes shows up here
    // instead of being compared with itself.
    struct Row
    {
        const TQuorClassID* id;
        const char* text;
        const char* name;
    };
    const Row rows[] = {
        {&TCtrlHWPartData::ClassID, "{401E3105-36B3-4E19-A6E3-9A7CCF8C0B22}", "Kr_ctrls::TCtrlHWPartData"},
        {&TCtrlIOUnitBrowseData::ClassID, "{3E3DEC33-62D1-498F-A19D-52AE672C7829}", "Kr_ctrls::TCtrlIOUnitBrowseData"},
        {&TCtrlPortNodeData::ClassID, "{907B2004-AE83-43DD-8F53-939683FD69D6}", "Kr_ctrls::TCtrlPortNodeData"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Bo_ns::ClassIDText(row.id), QLatin1String(row.text));
        ASSERT_NE(Bo_ns::GetQuorClassBroker()->GetClassName(row.id), nullptr);
        EXPECT_STREQ(Bo_ns::GetQuorClassBroker()->GetClassName(row.id), row.name);
        const std::unique_ptr<IQuorClass> made = Make(*row.id);
        ASSERT_NE(made, nullptr);
        // Compared by value, not by address, so the class info may keep its own copy of the ID.
        EXPECT_EQ(*made->GetClassInfo()->GetClassID(), *row.id);
        EXPECT_TRUE(made->CanClone());
        const std::unique_ptr<IQuorClass> copy(made->Clone());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(*copy->GetClassInfo()->GetClassID(), *row.id);
    }
    // The cast proves the C++ type behind the ID. The record dies at the end of the statement, so
    // the pointer may be tested for null but not kept.
    EXPECT_NE(dynamic_cast<TCtrlHWPartData*>(Make(TCtrlHWPartData::ClassID).get()), nullptr);
    EXPECT_NE(dynamic_cast<TCtrlIOUnitBrowseData*>(Make(TCtrlIOUnitBrowseData::ClassID).get()), nullptr);
    EXPECT_NE(dynamic_cast<TCtrlPortNodeData*>(Make(TCtrlPortNodeData::ClassID).get()), nullptr);
}

TEST_F(CtrlRecordsTest, PartRecordsStartClearAndCloneEveryField)
{
    TCtrlHWPartData fresh;
    EXPECT_TRUE(fresh.Caption.isEmpty() && fresh.Name.isEmpty() && fresh.EditData.isEmpty());
    // The OR of the four fields is zero only if each of them is zero.
    EXPECT_EQ(fresh.TypeID | fresh.ModeID | fresh.ItemStatus | fresh.PathKey, 0u);
    EXPECT_EQ(fresh.PartInfo, nullptr);
    EXPECT_FALSE(fresh.IsPart());

    TCtrlHWPartData part;
    part.Caption = QStringLiteral("Seed Core");
    part.Name = QStringLiteral("PARTTYPE.PT_SEED_CORE");
    // 300 characters go in and 255 stay: SetEditData cuts the text, as the size check below shows.
    part.SetEditData(QString(300, QLatin1Char('x')));
    part.TypeID = 7;
    part.ModeID = 1;
    part.ItemStatus = 2;
    part.PartInfo = Part("PT_SEED_CORE");
    part.PathKey = 0x1234;
    EXPECT_EQ(part.EditData.size(), 255);
    // GetName answers with Caption, not with the Name field, which holds the constant's name here.
    EXPECT_EQ(part.GetName(), QStringLiteral("Seed Core"));
    // GetEditData returns an untyped pointer to the record's string, so a caller has to cast it to
    // QString.
    EXPECT_EQ(*static_cast<QString*>(part.GetEditData()), part.EditData);
    // A part record cannot be renamed this way: the call returns false and the caption stays.
    EXPECT_FALSE(part.SetName(QStringLiteral("other")));
    EXPECT_EQ(part.Caption, QStringLiteral("Seed Core"));

    const std::unique_ptr<IQuorClass> clone(part.Clone());
    // The unique_ptr keeps ownership; copy is only a typed view of the same object and must not be
    // deleted.
    auto* copy = dynamic_cast<TCtrlHWPartData*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Caption, part.Caption);
    EXPECT_EQ(copy->Name, part.Name);
    EXPECT_EQ(copy->EditData, part.EditData);
    EXPECT_EQ(copy->TypeID, 7u);
    EXPECT_EQ(copy->ModeID, 1u);
    EXPECT_EQ(copy->ItemStatus, 2u);
    // The clone refers to the same part info. Only the pointer is copied, not the part behind it.
    EXPECT_EQ(copy->PartInfo, part.PartInfo);
    EXPECT_EQ(copy->PathKey, 0x1234u);
    EXPECT_TRUE(copy->IsSame(&part));

    // Another class copies nothing.
    TCtrlPortNodeData port;
    port.Caption = QStringLiteral("port");
    // Both classes have a Caption, so a copy that ignored the class would leave "port" in the
    // record.
    copy->Assign(&port);
    EXPECT_EQ(copy->Caption, QStringLiteral("Seed Core"));
}

TEST_F(CtrlRecordsTest, PartRecordsAreTheSameByTable)
{
    Hwinfo_ns::IHWPartInfo* core = Part("PT_SEED_CORE");
    Hwinfo_ns::IHWPartInfo* box = Part("PT_SEED_IO_BOX");
    // A null part would turn the part rows of the table into group rows, so the test stops here
    // rather than compare the wrong thing.
    ASSERT_NE(core, nullptr);
    ASSERT_NE(box, nullptr);
    struct Fields
    {
        quint32 pathKey;
        const char* name;
        Hwinfo_ns::IHWPartInfo* part;
        quint32 mode;
        quint32 status;
    };
    struct Row
    {
        const char* what;
        Fields a;
        Fields b;
        bool same;
    };
    // Two rules are at work. Records with part info compare path key, part, mode and status and
    // ignore the name, so {1, "A", core, 1, 2} equals {1, "B", core, 1, 2}. Records without part
    // info are groups and compare path key and name only, so {1, "G", nullptr, 0, 0} equals {1,
    // "G", nullptr, 5, 6}. A part and a group are never the same, even under one name.
    const Row rows[] = {
        {"same part, mode and status", {1, "A", core, 1, 2}, {1, "B", core, 1, 2}, true},
        {"same part in another mode", {1, "A", core, 0, 2}, {1, "A", core, 1, 2}, false},
        {"same part, other status", {1, "A", core, 1, 2}, {1, "A", core, 1, 3}, false},
        {"another part", {1, "A", core, 1, 2}, {1, "A", box, 1, 2}, false},
        {"same part under another parent", {1, "A", core, 1, 2}, {2, "A", core, 1, 2}, false},
        {"groups of one name and parent", {1, "G", nullptr, 0, 0}, {1, "G", nullptr, 5, 6}, true},
        {"groups of one name, other parents", {1, "G", nullptr, 0, 0}, {2, "G", nullptr, 0, 0}, false},
        {"groups of other names", {1, "G", nullptr, 0, 0}, {1, "H", nullptr, 0, 0}, false},
        {"a part is not a group of its name", {1, "G", core, 0, 0}, {1, "G", nullptr, 0, 0}, false},
        {"a group is not a part of its name", {1, "G", nullptr, 0, 0}, {1, "G", core, 0, 0}, false},
    };
    const auto make = [](const Fields& f) {
        auto record = std::make_unique<TCtrlHWPartData>();
        record->PathKey = f.pathKey;
        record->Name = QLatin1String(f.name);
        record->PartInfo = f.part;
        record->ModeID = f.mode;
        record->ItemStatus = f.status;
        return record;
    };
    for (const Row& row : rows) {
        const auto a = make(row.a);
        const auto b = make(row.b);
        // Only a is asked. The part against group case stands in the table both ways round, so
        // each side has to give the answer once.
        EXPECT_EQ(a->IsSame(b.get()), row.same) << row.what;
    }
    TCtrlIOUnitBrowseData ident;
    // A record of another class is answered with false, and so is a null pointer.
    EXPECT_FALSE(make(rows[0].a)->IsSame(&ident));
    EXPECT_FALSE(make(rows[0].a)->IsSame(nullptr));
}

TEST_F(CtrlRecordsTest, PortRecordsAreTheSameByTable)
{
    // The two objects differ in address and in value, so the table does not settle which of the
    // two IsSame looks at.
    Krd_ns::TBUnitItemIdent device(1, 0, 1);
    Krd_ns::TBUnitItemIdent unit(2, 0, 1);
    struct Fields
    {
        quint32 kind;
        Bo_ns::IQuorEditObject* object;
        quint32 audio;
        const char* caption;
    };
    struct Row
    {
        const char* what;
        Fields a;
        Fields b;
        bool same;
    };
    // Here every field counts, the caption included, unlike the name of a part record. Each row
    // that expects false changes exactly one field: audio ID 0x100 against 0x101 is enough to make
    // two ports differ.
    const Row rows[] = {
        {"no objects, all else equal", {3, nullptr, 0x100, "In"}, {3, nullptr, 0x100, "In"}, true},
        {"one object", {3, &device, 0x100, "In"}, {3, &device, 0x100, "In"}, true},
        {"other objects", {3, &device, 0x100, "In"}, {3, &unit, 0x100, "In"}, false},
        {"object against none", {3, &device, 0x100, "In"}, {3, nullptr, 0x100, "In"}, false},
        {"other kinds", {3, nullptr, 0x100, "In"}, {4, nullptr, 0x100, "In"}, false},
        {"other audio IDs", {3, nullptr, 0x100, "In"}, {3, nullptr, 0x101, "In"}, false},
        {"other captions", {3, nullptr, 0x100, "In"}, {3, nullptr, 0x100, "Out"}, false},
    };
    const auto make = [](const Fields& f) {
        auto record = std::make_unique<TCtrlPortNodeData>();
        record->Kind = f.kind;
        // The objects live on the test's stack and go into several records in turn, so a record
        // must not delete what it is given.
        record->SetObject(f.object);
        record->AudioID.SetValue(f.audio);
        record->Caption = QLatin1String(f.caption);
        return record;
    };
    for (const Row& row : rows) {
        const auto a = make(row.a);
        const auto b = make(row.b);
        EXPECT_EQ(a->IsSame(b.get()), row.same) << row.what;
    }
    TCtrlHWPartData part;
    EXPECT_FALSE(make(rows[0].a)->IsSame(&part));
}

TEST_F(CtrlRecordsTest, PortRecordsStartWithoutPortAndCopyObjectAudioIDAndKind)
{
    TCtrlPortNodeData fresh;
    // A new record's kind is 98, not 0, so a test for zero does not find a record that was never
    // filled.
    EXPECT_EQ(fresh.Kind, 98u);
    EXPECT_TRUE(fresh.Caption.isEmpty());
    EXPECT_EQ(fresh.AudioID.GetValue(), 0u);
    EXPECT_EQ(fresh.GetObject(), nullptr);
    // Port records have no edit data, so callers of GetEditData must be ready for null.
    EXPECT_EQ(fresh.GetEditData(), nullptr);

    Krd_ns::TBUnitItemIdent unit(2, 0, 1);
    TCtrlPortNodeData port;
    port.Kind = 5;
    port.Caption = QStringLiteral("Line 1");
    // The value has bits in its highest and its lower bytes, so a copy that kept only part of the
    // word would show.
    port.AudioID.SetValue(0x01000203);
    port.SetObject(&unit);
    const std::unique_ptr<IQuorClass> clone(port.Clone());
    auto* copy = dynamic_cast<TCtrlPortNodeData*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Kind, 5u);
    EXPECT_EQ(copy->Caption, QStringLiteral("Line 1"));
    EXPECT_EQ(copy->AudioID.GetValue(), 0x01000203u);
    EXPECT_EQ(copy->GetObject(), &unit);
    EXPECT_TRUE(copy->IsSame(&port));
    EXPECT_EQ(copy->GetName(), QStringLiteral("Line 1"));
    // Copying from itself keeps everything.
    copy->CopyFrom(copy);
    // Source and target are one record here, so a copy that cleared its target first would lose
    // both values.
    EXPECT_EQ(copy->AudioID.GetValue(), 0x01000203u);
    EXPECT_EQ(copy->GetObject(), &unit);
}

TEST_F(CtrlRecordsTest, BrowseRowsStartEmptyAndAssignCopiesEveryField)
{
    TCtrlIOUnitBrowseData fresh;
    EXPECT_EQ(fresh.GetIdent(), 0u);
    EXPECT_EQ(fresh.RowKind, TCtrlIOUnitBrowseData::rkNone);
    EXPECT_EQ(fresh.SecondValue, 0);
    EXPECT_EQ(fresh.SecondObject, nullptr);
    EXPECT_EQ(fresh.SiblingID | fresh.PeerUnit | fresh.PeerPort, 0);
    EXPECT_TRUE(fresh.Text0.isEmpty());
    EXPECT_EQ(fresh.GetObject(), nullptr);
    EXPECT_FALSE(fresh.IsTaggable());
    // Without an object there is no tag either, even when one is asked for with true.
    EXPECT_EQ(fresh.GetObjectTag(true), nullptr);
    EXPECT_EQ(*fresh.GetClassInfo()->GetClassID(), TCtrlIOUnitBrowseData::ClassID);

    TCtrlIOUnitBrowseData row;
    // Only the packed identifier of unit 3, port 4 is taken over; the temporary that built it is
    // gone after this statement.
    row.SetIdent(Krd_ns::TBUnitItemIdent(3, 4, Krd_ns::TBUnitItemIdent::itUnitOrPort, nullptr, 2).GetIdent());
    row.SetNameText(QStringLiteral("Core.Net A"));
    row.RowKind = TCtrlIOUnitBrowseData::rkPort;
    row.SecondValue = 4;
    // The pointer is a mere marker with an address of its own. Nothing may follow it: the row and
    // its clone only store it and hand it back.
    row.SecondObject = reinterpret_cast<Hwinfo_ns::IHWInfo*>(&row);
    row.SiblingID = 9;
    row.PeerUnit = 5;
    row.PeerPort = 6;
    row.Text0 = QStringLiteral("Box.Net B");
    // Another marker address, stored and compared but not to be used as an object.
    auto* object = reinterpret_cast<Bo_ns::IBlockObject*>(&fresh);
    row.SetObject(object);

    const std::unique_ptr<IQuorClass> clone(row.Clone());
    auto* copy = dynamic_cast<TCtrlIOUnitBrowseData*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetIdent(), row.GetIdent());
    // The text given to SetNameText comes back through GetName, also from the clone.
    EXPECT_EQ(copy->GetName(), QStringLiteral("Core.Net A"));
    EXPECT_EQ(copy->RowKind, TCtrlIOUnitBrowseData::rkPort);
    EXPECT_EQ(copy->SecondValue, 4);
    EXPECT_EQ(copy->SecondObject, row.SecondObject);
    EXPECT_EQ(copy->SiblingID, 9);
    EXPECT_EQ(copy->PeerUnit, 5);
    EXPECT_EQ(copy->PeerPort, 6);
    EXPECT_EQ(copy->Text0, QStringLiteral("Box.Net B"));
    EXPECT_EQ(copy->GetObject(), object);

    // A plain identifier is another class: nothing is taken, and the answer says so.
    Krd_ns::TBUnitItemIdent plain(7, 8, 1);
    // Anything taken from the plain identifier would turn unit 3, port 4 into unit 7, port 8,
    // which the next check would notice.
    EXPECT_FALSE(copy->Assign(&plain));
    EXPECT_EQ(copy->GetIdent(), row.GetIdent());
}

// Two rows are the same entry when identifier and peer port match and the other row's kind is
// unset or the same; a plain identifier names a row by its identifier, but a unit or port
// identifier never names a signal row.
TEST_F(CtrlRecordsTest, BrowseRowsCompareByIdentifierPeerAndKind)
{
    using Krd_ns::TBUnitItemIdent;
    // One argument sets both peer fields: peer unit 5 gives peer port 1, and peer unit 0 leaves
    // both at 0.
    const auto makeRow = [](quint16 unit, quint16 port, quint16 type, quint8 kind, quint16 peerUnit) {
        auto row = std::make_unique<TCtrlIOUnitBrowseData>();
        row->SetIdent(TBUnitItemIdent(unit, port, type, nullptr, 2).GetIdent());
        row->RowKind = kind;
        row->PeerUnit = peerUnit;
        row->PeerPort = peerUnit ? 1 : 0;
        return row;
    };
    constexpr quint16 kUnitType = TBUnitItemIdent::itUnitOrPort;
    const auto port = makeRow(3, 4, kUnitType, TCtrlIOUnitBrowseData::rkPort, 0);
    // Each row is compared with the row for port 3/4 without a peer. Kind rkNone matches because
    // an unset kind leaves the question open, rkUnit does not; peer unit 5 brings peer port 1
    // against 0 and fails, as does port 5 against 4.
    const struct
    {
        quint16 unit, port;
        quint8 kind;
        quint16 peerUnit;
        bool same;
    } rows[] = {
        {3, 4, TCtrlIOUnitBrowseData::rkPort, 0, true},
        {3, 4, TCtrlIOUnitBrowseData::rkNone, 0, true},
        {3, 4, TCtrlIOUnitBrowseData::rkUnit, 0, false},
        {3, 4, TCtrlIOUnitBrowseData::rkPort, 5, false},
        {3, 5, TCtrlIOUnitBrowseData::rkPort, 0, false},
        // Kinds outside device to signal count as none.
        {3, 4, 9, 0, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(int(r.kind));
        const auto other = makeRow(r.unit, r.port, kUnitType, r.kind, r.peerUnit);
        EXPECT_EQ(port->IsSameIdent(other.get()), r.same);
    }
    // RowKind is a plain field and takes any number; GetKind sorts it out on reading. 4 is still
    // rkSignal, while 9 falls back to rkNone.
    EXPECT_EQ(makeRow(3, 4, kUnitType, 9, 0)->GetKind(), TCtrlIOUnitBrowseData::rkNone);
    EXPECT_EQ(makeRow(3, 4, kUnitType, 4, 0)->GetKind(), TCtrlIOUnitBrowseData::rkSignal);

    // Plain identifiers: the packed words count, and unit or port ones never name a signal row.
    const TBUnitItemIdent plainPort(3, 4, kUnitType, nullptr, 2);
    // Same unit and port as plainPort but type 0. The type is part of the identifier, so the port
    // row does not match it.
    const TBUnitItemIdent plainSignals(3, 4, 0, nullptr, 2);
    EXPECT_TRUE(port->IsSameIdent(&plainPort));
    EXPECT_FALSE(port->IsSameIdent(&plainSignals));
    const auto signalRow = makeRow(3, 4, 0, TCtrlIOUnitBrowseData::rkSignal, 0);
    EXPECT_TRUE(signalRow->IsSameIdent(&plainSignals));
    // Row and plain identifier agree in full here, yet the answer is false because the row's kind
    // is signal. The unit row below has the same identifier and does match.
    const auto typedSignalRow = makeRow(3, 4, kUnitType, TCtrlIOUnitBrowseData::rkSignal, 0);
    EXPECT_FALSE(typedSignalRow->IsSameIdent(&plainPort));
    EXPECT_TRUE(makeRow(3, 4, kUnitType, TCtrlIOUnitBrowseData::rkUnit, 0)->IsSameIdent(&plainPort));
}

} // namespace
