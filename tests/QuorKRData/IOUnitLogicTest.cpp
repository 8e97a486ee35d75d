// The IO unit's logic ports across a new hardware-database data set, the
// default label, the level constants, the XML action that switches mode
// bits, the device-link mode switch and the work after loading.
#include "IOUnitDump.h"
#include "IOUnitFixture.h"
#include "ConsoleNet.h"
#include "DeviceLinks.h"
#include "IDeviceLink.h"

#include "InputLogic.h"
#include "XMLClass.h"
#include "XMLPropertyGroup.h"

#include "BlockFilter.h"
#include "BlockFilterBinary32.h"
#include "PropertyDescShared.h"
#include "QuorMemoryStream.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"
#include "QuorTestPaths.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

namespace krtest {
namespace {

// Adds lookups of ports by ID and a way to bring in a second, altered data set, on top of the
// units and the database of the base fixture.
class IOUnitLogic : public IOUnitTest
{
protected:
    // Gives null for a missing port as well as for one of another class, since the cast passes a
    // null on.
    static TKRObject* Port(TKRObjectVec* ports, quint32 id)
    {
        return dynamic_cast<TKRObject*>(ports->GetKRObjectByID(id));
    }
    // A missing port reads as "(none)", so a comparison fails with a readable text instead of
    // reaching through a null pointer.
    static QString Label(TKRObjectVec* ports, quint32 id)
    {
        TKRObject* port = Port(ports, id);
        return port ? port->GetLabelValue()->GetText() : QStringLiteral("(none)");
    }
    // The seed database once more as a newer data set, with the replacements made in its part file;
    // the import makes it the active one. Answers its ID, 0 when it could not be made.
    quint32 ImportNewerSeed(std::initializer_list<std::pair<const char*, const char*>> changes)
    {
        if (!folder.isValid() || !QDir().mkpath(folder.filePath(QStringLiteral("xml"))))
            return 0;
        const QDir seed(QStringLiteral(QUOR_SEED_WORKING_FOLDER "/xml"));
        // Every XML file is copied, although just two are altered, so that the import finds a
        // complete set in the new folder.
        for (const QString& name : seed.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
            QFile in(seed.filePath(name));
            if (!in.open(QIODevice::ReadOnly))
                return 0;
            QString text = QString::fromUtf8(in.readAll());
            // Raising the version by one is what sets this data set apart from the seed as the
            // newer one.
            if (name == QStringLiteral("master.xml"))
                text.replace(QStringLiteral("Version=\"$07400001\""),
                             QStringLiteral("Version=\"$07400002\""));
            if (name == QStringLiteral("part_exchange.xml"))
                for (const auto& [from, to] : changes) {
                    // A text that is not in the file would be replaced nowhere, and the test would
                    // then run against unchanged data; this makes such a mismatch visible.
                    EXPECT_TRUE(text.contains(QLatin1String(from))) << from;
                    text.replace(QLatin1String(from), QLatin1String(to));
                }
            QFile out(folder.filePath(QStringLiteral("xml/") + name));
            // The file object closes at the end of each turn of the loop, so all files are
            // complete on disk before the import reads them.
            if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0)
                return 0;
        }
        auto* root = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(db->AddDataSet());
        if (!root)
            return 0;
        // The import is given the parent folder, not the "xml" folder below it that holds the
        // files.
        Hwinfo_ns::TXMLImport import(root, folder.path());
        return import.Import() == Hwinfo_ns::hisOk ? root->GetID() : 0;
    }

