// Part views and paint commands: the packed words, kind names, the two
// hashes, reading DRAW elements, the data set's pool of commands, the view's
// hash and sub-part relation, and the stored form.
#include "../../QuorData/HexBytes.h"
#include "HWStreamFormats.h"

#include "HWFctBlock.h"
#include "HWInfoRoot.h"
#include "HWInterface.h"
#include "HWMetafile.h"
#include "HWPaintCmd.h"
#include "HWPartInfo.h"
#include "HWPartView.h"
#include "HWDefine.h"
#include "HWInfoDefs.h"

#include "ListObject.h"
#include "QuorClassBroker.h"
#include "QuorDataTrace.h"

#include <QDomDocument>
#include <bit>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using namespace hwtest;

namespace {

// A parse error is recorded by EXPECT_TRUE, which does not stop the helper, so the element
// returned after bad XML is whatever the document then holds. The caller passes the document in
// and keeps it for as long as it works with the element.
QDomElement Element(QDomDocument& document, const QString& xml)
{
    EXPECT_TRUE(document.setContent(xml));
    return document.documentElement();
}

// A data set with one part "Console" holding one view "Front".
class HWPartViews : public THWDBTest
{
protected:
    // The base class goes first because it prepares the environment the data objects are made in.
    // The root gets no parent, so it stands apart from db, and AddView needs part to be set before
    // it is called.
    void SetUp() override
    {
        THWDBTest::SetUp();
        root = std::make_unique<THWInfoRoot>(nullptr);
        part = dynamic_cast<THWPartInfo*>(root->Parts().InsertNew(BO_END_POS));
        part->SetName(QStringLiteral("Console"));
        view = AddView(1);
    }
    // Undoes SetUp in reverse: the root and the parts, views and commands below it go before the
    // base class takes its own state down. After the reset, part and view dangle.
    void TearDown() override
    {
        root.reset();
        THWDBTest::TearDown();
    }

    // Appends a view to whatever the member part points to at that moment, so a test that
    // reassigns part gets its views in another data set. The name is "Front" for every ID, which
    // the expected message texts rely on.
    THWPartView* AddView(quint32 id)
    {
        auto* made = dynamic_cast<THWPartView*>(part->Views().InsertNew(BO_END_POS));
        made->SetID(id, sidNormal);
        made->SetPropText(QStringLiteral("Name"), QStringLiteral("Front"));
        return made;
    }
    // Goes through the same AddDraw call for every test, so the ID, the hash and any message come
    // from the element reader and not from the test. The attributes are pasted into the element as
    // they are and must be valid XML with their own quotes.
    THWPaintCmd* Draw(THWPartView* into, const QString& attributes)
    {
        QDomDocument document;
        return into->AddDraw(Element(document, QStringLiteral("<DRAW %1/>").arg(attributes)));
    }
    // Collects the captions of the messages gathered so far and leaves none behind, so each call
    // reports what came since the last one. The root is not part of db and survives the exchange
    // below.
    QStringList TakeMessages()
    {
        TObjectsList list;
        db->GetMessages(&list);
        QStringList texts;
        for (int i = 0; i < list.Size(); ++i)
            texts << QString::fromUtf16(list[i].GetCaption()).trimmed();
        // Starting over with a new database is how the old messages are dropped. Pointers to data
        // sets obtained from the previous db must not be used after this.
        db = std::make_unique<THWInfoDBImpl>();
        return texts;
    }

    // Reads DRAW elements whose picture files the test wrote into an xml
    // folder (relative to the working folder when no import runs).
    std::vector<THWPaintCmd*> DrawFiles(const QTemporaryDir& dir,
                                        const std::vector<std::pair<QString, QByteArray>>& files,
                                        const QStringList& draws)
    {
        // On a failed step the list comes back shorter than draws, so callers compare its size
        // with the number of elements before they index it.
        std::vector<THWPaintCmd*> commands;
        if (!QDir(dir.path()).mkpath(QStringLiteral("xml")))
            return commands;
        for (const auto& [name, bytes] : files) {
            QFile file(dir.path() + QStringLiteral("/xml/") + name);
            // Comparing the written count with the full size also catches a short write. The QFile
            // leaves scope at the end of each turn, which closes and flushes it before the first
            // DRAW element reads the picture.
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return commands;
        }
        // The working folder belongs to the whole process, so it is remembered and set back once
        // the elements are read. The early returns above and below leave it unchanged, because
        // they happen before a successful switch.
        const QString previous = QDir::currentPath();
        if (!QDir::setCurrent(dir.path()))
            return commands;
        // The commands land in the member view, and their pictures in the data set which that view
        // belongs to. A test that wants another data set has to redirect view first.
        for (const QString& draw : draws)
            commands.push_back(Draw(view, draw));
        QDir::setCurrent(previous);
        return commands;
    }

    // The root owns the tree; part and view are plain pointers into it and are never deleted on
    // their own.
    std::unique_ptr<THWInfoRoot> root;
    THWPartInfo* part = nullptr;
    THWPartView* view = nullptr;
};

} // namespace

// Creates each class from its identifier text and looks at the label of the fresh object. A view
// is labelled with its name, still empty here, while a command has a fixed label.
TEST_F(HWPartViews, ClassesAreRegisteredWithTheirPinnedIDs)
{
    const auto made = CreatePinnedClasses({
        {"{E1408ABB-9FDD-4552-9985-CB8ABE98EF7B}", THWPartView::ClassID},
        {"{0AB3A465-C585-4B4C-A259-9A2D22822ECF}", THWPaintCmd::ClassID},
    });
    const char* labels[] = {"", "PaintCmd"};
    ASSERT_EQ(made.size(), 2u);
    for (size_t i = 0; i < made.size(); ++i) {
        auto* entry = dynamic_cast<THWInfo*>(made[i].get());
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->GetLabel(), QString::fromLatin1(labels[i]));
    }
}

