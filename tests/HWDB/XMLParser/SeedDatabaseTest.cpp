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
#include "QuorTestPaths.h"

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
    // The eighteen core, card, module, console and box parts (the group box, the wide desk and the module that works its neighbour's
    // fader among them), eighteen IO units (the two DSP modules, the MADI and the interlink unit among
    // them), twenty-three of exchanges (the panel host with two key panels among them)
    // the master, relay and end unit of the audio network, and the guided set-up's twenty-eight
    // (four cores, two slot modules, two TFTs, three consoles, two fader modules, a power module,
    // three boxes, a frame, the central module, Ember and eight option modules), and two desks of
    // no console group (the edge desk and the retired one), and a networked desk with its controller
    // and a module with a network slot, and a unit whose modes are offered by condition, and a desk
    // with empty bays and a module that follows the fader of the bay before it, and a desk that
    // wires its positions to its controller with a module that must be wired, and a strip on trial,
    // and a link unit whose modes differ in their outputs.
    EXPECT_EQ(root->Parts().Size(), 102u);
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
    // The display mode, the display lines' four links and the two key-function lists.
    EXPECT_EQ(copy.ConfigControlActions().Size(), 7u);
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

// The guided set-up's structure: every labelled place of a mode names a port that each core
// allowed in that mode has, every listed type names a part, and the place and type lists read
// the way the set-up reads them (types by name for cores and frames, by number for the rest).
TEST_F(SeedDatabase, GivesTheWizardStructureItsPlaces)
{
    ASSERT_EQ(result, hisOk);
    db->SetActiveDataSet(root->GetID());
    const auto port = [this](quint32 mode, const char* label) {
        return db->GetPortConst(QStringLiteral("WizMode%1_%2").arg(mode).arg(QLatin1String(label)),
                                QStringLiteral("WIZARDTYPE"));
    };
    const auto terms = [this](const QString& key) {
        TObjectsList list;
        db->ListKeyTerms(key, &list, nullptr);
        return list;
    };
    // Types named by a term, as the part lists resolve them ("$Parttype." and the term); the type
    // checks read the constant the term names, and a term's number is the same type.
    const auto namedTypes = [this, &terms](const QString& key) {
        QList<quint32> types;
        for (const TListObject& term : terms(key)) {
            const TResourceValue value = db->GetConstByName(QStringLiteral("$Parttype.") + term.Caption());
            types << (value.Kind == TResourceValue::rvkDefine ? quint32(value.Value) : 0u);
            EXPECT_EQ(db->GetConstByName(term.Caption()).Value, value.Value) << term.Caption().toStdString();
            EXPECT_EQ(term.GetValue(), value.Value) << term.Caption().toStdString();
        }
        return types;
    };
    const auto numberedTypes = [&terms](const QString& key) {
        QList<quint32> types;
        for (const TListObject& term : terms(key))
            types << quint32(term.GetValue());
        return types;
    };

    // Written down from the structure's description, not from the database.
    const struct {
        const char* label;
        qint32 port3, port4, port7;
    } places[] = {
        {"TFT", 10, 10, 10},
        {"ModFader_1", 11, 11, 11},
        {"ModIO_1", 31, 31, 31},
        {"ModIO_2", 32, 32, 32},
        {"ModIO_3", 33, 0, 33},
        {"ModIO_4", 34, 0, 34},
        {"ModIO_Intern_1", 40, 40, 40},
        {"SubMod_MADI", 50, 50, 50},
        {"GigabitAudioModulePort", 51, 51, 51},
        {"DSP1", 52, 52, 52},
        {"DanteAudioModule", 53, 53, 53},
        {"AES67AudioModule", 54, 54, 54},
        {"USB16ChsAudioModule", 55, 55, 55},
        {"DanteUltimo", 56, 56, 56},
        {"ModCentral", 57, 57, 57},
    };
    const struct {
        quint32 mode;
        QList<quint32> cores;
        QList<quint32> boxes;
        qint32 maxBoxes, maxFaderModules;
    } modes[] = {
        {3, {2935, 2962, 2963}, {3680, 3681, 3682}, 4, 3},
        {4, {2944}, {3680, 3681}, 2, 2},
        {7, {2935, 2944, 2963}, {3680, 3681, 3682}, 4, 3},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        const QString prefix = QStringLiteral("WizMode%1_").arg(m.mode);
        EXPECT_EQ(db->GetIDConst(prefix + QStringLiteral("DSPCtrl"), QStringLiteral("WIZARDTYPE")), 1);
        EXPECT_EQ(db->GetMaxNumberConst(prefix + QStringLiteral("ModIO"), QStringLiteral("WIZARDTYPE")), m.maxBoxes);
        EXPECT_EQ(db->GetMaxNumberConst(prefix + QStringLiteral("ModFader"), QStringLiteral("WIZARDTYPE")),
                  m.maxFaderModules);
        EXPECT_EQ(namedTypes(prefix + QStringLiteral("DSPCtrl")), m.cores);
        EXPECT_EQ(numberedTypes(prefix + QStringLiteral("ModIO")), m.boxes);
        EXPECT_EQ(numberedTypes(prefix + QStringLiteral("ModFader")), (QList<quint32>{3660, 3661}));
        EXPECT_EQ(namedTypes(prefix + QStringLiteral("Inch19Frame")), QList<quint32>{3044});
        EXPECT_EQ(numberedTypes(prefix + QStringLiteral("TFT_DEFAULT")), QList<quint32>{9440});
        EXPECT_EQ(db->GetConstByName(prefix + QStringLiteral("Inch19Frame")).Value, 3044);
        for (const char* option : {"SubMod_MADI", "GigabitAudioModule", "DanteAudioModule", "AES67AudioModule"}) {
            SCOPED_TRACE(option);
            const TResourceValue type = db->GetConstByName(prefix + QLatin1String(option));
            ASSERT_EQ(type.Kind, TResourceValue::rvkDefine);
            EXPECT_NE(db->GetPartInfo(quint32(type.Value)), nullptr);
        }
        for (quint32 core : m.cores) {
            SCOPED_TRACE(core);
            IHWPartInfo* part = db->GetPartInfo(core);
            ASSERT_NE(part, nullptr);
            const quint32 bits = part->GetDefaultFctBlockBits();
            for (const auto& place : places) {
                SCOPED_TRACE(place.label);
                const qint32 expected = m.mode == 3 ? place.port3 : m.mode == 4 ? place.port4 : place.port7;
                EXPECT_EQ(port(m.mode, place.label), expected);
                if (expected != 0) {
                    EXPECT_NE(db->FindInterface(part, quint32(expected), bits), nullptr);
                }
            }
            // The slot module's port, the frame's and Ember's; the two power inputs by name.
            EXPECT_NE(db->FindInterface(part, core == 2962 ? 17u : 25u, bits), nullptr);
            EXPECT_EQ(db->FindInterface(part, core == 2962 ? 25u : 17u, bits), nullptr);
            EXPECT_NE(db->FindInterface(part, 255, bits), nullptr);
            EXPECT_NE(db->FindInterface(part, 500, bits), nullptr);
            int power = 0;
            TObjectsList interfaces;
            db->ListInterfaces(part, bits, &interfaces, nullptr);
            for (const TListObject& entry : interfaces)
                if (entry.Caption() == u"KyconPowerIn")
                    ++power;
            EXPECT_EQ(power, 2);
        }
        for (quint32 type : m.boxes)
            EXPECT_NE(db->GetPartInfo(type), nullptr);
        // The part list of the mode's pages holds its cores, boxes and modules.
        TObjectsList wizardParts;
        EXPECT_EQ(db->ListWizardParts(m.mode, &wizardParts),
                  m.cores.size() + m.boxes.size() + 2 + (m.mode == 4 ? 1 : 0));
    }
    // Each core type with its mode.
    QList<QPair<qint32, quint32>> coreModes;
    for (const TListObject& term : terms(QStringLiteral("WizMode_PTCoreTypeWizModes")))
        coreModes << qMakePair(term.GetValue(), term.GetData());
    EXPECT_EQ(coreModes, (QList<QPair<qint32, quint32>>{{2935, 3}, {2944, 4}, {2962, 3}, {2963, 3}}));
    // Mode 4's last fader place is its last box place.
    EXPECT_EQ(port(4, "ModFader_2"), port(4, "ModIO_2"));
    EXPECT_EQ(port(3, "ModFader_3"), 13);
    // The Interlink box is the device constant's type.
    EXPECT_EQ(db->GetConstByName(QStringLiteral("$PARTTYPE.INTERLINK_ETH")).Value, 3682);
    // Hidden sources: numbers as written (the set-up clears the audio IDs' bits 22 and 23).
    EXPECT_EQ(numberedTypes(QStringLiteral("WizMode3_HiddenAudio")), (QList<quint32>{0x00C00101, 0x102}));
    // Logic sources of device 64, the first device of a project.
    EXPECT_EQ(numberedTypes(QStringLiteral("WizMode3_HiddenLogic")), (QList<quint32>{0x40000010, 0x40000011}));
    // The redirects: view~control pairs, and the central module's unit~key and view.
    QList<QPair<qint32, quint32>> redirect;
    for (const TListObject& term : terms(QStringLiteral("WizMode4_REDIRECT_ON_ModCentrlIDKeyID_4DLVW")))
        redirect << qMakePair(term.GetValue(), term.GetData());
    EXPECT_EQ(redirect, (QList<QPair<qint32, quint32>>{{21, 1}, {40, 0}}));
    redirect.clear();
    for (const TListObject& term : terms(QStringLiteral("WizMode6_REDIRECT_TFTDELAYVIEW_NAVCTRLS")))
        redirect << qMakePair(term.GetValue(), term.GetData());
    EXPECT_EQ(redirect, (QList<QPair<qint32, quint32>>{{32, 1}, {32, 2}}));

    // The parts the set-up creates or meets, by the ports it uses on them and their unit kind.
    const struct {
        quint32 type;
        qint32 partClass;
        QList<quint32> ports;
    } parts[] = {
        {3044, 13, {1, 2}},        // the 19-inch frame
        {9124, 3, {254}},          // Ember
        {9436, 12, {1}},           // the PC TFT view
        {9440, 2, {1, 2}},         // the hardware TFT
        {2304, 1, {1}},            // the central module
        {3650, 5, {1, 100, 101, 102}},
        {3680, 11, {1, 255}},
        {3682, 11, {1}},           // the Interlink box: no frame port
        {58743, 3, {1}},
        {58744, 3, {1}},
    };
    for (const auto& p : parts) {
        SCOPED_TRACE(p.type);
        IHWPartInfo* part = db->GetPartInfo(p.type);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->GetClass(), p.partClass);
        for (quint32 id : p.ports)
            EXPECT_NE(db->FindInterface(part, id, part->GetDefaultFctBlockBits()), nullptr) << id;
    }
    // Constants the set-up's key and delay handling look up.
    EXPECT_EQ(db->GetConstByName(QStringLiteral("KeyFunction.OOProgramBus")).Kind, TResourceValue::rvkDefine);
    EXPECT_EQ(db->GetConstByName(QStringLiteral("KeyFunction.OOOffAir")).Kind, TResourceValue::rvkDefine);
    EXPECT_EQ(db->GetConstByName(QStringLiteral("DSPProcessing.dpidDelay")).Kind, TResourceValue::rvkDefine);
}
