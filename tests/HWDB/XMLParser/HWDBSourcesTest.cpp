// The database's start-up from its sources in order, the database file
// (header, CRC, refusals, round trip, a failed read keeping the loaded
// content) and the re-import of the XML files. Every case runs in its own
// temporary folder.
#include "HWTestObjects.h"
#include "HWDBImage.h"
#include "HWDefine.h"
#include "HWInfoDB.h"
#include "HWInfoRoot.h"
#include "HWInfoRootInfo.h"
#include "HWStringList.h"

#include "ByteOrder.h"
#include "GlobalDefBuffer.h"
#include "ListObject.h"
#include "OPMHub.h"
#include "QuorDataTrace.h"
#include "StreamCRC.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace hwtest;

// QString::arg with both values fills the two places in one pass, so a percent sign in the name is
// not taken as a place of its own. The version is written as hexadecimal after the dollar sign:
// "020000" comes back from the import as the data-set ID 0x020000.
QString Master(const QString& version, const QString& name)
{
    return QStringLiteral("<XML><INFO Version=\"$%1\">%2</INFO></XML>").arg(version, name);
}

// Gives each test a temporary folder, a list of everything traced while it runs, and helpers that
// lay out the sources a database looks for: xml/master.xml and HWInfo.qhi below its working
// folder.
class HWDBSourcesTest : public THWTest
{
protected:
    void SetUp() override
    {
        THWTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The sink holds this fixture by pointer and keeps each trace with its ID, in the order of
        // arrival.
        Bo_ns::internal::SetTraceSink([this](quint32 id, const QString& text) { traces << qMakePair(id, text); });
    }
    void TearDown() override
    {
        // The sink must go before the fixture does. A trace written later would otherwise append
        // to a list that no longer exists.
        Bo_ns::internal::SetTraceSink({});
        THWTest::TearDown();
    }