TEST_F(HWPartViews, PaintCommandWordsHoldTheirFields)
{
    // Each row sets one field to a value that fills its bits, so the expected word shows where the
    // field lies. Facing 3, for instance, is shifted up by 29 bits to 0x60000000, just below Embed
    // in bit 31. LEDID 0xFF takes bits 8 to 15, above Style.
    struct
    {
        const char* name;
        quint32 value;
        bool port; // else the option word
        quint32 word;
    } rows[] = {
        {"UnitID", 0xFFFF, true, 0x0000FFFF}, {"LinkID", 0xFFFF, true, 0xFFFF0000},
        {"PortInfo", 0x12345678, true, 0x12345678}, {"Style", 0xFF, false, 0x000000FF},
        {"LEDID", 0xFF, false, 0x0000FF00}, {"Facing", 3, false, 0x60000000},
        {"Embed", 1, false, 0x80000000}, {"OptionsAll", 0x1FFF0000, false, 0x1FFF0000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        THWPaintCmd command(nullptr);
        command.SetPropUInt32(QString::fromLatin1(row.name), row.value);
        EXPECT_EQ(row.port ? command.GetPortWord() : command.GetOptionWord(), row.word);
        // The other word has to stay zero, which shows that the setter does not spill into or pick
        // the wrong word.
        EXPECT_EQ(row.port ? command.GetOptionWord() : command.GetPortWord(), 0u);
        EXPECT_EQ(command.GetPropUInt32(QString::fromLatin1(row.name)), row.value);
    }
    // Setting the second half must not wipe the first: 7 shifted up by 16 bits joined with 3 gives
    // 0x00070003, which PortInfo reads back as a whole.
    THWPaintCmd both(nullptr);
    both.SetPropUInt32(QStringLiteral("UnitID"), 3);
    both.SetPropUInt32(QStringLiteral("LinkID"), 7);
    EXPECT_EQ(both.GetPropUInt32(QStringLiteral("PortInfo")), 0x00070003u);
}

TEST(HWPaintCmdKinds, KindNamesOfMessages)
{
    // The rows sit on the edges of the table: 29 and 99 bound the unused range, 100 is the one
    // name above it, and from 101 on a different placeholder is given. Spelling and letter case
    // are compared exactly, since these names go into messages.
    struct
    {
        quint32 kind;
        const char* name;
    } rows[] = {{0, "NoCmd"},      {4, "Elipse"},   {9, "RJ45"},       {19, "TFT"},        {20, "ToolLine"},
                {22, "NetConnection"}, {24, "view"}, {28, "FaderLevel"}, {29, "_NO_"},      {99, "_NO_"},
                {100, "Metafile"}, {101, "UNKNOWN"}, {150, "UNKNOWN"}, {0x7FFFFFFA, "UNKNOWN"}};
    for (const auto& row : rows)
        EXPECT_EQ(THWPaintCmd::KindName(row.kind), QString::fromLatin1(row.name)) << row.kind;
}

TEST_F(HWPartViews, ImportHashCoversTheShapeByKind)
{
    QStringList traces;
    // The sink keeps just the texts with ID 0x2002, so other traces written while hashing cannot
    // disturb the comparison at the end.
    internal::SetTraceSink([&](quint32 id, const QString& text) {
        if (id == 0x2002)
            traces << text;
    });
    struct
    {
        quint32 kind;
        qint32 x1;
        quint32 hash; // CRC-32 of the upper-cased text, computed apart
    } rows[] = {
        // "C(0)_X1(-5)_Y1(10)_X2(20)_Y2(30)_UNITID(3)LINKID(7)_EMBED(1)"
        {0, -5, 0xC1BB57D4},
        // "C(2)_X1(4294967291)_Y1(10)_X2(20)_Y2(30)": coordinates unsigned
        {2, -5, 0x8C8ECBD7},
        {20, -5, 0},
        {150, -5, 0},
    };
    // Every row sets the same fields, so the differences come from the kind alone. Kind 2 leaves
    // UnitID, LinkID and Embed out of its text although they are set, and writes X1 = -5 as
    // 4294967291, which is 2^32 - 5. Kinds 20 and 150 have no hash text; they give 0 and one trace
    // each.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        THWPaintCmd command(nullptr);
        command.SetPropUInt32(QStringLiteral("Command"), row.kind);
        command.SetPropInt32(QStringLiteral("X1"), row.x1);
        command.SetPropInt32(QStringLiteral("Y1"), 10);
        command.SetPropInt32(QStringLiteral("X2"), 20);
        command.SetPropInt32(QStringLiteral("Y2"), 30);
        command.SetPropUInt32(QStringLiteral("UnitID"), 3);
        command.SetPropUInt32(QStringLiteral("LinkID"), 7);
        command.SetPropUInt32(QStringLiteral("Embed"), 1);
        EXPECT_EQ(command.ComputeImportHash(), row.hash);
    }
    // The sink refers to the local list, so it has to be removed before the test returns; a later
    // trace would otherwise write into a dead object.
    internal::SetTraceSink(nullptr);
    EXPECT_EQ(traces, (QStringList{"Failed to create hash for hw-paintcommand, type(ToolLine) is UNKNOWN!",
                                   "Failed to create hash for hw-paintcommand, type(UNKNOWN) is UNKNOWN!"}));
}

