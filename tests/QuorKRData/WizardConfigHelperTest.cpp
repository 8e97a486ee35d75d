// The guided set-up's applier: finding the core and the wizard mode, the units of the wizard
// structure, the validity check, leaving the wizard mode and the device's apply step. The wizard
// labels are the test's own defines on top of the seed database.
#include "WizardHelperFixture.h"

#include "MixerHelpers.h"
#include "WizardSeedFixture.h"

#include "QuorPropertyManager.h"

namespace krtest {
namespace {

// These numbers are part types handed to Unit(number, type). The tests enter the same constants in
// the faked tables, so a unit counts as a core, box or fader module only where a test or SetUp
// lists its type.
constexpr quint32 Core2962 = 2962;
constexpr quint32 Core2935 = 2935;
constexpr quint32 UnlistedCore = 2944;
constexpr quint32 SlotModule = 58744;
constexpr quint32 PCTFT = 9436;
constexpr quint32 BoxType = 140;
constexpr quint32 FaderModule = 4711;
constexpr quint32 FaderlessModule = 4712;
constexpr quint32 Console = 3000;

// Base fixture of the applier tests. Its members are public because the plain functions in
// ValidityCases change the fixture from outside the class.
class WizardConfigHelper : public WizardHelperTest
{
public:
    // The base set-up runs first because db is written right after it. A core type missing from
    // this table, such as 2944, yields mode 0 whatever is cabled to it.
    void SetUp() override
    {
        WizardHelperTest::SetUp();
        // Core types and their modes: 2962 is a mode-2 core, 2935 a mode-5 core until a slot module
        // says otherwise; 2944 has no mode.
        db->terms[QStringLiteral("WizMode_PTCoreTypeWizModes")] = {{qint32(Core2962), QStringLiteral("2"), 2},
                                                                   {qint32(Core2935), QStringLiteral("5"), 5}};
    }
    // A mode-3 structure: core unit 1 of type 2962 with the slot module at port 17.
    TIOUnit* MakeMode3Core()
    {
        // The label makes mode 3 name unit 1 as its core. Type 2962 alone would give mode 2; the
        // slot module at port 17 raises it to 3. Units 1 and 2 are taken from here on, so callers
        // number their own units from 5 up.
        db->SetLabel(3, QStringLiteral("DSPCtrl"), "_ID", 1);
        TIOUnit* core = Unit(1, Core2962);
        Cable(core, 17, Unit(2, SlotModule), 1);
        return core;
    }
    // The wizard data seen as properties, where the initialisation stores the types it found, such
    // as FaderType and ConsoleType. The tests call it after MakeHelper.
    Bo_ns::TQuorPropertyManager* Props() { return data->AsPropertyManager(); }
};

TEST_F(WizardConfigHelper, TheCoreIsTheFirstUnitTheProbedModesName)
{
    // Modes 0 and 2 name units the device does not have; mode 5 names unit 3, mode 6 unit 4.
    db->SetLabel(0, QStringLiteral("DSPCtrl"), "_ID", 50);
    db->SetLabel(2, QStringLiteral("DSPCtrl"), "_ID", 51);
    db->SetLabel(5, QStringLiteral("DSPCtrl"), "_ID", 3);
    db->SetLabel(6, QStringLiteral("DSPCtrl"), "_ID", 4);
    // Unit 1 has a listed core type, but no mode's label names it, so neither the type nor the
    // lowest unit number is enough to be taken.
    Unit(1, Core2935);
    TIOUnit* core = Unit(3, Core2935);
    // Unit 4 would also qualify, through mode 6, and its type would give mode 2. The expected 5
    // therefore shows that the search stopped at unit 3, which the earlier mode 5 names.
    Unit(4, Core2962);
    MakeHelper();
    EXPECT_EQ(data->DetermineWizardMode(), 5u);
    EXPECT_EQ(data->m_core, static_cast<IIOUnit*>(core));
}

TEST_F(WizardConfigHelper, TheSlotModuleGivesTheCurrentModes)
{
    // Each row is a core type, the module's type and the core port it is cabled to. The module
    // turns mode 2 into 3 at port 17 and mode 5 into 7 at port 25; a wrong port or an unknown
    // module leaves the mode of the core type.
    struct Case
    {
        const char* name;
        quint32 core;
        quint32 module;
        qint32 port;
        quint32 mode;
    } cases[] = {
        {"2962 with the module at port 17", Core2962, SlotModule, 17, 3},
        {"2962 with the other module at port 17", Core2962, 58743, 17, 3},
        {"another core with the module at port 25", Core2935, SlotModule, 25, 7},
        {"2962 looks at port 17 only", Core2962, SlotModule, 25, 2},
        {"another core looks at port 25 only", Core2935, SlotModule, 17, 5},
        {"another module keeps the core's mode", Core2935, 58745, 25, 5},
        {"a core without mode stays without", UnlistedCore, SlotModule, 25, 0},
    };
    // The core is found through probed mode 0 in all rows, so the returned mode comes from the
    // core's type and its module, not from the mode whose label named the unit.
    db->SetLabel(0, QStringLiteral("DSPCtrl"), "_ID", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one device and reuse unit numbers 1 and 2. Without the deletion the
        // previous row's core, module and cable would still be there.
        device->DeleteIOUnit(1);
        device->DeleteIOUnit(2);
        Cable(Unit(1, c.core), c.port, Unit(2, c.module), 1);
        MakeHelper();
        EXPECT_EQ(data->DetermineWizardMode(), c.mode);
    }
}

TEST_F(WizardConfigHelper, WithoutACoreTheUnitTableStaysEmpty)
{
    // Both units exist, but no mode has a DSPCtrl label, so nothing names unit 1 as the core. The
    // PC view in unit 2 is not picked up either, because the table is left empty without a core.
    Unit(1, Core2962);
    Unit(2, PCTFT);
    MakeHelper();
    // The initialisation returns true even when it finds no core. A caller learns from
    // IsConfigValid, not from this result, whether the structure can be used.
    EXPECT_TRUE(helper->InitWizardGlobalConfig(20));
    EXPECT_EQ(data->GetWizardMode(), 0u);
    EXPECT_EQ(data->m_core, nullptr);
    EXPECT_EQ(data->m_tftUnit, nullptr);
    EXPECT_TRUE(data->m_faderModules.empty());
    EXPECT_TRUE(data->m_consoleUnits.empty());
    EXPECT_FALSE(data->IsBusy());
    EXPECT_EQ(helper->GetFirstFaderModule(), nullptr);
    EXPECT_EQ(helper->GetConsoleUnit(), nullptr);
    EXPECT_FALSE(helper->IsConfigValid(data.get(), 20));
    EXPECT_TRUE(Traced(QStringLiteral("Wizard: Config is NOT VALID!")));
}

TEST_F(WizardConfigHelper, TheInitialisationFindsTheUnitsAtTheirPorts)
{
    TIOUnit* core = MakeMode3Core();
    // The console is reached through the port label of the first fader module: whatever hangs on
    // core port 40 is taken as the console, and the fader modules are then looked for on the
    // console's own ports.
    db->SetLabel(3, QStringLiteral("ModFader_1"), "_Port", 40);
    db->SetLabel(3, QStringLiteral("ModFader"), "_MAXNUMBER", 3);
    // Both types are listed for the mode, so the list cannot tell them apart. RESOURCE.HasFader
    // decides: 4711 has 1 and is kept, 4712 has 0 and is passed over although it sits at the lower
    // port.
    db->terms[QStringLiteral("WizMode3_ModFader")] = {{qint32(FaderModule), QString(), 0},
                                                      {qint32(FaderlessModule), QString(), 0}};
    db->partDefines[{FaderModule, QStringLiteral("RESOURCE.HasFader")}] = 1;
    db->partDefines[{FaderlessModule, QStringLiteral("RESOURCE.HasFader")}] = 0;
    TIOUnit* console = Unit(10, Console);
    Cable(core, 40, console, 1);
    // Port 100 a module without fader, 101 one with, 102 one of a type the mode does not take.
    Cable(console, 100, Unit(11, FaderlessModule), 1);
    TIOUnit* fader = Unit(12, FaderModule);
    Cable(console, 101, fader, 1);
    Cable(console, 102, Unit(13, 999), 1);
    // The option modules: MADI at any type, Dante only of its own type, AES67 of another type.
    db->SetLabel(3, QStringLiteral("SubMod_MADI"), "_Port", 50);
    db->SetLabel(3, QStringLiteral("DanteAudioModule"), "_Port", 51);
    db->SetLabel(3, QStringLiteral("AES67AudioModule"), "_Port", 52);
    // DanteUltimo gets a port but no unit is cabled there, so m_danteUnit is expected to stay
    // null.
    db->SetLabel(3, QStringLiteral("DanteUltimo"), "_Port", 53);
    // The defines give the one type accepted at each port. Unit 21 is of type 600 and matches;
    // unit 22 is of type 701 where 700 is wanted, so m_aes67Module stays null. MADI has no such
    // define here, and its unit is taken all the same.
    db->defines[QStringLiteral("WizMode3_DanteAudioModule")] = 600;
    db->defines[QStringLiteral("WizMode3_AES67AudioModule")] = 700;
    TIOUnit* madi = Unit(20, 2514);
    TIOUnit* dante = Unit(21, 600);
    Cable(core, 50, madi, 1);
    Cable(core, 51, dante, 1);
    Cable(core, 52, Unit(22, 701), 1);
    MakeHelper();

    EXPECT_TRUE(helper->InitWizardGlobalConfig(20));
    EXPECT_FALSE(data->IsBusy());
    EXPECT_EQ(data->GetWizardMode(), 3u);
    EXPECT_EQ(data->m_core, static_cast<IIOUnit*>(core));
    ASSERT_EQ(data->m_consoleUnits.size(), 1u);
    EXPECT_EQ(helper->GetConsoleUnit(), static_cast<IIOUnit*>(console));
    // The stored console type is the part type of the unit found, here 3000, and not its unit
    // number 10.
    EXPECT_EQ(Props()->GetPropUInt32(QStringLiteral("ConsoleType")), Console);
    ASSERT_EQ(data->m_faderModules.size(), 1u);
    EXPECT_EQ(helper->GetFirstFaderModule(), static_cast<IIOUnit*>(fader));
    EXPECT_EQ(Props()->GetPropUInt32(QStringLiteral("FaderType")), FaderModule);
    EXPECT_EQ(data->m_madiModule, static_cast<IIOUnit*>(madi));
    EXPECT_TRUE(helper->HasMADIModule());
    EXPECT_FALSE(helper->HasGigabitModule());
    EXPECT_EQ(data->m_danteModule, static_cast<IIOUnit*>(dante));
    EXPECT_EQ(data->m_aes67Module, nullptr);
    EXPECT_EQ(data->m_danteUnit, nullptr);
    EXPECT_TRUE(Traced(QStringLiteral("Wizard: Found PTCore Unit 2962.")));
    EXPECT_TRUE(Traced(QStringLiteral("Wizard: Found FaderModule Unit 4711.")));
    EXPECT_TRUE(Traced(QStringLiteral("Wizard: Found Dante Audio Module 600.")));

    // A module that left the device is no module any more.
    device->DeleteIOUnit(20);
    // No second initialisation runs in between, so the answer has to follow the deletion of the
    // unit by itself.
    EXPECT_FALSE(helper->HasMADIModule());
}

TEST_F(WizardConfigHelper, WithoutFaderModuleTheFaderTypeIsZero)
{
    MakeMode3Core();
    MakeHelper();
    // A stale type is planted first. The 0 expected below then proves that the initialisation
    // overwrites the property, and does not merely leave a default untouched.
    Props()->SetPropUInt32(QStringLiteral("FaderType"), FaderModule);
    EXPECT_TRUE(helper->InitWizardGlobalConfig(20));
    EXPECT_TRUE(data->m_faderModules.empty());
    EXPECT_EQ(Props()->GetPropUInt32(QStringLiteral("FaderType")), 0u);
}

TEST_F(WizardConfigHelper, BoxesAreListedWithoutGapsAndTheirTypesStored)
{
    TIOUnit* core = MakeMode3Core();
    db->defines[QStringLiteral("WIZARDTYPE.WizMode3_ModIO_MAXNUMBER")] = 3;
    db->SetLabel(3, QStringLiteral("ModIO"), "_MAXNUMBER", 3);
    // Boxes 1, 2 and 3 are looked for at core ports 11, 12 and 13.
    for (qint32 n = 1; n <= 3; ++n)
        db->SetLabel(3, QStringLiteral("ModIO_%1").arg(n), "_Port", 10 + n);
    // Only type 140 is listed as a box, so the unit of type 999 at port 12 is cabled but does not
    // count.
    db->terms[QStringLiteral("WizMode3_ModIO")] = {{qint32(BoxType), QString(), 0}};
    TIOUnit* first = Unit(30, BoxType);
    TIOUnit* third = Unit(32, BoxType);
    Cable(core, 11, first, 1);
    Cable(core, 12, Unit(31, 999), 1);
    Cable(core, 13, third, 1);
    MakeHelper();
    EXPECT_TRUE(helper->InitWizardGlobalConfig(20));
    // The list closes up: the box of port 13 is its second entry. An index into m_multiIOBoxes is
    // therefore not the box number.
    EXPECT_EQ(std::vector<IIOUnit*>(data->m_multiIOBoxes.begin(), data->m_multiIOBoxes.end()),
              (std::vector<IIOUnit*>{first, third}));
    EXPECT_EQ(Props()->GetPropUInt32(QStringLiteral("MultiIOModule_1_Type")), BoxType);
    // The properties keep the box number, unlike the list. Box 2 is stored as type 0, and box 3
    // stays under number 3 although it is second in the list.
    EXPECT_EQ(Props()->GetPropUInt32(QStringLiteral("MultiIOModule_2_Type")), 0u);
    EXPECT_EQ(Props()->GetPropUInt32(QStringLiteral("MultiIOModule_3_Type")), BoxType);
}

TEST_F(WizardConfigHelper, TheTFTIsAHardwareDisplayOrElseThePCView)
{
    struct Case
    {
        const char* name;
        bool connectedPCView;
        quint32 expected; // unit number, 0 for none
    } cases[] = {
        {"a unit at the TFT port of another kind yields to the connected PC view", true, 7},
        {"without a connected PC view, the device's first one", false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one device, so the units of the previous row go first. A leftover cable
        // to unit 7 would make the second row look connected.
        for (quint32 n : {1u, 2u, 5u, 6u, 7u})
            device->DeleteIOUnit(n);
        TIOUnit* core = MakeMode3Core();
        db->SetLabel(3, QStringLiteral("TFT"), "_Port", 30);
        // A unit of a type the database does not know: its unit kind is not that of a display.
        Cable(core, 30, Unit(5, 8000), 1);
        // Unit 6 is never cabled. It has the lower number, so it wins when no PC view is
        // connected, but it loses to unit 7 as soon as that one hangs on the core.
        Unit(6, PCTFT);
        TIOUnit* connected = Unit(7, PCTFT);
        if (c.connectedPCView)
            Cable(core, 31, connected, 1);
        MakeHelper();
        helper->InitWizardGlobalConfig(20);
        EXPECT_EQ(data->m_tftUnit, device->GetUnit(c.expected));
    }
}

TEST_F(WizardConfigHelper, TheConsoleTypeSetsOrClearsTheConsoleFlag)
{
    // Console 0 means that no console is cabled, and it sets the flag just as types 2228 and 3924
    // do. The expected value is compared with the masked flags without a shift, so it is the bit's
    // own value.
    struct Case
    {
        quint32 console;
        quint8 flag;
    } cases[] = {{2229, 0}, {3925, 0}, {9000, 0}, {2228, 1}, {3924, 1}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.console);
        device->DeleteIOUnit(1);
        device->DeleteIOUnit(2);
        device->DeleteIOUnit(10);
        TIOUnit* core = MakeMode3Core();
        // The port label is set in every row, so a row without a console differs only in having
        // nothing at port 40.
        db->SetLabel(3, QStringLiteral("ModFader_1"), "_Port", 40);
        if (c.console)
            Cable(core, 40, Unit(10, c.console), 1);
        MakeHelper();
        helper->InitWizardGlobalConfig(20);
        EXPECT_EQ(data->GetSetupFlags() & TWizardData::SetupConsoleMask, c.flag);
        // The PGM mode beside it keeps its default.
        EXPECT_EQ(data->GetPGMMode(), 2u);
    }
}

// A hand-filled unit table of a valid mode-3 device: the validity check reads only the table.
class WizardValidity : public WizardConfigHelper
{
public:
    // Starts from a real initialisation and then replaces parts of the table by hand. The order
    // matters, because an initialisation run later would write its own findings over the hand-made
    // entries.
    void SetUp() override
    {
        WizardConfigHelper::SetUp();
        core = MakeMode3Core();
        db->defines[QStringLiteral("PT_TEST_CORE")] = qint32(Core2962);
        db->defines[QStringLiteral("PT_TEST_FRAME")] = 3044;
        // The entries carry value 0 and the name of a define, so the accepted type is looked up
        // through that define. The validity cases rely on this: changing PT_TEST_CORE to 1 makes
        // the unchanged core of type 2962 one the mode does not list.
        db->terms[QStringLiteral("WizMode3_DSPCtrl")] = {{0, QStringLiteral("PT_TEST_CORE"), 0}};
        db->terms[QStringLiteral("WizMode3_Inch19Frame")] = {{0, QStringLiteral("PT_TEST_FRAME"), 0}};
        // The part type of an interlink box. A first box of this type is valid without any frame,
        // which one of the cases uses.
        db->defines[QStringLiteral("$PARTTYPE.INTERLINK_ETH")] = 5555;
        MakeHelper();
        helper->InitWizardGlobalConfig(20);
        data->m_faderModules = {Unit(12, FaderModule)};
        data->m_powerModules = {Unit(13, 777)};
        // The check wants both a fader module in the table and a FaderType other than 0, so the
        // property is set along with the list.
        Props()->SetPropUInt32(QStringLiteral("FaderType"), FaderModule);
        frame = Unit(40, 3044);
        box = Unit(41, BoxType);
        Cable(box, 255, frame, 1);
        data->m_multiIOBoxes = {box};
        // The initialisation above hung the core on a frame of its own; the table here is hand-made.
        data->m_frames.clear();
        // The first box must belong to the first frame entry. The cable from the box's port 255
        // and this entry name the same frame, unit 40; a case that swaps the entry's frame for
        // unit 42 breaks the match.
        data->m_frames.push_back({frame, {box}});
    }
    TIOUnit* core = nullptr;
    TIOUnit* frame = nullptr;
    TIOUnit* box = nullptr;
};

TEST_F(WizardValidity, AWholeStructureIsValid)
{
    ASSERT_EQ(data->GetWizardMode(), 3u);
    // 12898 is the lowest version in these tests at which frames are checked. With 12897 a wrong
    // first frame still passes.
    EXPECT_TRUE(helper->IsConfigValid(data.get(), 12898));
    EXPECT_TRUE(Traced(QStringLiteral("Wizard: Config is VALID!")));
    EXPECT_TRUE(helper->IsUnitOfWizardType(QStringLiteral("WizMode3_DSPCtrl"), core));
    EXPECT_FALSE(helper->IsUnitOfWizardType(QStringLiteral("WizMode3_DSPCtrl"), box));
    // A list name the database does not hold gives false, the same answer as a unit of the wrong
    // type.
    EXPECT_FALSE(helper->IsUnitOfWizardType(QStringLiteral("WizMode3_Nothing"), core));
}

struct TValidityCase
{
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture and reach the fixture
    // through their argument alone.
    void (*change)(WizardValidity&);
    int version;
    bool valid;
};

// Each entry alters the valid structure of WizardValidity after it is set up, so the expected
// result rests on that alteration and the version. The entries that change a define work because
// the check looks the type up when it is called. In the case of the wrong core unit, m_core
// becomes unit 2, the slot module, while the mode's label still names unit 1.
const TValidityCase ValidityCases[] = {
    {"no fader module", [](WizardValidity& t) { t.data->m_faderModules.clear(); }, 12898, false},
    {"fader type 0", [](WizardValidity& t) { t.Props()->SetPropUInt32(QStringLiteral("FaderType"), 0); }, 12898,
     false},
    {"no power module", [](WizardValidity& t) { t.data->m_powerModules.clear(); }, 12898, false},
    {"no core", [](WizardValidity& t) { t.data->m_core = nullptr; }, 12898, false},
    {"the core is not the unit of the ID", [](WizardValidity& t) { t.data->m_core = t.device->GetUnit(2); }, 12898,
     false},
    {"a core type the mode does not list",
     [](WizardValidity& t) { t.db->defines[QStringLiteral("PT_TEST_CORE")] = 1; }, 12898, false},
    {"the first box's frame is not the first frame",
     [](WizardValidity& t) { t.data->m_frames.front().frame = t.Unit(42, 3044); }, 12898, false},
    {"the same before frames were checked",
     [](WizardValidity& t) { t.data->m_frames.front().frame = t.Unit(42, 3044); }, 12897, true},
    {"a frame of a type the mode does not list",
     [](WizardValidity& t) { t.db->defines[QStringLiteral("PT_TEST_FRAME")] = 1; }, 12898, false},
    {"an interlink box needs no frame",
     [](WizardValidity& t) {
         // Both lines are needed: the frames are emptied, and the only box left has type 5555, the
         // interlink define. With a box of type 140 instead, the missing frame would make the
         // structure invalid.
         t.data->m_frames.clear();
         t.data->m_multiIOBoxes = {t.Unit(43, 5555)};
     },
     12898, true},
    {"a second box without frame", [](WizardValidity& t) { t.data->m_multiIOBoxes.push_back(t.Unit(44, BoxType)); },
     12898, false},
};

class WizardValidityCases : public WizardValidity, public ::testing::WithParamInterface<size_t>
{
};

TEST_P(WizardValidityCases, EachMissingPieceMakesItInvalid)
{
    // The parameter is an index into ValidityCases, so the generated test name ends in a number;
    // the trace adds the readable name to a failure.
    const TValidityCase& c = ValidityCases[GetParam()];
    SCOPED_TRACE(c.name);
    c.change(*this);
    EXPECT_EQ(helper->IsConfigValid(data.get(), c.version), c.valid);
}

// The upper bound of the range is excluded and comes from the table's size, so an entry added to
// the table is run without a change here.
INSTANTIATE_TEST_SUITE_P(Pieces, WizardValidityCases, ::testing::Range(size_t(0), std::size(ValidityCases)));

TEST_F(WizardConfigHelper, LeavingTheWizardModeDeletesTheDeskOnlyInDeskModes)
{
    // The modes are set directly, without a core or cables, because leaving the wizard mode
    // depends here only on the stored mode and the desk unit.
    struct Case
    {
        quint8 mode;
        bool deleted;
    } cases[] = {{1, true}, {2, true}, {4, true}, {5, true}, {3, false}, {6, false}, {7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // The traces pile up over the rows. Without clearing them, the delete message of mode 1
        // would still be found in mode 3, where none is expected.
        traces.clear();
        TIOUnit* desk = Unit(20, 92000);
        MakeHelper();
        // The data object is busy while it is set up by hand, so that no handler acts.
        data->SetBusy(true);
        Props()->SetPropUInt8(QStringLiteral("WizMode"), c.mode);
        data->SetBusy(false);
        ASSERT_EQ(data->GetWizardMode(), c.mode);
        // The desk is entered by hand, as no initialisation runs in this test to find it.
        data->m_deskUnit = desk;
        helper->LeaveWizardMode();
        EXPECT_EQ(device->GetUnit(20) == nullptr, c.deleted);
        EXPECT_EQ(helper->GetDeskUnit() == nullptr, c.deleted);
        EXPECT_TRUE(Traced(QStringLiteral("Wizard: Leave WizardMode!")));
        EXPECT_EQ(Traced(QStringLiteral("Wizard: Delete Desk Unit!")), c.deleted);
        // Removes the desk that modes 3, 6 and 7 leave in place, so that the next row can add unit
        // 20 anew.
        device->DeleteIOUnit(20);
    }
    // Without a desk unit nothing goes.
    Unit(20, 92000);
    // The new table has no desk unit, although unit 20 has the desk's type and mode 1 deletes
    // desks. The unit count must stay the same: only a desk entered in the table is deleted, not
    // one found by its type.
    MakeHelper();
    data->SetBusy(true);
    Props()->SetPropUInt8(QStringLiteral("WizMode"), 1);
    data->SetBusy(false);
    const size_t units = device->GetIOUnits().size();
    helper->LeaveWizardMode();
    EXPECT_EQ(device->GetIOUnits().size(), units);
}

// ---- the device's apply step -----------------------------------------------------------------

TEST_F(WizardConfigHelper, TheDeviceMakesItsWizardDataOnceAndClearsThePFLReset)
{
    TVirtualMixer* first = AddMixer(device, 0);
    TVirtualMixer* second = AddMixer(device, 1);
    ASSERT_TRUE(first && second);
    for (TVirtualMixer* mixer : {first, second})
        mixer->SetPropUInt8(QStringLiteral("PFL1Reset"), 1);
    // The data and its helper do not exist before the first refresh, so code that asks the device
    // for them must expect null.
    EXPECT_EQ(device->GetWizardData(), nullptr);
    EXPECT_EQ(device->GetWizardConfigHelper(), nullptr);
    device->RefreshWizardData();
    IWizardData* made = device->GetWizardData();
    ASSERT_NE(made, nullptr);
    ASSERT_NE(device->GetWizardConfigHelper(), nullptr);
    EXPECT_EQ(device->GetWizardsConfigHelper()->GetWizardData(), device->GetWizardDataObject());
    for (TVirtualMixer* mixer : {first, second})
        EXPECT_EQ(mixer->GetPropUInt8(QStringLiteral("PFL1Reset")), 0);
    device->RefreshWizardData2();
    // The second refresh keeps the object, so a pointer taken after the first one still holds.
    EXPECT_EQ(device->GetWizardData(), made);
}

TEST_F(WizardConfigHelper, TheDeviceAppliesTheStepsInTurnAndRestoresAfterAFailure)
{
    // Each device has a core of type 2962 with the slot module at port 17, whose mode is 3. A
    // stored mode of 3 agrees with it, 7 contradicts it, and 0 means no wizard mode.
    struct Case
    {
        const char* name;
        quint8 deviceMode;
        bool initialised;
    } cases[] = {
        {"a current device is initialised", 3, true},
        {"a device whose mode is not its core's is put back", 7, false},
        {"a device that is not in wizard mode is put back", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wizard data is made once per device, so each row gets a new project and device.
        // Otherwise the data of the previous row would be refreshed again and could hide a wrong
        // result.
        project = std::make_unique<TKRProject>(nullptr, 0, nullptr);
        device = AddDevice<TNetDevice>(9);
        MakeMode3Core();
        device->SetPropUInt8(QStringLiteral("WizMode"), c.deviceMode);
        device->SetPropUInt32(QStringLiteral("WizardsConfigVersion"), 23);
        traces.clear();
        device->RefreshWizardData();
        TWizardData* wizard = device->GetWizardDataObject();
        ASSERT_NE(wizard, nullptr);
        EXPECT_EQ(Traced(QStringLiteral("Wizard: InitWizardGlobalConfig.")), c.initialised);
        // The upgrade found the core; only a successful apply keeps it.
        EXPECT_EQ(wizard->m_core != nullptr, c.initialised);
        // After a failure the wizard data object still exists but is empty: mode 0 and no core.
        // Testing the object for null does not tell whether the apply succeeded.
        EXPECT_EQ(wizard->GetWizardMode(), c.initialised ? 3u : 0u);
    }
}

} // namespace
} // namespace krtest

// ---- a wizard device of the seed ----------------------------------------------------------------

namespace krtest {
namespace {

// Adds nothing to the seed fixture; it gives these tests a suite name of their own.
class WizardSeedApply : public WizardSeedTest
{
};

TEST_F(WizardSeedApply, TheApplyFindsEveryUnitOfASeedWizardDevice)
{
    // The returned record lists the units that were built, and the tables found by the apply are
    // compared with it below.
    TWizardDeviceUnits units = MakeWizardDevice(3);
    auto* device = dynamic_cast<TBaseDevice*>(units.device);
    ASSERT_NE(device, nullptr);
    IVirtualMixer* mixer = device->GetVirtualMixerByKey(0);
    ASSERT_NE(mixer, nullptr);
    // Set before the refresh, because the value is copied from the mixer to the wizard data during
    // the apply. The 12 read back further down comes from here.
    mixer->AsKRO()->AsPropertyManager()->SetPropUInt8(QStringLiteral("TalkAttenuation"), 12);
    device->RefreshWizardData();
    TWizardData* wizard = device->GetWizardDataObject();
    ASSERT_NE(wizard, nullptr);
    EXPECT_FALSE(wizard->IsBusy());
    EXPECT_EQ(wizard->GetWizardMode(), 3u);
    EXPECT_EQ(wizard->m_core, units.core);
    EXPECT_EQ(wizard->m_tftUnit, units.tft);
    // Turns the table's unit references into plain pointers, so that whole lists can be compared.
    // The comparison covers the order as well as the units.
    const auto plain = [](const std::vector<TIOUnitRef>& refs) { return std::vector<IIOUnit*>(refs.begin(), refs.end()); };
    EXPECT_EQ(plain(wizard->m_consoleUnits), std::vector<IIOUnit*>{units.console});
    EXPECT_EQ(plain(wizard->m_faderModules), units.faderModules);
    EXPECT_EQ(plain(wizard->m_multiIOBoxes), units.boxes);
    EXPECT_EQ(plain(wizard->m_powerModules), units.powerModules);
    EXPECT_EQ(wizard->m_usbModule, units.usb);
    // A current wizard device takes the talk settings of its mixer 0.
    EXPECT_EQ(wizard->AsPropertyManager()->GetPropUInt8(QStringLiteral("TalkAttenuation")), 12);
    EXPECT_EQ(device->GetPropUInt8(QStringLiteral("WizMode")), 3);
    // Before the frames were part of the structure, this is all a valid device needs.
    EXPECT_TRUE(device->GetWizardsConfigHelper()->IsConfigValid(wizard, 12897));
    // The project's global labels were laid out for the device.
    EXPECT_EQ(device->GetProject()->GetGlobalData()->GetGlobalLabels()->Size(), 18u);
}

} // namespace
} // namespace krtest
