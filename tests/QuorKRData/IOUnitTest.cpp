// The IO unit's data: its stored layout (the order of the value group and of
// the child blocks), what reading repairs or refuses, its properties, labels,
// deletion, and the small records it keeps (port connections, routing
// entries, GPIO ports).
#include "IOUnitFixture.h"
#include "TraceRecorder.h"
#include "WindowApp.h"

#include "IOLogic.h"
#include "IOUnitRouting.h"
#include "IOUnitRoutingAddr.h"
#include "InputLogic.h"
#include "OutputLogic.h"

#include "BlockFilter.h"
#include "BlockFilterBinary32.h"
#include "BlockFilterXML.h"
#include "IQuorProperty.h"
#include "QuorMemoryStream.h"

#include <QDomDocument>

namespace krtest {
namespace {

// The stream holds UTF-16, two bytes to a unit, so half the byte count is the length: 200 bytes
// give at most 100 characters. The length is passed because the bytes need not end in a zero unit.
// fromUtf16 copies, so the text outlives the local byte array.
QString XMLText(TQuorMemoryStream& stream)
{
    const QByteArray bytes = stream.ToByteArray();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

// Writes without a stream header, so the text can go straight to the DOM parser or be edited and
// read again with the same flag. A failed write is recorded by EXPECT, and whatever text was
// produced is still returned.
QString WriteXML(TIOUnit* unit, quint32 flags = 0)
{
    TQuorMemoryStream stream(8192);
    TXMLFilter writer(&stream, bffNoStreamHeader | flags, nullptr);
    EXPECT_LT(writer.Write(u"IOUNIT", unit), iosError);
    return XMLText(stream);
}

// The tags directly under the first element of the name, without block information.
QStringList ChildTags(const QString& xml, const QString& element)
{
    // Text that does not parse fails the expectation and leaves the document empty, which then
    // yields an empty list.
    QDomDocument document;
    EXPECT_TRUE(bool(document.setContent(xml)));
    // Elements are found in document order at any depth, so item 0 is the outermost or earliest
    // match. For "Values" this must be the unit's own group, not that of a child block further
    // down. No match gives a null element and an empty list.
    QDomElement found = document.elementsByTagName(element).item(0).toElement();
    QStringList tags;
    for (QDomElement e = found.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.tagName() != QStringLiteral("BlockInfo"))
            tags << e.tagName();
    return tags;
}

// The flags must be the same here and in ReadBinary, because without a stream header or
// compression the bytes are taken as they stand. Flags are cut to 16 bits, so a bit above those
// would be lost.
QByteArray WriteBinary(TIOUnit* unit, quint32 flags = 0)
{
    TQuorMemoryStream stream(8192);
    {
        // The inner block destroys the filter before the bytes are copied, so whatever it still
        // does to the stream at the end of its life is in the result.
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | flags), &ProjectFileVersion());
        EXPECT_LT(filter.Write(u"IOUNIT", unit), iosError);
    }
    // This QByteArray constructor makes a deep copy, which is needed because the stream and its
    // memory go away on return.
    return QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
}

// Hands back the filter's status instead of checking it, since one test expects a reading that
// ends in UnknownTypeStatus.
qint16 ReadBinary(TIOUnit* unit, const QByteArray& bytes, quint32 flags = 0)
{
    TQuorMemoryStream stream(8192);
    stream.write(bytes);
    // Writing leaves the position behind the last byte; without going back to 0 the filter would
    // start at the end of the data.
    stream.seek(0);
    TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | flags), &ProjectFileVersion());
    return filter.Read(u"IOUNIT", unit);
}