TEST_F(HWPartViews, FullHashCoversEveryDrawnField)
{
    // Unlike the import hash, this one uses a single text layout with the fields in a fixed order,
    // including the texts, the colours and the remote element. BColor is left unset to show that
    // an empty field still takes its place as 00000000.
    THWPaintCmd command(nullptr);
    command.SetPropUInt32(QStringLiteral("Command"), 14);
    const char* coordinates[] = {"X1", "Y1", "X2", "Y2"};
    for (int i = 0; i < 4; ++i)
        command.SetPropInt32(QString::fromLatin1(coordinates[i]), i + 1);
    command.SetPropUInt32(QStringLiteral("PortInfo"), 0x00070003);
    command.SetPropUInt32(QStringLiteral("OptionsAll"), 0x80000102);
    command.SetPropText(QStringLiteral("Text"), QStringLiteral("Hello"));
    command.SetPropUInt32(QStringLiteral("PColor"), 0xFF00);
    command.SetPropText(QStringLiteral("MFName"), QStringLiteral("c:/x.wmf"));
    command.SetPropText(QStringLiteral("PortType"), QStringLiteral("MADI"));
    command.SetPropUInt32(QStringLiteral("RemoteElemType"), 1);
    command.SetPropUInt32(QStringLiteral("MapType"), 2);
    command.SetPropUInt32(QStringLiteral("RemoteElemID"), 3);
    command.SetPropText(QStringLiteral("Condition"), QStringLiteral("MODE=1"));
    // "C(14)_X1(1)_Y1(2)_X2(3)_Y2(4)_PortInfo(00070003)_Opt(80000102)_Tx(Hello)_PC(0000ff00)_BC(00000000)
    //  _c:/x.wmf_MADI_00000001_00000002_00000003_MODE=1", upper-cased.
    EXPECT_EQ(command.ComputeHash(), 0x04968D07u);
    // One changed field must change the result. RemoteElemID is worth checking because it counts
    // here although the stored form leaves it out.
    command.SetPropUInt32(QStringLiteral("RemoteElemID"), 4);
    EXPECT_NE(command.ComputeHash(), 0x04968D07u);
}

TEST_F(HWPartViews, DrawElementsFillTheirCommands)
{
    // "3.7" splits into unit 3 and link 7, so the port word is 7 * 65536 + 3. A single number
    // fills the unit half, whether it comes as PortID or ViewID. Three parts are not accepted and
    // leave the word at 0, just like a missing attribute.
    struct
    {
        const char* attributes;
        quint32 unit, link, port;
    } rows[] = {
        {"Type='2' PortID='3.7'", 3, 7, 0x00070003},
        {"Type='2' PortID='12'", 12, 0, 12},
        {"Type='2' ViewID='5'", 5, 0, 5},
        {"Type='2' PortID='1.2.3'", 0, 0, 0},
        {"Type='2'", 0, 0, 0},
    };
    quint32 id = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.attributes);
        THWPaintCmd* command = Draw(view, QString::fromLatin1(row.attributes));
        ASSERT_TRUE(command);
        // IDs are given out by the view in drawing order starting at 1, and the same number finds
        // the command again through GetPaintCmd.
        EXPECT_EQ(command->GetID(), ++id);
        EXPECT_EQ(command->GetPropUInt32(QStringLiteral("UnitID")), row.unit);
        EXPECT_EQ(command->GetPropUInt32(QStringLiteral("LinkID")), row.link);
        EXPECT_EQ(command->GetPropUInt32(QStringLiteral("PortInfo")), row.port);
        EXPECT_EQ(view->GetPaintCmd(id), static_cast<IHWPaintCmd*>(command));
    }
    // Sets every attribute the reader knows in one element. The text keeps its letter case, while
    // port type and condition are turned into upper case.
    THWPaintCmd* full = Draw(view, QStringLiteral(
        "Type='14' X1='1' X2='3' Y1='2' Y2='4' text='$abc' porttype='madi' condition='$mode=1' embed='1' "
        "facing='2' style='9' LEDID='4' pcolor='5' bcolor='6' MapType='7' remoteElemType='8' remoteElemID='9'"));
    EXPECT_EQ(full->GetPropertyText(QStringLiteral("Text"), nullptr, QString()), QStringLiteral("$abc"));
    EXPECT_EQ(full->GetPropertyText(QStringLiteral("PortType"), nullptr, QString()), QStringLiteral("MADI"));
    EXPECT_EQ(full->GetPropertyText(QStringLiteral("Condition"), nullptr, QString()), QStringLiteral("$MODE=1"));
    // Embed gives 0x80000000, facing 2 gives 0x40000000, LEDID 4 gives 0x400 and style 9 the low
    // byte, which add up to 0xC0000409.
    EXPECT_EQ(full->GetOptionWord(), 0xC0000409u);
    for (auto [name, value] : {std::pair{"PColor", 5u}, std::pair{"BColor", 6u}, std::pair{"MapType", 7u},
                               std::pair{"RemoteElemType", 8u}, std::pair{"RemoteElemID", 9u}})
        EXPECT_EQ(full->GetPropUInt32(QString::fromLatin1(name)), value) << name;
    // The reader stores the import hash in the Hash property, not the full hash from ComputeHash.
    // The check against 0 rules out that both sides match merely because the kind has no hash.
    EXPECT_EQ(full->GetPropUInt32(QStringLiteral("Hash")), full->ComputeImportHash());
    EXPECT_NE(full->GetPropUInt32(QStringLiteral("Hash")), 0u);
    // Covers the rows above as well, so the port text with three parts was dropped without any
    // message.
    EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(HWPartViews, DrawReadingReportsAndGoesOn)
{
    QTemporaryDir dir;
    // The file is never written, yet the last row expects the complaint about the folder and not
    // "not found". The check of the folder therefore has to come before the look for the file.
    const QString missing = dir.filePath(QStringLiteral("gone.wmf"));
    // The message texts contain the number of the command within the view, so the order of the
    // rows matters: the second row must be command 2. Reported problems still give a command, and
    // an out-of-range coordinate even keeps its hash, while the other rows end with hash 0.
    struct
    {
        QString attributes;
        QString message;
        bool hashed;
    } rows[] = {
        {QStringLiteral("Type='3' X1='100001' Y2='-100001' X2='100000'"),
         QStringLiteral("Specified size is invalid: Part: Console view Front cmd 1 Value X1!"), true},
        {QStringLiteral("Type='/'"),
         QStringLiteral("Unrecognized paint command: Part: Console view Front cmd 2!"), false},
        {QStringLiteral("Type='100'"),
         QStringLiteral("Paint command METAFILE requires file name in 'Text' attribute"), false},
        {QStringLiteral("Type='23' text='gone.wmf'"), QStringLiteral("IMAGE not found: gone.wmf"), false},
        // A file is looked for inside the xml folder only.
        {QStringLiteral("Type='23' text='%1'").arg(missing),
         QStringLiteral("IMAGE not loaded: %1 (not inside the xml folder)").arg(missing), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.attributes.toStdString());
        THWPaintCmd* command = Draw(view, row.attributes);
        ASSERT_TRUE(command);
        // Taking the messages once per row keeps them apart. Only the first is compared with the
        // expected text, because one element can cause several.
        const QStringList messages = TakeMessages();
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages[0], row.message);
        EXPECT_EQ(command->GetPropUInt32(QStringLiteral("Hash")) != 0, row.hashed);
        EXPECT_EQ(command->GetPropertyText(QStringLiteral("MFName"), nullptr, QString()), QString());
    }
    // The out-of-range coordinates are kept; Y2 was reported too.
    auto* first = dynamic_cast<THWPaintCmd*>(view->GetPaintCmd(1));
    EXPECT_EQ(first->GetPropInt32(QStringLiteral("X1")), 100001);
    EXPECT_EQ(first->GetPropInt32(QStringLiteral("Y2")), -100001);
}

