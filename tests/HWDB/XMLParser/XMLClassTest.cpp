// XML classes of the database: their import from elements, stored form with
// the read patch, GUI frames, cached definitions and the definition provider.
#include "HWTestObjects.h"

#include "HWInfoDB.h"
#include "HWInfoRoot.h"
#include "XMLClass.h"
#include "XMLGUIControlDef.h"
#include "XMLGUIFrameDef.h"
#include "XMLProperty.h"
#include "XMLPropertyGroup.h"

#include "../../QuorData/TraceRecorder.h"
#include "GlobalDefBuffer.h"
#include "IQuorXMLDefinitionProvider.h"
#include "ListObject.h"
#include "QuorMemoryStream.h"
#include "QuorParserEvaluator.h"

#include <QDomDocument>

#include <vector>

namespace {

using namespace hwtest;

// Parses into one shared document, so a later call replaces the tree of an earlier one. The tests
// hand the element on within the same statement and keep none.
QDomElement Element(const QString& xml)
{
    static QDomDocument document; // keeps the elements alive
    document.setContent(xml);
    return document.documentElement();
}

// Runs the imports against a real database object with one data set. root is a plain pointer
// obtained from db and is used only while db lives.
class XMLClasses : public THWTest
{
protected:
    void SetUp() override
    {
        THWTest::SetUp();
        Quorparser::InstallQuorParser();
        db = std::make_unique<THWInfoDBImpl>();
        root = dynamic_cast<THWInfoRoot*>(db->AddDataSet());
        // A fatal failure in SetUp keeps the test body from running, so the tests can use root
        // without a check.
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override
    {
        db.reset();
        THWTest::TearDown();
    }

    // Makes the class through the element import. For a name that exists already, in whatever
    // case, it returns the existing class and a message is added.
    TXMLClass* MakeClass(const QString& name)
    {
        return TXMLClass::AddXMLClass(root,
                                      Element(QStringLiteral("<XMLCLASS classname=\"%1\"/>").arg(name)));
    }
    static quint32 Flags(TXMLProperty* p) { return p->GetPropUInt32(QStringLiteral("Flags")); }
    static QString Text(THWInfo* o, const char* name)
    {
        return o->GetPropertyText(QString::fromLatin1(name), nullptr, QString());
    }
    // Reads all messages the database has gathered. Reading does not clear them, so the tests
    // compare with an earlier count or look at the last one.
    QStringList Messages()
    {
        TObjectsList list;
        db->GetMessages(&list);
        QStringList texts;
        for (const TListObject& entry : list)
            texts << entry.Caption().chopped(1); // each message ends its line
        return texts;
    }

    // An import message names the file (none here: the elements are read from texts) and the element.
    static QString Imported(const QString& text, const QString& element)
    {
        return QStringLiteral("File  %1, XML: %2").arg(text, element);
    }

    std::unique_ptr<THWInfoDBImpl> db;
    THWInfoRoot* root = nullptr;
};

// The ID is built from the group ID, the property ID, the type and the name. Fixed numbers catch a
// change in the way these are joined, which a comparison with the function itself would not.
TEST_F(XMLClasses, PropertyUniqueIDsArePinned)
{
    // CRC-32 of the UTF-16LE bytes, computed with Python's zlib.crc32.
    EXPECT_EQ(MakePropertyUniqueID(1, 0, QStringLiteral("TEXT"), QStringLiteral("Label")), 0xD10928C1u);
    EXPECT_EQ(MakePropertyUniqueID(2, 3, QStringLiteral("uint8"), QStringLiteral("Gain")), 0x80F17EFAu);
}

// The name is stored in upper case and the class ID is made from that form, so hw.channel and
// HW.Channel are one class. A second definition is reported and answered with the first class; an
// element without a name is reported and gives null.
TEST_F(XMLClasses, ClassesAreMadeOncePerName)
{
    TXMLClass* cls = MakeClass(QStringLiteral("hw.channel"));
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(Text(cls, "ClassName"), QStringLiteral("HW.CHANNEL"));
    EXPECT_EQ(cls->GetID(), HWStrToID(QStringLiteral("HW.CHANNEL")));
    EXPECT_EQ(MakeClass(QStringLiteral("HW.Channel")), cls);
    EXPECT_EQ(TXMLClass::AddXMLClass(root, Element(QStringLiteral("<XMLCLASS/>"))), nullptr);
    // The messages quote the element as it was written, so the second spelling of the name shows
    // there, while the text itself names the class in upper case.
    EXPECT_EQ(Messages(),
              (QStringList{QStringLiteral("File  XML Definition of class <HW.CHANNEL> does already exists! at line "
                                          "1, XML: <XMLCLASS classname=\"HW.Channel\"/>"),
                           Imported(QStringLiteral("XML CLass definition requires 'classname' attribute"),
                                    QStringLiteral("<XMLCLASS/>"))}));
    TXMLClass* flagged = TXMLClass::AddXMLClass(
        root, Element(QStringLiteral("<XMLCLASS classname=\"B\" blockfilterflags=\"0x20\"/>")));
    EXPECT_EQ(flagged->GetPropUInt32(QStringLiteral("BlockFilterFlags")), 0x20u);
}

// A group needs an ID from 0 to 255 that is unique within its class. The upper limit is tried on
// both sides: 255 is accepted, 256 refused.
TEST_F(XMLClasses, GroupsAreCheckedAndNamed)
{
    TXMLClass* cls = MakeClass(QStringLiteral("G"));
    struct Case
    {
        const char* xml;
        bool made;
        const char* message;
    } cases[] = {
        {"<SUBBLOCK ID=\"255\"/>", true, nullptr},
        {"<SUBBLOCK ID=\"256\"/>", false, "XML Class Def Property Group: ID is out of range (256)"},
        {"<SUBBLOCK ID=\"3\" name=\"Three\"/>", true, nullptr},
        {"<SUBBLOCK ID=\"3\"/>", false,
         "XML Class Def Property Group: XML attribute 'ID' : value is not unique"},
        {"<SUBBLOCK name=\"x\"/>", false, "XML Class Def Property Group: XML attribute 'ID' is mandatory"},
        {"<SUBBLOCK ID=\"0\"/>", true, nullptr},
        {"<SUBBLOCK ID=\"0\"/>", false,
         "XML Class Def Property Group: XML attribute 'ID' : value is not unique"},
    };
    // The rows share one class and must stay in this order: the second ID 3 and the second ID 0
    // are refused only because the rows before them were accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        const int before = Messages().size();
        TXMLPropertyGroup* group = cls->AddPropertyGroup(Element(QString::fromLatin1(c.xml)));
        EXPECT_EQ(group != nullptr, c.made);
        if (c.message) {
            ASSERT_EQ(Messages().size(), before + 1);
            EXPECT_EQ(Messages().back(), Imported(QString::fromLatin1(c.message), QString::fromLatin1(c.xml)));
        } else {
            EXPECT_EQ(Messages().size(), before);
        }
    }
    // These are 255, 3 and 0; a refused element leaves no group behind.
    EXPECT_EQ(cls->GetGroups().Size(), 3u);

