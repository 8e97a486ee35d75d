// The XML import of a data set: attribute readers, the element walk with its
// messages for misplaced elements, the file set (master choice, includes,
// cycles, broken files) and the readers of defines, relations, strings,
// change messages, configuration actions, patches and properties.
#include "HWTestObjects.h"

#include "HWChangeMessage.h"
#include "HWConfigControlAction.h"
#include "HWConfigControlActionBehavior.h"
#include "HWDefine.h"
#include "HWInfoDB.h"
#include "HWInfoRoot.h"
#include "HWPatch.h"
#include "HWProperty.h"
#include "HWRelation.h"
#include "HWStringInfo.h"
#include "HWStringList.h"
#include "StringParser.h"
#include "XMLClass.h"
#include "XMLImport.h"

#include "GlobalDefBuffer.h"
#include "ListObject.h"
#include "QuorClassBroker.h"
#include "QuorVarStringDef.h"
#include "TQuorInfoFormatter.h"

#include "../../QuorData/TraceRecorder.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace hwtest;

// Lists compared as one text, so a failure shows the texts.
std::string Joined(const QStringList& texts)
{
    return texts.join(QStringLiteral("\n--\n")).toStdString();
}

// One document serves every call, and each call parses new content into it, so use an element
// before asking for the next one. A parse failure is only recorded by the EXPECT; the caller then
// gets whatever root element the document has left, possibly a null one.
QDomElement Element(const QString& xml)
{
    static QDomDocument document; // keeps the elements alive
    EXPECT_TRUE(bool(document.setContent(xml)));
    return document.documentElement();
}

// The tests work on db, root and dir of the base fixture. Some put a new database and data set
// into db and root halfway; the helpers below read these members at each call and so follow the
// change.
class XMLImportTest : public THWImportTest
{
protected:
    // Each call runs a fresh importer, but db and root keep what earlier calls put there. The
    // fixed clock makes the file date in the version record predictable.
    qint32 Import()
    {
        TXMLImport import(root, dir.path());
        import.SetClock([] { return QDateTime(QDate(2024, 3, 15), QTime(13, 45, 30)); });
        return import.Import();
    }
    // The master file with its content inside an XML root element.
    qint32 ImportMaster(const QString& body)
    {
        // Overwrites the master file of an earlier call, so a test can import several bodies in
        // turn. The body must bring its own INFO element if it holds elements that need the
        // version.
        WriteFile(QStringLiteral("master.xml"), QStringLiteral("<XML>%1</XML>").arg(body));
        return Import();
    }
    // Entries of another class are skipped by the cast, and names are compared without regard to
    // case. The result is null when no list matches, so callers check it before use.
    THWStringList* StringList(const QString& name)
    {
        for (quint32 i = 0; i < db->StringLists().Size(); ++i)
            if (auto* list = dynamic_cast<THWStringList*>(db->StringLists().At(i)))
                if (list->GetLangString().compare(name, Qt::CaseInsensitive) == 0)
                    return list;
        return nullptr;
    }
};

// Stands first in most master files, because elements such as STRING are refused until a version
// is known. The $ marks a hexadecimal number: $010203 is 0x010203, or 66051.
const QString Info = QStringLiteral("<INFO Version=\"$010203\">Seed</INFO>");

// ---- attribute readers ----

TEST_F(XMLImportTest, IntegerAttributesAreEvaluatedOrMarked)
{
    // Added straight to the data set, without an import, so that the expressions below have a name
    // to resolve. Type and name together give Kind.Big, with the value 40.
    auto* define =
        root->AddDefine(Element(QStringLiteral("<DEFINE type=\"Kind\" Name=\"Big\" Value=\"40\"/>")));
    ASSERT_NE(define, nullptr);
    struct TCase
    {
        const char* xml;
        const char* nameSpace;
        qint32 expected;
    };
    // Markers come first: * and / stand for the wildcard and for "not set". Other text is an
    // expression, so $Kind.Big/2 becomes 40 / 2 = 20, and $10 is hexadecimal 16.
    const TCase cases[] = {
        {"<E version=\"7\"/>", "", 7},          {"<E VERSION=\"7\"/>", "", 7},
        {"<E other=\"7\"/>", "", -5}, // absent: the default
        {"<E version=\"*\"/>", "", HWWildcard}, {"<E version=\"/\"/>", "", HWNotSet},
        {"<E version=\"3*4+1\"/>", "", 13},     {"<E version=\"$Kind.Big/2\"/>", "", 20},
        {"<E version=\"$10\"/>", "Kind", 16},  // with a namespace a plain number is taken as it is
        {"<E version=\"$Big\"/>", "Kind", 40}, // else the namespace is the evaluator's context
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.xml);
        // The name asked for is "Version" while the rows write version or VERSION, so the lookup
        // must ignore case. The default -5 is a value that no other row expects, which makes a
        // wrongly used default show.
        EXPECT_EQ(TXMLImport::GetAttrInt(Element(QString::fromLatin1(c.xml)), QStringLiteral("Version"), -5,
                                         root, QString::fromLatin1(c.nameSpace)),
                  c.expected);
    }
    // A single space is evaluated, not taken for a marker.
    EXPECT_EQ(TXMLImport::GetAttrInt(Element(QStringLiteral("<E v=\" \"/>")), QStringLiteral("v"), -5, root),
              TStringParser::Evaluate(root, QStringLiteral(" "), QString(), 0));
}