TEST_F(HWPartViews, PictureFilesAreKeptByTheDataSet)
{
    // Without a running import, picture files are looked for in "xml" under the working folder.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("xml")));
    QFile file(dir.path() + QStringLiteral("/xml/front.wmf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("picture bytes");
    // Closing flushes the bytes to disk; the commands below open the file by name and would
    // otherwise find it incomplete.
    file.close();
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // The expected path is worked out while the working folder is still the temporary one, because
    // the relative "xml" is resolved against it. It is also the key under which the data set is
    // asked for the picture later.
    const QString path =
        QDir::cleanPath(QDir(QStringLiteral("xml")).absolutePath() + QStringLiteral("/front.wmf"));
    std::vector<THWPaintCmd*> commands;
    for (const char* type : {"100", "23"})
        commands.push_back(Draw(view, QStringLiteral("Type='%1' text='front.wmf'").arg(QLatin1String(type))));
    // Goes back before the first ASSERT below, since a failing ASSERT leaves the test at once and
    // would strand later tests in a folder that is about to be deleted.
    QDir::setCurrent(previous);
    for (THWPaintCmd* command : commands) {
        ASSERT_TRUE(command);
        EXPECT_EQ(command->GetPropertyText(QStringLiteral("MFName"), nullptr, QString()), path);
        EXPECT_NE(command->GetPropUInt32(QStringLiteral("Hash")), 0u);
    }
    const QStringList messages = TakeMessages();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    // Both commands share the one stored copy of the file.
    ASSERT_EQ(root->Metafiles().Size(), 1u);
    auto* metafile = dynamic_cast<THWMetafile*>(root->Metafiles().GetMetafile(path));
    ASSERT_TRUE(metafile);
    // The content is not a real picture, so this also shows that the bytes are taken over as they
    // are, without decoding them while the element is read.
    EXPECT_EQ(metafile->GetBytes(), QByteArray("picture bytes"));
}

TEST_F(HWPartViews, PortBoundCommandsTakeTheColoursOfTheirInterfaceType)
{
    auto* block = dynamic_cast<THWFctBlock*>(part->FctBlocks().InsertNew(BO_END_POS));
    auto* port = dynamic_cast<THWInterface*>(block->Interfaces().InsertNew(BO_END_POS));
    port->SetID(4, sidNormal);
    port->SetIFType(QStringLiteral("MADI"));
    // Name and ID are both derived from the same text. BuildNamespaces has to run after the last
    // define of a group and before the next element is drawn.
    auto define = [&](const char* name, qint32 value) {
        auto* made = dynamic_cast<THWDefine*>(root->Defines().InsertNew(BO_END_POS));
        made->SetName(HWNormaliseName(QString::fromLatin1(name)));
        made->SetValue(value);
        made->SetID(HWStrToID(QString::fromLatin1(name)), sidNormal);
    };
    define("COLORCODE.Border_MADI", 0x11);
    root->Defines().BuildNamespaces();
    // Only the border colour is defined so far, so the fill stays 0. An explicit pcolor wins over
    // the define. Kind 24, a port number without an interface and a command without a port get no
    // colours.
    struct
    {
        const char* attributes;
        quint32 border, fill;
    } rows[] = {
        {"Type='8' PortID='4'", 0x11, 0},
        {"Type='8' PortID='4' pcolor='3'", 3, 0},
        {"Type='24' PortID='4'", 0, 0},
        {"Type='8' PortID='5'", 0, 0},
        {"Type='8'", 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.attributes);
        THWPaintCmd* command = Draw(view, QString::fromLatin1(row.attributes));
        EXPECT_EQ(command->GetPropUInt32(QStringLiteral("PColor")), row.border);
        EXPECT_EQ(command->GetPropUInt32(QStringLiteral("BColor")), row.fill);
    }
    // Adds the fill colour and draws a new command, which now gets both values. The colours are
    // taken when an element is read, so a fresh command is needed to see the new define.
    define("COLORCODE.Fill_MADI", 0x22);
    root->Defines().BuildNamespaces();
    THWPaintCmd* both = Draw(view, QStringLiteral("Type='8' PortID='4'"));
    EXPECT_EQ(both->GetPropUInt32(QStringLiteral("PColor")), 0x11u);
    EXPECT_EQ(both->GetPropUInt32(QStringLiteral("BColor")), 0x22u);
}

TEST_F(HWPartViews, StoredCommandsLiveOnceInTheDataSetsPool)
{
    // The first two commands are equal and the third differs in its kind, which gives three
    // drawings but two distinct hashes. The second pointer is not kept, because that object is a
    // duplicate the pool has no place for.
    THWPaintCmd* a = Draw(view, QStringLiteral("Type='2' X1='1'"));
    Draw(view, QStringLiteral("Type='2' X1='1'"));
    THWPaintCmd* b = Draw(view, QStringLiteral("Type='3' X1='1'"));
    const quint32 hashA = a->ComputeHash();
    const quint32 hashB = b->ComputeHash();
    ASSERT_NE(hashA, hashB);
    // Empties the view's own commands and leaves a list of full hashes in drawing order, repeats
    // included. The pool takes over the very objects, with the hash as their ID and the pool as
    // their parent, so a and b stay usable.
    view->StorePaintCmds();
    EXPECT_EQ(view->PaintCmds().Size(), 0u);
    ASSERT_EQ(view->CmdList().Size(), 3u);
    EXPECT_EQ(view->CmdList()[0], hashA);
    EXPECT_EQ(view->CmdList()[1], hashA);
    EXPECT_EQ(view->CmdList()[2], hashB);
    ASSERT_EQ(root->PaintCommands().Size(), 2u);
    EXPECT_EQ(root->PaintCommands().GetByID(hashA), static_cast<IHWInfo*>(a));
    EXPECT_EQ(root->PaintCommands().GetByID(hashB), static_cast<IHWInfo*>(b));
    EXPECT_EQ(a->GetParent(), static_cast<IBlockObject*>(&root->PaintCommands()));

    // Another view drawing the same adds nothing to the pool.
    THWPartView* other = AddView(2);
    Draw(other, QStringLiteral("Type='3' X1='1'"));
    other->StorePaintCmds();
    EXPECT_EQ(root->PaintCommands().Size(), 2u);
    EXPECT_EQ(other->CmdList().Size(), 1u);
    // A view without commands of its own keeps its list.
    view->StorePaintCmds();
    EXPECT_EQ(view->CmdList().Size(), 3u);
}

TEST_F(HWPartViews, ViewHashCoversOptionsBoxAndHeldCommands)
{
    view->SetPropUInt32(QStringLiteral("Options"), 5);
    view->SetPropUInt32(QStringLiteral("BBoxWidth"), 100);
    view->SetPropUInt32(QStringLiteral("BBoxHeight"), 50);
    // CRC-32 of "O(5)_BBW(100)_BBH(50)", computed apart.
    EXPECT_EQ(view->UpdateHash(), 0x72477A2Fu);
    EXPECT_EQ(view->GetPropUInt32(QStringLiteral("Hash")), 0x72477A2Fu);
    // The command's Hash is overwritten by hand to show that the view uses this stored property
    // and does not compute it again. It adds "_Cmd1(1234)" to the text.
    THWPaintCmd* command = Draw(view, QStringLiteral("Type='2'"));
    command->SetPropUInt32(QStringLiteral("Hash"), 1234);
    // "..._Cmd1(1234)"
    EXPECT_EQ(view->UpdateHash(), 0x2BF2227Au);
    // Once the commands have moved to the pool, the hash falls back to that of options and box
    // alone, because the list of hashes is not counted. To cover the drawing, the hash must be
    // taken before StorePaintCmds.
    view->StorePaintCmds();
    EXPECT_EQ(view->UpdateHash(), 0x72477A2Fu);
}

// Choosing its newest data set, the database lets every view of every part of it compute its
// drawing's identity again.
TEST_F(HWPartViews, TheNewestDataSetRefreshesTheViewsOfItsParts)
{
    auto* newest = dynamic_cast<THWInfoRoot*>(db->AddDataSet());
    ASSERT_NE(newest, nullptr);
    newest->SetID(0x08000000, sidNormal);
    std::vector<THWPartView*> views;
    // Two parts with one view each show that the refresh does not stop at the first part. Their
    // IDs differ but options and box are equal, so both views must end up with the same hash.
    for (quint32 type : {10u, 11u}) {
        auto* owner = dynamic_cast<THWPartInfo*>(newest->Parts().InsertNew(BO_END_POS));
        ASSERT_NE(owner, nullptr);
        owner->SetID(type, sidNormal);
        auto* shown = dynamic_cast<THWPartView*>(owner->Views().InsertNew(BO_END_POS));
        ASSERT_NE(shown, nullptr);
        shown->SetPropUInt32(QStringLiteral("Options"), 5);
        shown->SetPropUInt32(QStringLiteral("BBoxWidth"), 100);
        shown->SetPropUInt32(QStringLiteral("BBoxHeight"), 50);
        views.push_back(shown);
    }
    // Setting properties does not compute the hash; it is still 0 until the call to
    // GetNewestDataSet fills it in as a side effect.
    ASSERT_EQ(views[0]->GetPropUInt32(QStringLiteral("Hash")), 0u);
    EXPECT_EQ(db->GetNewestDataSet(), 0x08000000u);
    // CRC-32 of "O(5)_BBW(100)_BBH(50)", as above.
    for (THWPartView* shown : views)
        EXPECT_EQ(shown->GetPropUInt32(QStringLiteral("Hash")), 0x72477A2Fu);
}

TEST_F(HWPartViews, ViewKnowsItsPartAndHiddenSubParts)
{
    EXPECT_EQ(view->GetViewPart(), static_cast<IHWPartInfo*>(part));
    // A view without a parent has no part to name and, as checked below, hides nothing; both
    // questions must be answerable without one.
    THWPartView loose(nullptr);
    EXPECT_FALSE(loose.GetViewPart());
    QDomDocument document;
    // The terms are split at the comma and the space is ignored. Number 1 is asked for because it
    // is a prefix of 12: entries have to match as whole numbers.
    view->AddKeyValue(Element(document, QStringLiteral("<RELATION key='HIDDEN_SUBPARTS' terms='5, 12'/>")));
    for (auto [number, hidden] : {std::pair{5u, true}, std::pair{12u, true}, std::pair{6u, false},
                                  std::pair{1u, false}})
        EXPECT_EQ(view->IsSubPartHidden(number), hidden) << number;
    EXPECT_FALSE(loose.IsSubPartHidden(5));
}

TEST_F(HWPartViews, ImageUsersAndRelease)
{
    // The user count is kept even though this command has no picture and no data set. Two
    // references less one release leave one user.
    THWPaintCmd command(nullptr);
    EXPECT_TRUE(command.FreeImage());
    command.AddImageRef();
    command.AddImageRef();
    command.ReleaseImage();
    EXPECT_EQ(command.ImageUsers(), 1);
    // Nothing is cached, so nothing holds the command back.
    EXPECT_TRUE(command.FreeImage());
}

TEST_F(HWPartViews, ViewsAndCommandsRoundTripInEachFormat)
{
    for (const TStreamFormat& format : WideIDStreamFormats) {
        SCOPED_TRACE(testing::Message() << format);
        THWPartView source(nullptr);
        source.SetPropText(QStringLiteral("Name"), QStringLiteral("Rear"));
        source.SetPropUInt32(QStringLiteral("Options"), 0x80000003);
        source.SetPropUInt32(QStringLiteral("BBoxWidth"), 480);
        source.SetPropUInt32(QStringLiteral("BBoxHeight"), 132);
        source.SetPropertyValue(QStringLiteral("Scale"), TQuorPropertyData(1.5f));
        source.SetPropUInt32(QStringLiteral("RemoteElemType"), 6);
        source.SetPropUInt32(QStringLiteral("Hash"), 0xDEADBEEF);
        THWPaintCmd* command = Draw(&source, QStringLiteral(
            "Type='14' X1='-1' Y1='2' X2='3' Y2='4' PortID='3.7' text='Out' pcolor='1' bcolor='2' porttype='x' "
            "condition='c' MapType='5' remoteElemType='6' remoteElemID='7' style='8' LEDID='9' facing='1' embed='1'"));
        // Set after the element was read, so the Hash property does not know of it. That the
        // import hash of the copy still matches at the end shows that the file name plays no part
        // in it for this kind.
        command->SetPropText(QStringLiteral("MFName"), QStringLiteral("/x/y.wmf"));
        QDomDocument document;
        source.AddKeyValue(Element(document, QStringLiteral("<RELATION key='HIDDEN_SUBPARTS' terms='2'/>")));
        // The largest 32-bit value shows that list entries keep their full width in each format.
        source.CmdList().Insert(BO_END_POS, 0xFFFFFFFFu);

        THWPartView copy(nullptr);
        RoundTrip(&source, &copy, format);
        EXPECT_EQ(copy.GetLabel(), QStringLiteral("Rear"));
        EXPECT_EQ(copy.GetPropUInt32(QStringLiteral("Options")), 0x80000003u);
        // ShowControls was never set by itself; it is read out of the Options word and so comes
        // back with it.
        EXPECT_EQ(copy.GetPropUInt32(QStringLiteral("ShowControls")), 1u);
        EXPECT_EQ(copy.GetPropUInt32(QStringLiteral("BBoxWidth")), 480u);
        EXPECT_EQ(copy.GetPropUInt32(QStringLiteral("BBoxHeight")), 132u);
        TQuorPropertyData scale;
        copy.GetPropertyValue(QStringLiteral("Scale"), scale);
        // A single-precision value keeps its bits in the low 32 bits.
        EXPECT_EQ(scale.GetType(), TQuorPropertyData::VT_R4);
        EXPECT_EQ(std::bit_cast<float>(quint32((unsigned int)(scale))), 1.5f);
        EXPECT_EQ(copy.GetPropUInt32(QStringLiteral("RemoteElemType")), 6u);
        EXPECT_EQ(copy.GetPropUInt32(QStringLiteral("Hash")), 0xDEADBEEFu);
        // These formats carry the view's own properties and nothing else, so commands, hash list
        // and hidden sub-parts must be empty in the copy. The remaining checks need those and are
        // skipped.
        if (format.flags & bffValuesOnly) {
            EXPECT_EQ(copy.PaintCmds().Size(), 0u);
            EXPECT_EQ(copy.CmdList().Size(), 0u);
            EXPECT_FALSE(copy.IsSubPartHidden(2));
            continue;
        }
        EXPECT_TRUE(copy.IsSubPartHidden(2));
        ASSERT_EQ(copy.CmdList().Size(), 1u);
        EXPECT_EQ(copy.CmdList()[0], 0xFFFFFFFFu);
        auto* back = dynamic_cast<THWPaintCmd*>(copy.GetPaintCmd(1));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetPortWord(), command->GetPortWord());
        EXPECT_EQ(back->GetOptionWord(), command->GetOptionWord());
        // Reading the values as signed numbers lets X1 = -1 show whether the sign survives.
        for (const char* name : {"Command", "X1", "Y1", "X2", "Y2", "PColor", "BColor", "RemoteElemType", "Hash",
                                 "MapType"})
            EXPECT_EQ(back->GetPropInt32(QString::fromLatin1(name)), command->GetPropInt32(QString::fromLatin1(name)))
                << name;
        for (const char* name : {"Text", "MFName", "PortType", "Condition"})
            EXPECT_EQ(back->GetPropertyText(QString::fromLatin1(name), nullptr, QString()),
                      command->GetPropertyText(QString::fromLatin1(name), nullptr, QString()))
                << name;
        // The remote element ID is not stored.
        EXPECT_EQ(back->GetPropUInt32(QStringLiteral("RemoteElemID")), 0u);
        // Recomputes the hash from what was read back and compares it with the one stored when the
        // element was drawn, so every field that enters it must have survived.
        EXPECT_EQ(back->ComputeImportHash(), command->GetPropUInt32(QStringLiteral("Hash")));
    }
}

TEST_F(HWPartViews, BinaryBytesOfAPaintCommandArePinned)
{
    THWPaintCmd command(nullptr);
    command.SetPropUInt32(QStringLiteral("Command"), 14);
    command.SetPropInt32(QStringLiteral("X1"), -1);
    command.SetPropInt32(QStringLiteral("Y1"), 2);
    command.SetPropInt32(QStringLiteral("X2"), 3);
    command.SetPropInt32(QStringLiteral("Y2"), 4);
    command.SetPropUInt32(QStringLiteral("PortInfo"), 0x00070003);
    command.SetPropUInt32(QStringLiteral("OptionsAll"), 0x80000102);
    command.SetPropText(QStringLiteral("Text"), QStringLiteral("Out"));
    command.SetPropUInt32(QStringLiteral("PColor"), 1);
    command.SetPropUInt32(QStringLiteral("BColor"), 2);
    command.SetPropText(QStringLiteral("PortType"), QStringLiteral("X"));
    command.SetPropUInt32(QStringLiteral("RemoteElemType"), 6);
    command.SetPropUInt32(QStringLiteral("Hash"), 0x11223344);
    command.SetPropUInt32(QStringLiteral("MapType"), 5);
    // Given a value on purpose: if it were ever written, four more bytes would appear and the
    // comparison would fail.
    command.SetPropUInt32(QStringLiteral("RemoteElemID"), 9);
    // Written by hand from the stored order: Command, X1, Y1, X2, Y2,
    // PortInfo, OptionsAll, Text, PColor, BColor, MFName, PortType,
    // RemoteElemType, Condition, Hash, MapType; the long texts carry a
    // two-byte length, the port type one byte; RemoteElemID is not stored.
    const QByteArray expected = Hex("00000000 00000000 00000047"
                                    "00000001 00000000 0000003B"
                                    "0000000E FFFFFFFF 00000002 00000003 00000004"
                                    "00070003 80000102"
                                    "0003 4F7574"
                                    "00000001 00000002"
                                    "0000"
                                    "01 58"
                                    "00000006"
                                    "0000"
                                    "11223344 00000005");
    // Both sides are compared as spaced hex text, so a failure shows the differing bytes in
    // readable form. A change in the order or width of a field would make existing stored data
    // unreadable, and this test would notice it.
    EXPECT_EQ(WriteEntry(&command, false, bffNoStreamHeader).toHex(' ').toStdString(),
              expected.toHex(' ').toStdString());
}

namespace {

// Encodes a real picture, because the tests using it need one that can be decoded and scaled. A
// single colour makes any pixel of the scaled result predictable.
QByteArray TinyPng()
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A placeable metafile header: the key, then room for the rest of the header.
QByteArray TinyMetafile()
{
    // There is no drawing in these 44 bytes, so tests can check the size of the resulting image
    // but not its pixels.
    return QByteArray::fromHex("d7cdc69a") + QByteArray(40, '\0');
}

} // namespace

TEST_F(HWPartViews, CachedImagesAreBorrowedAndFreedOnlyWhenUnused)
{
    QTemporaryDir dir;
    const auto commands = DrawFiles(dir, {{QStringLiteral("dot.png"), TinyPng()}},
                                    {QStringLiteral("Type='23' text='dot.png' X2='8' Y2='6'")});
    ASSERT_EQ(commands.size(), 1u);
    THWPaintCmd* command = commands[0];
    ASSERT_TRUE(command);
    const QString path = command->GetPropertyText(QStringLiteral("MFName"), nullptr, QString());
    auto* metafile = dynamic_cast<THWMetafile*>(root->Metafiles().GetMetafile(path));
    ASSERT_TRUE(metafile);
    // GetImage asks for a painter, so a small device is set up for it. Its 10 by 10 size does not
    // affect the picture, which comes out in the 8 by 6 box of the command.
    QImage device(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&device);

    // Without the cache flag the caller owns a fresh picture and nothing is kept.
    std::unique_ptr<QImage> owned(command->GetImage(&painter, false, nullptr));
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->size(), QSize(8, 6));
    EXPECT_EQ(QColor(owned->pixel(4, 3)), QColor(Qt::red));
    EXPECT_EQ(command->ImageUsers(), 0);
    EXPECT_EQ(metafile->GetCachedImage(), nullptr);

    // With it every caller borrows the one kept picture.
    QImage* first = command->GetImage(&painter, true, nullptr);
    ASSERT_TRUE(first);
    EXPECT_NE(first, owned.get());
    EXPECT_EQ(command->GetImage(&painter, true, nullptr), first);
    // There are two levels of counting: the command counts its callers, here 2, while it borrows
    // from the metafile just once however many callers it has.
    EXPECT_EQ(command->ImageUsers(), 2);
    EXPECT_EQ(metafile->GetImageRefCount(), 1);

    // With one of two users gone, FreeImage has to refuse. After the second release it succeeds
    // and gives up the command's single borrow from the metafile.
    command->ReleaseImage();
    EXPECT_FALSE(command->FreeImage());
    command->ReleaseImage();
    EXPECT_TRUE(command->FreeImage());
    // The store's borrow is given back, so the data set can drop the picture.
    EXPECT_EQ(metafile->GetImageRefCount(), 0);
    // Giving the borrow back does not delete the picture; the metafile keeps it until this call
    // drops it. Asking the command to free again afterwards still succeeds.
    EXPECT_TRUE(root->Metafiles().ClearCachedImages());
    EXPECT_EQ(metafile->GetCachedImage(), nullptr);
    EXPECT_TRUE(command->FreeImage());
    painter.end();
}