    TXMLPropertyGroup* seven = cls->AddPropertyGroup(
        Element(QStringLiteral("<SUBBLOCK ID=\"7\" ElemClass=\"foo\" elemname=\"Slot\" Options=\"1\"/>")));
    ASSERT_NE(seven, nullptr);
    // Without a name the group is called PROPGROUP_ plus its ID. The element class is turned to
    // upper case, the element name keeps its spelling.
    EXPECT_EQ(Text(seven, "Name"), QStringLiteral("PROPGROUP_7"));
    EXPECT_EQ(Text(seven, "ElemClass"), QStringLiteral("FOO"));
    EXPECT_EQ(Text(seven, "ElemName"), QStringLiteral("Slot"));
    // The import adds bit 2 to the given 1, which makes 3. This is the bit by which IsSameLayout
    // tells array groups.
    EXPECT_EQ(seven->GetPropUInt32(QStringLiteral("Options")), 3u);
    EXPECT_EQ(seven->GetXMLClass(), static_cast<IXMLClass*>(cls));
}

// Without an ID attribute a property takes the number of properties already in its group. Gain's
// own ID 10 does not shift this count: Next is the fourth property and gets 3, Label the sixth and
// gets 5.
TEST_F(XMLClasses, PropertiesTakeIDsNamesAndFlags)
{
    TXMLClass* cls = MakeClass(QStringLiteral("P"));
    TXMLPropertyGroup* base = cls->AddPropertyGroup(Element(QStringLiteral("<SUBBLOCK ID=\"0\"/>")));
    TXMLPropertyGroup* group = cls->AddPropertyGroup(Element(QStringLiteral("<SUBBLOCK ID=\"1\"/>")));
    auto add = [](TXMLPropertyGroup* g, const QString& attributes) {
        return g->AddProperty(Element(QStringLiteral("<PROPERTY %1/>").arg(attributes)));
    };
    TXMLProperty* hidden = add(base, QStringLiteral("name=\"Hidden\""));
    TXMLProperty* bits = add(group, QStringLiteral("name=\"Bits\" type=\"UINT32\""));
    TXMLProperty* mode = add(group, QStringLiteral("name=\"Mode\" storage=\"bits\" offset=\"0\" size=\"4\""));
    TXMLProperty* gain =
        add(group, QStringLiteral("ID=\"10\" name=\"Gain\" Condition=\"$mode EQ 2 AND $Hidden\""));
    // Names a storage that is defined only afterwards, so Later does not get the storage bit, and
    // gives an offset without a size, which causes the one message checked below.
    TXMLProperty* next = add(group, QStringLiteral("name=\"Next\" storage=\"Later\" offset=\"1\""));
    TXMLProperty* later = add(group, QStringLiteral("name=\"Later\" afterchange=\"$x:1\" Flags=\"0x10010\""));
    TXMLProperty* label = add(group, QStringLiteral("name=\"Label\" type=\"TEXT\" index=\"4\""));

    EXPECT_EQ(bits->GetID(), 0u);
    EXPECT_EQ(mode->GetID(), 1u);
    EXPECT_EQ(gain->GetID(), 10u);
    EXPECT_EQ(next->GetID(), 3u);
    EXPECT_EQ(Text(mode, "Storage"), QStringLiteral("BITS"));
    EXPECT_EQ(Flags(bits), TXMLProperty::xpfForeignStorage);
    EXPECT_EQ(Flags(mode), TXMLProperty::xpfReferenced); // named by Gain's condition
    EXPECT_EQ(Flags(hidden), 0u);                        // group 0 is never marked
    EXPECT_EQ(Flags(later), 0x10010u);                   // defined after Next: no storage bit
    // The names in a condition are turned to upper case; the mark on Mode above shows that $mode
    // was matched regardless of case.
    EXPECT_EQ(Text(gain, "Condition"), QStringLiteral("$MODE EQ 2 AND $HIDDEN"));
    EXPECT_EQ(label->GetID(), 5u);
    EXPECT_EQ(label->GetPropUInt32(QStringLiteral("UniqueID")),
              MakePropertyUniqueID(1, 5, QStringLiteral("TEXT"), QStringLiteral("Label")));
    // The element's attributes come in the document's order of its own: the element is named.
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages().front().startsWith(Imported(QStringLiteral("XML Class Def Property Next: 'offset' and 'size' "
                                                                      "(in number of bits) must be specified if "
                                                                      "'storage' is given"),
                                                       QStringLiteral("<PROPERTY "))))
        << Messages().front().toStdString();