TEST_F(XMLImportTest, IntegerListsSplitAtTheSeparator)
{
    struct TCase
    {
        const char* xml;
        QChar separator;
        QList<qint32> expected;
    };
    // Each piece is evaluated like a single integer attribute: "1+1;$10" split at the semicolon
    // gives 2 and 16. A separator at the end adds no item, and an absent attribute gives an empty
    // list.
    const TCase cases[] = {
        {"<E list=\"1,2,3\"/>", u',', {1, 2, 3}}, {"<E list=\"1,2,\"/>", u',', {1, 2}},
        {"<E list=\"4.5\"/>", u'.', {4, 5}},      {"<E list=\"1+1;$10\"/>", u';', {2, 16}},
        {"<E other=\"1\"/>", u',', {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.xml);
        // The 99 must be gone afterwards, also in the row without the attribute: the reader
        // replaces the list instead of appending to it. Its return value is the new number of
        // items.
        QList<qint32> values{99};
        EXPECT_EQ(TXMLImport::GetAttrIntList(Element(QString::fromLatin1(c.xml)), QStringLiteral("LIST"),
                                             values, c.separator, root),
                  c.expected.size());
        // As vectors: Qt compares two empty lists with memcmp on a null pointer.
        EXPECT_EQ(std::vector<qint32>(values.begin(), values.end()),
                  std::vector<qint32>(c.expected.begin(), c.expected.end()));
    }
}

TEST_F(XMLImportTest, ResourceReferencesAreCheckedAgainstTheDefines)
{
    root->AddDefine(Element(QStringLiteral("<DEFINE type=\"resource\" Name=\"DSP\" Value=\"1\"/>")));
    // Both $ signs are dropped, but the letter case of the reference stays, so the result is
    // resource.dsp. It still matches the define called DSP, hence no message.
    const QDomElement known = Element(QStringLiteral("<RESOURCE name=\"$$dsp\"/>"));
    EXPECT_EQ(TXMLImport::GetAttrString(known, QStringLiteral("Name"), root, QStringLiteral("resource")),
              QStringLiteral("resource.dsp"));
    EXPECT_TRUE(Messages().isEmpty());

    // No define covers Fader. The reader only warns and still returns the name with its namespace,
    // so an unknown reference does not lose its text.
    const QDomElement unknown = Element(QStringLiteral("<RESOURCE name=\"Fader\"/>"));
    EXPECT_EQ(TXMLImport::GetAttrString(unknown, QStringLiteral("Name"), root, QStringLiteral("resource")),
              QStringLiteral("resource.Fader"));
    // Outside a running import the element names no file.
    EXPECT_EQ(Joined(Messages()), Joined(QStringList{QStringLiteral(
                                      "File  Warning: Attribute 'Name' Unknown element referenced:  "
                                      "\"resource.Fader\" , XML: <RESOURCE name=\"Fader\"/>")}));
    // An absent attribute is no unknown reference: the result is empty, without the namespace in
    // front, and the message count stays at one.
    EXPECT_EQ(TXMLImport::GetAttrString(unknown, QStringLiteral("missing"), root, QStringLiteral("resource")),
              QString());
    EXPECT_EQ(Messages().size(), 1);
}

// ---- the element walk ----

TEST_F(XMLImportTest, MisplacedElementsEndTheWalkWithOneMessagePerLevel)
{
    // The messages are listed in the order they are reported, from the misplaced element outwards.
    struct TCase
    {
        const char* body;
        qint32 state;
        QStringList messages; // after the master file's name
    };
    const QString info = Info;
    // An element with a message of its own reports first, then each enclosing level adds a general
    // one. STRING directly under XML therefore gives two messages. DEFINE in a STRINGLIST has none
    // of its own but stands two levels deep, so it gives two as well.
    const TCase cases[] = {
        {"<STRING NAME=\"A\">a</STRING>",
         hisXMLStructError,
         {"<STRING> is only valid in <STRINGLIST>, XML: <STRING NAME=\"A\">a</STRING>",
          "XML Import error hisXMLStructError at: <STRING NAME=\"A\">a</STRING>\n, XML: <XML><STRING "
          "NAME=\"A\">a</STRING></XML>"}},
        {"<STRINGLIST NAME=\"EN\"><DEFINE Name=\"A\"/></STRINGLIST>",
         hisXMLStructError,
         {"XML Import error hisXMLStructError at: <DEFINE Name=\"A\"/>\n, XML: <STRINGLIST "
          "NAME=\"EN\"><DEFINE Name=\"A\"/></STRINGLIST>",
          "XML Import error hisXMLStructError at: <STRINGLIST NAME=\"EN\"><DEFINE "
          "Name=\"A\"/></STRINGLIST>\n, "
          "XML: <XML><STRINGLIST NAME=\"EN\"><DEFINE Name=\"A\"/></STRINGLIST></XML>"}},
        {"<SUBBLOCK ID=\"1\"/>",
         hisXMLStructError,
         {"<SUBBLOCK> is only valid in <XMLCLASS>, XML: <SUBBLOCK ID=\"1\"/>",
          "XML Import error hisXMLStructError at: <SUBBLOCK ID=\"1\"/>\n, XML: <XML><SUBBLOCK "
          "ID=\"1\"/></XML>"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.body);
        // Every row imports the same version, and a version already held would end the import, so
        // each row needs an empty database. root must be fetched again at once, as the old pointer
        // came from the database just replaced.
        db = std::make_unique<THWInfoDBImpl>();
        root = dynamic_cast<THWInfoRoot*>(db->AddDataSet());
        EXPECT_EQ(ImportMaster(info + QString::fromLatin1(c.body)), c.state);
        QStringList expected;
        for (const QString& m : c.messages)
            expected << QStringLiteral("File master.xml ") + m;
        QStringList got = Messages();
        // The outermost level's XML holds the INFO element too.
        for (QString& m : got)
            m.replace(QStringLiteral("<INFO Version=\"$010203\">Seed</INFO>"), QString());
        EXPECT_EQ(Joined(got), Joined(expected));
    }
}

TEST_F(XMLImportTest, ElementTableMessagesForMisplacedElements)
{
    struct TCase
    {
        const char* element;
        const char* message; // empty: the element has no message of its own
    };
    // The texts are compared letter by letter, including uneven spellings such as <XMLClass>
    // beside <XMLCLASS>. Changing a message in the importer means changing it here.
    const TCase cases[] = {
        {"<CONFIGACTION/>", "<CONFIGACTION> is only valid in <ROOT>"},
        {"<XMLCLASS classname=\"X\"/>", "<XMLClass> is only valid in <ROOT>"},
        {"<GUIFRAME/>", "<GUIFRAME> is only valid in XMLClass"},
        {"<EDITOR/>", "<EDITOR> is only valid in <XMLCLASS> or <EDITOR>"},
        {"<PROPERTY/>", "<PROPERTY> is only valid in part definition or XMLClass"},
        {"<RELATION key=\"K\"/>", "<RELATION> is only valid in part definition, view or XMLClass"},
        {"<MESSAGE/>", "<MESSAGE> is only valid in <DATASET>, <PARTINFO> or <FCTBLOCK>"},
        {"<INFO Version=\"9\"/>", ""},
        {"<DEFINE Name=\"A\"/>", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.element);
        db = std::make_unique<THWInfoDBImpl>();
        root = dynamic_cast<THWInfoRoot*>(db->AddDataSet());
        // Inside a string list every one of them stands where it is not valid.
        EXPECT_EQ(ImportMaster(Info + QStringLiteral("<STRINGLIST NAME=\"EN\">%1</STRINGLIST>")
                                          .arg(QString::fromLatin1(c.element))),
                  hisXMLStructError);
        const QStringList messages = Messages();
        // The STRINGLIST level and the XML level report one general message each. An element with
        // its own text adds a third, which comes first.
        ASSERT_EQ(messages.size(), *c.message ? 3 : 2);
        if (*c.message) {
            EXPECT_TRUE(messages.front().startsWith(
                QStringLiteral("File master.xml %1, XML: ").arg(QString::fromLatin1(c.message))))
                << messages.front().toStdString();
        }
    }
}

TEST_F(XMLImportTest, ContextElementsNeedTheVersionFirst)
{
    // The STRINGLIST itself is accepted without a version; the STRING inside it is what gets
    // refused. That is why the first message names <STRING and why there are two messages, one for
    // each enclosing level.
    EXPECT_EQ(
        ImportMaster(QStringLiteral("<STRINGLIST NAME=\"EN\"><STRING NAME=\"A\">a</STRING></STRINGLIST>")),
        hisVersionInfoRequired);
    const QStringList messages = Messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(
        messages.front().contains(QStringLiteral("XML Import error hisVersionInfoRequired at: <STRING")));
}

TEST_F(XMLImportTest, InfoSetsTheVersionRecordAndSelectsTheDataSet)
{
    ASSERT_EQ(ImportMaster(Info), hisOk);
    EXPECT_TRUE(Messages().isEmpty());
    // The file date packs years since 1980 and halved seconds, so 2024 is stored as 44 and 30
    // seconds as 15. Both come from the fixed clock in Import().
    THWInfoRootInfo* info = root->GetRootInfo();
    EXPECT_EQ(root->GetID(), 0x010203u);
    EXPECT_EQ(info->Version, 0x010203u);
    EXPECT_EQ(info->SourceKind, 3u);
    EXPECT_EQ(info->Name.GetText(), QStringLiteral("Seed"));
    // 2024-03-15 13:45:30: ((44 << 9) | (3 << 5) | 15) << 16 | (13 << 11) | (45 << 5) | 15
    EXPECT_EQ(info->FileDate, 0x586F6DAFu);
    // A successful import also makes the new data set the active one; no separate call selects it
    // here.
    EXPECT_EQ(db->GetActiveDataSetID(), 0x010203u);
}

TEST_F(XMLImportTest, AVersionAlreadyHeldEndsTheImport)
{
    // This import puts the version into the database. The database is kept on purpose and only
    // root moves to a second data set, so the next import meets a version that is already there.
    ASSERT_EQ(ImportMaster(Info), hisOk);
    root = dynamic_cast<THWInfoRoot*>(db->AddDataSet());
    // The INFO element sits in the included file, so the state has to travel from the include back
    // through the master file to the caller. The DEFINE behind it would leave a trace if reading
    // went on.
    WriteFile(QStringLiteral("more.xml"),
              QStringLiteral("<XML>%1<DEFINE Name=\"AFTER\" Value=\"1\"/></XML>").arg(Info));
    WriteFile(QStringLiteral("master.xml"), QStringLiteral("<XML><include>more.xml</include></XML>"));
    EXPECT_EQ(Import(), hisAlreadyImported);
    // Only the include reports; nothing after the INFO is read.
    EXPECT_EQ(Joined(Messages()),
              Joined(QStringList{QStringLiteral(
                  "File master.xml File import failed more.xml\n, XML: <include>more.xml</include>")}));
    EXPECT_EQ(root->Defines().Size(), 0u);
}

TEST_F(XMLImportTest, UnknownNamesWarnUnlessTheyArePiecesOfTheIgnoreList)
{
    // SUB and DEFAULTS pass silently and GADGET draws a warning, but none of them stops the walk,
    // so the state is still hisOk. The XML comment and the loose text are passed over without a
    // message.
    ASSERT_EQ(ImportMaster(
                  Info + QStringLiteral("<PARTLIST><SUB/><DEFAULTS/><GADGET/></PARTLIST><!-- note -->text")),
              hisOk);
    EXPECT_EQ(Joined(Messages()),
              Joined(QStringList{QStringLiteral(
                  "File master.xml XML Import warning: invalid key word or no known property of class "
                  "'(none)': 'GADGET'\n, XML: <GADGET/>")}));
}

TEST_F(XMLImportTest, AnElementNamedLikeAPropertySetsIt)
{
    // BlockFilterFlags is looked up as a property of the enclosing class, and the element's text
    // 12 becomes its value. With no such property the name would draw the invalid key word warning
    // instead.
    ASSERT_EQ(ImportMaster(
                  Info + QStringLiteral("<XMLCLASS classname=\"Amp\"><BlockFilterFlags>12</BlockFilterFlags>"
                                        "</XMLCLASS>")),
              hisOk);
    EXPECT_TRUE(Messages().isEmpty());
    auto* amp = dynamic_cast<TXMLClass*>(root->XMLClasses().At(0));
    ASSERT_NE(amp, nullptr);
    EXPECT_EQ(amp->GetPropUInt32(QStringLiteral("BlockFilterFlags")), 12u);
}

TEST_F(XMLImportTest, DataTypesKnownOnlyThroughAFallbackResolve)
{
    // The class broker is not part of the fixture, so its types and aliases are not reset with db
    // and root. The names here carry a prefix of their own to stay clear of those in other tests.
    auto* text = new Bo_ns::TQuorVarStringDef(20, 0, nullptr);
    // The fallback takes two steps. DATATYPES_FALLBACK lists the type names that may be replaced,
    // and the relation whose key is such a name gives the replacement. FbTest_Label is listed and
    // its relation leads to FbTest_Text, so a property of type fbtest_label gets this definition,
    // whatever its letter case.
    ASSERT_TRUE(Bo_ns::GetQuorClassBroker()->RegisterDataTypeDef(QStringLiteral("FbTest_Text"), text));
    // "FBTEST_MIXED" names an unknown type first: the last term is the one kept.
    ASSERT_EQ(ImportMaster(
                  Info +
                  QStringLiteral("<RELATIONS><RELATION key=\"DATATYPES_FALLBACK\" terms=\"FbTest_Label,FbTest_Mixed\"/>"
                                 "<RELATION key=\"FbTest_Label\" terms=\"FbTest_Text\"/>"
                                 "<RELATION key=\"FbTest_Mixed\" terms=\"FbTest_None,FbTest_Text\"/>"
                                 "<RELATION key=\"FbTest_Unlisted\" terms=\"FbTest_Text\"/></RELATIONS>"
                                 "<XMLCLASS classname=\"FbTest\"><SUBBLOCK ID=\"1\" name=\"G\">"
                                 "<PROPERTY name=\"Label\" type=\"fbtest_label\"/>"
                                 "<PROPERTY name=\"Mixed\" type=\"FbTest_Mixed\"/>"
                                 "<PROPERTY name=\"Unlisted\" type=\"FbTest_Unlisted\"/>"
                                 "</SUBBLOCK></XMLCLASS>")),
              hisOk);
    EXPECT_TRUE(Messages().isEmpty()) << Joined(Messages());
    const Bo_ns::TGlobalDefBuffer* defs = root->GetXMLClassDefs();
    // The class is stored under its name in capitals, so FbTest must be looked up as FBTEST. The
    // entry is asserted before at() is used, because at() needs an existing key.
    ASSERT_EQ(defs->count(QStringLiteral("FBTEST")), 1u);
    const auto& groups = defs->at(QStringLiteral("FBTEST")).Groups;
    // The groups are keyed by the ID of the SUBBLOCK, here 1, not by their position.
    ASSERT_EQ(groups.count(1), 1u);
    const auto& props = groups.at(1)->Props;
    ASSERT_EQ(props.size(), 3u);
    // Pointers are compared: the properties must share the registered definition itself, not hold
    // an equal copy.
    EXPECT_EQ(props[0]->DataType, text);
    EXPECT_EQ(props[1]->DataType, text);
    // A relation not listed as a fallback makes no alias.
    EXPECT_EQ(props[2]->DataType, nullptr);
}

// A data set read on its own (as a project carries its own copy) registers its fallbacks and
// builds its class definitions, as a database source does.
TEST_F(XMLImportTest, ADataSetReadOnItsOwnResolvesItsFallbacksAndBuildsItsClasses)
{
    auto* text = new Bo_ns::TQuorVarStringDef(20, 0, nullptr);
    ASSERT_TRUE(Bo_ns::GetQuorClassBroker()->RegisterDataTypeDef(QStringLiteral("FbOwn_Text"), text));
    ASSERT_EQ(ImportMaster(Info + QStringLiteral("<RELATIONS><RELATION key=\"DATATYPES_FALLBACK\" terms=\"FbOwn_Label\"/>"
                                                 "<RELATION key=\"FbOwn_Label\" terms=\"FbOwn_Text\"/></RELATIONS>"
                                                 "<XMLCLASS classname=\"FbOwn\"><SUBBLOCK ID=\"1\" name=\"G\">"
                                                 "<PROPERTY name=\"Label\" type=\"FbOwn_Label\"/>"
                                                 "</SUBBLOCK></XMLCLASS>")),
              hisOk);
    // The imported set is written to memory and read back into a second data set, so the reading
    // path must work from the stored relations alone.
    TQuorMemoryStream stream;
    stream.open(QIODevice::ReadWrite);
    // Stream results below iosError count as success, hence the comparison with less-than. The
    // filter is a temporary and is gone before the stream is read again.
    ASSERT_LT(TBinaryFilter32(&stream, 0, &g_HWDBVersion).Write(u"BO", root), iosError);
    // The alias goes elsewhere, as in a program that never imported this data set.
    Bo_ns::GetQuorClassBroker()->RegisterTypeAlias(QStringLiteral("FbOwn_Label"), QStringLiteral("FbOwn_None"));

    auto* own = dynamic_cast<THWInfoRoot*>(db->AddDataSet());
    ASSERT_NE(own, nullptr);
    // Writing left the position at the end of the stream. Without this step the reader would find
    // no data.
    stream.seek(0);
    ASSERT_LT(db->ReadDataSet(&stream, own, nullptr), iosError);
    const Bo_ns::TGlobalDefBuffer* defs = own->GetXMLClassDefs();
    ASSERT_EQ(defs->count(QStringLiteral("FBOWN")), 1u);
    const auto& groups = defs->at(QStringLiteral("FBOWN")).Groups;
    ASSERT_EQ(groups.count(1), 1u);
    ASSERT_EQ(groups.at(1)->Props.size(), 1u);
    // The alias was pointed at FbOwn_None before the read, so reaching the right definition proves
    // that ReadDataSet() registered the fallback again before the classes were built.
    EXPECT_EQ(groups.at(1)->Props[0]->DataType, text);
}

TEST_F(XMLImportTest, ElementTraceOnlyFromHeavyDebugLevelOn)
{
    ASSERT_TRUE(Quorinfo_ns::InfoFormatterReady);
    // A reference to the level the program itself uses, not a copy: writing to it below changes
    // what the importer traces.
    std::uint32_t& level = Quorinfo_ns::QuorInfo().MessageLevel();
    // Puts the old level back when the test ends, also when a failed ASSERT leaves the function
    // early. Otherwise the changed level would carry over into later tests.
    struct Restore
    {
        std::uint32_t& level;
        const std::uint32_t saved = level;
        ~Restore() { level = saved; }
    } restore{level};
    struct Case
    {
        std::uint32_t level;
        bool traced;
    };
    // The last digits are the debug level: 05 is too low, while 06 and 07 let the trace through.
    // The fourth value has the level of the third but lacks the bit 0x2000, and that alone
    // silences it.
    for (const Case& c : {Case{0x3FFFFF05u, false}, Case{0x3FFFFF06u, true}, Case{0x3FFFFF07u, true},
                          Case{0x3FFFDF07u, false}}) { // last: data core category off
        SCOPED_TRACE(c.level);
        level = c.level;
        TraceRecorder trace;
        // A version of its own each time: a version held already ends the import.
        ASSERT_EQ(ImportMaster(QStringLiteral("<INFO Version=\"$%1\">Seed</INFO>").arg(c.level, 0, 16)),
                  hisOk);
        // Other trace lines may be recorded as well, so the test searches for the line of the INFO
        // node instead of comparing the whole record.
        bool traced = false;
        for (const auto& [id, text] : trace.lines)
            traced = traced || (id == 0x2006 && text == QStringLiteral("READING NODE INFO"));
        EXPECT_EQ(traced, c.traced);
    }
}

// ---- the file set ----

TEST_F(XMLImportTest, TheTestMasterWinsWhenPresent)
{
    // Both files carry the same version. Reading one after the other would end with
    // hisAlreadyImported, so hisOk together with the missing FROM_MASTER shows that only the test
    // master is read.
    WriteFile(QStringLiteral("master.xml"),
              QStringLiteral("<XML>%1<DEFINE Name=\"FROM_MASTER\" Value=\"1\"/></XML>").arg(Info));
    WriteFile(QStringLiteral("master_test.xml"),
              QStringLiteral("<XML>%1<DEFINE Name=\"FROM_TEST\" Value=\"2\"/></XML>").arg(Info));
    ASSERT_EQ(Import(), hisOk);
    EXPECT_TRUE(root->HasDefine(QStringLiteral("FROM_TEST")));
    EXPECT_FALSE(root->HasDefine(QStringLiteral("FROM_MASTER")));
}

TEST_F(XMLImportTest, FileSetFailures)
{
    // The folder holds no master file yet, so both faults are present in this call. The null data
    // set is reported first; with a valid one the missing file shows.
    EXPECT_EQ(TXMLImport(nullptr, dir.path()).Import(), hisInvalidSetPointer);
    EXPECT_EQ(Import(), hisFileMissing);

    struct TCase
    {
        const char* master;
        const char* message; // a piece of the loader's message
    };
    // The rows are an unclosed document, a document type declaration, an include that does not
    // exist and an include that leaves the folder. The declaration is refused as such, whatever
    // its entity points to.
    const TCase cases[] = {
        {"<XML><INFO Version=\"1\">", "ImportXML - failed to load file("},
        {"<!DOCTYPE XML [<!ENTITY e SYSTEM \"/etc/passwd\">]><XML>&e;</XML>",
         "document type declarations are not accepted"},
        {"<XML><include>missing.xml</include></XML>", "ImportXML error: File not found: "},
        {"<XML><include>../outside.xml</include></XML>", "ImportXML error: File outside the import folder: "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.master);
        db = std::make_unique<THWInfoDBImpl>();
        root = dynamic_cast<THWInfoRoot*>(db->AddDataSet());
        WriteFile(QStringLiteral("master.xml"), QString::fromLatin1(c.master));
        // All four are found while the files are loaded, includes among them, and give the same
        // state. Only the message tells them apart.
        EXPECT_EQ(Import(), TXMLImport::PreloadFailed);
        const QStringList messages = Messages();
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages.front().contains(QString::fromLatin1(c.message)))
            << messages.front().toStdString();
        // The first row does contain an INFO with version 1, yet the ID stays 0: after a failed
        // load no element is applied to the data set.
        EXPECT_EQ(root->GetID(), 0u);
    }
}

TEST_F(XMLImportTest, IncludesAreReadInPlaceWhateverTheirLetterCase)
{
    WriteFile(QStringLiteral("defines.xml"),
              QStringLiteral("<DEFINES><DEFINE Name=\"ALPHA\" Value=\"5\"/></DEFINES>"));
    // The define B uses ALPHA, which exists only if the include has been read at its own place,
    // before B. The second include is written in capitals, both the element and the file name, and
    // must find the same file.
    WriteFile(QStringLiteral("master.xml"),
              QStringLiteral("<XML>%1<include>defines.xml</include><DEFINE Name=\"B\" Value=\"$ALPHA+1\"/>"
                             "<INCLUDE>DEFINES.XML</INCLUDE></XML>")
                  .arg(Info));
    ASSERT_EQ(Import(), hisOk);
    // ALPHA is 5, so $ALPHA+1 gives 6.
    EXPECT_EQ(root->GetConstByName(QStringLiteral("B")).Value, 6);
    // The second inclusion reads the same document again.
    const QStringList messages = Messages();
    // Including a file twice is allowed. Its repeated define causes one message, and the state
    // above is still hisOk.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().startsWith(
        QStringLiteral("File defines.xml multiple defines for global ALPHA at line 1, XML: <DEFINE ")));
}