TEST_F(HWPartViews, ActiveDataSetIsReadyOnlyWhenNoPictureIsBorrowed)
{
    EXPECT_FALSE(db->IsActiveDataSetReady()); // no active data set
    auto* active = dynamic_cast<THWInfoRoot*>(db->AddDataSet());
    ASSERT_TRUE(active);
    // The ID has to be set before the data set is made active, because SetActiveDataSet finds it
    // by that number.
    active->SetID(0x08010000, sidNormal);
    ASSERT_TRUE(db->SetActiveDataSet(0x08010000));
    EXPECT_TRUE(db->IsActiveDataSetReady()); // nothing drawn yet

    // Redirects the fixture's part and view into the active data set, since AddView and DrawFiles
    // work on these members. The root made in SetUp is not involved from here on.
    part = dynamic_cast<THWPartInfo*>(active->Parts().InsertNew(BO_END_POS));
    view = AddView(1);
    QTemporaryDir dir;
    const auto commands = DrawFiles(dir, {{QStringLiteral("dot.png"), TinyPng()}},
                                    {QStringLiteral("Type='23' text='dot.png' X2='8' Y2='6'")});
    ASSERT_EQ(commands.size(), 1u);
    THWPaintCmd* command = commands[0];
    // Moves the command into the data set's pool. The pointer stays valid because the pool takes
    // over the object itself.
    view->StorePaintCmds();
    ASSERT_EQ(active->PaintCommands().Size(), 1u);
    const QString path = command->GetPropertyText(QStringLiteral("MFName"), nullptr, QString());
    auto* metafile = dynamic_cast<THWMetafile*>(active->Metafiles().GetMetafile(path));
    ASSERT_TRUE(metafile);
    QImage device(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&device);

    // A command still lending out its picture holds the data set back.
    ASSERT_TRUE(command->GetImage(&painter, true, nullptr));
    EXPECT_FALSE(db->IsActiveDataSetReady());
    EXPECT_NE(metafile->GetCachedImage(), nullptr);
    EXPECT_FALSE(db->ClearImageCache());
    // Once it is given back the data set is ready; asking keeps the store's copy, clearing the
    // cache drops it.
    command->ReleaseImage();
    // After ReleaseImage the command has no users but may still hold its own borrow from the
    // store, and that alone must not keep the data set from being ready. Asking twice shows that
    // the question does not use anything up.
    EXPECT_TRUE(db->IsActiveDataSetReady());
    EXPECT_NE(metafile->GetCachedImage(), nullptr);
    EXPECT_TRUE(db->IsActiveDataSetReady());
    EXPECT_NE(metafile->GetCachedImage(), nullptr);
    EXPECT_TRUE(db->ClearImageCache());
    EXPECT_EQ(metafile->GetCachedImage(), nullptr);

    // A picture borrowed from the store itself holds it back as well.
    ASSERT_TRUE(active->Metafiles().GetBitmapFileImage(path, &painter, 8, 6, true));
    EXPECT_FALSE(db->IsActiveDataSetReady());
    EXPECT_FALSE(db->ClearImageCache());
    active->Metafiles().ReleaseCachedImage(path);
    EXPECT_TRUE(db->IsActiveDataSetReady());
    EXPECT_TRUE(db->ClearImageCache());

    // An active ID without a data set is never ready.
    db->SetActiveDataSet(0x08020000);
    EXPECT_FALSE(db->IsActiveDataSetReady());
    EXPECT_FALSE(db->ClearImageCache());
    painter.end();
}