    struct Case
    {
        const char* attributes;
        const char* message;
    } faults[] = {
        {"name=\"a-b\"", "XML Class Def Property name 'a-b' is invalid."},
        {"name=\"a b\"", "XML Class Def Property name 'a b' is invalid."},
        {"", "XML Class Def Property 'name' is mandantory!"},
        {"name=\"Free\" size=\"2\"", "XML Class Def Property Free: 'offset' and/or 'size' is specified but "
                                     "no foreign storage property was given!"},
    };
    // These faults are reported, yet the property is made all the same, so a returned pointer is
    // no proof of a valid definition.
    for (const Case& c : faults) {
        SCOPED_TRACE(c.attributes);
        EXPECT_NE(add(group, QString::fromLatin1(c.attributes)), nullptr);
        EXPECT_TRUE(Messages().back().startsWith(Imported(QString::fromLatin1(c.message), QStringLiteral("<PROPERTY"))))
            << Messages().back().toStdString();
    }
}

// 128 properties, P0 to P127, pass without a message. The next one is reported but still added,
// with ID 128, so the group ends up with 129.
TEST_F(XMLClasses, TheGroupLimitIsReportedAndTheDefinitionKept)
{
    TXMLClass* cls = MakeClass(QStringLiteral("L"));
    TXMLPropertyGroup* group = cls->AddPropertyGroup(Element(QStringLiteral("<SUBBLOCK ID=\"1\"/>")));
    for (int i = 0; i < 128; ++i)
        group->AddProperty(Element(QStringLiteral("<PROPERTY name=\"P%1\"/>").arg(i)));
    EXPECT_TRUE(Messages().isEmpty());
    TXMLProperty* extra = group->AddProperty(Element(QStringLiteral("<PROPERTY name=\"Extra\"/>")));
    EXPECT_EQ(Messages(), QStringList{Imported(QStringLiteral("XML Class Extra too many properties per group: Limit is "
                                                              "128."),
                                               QStringLiteral("<PROPERTY name=\"Extra\"/>"))});
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->GetID(), 128u);
    EXPECT_EQ(group->GetProperties().Size(), 129u);
}

