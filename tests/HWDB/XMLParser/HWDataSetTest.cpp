// Entries, the class registry, data sets, constants, change messages, the
// database's data-set operations, languages and string hashes.
#include "../../QuorData/HexBytes.h"
#include "../../QuorData/TraceRecorder.h"
#include "HWTestObjects.h"

#include "HWChangeMessage.h"
#include "HWDefine.h"
#include "HWInfoDB.h"
#include "HWInfoRoot.h"
#include "HWStringInfo.h"
#include "HWStringList.h"
#include "StringParser.h"

#include "BlockFilterBase.h"
#include "BlockFilterBinary32.h"
#include "BlockFilterXML.h"
#include "ListObject.h"
#include "QuorClassBroker.h"
#include "QuorMemoryStream.h"

#include <set>

using namespace hwtest;

namespace {

// A database whose re-import flag the tests can set.
class TTestDB : public THWInfoDBImpl
{
public:
    using THWInfoDBImpl::SetReImporting;
};

// Appends a constant to the data set, which owns it. The name is stored normalised (upper case, no
// leading dollar signs) and the ID is the hash of the name, which is the same for either spelling.
// The namespace index is not updated, so tests that look up names by value call BuildNamespaces
// afterwards.
THWDefine* AddDefine(THWInfoRoot& root, const QString& name, qint32 value)
{
    auto* define = dynamic_cast<THWDefine*>(root.Defines().InsertNew(BO_END_POS));
    define->SetName(HWNormaliseName(name));
    define->SetValue(value);
    define->SetID(HWStrToID(name), sidNormal);
    return define;
}

// The message has no version field of its own to set: the version is its ID, and the property
// "ChangeID" shows the same number.
THWChangeMessage* AddMessage(THWInfoRoot& root, quint32 version, const QString& text)
{
    auto* message = dynamic_cast<THWChangeMessage*>(root.ChangeMessages().InsertNew(BO_END_POS));
    message->SetID(version, sidNormal);
    message->SetPropText(QStringLiteral("Message"), text);
    return message;
}

// Setting the root info also gives the data set its ID, which is the version. The database must
// have room left, as it refuses a 33rd data set.
THWInfoRoot* AddDataSet(THWInfoDBImpl& db, quint32 version, quint32 kind, const QString& name)
{
    auto* root = dynamic_cast<THWInfoRoot*>(db.AddDataSet());
    THWInfoRootInfo info;
    info.Version = version;
    info.SourceKind = kind;
    // A fixed date, so that the round-trip and byte tests can compare it.
    info.FileDate = 0x5A2B6C3D;
    info.Name.SetText(name);
    root->SetRootInfo(info);
    return root;
}

// Writes the object under the root name "HWI" and returns the bytes. The bytes have to be read
// back with the same format and flags.
QByteArray Write(IBlockObject* object, bool xml, quint16 flags)
{
    TQuorMemoryStream stream;
    stream.open(QIODevice::ReadWrite);
    qint16 state;
    if (xml)
        state = TXMLFilter(&stream, flags, &g_HWDBVersion).Write(u"HWI", object);
    else
        state = TBinaryFilter32(&stream, flags, &g_HWDBVersion).Write(u"HWI", object);
    // EXPECT lets the function go on and return the bytes. States of 0 and below are success.
    EXPECT_LE(state, 0);
    return stream.ToByteArray();
}

// Returns the filter's state instead of checking it, so that the caller decides what to expect.
qint16 Read(IBlockObject* object, const QByteArray& bytes, bool xml, quint16 flags)
{
    TQuorMemoryStream stream;
    stream.open(QIODevice::ReadWrite);
    stream.write(bytes);
    // The position stands behind the bytes just written, so it has to go back to the start before
    // reading.
    stream.seek(0);
    if (xml)
        return TXMLFilter(&stream, flags, &g_HWDBVersion).Read(u"HWI", object);
    return TBinaryFilter32(&stream, flags, &g_HWDBVersion).Read(u"HWI", object);
}

} // namespace

// Pins the hash that serves as the ID of constants and string keys. Stored files carry these IDs,
// so another way of hashing would no longer find their entries.
TEST(HWNames, IDsAndMarkersArePinned)
{
    struct TName
    {
        const char16_t* name;
        quint32 id;
    };
    // CRC-32 of the UTF-16LE bytes of the upper-cased name, by Python's zlib.crc32.
    const TName names[] = {
        {u"RESOURCE.DAin", 0x13E33DE9},
        {u"RESOURCE.DAIN", 0x13E33DE9},
        {u"$$resource.dain", 0x13E33DE9},
        {u"OBJECTID", 0x0C3B68E5},
        {u"", 0},
        {u"$", 0},
        {u"PartType.PT_CONSOLE_DUMMY", 0x0D3CF246},
        {u"$PFaderMode.ActWithAccess", 0x5273E82C},
        {u"MAX_CHANNELS", 0x35D42094},
        {u"RESOURCE.MAX_CHANNELS", 0x749A9F73},
    };
    // Case and leading dollar signs make no difference: three spellings of RESOURCE.DAIN give
    // 0x13E33DE9. A name that is empty once the signs are gone gives 0. The namespace does count,
    // so MAX_CHANNELS and RESOURCE.MAX_CHANNELS have different IDs.
    for (const TName& n : names) {
        SCOPED_TRACE(QString::fromUtf16(n.name).toStdString());
        EXPECT_EQ(HWStrToID(QString::fromUtf16(n.name)), n.id);
    }
    // The special values sit at the very top of the signed 32-bit range, and a constant holding
    // HWUndefined counts as not defined.
    EXPECT_EQ(HWUndefined, 0x7FFFFFFF);
    EXPECT_EQ(HWNotSet, 0x7FFFFFFA);
    EXPECT_EQ(HWWildcard, 0x7FFFFFFE);
    // The hash is padded to eight hexadecimal digits.
    EXPECT_EQ(HWUnknownHashText(0xABCD), QStringLiteral("Unknown String Hash: 0000ABCD"));
    // A default-made value equals HWUndefined with 0 as its second part. Lookups that find nothing
    // are compared with it throughout these tests.
    EXPECT_EQ(TResourceValue(), TResourceValue(0x7FFFFFFF, 0));
}