    // Belongs to the fixture object, so each test gets a fresh folder, which is deleted together
    // with its files when the test is over.
    QTemporaryDir folder;
};

TEST_F(IOUnitLogic, InputsTakeTheLogicTypeOfTheirElement)
{
    TIOUnit* box = Unit(2, "PT_SEED_XCHG_OLD");
    ASSERT_NE(box, nullptr);
    // The middle input has another type than its neighbours, so a mix-up of ports or one type used
    // for all would show.
    const std::pair<quint32, quint8> expected[] = {{0, 2}, {1, 29}, {2, 2}};
    for (const auto& [id, type] : expected) {
        SCOPED_TRACE(id);
        auto* gpi = dynamic_cast<TInputLogic*>(Port(box->GetGPIs(), id));
        ASSERT_NE(gpi, nullptr);
        EXPECT_EQ(gpi->GetLogicType(), type);
    }
}

TEST_F(IOUnitLogic, DefaultLabelCountsTheUnitsOfTheType)
{
    std::vector<TIOUnit*> boxes;
    // Units 5, 6 and 7 become "-1", "-2" and "-3": the suffix counts units of the type and does
    // not follow the unit number.
    for (quint32 number : {5u, 6u, 7u}) {
        TIOUnit* box = device->AddUnit(number);
        ASSERT_TRUE(box->SetType(PartType("PT_SEED_XCHG_OLD")));
        boxes.push_back(box);
    }
    // Added fourth, but the first of its type, so its count starts at 1 again.
    TIOUnit* only = device->AddUnit(8);
    ASSERT_TRUE(only->SetType(PartType("PT_SEED_XCHG_NEW")));
    EXPECT_EQ(boxes[0]->GetLabelValue()->GetText(), QStringLiteral("XBoxA-1"));
    EXPECT_EQ(boxes[2]->GetLabelValue()->GetText(), QStringLiteral("XBoxA-3"));
    EXPECT_EQ(only->GetLabelValue()->GetText(), QStringLiteral("XBoxB-1"));
    // A labelled unit keeps its label; an emptied one is counted again.
    boxes[1]->GetLabelValue()->SetText(QStringLiteral("Stage"));
    boxes[1]->SetDefaultLabel();
    EXPECT_EQ(boxes[1]->GetLabelValue()->GetText(), QStringLiteral("Stage"));
    boxes[2]->GetLabelValue()->SetText(QString());
    // The count gives 3 again because "Stage" is still a unit of this type, whatever its label
    // says.
    boxes[2]->SetDefaultLabel();
    EXPECT_EQ(boxes[2]->GetLabelValue()->GetText(), QStringLiteral("XBoxA-3"));
}

TEST_F(IOUnitLogic, UserLabelsSurviveANewDataSetWhereTypeAndAssociationAgree)
{
    TIOUnit* box = Unit(5, "PT_SEED_XCHG_NEW", QStringLiteral("Box"));
    ASSERT_NE(box, nullptr);
    Port(box->GetGPOs(), 0x8000)->GetLabelValue()->SetText(QStringLiteral("My lamp"));
    Port(box->GetGPOs(), 0x8001)->GetLabelValue()->SetText(QStringLiteral("My horn"));
    Port(box->GetGPIs(), 0)->GetLabelValue()->SetText(QStringLiteral("My door"));
    // Read before the import, which makes the new set the active one; afterwards this ID could no
    // longer be had from here.
    const quint32 oldSet = db->GetActiveDataSetID();
    // In the new data set the lamp and the spare input are renamed, and the horn is another
    // output (another association).
    const quint32 newSet = ImportNewerSeed({{"Assoc=\"1\" name=\"Lamp B\"", "Assoc=\"1\" name=\"Lamp B2\""},
                                            {"Assoc=\"2\" name=\"Spare B\"", "Assoc=\"2\" name=\"Spare B2\""},
                                            {"Assoc=\"2\" name=\"Horn B\"", "Assoc=\"5\" name=\"Siren B\""}});
    ASSERT_NE(newSet, 0u);
    ASSERT_EQ(db->GetActiveDataSetID(), newSet);

    // Has to run before the update, which rebuilds the ports and so would lose the user's texts.
    box->SaveUserLogicLabels(oldSet, newSet);
    const std::vector<TIOUnit::TSavedLogicLabel>* saved = box->GetSavedLogicLabels();
    ASSERT_NE(saved, nullptr);
    // Three ports were labelled by the user. Input 2 still has the part's own text and is
    // therefore not among them.
    ASSERT_EQ(saved->size(), 3u);
    // Inputs are saved ahead of outputs: entry 0 is port 0 and entry 2 is port 0x8001.
    EXPECT_EQ((*saved)[0].PortID, 0u);
    EXPECT_EQ((*saved)[0].Label, QStringLiteral("My door"));
    EXPECT_EQ((*saved)[2].PortID, 0x8001u);
    // The association is saved with the label because the port ID alone does not show whether the
    // port still means the same thing.
    EXPECT_EQ((*saved)[2].Assoc, 2u);

    EXPECT_TRUE(box->UpdateHWData(oldSet, newSet));
    // The saved labels are used up by the update, so they cannot be applied a second time.
    EXPECT_EQ(box->GetSavedLogicLabels(), nullptr);
    EXPECT_EQ(Label(box->GetGPOs(), 0x8000), QStringLiteral("My lamp"));
    // Saved with association 2, but the new data set says 5 at this port, so "My horn" is dropped
    // and the new part's name stands.
    EXPECT_EQ(Label(box->GetGPOs(), 0x8001), QStringLiteral("Siren B"));
    EXPECT_EQ(Label(box->GetGPIs(), 0), QStringLiteral("My door"));
    // A label the user did not change follows the new data set.
    EXPECT_EQ(Label(box->GetGPIs(), 2), QStringLiteral("Spare B2"));
    EXPECT_EQ(box->GetGPIs()->Size(), 4u);
    EXPECT_FALSE(box->IsBusy());
}

// Saving compares each label with the part's text in the old data set, and where nothing differs
// no list is made at all.
TEST_F(IOUnitLogic, UnchangedLabelsAreNotSavedAndMetaUnitsSaveNone)
{
    TIOUnit* box = Unit(5, "PT_SEED_XCHG_NEW", QStringLiteral("Box"));
    TIOUnit* meta = Unit(0xFF30, "PT_SEED_XCHG_NEW");
    ASSERT_TRUE(box && meta);
    const quint32 set = db->GetActiveDataSetID();
    box->SaveUserLogicLabels(set, set);
    EXPECT_EQ(box->GetSavedLogicLabels(), nullptr);
    meta->SaveUserLogicLabels(set, set);
    EXPECT_EQ(meta->GetSavedLogicLabels(), nullptr);
    // A data set that is not there has no old part to compare with.
    Port(box->GetGPOs(), 0x8000)->GetLabelValue()->SetText(QStringLiteral("My lamp"));
    // Even the label changed just above is not saved here, as the comparison has no old text to go
    // by.
    box->SaveUserLogicLabels(0x01020304, set);
    EXPECT_EQ(box->GetSavedLogicLabels(), nullptr);
}

TEST_F(IOUnitLogic, HardwareUpdateLeavesSubUnitsAndUnknownTypesAlone)
{
    TIOUnit* module = Built(2, "PT_SEED_STRIP_MODULE", QStringLiteral("Mod"));
    ASSERT_NE(module, nullptr);
    auto* sub = dynamic_cast<TIOUnit*>(module->FindChildUnit(1));
    ASSERT_NE(sub, nullptr);
    const quint32 set = db->GetActiveDataSetID();
    // A sub-unit refuses the update when asked directly; it is dealt with through its module.
    EXPECT_FALSE(sub->UpdateHWData(set, set));
    TIOUnit* unknown = device->AddUnit(20);
    // The database has no such type, so the update has to answer false and leave the unit
    // untouched, which the two dumps check.
    unknown->SetTypeAndMode(4711, 1);
    const QString before = DumpUnit(unknown);
    EXPECT_FALSE(unknown->UpdateHWData(set, set));
    EXPECT_EQ(DumpUnit(unknown), before);
    // The module itself is rebuilt as it is.
    const QString moduleBefore = DumpUnit(module);
    EXPECT_TRUE(module->UpdateHWData(set, set));
    // Old and new set are the same, so a rebuild must give the same dump. The conversion lets a
    // failure print as text.
    EXPECT_EQ(DumpUnit(module).toStdString(), moduleBefore.toStdString());
}

// Both units start from the same levels. The part of the first sets constants, which replace them
// with -6 and 3; the part of the second sets none, so -20 and 7 stay.
TEST_F(IOUnitLogic, LevelConstantsAreTakenWhereThePartSetsThem)
{
    TIOUnit* box = Unit(5, "PT_SEED_XCHG_NEW");
    TIOUnit* plain = Unit(6, "PT_SEED_IO_BOX");
    ASSERT_TRUE(box && plain);
    for (TIOUnit* unit : {box, plain}) {
        unit->SetPropInt32(QStringLiteral("MaxLevelIn"), -20);
        unit->SetPropInt32(QStringLiteral("MaxLevelOut"), 7);
        unit->ApplyLevelConstants();
    }
    // The cast takes the low byte as a signed number, so a level read back as 236 would still
    // compare as -20.
    EXPECT_EQ(qint8(box->GetPropInt32(QStringLiteral("MaxLevelIn"))), -6);
    EXPECT_EQ(qint8(box->GetPropInt32(QStringLiteral("MaxLevelOut"))), 3);
    EXPECT_EQ(qint8(plain->GetPropInt32(QStringLiteral("MaxLevelIn"))), -20);
    EXPECT_EQ(qint8(plain->GetPropInt32(QStringLiteral("MaxLevelOut"))), 7);
}

TEST_F(IOUnitLogic, ModeBitsChangeActionSwitchesTheControlsBits)
{
    TIOUnit* box = Unit(5, "PT_SEED_XCHG_NEW", QStringLiteral("Box"));
    ASSERT_NE(box, nullptr);
    // The control stands for bit 1: value 1 there switches the buzzer block on.
    const TIOUnit::TXMLActionValue on{1, 1, 2};
    // Event and action name both have to match. Each of these calls has one of them wrong, and the
    // mode bits stay at 1.
    EXPECT_FALSE(box->DoXMLControlAction(nullptr, 1, QStringLiteral("MODEBITSCHANGE"), on));
    EXPECT_FALSE(box->DoXMLControlAction(nullptr, TIOUnit::XMLActionChange, QStringLiteral("OTHER"), on));
    EXPECT_EQ(box->GetModeBitsValue(), 1u);
    EXPECT_TRUE(
        box->DoXMLControlAction(nullptr, TIOUnit::XMLActionChange, QStringLiteral("MODEBITSCHANGE"), on));
    // Bit 1 is worth 2 and bit 0 was set before, so 1 becomes 3. Switching the control off clears
    // bit 1 alone and gives 1 again.
    EXPECT_EQ(box->GetModeBitsValue(), 3u);
    EXPECT_EQ(Label(box->GetGPOs(), 0x8002), QStringLiteral("Buzzer B"));
    EXPECT_TRUE(box->DoXMLControlAction(nullptr, TIOUnit::XMLActionChange, QStringLiteral("MODEBITSCHANGE"),
                                        TIOUnit::TXMLActionValue{0, 1, 2}));
    EXPECT_EQ(box->GetModeBitsValue(), 1u);
}

// A property of the unit's XML definition whose handler names the action switches the mode bits
// that its storage holds, through the XML-defined part's handler path.
TEST_F(IOUnitLogic, AModeBitsPropertyOfTheDefinitionSwitchesThroughTheHandlerPath)
{
    TIOUnit* box = Unit(5, "PT_SEED_XCHG_NEW", QStringLiteral("Box"));
    ASSERT_NE(box, nullptr);
    auto* root = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(db->GetActiveDataSet());
    ASSERT_NE(root, nullptr);
    QDomDocument document;
    // Each call replaces the content of the one document, so the element is handed on at once and
    // not kept for later.
    const auto element = [&document](const QString& xml) {
        document.setContent(xml);
        return document.documentElement();
    };
    // The class name is "PartType." followed by the type's number, which ties the definition to
    // the type of the box.
    Hwinfo_ns::TXMLClass* definition = Hwinfo_ns::TXMLClass::AddXMLClass(
        root, element(QStringLiteral("<XMLCLASS classname=\"PartType.%1\"/>").arg(PartType("PT_SEED_XCHG_NEW"))));
    ASSERT_NE(definition, nullptr);
    Hwinfo_ns::TXMLPropertyGroup* group =
        definition->AddPropertyGroup(element(QStringLiteral("<SUBBLOCK ID=\"200\" name=\"ModeTest\"/>")));
    ASSERT_NE(group, nullptr);
    group->AddProperty(element(QStringLiteral("<PROPERTY name=\"ModeSwitches\" type=\"UINT\"/>")));
    // The second property has no storage of its own: it is one bit at offset 1 in "ModeSwitches",
    // and its "afterchange" names the action to run.
    group->AddProperty(element(QStringLiteral("<PROPERTY name=\"Buzzer\" type=\"BYTE\" storage=\"ModeSwitches\" "
                                              "offset=\"1\" size=\"1\" afterchange=\"MODEBITSCHANGE\"/>")));
    // The definitions are cached after the group is complete and before the unit takes them, so
    // that the unit sees both properties.
    root->DoCacheXMLClassDefs();
    ASSERT_TRUE(box->CanUpdateHWData(0, 0)); // the unit takes the new definition
    ASSERT_TRUE(box->HasProperty(QStringLiteral("Buzzer"), true));
    ASSERT_EQ(box->GetModeBitsValue(), 1u);

    // Writing 1 at offset 1 adds 2 to the mode bits, so 1 becomes 3, and the output of the buzzer
    // block appears.
    box->SetPropUInt8(QStringLiteral("Buzzer"), 1);
    EXPECT_EQ(box->GetModeBitsValue(), 3u);
    EXPECT_EQ(Label(box->GetGPOs(), 0x8002), QStringLiteral("Buzzer B"));
    box->SetPropUInt8(QStringLiteral("Buzzer"), 0);
    EXPECT_EQ(box->GetModeBitsValue(), 1u);
}

// The links' answers about units and switch states, set by the test.
class TLinks final : public TDeviceLinks
{
public:
    // Wraps a project object as a link, so that its "LinkType" property can be read through the
    // interface.
    struct TLink final : IDeviceLink
    {
        explicit TLink(TKRObject* object) : object(object) {}
        IKRObject* AsKRO() override { return object; }
        TKRObject* object;
    };
    TLinks() : TDeviceLinks(nullptr) {}
    // One unit has a link, and it is always the source. The answer is the pointer turned into a
    // bool, so it is false for other units.
    bool GetUnitLinks(IIOUnit* unit, IDeviceLink*& asSource, IDeviceLink*& asTarget) override
    {
        asSource = unit == own ? link : nullptr;
        asTarget = nullptr;
        return asSource;
    }
    IIOUnit* GetOtherUnit(IDeviceLink*, IIOUnit*) override { return other; }
    int GetEndOfUnit(IDeviceLink*, IIOUnit*) override { return ownEnd; }
    int GetSwitchState(IDeviceLink*, int end) override { return states[end]; }
    // Counts each call, even one that sets the state already there, so that a needless write shows
    // up in the test.
    void SetSwitchState(IDeviceLink*, int end, int state) override
    {
        states[end] = state;
        ++changes;
    }
    // Plain pointers set by the test; nothing here is owned or deleted.
    IIOUnit* own = nullptr;
    IIOUnit* other = nullptr;
    IDeviceLink* link = nullptr;
    int ownEnd = 0;
    int states[2] = {0, 0};
    int changes = 0;
};

TEST_F(IOUnitLogic, DeviceLinkPassesTheModeOrTheSwitchStateOn)
{
    TIOUnit* box = Unit(5, "PT_SEED_IO_BOX", QStringLiteral("Box"));
    TIOUnit* far = Unit(6, "PT_SEED_XCHG_NEW", QStringLiteral("Far"));
    ASSERT_TRUE(box && far);
    // Gives the far unit a mode other than the one it should receive, so the change can be seen.
    ASSERT_TRUE(far->SetMode(3, 0xFFFFFFFF));
    // The link: a plain project object with its "LinkType".
    TIOUnit* holder = device->AddUnit(40);
    TQuorPropertyInfoTypesEx type[] = {
        {QStringLiteral("LinkType"), *ttypUInt32(), *tstorLocalStored(), taccDirect(), tpresDefault()}};
    holder->SetGroupID(QStringLiteral("LINK"), 1002);
    holder->CreateProperties(type, 1, QStringLiteral("LINK"));
    TLinks::TLink link(holder);
    TLinks links;
    links.own = box;
    links.other = far;
    links.link = &link;
    device->SetDeviceLinks(&links);

    // With link type 3 the mode itself is passed on: the far unit goes from 3 to 1.
    ASSERT_EQ(holder->SetPropUInt32(QStringLiteral("LinkType"), 3), 1);
    box->SyncDeviceLinkMode({});
    EXPECT_EQ(far->GetModeBitsValue(), 1u);

    // With link type 2 the switch state is passed on instead. The box sits at end 1 with state 1,
    // so end 0 goes from 0 to 1 in one write.
    ASSERT_EQ(holder->SetPropUInt32(QStringLiteral("LinkType"), 2), 1);
    links.ownEnd = 1;
    links.states[1] = 1;
    box->SyncDeviceLinkMode({});
    EXPECT_EQ(links.states[0], 1);
    EXPECT_EQ(links.changes, 1);
    // Both ends agree now, so a second run must write nothing and the count stays at 1.
    box->SyncDeviceLinkMode({});
    EXPECT_EQ(links.changes, 1);

    // A part type that is not switched by links, and another link type, change nothing.
    links.own = far;
    // Makes the ends differ again. Were they equal, the count would stay the same even if the
    // state were passed on.
    links.states[1] = 0;
    far->SyncDeviceLinkMode({});
    ASSERT_EQ(holder->SetPropUInt32(QStringLiteral("LinkType"), 1), 1);
    links.own = box;
    box->SyncDeviceLinkMode({});
    EXPECT_EQ(links.changes, 1);
    // The links live on this function's stack, so the device has to let go of them before the
    // function returns.
    device->SetDeviceLinks(nullptr);
}

TEST_F(IOUnitLogic, LoadedUnitJoinsTheConsoleNetsAndTakesItsInterfacesAgain)
{
    TIOUnit* box = Unit(5, "PT_SEED_XCHG_NEW", QStringLiteral("Box"));
    TIOUnit* desk = Unit(7, "PT_SEED_CONSOLE", QStringLiteral("Desk"));
    ASSERT_TRUE(box && desk);
    // Sends a unit through the binary project format in memory, which makes the target go through
    // loading. The assertions leave the lambda alone, not the test.
    const auto copy = [](TIOUnit* from, TIOUnit* to) {
        TQuorMemoryStream stream(8192);
        {
            // The inner block ends the writing filter before the stream is rewound and read.
            TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression), &ProjectFileVersion());
            ASSERT_LT(filter.Write(u"IOUNIT", from), iosError);
        }
        stream.seek(0);
        // Has to use the same flags as the writer: with no header in the stream, the reader must
        // be told how it was written.
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression), &ProjectFileVersion());
        ASSERT_LT(filter.Read(u"IOUNIT", to), iosError);
    };
    // The target is added without a type, so what it has afterwards comes from the stream.
    TIOUnit* back = device->AddUnit(6);
    copy(box, back);
    // The stored signature has to equal one worked out afresh from the audio signals the unit has
    // after loading.
    EXPECT_EQ(back->GetSignalSignature(), back->AudioSignalSignature());
    EXPECT_TRUE(back->HasProperty(QStringLiteral("IF_STATE_1"), true));
    // A console unit read back gets a console of its own, numbered after it.
    TIOUnit* deskBack = device->AddUnit(8);
    copy(desk, deskBack);
    TConsoleNets* consoles = device->GetConsoles();
    auto* console = dynamic_cast<TConsoleNet*>(consoles->FindConsoleByUnit(deskBack));
    ASSERT_NE(console, nullptr);
    // The console takes the number of the unit read back, 8, and not 7, the number of the unit
    // that was written.
    EXPECT_EQ(console->GetID(), deskBack->GetID());
    EXPECT_EQ(consoles->FindConsoleByUnit(back), nullptr);
}

} // namespace
} // namespace krtest