TEST_F(IOUnitTest, ValueGroupAndChildrenInTheirStoredOrder)
{
    TIOUnit* unit = Unit(7, "PT_SEED_FADER_MODULE", QStringLiteral("Desk"));
    // One connection and one property word give both containers content. Empty containers may be
    // missing from the output, and the two are required at the end of the block order check.
    unit->GetConnects()->InsertNewKRObject(quint32(-1));
    unit->GetPropertyDataList()->Insert(BO_END_POS, 5u);
    const QString xml = WriteXML(unit);
    // The comparison is exact, so a value added, dropped or moved fails. ModeBits is meant to
    // appear twice, second and last. Both lists are joined to plain strings so that a failure
    // prints readable text.
    EXPECT_EQ(ChildTags(xml, QStringLiteral("Values")).join(u',').toStdString(),
              (QStringList{"TypeID",        "ModeBits",         "ChildId",           "Label",
                           "Location",      "MixerID",          "DefaultUnitId",     "PFaderOffset",
                           "AccessGroup",   "MetaUnitId",       "KeysProviderID",    "EncodersProviderID",
                           "KeysPerStrip",  "DisplaysPerStrip", "EncodersPerStrip",  "MetaKeyOffset",
                           "MetaDisplayOffset", "MetaEncoderOffset", "FEBInternal",  "FMaxLevels",
                           "ComponentID",   "PackageID",        "Options",           "TFTGroup",
                           "AccessView",    "DefaultView",      "LocationID",        "ModeBits"})
                  .join(u',')
                  .toStdString());
    const QStringList children = ChildTags(xml, QStringLiteral("IOUNIT"));
    const QStringList order{"Values", "APIDs", "Channels", "SubUnits", "Connects", "Keys", "Routings",
                            "RoutingAddrs", "Displays", "FaderEncoders", "GPIs", "GPOs", "InterfaceNames",
                            "PropertyData", "Components"};
    // Empty containers may be left out; those written keep the order.
    qsizetype last = -1;
    for (const QString& tag : children) {
        // A tag outside the list gives -1 and is passed over, so a new kind of block does not fail
        // here.
        const qsizetype at = order.indexOf(tag);
        if (at < 0)
            continue;
        // The index must grow strictly: Values (0), Connects (4), PropertyData (13) passes, while
        // a block out of place or written twice fails.
        EXPECT_GT(at, last) << tag.toStdString();
        last = at;
    }
    EXPECT_TRUE(children.contains(QStringLiteral("Connects")));
    EXPECT_TRUE(children.contains(QStringLiteral("PropertyData")));
    // The fader module has two keys, a display and an encoder per strip.
    QDomDocument document;
    document.setContent(xml);
    // Reads the first element of the tag in the document as hexadecimal. A missing element has
    // empty text and gives 0, so comparing with a value other than 0 also proves that the element
    // is there.
    const auto value = [&](const char* tag) {
        return document.elementsByTagName(QLatin1String(tag)).item(0).toElement().text().toUInt(nullptr, 16);
    };
    EXPECT_EQ(value("TypeID"), PartType("PT_SEED_FADER_MODULE"));
    // The byte 0xF7 is -9 when read as signed, which is the default the property test expects for
    // MaxLevelIn; the stored word carries that byte twice.
    EXPECT_EQ(value("FMaxLevels"), 0xF7F7u);
    EXPECT_EQ(value("PFaderOffset"), 253u);

    // Values only: the group and nothing below it; per-strip counts are not given.
    const QString valuesOnly = WriteXML(unit, TIOUnit::FilterValuesOnlyBit);
    EXPECT_EQ(ChildTags(valuesOnly, QStringLiteral("IOUNIT")), QStringList{QStringLiteral("Values")});
}