TEST(HWClassIDs, AllClassIDsArePinned)
{
    struct TClass
    {
        const TQuorClassID* id;
        const char* text;
    };
    // Copied from the class table of the database's registry.
    const TClass classes[] = {
        {&ClassID_THWChannel, "{58E46625-3A5E-4AC1-8E37-9B0177A01B35}"},
        {&ClassID_THWEncoder, "{4D5BE901-38F3-4B59-B543-DCB6F71387CA}"},
        {&ClassID_THWDisplay, "{BF3DE040-3727-4DAE-8939-440DF8254322}"},
        {&ClassID_THWDisplayLine, "{2CA42CCC-7D3B-4E0E-8698-7F829286F1AA}"},
        {&ClassID_THWPaintCmd, "{0AB3A465-C585-4B4C-A259-9A2D22822ECF}"},
        {&ClassID_THWPartView, "{E1408ABB-9FDD-4552-9985-CB8ABE98EF7B}"},
        {&ClassID_THWKeyInfo, "{46305C6F-6858-4976-9DB5-C71397D8E11D}"},
        {&ClassID_THWLogic, "{359D0B19-2937-498C-B5B4-9FD5C431066A}"},
        {&ClassID_THWPartCombi, "{9F4480DD-3655-4EDF-8F35-20BAAC948752}"},
        {&ClassID_THWFctBlock, "{8A1D3F3E-40B2-431F-80DA-47D9035921C2}"},
        {&ClassID_THWPartInfo, "{246F2689-6AA2-45B8-A351-DCC4A54B02A9}"},
        {&ClassID_THWPartMode, "{EC424E44-1800-4C54-9D52-56B9B9352E03}"},
        {&ClassID_THWRelation, "{8D41F31D-E5FC-4190-9676-12A6EB1B9914}"},
        {&ClassID_THWResource, "{B129C0CE-57D3-4B7A-A053-FBAD1B5F29F7}"},
        {&ClassID_THWSignal, "{6A116EF0-AF55-46AF-844C-4C7F263B6487}"},
        {&ClassID_THWInterface, "{88D90FA8-E89F-4421-AD22-70199FCEA30E}"},
        {&ClassID_THWStringInfo, "{657CFC4B-BC35-4408-B409-8E94E09E6039}"},
        {&ClassID_THWStringList, "{C7E5A1D2-4B3F-4E6A-9D81-2F0B6C4E7A15}"},
        {&ClassID_THWProperty, "{8D28B8A0-6183-49F1-BEEF-DAF566964C01}"},
        {&ClassID_THWInfoRoot, "{5A66A948-53A8-4A30-B685-FCE9E72F0E85}"},
        {&ClassID_THWConfigControlActionBehavior, "{3832BFA6-448B-4709-9358-550BDBE5BA51}"},
        {&ClassID_THWFitter, "{078C821E-23A2-434A-8632-CA858CF37201}"},
        {&ClassID_THWFitPart, "{4A71644E-0F89-42EB-B03F-D1235CDB6952}"},
        {&ClassID_THWFitConnect, "{F23D0B62-3F6B-44B8-8FDD-FC36AE3EE11A}"},
        {&ClassID_THWFitCondition, "{708EB897-03D1-4986-B7E0-068EA4AAB37E}"},
        {&ClassID_THWPatch, "{23E43622-F275-4119-BC58-739263EA1357}"},
        {&ClassID_THWRouting, "{EC70C34D-DE9E-4DF7-96A8-DE3402C3DF85}"},
        {&ClassID_THWMetafile, "{357BA3DA-D03B-47E7-9CF1-B502C783C2A5}"},
        {&ClassID_THWDefine, "{9E8CB84C-D8FF-4711-9140-1A0012D844F4}"},
        {&ClassID_THWConfigControlAction, "{65B2B560-ECE3-4EC2-B04E-FD48D6C07170}"},
        {&ClassID_TXMLProperty, "{D71DB892-65C1-4C45-9722-5C37AF76117A}"},
        {&ClassID_TXMLPropertyGroup, "{89BE98ED-A369-4229-891E-3B1FBB59CD67}"},
        {&ClassID_TXMLGUIFrameDef, "{8FC7D88A-9758-42AA-A28C-16C223D94547}"},
        {&ClassID_TXMLGUIControlDef, "{73DD8567-34EC-4451-A9B0-0465C6A90BEB}"},
        {&ClassID_TXMLClass, "{A953D19D-2412-417D-A175-423FBAD081CB}"},
        {&ClassID_THWChangeMessage, "{317308DA-A482-4167-BB85-DE43AB71E280}"},
    };
    // A set keeps equal values once, so its size matches the table only if no two classes share a
    // first field. A new class needs an ID that differs there, not just somewhere in the GUID.
    std::set<quint32> firstFields;
    for (const TClass& c : classes) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ClassIDText(c.id), QString::fromLatin1(c.text));
        firstFields.insert(c.id->data1);
    }
    // The class registry tells classes apart by the first field alone.
    EXPECT_EQ(firstFields.size(), std::size(classes));
}

// Runs each test on a database of its own, empty at the start. It is made after the base set-up
// and destroyed before the base tear-down, so it lives wholly within what the base provides.
class HWDataSet : public THWTest
{
protected:
    void SetUp() override
    {
        THWTest::SetUp();
        db = std::make_unique<TTestDB>();
    }
    void TearDown() override
    {
        db.reset();
        THWTest::TearDown();
    }
    std::unique_ptr<TTestDB> db;
};

TEST_F(HWDataSet, ClassRegistryRegistersOnceAndCreatesWithTheClassID)
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    RegisterHWInfoClasses(); // a second call does nothing
    EXPECT_TRUE(broker->IsRegistered(&ClassID_THWDefine));
    EXPECT_STREQ(broker->GetClassName(&ClassID_THWInfoRoot), "Hwinfo_ns::THWInfoRoot");
    EXPECT_NE(broker->GetDataTypeDef(QStringLiteral("HWI_HWFITTER")), nullptr);
    EXPECT_EQ(ClassIDText(&ClassID_THWChangeMessage),
              QStringLiteral("{317308DA-A482-4167-BB85-DE43AB71E280}"));
    EXPECT_EQ(ClassIDText(&ClassID_THWChannel), QStringLiteral("{58E46625-3A5E-4AC1-8E37-9B0177A01B35}"));

    THWInfoRoot* root = AddDataSet(*db, 1, 0, {});
    IBlockObject* made = root->Defines().InsertNew(BO_END_POS);
    ASSERT_NE(made, nullptr);
    // QUuid gives lower-case text, while the expected IDs are in upper case. The ID belongs to the
    // constant's class, although the container was only asked for a new element.
    EXPECT_EQ(
        dynamic_cast<IQuorClass*>(made)->GetClassInfo()->GetClassID()->toString(QUuid::WithBraces).toUpper(),
        QStringLiteral("{9E8CB84C-D8FF-4711-9140-1A0012D844F4}"));
    // An object made with its constructor, past the registry, has no class ID.
    THWDefine direct(nullptr);
    EXPECT_TRUE(direct.GetClassInfo()->GetClassID()->isNull());

    // One call removes the classes although registration was called more than once: the calls are
    // not counted.
    UnregisterHWInfoClasses();
    EXPECT_FALSE(broker->IsRegistered(&ClassID_THWDefine));
    // The registry is shared by the whole process, so the classes are put back for the tests that
    // follow.
    RegisterHWInfoClasses();
    EXPECT_TRUE(broker->IsRegistered(&ClassID_THWDefine));
}