TEST_F(HWPartViews, MetafilePicturesAreScaledToTheTarget)
{
    QTemporaryDir dir;
    const auto commands = DrawFiles(dir, {{QStringLiteral("front.wmf"), TinyMetafile()}},
                                    {QStringLiteral("Type='100' text='front.wmf' X2='100' Y2='100'")});
    ASSERT_EQ(commands.size(), 1u);
    ASSERT_TRUE(commands[0]);
    QImage device(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&device);
    struct Case
    {
        QRect target;
        QSize size;
    };
    // The ratios come from the corner coordinates. For (200, 50) and a 100 by 100 command they are
    // 2 and 0.5, so both sides are scaled by 2 to 200 by 200. For (30, 45) they are 0.3 and 0.45,
    // which gives 45 by 45. The picture keeps its proportions and may exceed the target on one
    // side.
    const Case cases[] = {
        {QRect(QPoint(0, 0), QPoint(200, 50)), QSize(200, 200)}, // the larger ratio wins
        {QRect(QPoint(0, 0), QPoint(30, 45)), QSize(45, 45)},
        {QRect(), QSize(100, 100)}, // no target, not cached: drawn unscaled
    };
    // A null rectangle in the table stands for a missing target and is passed on as a null
    // pointer. The images are not cached, so each turn owns and frees its own.
    for (const Case& c : cases) {
        std::unique_ptr<QImage> image(
            commands[0]->GetImage(&painter, false, c.target.isNull() ? nullptr : &c.target));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), c.size);
    }
    painter.end();
}