TEST_F(XMLImportTest, IncludeCyclesStopWithAMessage)
{
    // The master includes a.xml, which includes b.xml, which names a.xml again as ./a.xml. The
    // cycle is only seen if both spellings are taken as the same file.
    WriteFile(QStringLiteral("a.xml"), QStringLiteral("<XML><include>b.xml</include></XML>"));
    WriteFile(QStringLiteral("b.xml"), QStringLiteral("<XML><include>./a.xml</include></XML>"));
    WriteFile(QStringLiteral("master.xml"),
              QStringLiteral("<XML>%1<include>a.xml</include></XML>").arg(Info));
    // Unlike a missing include, a cycle does not fail the loading stage. It is found during the
    // walk, when b.xml asks for a file that is still being read, and so gives a structure error.
    EXPECT_EQ(Import(), hisXMLStructError);
    const QStringList messages = Messages();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.front(),
              QStringLiteral("File b.xml XML Import error: include cycle, ./a.xml is already being "
                             "read, XML: <include>./a.xml</include>"));
}

TEST_F(XMLImportTest, DeepNestingIsRefused)
{
    // The loops run up to and including the limit, so there is one PARTLIST more than allowed,
    // with the XML root element on top of that.
    QString body;
    for (int i = 0; i <= TXMLImport::MaxElementDepth; ++i)
        body += QStringLiteral("<PARTLIST>");
    for (int i = 0; i <= TXMLImport::MaxElementDepth; ++i)
        body += QStringLiteral("</PARTLIST>");
    // Refused when the file is loaded, before any element is read.
    EXPECT_EQ(ImportMaster(Info + body), TXMLImport::PreloadFailed);
    EXPECT_TRUE(Messages().front().contains(QStringLiteral("elements nested deeper than")));
}