    QString Path(const QString& name) const { return dir.path() + u'/' + name; }
    // Creates the folder too, and replaces a master file that is already there. The file is closed
    // when the function returns, so an Init that follows reads the whole text. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void WriteXML(const QString& folder, const QString& text)
    {
        QDir().mkpath(folder + QStringLiteral("/xml"));
        QFile file(folder + QStringLiteral("/xml/master.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    // Only sets the folder and loads nothing. Tests call Init or ReadExternalFile themselves, and
    // file names passed to the database are relative to this folder.
    std::unique_ptr<THWInfoDBImpl> NewDB(const QString& folder)
    {
        auto db = std::make_unique<THWInfoDBImpl>();
        db->SetWorkingFolder(folder);
        return db;
    }
    // The bytes of a database file holding one data set imported from XML
    // (version 2.0.0, "FromFile") and the language list "Plemora_EN".
    // A master text given replaces that data set.
    QByteArray DatabaseFile(bool compressed = true, const QString& master = QString())
    {
        const QString folder = Path(QStringLiteral("maker"));
        WriteXML(folder, master.isEmpty() ? Master(QStringLiteral("020000"), QStringLiteral("FromFile")) : master);
        auto db = NewDB(folder);
        // EXPECT is used because ASSERT needs a function that returns void. After a failure here
        // the function still returns whatever bytes it can read, possibly none.
        EXPECT_TRUE(db->Init(THWInfoDBImpl::SourceXML));
        EXPECT_NE(db->AddStringList(QStringLiteral("Plemora_EN")), nullptr);
        EXPECT_TRUE(db->WriteBinary(QStringLiteral("HWInfo.qhi"), compressed));
        QFile file(folder + QStringLiteral("/HWInfo.qhi"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // Overwrites the file but creates no folder, so the folder has to exist first.
    void Put(const QString& file, const QByteArray& bytes)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // Compares only the start of the text because several messages go on with details such as a
    // path. Messages of earlier steps count as well, so tests clear the list first where an old
    // message could match.
    bool Traced(const QString& start) const
    {
        for (const auto& t : traces)
            if (t.second.startsWith(start))
                return true;
        return false;
    }
    // Tells which source the active data set came from: 1 for the compiled-in copy, 2 for the
    // database file, 3 for XML. With no active data set it gives 0xFFFFFFFF, which is none of
    // these.
    static quint32 ActiveKind(THWInfoDBImpl& db)
    {
        IHWInfoRoot* active = db.GetActiveDataSet();
        return active ? active->GetRootInfo()->SourceKind : 0xFFFFFFFFu;
    }

    QTemporaryDir dir;
    QList<QPair<quint32, QString>> traces;
};

TEST_F(HWDBSourcesTest, TheFirstWorkingSourceInOrderIsLoaded)
{
    // BrokenXml differs from NoXml in that a master file is found but cannot be parsed. In both
    // cases the search has to go on with the next source.
    enum Xml { NoXml, GoodXml, BrokenXml };
    struct Case
    {
        const char* name;
        Xml xml;
        bool file;
        bool compiledIn;
        quint32 sources;
        bool ok;
        quint32 activeID;
        quint32 kind;
    };
    // The sources are bits of one mask, so a case can switch off a single one and leave the others
    // on.
    const quint32 all = THWInfoDBImpl::SourceXML | THWInfoDBImpl::SourceExternalFile | THWInfoDBImpl::SourceCompiledIn;
    // The XML holds version 0x010000, while the file and the compiled-in copy are the same image
    // with 0x020000. The ID therefore tells XML from the other two, and only the kind tells the
    // file (2) from the compiled-in copy (1).
    const Case cases[] = {
        {"xml first", GoodXml, true, true, all, true, 0x010000, 3},
        {"xml disabled", GoodXml, true, true, all & ~THWInfoDBImpl::SourceXML, true, 0x020000, 2},
        {"broken xml falls to file", BrokenXml, true, true, all, true, 0x020000, 2},
        {"no xml, no file", NoXml, false, true, all, true, 0x020000, 1},
        {"nothing at all", NoXml, false, false, all, false, 0, 0xFFFFFFFFu},
        {"no source enabled", GoodXml, true, true, 0, false, 0, 0xFFFFFFFFu},
    };
    // The image is made once, before the loop. Making it runs an Init of its own, whose traces
    // must not mix with those of a case.
    const QByteArray image = DatabaseFile();
    ASSERT_FALSE(image.isEmpty());
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = Path(QStringLiteral("case%1").arg(n++));
        // Cases without XML and file write nothing that would create the folder.
        QDir().mkpath(folder);
        if (c.xml == GoodXml)
            WriteXML(folder, Master(QStringLiteral("010000"), QStringLiteral("FromXML")));
        if (c.xml == BrokenXml)
            WriteXML(folder, QStringLiteral("<XML><INFO"));
        if (c.file)
            Put(folder + QStringLiteral("/HWInfo.qhi"), image);
        auto db = NewDB(folder);
        if (c.compiledIn)
            db->SetCompiledInImage(image);
        // Drops the messages of earlier cases, so the failure line checked below can only come
        // from this Init.
        traces.clear();
        EXPECT_EQ(db->Init(c.sources), c.ok);
        EXPECT_EQ(db->GetActiveDataSetID(), c.activeID);
        EXPECT_EQ(ActiveKind(*db), c.kind);
        // The failure line is expected exactly when Init returns false. A broken master followed
        // by a good file counts as a success and must not log it.
        EXPECT_EQ(Traced(QStringLiteral("HWDB Init failed!")), !c.ok);
        // A failed import leaves no data set behind.
        EXPECT_EQ(db->DataSets().Size(), c.ok ? 1u : 0u);
    }
}

// The log tells a database's making and its end, once each.
TEST_F(HWDBSourcesTest, MakingAndDestroyingTheDatabaseIsLogged)
{
    // Counts exact matches with trace ID 0x2004. The same text under another ID is not counted.
    const auto count = [this](const QString& text) {
        int n = 0;
        for (const auto& [id, line] : traces)
            n += id == 0x2004 && line == text;
        return n;
    };
    // The folder is never created and Init is never called, so the first message has to come from
    // making the object alone.
    auto db = NewDB(Path(QStringLiteral("empty")));
    EXPECT_EQ(count(QStringLiteral("Created HWInfoDB Object")), 1);
    EXPECT_EQ(count(QStringLiteral("Destroyed HWInfoDB Object")), 0);
    db.reset();
    EXPECT_EQ(count(QStringLiteral("Destroyed HWInfoDB Object")), 1);
}

// Whatever the source, the data set ends up below the database as if it had
// been imported there: lookups that climb the property managers reach the
// database (not the holder the file was read into, which is gone), and the
// XML classes have their cached definitions.
TEST_F(HWDBSourcesTest, EverySourceGivesADataSetInItsPlaceWithItsClassDefinitions)
{
    // The relation's term names no property anywhere, so resolving it climbs
    // every parent manager.
    const QString master = QStringLiteral(
        "<XML><INFO Version=\"$020000\">WithClass</INFO>"
        "<RELATIONS><RELATION key=\"SrcTest_Key\" terms=\"SRCTEST.NOWHERE\"/></RELATIONS>"
        "<XMLCLASS classname=\"SrcTest\"><SUBBLOCK ID=\"1\" name=\"G\">"
        "<PROPERTY name=\"Gain\" type=\"uint8\"/><PROPERTY name=\"Label\" type=\"TEXT\"/>"
        "</SUBBLOCK></XMLCLASS></XML>");
    const QByteArray image = DatabaseFile(true, master);
    ASSERT_FALSE(image.isEmpty());
    struct Case
    {
        const char* name;
        quint32 source;
        quint32 kind;
    };
    const Case cases[] = {
        {"xml import", THWInfoDBImpl::SourceXML, 3},
        {"database file", THWInfoDBImpl::SourceExternalFile, 2},
        {"compiled-in copy", THWInfoDBImpl::SourceCompiledIn, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets all three sources, and only the mask passed to Init picks one. The
        // expected kind then proves that no other source was used.
        const QString folder = Path(QStringLiteral("source%1").arg(n++));
        QDir().mkpath(folder);
        WriteXML(folder, master);
        Put(folder + QStringLiteral("/HWInfo.qhi"), image);
        auto db = NewDB(folder);
        db->SetCompiledInImage(image);
        ASSERT_TRUE(db->Init(c.source));
        EXPECT_EQ(ActiveKind(*db), c.kind);
        auto* root = dynamic_cast<THWInfoRoot*>(db->GetActiveDataSet());
        ASSERT_NE(root, nullptr);

        // The conversion goes through TQuorPropertyManager so that the pointer compared is the one
        // belonging to that base of the database.
        Bo_ns::IQuorPropertyManager* dbManager = static_cast<Bo_ns::TQuorPropertyManager*>(db.get());
        EXPECT_EQ(root->GetParentManager(), dbManager);
        Bo_ns::TObjectsList terms;
        // The key is found in upper case although the XML spells it "SrcTest_Key". The one term is
        // counted even though it names no property.
        EXPECT_EQ(root->Relations().GetTerms(QStringLiteral("SRCTEST_KEY"), &terms), 1);
        // The climb has to pass the data set's parent and end with null. With a parent pointer
        // still aimed at the holder, it would run into a destroyed object.
        EXPECT_EQ(root->FindProperty(QStringLiteral("SrcTest_Nowhere"), true), nullptr);

        Bo_ns::TGlobalDefBuffer* definitions = db->GetXMLClassCache();
        ASSERT_NE(definitions, nullptr);
        // The cache is keyed by the upper-cased class name, and the groups below by the ID of the
        // SUBBLOCK. Group 1 holds the two properties Gain and Label.
        ASSERT_EQ(definitions->count(QStringLiteral("SRCTEST")), 1u);
        const auto& groups = definitions->at(QStringLiteral("SRCTEST")).Groups;
        ASSERT_EQ(groups.count(1), 1u);
        EXPECT_EQ(groups.at(1)->Props.size(), 2u);
    }
}

// An old data set that a database file carries beside a newer one takes over the newer one's
// classes, relations and constants while the file is read, before the file replaces the content.
TEST_F(HWDBSourcesTest, AnOldDataSetOfAFileTakesOverFromTheNewerOneOfTheFile)
{
    const QString folder = Path(QStringLiteral("maker"));
    WriteXML(folder, QStringLiteral("<XML><INFO Version=\"$08000000\">Newer</INFO>"
                                    "<DEFINE type=\"FROM\" Name=\"NEWER\" Value=\"9\"/>"
                                    "<XMLCLASS classname=\"TakeOverTest\"><SUBBLOCK ID=\"1\" name=\"G\">"
                                    "<PROPERTY name=\"Gain\" type=\"uint8\"/></SUBBLOCK></XMLCLASS></XML>"));
    auto maker = NewDB(folder);
    ASSERT_TRUE(maker->Init(THWInfoDBImpl::SourceXML));
    // The second data set is added by hand after the import, so that one file can carry both
    // versions, 0x08000000 and 0x07000000.
    auto* old = dynamic_cast<THWInfoRoot*>(maker->AddDataSet());
    ASSERT_NE(old, nullptr);
    THWInfoRootInfo info;
    info.Version = 0x07000000;
    info.Name.SetText(QStringLiteral("Old"));
    old->SetRootInfo(info);
    auto* own = dynamic_cast<THWDefine*>(old->Defines().InsertNew(BO_END_POS));
    ASSERT_NE(own, nullptr);
    own->SetName(QStringLiteral("OWN.OLD"));
    own->SetValue(1);
    // The ID is the hash of the name. It has to be set along with the name, as the constant's
    // block is stored under it.
    own->SetID(HWStrToID(QStringLiteral("OWN.OLD")), sidNormal);
    // Both data sets go into one file. The database below starts empty, so the old one can only
    // take over from its neighbour in that file.
    ASSERT_TRUE(maker->WriteBinary(QStringLiteral("HWInfo.qhi"), true));

    auto db = NewDB(folder);
    ASSERT_TRUE(db->ReadExternalFile(QStringLiteral("HWInfo.qhi")));
    auto* read = dynamic_cast<THWInfoRoot*>(db->GetDataSet(0x07000000));
    ASSERT_NE(read, nullptr);
    // The XML's type "FROM" and name "NEWER" make the constant FROM.NEWER with the value 9.
    EXPECT_EQ(read->GetConstByName(QStringLiteral("FROM.NEWER")), TResourceValue(9, 4));
    // The takeover replaces the old constants instead of merging them: OWN.OLD was written with
    // the value 1 and is now undefined.
    EXPECT_EQ(read->GetConstByName(QStringLiteral("OWN.OLD")), TResourceValue());
    EXPECT_EQ(read->XMLClasses().Size(), 1u);
    EXPECT_EQ(read->GetXMLClassDefs()->count(QStringLiteral("TAKEOVERTEST")), 1u);
    auto* newer = dynamic_cast<THWInfoRoot*>(db->GetDataSet(0x08000000));
    ASSERT_NE(newer, nullptr);
    EXPECT_EQ(newer->GetConstByName(QStringLiteral("OWN.OLD")), TResourceValue());
}

TEST_F(HWDBSourcesTest, TheFileStartsWithItsHeaderAndEndsWithTheCRC)
{
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        const QByteArray bytes = DatabaseFile(compressed);
        // The header takes 20 bytes (four for the mark and four for each of four fields) and the
        // CRC another 4. More than 24 bytes means there is content between them.
        ASSERT_GT(bytes.size(), 24);
        const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
        // "HWI" and a zero, then FileVersion, WriteTime, LowestSoftwareVersion, LowestFirmwareVersion.
        EXPECT_EQ(bytes.left(4), QByteArray("HWI\0", 4));
        // The fields are big-endian. Offset 8 is the write time, which changes from run to run, so
        // the checks go from offset 4 to 12 and 16.
        EXPECT_EQ(Bo_ns::GetBigEndian<quint32>(data + 4), 0x073F0000u);
        EXPECT_EQ(Bo_ns::GetBigEndian<quint32>(data + 12), 0x073F0000u);
        EXPECT_EQ(Bo_ns::GetBigEndian<quint32>(data + 16), 0u);
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // The CRC covers everything from the first header byte up to its own four bytes, in the
        // form that is stored, compressed or not.
        EXPECT_EQ(Bo_ns::CalcStreamRangeCRC32(&buffer, 0, bytes.size() - 4),
                  Bo_ns::GetBigEndian<quint32>(data + bytes.size() - 4));
    }
}

TEST_F(HWDBSourcesTest, AWrittenFileReadsBackAsTheSameDatabase)
{
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        const QString folder = Path(QStringLiteral("round%1").arg(int(compressed)));
        QDir().mkpath(folder);
        Put(folder + QStringLiteral("/HWInfo.qhi"), DatabaseFile(compressed));
        auto db = NewDB(folder);
        ASSERT_TRUE(db->ReadExternalFile(QStringLiteral("HWInfo.qhi")));
        // Reading a file also selects a data set. No Init or SetActiveDataSet is needed.
        EXPECT_EQ(db->GetActiveDataSetID(), 0x020000u);
        ASSERT_EQ(db->DataSets().Size(), 1u);
        IHWInfoRoot* dataSet = db->GetDataSet(0x020000);
        ASSERT_NE(dataSet, nullptr);
        EXPECT_EQ(dataSet->GetRootInfo()->Name.GetText(), QStringLiteral("FromFile"));
        // The data set was imported from XML, which is kind 3. The kind is set anew by the way it
        // is loaded, here 2 for a file.
        EXPECT_EQ(dataSet->GetRootInfo()->SourceKind, 2u);
        ASSERT_EQ(db->StringLists().Size(), 1u);
        EXPECT_EQ(db->GetCurrentStringList()->GetLangString(), QStringLiteral("Plemora_EN"));
    }
}

TEST_F(HWDBSourcesTest, BrokenFilesAreRefusedAndTheLoadedDatabaseStays)
{
    const QByteArray good = DatabaseFile();
    ASSERT_GT(good.size(), 24);
    // Patches a big-endian field and, unless told not to, mends the CRC so
    // that only the field is wrong.
    const auto patched = [&](int at, quint32 value, bool mendCRC) {
        // A copy of the good file. Asking it for writable data detaches it, so the good bytes stay
        // as they are for the next case.
        QByteArray bytes = good;
        auto* data = reinterpret_cast<uchar*>(bytes.data());
        Bo_ns::PutBigEndian<quint32>(value, data + at);
        if (mendCRC) {
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            // Has to come after the field is changed, because the sum covers the header too.
            Bo_ns::PutBigEndian<quint32>(Bo_ns::CalcStreamRangeCRC32(&buffer, 0, bytes.size() - 4),
                                         data + bytes.size() - 4);
        }
        return bytes;
    };
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // Inverting the stored CRC is sure to give a different one. Offset 12 is the lowest software
    // version, raised here from 0x073F0000 to 0x07400000, and offset 4 is the file version. Both
    // of these get a matching CRC, so the version check alone can refuse them.
    const Case cases[] = {
        {"wrong CRC", patched(good.size() - 4, ~Bo_ns::GetBigEndian<quint32>(reinterpret_cast<const uchar*>(good.constData()) + good.size() - 4), false)},
        {"too new", patched(12, 0x07400000, true)},
        {"too old", patched(4, 0x01FFFFFF, true)},
        {"cut short", good.left(good.size() / 2)},
    };
    const QString folder = Path(QStringLiteral("loaded"));
    // Version 0x010000 differs from the 0x020000 of the refused files, so content taken from one
    // of them would show up in the ID and in the name.
    WriteXML(folder, Master(QStringLiteral("010000"), QStringLiteral("Loaded")));
    auto db = NewDB(folder);
    ASSERT_TRUE(db->Init(THWInfoDBImpl::SourceXML));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(folder + QStringLiteral("/bad.qhi"), c.bytes);
        traces.clear();
        EXPECT_FALSE(db->ReadExternalFile(QStringLiteral("bad.qhi")));
        EXPECT_TRUE(Traced(QStringLiteral("Error reading external HWDB: ")));
        EXPECT_EQ(db->GetActiveDataSetID(), 0x010000u);
        ASSERT_EQ(db->DataSets().Size(), 1u);
        EXPECT_EQ(db->GetActiveDataSet()->GetRootInfo()->Name.GetText(), QStringLiteral("Loaded"));
    }
    traces.clear();
    // A missing file is reported as a failure to locate, not to read, and the message goes on with
    // the path in the working folder.
    EXPECT_FALSE(db->ReadExternalFile(QStringLiteral("missing.qhi")));
    EXPECT_TRUE(Traced(QStringLiteral("Error locating external HWDB: File not found: ") + folder));
}

TEST_F(HWDBSourcesTest, AFailedWriteKeepsTheFileThatWasThere)
{
    const QString folder = Path(QStringLiteral("write"));
    WriteXML(folder, Master(QStringLiteral("010000"), QStringLiteral("Loaded")));
    auto db = NewDB(folder);
    ASSERT_TRUE(db->Init(THWInfoDBImpl::SourceXML));
    // The parent folders do not exist and the writer does not create them, so the write fails
    // before there is a file.
    EXPECT_FALSE(db->WriteBinary(QStringLiteral("no/such/folder/HWInfo.qhi"), true));
    // The entries lent to the writer are back.
    EXPECT_EQ(db->DataSets().Size(), 1u);
    Put(folder + QStringLiteral("/HWInfo.qhi"), "old");
    // On Unix a folder without the write right accepts no new or renamed entries, while the old
    // file keeps its own rights.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const bool written = db->WriteBinary(QStringLiteral("HWInfo.qhi"), true);
    // The rights come back before any ASSERT can leave the test. Otherwise the temporary folder
    // could not be emptied and removed.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!written) { // not when the tests run with rights over every folder
        QFile file(folder + QStringLiteral("/HWInfo.qhi"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("old"));
    }
    EXPECT_NE(db->GetActiveDataSet(), nullptr);
}

TEST_F(HWDBSourcesTest, AReImportAddsADataSetAndTheStaleOnesGo)
{
    const QString folder = Path(QStringLiteral("reimport"));
    WriteXML(folder, Master(QStringLiteral("010000"), QStringLiteral("First")));
    auto db = NewDB(folder);
    ASSERT_TRUE(db->Init(THWInfoDBImpl::SourceXML));
    // Without the re-import the same version is held already.
    EXPECT_FALSE(db->Init(THWInfoDBImpl::SourceXML));
    EXPECT_TRUE(Traced(QStringLiteral("HWDB: InitXML - HWInfoDB(")));
    EXPECT_EQ(db->DataSets().Size(), 1u);

    // The master still says 0x010000, which is held already. The re-import therefore stores its
    // data set under the next number, 0x010001.
    ASSERT_TRUE(db->ReImportXML());
    ASSERT_EQ(db->DataSets().Size(), 2u);
    EXPECT_NE(db->GetDataSet(0x010001), nullptr);
    // The new data set is made active first, and the clean-up then removes the other XML data set,
    // 0x010000. Called again, it finds nothing stale and returns false.
    db->SetActiveDataSet(0x010001);
    EXPECT_TRUE(db->RemoveStaleXMLDataSets());
    EXPECT_EQ(db->DataSets().Size(), 1u);
    EXPECT_EQ(db->GetDataSet(0x010000), nullptr);
    EXPECT_FALSE(db->RemoveStaleXMLDataSets());

    // A failing re-import collects its error line, which can be saved once.
    WriteXML(folder, QStringLiteral("<XML><INFO"));
    // The broken master fails while it is imported. The data set of the earlier re-import stays
    // loaded.
    EXPECT_FALSE(db->ReImportXML());
    EXPECT_EQ(db->DataSets().Size(), 1u);
    ASSERT_TRUE(db->SaveMessages(QStringLiteral("xml_reimport.log")));
    QFile log(folder + QStringLiteral("/xml_reimport.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("InitXML error: failed to import. Error: "));
    // The first save emptied the collected messages, so there is nothing left to write.
    EXPECT_FALSE(db->SaveMessages(QStringLiteral("xml_reimport.log")));
}

TEST_F(HWDBSourcesTest, TheXMLFormHoldsTheWholeDatabase)
{
    const QString folder = Path(QStringLiteral("xmlform"));
    WriteXML(folder, Master(QStringLiteral("030000"), QStringLiteral("AsXML")));
    auto db = NewDB(folder);
    ASSERT_TRUE(db->Init(THWInfoDBImpl::SourceXML));
    ASSERT_NE(db->AddStringList(QStringLiteral("Plemora_EN")), nullptr);
    ASSERT_TRUE(db->WriteXML(QStringLiteral("HWInfo.xml")));
    QFile file(folder + QStringLiteral("/HWInfo.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The XML is read straight into an image object, without a database. This shows what the file
    // itself holds.
    TQuorMemoryStream stream;
    stream.open(QIODevice::ReadWrite);
    stream.write(file.readAll());
    // Writing leaves the position at the end, and the filter reads from the current position.
    stream.seek(0);
    THWDBImage image;
    // A state of 0 or below counts as success. The flag bffCRC has to be given for reading this
    // file.
    EXPECT_LE(TXMLFilter(&stream, bffCRC, &g_HWDBVersion).Read(u"HWI", &image), 0);
    EXPECT_EQ(image.DataSets().Size(), 1u);
    EXPECT_EQ(image.StringLists().Size(), 1u);
    EXPECT_EQ(image.ActiveRoot, 0x030000u);

    EXPECT_FALSE(db->WriteXML(QStringLiteral("no/such/folder/HWInfo.xml")));
    EXPECT_TRUE(Traced(QStringLiteral("Error writing HWDB to xml: ")));
    EXPECT_EQ(db->DataSets().Size(), 1u);
}

// Records what the start-up reports to the progress monitor.
class TProgressRecorder : public Quorinfo_ns::IOPMProgressMonitor
{
public:
    QStringList calls;
    // Begin, Step and End calls are kept as text with their numbers, and the other calls are
    // ignored. A bool is formatted as 1 or 0, so a task that ended well reads "End 1".
    void BeginTask(const QString& t, uint32_t c) override { calls << QStringLiteral("Begin %1 %2").arg(t).arg(c); }
    void SetTaskCount(uint32_t) override {}
    void SetPosition(uint32_t) override {}
    void SetTaskDetail(const QString&) override {}
    void SetTaskHint(const QString&) override {}
    void EndTask(bool s) override { calls << QStringLiteral("End %1").arg(s); }
    void Deactivate() override {}
    void Activate() override {}
    bool SetAbortHandler(Quorinfo_ns::TOPMStateHandler) override { return true; }
    void StepDetail(const QString& t, uint32_t n) override { calls << QStringLiteral("Step %1 %2").arg(t).arg(n); }
    void AddInfo(const QString&) override {}
    void AddWarning(const QString&) override {}
    void AddError(const QString&) override {}
    void Suspend() override {}
    void Resume() override {}
};

TEST_F(HWDBSourcesTest, TheStartReportsItsSteps)
{
    // Made before the recorder is installed, since the Init that makes the image would report
    // steps too.
    const QByteArray image = DatabaseFile();
    TProgressRecorder recorder;
    Quorinfo_ns::OPMSetMonitor(&recorder);
    Quorinfo_ns::OPMActivate();
    // This folder holds no XML, so the XML source gives nothing and the compiled-in image is
    // loaded.
    auto db = NewDB(Path(QStringLiteral("empty")));
    db->SetCompiledInImage(image);
    const bool loaded = db->Init(THWInfoDBImpl::SourceXML | THWInfoDBImpl::SourceCompiledIn);
    // The monitor is a local object known by pointer. It is removed before the ASSERT, which may
    // leave the test.
    Quorinfo_ns::OPMSetMonitor(nullptr);
    ASSERT_TRUE(loaded);
    // The whole list is compared, so an added, missing or reordered call fails. The inner task of
    // 100 opens and ends between the steps of the outer one: the first "End 1" closes it and the
    // last closes "Start HWDBs".
    EXPECT_EQ(recorder.calls,
              (QStringList{"Begin Start HWDBs 4", "Step Load internal HWDB 1", "Step Select active HWDB 1",
                           "Begin Load internal HWDB 100", "End 1", "Step Load internal binary HWDB 1", "End 1"}));
}

} // namespace
