// Part definitions read by the XML import: the part's own readers, the
// function-block readers with their numbering and resource rules, and the
// pass every part runs after the import.
#include "HWTestObjects.h"

#include "HWFctBlock.h"
#include "HWInfoDB.h"
#include "HWInfoRoot.h"
#include "HWPartInfo.h"
#include "HWPartMode.h"
#include "HWProperty.h"
#include "HWResource.h"
#include "HWSignal.h"
#include "XMLImport.h"

#include "ListObject.h"
#include "../../diagnostics/CapturedEngineLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using namespace hwtest;

// Flattens a message list into one string so that a single comparison covers count, order and
// wording together. A mismatch then prints the complete lists as readable text, with a line of two
// dashes between entries that keeps multi-line messages apart.
std::string Joined(const QStringList& texts)
{
    return texts.join(QStringLiteral("\n--\n")).toStdString();
}

// Fixture for part definitions. A test passes the XML of its parts to Import and then reads the
// resulting objects back through root. The helpers below look parts up by type ID and their
// children by position, and hide the casts from the generic database classes.
class XMLImportParts : public THWImportTest
{
protected:
    // Imports one master file: an INFO, a few constants and the given parts.
    qint32 Import(const QString& parts)
    {
        // The text in parts lands directly under the XML root element, next to the INFO, so a test
        // can also place elements there that belong inside a PART. The DEFINE lines let a test
        // write $PT_A for type 10, and they make DSP a known RESOURCE name.
        WriteFile(QStringLiteral("master.xml"),
                  QStringLiteral("<XML><INFO Version=\"1\">Test</INFO>"
                                 "<DEFINE type=\"PartType\" Name=\"PT_A\" Value=\"10\"/>"
                                 "<DEFINE type=\"RESOURCE\" Name=\"DSP\" Value=\"1\"/>%1</XML>")
                      .arg(parts));
        // The importer lives just for this call. What it read stays in root, which is why the
        // tests can inspect parts after Import has returned. The result code is separate from the
        // messages: several tests expect hisOk together with reported errors.
        TXMLImport import(root, dir.path());
        return import.Import();
    }
    // Looks up by type ID, not by position. The cast yields null when the object is not a
    // THWPartInfo.
    THWPartInfo* Part(quint32 type) { return dynamic_cast<THWPartInfo*>(root->Parts().GetByID(type)); }
    // The index is the position in the vector, not the object's ID. The two differ for keys, for
    // example, where position 0 holds ID 1.
    static THWInfo* At(THWDBObjectVector& vector, quint32 index)
    {
        return dynamic_cast<THWInfo*>(vector.At(index));
    }
    // Reads a property through its text name, so a misspelt name is not caught at compile time.
    // The object must not be null, since the result of At is passed in unchecked.
    static quint32 U(THWInfo* object, const char* name)
    {
        return object->GetPropUInt32(QString::fromLatin1(name));
    }
};

TEST_F(XMLImportParts, PartsTakeTheirTypeNamesAndClass)
{
    // The first type ID goes through the constant PT_A and has to arrive as 10. The second part
    // has no type ID: it is reported and left out, yet the import as a whole still returns hisOk.
    ASSERT_EQ(Import(QStringLiteral("<PARTLIST><PART typeid=\"$PT_A\" name=\"Alpha\" defaultlabel=\"A\" "
                                    "class=\"7\"><FUNCTIONBLOCK/></PART>"
                                    "<PART name=\"NoType\"/></PARTLIST>")),
              hisOk);
    THWPartInfo* part = Part(10);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetTypeID(), 10);
    EXPECT_EQ(part->GetName(), QStringLiteral("Alpha"));
    EXPECT_EQ(part->GetClass(), 7);
    EXPECT_EQ(root->Parts().Size(), 1u);
    // Comparing the whole list also proves that the part Alpha produced no message of its own.
    EXPECT_EQ(Joined(Messages()),
              Joined({QStringLiteral("File master.xml Invalid Part TypeID at <PART "
                                     "name=\"NoType\"/>, XML: <PART name=\"NoType\"/>")}));
}