TEST_F(IOUnitTest, RoundTripKeepsValuesAndChildren)
{
    TIOUnit* unit = Unit(7, "PT_SEED_GPIO_BOX", QStringLiteral("Stage"));
    unit->GetLocationValue()->SetText(QStringLiteral("Studio 2"));
    // One table drives both the setting and the later check, so a word added here is tested in
    // both directions. The values differ from one another, which lets two swapped fields show up.
    struct Word
    {
        const char* name;
        quint32 value;
    } const words[] = {{"ChildId", 4},     {"PFader", 12},   {"DefaultUnitId", 0xFF02},
                       {"ComponentID", 3}, {"PackageID", 9}, {"FEBInternal", 0x44}};
    for (const Word& w : words)
        unit->SetPropUInt32(QLatin1String(w.name), w.value);
    unit->SetPropInt32(QStringLiteral("MaxLevelIn"), -20);
    unit->SetPropInt32(QStringLiteral("MaxLevelOut"), 6);
    unit->GetSubUnits()->Insert(BO_END_POS, 30u);
    unit->GetComponents()->Insert(BO_END_POS, 31u);
    unit->GetPropertyDataList()->Insert(BO_END_POS, 0xDEADBEEFu);
    // The arguments are the unit's own port, then the remote unit and its port: the checks below
    // look up port 3 and expect the remote end (5, 6).
    unit->AddPortLink(3, 5, 6);
    auto* routing = dynamic_cast<TIOUnitRouting*>(unit->GetRoutings()->InsertNewKRObject(quint32(-1)));
    ASSERT_NE(routing, nullptr);
    routing->SetPropUInt16(QStringLiteral("AddrIn"), 0x120);
    routing->SetPropUInt8(QStringLiteral("PortOut"), 4);
    // One GPI of its own instead of those the part gave it.
    unit->GetGPIs()->Clear();
    // The container returns a general object; the cast proves that it created the kind of entry
    // the test needs, and the assertion stops before a null pointer is used.
    auto* gpi = dynamic_cast<TInputLogic*>(unit->GetGPIs()->InsertNewKRObject(quint32(-1)));
    ASSERT_NE(gpi, nullptr);
    gpi->SetPropBool(QStringLiteral("PullUp"), true);
    gpi->GetLabelValue()->SetText(QStringLiteral("Door"));

    const QByteArray bytes = WriteBinary(unit);
    // The target gets no type or label of its own, so what is checked below must come from the
    // bytes.
    TIOUnit* back = device->AddUnit(8);
    ASSERT_LT(ReadBinary(back, bytes), iosError);
    EXPECT_EQ(back->GetTypeIDValue(), PartType("PT_SEED_GPIO_BOX"));
    EXPECT_EQ(back->GetLabel(), QStringLiteral("Stage"));
    EXPECT_EQ(back->GetLocationValue()->GetText(), QStringLiteral("Studio 2"));
    for (const Word& w : words)
        EXPECT_EQ(back->GetPropUInt32(QLatin1String(w.name)), w.value) << w.name;
    // The narrowing makes the check independent of sign extension: -20 is the byte 0xEC, and both
    // 236 and -20 become -20 as a qint8.
    EXPECT_EQ(qint8(back->GetPropInt32(QStringLiteral("MaxLevelIn"))), -20);
    EXPECT_EQ(qint8(back->GetPropInt32(QStringLiteral("MaxLevelOut"))), 6);
    // The size is asserted before element 0 is read, as an index into an empty list would not be a
    // clean failure.
    ASSERT_EQ(back->GetSubUnits()->Size(), 1u);
    EXPECT_EQ((*back->GetSubUnits())[0], 30u);
    EXPECT_EQ((*back->GetComponents())[0], 31u);
    EXPECT_EQ((*back->GetPropertyDataList())[0], 0xDEADBEEFu);
    TIOUnitPortConnect* connection = back->GetConnection(3);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->GetRemoteIdent(), TUnitItemIdent(5, 6));
    auto* routingBack = dynamic_cast<TIOUnitRouting*>(back->GetRoutings()->GetKRObject(0));
    ASSERT_NE(routingBack, nullptr);
    EXPECT_EQ(routingBack->GetPropUInt16(QStringLiteral("AddrIn")), 0x120);
    EXPECT_EQ(routingBack->GetPropUInt8(QStringLiteral("PortOut")), 4);
    auto* gpiBack = dynamic_cast<TInputLogic*>(back->GetGPIs()->GetKRObject(0));
    ASSERT_NE(gpiBack, nullptr);
    EXPECT_TRUE(gpiBack->GetPropBool(QStringLiteral("PullUp")));
    EXPECT_EQ(gpiBack->GetLabel(), QStringLiteral("Door"));
    // Writing the copy again covers the fields not checked by name. The units have the numbers 7
    // and 8, so equal bytes also mean that the unit's number is not part of its stored data.
    EXPECT_EQ(WriteBinary(back), bytes);
}