TEST_F(HWDataSet, EntriesFindTheirDataSetAndItsConstants)
{
    THWInfoRoot* first = AddDataSet(*db, 0x08000100, 3, QStringLiteral("First"));
    THWInfoRoot* second = AddDataSet(*db, 0x08000200, 3, QStringLiteral("Second"));
    // The same name has a different value in each data set, so the number returned tells which one
    // answered.
    AddDefine(*first, QStringLiteral("PFaderMode.ActWithAccess"), 11);
    AddDefine(*second, QStringLiteral("PFaderMode.ActWithAccess"), 22);
    // The first data set is active, yet the unit below the second must get 22: an ancestor goes
    // before the active data set.
    db->SetActiveDataSet(first->GetID());

    TTestUnit inSecond(second);
    EXPECT_EQ(inSecond.GetDSRoot(), second);
    EXPECT_EQ(inSecond.GetConstByName(QStringLiteral("$PFaderMode.ActWithAccess")), TResourceValue(22, 4));
    EXPECT_EQ(inSecond.GetConstByName(QStringLiteral("PFADERMODE.ACTWITHACCESS")), TResourceValue(22, 4));
    EXPECT_EQ(inSecond.GetConstValue(u"Nothing.Here"), HWUndefined);
    EXPECT_EQ(first->GetDSRoot(), first);

    // Without a data-set ancestor: the active data set, until that one dies.
    auto loose = std::make_unique<TTestUnit>(nullptr);
    // A unit without a parent finds its data set through the active one, and gets 11 from it.
    EXPECT_EQ(loose->GetDSRoot(), first);
    EXPECT_EQ(loose->GetConstValue(u"PFaderMode.ActWithAccess"), 11);
    // Deleting the active data set makes the newest remaining one active. The loose unit asks anew
    // at each call and so moves on to the second data set.
    db->DeleteDataSet(first->GetID());
    EXPECT_EQ(db->GetActiveDataSetID(), 0x08000200u);
    EXPECT_EQ(loose->GetDSRoot(), second);
    EXPECT_TRUE(loose->HasDefine(QStringLiteral("$pfadermode.actwithaccess")));
    EXPECT_EQ(loose->GetDefineName(QStringLiteral("PFaderMode"), 22),
              QStringLiteral("ID_UNDEFINED")); // no namespaces built
    // Lookup by value needs the index built here. Lookup by name worked without it.
    second->Defines().BuildNamespaces();
    EXPECT_EQ(loose->GetDefineName(QStringLiteral("pfadermode"), 22),
              QStringLiteral("PFADERMODE.ACTWITHACCESS"));
    // The text of a hash is found among the constants too, without having been registered as a
    // string.
    EXPECT_EQ(db->GetHashText(HWStrToID(QStringLiteral("PFaderMode.ActWithAccess"))),
              QStringLiteral("PFADERMODE.ACTWITHACCESS"));
    // A unit without a label of its own shows its class name.
    EXPECT_EQ(loose->GetLabel(), QStringLiteral("hwtest::TTestUnit"));
}