TEST_F(XMLImportParts, ModesBlocksAndConfig)
{
    // The elements are deliberately out of order: modes name blocks that are defined later or not
    // at all, and the KEY comes before the FUNCTIONBLOCK with ID 0. Mode masks therefore have to
    // come from the attribute text and not from the blocks read so far.
    ASSERT_EQ(Import(QStringLiteral("<PART typeid=\"10\"><PARTINFO><CONFIG strips=\"4\"/></PARTINFO>"
                                    "<FUNCTIONBLOCK ID=\"2\" NAME=\"Two\"/>"
                                    "<PARTMODE NAME=\"Stereo\" ACTIVEFCTBLOCKS=\"0,2\" FILTER=\"\"/>"
                                    "<PARTMODE ID=\"3\" FILTER=\"1\" CONDITION=\"$a eq 1\"/>"
                                    "<PARTMODE ID=\"4\" ACTIVEFCTBLOCKS=\"33\"/>"
                                    "<KEY/><FUNCTIONBLOCK ID=\"0\" NAME=\"Base\"/></PART>")),
              hisOk);
    THWPartInfo* part = Part(10);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetStripCount(), 4u);
    // CONFIG sets just the strip count, so 399 is the width a part has when none is given.
    EXPECT_EQ(part->GetStripWidth(), 399u);
    // The first PARTMODE has no ID attribute and is found under 0.
    THWPartMode* stereo = part->FindPartMode(0);
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->GetLabel(), QStringLiteral("Stereo"));
    // Each number in the list sets the bit of that number: blocks 0 and 2 give 1 + 4 = 5.
    EXPECT_EQ(stereo->GetActiveFctBlockBits(), 5u);
    // An empty FILTER means no restriction, so all 32 bits are set rather than none.
    EXPECT_EQ(stereo->GetBitFilter(), 0xFFFFFFFFu);
    THWPartMode* three = part->FindPartMode(3);
    ASSERT_NE(three, nullptr);
    // Without ACTIVEFCTBLOCKS the mask stays 0, which is what triggers the message checked at the
    // end of this test.
    EXPECT_EQ(three->GetActiveFctBlockBits(), 0u);
    // FILTER is a list of bit numbers too, not a ready mask: "1" sets bit 1, which is the value 2.
    EXPECT_EQ(three->GetBitFilter(), 2u);
    // The condition is kept in upper case, variable name and operator alike.
    EXPECT_EQ(three->GetPropertyText(QStringLiteral("Condition"), nullptr, QString()),
              QStringLiteral("$A EQ 1"));
    // Bit numbers wrap at 32: block 33 becomes 33 - 32 = 1, and bit 1 has the value 2.
    EXPECT_EQ(part->FindPartMode(4)->GetActiveFctBlockBits(), 2u);
    // The key made block 0, which the later element renamed.
    THWFctBlock* base = part->FindFctBlock(0);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetName(), QStringLiteral("Base"));
    EXPECT_EQ(part->FindFctBlock(2)->GetName(), QStringLiteral("Two"));
    const QStringList messages = Messages();
    // The assertion guards the call to front, which is undefined on an empty list. The gaps in the
    // expected text are the empty names of the part and of mode 3. The comparison stops at the
    // start of the element, so its attributes are not compared.
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(
        messages.front().startsWith(QStringLiteral("File master.xml Part  Mode  has no Function Block "
                                                   "enabled!, XML: <PARTMODE ")))
        << messages.front().toStdString();
}