// Hostile nesting, in the master file or in a file it includes, is refused
// when the file is loaded, with one short message naming the file and line.
TEST_F(XMLImportTest, HostileNestingIsRefusedBeforeLoadingWithAShortMessage)
{
    // The depths go far beyond the limit of 256. A reader that called itself for every level could
    // run out of stack here, so the refusal has to come before such a walk.
    struct
    {
        int levels;
        bool included;
    } const cases[] = {{10000, false}, {10000, true}, {100000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.levels) + (c.included ? " included" : " master"));
        db = std::make_unique<THWInfoDBImpl>();
        root = dynamic_cast<THWInfoRoot*>(db->AddDataSet());
        // The line break after <XML> puts the nested part on the second line, which is the line
        // the message must name.
        const QString nested = QStringLiteral("<XML>\n") + QStringLiteral("<PARTLIST>").repeated(c.levels) +
                               QStringLiteral("</PARTLIST>").repeated(c.levels) + QStringLiteral("</XML>");
        const QString file = c.included ? QStringLiteral("deep.xml") : QStringLiteral("master.xml");
        WriteFile(file, nested);
        if (c.included)
            WriteFile(QStringLiteral("master.xml"),
                      QStringLiteral("<XML>%1<include>deep.xml</include></XML>").arg(Info));
        EXPECT_EQ(Import(), TXMLImport::PreloadFailed);
        const QStringList messages = Messages();
        ASSERT_FALSE(messages.isEmpty());
        const QString& message = messages.front();
        EXPECT_TRUE(message.contains(QStringLiteral("error(elements nested deeper than 256 levels)")))
            << message.left(300).toStdString();
        EXPECT_TRUE(message.contains(file));
        EXPECT_TRUE(message.contains(QStringLiteral("line(2)")));
        // With 10000 levels the nested tags alone take 210000 characters, so a message that quoted
        // the element in full could not stay below this bound.
        EXPECT_LT(message.size(), 1000);
        EXPECT_EQ(root->Parts().Size(), 0u);
    }
}