TEST_F(IOUnitTest, ReadingRepairsModeZeroAndRefusesUnknownTypes)
{
    TIOUnit* unit = Unit(7, "PT_SEED_IO_BOX", QStringLiteral("Box"));
    // Mode 0 goes into the stored bytes, and the reader is expected to turn it into mode 1.
    unit->SetTypeAndMode(unit->GetTypeIDValue(), 0);
    TIOUnit* back = device->AddUnit(8);
    ASSERT_LT(ReadBinary(back, WriteBinary(unit)), iosError);
    EXPECT_EQ(back->GetModeBitsValue(), 1u);

    // A type the database does not know is reported, and its children are kept for the next save.
    unit->SetTypeAndMode(4711, 1);
    unit->AddPortLink(1, 2, 3);
    unit->GetPropertyDataList()->Insert(BO_END_POS, 77u);
    const QByteArray stored = WriteBinary(unit);
    TIOUnit* unknown = device->AddUnit(9);
    // The status is compared exactly, yet the unit has to be filled all the same: type number,
    // connection and property word are all in place after this result.
    EXPECT_EQ(ReadBinary(unknown, stored), TIOUnit::UnknownTypeStatus);
    EXPECT_EQ(unknown->GetTypeIDValue(), 4711u);
    EXPECT_EQ(unknown->GetConnects()->Size(), 1u);
    EXPECT_EQ(unknown->GetPropertyText(QStringLiteral("Type"), nullptr, QString()), QStringLiteral("(unknown)"));
    // Saving the unknown unit has to give back the same bytes, so opening and storing a project
    // does not lose data of a type that the database lacks.
    EXPECT_EQ(WriteBinary(unknown), stored);
}

TEST_F(IOUnitTest, ValuesOnlyReadLeavesTheChildren)
{
    TIOUnit* unit = Unit(7, "PT_SEED_IO_BOX", QStringLiteral("Box"));
    unit->AddPortLink(1, 2, 3);
    const QByteArray valuesOnly = WriteBinary(unit, TIOUnit::FilterValuesOnlyBit);
    // The smaller size shows that the flag really left the children out; otherwise the reading
    // below would prove nothing about keeping them.
    EXPECT_LT(valuesOnly.size(), WriteBinary(unit).size());
    // The new label gives the reading something to undo. Getting "Box" back shows that the values
    // were read, while the connection count of 1 shows that the children were neither cleared nor
    // doubled.
    unit->GetLabelValue()->SetText(QStringLiteral("Renamed"));
    ASSERT_LT(ReadBinary(unit, valuesOnly, TIOUnit::FilterValuesOnlyBit), iosError);
    EXPECT_EQ(unit->GetLabel(), QStringLiteral("Box"));
    EXPECT_EQ(unit->GetConnects()->Size(), 1u);
}

TEST_F(IOUnitTest, PropertiesInTheirOrderWithDefaults)
{
    // The unit has no part type at first, so the list and the defaults below do not depend on any
    // entry of the part database.
    TIOUnit* unit = device->AddUnit(7);
    unit->InitNew();
    QStringList names;
    // Walks by index, so the order itself is tested. Null entries and properties of other groups
    // are skipped, and the names compared are those of group 0xFFFE alone.
    for (int i = 0; i < unit->GetPropertyCount(); ++i)
        if (IQuorProperty* property = unit->GetPropertyAt(i); property && property->GetGroupID() == 0xFFFE)
            names << property->GetName();
    EXPECT_EQ(names, (QStringList{"MixerID", "MaxLevelIn", "MaxLevelOut", "LocationID", "PFader", "DefaultView",
                                  "AccessView", "TFTGroup", "ComponentID", "PackageID", "ChildId", "DefaultUnitId",
                                  "KeysProviderID", "DiffPFaderAssoc", "HasGaps", "HasFader", "InvertFader",
                                  "ZerodbTop", "FaderSpeed", "FEBInternal", "FaderEncoderBus", "AudioBaseInput",
                                  "AudioBaseOutput", "AudioRangeInput", "AudioRangeOutput", "Label", "EncPerStrip",
                                  "Type", "ModeBits", "TypeID", "UnitID", "AccessGroup", "MetaTypeID"}));
    EXPECT_EQ(unit->GetPropUInt8(QStringLiteral("MixerID")), 255);
    EXPECT_EQ(unit->GetPropUInt8(QStringLiteral("PFader")), 253);
    EXPECT_EQ(qint8(unit->GetPropInt32(QStringLiteral("MaxLevelIn"))), -9);
    EXPECT_EQ(unit->GetPropertyText(QStringLiteral("UnitID"), nullptr, QString()), QStringLiteral("ModID 007"));
    EXPECT_EQ(unit->GetPropertyText(QStringLiteral("Type"), nullptr, QString()), QStringLiteral("(unknown)"));
    EXPECT_EQ(unit->GetPropUInt32(QStringLiteral("AudioBaseOutput")), 0u);
    EXPECT_EQ(unit->GetPropUInt32(QStringLiteral("AudioRangeInput")), 0u);
    // The mode is handed over by address, so it needs a variable that lives through the call.
    const quint32 mode = 0;
    unit->SetPartType(PartType("PT_SEED_FADER_MODULE"), &mode, nullptr, nullptr);
    EXPECT_EQ(unit->GetPropertyText(QStringLiteral("Type"), nullptr, QString()), QStringLiteral("Seed Fader Module"));
    EXPECT_EQ(unit->GetPropUInt32(QStringLiteral("TypeID")), PartType("PT_SEED_FADER_MODULE"));
    EXPECT_EQ(unit->GetPropUInt32(QStringLiteral("MetaTypeID")), PartType("PT_SEED_FADER_MODULE"));
}