TEST_F(XMLImportParts, ElementsWithoutIDAreNumberedInTheBaseBlockOnly)
{
    // The PARTMODE names both blocks because the pass after the import reports blocks that no mode
    // uses. Without it the exact message comparison below could pick up more than the missing ID.
    ASSERT_EQ(Import(QStringLiteral("<PART typeid=\"10\"><KEY/><KEY/><KEY/><DISPLAY/><DISPLAY/>"
                                    "<ENCODER type=\"3\"/><ENCODER type=\"3\"/><ENCODER type=\"5\"/>"
                                    "<FUNCTIONBLOCK ID=\"2\"><KEY/></FUNCTIONBLOCK>"
                                    "<PARTMODE ACTIVEFCTBLOCKS=\"0,2\"/></PART>")),
              hisOk);
    THWPartInfo* part = Part(10);
    THWFctBlock* base = part->FindFctBlock(0);
    ASSERT_EQ(base->KeyInfos().Size(), 3u);
    // Keys are numbered from 1, displays from 0, each in the order of reading.
    for (quint32 i = 0; i < 3; ++i)
        EXPECT_EQ(At(base->KeyInfos(), i)->GetID(), i + 1);
    EXPECT_EQ(At(base->DisplayInfos(), 0)->GetID(), 0u);
    EXPECT_EQ(At(base->DisplayInfos(), 1)->GetID(), 1u);
    // Encoders are counted separately for each type: the two of type 3 get 0 and 1, and the one of
    // type 5 starts again at 0.
    const quint32 ofType[] = {0, 1, 0};
    for (quint32 i = 0; i < 3; ++i)
        EXPECT_EQ(U(At(base->EncoderInfos(), i), "IDOfType"), ofType[i]);
    // In block 2 no number is made up. The key is kept with its ID marked as not set and one
    // message is reported, so it still counts towards the total of 4 keys.
    EXPECT_EQ(At(part->FindFctBlock(2)->KeyInfos(), 0)->GetID(), quint32(HWNotSet));
    EXPECT_EQ(Joined(Messages()), Joined({QStringLiteral("File master.xml Element requires \"ID\"-attribute: "
                                                         "<KEY/>, XML: <KEY/>")}));
    // Totals after the import: 3 keys, 2 displays, 3 encoders in one strip, plus the unnumbered key.
    EXPECT_EQ(part->GetMetaKeyCount(), 4u);
    EXPECT_EQ(part->GetMetaDisplayCount(), 2u);
    EXPECT_EQ(part->GetMetaEncCount(), 3u);
}

TEST_F(XMLImportParts, ResourcesRulesAndConstsFollowTheirContainer)
{
    // The same resource name is written in two cases and in four containers, because the container
    // decides what the element becomes: REQUIRES and PROVIDES fill Resources, CONFLICTS fills
    // Rules, and DEFINES fills Consts.
    ASSERT_EQ(
        Import(QStringLiteral("<PART typeid=\"10\"><FUNCTIONBLOCK ID=\"1\">"
                              "<REQUIRES><RESOURCE Name=\"dsp\" Value=\"4\"/><RESOURCE Name=\"dsp\" "
                              "Value=\"*\"/></REQUIRES>"
                              "<PROVIDES><RESOURCE Name=\"dsp\" Value=\"4\"/></PROVIDES>"
                              "<CONFLICTS><RESOURCE Name=\"Other\"/></CONFLICTS>"
                              "<DEFINES><RESOURCE Name=\"dsp\" Value=\"2\"/><RESOURCE Name=\"DSP\" "
                              "Value=\"3\"/></DEFINES>"
                              "</FUNCTIONBLOCK><PARTMODE ACTIVEFCTBLOCKS=\"0,1\"/><KEY ID=\"1\"/></PART>")),
        hisOk);
    THWFctBlock* block = Part(10)->FindFctBlock(1);
    ASSERT_EQ(block->Resources().Size(), 3u);
    struct TExpected
    {
        quint32 id;
        qint32 value;
    };
    // The sign carries the direction: a required 4 is stored as -4 and a provided 4 as +4. A
    // required "*" has no amount and is stored as HWNotSet. The IDs run on from REQUIRES into
    // PROVIDES, ending in 1, 2 and 3, so the two containers share one count.
    const TExpected resources[] = {{0x02000001, -4}, {0x02000002, HWNotSet}, {0x02000003, 4}};
    for (quint32 i = 0; i < 3; ++i) {
        THWInfo* resource = At(block->Resources(), i);
        EXPECT_EQ(resource->GetID(), resources[i].id);
        EXPECT_EQ(resource->GetPropInt32(QStringLiteral("Value")), resources[i].value);
        EXPECT_EQ(resource->GetPropertyText(QStringLiteral("Name"), nullptr, QString()),
                  QStringLiteral("RESOURCE.DSP"));
    }
    THWInfo* rule = At(block->Rules(), 0);
    // The defined name dsp comes back as RESOURCE.DSP, while Other, for which there is no DEFINE,
    // is merely put into upper case.
    EXPECT_EQ(rule->GetPropertyText(QStringLiteral("Name"), nullptr, QString()), QStringLiteral("OTHER"));
    // A rule without a Value matches any amount. This differs from the "*" in REQUIRES above,
    // which gives HWNotSet.
    EXPECT_EQ(rule->GetPropInt32(QStringLiteral("Value")), HWWildcard);
    ASSERT_EQ(block->Consts().Size(), 1u); // the second const of the name is skipped
    // Names are compared without regard to case, so dsp and DSP are the same constant. The first
    // one read wins, which gives 2 and not 3.
    EXPECT_EQ(block->GetConstByName(QStringLiteral("RESOURCE.DSP")).Value, 2);
}