// A misplaced element deep inside a large subtree: every enclosing level
// reports, each with a short piece of XML.
TEST_F(XMLImportTest, MessagesOfAFailedWalkShowShortXML)
{
    // Below the nesting limit, so the file loads and the failure comes from the walk, which is the
    // part under test.
    const int levels = 200;
    // Gives the innermost level a large content, which every enclosing level would repeat if
    // messages quoted their XML in full. Both %1 marks take the same number, so the parts have
    // distinct IDs from 1 to 500.
    QString big;
    for (int i = 0; i < 500; ++i)
        big += QStringLiteral("<PART typeid=\"%1\" name=\"P%1\"/>").arg(i + 1);
    const QString body = Info + QStringLiteral("<PARTLIST>").repeated(levels) + big +
                         QStringLiteral("<STRING NAME=\"A\">a</STRING>") +
                         QStringLiteral("</PARTLIST>").repeated(levels);
    EXPECT_EQ(ImportMaster(body), hisXMLStructError);
    const QStringList messages = Messages();
    // Each of the 200 PARTLIST levels reports at least once; the element's own message and the
    // root level come on top.
    EXPECT_GE(messages.size(), levels);
    // A message can quote XML twice, the child after "at:" and the level itself after "XML:".
    // Hence twice the shown length, plus 200 characters for the fixed text.
    for (const QString& message : messages)
        ASSERT_LT(message.size(), 2 * TXMLImport::MaxShownXMLLength + 200) << message.left(300).toStdString();
    // The last message belongs to the outermost level, where the nested content is replaced by
    // three dots.
    EXPECT_TRUE(messages.back().contains(QStringLiteral("<PARTLIST>...</PARTLIST>")))
        << messages.back().left(300).toStdString();
}