TEST_F(HWDataSet, ConstantsByNameNamespaceAndValue)
{
    THWInfoRoot* root = AddDataSet(*db, 1, 0, {});
    AddDefine(*root, QStringLiteral("PartType.PT_CONSOLE_DUMMY"), 40);
    AddDefine(*root, QStringLiteral("PartType.PT_OTHER"), 41);
    AddDefine(*root, QStringLiteral("PartType.PT_LATER"), 41); // same value: the later wins
    // Exists but holds the undefined value, which separates Exists from IsDefined below.
    AddDefine(*root, QStringLiteral("NoValue.X"), HWUndefined);
    // Has no namespace in its name. It answers to the empty namespace, although the text listing
    // further down puts it under RESOURCE.
    AddDefine(*root, QStringLiteral("MAX_DBU"), 24);
    AddDefine(*root, QStringLiteral("Colour.Red"), 40);
    THWDefines& defines = root->Defines();
    // Has to come after the last constant is added, since the lookups by value below use what it
    // builds.
    defines.BuildNamespaces();

    struct TLookup
    {
        const char* name;
        bool exists;
        bool defined;
    };
    // Dollar signs and case are ignored. A name that starts with an asterisk always exists and is
    // defined, whatever follows the asterisk.
    for (const TLookup& c :
         {TLookup{"PartType.PT_CONSOLE_DUMMY", true, true},
          TLookup{"$$PartType.PT_CONSOLE_DUMMY", true, true},
          TLookup{"parttype.pt_console_dummy", true, true}, TLookup{"NoValue.X", true, false},
          TLookup{"*", true, true}, TLookup{"*anything", true, true}, TLookup{"Missing", false, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(defines.Exists(QString::fromUtf8(c.name)), c.exists);
        EXPECT_EQ(defines.IsDefined(QString::fromUtf8(c.name)), c.defined);
    }
    EXPECT_EQ(defines.GetValue(QStringLiteral("parttype.pt_console_dummy")), 40);
    {
        // Records traces for this block only, so that exactly one line can be expected.
        TraceRecorder trace;
        // For an unknown name GetValue gives 0 and traces it, whereas GetConstByName gives an
        // undefined value. The message drops the dollar signs but keeps the case as it was asked.
        EXPECT_EQ(defines.GetValue(QStringLiteral("$$Missing.Name")), 0);
        ASSERT_EQ(trace.lines.size(), 1);
        EXPECT_EQ(trace.lines.front(),
                  qMakePair(0x1000u, QStringLiteral("CONST \"Missing.Name\" not defined!\n")));
    }
    // The asterisk has the value 0.
    EXPECT_EQ(root->GetConstByName(QStringLiteral("*")), TResourceValue(0, 4));
    // A constant holding HWUndefined is answered like one that is missing.
    EXPECT_EQ(root->GetConstByName(QStringLiteral("NoValue.X")), TResourceValue());
    EXPECT_EQ(root->GetConstByID(HWStrToID(QStringLiteral("MAX_DBU"))), TResourceValue(24, 4));

    EXPECT_EQ(defines.GetName(QStringLiteral("PartType"), 40), QStringLiteral("PARTTYPE.PT_CONSOLE_DUMMY"));
    // Two constants of the namespace have the value 41. The one added later, PT_LATER, is the name
    // given back.
    EXPECT_EQ(defines.GetName(QStringLiteral("PartType"), 41), QStringLiteral("PARTTYPE.PT_LATER"));
    EXPECT_EQ(defines.GetName(QString(), 24), QStringLiteral("MAX_DBU"));
    EXPECT_EQ(defines.GetName(QStringLiteral("PartType"), 99), QStringLiteral("ID_UNDEFINED"));
    EXPECT_EQ(defines.GetName(QStringLiteral("Nowhere"), 40), QStringLiteral("ID_UNDEFINED"));
    // One value in two namespaces, asked in turn and in any case: each answers its own.
    const struct
    {
        const char* nameSpace;
        const char* name;
    } turns[] = {{"PartType", "PARTTYPE.PT_CONSOLE_DUMMY"}, {"Colour", "COLOUR.RED"},
                 {"colour", "COLOUR.RED"},                  {"PARTTYPE", "PARTTYPE.PT_CONSOLE_DUMMY"},
                 {"", "ID_UNDEFINED"},                      {"Colour", "COLOUR.RED"},
                 {"partType", "PARTTYPE.PT_CONSOLE_DUMMY"}, {"Nowhere", "ID_UNDEFINED"}};
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.nameSpace);
        EXPECT_EQ(defines.GetName(QString::fromLatin1(turn.nameSpace), 40), QLatin1String(turn.name));
    }
    EXPECT_TRUE(defines.HasNamespaceValue(QStringLiteral("parttype"), 41));
    EXPECT_FALSE(defines.HasNamespaceValue(QStringLiteral("parttype"), 42));
    // MAX_DBU belongs to the empty namespace only. Being listed under RESOURCE in the text does
    // not make it a member there.
    EXPECT_TRUE(defines.Find(QStringLiteral("MAX_DBU"))->IsInNamespace(QString()));
    EXPECT_FALSE(defines.Find(QStringLiteral("MAX_DBU"))->IsInNamespace(QStringLiteral("RESOURCE")));
    EXPECT_TRUE(defines.Find(QStringLiteral("PartType.PT_OTHER"))->IsInNamespace(QStringLiteral("parttype")));
    EXPECT_EQ(defines.Find(QStringLiteral("PartType.PT_OTHER"))->GetLabel(),
              QStringLiteral("PARTTYPE.PT_OTHER: 41"));
    // The index keeps one name for each value, so PARTTYPE shows 2 entries: PT_LATER has taken the
    // place of PT_OTHER at 41. The undefined constant appears with its raw number, 2147483647.
    EXPECT_EQ(defines.NamespacesText(),
              QStringLiteral("\nKnown constants, related to namespaces:\n"
                             "\"COLOUR\" : (1) = COLOUR.RED = 40, \n"
                             "\"NOVALUE\" : (1) = NOVALUE.X = 2147483647, \n"
                             "\"PARTTYPE\" : (2) = PARTTYPE.PT_CONSOLE_DUMMY = 40, PARTTYPE.PT_LATER = 41, \n"
                             "\"RESOURCE\" : (1) = MAX_DBU = 24, \n"));

    // ListDefines asks the active data set, so one has to be selected first.
    db->SetActiveDataSet(1);
    TObjectsList list;
    // Lists the constants themselves and not the index, so both names with the value 41 are
    // included and the count is 3.
    EXPECT_EQ(db->ListDefines(QStringLiteral("PartType"), &list), 3);
    EXPECT_EQ(list[0].GetObject<IHWInfo>()->GetLabel(), QStringLiteral("PARTTYPE.PT_CONSOLE_DUMMY: 40"));
    EXPECT_EQ(db->ListDefines(QString(), &list), 1);
}

TEST_F(HWDataSet, ProgramConstantsArePinned)
{
    EXPECT_EQ(QString::fromUtf16(DefaultDefineNamespace), QStringLiteral("RESOURCE"));
    // Comparing as vectors pins the order as well as the members. No number appears in more than
    // one of the three groups.
    EXPECT_EQ(std::vector<int>(DigitalIOTypes.begin(), DigitalIOTypes.end()),
              std::vector<int>({1, 2, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 26, 36, 37, 38, 39}));
    EXPECT_EQ(std::vector<int>(AnalogIOTypes.begin(), AnalogIOTypes.end()),
              std::vector<int>({3, 4, 5, 6, 7, 24, 25, 27, 28}));
    EXPECT_EQ(std::vector<int>(InputLimitedIOTypes.begin(), InputLimitedIOTypes.end()),
              std::vector<int>({17}));
}

TEST_F(HWDataSet, InfoRecordLabelAndRootInfo)
{
    THWInfoRoot* root = AddDataSet(*db, 0x08012500, 3, QStringLiteral("Seed"));
    EXPECT_EQ(root->GetID(), 0x08012500u);
    // The label takes the lower three bytes of the version in decimal: 0x08012500 has 01, 25 and
    // 00, which gives 1.37.0. The top byte 08 is not shown.
    EXPECT_EQ(root->GetLabel(), QStringLiteral("V1.37.0 (Seed)"));
    THWInfoRootInfo same;
    same.Version = 0x08012500;
    same.SourceKind = 3;
    same.FileDate = 0x5A2B6C3D;
    same.Name.SetText(QStringLiteral("Seed"));
    // SetRootInfo returns whether something changed. These four fields are the ones AddDataSet has
    // set already, so the answer is false until the source kind differs.
    EXPECT_FALSE(root->SetRootInfo(same));
    same.SourceKind = 2;
    EXPECT_TRUE(root->SetRootInfo(same));
    // ID and version are kept equal in both directions: setting the ID also changes the version in
    // the root info.
    root->SetID(0x08012600, sidNormal);
    EXPECT_EQ(root->GetRootInfo()->Version, 0x08012600u);
}

