// The seed database under xml/: it imports cleanly, holds every name the
// program reads (the manifest), and survives the binary stored form.
#include "HWTestObjects.h"

#include "HWConfigControlActions.h"
#include "HWInfoDB.h"
#include "HWInfoRoot.h"
#include "HWPartInfo.h"
#include "HWRelation.h"
#include "HWStringList.h"
#include "XMLClass.h"
#include "XMLImport.h"

#include "ListObject.h"

#include <QFile>
#include <QTextStream>

namespace {

using namespace hwtest;

class SeedDatabase : public THWTest
{
protected:
    void SetUp() override
    {
        THWTest::SetUp();
        db = std::make_unique<THWInfoDBImpl>();
        root = dynamic_cast<THWInfoRoot*>(db->AddDataSet());
        ASSERT_NE(root, nullptr);
        TXMLImport import(root, QStringLiteral(QUOR_SEED_WORKING_FOLDER));
        result = import.Import();
    }
    void TearDown() override
    {
        db.reset();
        THWTest::TearDown();
    }
    QStringList Messages()
    {
        TObjectsList list;
        db->GetMessages(&list);
        QStringList texts;
        for (const TListObject& entry : list)
            texts << entry.Caption();
        return texts;
    }
    THWStringList* English() { return EnglishStrings(*db); }