// A second define, XML class or part of one ID is reported with its file and line.
TEST_F(XMLImportTest, DuplicateIDsAreReportedWithFileAndLine)
{
    WriteFile(QStringLiteral("more.xml"),
              QStringLiteral("<XML>\n<DEFINE Name=\"ALPHA\" Value=\"2\"/>\n"
                             "<XMLCLASS classname=\"hw.thing\"/>\n<PARTLIST><PART typeid=\"7\" name=\"Second\"><FUNCTIONBLOCK ID=\"0\"/></PART>"
                             "</PARTLIST></XML>"));
    WriteFile(QStringLiteral("master.xml"),
              QStringLiteral("<XML>%1\n<DEFINE Name=\"ALPHA\" Value=\"1\"/>\n<XMLCLASS classname=\"HW.THING\"/>\n"
                             "<PARTLIST><PART typeid=\"7\" name=\"First\"><FUNCTIONBLOCK ID=\"0\"/></PART></PARTLIST>\n"
                             "<include>more.xml</include></XML>")
                  .arg(Info));
    // Duplicates are reported but do not fail the import.
    ASSERT_EQ(Import(), hisOk);
    const QStringList messages = Messages();
    // Listed in reading order. Only the start of each message is compared, as the rest quotes the
    // XML.
    const struct
    {
        const char* start;
    } expected[] = {
        {"File more.xml multiple defines for global ALPHA at line 2, XML: <DEFINE "},
        {"File more.xml XML Definition of class <HW.THING> does already exists! at line 3, XML: <XMLCLASS "},
        {"File more.xml multiple parts of TypeID 7 (Second) at line 4, XML: <PART "},
    };
    ASSERT_EQ(messages.size(), std::size(expected)) << Joined(messages);
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_TRUE(messages[qsizetype(i)].startsWith(QString::fromLatin1(expected[i].start)))
            << messages[qsizetype(i)].toStdString();
}