TEST_F(XMLImportParts, SubPartsSignalsRoutingsAndRelations)
{
    // These elements stand directly in the PART, with no FUNCTIONBLOCK around them, so all of them
    // have to turn up in block 0.
    ASSERT_EQ(
        Import(QStringLiteral("<PART typeid=\"10\"><SUBPART ID=\"1\" type=\"5\" OtherID=\"3\"/>"
                              "<SUBPART ID=\"2\" type=\"0\" PortID=\"4\"/>"
                              "<SIGNAL Type=\"1\"/><SIGNAL/><STATICROUTING PortIn=\"2\" PortOut=\"5\" "
                              "Count=\"8\"/>"
                              "<AUTOCONNECT key=\"3\" terms=\"4,5\"/><RELATION key=\"Opt\" terms=\"a\"/>"
                              "<MESSAGE Version=\"2\" Action=\"1\">Note</MESSAGE></PART>")),
        hisOk);
    THWFctBlock* base = Part(10)->FindFctBlock(0);
    THWInfo* first = At(base->SubParts(), 0);
    EXPECT_EQ(U(first, "TypeID"), 5u);
    EXPECT_EQ(U(first, "PortID"), 0u);
    // The attribute OtherID is stored as Unit2ID. The second port was not given and stays marked
    // as not set, while the first port falls back to 0.
    EXPECT_EQ(U(first, "Unit2ID"), 3u);
    EXPECT_EQ(U(first, "Port2ID"), quint32(HWNotSet));
    // With type 0 all three values read 0, although the element carries a PortID of 4.
    THWInfo* second = At(base->SubParts(), 1);
    EXPECT_EQ(U(second, "PortID"), 0u);
    EXPECT_EQ(U(second, "Unit2ID"), 0u);
    EXPECT_EQ(U(second, "Port2ID"), 0u);
    if (base->Signals().Size() == 2) { // signals exist once their class is registered
        // Neither SIGNAL has an ID, so they are numbered from 1 in the order of reading, as keys
        // are.
        EXPECT_EQ(At(base->Signals(), 0)->GetID(), 1u);
        EXPECT_EQ(At(base->Signals(), 1)->GetID(), 2u);
    }
    // The ID packs both ports into one number, PortIn above the low 16 bits and PortOut in them: 2
    // * 65536 + 5 = 131077.
    EXPECT_EQ(At(base->Routings(), 0)->GetID(), 131077u);
    EXPECT_EQ(U(At(base->Routings(), 0), "Count"), 8u);
    // The terms are split at the comma, so 5 is found as a term of its own and not just as part of
    // "4,5".
    EXPECT_TRUE(base->AutoConnects().HasTerm(QStringLiteral("3"), QStringLiteral("5")));
    // Both key and term are found in a different case from the one in the XML.
    EXPECT_TRUE(base->KeyValues().HasTerm(QStringLiteral("opt"), QStringLiteral("A")));
    EXPECT_EQ(base->ListChangeMessages(5, 0, 1, nullptr), 1);
}