TEST_F(IOUnitTest, AudioBasesFollowTheProviders)
{
    TIOUnit* unit = device->AddUnit(7);
    // The vector is a temporary that lives until the end of this statement, so its data pointer is
    // good only during the call. One mono record gives an input range of 1 and leaves the output
    // base at 0.
    unit->GetProviders()->InitProviders(std::vector<TAudioIDCreationInfo>{Mono(AT_CARDIO)}.data(), 1, device);
    EXPECT_EQ(unit->GetPropUInt32(QStringLiteral("AudioBaseOutput")), 0u);
    EXPECT_EQ(unit->GetPropUInt32(QStringLiteral("AudioRangeInput")), 1u);
    TIOUnit* both = device->AddUnit(8);
    const std::vector<TAudioIDCreationInfo> records{Mono(AT_CARDIO), Mono(AT_CARDIO, true)};
    both->GetProviders()->InitProviders(records.data(), 2, device);
    // Provider 1 belongs to the second record, the one made with true. The output base is its
    // first ID word plus 0x8000: a word of 0x0040 would give 0x8040.
    const quint32 first = both->GetProvider(1)->GetFirstAudioIDWord();
    EXPECT_EQ(both->GetPropUInt32(QStringLiteral("AudioBaseOutput")), first + 0x8000u);
}