TEST_F(HWDataSet, RoundTripsThroughTheBinaryAndXMLFormats)
{
    THWInfoRoot* source = AddDataSet(*db, 0x08012500, 3, QStringLiteral("Seed data set"));
    AddDefine(*source, QStringLiteral("PartType.PT_CORE"), 7);
    AddDefine(*source, QStringLiteral("MAX_CHANNELS"), -3);
    // Change messages are left out of both formats, so the copy below must have none.
    AddMessage(*source, 5, QStringLiteral("never stored"));

    for (bool xml : {false, true}) {
        // Each format runs once in full and once with values only. Reading has to use the flags
        // that were used for writing.
        for (quint16 flags : {quint16(0), quint16(bffValuesOnly)}) {
            SCOPED_TRACE(testing::Message() << (xml ? "xml" : "binary32") << " flags " << flags);
            const QByteArray bytes = Write(source, xml, flags);
            // The copy stands alone, outside any database, so the lookups further down can only
            // use what was read.
            THWInfoRoot copy(nullptr);
            EXPECT_LE(Read(&copy, bytes, xml, flags), 0);
            EXPECT_EQ(copy.GetID(), 0x08012500u);
            EXPECT_EQ(copy.GetRootInfo()->FileDate, 0x5A2B6C3Du);
            EXPECT_EQ(copy.GetRootInfo()->SourceKind, 3u);
            EXPECT_EQ(copy.GetRootInfo()->Name.GetText(), QStringLiteral("Seed data set"));
            EXPECT_EQ(copy.ChangeMessages().Size(), 0u);
            // Values only keeps the root info (version, date, kind and name) and drops the
            // constants.
            if (flags & bffValuesOnly) {
                EXPECT_EQ(copy.Defines().Size(), 0u);
            } else {
                ASSERT_EQ(copy.Defines().Size(), 2u);
                EXPECT_EQ(copy.GetConstByName(QStringLiteral("parttype.pt_core")), TResourceValue(7, 4));
                EXPECT_EQ(copy.GetConstByName(QStringLiteral("MAX_CHANNELS")), TResourceValue(-3, 4));
                // The name is found by its value without a call to BuildNamespaces here, so
                // reading has built the index.
                EXPECT_EQ(copy.Defines().GetName(QStringLiteral("PartType"), 7),
                          QStringLiteral("PARTTYPE.PT_CORE"));
            }
        }
    }
}