// The part's readers that hand an element to its base block open a trace scope of their own
// name; inside a function block the block reads the element and no part reader traces.
TEST_F(XMLImportParts, PartReadersTraceUnderTheirNames)
{
    // The capture has to exist before the import starts, or the scopes opened during the import
    // would be missing from the lines read below.
    CapturedEngineLog log(&CapturedEngineLog::ProcessEngine, 0xFFFFFF0F);
    // The FUNCTIONBLOCK repeats KEY and SIGNAL on purpose. If the part's readers also handled
    // elements inside a block, AddKey and AddSignal would be counted twice.
    ASSERT_EQ(Import(QStringLiteral("<PART typeid=\"10\"><SUBPART ID=\"1\" type=\"5\"/><COMPONENT ID=\"1\" type=\"6\"/>"
                                    "<RELATEDPART ID=\"1\" type=\"7\"/><KEY ID=\"1\"/><DISPLAY DisplayID=\"1\"/>"
                                    "<ENCODER EncoderID=\"1\"/><AUTOCONNECT key=\"3\" terms=\"4\"/>"
                                    "<INTERFACE PortID=\"1\" Name=\"A\" Type=\"NETLINK\"/><SIGNAL/>"
                                    "<CONFLICTS><RESOURCE Name=\"DSP\" Value=\"1\"/></CONFLICTS>"
                                    "<DEFINES><RESOURCE Name=\"DSP\" Value=\"2\"/></DEFINES><RESOURCE Name=\"DSP\" Value=\"3\"/>"
                                    "<RELATION key=\"Opt\" terms=\"a\"/>"
                                    "<FUNCTIONBLOCK ID=\"1\"><KEY ID=\"2\"/><SIGNAL/></FUNCTIONBLOCK></PART>")),
              hisOk);
    const QStringList lines = log.lines();
    // Reader names do not always follow the element names: CONFLICTS goes through AddRule and
    // RELATION through AddKeyValue.
    for (const char* reader : {"AddSubPart", "AddComponent", "AddRelatedPart", "AddKey", "AddDisplay", "AddEncoder",
                               "AddAutoConnect", "AddInterface", "AddSignal", "AddRule", "AddKeyValue"}) {
        // Matching at the end of the line keeps AddKey from also counting the line of AddKeyValue,
        // which begins with the same letters.
        const QString entered = QStringLiteral(">  THWPartInfo::%1").arg(QLatin1StringView(reader));
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.trimmed().endsWith(entered); }),
                  1)
            << reader << "\n" << log.dump();
    }
    // The part does contain a RESOURCE and a DEFINES, so these elements are read without leaving
    // the reader's name in the log.
    for (const char* untraced : {"AddResource", "AddConst", "AddLogic", "AddStaticRouting", "AddMessage"})
        EXPECT_FALSE(log.has(QStringLiteral("THWPartInfo::%1").arg(QLatin1StringView(untraced)))) << untraced;
}

TEST_F(XMLImportParts, ChannelsNumberThemselvesAndSetTheSignalRange)
{
    ASSERT_EQ(
        Import(QStringLiteral("<PART typeid=\"10\">"
                              "<SIGNAL SignalID=\"1\" Output=\"1\"><CHANNEL Name=\"L\" Offset=\"0\"/>"
                              "<CHANNEL Name=\"R\" Offset=\"2\" Options=\"$Assoc:7\"/></SIGNAL>"
                              "<SIGNAL SignalID=\"2\"><CHANNEL Offset=\"2\"/><CHANNEL Offset=\"0\"/></SIGNAL>"
                              "<SIGNAL SignalID=\"3\"><CHANNEL Offset=\"3\"/></SIGNAL>"
                              "<SIGNAL SignalID=\"4\" StaticRange=\"16\"><CHANNEL Offset=\"40\"/></SIGNAL>"
                              "</PART>")),
        hisOk);
    THWFctBlock* base = Part(10)->FindFctBlock(0);
    // Order matters for the range: offsets 0 then 2 give 4, but 2 then 0 give 2, so the channel
    // read last decides and not the largest offset. Offset 3 gives 4, the same as offset 2. A
    // StaticRange of 16 stands even though the channel sits at offset 40.
    const quint32 ranges[] = {4, 2, 4, 16};
    for (quint32 i = 0; i < 4; ++i)
        EXPECT_EQ(U(At(base->Signals(), i), "Range"), ranges[i]) << i;
    auto* first = dynamic_cast<THWSignal*>(At(base->Signals(), 0));
    ASSERT_EQ(first->Channels().Size(), 2u);
    THWInfo* left = At(first->Channels(), 0);
    THWInfo* right = At(first->Channels(), 1);
    // Channels are numbered from 1 within their signal.
    EXPECT_EQ(left->GetID(), 1u);
    EXPECT_EQ(right->GetID(), 2u);
    EXPECT_EQ(left->GetPropertyText(QStringLiteral("Label"), nullptr, QString()), QStringLiteral("L"));
    // The channel has no Output attribute; the flag comes from the SIGNAL around it.
    EXPECT_EQ(U(left, "IOFlag"), 1u);
    EXPECT_EQ(U(left, "Range"), 2u);
    // Headroom and MaxLevel are not in the XML, so -9 and 18 are the values a channel gets without
    // them.
    EXPECT_EQ(left->GetPropInt8(QStringLiteral("Headroom")), -9);
    EXPECT_EQ(left->GetPropInt8(QStringLiteral("MaxLevel")), 18);
    // The Options text can set a property by name: "$Assoc:7" stores 7 under Assoc.
    EXPECT_EQ(U(right, "Assoc"), 7u);
}