    std::unique_ptr<THWInfoDBImpl> db;
    THWInfoRoot* root = nullptr;
    qint32 result = 0;
};

TEST_F(SeedDatabase, ImportsWithoutMessages)
{
    EXPECT_EQ(result, hisOk);
    EXPECT_EQ(Messages().join(QString()).toStdString(), std::string());
    EXPECT_EQ(root->GetRootInfo()->SourceKind, 3u);
    EXPECT_TRUE(root->GetRootInfo()->Name.GetText().contains(QStringLiteral("invented")));
    // The sixteen core, card, module, console and box parts (the module that works its neighbour's
    // fader among them), sixteen IO units (the two DSP modules among them), twenty-one of exchanges
    // the master, relay and end unit of the audio network, and the guided set-up's twenty-eight
    // (four cores, two slot modules, two TFTs, three consoles, two fader modules, a power module,
    // three boxes, a frame, the central module, Ember and eight option modules).
    EXPECT_EQ(root->Parts().Size(), 84u);
}

TEST_F(SeedDatabase, HoldsEveryNameOfTheManifest)
{
    ASSERT_EQ(result, hisOk);
    QFile file(QStringLiteral(QUOR_FIXTURES_DIR "/seed/manifest.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    THWStringList* english = English();
    ASSERT_NE(english, nullptr);
    QStringList missing;
    int entries = 0;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        ++entries;
        const QString kind = line.section(u' ', 0, 0);
        const QString name = line.section(u' ', 1);
        bool found = false;
        if (kind == u"define")
            found = root->HasDefine(name);
        else if (kind == u"keyterm")
            found = root->Relations().GetTerms(name, nullptr) > 0;
        else if (kind == u"class")
            found = root->XMLClasses().GetByID(HWStrToID(name)) != nullptr;
        else if (kind == u"string")
            found = english->HasText(HWStrToID(name));
        if (!found)
            missing << line;
    }
    EXPECT_GT(entries, 0);
    EXPECT_EQ(missing.join(u'\n').toStdString(), std::string());
}

TEST_F(SeedDatabase, ReadsBackEqualFromItsBinaryForm)
{
    ASSERT_EQ(result, hisOk);
    // The header's write time is kept (0), so the two writes may fall in different seconds.
    const QByteArray written = WriteEntry(root, false, bffKeepWriteTime);
    THWInfoRoot copy(nullptr);
    ReadEntry(&copy, written, false, 0);
    EXPECT_EQ(copy.GetID(), root->GetID());
    EXPECT_EQ(copy.Parts().Size(), root->Parts().Size());
    EXPECT_EQ(copy.Defines().Size(), root->Defines().Size());
    EXPECT_EQ(copy.XMLClasses().Size(), root->XMLClasses().Size());
    EXPECT_EQ(copy.ConfigControlActions().Size(), 1u);
    auto* console = dynamic_cast<THWPartInfo*>(copy.Parts().GetByID(
        quint32(root->GetConstByName(QStringLiteral("PARTTYPE.PT_SEED_CONSOLE")).Value)));
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->GetName(), QStringLiteral("Seed Console"));
    // Written again, the copy gives the same bytes.
    EXPECT_EQ(WriteEntry(&copy, false, bffKeepWriteTime), written);
}

// What a new network device, its naming and its consoles read from the
// database, through the same queries the device uses.
TEST_F(SeedDatabase, AnswersTheDeviceQueries)
{
    ASSERT_EQ(result, hisOk);
    db->SetActiveDataSet(root->GetID());

    const struct {
        const char* name;
        qint32 value;
    } constants[] = {
        {"NH_CONTROLLER_TYPE", 2940},
        {"MASTERUNITID", 1},
        {"$MASTERUNITID", 1},
        {"RESOURCE.MAX_MIXER_SNAPSHOTS", 20},
        {"RESOURCE.MAX_CHANNEL_SETUPS", 250},
    };
    for (const auto& c : constants) {
        SCOPED_TRACE(c.name);
        const TResourceValue value = db->GetConstByName(QString::fromLatin1(c.name));
        EXPECT_EQ(value.Kind, TResourceValue::rvkDefine);
        EXPECT_EQ(value.Value, c.value);
    }
    // The controller type names a part of the database.
    EXPECT_NE(db->GetPartInfo(quint32(db->GetConstByName(QStringLiteral("NH_CONTROLLER_TYPE")).Value)), nullptr);

    const auto typeOf = [this](const char* name) {
        return quint32(db->GetConstByName(QStringLiteral("PARTTYPE.") + QString::fromLatin1(name)).Value);
    };
    const auto mountPorts = [this](IHWPartInfo* part) {
        TObjectsList list;
        db->ListInterfaces(part, part->GetDefaultFctBlockBits(), QStringLiteral("RESOURCE.MOUNT"), &list, nullptr);
        QList<quint32> ports;
        for (const TListObject& entry : list)
            ports << quint32(entry.GetValue());
        return ports;
    };
    // Part class codes: 5 a console unit, 1 a user-interface module, 7 a sub-part configured with
    // its console; the cores stand alone.
    const struct {
        quint32 type;
        qint32 partClass;
        QList<quint32> mounts;
    } parts[] = {
        {2940, 6, {}},
        {2945, 6, {}},
        {typeOf("PT_SEED_CORE"), 6, {}},
        {typeOf("PT_SEED_CONSOLE"), 5, {1, 2}},
        {typeOf("PT_SEED_FADER_MODULE"), 1, {2}},
        {typeOf("PT_CONSOLE_DUMMY"), 5, {1, 2, 3}},
        {typeOf("PT_SEED_TWIN_MOUNT"), 1, {1, 2, 3}},
        {typeOf("PT_SEED_MOUNT_PART"), 7, {1}},
        {typeOf("PT_SEED_PAINTER_STRIP"), 7, {}},
        {typeOf("PT_SEED_PAINTER_MASTER"), 7, {}},
        {typeOf("PT_SEED_PAINTER_MODULE"), 1, {}},
    };
    for (const auto& p : parts) {
        SCOPED_TRACE(p.type);
        IHWPartInfo* part = db->GetPartInfo(p.type);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->GetClass(), p.partClass);
        EXPECT_EQ(mountPorts(part), p.mounts);
    }
    // The console's mounting places fit a fader module's.
    EXPECT_GT(db->GetRelation(QStringLiteral("SEEDMOUNT"), QStringLiteral("SEEDMOUNT")), 0u);
}

} // namespace