// The groups are searched in the order they were added, not by ID: the group with ID 5 came first,
// so its NAME wins over Name in group 2. A name found nowhere gives null.
TEST_F(XMLClasses, FindPropertyTakesTheFirstGroupAnyCase)
{
    TXMLClass* cls = MakeClass(QStringLiteral("F"));
    TXMLPropertyGroup* first = cls->AddPropertyGroup(Element(QStringLiteral("<SUBBLOCK ID=\"5\"/>")));
    TXMLPropertyGroup* second = cls->AddPropertyGroup(Element(QStringLiteral("<SUBBLOCK ID=\"2\"/>")));
    TXMLProperty* a = first->AddProperty(Element(QStringLiteral("<PROPERTY name=\"NAME\"/>")));
    second->AddProperty(Element(QStringLiteral("<PROPERTY name=\"Name\"/>")));
    EXPECT_EQ(cls->FindProperty(QStringLiteral("name")), static_cast<IQuorPropertyManager*>(a));
    EXPECT_EQ(cls->FindProperty(QStringLiteral("none")), nullptr);
}

// Writes a class with a group, a property, a frame and a control, and reads it into an empty one.
// Reading sets bit 1 in the flags of certain properties, so 4 becomes 5. The class name takes part
// in the choice: FunctionID is patched in KEYS.KEYFUNCTION.GAIN and left alone in PLAIN.CLASS.
TEST_F(XMLClasses, StoredClassesRoundTripWithTheReadPatch)
{
    struct Case
    {
        const char* className;
        const char* property;
        bool patched;
    } cases[] = {
        {"KEYS.KEYFUNCTION.GAIN", "FunctionID", true},
        {"X.FILEITEM_TYPE.Y", "FileType", true},
        {"ENCODERTYPE.A", "Type", true},
        {"TFT_ELEMENT_TYPE.B", "ElemType", true},
        {"PLAIN.CLASS", "FunctionID", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        TXMLClass* cls = MakeClass(QString::fromLatin1(c.className));
        TXMLPropertyGroup* group =
            cls->AddPropertyGroup(Element(QStringLiteral("<SUBBLOCK ID=\"1\" name=\"G\"/>")));
        group->AddProperty(Element(QStringLiteral("<PROPERTY name=\"%1\" type=\"UINT8\" Flags=\"4\"/>")
                                       .arg(QString::fromLatin1(c.property))));
        TXMLGUIFrameDef* frame =
            cls->AddGUIFrame(Element(QStringLiteral("<GUIFRAME name=\"Main\" label=\"Main page\"/>")));
        frame->AddControl(Element(QStringLiteral("<EDITOR Label=\"L\" Control=\"Edit\" Data=\"X\"/>")),
                          nullptr);

        // The database is stored with the 32-bit binary filter (format 2): IDs keep all their bits.
        cls->SetBinaryFormat(2);
        TQuorMemoryStream stream;
        stream.open(QIODevice::ReadWrite);
        ASSERT_TRUE(cls->ToBinaryStream(&stream, false, nullptr));
        // Writing leaves the stream at its end, so it has to be rewound before reading.
        stream.seek(0);
        TraceRecorder trace;
        TXMLClass copy(nullptr);
        copy.SetBinaryFormat(2);
        ASSERT_TRUE(copy.FromBinaryStream(&stream, false, nullptr, 0));
        EXPECT_EQ(Text(&copy, "ClassName"), QString::fromLatin1(c.className));
        ASSERT_EQ(copy.GetGroups().Size(), 1u);
        auto* property = dynamic_cast<TXMLProperty*>(copy.FindProperty(QString::fromLatin1(c.property)));
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(Flags(property), c.patched ? 5u : 4u);
        const QString line = QStringLiteral("Patched HWDB XMLClass %1.%2 flag")
                                 .arg(QString::fromLatin1(c.className), QString::fromLatin1(c.property));
        EXPECT_EQ(trace.lines.contains({0x2004, line}), c.patched);
        ASSERT_EQ(copy.GetFrames().Size(), 1u);
        auto* copiedFrame = dynamic_cast<TXMLGUIFrameDef*>(copy.GetFrames().At(0));
        ASSERT_NE(copiedFrame, nullptr);
        EXPECT_EQ(copiedFrame->GetID(), frame->GetID());
        EXPECT_EQ(Text(copiedFrame, "Label"), QStringLiteral("Main page"));
        EXPECT_EQ(copiedFrame->GetControls().Size(), 1u);
        EXPECT_EQ(copy.GetGUIFrameLabel(QStringLiteral("main")), QStringLiteral("Main page"));

        // Values only: the groups and frames are not visited.
        stream.seek(0);
        TXMLClass values(nullptr);
        values.SetBinaryFormat(2);
        // The same bytes as before: the class's own values are read, and the lists of groups and
        // frames stay empty.
        ASSERT_TRUE(values.FromBinaryStream(&stream, false, nullptr, bffValuesOnly));
        EXPECT_EQ(Text(&values, "ClassName"), QString::fromLatin1(c.className));
        EXPECT_EQ(values.GetGroups().Size(), 0u);
        EXPECT_EQ(values.GetFrames().Size(), 0u);
    }
}

// A control's ID counts through the whole frame in the order of adding, whatever its nesting.
// Parent holds the ID of the enclosing control, or 0 at the top level.
TEST_F(XMLClasses, FramesAndControlsLayOutTheEditors)
{
    TXMLClass* cls = MakeClass(QStringLiteral("UI"));
    TXMLGUIFrameDef* frame =
        cls->AddGUIFrame(Element(QStringLiteral("<GUIFRAME name=\"$Page\" label=\"Page\"/>")));
    // The dollar sign is dropped and the rest turned to upper case before the ID is made, so $Page
    // and PAGE name one frame.
    EXPECT_EQ(frame->GetID(), HWStrToID(QStringLiteral("PAGE")));
    EXPECT_EQ(cls->FindFrame(QStringLiteral("page")), frame);
    // 0 stands for a frame without controls as well as for an unknown frame; the hash cannot tell
    // the two apart.
    EXPECT_EQ(cls->GetGUIFrameHash(QStringLiteral("PAGE")), 0u); // no controls yet
    EXPECT_EQ(cls->GetGUIFrameHash(QStringLiteral("NONE")), 0u);
    EXPECT_EQ(cls->GetGUIFrameLabel(QStringLiteral("NONE")), QStringLiteral("0"));

    const QString editor =
        QStringLiteral("<EDITOR Label=\"Gain\" Control=\"Edit\" Data=\"Gain\" Visible=\"$mode eq 1\" "
                       "Enabled=\"1\" Options=\"o\" Align=\"%1\" Margins=\"%2\"/>");
    TXMLGUIControlDef* top =
        frame->AddControl(Element(editor.arg(QStringLiteral("alclient"), QStringLiteral("1"))), nullptr);
    TXMLGUIControlDef* second =
        frame->AddControl(Element(editor.arg(QStringLiteral("alLeft"), QStringLiteral("2"))), nullptr);
    TXMLGUIControlDef* nested =
        frame->AddControl(Element(editor.arg(QStringLiteral("middle"), QString())), top);
    EXPECT_EQ(top->GetID(), 1u);
    EXPECT_EQ(second->GetID(), 2u);
    EXPECT_EQ(nested->GetID(), 3u);
    EXPECT_EQ(top->GetPropUInt32(QStringLiteral("Parent")), 0u);
    EXPECT_EQ(top->GetPropUInt32(QStringLiteral("ChildID")), 1u);
    EXPECT_EQ(second->GetPropUInt32(QStringLiteral("ChildID")), 2u);
    EXPECT_EQ(nested->GetPropUInt32(QStringLiteral("Parent")), 1u);
    EXPECT_EQ(nested->GetPropUInt32(QStringLiteral("ChildID")), 2u);
    // Alignment names are matched without regard to case: alclient is 5 and alLeft is 3. A name
    // that is not known, here middle, becomes 1.
    EXPECT_EQ(top->GetPropInt8(QStringLiteral("Align")), 5);
    EXPECT_EQ(second->GetPropInt8(QStringLiteral("Align")), 3);
    EXPECT_EQ(nested->GetPropInt8(QStringLiteral("Align")), 1);
    EXPECT_EQ(Text(top, "Visible"), QStringLiteral("$MODE EQ 1"));
    EXPECT_EQ(Text(top, "Property"), QStringLiteral("Gain"));
    // Margins and Align are no part of a control's hashes; the label is.
    EXPECT_EQ(top->GetPropUInt32(QStringLiteral("EDHash")), second->GetPropUInt32(QStringLiteral("EDHash")));
    // CRC-32 of the UTF-16LE text "Gain_Edit_Gain_$MODE EQ 1_1_o", computed with Python's zlib.crc32.
    EXPECT_EQ(top->GetPropUInt32(QStringLiteral("EDHash")), 0xD45E8B96u);
    TXMLGUIControlDef* renamed =
        frame->AddControl(Element(QStringLiteral("<EDITOR Label=\"Other\" Control=\"Edit\" Data=\"Gain\" "
                                                 "Visible=\"$mode eq 1\" Enabled=\"1\" Options=\"o\"/>")),
                          nullptr);
    EXPECT_NE(renamed->GetPropUInt32(QStringLiteral("EDHash")), top->GetPropUInt32(QStringLiteral("EDHash")));
    // The unique ID is the CRC of three parts: the editor hash and the frame ID, both in
    // hexadecimal without leading zeros, and a 1, which is the value of both the ID and the
    // ChildID of top.
    const QString unique = QStringLiteral("%1_%2_%3")
                               .arg(top->GetPropUInt32(QStringLiteral("EDHash")), 0, 16)
                               .arg(frame->GetID(), 0, 16)
                               .arg(1);
    EXPECT_EQ(top->GetPropUInt32(QStringLiteral("UniqueID")), HWUtf16Crc32(unique));

    const quint32 hash = cls->GetGUIFrameHash(QStringLiteral("page"));
    EXPECT_NE(hash, 0u);
    EXPECT_EQ(frame->GetHash(0), hash);

    TObjectsList list;
    list.Add(TListObject(99, QStringLiteral("kept")));
    // GetGUIFrame appends: the 99 stays in front and the four controls follow by ID, the nested
    // one included. For an unknown frame the list is left as it was.
    EXPECT_EQ(cls->GetGUIFrame(QStringLiteral("PAGE"), &list), static_cast<IQuorClass*>(frame));
    ASSERT_EQ(list.Size(), 5);
    EXPECT_EQ(list[0].GetValue(), 99);
    EXPECT_EQ(list[1].GetValue(), 1);
    EXPECT_EQ(list[4].GetValue(), 4);
    EXPECT_EQ(cls->GetGUIFrame(QStringLiteral("NONE"), &list), nullptr);
    EXPECT_EQ(list.Size(), 5);
}

// CacheClassDef turns the class into definition records held in the data set's map under the
// upper-case class name. PropertyManager in a record leads back to the live property object of the
// class.
TEST_F(XMLClasses, CachedDefinitionsFollowTheClassAndOwnTheirGroups)
{
    TXMLClass* cls = MakeClass(QStringLiteral("hw.cached"));
    for (int id : {0, 5, 2})
        cls->AddPropertyGroup(Element(
            QStringLiteral("<SUBBLOCK ID=\"%1\" ElemClass=\"%2\"/>").arg(id).arg(id == 5 ? "e" : "")));
    auto* group = dynamic_cast<TXMLPropertyGroup*>(cls->GetGroups().At(2));
    group->AddProperty(
        Element(QStringLiteral("<PROPERTY name=\"Plain\" type=\"UINT8\" offset=\"3\" Flags=\"0x10010\"/>")));
    // Held lies in the bits of Plain and names it in its condition, so Plain gets both the storage
    // and the referenced bit.
    group->AddProperty(
        Element(QStringLiteral("<PROPERTY name=\"Held\" storage=\"Plain\" offset=\"2\" size=\"3\" "
                               "index=\"7\" condition=\"$plain\" afterinit=\"$x:1\"/>")));

    // The counter is static and not tied to this class, so only the difference from here means
    // anything.
    const int before = TXMLPropDef::InstanceCount();
    cls->CacheClassDef();
    TGlobalDefBuffer* map = root->GetXMLClassDefs();
    ASSERT_EQ(map->count(QStringLiteral("HW.CACHED")), 1u);
    const TXMLClassDef& definition = map->at(QStringLiteral("HW.CACHED"));
    ASSERT_EQ(definition.Groups.size(), 3u);
    // In the order of the class's groups, not by ID.
    std::vector<quint32> order;
    for (const auto& [id, cached] : definition.Groups)
        order.push_back(id);
    EXPECT_EQ(order, (std::vector<quint32>{0, 5, 2}));
    // at() takes the group ID, not the position: ID 2 stands third.
    const TXMLPropGroup& two = *definition.Groups.at(2);
    EXPECT_EQ(two.ID, 2u);
    ASSERT_EQ(two.Props.size(), 2u);
    const TXMLPropDef& plain = *two.Props[0];
    EXPECT_EQ(plain.Name, QStringLiteral("PLAIN"));
    EXPECT_EQ(plain.Offset, 0u); // no storage: no bits
    EXPECT_EQ(plain.Size, 0u);
    // From 0x10010 the low half 0x0010 remains; with the bits 1 and 2 it becomes 0x0013.
    EXPECT_EQ(plain.Flags, 0x0013); // low 16 bits, with the storage and referenced bits
    EXPECT_EQ(plain.Index, 0xFFFA); // not set
    // The ID is made from the spelling Plain, although the cached name is PLAIN.
    EXPECT_EQ(plain.UniqueID, MakePropertyUniqueID(2, 0, QStringLiteral("UINT8"), QStringLiteral("Plain")));
    const TXMLPropDef& held = *two.Props[1];
    EXPECT_EQ(held.Storage, QStringLiteral("PLAIN"));
    EXPECT_EQ(held.Offset, 2u);
    EXPECT_EQ(held.Size, 3u);
    EXPECT_EQ(held.Index, 7);
    EXPECT_EQ(held.Condition, QStringLiteral("$PLAIN"));
    EXPECT_TRUE(held.HasHandlers());
    EXPECT_EQ(held.PropertyManager, dynamic_cast<IQuorPropertyManager*>(group->GetProperties().At(1)));
    EXPECT_EQ(definition.Groups.at(5)->ElemClass, QStringLiteral("E"));
    EXPECT_EQ(TXMLPropDef::InstanceCount(), before + 2);

    // Caching again replaces the groups and frees the old ones.
    cls->CacheClassDef();
    // The old definitions are gone after the second call, so plain and held must not be read from
    // here on.
    EXPECT_EQ(map->size(), 1u);
    EXPECT_EQ(TXMLPropDef::InstanceCount(), before + 2);
}

// Two groups without bit 2 count as alike whatever their element class and name. If one has the
// bit, the other needs it too, and then class and name are compared without regard to case.
TEST_F(XMLClasses, GroupLayoutsCompareArrayGroupsByElementClassAndName)
{
    auto group = [](quint32 options, const char* elemClass, const char* elemName) {
        TXMLPropGroup g;
        g.Options = options;
        g.ElemClass = QString::fromLatin1(elemClass);
        g.ElemName = QString::fromLatin1(elemName);
        return g;
    };
    EXPECT_TRUE(group(0, "A", "x").IsSameLayout(group(1, "B", "y")));
    EXPECT_FALSE(group(2, "A", "x").IsSameLayout(group(0, "A", "x")));
    EXPECT_TRUE(group(2, "abc", "Slot").IsSameLayout(group(2, "ABC", "slot")));
    EXPECT_FALSE(group(2, "abc", "Slot").IsSameLayout(group(2, "abd", "Slot")));
}

// The provider answers from the active data set, so the root is given its version first, and the
// data set is then activated by the same number.
TEST_F(XMLClasses, TheDatabaseProvidesTheActiveDataSetsClasses)
{
    THWInfoRootInfo info;
    info.Version = 0x07400000;
    root->SetRootInfo(info);
    db->SetActiveDataSet(0x07400000);
    TXMLClass* cls = MakeClass(QStringLiteral("HW.PROVIDED"));
    TXMLGUIFrameDef* frame =
        cls->AddGUIFrame(Element(QStringLiteral("<GUIFRAME name=\"Main\" label=\"Main page\"/>")));
    // Without a control the frame's hash would be 0, the same as the answer for an unknown class
    // below.
    frame->AddControl(Element(QStringLiteral("<EDITOR Label=\"L\"/>")), nullptr);
    IQuorXMLDefinitionProvider* provider = db->AsXMLDefinitionProvider();
    ASSERT_NE(provider, nullptr);
    // The class name may carry a dollar sign and be written in lower case.
    EXPECT_EQ(provider->GetXMLClass(QStringLiteral("$hw.provided")), static_cast<IXMLClass*>(cls));
    EXPECT_EQ(provider->GetXMLClass(QStringLiteral("HW.OTHER")), nullptr);
    EXPECT_EQ(provider->GetXMLClassCache(), root->GetXMLClassDefs());
    EXPECT_EQ(provider->GetXMLClassText(QStringLiteral("hw.provided"), QStringLiteral("main")),
              QStringLiteral("Main page"));
    // An unknown frame of a known class gives the text 0, while an unknown class, as in the next
    // check, gives back the name that was asked for.
    EXPECT_EQ(provider->GetXMLClassText(QStringLiteral("hw.provided"), QStringLiteral("none")),
              QStringLiteral("0"));
    EXPECT_EQ(provider->GetXMLClassText(QStringLiteral("HW.OTHER"), QStringLiteral("Main")),
              QStringLiteral("Main"));
    EXPECT_EQ(provider->GetXMLClassValue(QStringLiteral("HW.PROVIDED"), QStringLiteral("Main")),
              frame->GetHash(0));
    EXPECT_EQ(provider->GetXMLClassValue(QStringLiteral("HW.OTHER"), QStringLiteral("Main")), 0u);
    TObjectsList list;
    EXPECT_EQ(provider->ListXMLClassItems(QStringLiteral("HW.PROVIDED"), QStringLiteral("Main"), &list), 1);
    // The list still holds the entry of the first call, and the result is 1 here as well, so it is
    // no sign that the class was found.
    EXPECT_EQ(provider->ListXMLClassItems(QStringLiteral("HW.OTHER"), QStringLiteral("Main"), &list), 1);
    // Caching every class of the data set fills its map.
    EXPECT_EQ(root->DoCacheXMLClassDefs(), 1);
    EXPECT_EQ(root->GetXMLClassDefs()->count(QStringLiteral("HW.PROVIDED")), 1u);
}

} // namespace