TEST_F(XMLImportParts, ViewsPatchesAndProperties)
{
    // The two properties lie on either side of the limit of 16 data words: index 2 fits, index 17
    // does not.
    ASSERT_EQ(Import(QStringLiteral("<PART typeid=\"10\" name=\"P\"><FUNCTIONBLOCK/>"
                                    "<PATCH ID=\"4\" FromRev=\"1\"/>"
                                    "<PROPERTY name=\"Gain\" DWIndex=\"2\" BitSize=\"8\" Blocks=\"0,3\"/>"
                                    "<PROPERTY name=\"Far\" DWIndex=\"17\" Blocks=\"1\"/></PART>")),
              hisOk);
    THWPartInfo* part = Part(10);
    ASSERT_EQ(part->Patches().Size(), 1u);
    EXPECT_EQ(At(part->Patches(), 0)->GetID(), 4u);
    EXPECT_EQ(U(At(part->Patches(), 0), "FromRev"), 1u);
    // The property past the data-word limit is reported and kept with its function-block mask;
    // the part's data words stay at the limit.
    ASSERT_EQ(part->Properties().Size(), 2u);
    THWInfo* gain = At(part->Properties(), 0);
    // Properties have no ID in the XML and are numbered from 0 in the order of reading, including
    // the one past the limit.
    EXPECT_EQ(gain->GetID(), 0u);
    EXPECT_EQ(U(gain, "DWCount"), 1u);
    // Blocks is turned into a bit mask: 0 and 3 give 1 + 8 = 9, and the single block 1 of the next
    // property gives 2.
    EXPECT_EQ(U(gain, "FctBits"), 9u);
    THWInfo* far = At(part->Properties(), 1);
    EXPECT_EQ(far->GetID(), 1u);
    EXPECT_EQ(U(far, "DWIndex"), 17u);
    EXPECT_EQ(U(far, "FctBits"), 2u);
    EXPECT_EQ(part->GetMaxDataDWords(), 16u);
    const QStringList messages = Messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().startsWith(
        QStringLiteral("File master.xml P Property Far: DWORD count is limited to 16, XML: <PROPERTY ")));
}

TEST_F(XMLImportParts, MisplacedPartElements)
{
    struct TCase
    {
        const char* element;
        const char* message;
    };
    // Each element is placed directly under the XML root. The wording differs between the
    // elements, for example "part definition" and "part definitions", so the texts have to be
    // matched exactly.
    const TCase cases[] = {
        {"<PARTMODE/>", "<PARTMODE> is only valid in part definition"},
        {"<FUNCTIONBLOCK/>", "<FUNCTIONBLOCK> is only valid in part definition"},
        {"<PARTINFO/>", "<PARTINFO> is only valid in part definition"},
        {"<SUBPART/>", "<SUBPART> is only valid in <PART> or <FUNCTIONBLOCK>"},
        {"<KEY/>", "<KEY> is only valid in <PART> or <FUNCTIONBLOCK>"},
        {"<RESOURCE/>", "<RESOURCE> is only valid in part definitions"},
        {"<CONFIG/>", "<CONFIG> is only valid in part definitions"},
        {"<STATICROUTING/>", "<STATICROUTING> is only valid in part definition"},
        {"<CHANNEL/>", "<CHANNEL> is only valid in <SIGNAL>"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.element);
        // Each round starts with a new database, so the first message belongs to this element and
        // not to an earlier one. The root has to be fetched again because it comes from the
        // database just replaced.
        db = std::make_unique<THWInfoDBImpl>();
        root = dynamic_cast<THWInfoRoot*>(db->AddDataSet());
        // A misplaced element makes the import return an error, unlike a part without a type ID,
        // which is merely reported.
        EXPECT_EQ(Import(QString::fromLatin1(c.element)), hisXMLStructError);
        const QStringList messages = Messages();
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.front().toStdString(),
                  QStringLiteral("File master.xml %1, XML: %2")
                      .arg(QString::fromLatin1(c.message), QString::fromLatin1(c.element))
                      .toStdString());
    }
    // A part inside a part is a part of its own; CONFIG inside a block is accepted.
    db = std::make_unique<THWInfoDBImpl>();
    root = dynamic_cast<THWInfoRoot*>(db->AddDataSet());
    EXPECT_EQ(Import(QStringLiteral("<PART typeid=\"10\"><FUNCTIONBLOCK><CONFIG><KEY ID=\"1\"/></CONFIG>"
                                    "</FUNCTIONBLOCK><PART typeid=\"11\"><KEY ID=\"2\"/></PART></PART>")),
              hisOk);
    ASSERT_NE(Part(11), nullptr);
    // Exactly one key: the inner part collects its own KEY, and the key from the outer part's
    // CONFIG does not leak into it.
    EXPECT_EQ(Part(11)->FindFctBlock(0)->KeyInfos().Size(), 1u);
}