TEST_F(IOUnitTest, FullLabelNamesTheOwnerFirst)
{
    TIOUnit* desk = Unit(2, "PT_SEED_MAPPED_UNIT", QStringLiteral("Desk"));
    TIOUnit* sub = Unit(3, "PT_SEED_SUB_UNIT");
    TIOUnit* component = Unit(4, "PT_SEED_SUB_UNIT", QStringLiteral("Part"));
    desk->GetSubUnits()->Insert(BO_END_POS, 3u);
    desk->GetComponents()->Insert(BO_END_POS, 4u);
    const QString subType = QString::number(PartType("PT_SEED_SUB_UNIT"));
    // A unit without a label is named by type number, dash and unit number, but only when the
    // parent is asked for; otherwise the text is empty. A unit with no owner gives just its own
    // label.
    struct Case
    {
        TIOUnit* unit;
        bool withParent;
        QString expected;
    } const cases[] = {
        {sub, true, QStringLiteral("Desk.") + subType + QStringLiteral("-3")},
        {sub, false, QString()},
        {component, true, QStringLiteral("Desk.Part")},
        {desk, true, QStringLiteral("Desk")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(c.unit->GetFullLabel(c.withParent), c.expected);
    }
    sub->GetLabelValue()->SetText(QStringLiteral("Left"));
    EXPECT_EQ(sub->GetFullLabel(true), QStringLiteral("Desk.Left"));
    // Child number 0 stands for the unit itself.
    EXPECT_EQ(sub->FindChildUnit(0), static_cast<IIOUnit*>(sub));
    // Sub-units are matched by ChildId and components by ComponentID. PackageID is set to 2 on
    // purpose: number 2 must find the sub-unit, and GetComponent(2) must find nothing.
    sub->SetPropUInt16(QStringLiteral("ChildId"), 2);
    component->SetPropUInt16(QStringLiteral("ComponentID"), 5);
    component->SetPropUInt16(QStringLiteral("PackageID"), 2);
    EXPECT_EQ(desk->FindChildUnit(2), static_cast<IIOUnit*>(sub));
    EXPECT_EQ(desk->FindChildUnit(5), static_cast<IIOUnit*>(component));
    EXPECT_EQ(desk->FindChildUnit(6), nullptr);
    EXPECT_EQ(desk->GetComponent(5), static_cast<IIOUnit*>(component));
    EXPECT_EQ(desk->GetComponent(2), nullptr);
}

TEST_F(IOUnitTest, DeletionTracesNotifiesAndTakesSubUnitsAndComponents)
{
    TWindowApp app;
    TManager manager;
    RemakeProjectWithOwner(&manager);
    TIOUnit* desk = Unit(2, "PT_SEED_MAPPED_UNIT", QStringLiteral("Desk"));
    TIOUnit* peer = Unit(3, "PT_SEED_MAPPED_UNIT", QStringLiteral("Peer"));
    // The numbers 20 and 21 are 0x14 and 0x15, as they show up in the low word of the keys checked
    // below.
    Unit(20, "PT_SEED_SUB_UNIT");
    Unit(21, "PT_SEED_SUB_UNIT");
    desk->GetSubUnits()->Insert(BO_END_POS, 20u);
    desk->GetComponents()->Insert(BO_END_POS, 21u);
    // The connection is made from both ends, so deleting the desk must also remove the entry that
    // the peer holds.
    ASSERT_TRUE(desk->ConnectPart(3, peer, 5, false));
    // Drops the messages caused by the setup, so that only those of the deletion are left to
    // compare.
    app.received.clear();
    TraceRecorder trace;
    ASSERT_TRUE(device->DeleteIOUnit(2));
    EXPECT_EQ(device->GetUnit(2), nullptr);
    EXPECT_EQ(device->GetUnit(20), nullptr);
    EXPECT_EQ(device->GetUnit(21), nullptr);
    EXPECT_EQ(peer->GetConnects()->Size(), 0u);
    EXPECT_TRUE(Mirrored(device, 0));
    const QString line = QStringLiteral("IOUnit::BefDelete  - unit-id(2) unit-type(%1)")
                             .arg(PartType("PT_SEED_MAPPED_UNIT"));
    EXPECT_TRUE(trace.lines.contains(qMakePair(quint32(TIOUnit::TraceDebug), line)));
    // The project passes each removal on to the application window with the device's key of
    // the unit: kind 2, device 9, the unit's number.
    std::vector<intptr_t> removed;
    // Other messages may reach the window as well; only project messages that carry a unit notice
    // are collected, in the order of arrival.
    for (const auto& got : app.received)
        if (got.msg == TKRProject::WM_QUOR_PROJECTMESSAGE && got.w == TIOUnit::UnitNotice)
            removed.push_back(got.l);
    // 0x02090014 splits into 02, 09 and 0014, which is unit 20. The order counts too: the sub-unit
    // goes first, then the component, and the desk itself last.
    EXPECT_EQ(removed, (std::vector<intptr_t>{0x02090014, 0x02090015, 0x02090002}));
    // The project is a member of the fixture and would outlive the local manager and window, so it
    // has to go while both still exist.
    project.reset();
}

TEST_F(IOUnitTest, FirstNumberIsAnnounced)
{
    TWindowApp app;
    TManager manager;
    RemakeProjectWithOwner(&manager);
    // Collects the keys afresh on each call, so the list grows over the test and the same single
    // key must still be found after the second SetID.
    const auto notices = [&app] {
        std::vector<intptr_t> keys;
        for (const auto& got : app.received)
            if (got.msg == TKRProject::WM_QUOR_PROJECTMESSAGE && got.w == TIOUnit::UnitNotice)
                keys.push_back(got.l);
        return keys;
    };
    {
        // Starting at number 0 makes the first SetID the one that is announced: kind 1, device 9,
        // unit 0x000C, which is 12. The change to 13 must add no message.
        TIOUnit unit(device, 0);
        unit.SetID(12, sidNormal);
        EXPECT_EQ(notices(), std::vector<intptr_t>{0x0109000C});
        unit.SetID(13, sidNormal);
        EXPECT_EQ(notices(), std::vector<intptr_t>{0x0109000C});
    }
    // While a project is being opened nothing is passed on.
    app.received.clear();
    // The flag has to be set before the unit gets its first number, because that is the moment at
    // which the notice would be sent.
    manager.opening = true;
    {
        TIOUnit unit(device, 0);
        unit.SetID(14, sidNormal);
        EXPECT_TRUE(notices().empty());
    }
    manager.opening = false;
    project.reset();
}

// ---- port connections and routing entries -----------------------------------------------------

TEST_F(IOUnitTest, ConnectionStoresUnitAndPortInOneWord)
{
    TIOUnit* unit = Unit(7, "PT_SEED_IO_BOX", QStringLiteral("Box"));
    unit->AddPortLink(1, 3, 5);
    const QString xml = WriteXML(unit);
    // Hand-written: unit 3 in the high word, port 5 in the low word; no device byte.
    EXPECT_TRUE(xml.contains(QStringLiteral("<IdentIdent>0x00030005</IdentIdent>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Options>0x00000000</Options>")));

    QString edited = xml;
    // QString::replace leaves the text alone when nothing matches; the two expectations above make
    // sure that both strings are there to be replaced.
    edited.replace(QStringLiteral("<IdentIdent>0x00030005</IdentIdent>"), QStringLiteral("<IdentIdent>0x00070002</IdentIdent>"));
    // 0xA0000004 has bits 31 and 29 set, so Redundant and AutoConnected are true, bit 30 for
    // Extended is clear, and the low word gives mapped port 4.
    edited.replace(QStringLiteral("<Options>0x00000000</Options>"), QStringLiteral("<Options>0xA0000004</Options>"));
    TQuorMemoryStream stream(8192);
    // Each UTF-16 unit takes two bytes, and the ending zero is not written, which matches what
    // XMLText takes apart.
    stream.write(reinterpret_cast<const char*>(edited.utf16()), edited.size() * 2);
    stream.seek(0);
    TIOUnit* back = device->AddUnit(8);
    TXMLFilter reader(&stream, bffNoStreamHeader, nullptr);
    ASSERT_LT(reader.Read(u"IOUNIT", back), iosError);
    TIOUnitPortConnect* connection = back->GetConnection(1);
    ASSERT_NE(connection, nullptr);
    // The stored word has no place for a device, so the ident read back has device 0 with unit 7
    // and port 2.
    EXPECT_EQ(connection->GetRemoteIdent(), TUnitItemIdent(quint8(0), 7, 2));
    EXPECT_EQ(connection->GetMappedPort(), 4u);
    EXPECT_TRUE(connection->GetPropBool(QStringLiteral("Redundant")));
    EXPECT_TRUE(connection->GetPropBool(QStringLiteral("AutoConnected")));
    EXPECT_FALSE(connection->GetPropBool(QStringLiteral("Extended")));
}

TEST_F(IOUnitTest, ConnectionOptionBits)
{
    // Flags and mapped port share one 32-bit word. With Redundant the word is 0x8000BEEF; clearing
    // the flag must give 0x0000BEEF again, so neither setter may touch the other's bits.
    struct Case
    {
        const char* property;
        quint32 bits;
    } const cases[] = {{"AutoConnected", 1u << 29}, {"Extended", 1u << 30}, {"Redundant", 1u << 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        TIOUnitPortConnect connection(nullptr);
        connection.SetPropUInt16(QStringLiteral("MappedPort"), 0xBEEF);
        connection.SetPropBool(QLatin1String(c.property), true);
        EXPECT_EQ(connection.GetConnectionOptions(), c.bits | 0xBEEFu);
        EXPECT_EQ(connection.GetPropUInt16(QStringLiteral("MappedPort")), 0xBEEF);
        connection.SetPropBool(QLatin1String(c.property), false);
        EXPECT_EQ(connection.GetConnectionOptions(), 0xBEEFu);
    }
}

TEST_F(IOUnitTest, AConnectionsMappedPortIsNotTheBlockObjectsOptionByte)
{
    // Port 0x41 carries bit 0x40, which in the block object's option byte
    // tells the readers to keep the object's ID: the port must not.
    TIOUnit* unit = Unit(7, "PT_SEED_GPIO_BOX", QStringLiteral("Stage"));
    unit->AddPortLink(3, 5, 6);
    ASSERT_TRUE(unit->SetConnectionMappedPort(3, 0x41));
    // GetOptions is the byte of the general block object, not the word returned by
    // GetConnectionOptions. Were the two shared, 0x41 & 0x40 would leave the bit set here.
    EXPECT_EQ(unit->GetConnection(3)->GetOptions() & boKeepIDOnRead, 0u);

    TIOUnit* back = device->AddUnit(8);
    ASSERT_LT(ReadBinary(back, WriteBinary(unit)), iosError);
    TIOUnitPortConnect* read = back->GetConnection(3);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetMappedPort(), 0x41u);
    // The remote end is checked along with the port, since keeping the wrong data on reading could
    // spoil more than the port.
    EXPECT_EQ(read->GetRemoteIdent(), TUnitItemIdent(5, 6));
}

TEST_F(IOUnitTest, RoutingEntriesKeepTheirProperties)
{
    TIOUnit* unit = Unit(7, "PT_SEED_IO_BOX", QStringLiteral("Box"));
    auto* address = dynamic_cast<TIOUnitRoutingAddr*>(unit->GetRoutingAddrs()->InsertNewKRObject(quint32(-1)));
    ASSERT_NE(address, nullptr);
    // Addr and the low word of AudioID are both 0x40, but AudioID also has high bits, so a value
    // cut to 16 bits would be noticed.
    address->SetPropUInt16(QStringLiteral("Count"), 8);
    address->SetPropUInt16(QStringLiteral("Addr"), 0x40);
    address->SetPropUInt32(QStringLiteral("AudioID"), 0x09000040);
    address->SetPropUInt8(QStringLiteral("Port"), 2);
    TIOUnit* back = device->AddUnit(8);
    ASSERT_LT(ReadBinary(back, WriteBinary(unit)), iosError);
    auto* read = dynamic_cast<TIOUnitRoutingAddr*>(back->GetRoutingAddrs()->GetKRObject(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetPropUInt16(QStringLiteral("Count")), 8);
    EXPECT_EQ(read->GetPropUInt16(QStringLiteral("Addr")), 0x40);
    EXPECT_EQ(read->GetPropUInt32(QStringLiteral("AudioID")), 0x09000040u);
    EXPECT_EQ(read->GetPropUInt8(QStringLiteral("Port")), 2);
}

// ---- GPIO ports -----------------------------------------------------------------------------------

TEST_F(IOUnitTest, LogicPortsFindTheirDefinitionByDirectionAndPosition)
{
    // The box's logics have the directions 1, 0, 0, 1, 0.
    TIOUnit* unit = Unit(7, "PT_SEED_GPIO_BOX", QStringLiteral("Box"));
    // Ports of the test's own in place of those the part gave the unit.
    unit->GetGPIs()->Clear();
    unit->GetGPOs()->Clear();
    std::vector<TInputLogic*> gpis;
    // Four inputs are made for only three input definitions, so that the last one has nothing to
    // match.
    for (int i = 0; i < 4; ++i)
        gpis.push_back(dynamic_cast<TInputLogic*>(unit->GetGPIs()->InsertNewKRObject(quint32(-1))));
    auto* gpo = dynamic_cast<TOutputLogic*>(unit->GetGPOs()->InsertNewKRObject(quint32(-1)));
    ASSERT_TRUE(gpis[3] && gpo);
    // Direction 0 belongs to the inputs and 1 to the outputs, each counted on its own. The inputs
    // match positions 1, 2 and 4 of the five, so the third one gets "Contact 3"; the output
    // matches position 0. An input without a definition shows "?".
    struct Case
    {
        TIOLogic* port;
        const char* label;
    } const cases[] = {{gpis[0], "Contact 1"}, {gpis[1], "Contact 2"}, {gpis[2], "Contact 3"}, {gpis[3], "?"},
                       {gpo, "Lamp A"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.port->GetFullHWLabel(false), QLatin1String(c.label));
    }
    EXPECT_EQ(gpis[3]->GetHWLogic(), nullptr);
    EXPECT_EQ(gpis[2]->GetFullHWLabel(true), QStringLiteral("Box.Contact 3"));
    gpo->GetLabelValue()->SetText(QStringLiteral("Red light"));
    // Here the unit's label stands in front although the argument is false, unlike
    // GetFullHWLabel(false) above, which gives the bare hardware label.
    EXPECT_EQ(gpo->GetFullLabel(false), QStringLiteral("Box.Red light"));
    EXPECT_EQ(gpo->GetTypeName(), QStringLiteral("GPO"));
    EXPECT_EQ(gpis[0]->GetTypeName(), QStringLiteral("GPI"));
    // Each GPI owns one logic address of its own.
    EXPECT_EQ(gpis[0]->GetLogicProviderID()->GetCount(), 1);
    // The two ports must differ in their provider number, as a shared one would make two contacts
    // answer to the same address.
    EXPECT_NE(gpis[0]->GetPropUInt16(QStringLiteral("GPIProviderID")),
              gpis[1]->GetPropUInt16(QStringLiteral("GPIProviderID")));
}

} // namespace
} // namespace krtest