TEST_F(XMLImportTest, PictureFilesStayInsideTheXMLFolder)
{
    WriteFile(QStringLiteral("knob.png"), QStringLiteral("png"));
    WriteFile(QStringLiteral("notes.txt"), QStringLiteral("text"));
    QDir(dir.path()).mkdir(QStringLiteral("outside"));
    // The temporary creates an empty file and closes it at the end of the statement. It must
    // exist, so that the refusals below are due to its place and not to a missing file.
    QFile(dir.path() + QStringLiteral("/outside/secret.png")).open(QIODevice::WriteOnly);
    // The link lies inside the xml folder but its target does not, so a check of the written path
    // alone would accept it.
    QFile::link(dir.path() + QStringLiteral("/outside/secret.png"),
                dir.path() + QStringLiteral("/xml/link.png"));
    QFile big(dir.path() + QStringLiteral("/xml/big.bmp"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte above the limit, the smallest size that must be refused. Resizing avoids writing 16
    // megabytes of content.
    ASSERT_TRUE(big.resize(TXMLImport::MaxDataFileSize + 1));
    big.close();

    // Import() is never run here. ResolveDataFile() is called on the class and takes no folder, so
    // it relies on this object having been made for dir.path().
    TXMLImport import(root, dir.path());
    struct TCase
    {
        const char* name;
        const char* reason; // empty: accepted
    };
    // The path is cleaned first, so sub/../knob.png is accepted although no folder sub is created.
    // Backslashes count as separators too; otherwise the third row would be a strange file name
    // that is merely not found.
    const TCase cases[] = {
        {"knob.png", ""},
        {"sub/../knob.png", ""},
        {"..\\outside\\secret.png", "not inside the xml folder"},
        {"link.png", "not inside the xml folder"},
        {"/etc/hostname.png", "not inside the xml folder"},
        {"notes.txt", "not a picture file"},
        {"missing.wmf", "not found"},
        {"big.bmp", "larger than 16777216 bytes"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString reason;
        const QString path = TXMLImport::ResolveDataFile(QString::fromLatin1(c.name), &reason);
        EXPECT_EQ(reason.toStdString(), std::string(c.reason));
        // Path and reason exclude each other: a refused file gives an empty path and a reason, an
        // accepted one a path and no reason.
        EXPECT_EQ(path.isEmpty(), *c.reason != 0);
    }
    // The reason may be left out. The result is the full, cleaned path inside the xml folder.
    EXPECT_EQ(TXMLImport::ResolveDataFile(QStringLiteral("knob.png")),
              QDir::cleanPath(dir.path() + QStringLiteral("/xml/knob.png")));
}

TEST_F(XMLImportTest, StateNames)
{
    EXPECT_EQ(HWInfoStateToString(101), QStringLiteral("hisAlreadyImported"));
    EXPECT_EQ(HWInfoStateToString(3), QStringLiteral("hisXMLStructError"));
    // A number without a name gives an empty text, not a made-up one.
    EXPECT_EQ(HWInfoStateToString(6), QString());
}

// ---- readers of the data set's elements ----

TEST_F(XMLImportTest, DefinesStringsRelationsAndMessagesAreRead)
{
    // One import covers four readers, as they share the data set but not their results. The
    // doubled backslashes reach the XML as the two characters \n and \t, which the string reader
    // has to convert itself.
    ASSERT_EQ(
        ImportMaster(
            Info +
            QStringLiteral("<DEFINE type=\"$PartType\" Name=\"Core\" Value=\"$10\"/>"
                           "<STRINGLIST NAME=\"Plemora_EN\">"
                           "<STRING NAME=\"$Gain\">Gain\\nLevel</STRING>"
                           "<STRING NAME=\"Tab\">a\\tb&lt;br&gt;c&lt;BR&gt;</STRING>"
                           "<STRING NAME=\"Copy\" ReferTo=\"gain\">ignored</STRING>"
                           "<STRING NAME=\"Gain2\" ReferTo=\"$gain\">kept</STRING>"
                           "</STRINGLIST>"
                           "<RELATIONS><RELATION key=\"Links\" namespace=\"IF\" terms=\" $net , ,x,\"/>"
                           "<RELATION key=\"LINKS\" terms=\"more\"/></RELATIONS>"
                           "<MESSAGE Version=\"5\" Action=\"2\">Changed</MESSAGE><MESSAGE>Plain</MESSAGE>")),
        hisOk);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();

    // Type and name are joined and put in capitals without the $, and the value $10 is
    // hexadecimal, so 16.
    EXPECT_EQ(root->GetConstByName(QStringLiteral("PARTTYPE.CORE")).Value, 16);
    auto* define = dynamic_cast<THWDefine*>(root->Defines().At(0));
    ASSERT_NE(define, nullptr);
    EXPECT_EQ(define->GetName(), QStringLiteral("PARTTYPE.CORE"));

    THWStringList* english = StringList(QStringLiteral("PLEMORA_EN"));
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->GetLangText(QStringLiteral("gain")), QStringLiteral("Gain\nLevel"));
    // Only the small <br> becomes a line break; <BR> stays as text.
    EXPECT_EQ(english->GetLangText(QStringLiteral("TAB")), QStringLiteral("a\tb\nc<BR>"));
    // ReferTo="gain" replaces the element's own text with that of the string Gain. In the next
    // line the reference is written with a $, and the string keeps its own text.
    EXPECT_EQ(english->GetLangText(QStringLiteral("COPY")), QStringLiteral("Gain\nLevel"));
    EXPECT_EQ(english->GetLangText(QStringLiteral("GAIN2")), QStringLiteral("kept"));

    // Relations are found by the checksum of their key, which is taken from the key in capitals.
    // Hashing "Links" as written would miss it.
    THWRelation* links = root->Relations().GetRelation(HWUtf16Crc32(QStringLiteral("LINKS")));
    ASSERT_NE(links, nullptr);
    // The terms " $net , ,x," are split at the commas, trimmed, freed of the $, put in capitals
    // and given the namespace: IF.NET, IF. and IF.X. The blank piece in the middle is kept, the
    // empty one at the end is not. The second relation with the same key adds MORE, without a
    // namespace because it names none.
    QStringList terms;
    for (quint32 i = 0; i < links->TermCount(); ++i)
        terms << links->Term(i);
    EXPECT_EQ(terms, (QStringList{QStringLiteral("IF.NET"), QStringLiteral("IF."), QStringLiteral("IF.X"),
                                  QStringLiteral("MORE")}));

    ASSERT_EQ(root->ChangeMessages().Size(), 2u);
    auto* changed = dynamic_cast<THWChangeMessage*>(root->ChangeMessages().At(0));
    EXPECT_EQ(changed->GetID(), 5u);
    EXPECT_EQ(changed->GetMessage(), QStringLiteral("Changed"));
    EXPECT_EQ(changed->GetAction(), 2u);
    // The XML gives no severity, so 4 is the value a message gets without one.
    EXPECT_EQ(changed->GetSeverity(), 4u);
    auto* plain = dynamic_cast<THWChangeMessage*>(root->ChangeMessages().At(1));
    // An absent Version or Action is stored as HWNotSet, which keeps it apart from a real 0.
    EXPECT_EQ(plain->GetID(), quint32(HWNotSet));
    EXPECT_EQ(plain->GetAction(), quint32(HWNotSet));
}

TEST_F(XMLImportTest, ConfigActionsCollectBehavioursByLinkName)
{
    ASSERT_EQ(
        ImportMaster(
            Info +
            QStringLiteral("<DEFINE type=\"ConfigActionEvent\" Name=\"caInit\" Value=\"4\"/>"
                           "<CONFIGACTION link=\"$DispMode\" event=\"caInit\" condition=\"$context.a ge 2\" "
                           "datasource=\"modes\"/>"
                           "<CONFIGACTION link=\"DISPMODE\" event=\"caUnknown\" action=\"$x : 1\"/>")),
        hisOk);
    // $DispMode and DISPMODE are the same link name once the $ is dropped and the case ignored, so
    // the second element adds a behaviour to the first action instead of making another.
    ASSERT_EQ(root->ConfigControlActions().Size(), 1u);
    THWConfigControlAction* action = root->ConfigControlActions().GetAction(QStringLiteral("dispmode"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetActionLinkName(), QStringLiteral("DISPMODE"));
    ASSERT_EQ(action->Behaviors().Size(), 2u);
    THWConfigControlActionBehavior* first = action->BehaviorAt(0);
    // The event name is resolved through the ConfigActionEvent define, which gives caInit the
    // value 4.
    EXPECT_EQ(first->EventType, 4);
    EXPECT_EQ(first->Condition.GetText(), QStringLiteral("$CONTEXT.A GE 2"));
    EXPECT_EQ(first->DataSource.GetText(), QStringLiteral("MODES"));
    THWConfigControlActionBehavior* second = action->BehaviorAt(1);
    // caUnknown has no define. The event becomes 0 and the element is still read.
    EXPECT_EQ(second->EventType, 0);
    // An element without a condition gets the text 1.
    EXPECT_EQ(second->Condition.GetText(), QStringLiteral("1"));
    EXPECT_EQ(second->Statement.GetText(), QStringLiteral("$X : 1"));

    // Stored and read back with the data set.
    THWInfoRoot copy(nullptr);
    // The copy belongs to no database, so all it holds afterwards comes from the written entry.
    ReadEntry(&copy, WriteEntry(root, false, 0), false, 0);
    THWConfigControlAction* read = copy.ConfigControlActions().GetAction(QStringLiteral("DISPMODE"));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Behaviors().Size(), 2u);
    EXPECT_EQ(read->BehaviorAt(0)->DataSource.GetText(), QStringLiteral("MODES"));
    EXPECT_EQ(read->BehaviorAt(1)->Statement.GetText(), QStringLiteral("$X : 1"));
}

TEST_F(XMLImportTest, PatchesAndPropertyBlocksAreReadFromAttributes)
{
    THWPatch own(root);
    // The attributes are written in mixed case and matched by property name. Values are evaluated,
    // so 3+4 is stored as 7 and $0100 as 0x100.
    own.ReadXML(
        Element(QStringLiteral("<PATCH TYPE=\"2\" oldvalue=\"*\" NewValue=\"3+4\" FromRev=\"$0100\"/>")));
    EXPECT_EQ(own.GetPropUInt32(QStringLiteral("Type")), 2u);
    EXPECT_EQ(own.GetPropUInt32(QStringLiteral("OldValue")), quint32(HWWildcard));
    EXPECT_EQ(own.GetPropUInt32(QStringLiteral("NewValue")), 7u);
    EXPECT_EQ(own.GetPropUInt32(QStringLiteral("FromRev")), 0x100u);
    // Absent attributes do not share one default: ToRev and BufferID become HWNotSet, while
    // PatchTime becomes 0.
    EXPECT_EQ(own.GetPropUInt32(QStringLiteral("ToRev")), quint32(HWNotSet));
    EXPECT_EQ(own.GetPropUInt32(QStringLiteral("PatchTime")), 0u);
    EXPECT_EQ(own.GetPropUInt32(QStringLiteral("BufferID")), quint32(HWNotSet));

    struct TCase
    {
        const char* xml;
        quint32 bits;
    };
    // Each block number sets one bit. Blocks 0 and 3 give 1 + 8 = 9. Block 33 wraps round at 32 to
    // bit 1 and gives 2. Without the attribute block 0 is assumed, which gives 1.
    const TCase cases[] = {
        {"<PROPERTY Blocks=\"0,3\"/>", 9},
        {"<PROPERTY blocks=\"33\"/>", 2},
        {"<PROPERTY/>", 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.xml);
        // A new property for each row, so bits set by one row cannot show up in the next.
        THWProperty property(root);
        property.ReadFctBits(Element(QString::fromLatin1(c.xml)));
        EXPECT_EQ(property.GetPropUInt32(QStringLiteral("FctBits")), c.bits);
    }
}

} // namespace