TEST_F(HWDataSet, BinaryBytesOfADataSetArePinned)
{
    THWInfoRoot* source = AddDataSet(*db, 0x08012500, 3, QStringLiteral("Seed"));
    source->SetRootInfo([] {
        THWInfoRootInfo info;
        info.Version = 0x08012500;
        info.FileDate = 0x5A2B6C3D;
        info.SourceKind = 3;
        info.Name.SetText(QStringLiteral("Seed"));
        return info;
    }());
    // The name is given in mixed case but stored as RESOURCE.DAIN. That is 13 characters, hence
    // the length byte 0D, and the block's ID is the hash 13E33DE9.
    AddDefine(*source, QStringLiteral("RESOURCE.DAin"), 5);
    // Written by hand from the block tables: a block is its header (big-endian
    // ID, options, content size) and its content; texts are a length byte and
    // 8-bit characters; an empty container is left out.
    const QByteArray expected =
        Hex("08012500 00000000 00000053"               // the data set, ID = version, 83 bytes
            "00000001 00000000 00000011"               // "Values", 17 bytes
            "08012500 5A2B6C3D 04 53656564 00000003"   // version, date, "Seed", source kind 3
            "00000003 00000000 0000002A"               // "&Consts", 42 bytes
            "13E33DE9 00000000 0000001E"               // the constant, ID = the name's ID
            "00000001 00000000 00000012"               // "Values", 18 bytes
            "0D 5245534F555243452E4441494E 00000005"); // "RESOURCE.DAIN", 5
    // Without the stream header the bytes start directly with the data set's block.
    const QByteArray written = Write(source, false, bffNoStreamHeader);
    // The sizes count content and nested blocks but not a block's own 12-byte header. The
    // constant's values take 1 + 13 + 4 = 18 bytes, the constant 12 + 18 = 30, the container 12 +
    // 30 = 42, and the data set 12 + 17 + 12 + 42 = 83. Hexadecimal text makes a difference
    // readable in the test's output.
    EXPECT_EQ(written.toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST_F(HWDataSet, ReadingCachesTheDataSetsOwnBlock)
{
    THWInfoRoot* source = AddDataSet(*db, 0x08000042, 2, QStringLiteral("Cached"));
    AddDefine(*source, QStringLiteral("A.B"), 1);
    const QByteArray bytes = Write(source, false, 0);

    THWInfoRoot* copy = dynamic_cast<THWInfoRoot*>(db->AddDataSet());
    // A data set that was never read has no cached stream.
    EXPECT_EQ(copy->GetCachedStream(), nullptr);
    ASSERT_LE(Read(copy, bytes, false, 0), 0);
    QIODevice* cached = copy->GetCachedStream();
    ASSERT_NE(cached, nullptr);
    // Taken as a copy, since a later read replaces the content of the stream and the sizes are
    // compared at the end.
    const QByteArray first = static_cast<TQuorMemoryStream*>(cached)->ToByteArray();
    // The cached block begins with a stream header, so it can be read on its own.
    EXPECT_EQ(first.left(4), QByteArray("BO\0\0", 4));

    // The cached stream reads back into a data set of its own.
    THWInfoRoot* again = dynamic_cast<THWInfoRoot*>(db->AddDataSet());
    // Reading starts at the stream's current position, so it is set to the beginning first.
    cached->seek(0);
    EXPECT_EQ(db->ReadDataSet(cached, again, nullptr), 0);
    EXPECT_EQ(again->GetID(), 0x08000042u);
    EXPECT_EQ(again->GetConstByName(QStringLiteral("a.b")), TResourceValue(1, 4));
    // Both the stream and the target are required. Either one missing gives an error state instead
    // of a read.
    EXPECT_EQ(db->ReadDataSet(nullptr, again, nullptr), iosObjectRequired);
    EXPECT_EQ(db->ReadDataSet(cached, nullptr, nullptr), iosObjectRequired);

    // A second read replaces the cached content.
    AddDefine(*source, QStringLiteral("C.D"), 2);
    ASSERT_LE(Read(copy, Write(source, false, 0), false, 0), 0);
    // The second block holds one constant more, so it must be longer than the first. An equal size
    // would mean the old content had stayed.
    EXPECT_GT(static_cast<TQuorMemoryStream*>(copy->GetCachedStream())->size(), first.size());
}

TEST_F(HWDataSet, OldDataSetsTakeOverTheNewestClassesRelationsAndConstants)
{
    // This is the newest of the three data sets, so it is the one that an old data set takes over
    // from.
    THWInfoRoot* newer = AddDataSet(*db, 0x08000000, 2, QStringLiteral("New"));
    AddDefine(*newer, QStringLiteral("FROM.NEWER"), 9);
    // An empty class is enough, since only the number of classes is compared.
    ASSERT_NE(newer->XMLClasses().InsertNew(BO_END_POS), nullptr);
    THWInfoRoot* old = AddDataSet(*db, 0x07000000, 2, QStringLiteral("Old"));
    AddDefine(*old, QStringLiteral("OWN.OLD"), 1);
    // Version 0x073F0000 keeps its own content while 0x07000000 does not, so the border lies
    // between them or at 0x073F0000 itself.
    THWInfoRoot* own = AddDataSet(*db, 0x073F0000, 2, QStringLiteral("Own"));
    AddDefine(*own, QStringLiteral("OWN.OWN"), 2);

    // Both are written before either is read back. Reading is what triggers the takeover, and it
    // changes the data set that is read into.
    const QByteArray oldBytes = Write(old, false, 0);
    const QByteArray ownBytes = Write(own, false, 0);
    ASSERT_LE(Read(old, oldBytes, false, 0), 0);
    ASSERT_LE(Read(own, ownBytes, false, 0), 0);
    EXPECT_EQ(old->GetConstByName(QStringLiteral("FROM.NEWER")), TResourceValue(9, 4));
    // The constants are replaced, not merged: the old data set no longer knows its own.
    EXPECT_EQ(old->GetConstByName(QStringLiteral("OWN.OLD")), TResourceValue());
    EXPECT_EQ(old->XMLClasses().Size(), 1u);
    EXPECT_EQ(own->GetConstByName(QStringLiteral("OWN.OWN")), TResourceValue(2, 4));
    EXPECT_EQ(own->XMLClasses().Size(), 0u);
}

TEST_F(HWDataSet, ChangeMessagesAreListedBetweenTwoVersions)
{
    THWInfoRoot* root = AddDataSet(*db, 9, 0, {});
    for (quint32 version : {3u, 4u, 5u, 6u, 7u})
        AddMessage(*root, version, QStringLiteral("Changed in %1").arg(version));
    // The messages listed are those of the active data set.
    db->SetActiveDataSet(9);
    struct TWindow
    {
        quint32 upper, lower;
        std::vector<qint32> versions;
    };
    // The lower version is excluded and the upper one included: from 5 down to 3 gives the
    // messages 4 and 5. This suits an update from version 3 to 5, where the changes of 3 are
    // already known. A window below the first message gives an empty list.
    for (const TWindow& w : {TWindow{5, 3, {4, 5}}, TWindow{7, 5, {6, 7}}, TWindow{2, 0, {}},
                             TWindow{100, 0, {3, 4, 5, 6, 7}}}) {
        SCOPED_TRACE(testing::Message() << w.upper << "/" << w.lower);
        TObjectsList list;
        EXPECT_EQ(db->ListChangeMessages(w.upper, w.lower, 0, &list), int(w.versions.size()));
        // Without a list the messages are only counted.
        EXPECT_EQ(db->ListChangeMessages(w.upper, w.lower, 0, nullptr), int(w.versions.size()));
        ASSERT_EQ(list.Size(), int(w.versions.size()));
        for (int i = 0; i < list.Size(); ++i) {
            // The value of an entry is the version of its message, and the caption is the text.
            EXPECT_EQ(list[i].GetValue(), w.versions[size_t(i)]);
            EXPECT_EQ(list[i].Caption(), QStringLiteral("Changed in %1").arg(w.versions[size_t(i)]));
        }
    }
}

TEST_F(HWDataSet, ChangeMessageFields)
{
    THWInfoRoot* root = AddDataSet(*db, 9, 0, {});
    // The text is longer than allowed on purpose. It is cut to 4096 characters, as checked below.
    THWChangeMessage* message = AddMessage(*root, 0x08000100, QString(5000, QLatin1Char('m')));
    // ChangeID has no storage separate from the ID, so it follows each SetID. Writing it as a
    // property is refused with 0xFD.
    EXPECT_EQ(message->GetPropUInt32(QStringLiteral("ChangeID")), 0x08000100u);
    message->SetID(0x08000200, sidNormal);
    EXPECT_EQ(message->GetPropUInt32(QStringLiteral("ChangeID")), 0x08000200u);
    EXPECT_EQ(message->GetMessage().size(), 4096);
    EXPECT_EQ(message->SetPropUInt32(QStringLiteral("ChangeID"), 1), 0xFD); // read only
    message->SetPropUInt32(QStringLiteral("Action"), 0x7FFFFFFA);
    // The default severity is 4, which is the number expected from the copy.
    message->SetPropUInt32(QStringLiteral("Severity"), THWChangeMessage::DefaultSeverity);
    EXPECT_EQ(message->GetLabel(), QStringLiteral("Hwinfo_ns::THWChangeMessage"));

    // Its block holds the kept properties; the version travels as the block's ID.
    TQuorMemoryStream stream;
    stream.open(QIODevice::ReadWrite);
    ASSERT_TRUE(message->ToBinaryStream(&stream, false, &g_HWDBVersion));
    THWChangeMessage copy(nullptr);
    // The stream is rewound, as writing has moved it to the end.
    stream.seek(0);
    ASSERT_TRUE(copy.FromBinaryStream(&stream, false, &g_HWDBVersion, 0));
    // The cut text of 4096 characters comes through whole, so the stored form does not shorten it
    // further.
    EXPECT_EQ(copy.GetMessage(), message->GetMessage());
    EXPECT_EQ(copy.GetAction(), 0x7FFFFFFAu);
    EXPECT_EQ(copy.GetSeverity(), 4u);
}

TEST_F(HWDataSet, ObjectVectorListsItsElementsAsHWInfo)
{
    THWInfoRoot* root = AddDataSet(*db, 1, 0, {});
    TObjectsList list;
    // Filling from an empty container adds nothing and leaves the list usable.
    root->Defines().FillList(&list);
    EXPECT_EQ(list.Size(), 0);
    AddDefine(*root, QStringLiteral("X.Y"), 1);
    // With one element the only valid index is 0. An index out of range and a missing list are
    // both refused, and the list stays as it was.
    EXPECT_FALSE(root->Defines().AddToList(&list, 1));
    EXPECT_FALSE(root->Defines().AddToList(nullptr, 0));
    EXPECT_EQ(list.Size(), 0);
    root->Defines().FillList(&list);
    ASSERT_EQ(list.Size(), 1);
    // The list holds the ID as a signed number. The cast brings it back to unsigned, since a hash
    // may use the top bit.
    EXPECT_EQ(quint32(list[0].GetValue()), HWStrToID(QStringLiteral("X.Y")));
    EXPECT_EQ(list[0].GetData(), 0u);
    EXPECT_EQ(list[0].GetObject<IHWInfo>(), root->Defines().At(0));
}

TEST_F(HWDataSet, DataSetOperations)
{
    // Fills 31 places with the IDs 0x101 to 0x11F and the kinds 1, 2 and 0 in turn.
    for (quint32 i = 1; i <= 31; ++i)
        ASSERT_NE(AddDataSet(*db, 0x100 + i, i % 3, {}), nullptr);
    EXPECT_NE(db->AddDataSet(), nullptr); // the 32nd, still with ID 0
    EXPECT_EQ(db->AddDataSet(), nullptr); // the 33rd is refused
    db->DeleteDataSet(0);
    EXPECT_EQ(db->DataSets().Size(), 31u);

    EXPECT_EQ(db->GetNewestDataSet(), 0x11Fu);
    // Asked for kind 0, this gives the newest of any kind: 0x11F has the kind 31 % 3 = 1. Kind 2
    // is taken literally and gives 0x11D, from 29 % 3 = 2.
    EXPECT_EQ(db->GetNewestDataSetOfKind(0)->GetRootInfo()->Version, 0x11Fu);
    EXPECT_EQ(db->GetNewestDataSetOfKind(2)->GetRootInfo()->Version, 0x11Du);
    // Counting takes kind 0 literally, unlike the search for the newest: the numbers 3, 6 and so
    // on up to 30 are 10 data sets. Kind 1 runs from 1 to 31 and has 11.
    EXPECT_EQ(db->CountDataSetsOfKind(0), 10);
    EXPECT_EQ(db->CountDataSetsOfKind(1), 11);

    // The data set with ID 0 was the active one (none): the newest is selected.
    EXPECT_EQ(db->GetActiveDataSetID(), 0x11Fu);
    TraceRecorder trace;
    EXPECT_TRUE(db->SetActiveDataSet(0x11E));
    EXPECT_EQ(trace.lines.back().second, QStringLiteral("HWDB: Selecting HWDB V0000011e (was: V0000011f)"));
    trace.lines.clear();
    // Selecting the data set that is active already changes nothing, returns false and writes no
    // trace.
    EXPECT_FALSE(db->SetActiveDataSet(0x11E));
    EXPECT_TRUE(trace.lines.isEmpty());

    // Deleting the active data set selects the newest remaining one.
    EXPECT_TRUE(db->DeleteDataSet(0x11E));
    EXPECT_EQ(db->GetActiveDataSetID(), 0x11Fu);
    EXPECT_TRUE(db->DeleteDataSet(0x999)); // not present: nothing happens
    // The place for a proposed version may be null.
    EXPECT_TRUE(db->HasDataSet(0x101, nullptr));
    quint32 proposed = 0;
    // While no re-import runs, a version that is held is reported as such and the proposal is left
    // untouched.
    EXPECT_TRUE(db->HasDataSet(0x101, &proposed));
    EXPECT_EQ(proposed, 0u);
    db->SetReImporting(true);
    // During a re-import the same version is not treated as held. The proposal is the newest
    // version plus one: 0x11F + 1 = 0x120.
    EXPECT_FALSE(db->HasDataSet(0x101, &proposed));
    EXPECT_EQ(proposed, 0x120u);
    db->SetReImporting(false);

    TObjectsList list;
    // Of the 31 data sets one has been deleted since, 0x11E.
    EXPECT_EQ(db->ListDataSets(&list), 30);
    // 0x101 has the lower bytes 00, 01 and 01. The brackets are empty because the data set has no
    // name.
    EXPECT_EQ(list[0].Caption(), QStringLiteral("V0.1.1 ()"));
    EXPECT_EQ(list[0].GetValue(), 0x101);
    // Each pass deletes the data set in front, so the index stays 0 until none is left. The active
    // one is replaced along the way and ends as none.
    while (db->DataSets().Size() > 0)
        db->DeleteDataSet(db->DataSets().At(0)->AsBlockObject()->GetID());
    EXPECT_EQ(db->GetActiveDataSetID(), 0u);
    EXPECT_EQ(db->GetActiveDataSet(), nullptr);
    EXPECT_EQ(db->GetNewestDataSet(), 0u);
}

TEST_F(HWDataSet, LanguagesAndStringHashes)
{
    // Without string lists keys come back unchanged.
    EXPECT_EQ(db->Translate(QStringLiteral("$Gain")), QStringLiteral("$Gain"));
    EXPECT_FALSE(db->HasStringID(HWStrToID(QStringLiteral("GAIN"))));
    EXPECT_EQ(db->TranslateByID(0x1234), QStringLiteral("Unknown String Hash: 00001234"));

    THWStringList* english = db->AddStringList(QStringLiteral("Plemora_EN"));
    THWStringList* german = db->AddStringList(QStringLiteral("Plemora_DE"));
    // Names of lists are compared without regard to case. Adding one that exists gives back the
    // same list instead of a second one.
    EXPECT_EQ(db->AddStringList(QStringLiteral("PLEMORA_en")), english);
    // Lists are numbered from 1 in the order they are added.
    EXPECT_EQ(english->GetID(), 1u);
    EXPECT_EQ(german->GetID(), 2u);
    // Keys are normalised when stored, so "$Gain" here and "GAIN" in the German list are the same
    // key.
    english->SetText(QStringLiteral("$Gain"), QStringLiteral("Gain"));
    english->SetText(QStringLiteral("MODE_*"), QStringLiteral("Any mode"));
    german->SetText(QStringLiteral("GAIN"), QStringLiteral("Verstärkung"));
    english->SetText(QStringLiteral("Long"), QString(300, QLatin1Char('x')));

    EXPECT_TRUE(db->SwitchLanguage(QStringLiteral("plemora_de")));
    EXPECT_EQ(db->Translate(QStringLiteral("gain")), QStringLiteral("Verstärkung"));
    // An unknown language returns false, and it also changes the current list: German was selected
    // before, and now it is the first list, English.
    EXPECT_FALSE(db->SwitchLanguage(QStringLiteral("Klingon")));
    EXPECT_EQ(db->GetCurrentStringList(), english);
    EXPECT_EQ(db->Translate(QStringLiteral("$$gain")), QStringLiteral("Gain"));
    // A key without a text comes back exactly as given, with its dollar sign.
    EXPECT_EQ(db->Translate(QStringLiteral("$Nope")), QStringLiteral("$Nope"));
    // The stored text has 300 characters, and a translation is cut to 255.
    EXPECT_EQ(db->Translate(QStringLiteral("Long")).size(), 255);
    EXPECT_TRUE(db->HasStringID(HWStrToID(QStringLiteral("GAIN"))));

    // The given part of the key is replaced by an asterisk, so "MODE_3" with "3" is looked up as
    // "MODE_*". If that key has no text, or the part is empty, the original key comes back.
    EXPECT_EQ(db->TranslateWithWildcard(QStringLiteral("MODE_3"), QStringLiteral("3")),
              QStringLiteral("Any mode"));
    EXPECT_EQ(db->TranslateWithWildcard(QStringLiteral("KEY_3"), QStringLiteral("3")),
              QStringLiteral("KEY_3"));
    EXPECT_EQ(db->TranslateWithWildcard(QStringLiteral("MODE_3"), QString()), QStringLiteral("MODE_3"));

    // The hash is taken from the normalised key, so both spellings give one number. Its text is
    // the upper-case key, while TranslateByID goes on to the text in the current language.
    const quint32 hash = db->GetStringHash(QStringLiteral("$$gain"));
    EXPECT_EQ(hash, db->GetStringHash(QStringLiteral("GAIN")));
    EXPECT_EQ(db->GetHashText(hash), QStringLiteral("GAIN"));
    EXPECT_EQ(db->TranslateByID(hash), QStringLiteral("Gain"));
    // The number need not be the hash of the text. The text is normalised here too, so "$answer"
    // becomes "ANSWER".
    db->RegisterStringHash(0x42, QStringLiteral("$answer"));
    EXPECT_EQ(db->GetHashText(0x42), QStringLiteral("ANSWER"));
    EXPECT_EQ(db->TranslateByID(HWStrToID(QStringLiteral("MODE_*"))), QStringLiteral("Any mode"));

    // A list stores its name and texts; values only keeps the name.
    const QByteArray bytes = Write(english, false, 0);
    THWStringList copy(nullptr);
    ASSERT_LE(Read(&copy, bytes, false, 0), 0);
    EXPECT_EQ(copy.GetLangString(), QStringLiteral("Plemora_EN"));
    EXPECT_EQ(copy.GetLangText(QStringLiteral("gain")), QStringLiteral("Gain"));
    THWStringList names(nullptr);
    // The flag is given for both writing and reading, so that the reader does not expect the block
    // of strings that was left out.
    ASSERT_LE(Read(&names, Write(english, false, bffValuesOnly), false, bffValuesOnly), 0);
    EXPECT_EQ(names.GetLangString(), QStringLiteral("Plemora_EN"));
    EXPECT_EQ(names.Strings().Size(), 0u);
}

// A list whose strings fail to read reports the failure, not the state of its name block.
TEST_F(HWDataSet, StringListReportsAFailedReadOfItsStrings)
{
    // A filter without a stream that claims to be reading. It answers the calls of DoIOObject
    // itself and can fail at one chosen block.
    class TFailingStrings final : public TBlockFilterBase
    {
    public:
        TFailingStrings() : TBlockFilterBase(static_cast<QIODevice*>(nullptr), 0, nullptr) { m_mode = bfmRead; }
        void BeginSubBlock(TBlockFilter*& sub, TBFName, quint32&, quint32&, bool, qint32, bool) override
        {
            // A nested block is handled by this same filter, so its content also comes to the
            // functions here.
            sub = this;
        }
        qint16 DoIONamedBO(TBFName name, IBlockObject*&, quint32) override
        {
            // Only the container of strings fails. The other blocks succeed, and a success must
            // not cover up this failure.
            return QStringView(name) == u"&Strings" ? qint16(iosBlockTooShort) : qint16(iosOk);
        }
    };
    THWStringList list(nullptr);
    TFailingStrings filter;
    EXPECT_EQ(list.DoIOObject(&filter), iosBlockTooShort);
}

TEST_F(HWDataSet, EvaluatorReadsResourcesAndDefinesOfDatabaseObjects)
{
    THWInfoRoot* root = AddDataSet(*db, 1, 0, {});
    db->SetActiveDataSet(1);
    AddDefine(*root, QStringLiteral("RESOURCE.MAX_CHANNELS"), 16);
    AddDefine(*root, QStringLiteral("PartType.PT_CORE"), 7);
    // The unit sits below the data set, so names in its expressions are resolved there.
    TTestUnit unit(root, 3, u"Part");

    // Only RESOURCE.MAX_CHANNELS is defined at this point. A name without a namespace falls back
    // to RESOURCE, so the result is 16 * 2 = 32.
    EXPECT_EQ(TStringParser::Evaluate(&unit, QStringLiteral("$MAX_CHANNELS*2"), {}, 0), 32);
    EXPECT_EQ(TStringParser::Evaluate(&unit, QStringLiteral("$PartType.PT_CORE"), {}, 0), 7);
    EXPECT_EQ(TStringParser::Evaluate(&unit, QStringLiteral("$Unknown"), {}, 0), HWUndefined);
    AddDefine(*root, QStringLiteral("MAX_CHANNELS"), 8); // now the database defines the name itself
    // The exact name goes before the fallback to RESOURCE, so the result changes from 16 to 8.
    EXPECT_EQ(TStringParser::Evaluate(&unit, QStringLiteral("$MAX_CHANNELS"), {}, 0), 8);

    // The argument is taken as a name to hash and not as a constant to look up: OBJECTID is
    // defined nowhere in this data set.
    EXPECT_EQ(TStringParser::Evaluate(&unit, QStringLiteral("$STRTOID(OBJECTID)"), {}, 0), 0x0C3B68E5);
    EXPECT_EQ(TStringParser::ExpandText(&unit, QStringLiteral("$STRTOID(RESOURCE.DAin)"), {}, 0),
              QStringLiteral("0x13E33DE9"));
    db->RegisterStringHash(77, QStringLiteral("Seventy"));
    // The argument is calculated first, 70 + 7 = 77, and then looked up as a hash. The text around
    // the call stays as it is, and the registered text appears in its normalised upper-case form.
    EXPECT_EQ(TStringParser::ExpandText(&unit, QStringLiteral("<$IDTOSTR(70+7)>"), {}, 0),
              QStringLiteral("<SEVENTY>"));
}