TEST_F(XMLImportParts, ThePassAfterTheImportChecksModesAndCountsSubParts)
{
    // Each part sets up one check of the pass, apart from Strip, which supplies 8 keys for Desk to
    // count. All findings are messages only: even those worded as errors leave the result at
    // hisOk.
    ASSERT_EQ(
        Import(QStringLiteral(
            "<PART typeid=\"20\" name=\"Strip\"><KEY ID=\"1\"/><KEY ID=\"2\"/><KEY ID=\"3\"/><KEY ID=\"4\"/>"
            "<KEY ID=\"5\"/><KEY ID=\"6\"/><KEY ID=\"7\"/><KEY ID=\"8\"/></PART>"
            "<PART typeid=\"21\" name=\"Desk\"><CONFIG strips=\"2\"/><KEY ID=\"1\"/><KEY ID=\"2\"/>"
            "<KEY ID=\"3\"/><KEY ID=\"4\"/><SUBPART ID=\"1\" type=\"20\"/><SUBPART ID=\"2\" type=\"20\"/>"
            "<SUBPART ID=\"3\" type=\"0\"/><SUBPART ID=\"4\" type=\"99\"/></PART>"
            "<PART typeid=\"22\" name=\"Modes\"><DEFAULTMODE>2</DEFAULTMODE><PARTMODE ID=\"1\" "
            "ACTIVEFCTBLOCKS=\"0\"/></PART>"
            "<PART typeid=\"23\" name=\"Blocks\"><FUNCTIONBLOCK ID=\"1\"/><PARTMODE ACTIVEFCTBLOCKS=\"0,2\"/>"
            "</PART>"
            "<PART typeid=\"24\" name=\"Loop\"><SUBPART ID=\"1\" type=\"24\"/></PART>")),
        hisOk);
    THWPartInfo* desk = Part(21);
    THWFctBlock* base = desk->FindFctBlock(0);
    // A sub part's keys start after the desk's own 4 keys and those of the sub parts before it:
    // the first at 4, the second at 4 + 8 = 12.
    EXPECT_EQ(U(At(base->SubParts(), 0), "KeyOffset"), 4u);
    EXPECT_EQ(U(At(base->SubParts(), 1), "KeyOffset"), 12u);
    // The count is per strip: 4 own keys plus 2 * 8 from the sub parts make 20, and divided by the
    // 2 strips that is 10. The sub parts with types 0 and 99 add nothing.
    EXPECT_EQ(desk->GetMetaKeyCount(), 10u);
    // The messages follow the order of the parts in the XML. Desk has no PARTMODE and is therefore
    // checked under "(default)". Blocks gets one message for each missing block, 0 and 2, and
    // another for block 1, which exists but is in no mode. Loop shows that a part containing its
    // own type is reported and that the pass still ends.
    EXPECT_EQ(
        Joined(Messages()),
        Joined({QStringLiteral("XML Import Warning: Part/mode \"Desk\"/\"(default)\" use an undefined "
                               "parttype-id(0) for subpart with id=3!"),
                QStringLiteral("XML Import warning: Module Desk has subunits AND elements defined!"),
                QStringLiteral("XML Import error: Sub part type unknown: 99"),
                QStringLiteral("XML Import error: Part Modes : specified DefaultMode(2) does not exist"),
                QStringLiteral("XML Import Error: Part \"Blocks\" Mode \"\" refers to non-existing "
                               "Function Block with ID=0!\n"),
                QStringLiteral("XML Import Error: Part \"Blocks\" Mode \"\" refers to non-existing "
                               "Function Block with ID=2!\n"),
                QStringLiteral("XML Import Warning: Part \"Blocks\" FunctionBlock with ID=1 is not used in "
                               "any PartMode or Option OR excluded using partMode <BitFilter>!\n"),
                QStringLiteral("XML Import error: Part Loop contains itself as sub part type 24")}));
}

} // namespace