TEST_F(HWPartViews, CommandsWithoutPictureGiveNoImageNorLock)
{
    QTemporaryDir dir;
    // Three cases side by side: a picture that was found, a kind without any picture, and a
    // picture kind whose file is missing. The last still yields a command, so it must cope with
    // having no metafile behind it.
    const auto commands =
        DrawFiles(dir, {{QStringLiteral("dot.png"), TinyPng()}},
                  {QStringLiteral("Type='23' text='dot.png' X2='4' Y2='4'"), QStringLiteral("Type='2' X2='4' Y2='4'"),
                   QStringLiteral("Type='23' text='gone.png' X2='4' Y2='4'")});
    ASSERT_EQ(commands.size(), 3u);
    for (THWPaintCmd* command : commands)
        ASSERT_TRUE(command);
    const QString path = commands[0]->GetPropertyText(QStringLiteral("MFName"), nullptr, QString());
    auto* metafile = dynamic_cast<THWMetafile*>(root->Metafiles().GetMetafile(path));
    ASSERT_TRUE(metafile);
    // The lock is the metafile's own and not one per command, so commands drawing the same file
    // share it. Without a metafile the result is null, which callers have to check.
    EXPECT_EQ(commands[0]->GetImageLock(), metafile->GetBlockLock());
    EXPECT_EQ(commands[1]->GetImageLock(), nullptr);
    EXPECT_EQ(commands[2]->GetImageLock(), nullptr);

    QImage device(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&device);
    for (THWPaintCmd* command : {commands[1], commands[2]}) {
        EXPECT_EQ(command->GetImage(&painter, false, nullptr), nullptr);
        EXPECT_EQ(command->GetImage(&painter, true, nullptr), nullptr);
        // Releasing without a prior successful GetImage must do no harm, and the command must
        // still count as free afterwards.
        command->ReleaseImage();
        EXPECT_TRUE(command->FreeImage());
    }
    // Outside a data set there is no store to ask.
    THWPaintCmd loose(nullptr);
    loose.SetPropUInt32(QStringLiteral("Command"), THWPaintCmd::pcImage);
    loose.SetPropText(QStringLiteral("MFName"), path);
    EXPECT_EQ(loose.GetImage(&painter, false, nullptr), nullptr);
    EXPECT_EQ(loose.GetImageLock(), nullptr);
    painter.end();
}
