// Process blocks and DSPs: the resource model, MFact and line padding, the
// trial insertions, the line moves and splits, the DSPs' shared module
// channels, and what they write into the device configuration.
#include "AudioIDFixture.h"
#include "AudioSideFixture.h"
#include "StreamForms.h"

#include "Audio.h"
#include "DSP.h"
#include "DSPFunctionsInfo.h"
#include "DSPModule.h"
#include "DSPProcessBlock.h"
#include "IFittingProcessor.h"
#include "IVirtualMixer.h"
#include "NetDevice.h"

#include "BlockFilterXML.h"
#include "QuorMemoryStream.h"
#include "StringIniFile.h"

#include <map>

namespace {

using namespace krtest;
using Dspfunctions_ns::TDSPFunctionsInfo;
using Dspfunctions_ns::TDSPModuleChannels;
using Dspfunctions_ns::TDSPResource;

// Has to equal the DSPMask of the sections below and of the shipped functions used here. The test
// fitting reports it as its plug-in mask, and a look-up under another mask would not find them.
constexpr quint32 Mask = 0x04;

// Functions of the older DSP family under the mask of the shipped text, so that one catalogue
// holds both. Written by hand for these tests.
const char* const ExtraSections = R"(
[TestSumBlock]
FunctionID=0x1014
Ticks=24
MemData=8
ChIn=2
ChOut=2
DSPMask=0x04
[TestSumLine]
FunctionID=0x1015
Ticks=18
MemData=12
ChIn=2
ChOut=2
Count=0
DSPMask=0x04
[TestOFBlock]
FunctionID=0x1005
Ticks=15
DSPMask=0x04
[TestOFLine]
FunctionID=0x1006
Ticks=2
ChIn=2
ChOut=1
Count=0
DSPMask=0x04
[TestSOFBlock]
FunctionID=0x1107
MemCode=9
DSPMask=0x04
[TestSOFLine]
FunctionID=0x1108
Ticks=7
ChIn=1
ChOut=1
DSPMask=0x04
[TestLargeSum]
FunctionID=0x1114
Ticks=24
DSPMask=0x04
[TestOldSum]
FunctionID=0x1103
Ticks=24
DSPMask=0x04
[TestRoot]
Label=Root
FunctionID=0x1011
Count=0
DSPMask=0x04
[TestCardPort]
Label=Card Port
FunctionID=0x1009
DSPMask=0x04
[TestStagebox]
Label=Stagebox
FunctionID=0x1109
DSPMask=0x04
[TestReserved]
FunctionID=0x2003
ChIn=1
ChOut=1
DSPMask=0x04
)";

// A DSP module of the test: its ID, two DSPs, its channels.
class TTestModule : public TDSPModule
{
public:
    quint32 GetModuleID() override { return id; }
    quint32 GetDSPModuleID() override { return id; }
    quint32 GetDSPCount() override { return 2; }
    TDSPModuleChannels GetDSPChannels() override { return channels; }
    // Gives each DSP of the module the same capacity. Setting a capacity also removes whatever is
    // placed on the DSP, so this belongs before any block is added.
    void FillDSPResource(IDSP* dsp) override { dsp->SetResources(capacity); }

    // A DSP finds its module by the upper byte of its own ID: 10 is 0x0A, the module of the DSPs
    // 0x0A00 and 0x0A01.
    quint32 id = 10;
    // 100 inputs and 50 outputs, shared by the DSPs of the module.
    TDSPModuleChannels channels{100, 50};
    TDSPResource capacity;
};

// The device's fitting as the blocks see it: the limits the test sets and the two lists.
class TTestFitting : public TKRObject, public IFittingProcessor
{
public:
    // Both lists get the fitting as parent. This is how a block, which is handed nothing but its
    // list, reaches the function types, minimum counts and dividers below.
    explicit TTestFitting(IBlockObject* parent) : TKRObject(parent, 16, false, 0)
    {
        dsps = std::make_unique<TKRObjectVec>(&TDSP::ClassID, this, 2, u"DSP", 0);
        unassigned = std::make_unique<TKRObjectVec>(&TDSPProcessBlock::ClassID, this, 0, u"UnassignedProc", 0);
    }
    // Releases the lists while the other members, which their blocks may still ask for, are alive.
    ~TTestFitting() override
    {
        unassigned.reset();
        dsps.reset();
    }
    qint16 DoIOObject(TBlockFilter*) override { return 0; }

    IKRObject* GetKRObject() override { return this; }
    // Gives null for an ID that is not in the list; a DSP of such a module then reports no
    // channels.
    TDSPModule* GetDSPModule(quint32 id) override
    {
        for (TDSPModule* module : modules)
            if (module->GetDSPModuleID() == id)
                return module;
        return nullptr;
    }
    bool UpdateFitting() override { return false; }
    bool IsFitted() override { return false; }
    quint32 GetDSPPluginMask() override { return Mask; }
    int CountFunctionUses(quint32) override { return 0; }
    int GetTotalCount() override { return 0; }
    int GetTotalMemory() override { return 0; }
    double GetDSPLoad() override { return 0.0; }
    // This and the following queries read plain fields each time, so a test can change a field
    // between two steps and the next query sees the new value.
    quint32 GetSumBlockType() override { return sumBlock; }
    quint32 GetSumLineType() override { return sumLine; }
    quint32 GetMaxSumLines() override { return maxSumLines; }
    quint32 GetOFBlockType() override { return ofBlock; }
    quint32 GetSOFBlockType() override { return sofBlock; }
    quint32 GetTalkbackBlockType() override { return talkbackBlock; }
    quint32 GetOFLineType() override { return ofLine; }
    quint32 GetMinOFCount() override { return minOF; }
    quint32 GetMinSOFCount() override { return 0; }
    quint32 GetSOFLineType() override { return sofLine; }
    quint32 GetSOFInputsDivider() override { return sofDivider; }
    quint32 GetSumInputsDivider() override { return sumDivider; }
    quint32 GetTalkbackLineType() override { return talkbackLine; }
    quint32 GetCFLineType() override { return cfLine; }
    IKRObjectVec* GetDSPs() override { return dsps.get(); }
    IKRObjectVec* GetUnassignedProcs() override { return unassigned.get(); }
    const std::vector<TDSPModule*>& GetDSPModules() override { return modules; }

    // The defaults name the types of the older family. minOF is the line count up to which an
    // output function block is padded, and sofDivider the step its count is rounded up to.
    // sumDivider is the step for sum lines, both for their MFact and for the number of lines moved
    // at once.
    quint32 sumBlock = 0x1014, sumLine = 0x1015, ofBlock = 0x1005, ofLine = 0x1006, sofBlock = 0x1107,
            sofLine = 0x1108, maxSumLines = 64, minOF = 6, sofDivider = 2, sumDivider = 2, talkbackBlock = 0x1016,
            talkbackLine = 0x1017, cfLine = 0x1010;
    // Points at modules the fixture holds as members; the fitting does not own them.
    std::vector<TDSPModule*> modules;
    std::unique_ptr<TKRObjectVec> dsps;
    std::unique_ptr<TKRObjectVec> unassigned;
};

// Takes the values in counter order: MemCode, MemData, MemPlugIn, Ticks, Count, CacheMissTicks,
// ChIn, ChOut. A shorter list leaves the rest at 0.
TDSPResource Resource(std::initializer_list<qint32> counters)
{
    TDSPResource r;
    int i = 0;
    for (qint32 value : counters)
        r.SetAt(i++, value);
    return r;
}

// Sets up a device with the test fitting and swaps the shared function catalogue for one that also
// holds the sections above. Blocks start in the unassigned list by way of Unassigned or SumBlock
// and move to a DSP by way of Place, the route the tests of DSPs and splits build on.
class DSPBlocks : public AudioIDTest
{
protected:
    void SetUp() override
    {
        AudioIDTest::SetUp();
        // The catalogue is shared by the whole process; the copy lets TearDown put the earlier
        // content back.
        saved = Dspfunctions_ns::GetDSPFunctionsInfo();
        // The line break keeps the first extra section off the last line of the shipped text. Both
        // parts are read in one go because a Read replaces what the catalogue held.
        const QByteArray text = TDSPFunctionsInfo::DefaultText() + "\n" + ExtraSections;
        Dspfunctions_ns::GetDSPFunctionsInfo().Read(TStringIniFile(text.constData(), int(text.size()), false));
        device = AddDevice<TNetDevice>(64);
        fitting = std::make_unique<TTestFitting>(device);
        fitting->modules = {&module, &other};
        // Set after the list was filled, which is fine since the list holds pointers. 11 is 0x0B,
        // the upper byte of DSP 0x0B00.
        other.id = 11;
    }
    void TearDown() override
    {
        // The device is the parent of the fitting, and the base class clears it away, so the
        // fitting has to go before that.
        fitting.reset();
        Dspfunctions_ns::GetDSPFunctionsInfo() = saved;
        AudioIDTest::TearDown();
    }

    TDSPProcessBlock* Unassigned(quint32 type, quint32 id = 1)
    {
        auto* block = new TDSPProcessBlock(fitting->unassigned.get());
        // The order matters: the block joins the list first and gets its type last. Setting the
        // type looks up the function and creates the sub-processes or filler lines at once, with
        // the limits the fitting holds at that moment. A test that changes a limit does so before
        // this call.
        fitting->unassigned->InsertElem(BO_END_POS, block, false);
        block->SetID(id, sidNormal);
        block->SetProcessTypeID(type);
        return block;
    }
    // A sum block of the mixer with lines 1 to n.
    TDSPProcessBlock* SumBlock(int lines, quint32 mfact)
    {
        // The ID is 3 whatever the line count; tests that need the ID of a real mixer set it
        // afterwards.
        TDSPProcessBlock* block = Unassigned(0x1014, 3);
        for (int i = 1; i <= lines; ++i)
            block->AddSubBlock(quint32(i), 0x1015, mfact, BO_END_POS, TDSPSubProcClass::Standard);
        // Goes through the rounding to the sum divider and reaches the lines as well, so the
        // resulting MFact can be larger than the argument.
        block->SetMFact(mfact);
        return block;
    }
    // The upper byte of the ID selects the module, the lower byte the DSP within it. An ID whose
    // module is not in the fitting is allowed.
    TDSP* AddDSP(quint32 id, const TDSPResource& capacity)
    {
        auto* dsp = new TDSP(fitting->dsps.get());
        fitting->dsps->InsertElem(BO_END_POS, dsp, false);
        dsp->SetID(id, sidNormal);
        dsp->SetResources(capacity);
        return dsp;
    }
    // Takes the block out of the unassigned list onto the DSP, as the fitting does.
    void Place(TDSP* dsp, TDSPProcessBlock* block)
    {
        // The block joins the DSP before its entry leaves the list. AddBlock does not touch that
        // entry, so the index can still be found on the next line.
        dsp->AddBlock(block);
        fitting->unassigned->RemoveAt(quint32(fitting->unassigned->GetIndexOf(block)));
    }
    // Gives the IDs in list order, since moving and splitting lines changes the order as well as
    // the count.
    static QStringList LineIDs(TDSPProcessBlock* block)
    {
        QStringList ids;
        for (int i = 0; i < block->GetSubProcessCount(); ++i)
            ids << QString::number(block->GetSubProcess(i)->GetID());
        return ids;
    }

    TDSPFunctionsInfo saved;
    TNetDevice* device = nullptr;
    TTestModule module;
    TTestModule other;
    std::unique_ptr<TTestFitting> fitting;
};

// ---- resource model ---------------------------------------------------------------------------

TEST_F(DSPBlocks, SumBlockResourcesFollowItsLinesAndMFact)
{
    TDSPProcessBlock* block = SumBlock(10, 4);
    ASSERT_EQ(block->GetSubProcessCount(), 10);
    EXPECT_EQ(block->GetMFact(), 4u);
    const TDSPResource total = block->GetTotalResources();
    // Ten lines of 18 ticks and two outputs each: S.Ticks 180, S.ChOut 20, h 10.
    EXPECT_EQ(total.Get(TDSPResource::Ticks), 24 + 10 * 22 + 180);
    // 8 for the block, 12 for each line, then two shares that grow with M: 8 + 120 + 40 + 20 =
    // 188.
    EXPECT_EQ(total.Get(TDSPResource::MemData), 8 + 10 * 12 + 4 * 10 + 5 * 4);
    // The lines' 20 outputs times M + 4, which makes 160; the section itself states no MemCode.
    EXPECT_EQ(total.Get(TDSPResource::MemCode), 20 * (4 + 4));
    // 8 + 20 + 4 = 32 inputs.
    EXPECT_EQ(total.Get(TDSPResource::ChIn), 2 * 4 + 2 * 10 + 4);
    EXPECT_EQ(total.Get(TDSPResource::ChOut), 2 * 10);
    // A line takes the inputs of its MFact.
    EXPECT_EQ(block->GetSubProcess(0)->GetTotalResources().Get(TDSPResource::ChIn), 8);
}

TEST_F(DSPBlocks, MemoryOfTheLargerControllersIsRoundedUpPastTheNextFour)
{
    // A super-output-function block without lines: MemData 2*0*M + 8 = 8, MemCode B = 9.
    TDSPProcessBlock* block = Unassigned(0x1107);
    ASSERT_EQ(block->GetSubProcessCount(), 0);
    const TDSPResource total = block->GetTotalResources();
    // A value that is a multiple of four already still moves on: 8 becomes 12, just as 9 does on
    // the next line.
    EXPECT_EQ(total.Get(TDSPResource::MemData), 12);
    EXPECT_EQ(total.Get(TDSPResource::MemCode), 12);
    // The section of this type states no Ticks, so the whole figure comes from the rule for the
    // type.
    EXPECT_EQ(total.Get(TDSPResource::Ticks), 15);
}

TEST_F(DSPBlocks, PerTypeRulesOfTheNewerFamily)
{
    // The 0x12xx types of the shipped catalogue, M 3, dividers 1.
    fitting->sumBlock = 0x1214;
    // The fitting's types move to the new family together with the blocks, so that a block and the
    // limits it asks for belong to the same family.
    fitting->sumLine = 0x1215;
    fitting->cfLine = 0x1210;
    fitting->sofBlock = 0x1207;
    fitting->sofLine = 0x1208;
    fitting->talkbackBlock = 0x1216;
    fitting->talkbackLine = 0x1217;
    // With the default divider 2 the MFact 3 would be rounded up to 4 and every expected value
    // below would shift.
    fitting->sumDivider = 1;
    fitting->sofDivider = 1;
    // The figures follow from M = 3. Sum line: 18 + (3 + 21) = 42 ticks and 2 * 3 inputs. Automix:
    // 36 + 12 + 3 = 51 ticks and 16 + 9 = 25 MemData. Sum block: 24 + 6 = 30 ticks and 2 * 3 = 6
    // MemCode. Super output block with two lines: 13 + 10 * 2 / 2 + 3 = 26 ticks.
    const struct
    {
        const char* name;
        quint32 type;
        quint32 multiChannels;
        quint32 fiveOneBuses;
        int sofLines;
        qint32 ticks, memCode, memData, chIn, chOut;
    } cases[] = {
        // 18 + (M + 21); inputs per M.
        {"sum line", 0x1215, 0, 0, 0, 42, 0, 12, 6, 2},
        // With multichannel faders and a stereo bus: 18 + 22 + M.
        {"sum line, multichannel", 0x1215, 2, 0, 0, 43, 0, 12, 6, 2},
        {"clean-feed line", 0x1210, 0, 0, 0, 42, 0, 12, 6, 2},
        {"talkback line", 0x1217, 0, 0, 0, 43, 0, 12, 6, 2},
        // (7 + M) / 2.
        {"SOF line", 0x1208, 0, 0, 0, 5, 0, 0, 3, 1},
        // 36 + 4M + cache misses 3; 16 + 3M; 2M.
        {"automix", 61, 0, 0, 0, 51, 6, 25, 0, 0},
        // No lines: 24 + 6 cache misses; MemCode = multichannel faders * 5.1 buses; inputs 2M + 4.
        {"sum block", 0x1214, 2, 3, 0, 30, 6, 26, 10, 0},
        // 13 + (M + 7) * n / 2 + 3; MemCode 1 * M * n; inputs n * M.
        {"SOF block", 0x1207, 0, 0, 0, 16, 0, 4, 0, 0},
        {"SOF block, two lines", 0x1207, 0, 0, 2, 26, 6, 4, 6, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDSPProcessBlock* block = Unassigned(c.type);
        for (int i = 1; i <= c.sofLines; ++i)
            block->AddSubBlock(quint32(i), 0x1208, 3, BO_END_POS, TDSPSubProcClass::Standard);
        block->SetMFact(3);
        // The arguments stand in the other order than the fields of the table: first the 5.1
        // buses, then the multichannel faders.
        block->SetBusFigures(c.fiveOneBuses, c.multiChannels);
        // Guards the table: a rounded MFact or added filler lines would make the figures below
        // meaningless.
        ASSERT_EQ(block->GetMFact(), 3u);
        ASSERT_EQ(block->GetSubProcessCount(), c.sofLines);
        const TDSPResource total = block->GetTotalResources();
        EXPECT_EQ(total.Get(TDSPResource::Ticks), c.ticks);
        EXPECT_EQ(total.Get(TDSPResource::MemCode), c.memCode);
        EXPECT_EQ(total.Get(TDSPResource::MemData), c.memData);
        EXPECT_EQ(total.Get(TDSPResource::ChIn), c.chIn);
        EXPECT_EQ(total.Get(TDSPResource::ChOut), c.chOut);
    }
}

TEST_F(DSPBlocks, ASurroundBusTriplesItsLinesOutputsAndNamesTheLine)
{
    auto* audio = dynamic_cast<TAudio*>(device->GetAudio());
    ASSERT_NE(audio, nullptr);
    TKRObjectVec* buses = audio->GetVector(TAudio::PgmBuses);
    // Makes bus 5 with format 1 and bus 6 with format 2. The second is the 5.1 bus, whose factor k
    // is 3.
    for (quint32 format : {1u, 2u}) {
        auto* bus = new TPropObject(buses, format + 4);
        buses->InsertElem(BO_END_POS, bus, false);
        bus->AddInt(QStringLiteral("BusFormat"), format);
        bus->SetLabel(QStringLiteral("Bus %1").arg(format + 4));
    }
    fitting->sumLine = 0x1215;
    fitting->sumDivider = 1;
    // M is 2, so the ticks are 18 + 23 = 41 for the plain bus, 18 + 3 * 23 = 87 for the 5.1 bus
    // and 18 + 3 * 27 = 99 with four multichannel faders. The 2 outputs become 6 by the same
    // factor.
    const struct
    {
        quint32 bus;
        quint32 multiChannels;
        qint32 ticks, chOut;
    } cases[] = {
        {5, 0, 18 + 1 * (2 + 21), 2},
        {6, 0, 18 + 3 * (2 + 21), 6},
        // With multichannel faders on a 5.1 bus: k * (M + multichannel + 21).
        {6, 4, 18 + 3 * (2 + 4 + 21), 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bus << " " << c.multiChannels);
        // The ID of a sum line is the ID of its bus; format and name are both found through it.
        TDSPProcessBlock* line = Unassigned(0x1215, c.bus);
        line->SetMFact(2);
        line->SetBusFigures(0, c.multiChannels);
        EXPECT_EQ(line->GetTotalResources().Get(TDSPResource::Ticks), c.ticks);
        EXPECT_EQ(line->GetTotalResources().Get(TDSPResource::ChOut), c.chOut);
        EXPECT_EQ(line->GetProcessName(), QStringLiteral("Bus %1").arg(c.bus));
    }
}

TEST_F(DSPBlocks, APlugInsMemoryCountsOncePerPluginSetWhereTheMaskAsksForIt)
{
    // The DSP family 0x04 has no bit 0: every instance counts its own plug-in memory.
    TDSPProcessBlock* chain = Unassigned(0x1201);
    // Function 23 takes 960002 of plug-in memory. Two instances give 1920004, and the fader
    // block's own sub-processes add none.
    chain->AddSubProcess(23, TDSPSubProcClass::Standard);
    chain->AddSubProcess(23, TDSPSubProcClass::Standard);
    EXPECT_EQ(chain->GetTotalResources().Get(TDSPResource::MemPlugIn), 2 * 960002);
}

// ---- MFact and lines --------------------------------------------------------------------------

TEST_F(DSPBlocks, MFactIsRoundedUpToTheLineDivider)
{
    // 5 goes up to the next multiple of 4, and 8 is one already and stays. 0 becomes one whole
    // step, so a set MFact is at least 1 even without a divider.
    const struct
    {
        quint32 divider;
        quint32 mfact;
        quint32 expected;
    } cases[] = {
        {4, 5, 8}, {4, 0, 4}, {4, 8, 8}, {2, 3, 4},
        // A divider the constants leave at 0 counts as 1.
        {0, 5, 5}, {0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.divider << " " << c.mfact);
        // Set before the line is made and its MFact is given, because the rounding happens inside
        // SetMFact.
        fitting->sumDivider = c.divider;
        TDSPProcessBlock* line = Unassigned(0x1015);
        line->SetMFact(c.mfact);
        EXPECT_EQ(line->GetMFact(), c.expected);
    }
    // A sum block hands its MFact to its lines first.
    fitting->sumDivider = 4;
    TDSPProcessBlock* block = SumBlock(4, 1);
    block->SetMFact(5);
    EXPECT_EQ(block->GetMFact(), 8u);
    // The last line was made with MFact 1; 8 shows that the rounded value reaches the lines, not
    // the 5 that was passed.
    EXPECT_EQ(block->GetSubProcess(3)->GetMFact(), 8u);
    // An output-function line keeps what it is given.
    TDSPProcessBlock* of = Unassigned(0x1006);
    of->SetMFact(5);
    EXPECT_EQ(of->GetMFact(), 5u);
}

TEST_F(DSPBlocks, OutputFunctionBlockIsPaddedAndRealLinesTakeThePlaceholders)
{
    TDSPProcessBlock* block = Unassigned(0x1005);
    // Setting the type has padded the block to minOF already; no line was added by hand.
    EXPECT_EQ(block->GetSubProcessCount(), 6);
    EXPECT_EQ(block->CountFill(), 6);
    EXPECT_EQ(block->GetSubProcess(0)->GetProcessName(), QStringLiteral("(Fill)"));

    // The real line takes the place of the first placeholder and is not appended: the count stays
    // 6 and the line stands at index 0.
    block->AddSubBlock(7, 0x1006, 2, BO_END_POS, TDSPSubProcClass::Standard);
    EXPECT_EQ(block->GetSubProcessCount(), 6);
    EXPECT_EQ(block->CountFill(), 5);
    EXPECT_EQ(block->GetSubProcess(0)->GetID(), 7u);
    EXPECT_EQ(block->GetSubProcess(0)->GetProcessName(), QStringLiteral("(unknown OF)"));
    // Six more lines make seven. Five of them use up the remaining placeholders; the last one goes
    // past the minimum, and one new placeholder brings the count to 8, the next multiple of 2.
    for (quint32 id = 8; id <= 13; ++id)
        block->AddSubBlock(id, 0x1006, 2, BO_END_POS, TDSPSubProcClass::Standard);
    // Seven real lines, padded to the divider 2.
    EXPECT_EQ(block->GetSubProcessCount(), 8);
    EXPECT_EQ(block->CountFill(), 1);
    // Placeholders belong to the class Standard too, so the class count alone does not tell the
    // real lines; CountFill is needed for that.
    EXPECT_EQ(block->CountOfClass(TDSPSubProcClass::Standard), 8);
}

TEST_F(DSPBlocks, PaddingWithoutConstantsEndsAtTheMinimum)
{
    // The constants of the divider missing: a step of 0 counts as 1, so the padding ends.
    fitting->sofDivider = 0;
    // 5 is chosen because it is odd: with the divider 2 the block would grow to 6.
    fitting->minOF = 5;
    TDSPProcessBlock* block = Unassigned(0x1005);
    EXPECT_EQ(block->GetSubProcessCount(), 5);
    fitting->minOF = 0;
    // A minimum of 0 leaves a new block without any line.
    EXPECT_EQ(Unassigned(0x1005, 2)->GetSubProcessCount(), 0);
}

TEST_F(DSPBlocks, AFailedLookUpKeepsTheTypeButDropsTheSubProcesses)
{
    TDSPProcessBlock* block = Unassigned(0x1201);
    ASSERT_EQ(block->GetSubProcessCount(), 2); // Vmux and Write
    // No section has this ID. The old type stays readable although its sub-processes are gone, so
    // a caller cannot tell the failure from the type alone.
    block->SetProcessTypeID(0x7777);
    EXPECT_EQ(block->GetProcessTypeID(), 0x1201u);
    EXPECT_EQ(block->GetSubProcessCount(), 0);
    // The same type again changes nothing; 0 empties the block.
    block->AddSubProcess(23, TDSPSubProcClass::Additional);
    block->SetProcessTypeID(0x1201);
    // The two sub-processes dropped before are not rebuilt, since the type did not change; the one
    // counted here is the delay just added.
    EXPECT_EQ(block->GetSubProcessCount(), 1);
    block->SetProcessTypeID(0);
    EXPECT_EQ(block->GetProcessTypeID(), 0u);
    EXPECT_EQ(block->GetSubProcessCount(), 0);
    EXPECT_EQ(block->GetTotalResources(), TDSPResource());
}

TEST_F(DSPBlocks, SubProcessClassesAreCountedByType)
{
    TDSPProcessBlock* chain = Unassigned(0x1201);
    chain->AddSubProcess(23, TDSPSubProcClass::Additional);
    EXPECT_EQ(chain->CountOfClass(TDSPSubProcClass::Any), 3);
    EXPECT_EQ(chain->CountOfClass(TDSPSubProcClass::Standard), 2);
    EXPECT_EQ(chain->CountOfClass(TDSPSubProcClass::Additional), 1);
    // The index counts within the class: the delay is sub-process 2 of the block but number 0 of
    // the additional ones. Past the end the result is null.
    EXPECT_EQ(chain->GetOfClass(0, TDSPSubProcClass::Additional)->GetProcessTypeID(), 23u);
    EXPECT_EQ(chain->GetOfClass(1, TDSPSubProcClass::Additional), nullptr);
    EXPECT_EQ(chain->GetSubProcess(0)->GetClassNames(), QStringLiteral("Standard"));
    EXPECT_EQ(chain->GetSubProcess(2)->GetClassNames(), QStringLiteral("Additional"));
    // The class is given when a block is added to another one; a block in the unassigned list has
    // none yet.
    EXPECT_EQ(chain->GetClassNames(), QStringLiteral("none"));
    std::vector<quint32> types;
    // Counts and lists the block itself first, then its sub-processes in order.
    EXPECT_EQ(chain->CollectTypes(types), 4);
    EXPECT_EQ(types, (std::vector<quint32>{0x1201, 0x2200, 0x2202, 23}));
}

// ---- trials, DSPs and modules -----------------------------------------------------------------

TEST_F(DSPBlocks, TrialsLeaveTheDSPAsItWas)
{
    // 200 ticks are enough for the fader block, and 1000000 of plug-in memory hold one function 23
    // with its 960002.
    TDSP* dsp = AddDSP(0x0A00, Resource({1000, 1000, 1000000, 200, 10, 0, 50, 50}));
    TDSPProcessBlock* small = Unassigned(0x1201, 0x0100);
    TDSPProcessBlock* large = SumBlock(10, 4);
    EXPECT_TRUE(dsp->CanAddBlock(small));
    // The block needs 424 ticks as worked out in the first resource test, against a capacity of
    // 200.
    EXPECT_FALSE(dsp->CanAddBlock(large)); // 424 ticks
    EXPECT_TRUE(dsp->CanAddFunction(23));
    EXPECT_FALSE(dsp->CanAddFunction(44)); // the profanity delay's memory
    // A trial that left its block or function behind would show here, and the next fit would be
    // judged against a fuller DSP.
    EXPECT_EQ(dsp->GetSubProcessCount(), 0);
    EXPECT_EQ(dsp->CountOfClass(TDSPSubProcClass::Any), 0);
    // The trial does not take the block out of its list either; moving it there for good is the
    // work of AddBlock.
    EXPECT_EQ(small->GetParent(), fitting->unassigned.get());
    // Works out what would be left without placing the block; the free resources on the next line
    // but one are still the full capacity.
    const TDSPResource after = dsp->GetFreeAfterAdding(small);
    EXPECT_EQ(after, dsp->GetCapacity() - small->GetTotalResources());
    EXPECT_EQ(dsp->GetFreeResources(), dsp->GetCapacity());
    // Without a block the answer is all zeros, not the free resources of the DSP.
    EXPECT_EQ(dsp->GetFreeAfterAdding(nullptr), TDSPResource());
    // A function that does not fit is not added.
    EXPECT_EQ(dsp->AddSubProcess(44, TDSPSubProcClass::Standard), nullptr);
    EXPECT_NE(dsp->AddSubProcess(23, TDSPSubProcClass::Standard), nullptr);
}

TEST_F(DSPBlocks, AddBlockDropsOnlyTheFirstReservedChannelsPlaceholder)
{
    TDSP* dsp = AddDSP(0x0A00, Resource({1000, 1000, 1000, 1000, 100, 0, 50, 50}));
    // Two placeholders for reserved channels, each with one input and one output. Two are needed
    // to see that a placed block frees one and not both.
    ASSERT_NE(dsp->AddSubProcess(0x2003, TDSPSubProcClass::Standard), nullptr);
    ASSERT_NE(dsp->AddSubProcess(0x2003, TDSPSubProcClass::Standard), nullptr);
    TDSPProcessBlock* block = Unassigned(0x1201, 0x0100);
    Place(dsp, block);
    EXPECT_EQ(dsp->CountOfType(0x2003), 1);
    ASSERT_EQ(dsp->GetSubProcessCount(), 2);
    // The remaining placeholder stands at index 0, so the block was appended behind it.
    EXPECT_EQ(dsp->GetSubProcess(1), block);
    EXPECT_EQ(block->GetParentBlock(), dsp);
    EXPECT_EQ(block->GetClassNames(), QStringLiteral("Standard"));
    EXPECT_EQ(fitting->unassigned->Size(), 0u);
    // The Vmux brings 23 ticks and 2 cache misses, the Write 7.
    EXPECT_EQ(dsp->GetTotalResources().Get(TDSPResource::Ticks), 23 + 2 + 7);
    // A new capacity removes everything placed.
    dsp->SetResources(Resource({1, 1, 1, 1, 1, 0, 1, 1}));
    EXPECT_EQ(dsp->GetSubProcessCount(), 0);
}

TEST_F(DSPBlocks, DSPsOfOneModuleShareItsChannels)
{
    // The first two belong to module 10, the third to module 11 with channels of its own.
    TDSP* first = AddDSP(0x0A00, Resource({1000, 1000, 1000, 1000, 100, 0, 50, 50}));
    TDSP* second = AddDSP(0x0A01, Resource({1000, 1000, 1000, 1000, 100, 0, 50, 50}));
    TDSP* elsewhere = AddDSP(0x0B00, Resource({1000, 1000, 1000, 1000, 100, 0, 50, 50}));
    EXPECT_EQ(first->GetModuleChannelCapacity(), TDSPModuleChannels(100, 50));
    TDSPProcessBlock* block = Unassigned(0x1005, 0x0200);
    // The six lines replace the six placeholders of the new block. No filler is left, and its need
    // is exactly 12 inputs and 6 outputs.
    for (quint32 id = 1; id <= 6; ++id)
        block->AddSubBlock(id, 0x1006, 2, BO_END_POS, TDSPSubProcClass::Standard);
    const TDSPResource need = block->GetTotalResources();
    ASSERT_EQ(need.Get(TDSPResource::ChIn), 12);
    ASSERT_EQ(need.Get(TDSPResource::ChOut), 6);
    Place(second, block);
    // The block sits on the second DSP, yet the first reports the same use: a fit has to look at
    // the channels of the whole module, not at those of one DSP.
    for (TDSP* dsp : {first, second}) {
        SCOPED_TRACE(dsp->GetID());
        EXPECT_EQ(dsp->GetModuleChannelsUsed(), TDSPModuleChannels(12, 6));
        EXPECT_EQ(dsp->GetModuleChannelsFree(), TDSPModuleChannels(88, 44));
    }
    EXPECT_EQ(elsewhere->GetModuleChannelsUsed(), TDSPModuleChannels());
    // The free figure: 1 + six resource terms, plus 1 + two channel terms.
    const TDSPResource free = first->GetFreeResources();
    // An empty DSP has six full ratios; the zero limit of the cache misses counts as 1 among them.
    // The channels the other DSP took lower the last two terms to 0.88 each.
    EXPECT_DOUBLE_EQ(first->GetFreeFigure(), free.RatioSum(first->GetCapacity()) + 1.0 + 88.0 / 100 + 44.0 / 50);
    // Nothing is used in this module, so all eight ratios are 1 and the figure is 10, the highest
    // for this formula.
    EXPECT_DOUBLE_EQ(elsewhere->GetFreeFigure(), 2.0 + 6.0 + 2.0);
    // A module the fitting does not know has no channels.
    TDSP* stray = AddDSP(0x0C00, Resource({1, 1, 1, 1, 1, 0, 1, 1}));
    EXPECT_EQ(stray->GetModuleChannelCapacity(), TDSPModuleChannels());
}

TEST_F(DSPBlocks, TheModuleFillsTheCapacityOfEachDSP)
{
    // Eight different values, so that two swapped counters would be noticed.
    module.capacity = Resource({1, 2, 3, 4, 5, 6, 7, 8});
    // Made by hand and not with AddDSP, which would set a capacity itself and hide whether the
    // module did.
    auto* dsp = new TDSP(fitting->dsps.get());
    fitting->dsps->InsertElem(BO_END_POS, dsp, false);
    dsp->SetID(0x0A01, sidNormal);
    module.FillDSPResource(dsp);
    EXPECT_TRUE(dsp->HasCapacity());
    EXPECT_EQ(dsp->GetCapacity(), module.capacity);
    // Found through the ID: 0x0A01 has the upper byte 10.
    EXPECT_EQ(dsp->GetModule(), &module);
    // The DSP's plug-in mask is the constant's (the default constants give 1), not the fitting's.
    EXPECT_EQ(dsp->GetPluginMask(), dsp->GetConst(QStringLiteral("RESOURCE.DSP_PLUGIN_MASK"), dsp, 0));
    EXPECT_NE(dsp->GetPluginMask(), Mask);
}

// ---- line moves and splits --------------------------------------------------------------------

TEST_F(DSPBlocks, SplitForDSPCarvesOutTheLinesThatFit)
{
    // Room for the block with four lines (M 2, h 4: 24 + 4*20 + 4*18 = 176 ticks) but not six (252).
    TDSP* dsp = AddDSP(0x0A00, Resource({1000, 1000, 1000, 180, 100, 0, 100, 100}));
    // The lines are tried in steps of the sum divider, here two at a time: after four lines the
    // part takes 176 of the 180 ticks, after six it would take 24 + 6 * 20 + 6 * 18 = 252.
    TDSPProcessBlock* block = SumBlock(10, 2);
    auto* part = dynamic_cast<TDSPProcessBlock*>(block->SplitForDSP(dsp));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(fitting->unassigned->Size(), 2u);
    // Both parts keep the ID of the mixer they sum for, so the ID alone does not tell them apart
    // in the unassigned list.
    EXPECT_EQ(part->GetID(), block->GetID());
    EXPECT_EQ(part->GetProcessTypeID(), 0x1014u);
    EXPECT_EQ(LineIDs(part), QStringList({"1", "2", "3", "4"}));
    // Lines 5 and 6 were tried and went back to the end.
    EXPECT_EQ(LineIDs(block), QStringList({"7", "8", "9", "10", "6", "5"}));
    EXPECT_TRUE(dsp->CanAddBlock(part));
}

TEST_F(DSPBlocks, AFailedSplitKeepsEveryLine)
{
    // Three ways to fail: the moving in pairs, the moving in single lines down to the last one,
    // and a block too small to give anything away.
    const struct
    {
        const char* name;
        quint32 divider;
        int lines;
    } cases[] = {
        {"divider 2", 2, 10},
        // A missing divider moves single lines; the last one comes back too.
        {"no divider", 0, 5},
        {"one line", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fitting->sumDivider = c.divider;
        // A DSP with no room at all, so that every trial fails. The line count in the ID keeps the
        // DSPs of the three rounds apart.
        TDSP* dsp = AddDSP(0x0A00 + quint32(c.lines), Resource({0, 0, 0, 0, 0, 0, 0, 0}));
        TDSPProcessBlock* block = SumBlock(c.lines, 2);
        const QStringList before = LineIDs(block);
        const TDSPResource total = block->GetTotalResources();
        EXPECT_EQ(block->SplitForDSP(dsp), nullptr);
        // The part made for the trial must not stay behind in the list.
        EXPECT_EQ(fitting->unassigned->Size(), 1u);
        QStringList after = LineIDs(block);
        // Sorted before comparing: a failed split may change the order of the lines, as long as
        // none is lost or doubled.
        after.sort();
        QStringList sorted = before;
        sorted.sort();
        EXPECT_EQ(after, sorted);
        // Equal totals show that the lines came back with the same MFact, which the IDs alone
        // would not tell.
        EXPECT_EQ(block->GetTotalResources(), total);
        // Empties the list so that the next round can count on one block again.
        fitting->unassigned->Clear();
    }
}

TEST_F(DSPBlocks, OnlyTheSplittableTypesAreSplit)
{
    // Has ample room, so a refusal can be put down to the type of the block and not to its size.
    TDSP* dsp = AddDSP(0x0A00, Resource({1000, 1000, 1000, 1000, 100, 0, 100, 100}));
    for (quint32 type : {0x1114u, 0x1103u, 0x1201u}) {
        SCOPED_TRACE(type);
        TDSPProcessBlock* block = Unassigned(type, 5);
        for (quint32 id = 1; id <= 8; ++id)
            block->AddSubBlock(id, 0x1015, 2, BO_END_POS, TDSPSubProcClass::Standard);
        // Taken inside the loop after the block is made, because the blocks of earlier rounds are
        // still in the list.
        const quint32 size = fitting->unassigned->Size();
        const int subs = block->GetSubProcessCount();
        EXPECT_EQ(block->SplitForDSP(dsp), nullptr);
        EXPECT_EQ(block->SplitByDemand(TDSPResource::Ticks, 2, 1), nullptr);
        EXPECT_EQ(fitting->unassigned->Size(), size);
        EXPECT_EQ(block->GetSubProcessCount(), subs);
    }
    // A sum block can be split, but without a DSP there is nothing to fit it to.
    EXPECT_EQ(SumBlock(4, 2)->SplitForDSP(nullptr), nullptr);
}

TEST_F(DSPBlocks, SplitByDemandMovesLinesUntilThePartExceedsItsShare)
{
    // Eight lines with M 2 take 24 + 160 + 144 = 328 ticks, half of which is 164. A part with two
    // lines takes 100 and one with four takes 176, so the moving ends at four.
    TDSPProcessBlock* block = SumBlock(8, 2);
    const qint32 total = block->GetTotalResources().Get(TDSPResource::Ticks);
    auto* part = dynamic_cast<TDSPProcessBlock*>(block->SplitByDemand(TDSPResource::Ticks, 2, 1));
    ASSERT_NE(part, nullptr);
    EXPECT_GT(part->GetTotalResources().Get(TDSPResource::Ticks), total / 2);
    // The lines are shared out between the two blocks, none lost and none in both.
    EXPECT_EQ(block->GetSubProcessCount() + part->GetSubProcessCount(), 8);
    // Zero parts count as one: the part must take more than the whole, which fails.
    TDSPProcessBlock* again = SumBlock(4, 2);
    // The lines moved on trial are back afterwards; no part of a block can exceed the whole.
    EXPECT_EQ(again->SplitByDemand(TDSPResource::Ticks, 0, 0), nullptr);
    EXPECT_EQ(again->GetSubProcessCount(), 4);
}

TEST_F(DSPBlocks, MoveLinesNeedsTwoStepsAndSkipsPlaceholders)
{
    TDSPProcessBlock* from = SumBlock(4, 2);
    TDSPProcessBlock* to = Unassigned(0x1014, 4);
    // One step is two lines. They leave from the end one after the other, so 4 arrives before 3.
    EXPECT_TRUE(TDSPProcessBlock::MoveLines(from, to, true));
    EXPECT_EQ(LineIDs(to), QStringList({"4", "3"}));
    EXPECT_EQ(LineIDs(from), QStringList({"1", "2"}));
    // Fewer than two steps left: nothing moves.
    EXPECT_FALSE(TDSPProcessBlock::MoveLines(from, to, false));
    EXPECT_EQ(from->GetSubProcessCount(), 2);
}

// ---- similarity and texts ---------------------------------------------------------------------

TEST_F(DSPBlocks, SimilarityRewardsMatchingPlugInsInOrder)
{
    // The plug-in memory of 9000000 leaves room for the delay's 960002; a block that did not fit
    // would spoil the figures below.
    TDSP* dsp = AddDSP(0x0A00, Resource({9000, 9000, 9000000, 9000, 100, 0, 100, 100}));
    Place(dsp, Unassigned(0x1201, 0x0100));
    TDSPProcessBlock* chain = Unassigned(0x1201, 0x0101);
    chain->AddSubProcess(23, TDSPSubProcClass::Additional);
    Place(dsp, chain);
    TDSPProcessBlock* candidate = Unassigned(0x1201, 0x0200);
    // Against the plain fader block: 2 of 2 match, (2 + 1) / (2 + 1); against the one with the delay
    // the first two of the candidate's two match as well.
    EXPECT_DOUBLE_EQ(dsp->GetSimilarity(candidate), 1.0 + 1.0);
    candidate->SetProcessTypeID(0x1219); // Vmux x3, Write x3: another type, no term
    // A block of another type adds nothing, however many of its plug-ins are the same.
    EXPECT_DOUBLE_EQ(dsp->GetSimilarity(candidate), 0.0);
    TDSPProcessBlock* other = Unassigned(0x1201, 0x0300);
    other->GetSubProcess(0)->SetProcessTypeID(0x2202); // Write, Write
    // Write, Write against Vmux, Write matches in the second place alone: (1 + 1) / (2 + 1), once
    // for each of the two blocks.
    EXPECT_DOUBLE_EQ(dsp->GetSimilarity(other), 2.0 / 3.0 + 2.0 / 3.0);
}

TEST_F(DSPBlocks, ProcessNamesNameTheirSources)
{
    // The two bytes of the ID are read by type. For faders the upper byte is the number and the
    // lower the layer from 0: 0x0302 is fader 03, layer C. For cards the upper byte is the card
    // and the lower the port from 0: 0x0201 is card 2, port 2. 0xFFFF marks a filler line. Most
    // sources do not exist in this project, hence the "(unknown ...)" texts.
    const struct
    {
        quint32 type;
        quint32 id;
        const char* name;
    } cases[] = {
        {0x1201, 0x0302, "Fader03 Layer C"},
        {0x1219, 0x0100, "MultiCh 01 Layer A"},
        {0x1009, 0x0201, "Card 2 Port 2"},
        {0x1109, 0x0201, "Card 2 Port 2 Stagebox"},
        {0x1214, 3, "(unknown mixer Sum Block)"},
        {0x1200, 1, "(unknown FP)"},
        {0x1202, 1, "(unknown LV)"},
        {0x1215, 1, "(unknown Bus)"},
        {0x1210, 1, "(unknown CF)"},
        {0x1208, 1, "(unknown SOF)"},
        {0x1208, 0xFFFF, "(Fill)"},
        {0x1217, 1, "(unknown talkback member)"},
        {0x1220, 1, "(unknown DMX)"},
        {0x1209, 1, "MADI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Unassigned(c.type, c.id)->GetProcessName(), QString::fromLatin1(c.name));
    }
}

TEST_F(DSPBlocks, ASumBlockIsNamedAfterItsMixer)
{
    IVirtualMixer* mixer = device->AddVirtualMixer();
    ASSERT_NE(mixer, nullptr);
    auto* kro = dynamic_cast<TKRObject*>(mixer->AsKRO());
    ASSERT_NE(kro, nullptr);
    ASSERT_TRUE(kro->SetLabel(QStringLiteral("Studio")));
    // The mixer picks its own ID, so the block has to take it over; the 3 that SumBlock sets would
    // be a matter of luck.
    const quint32 id = kro->GetID();
    TDSPProcessBlock* block = SumBlock(4, 2);
    block->SetID(id, sidNormal);
    EXPECT_EQ(block->GetProcessName(), QStringLiteral("Studio SumBlock 4 Lines"));
    // The mixer is the low byte of the ID.
    block->SetID(0x0100 | id, sidNormal);
    EXPECT_EQ(block->GetProcessName(), QStringLiteral("Studio SumBlock 4 Lines"));
    // No mixer has this ID, and the name falls back to the fixed text, without the line count.
    block->SetID(id + 1, sidNormal);
    EXPECT_EQ(block->GetProcessName(), QStringLiteral("(unknown mixer Sum Block)"));
}

TEST_F(DSPBlocks, DumpTreeIndentsSubProcesses)
{
    TDSPProcessBlock* block = Unassigned(0x1201, 5);
    QStringList lines;
    block->DumpTree(lines, 2);
    // One line for the block, one for each of its two sub-processes and an empty one that closes
    // the dump.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("  Type: Fader Processing, ID: 5, Subs: 2, Res:#"))) << qPrintable(lines[0]);
    // Sub-processes stand four columns further in than their block: 2 + 4 = 6 blanks. Short names
    // are filled up with blanks so that the IDs line up.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("      Type: Vmux      , ID: 0, Subs: 0, Res:"))) << qPrintable(lines[1]);
    EXPECT_EQ(lines[3], QString());
}

// ---- stream -----------------------------------------------------------------------------------

QString WriteXML(TBlockObject* object, quint32 flags = bffNoStreamHeader)
{
    TQuorMemoryStream stream(1 << 16);
    TXMLFilter writer(&stream, flags, nullptr);
    EXPECT_LT(writer.Write(u"DSP", object), iosError);
    const QByteArray bytes = stream.ToByteArray();
    // The filter writes UTF-16, two bytes for each character, so the length is half the byte
    // count.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

TEST_F(DSPBlocks, DSPsAndTheirBlocksAreWrittenButNotRead)
{
    TDSP* dsp = AddDSP(0x0A00, Resource({9000, 9000, 9000000, 9000, 100, 0, 100, 100}));
    Place(dsp, SumBlock(4, 2));
    Place(dsp, Unassigned(0x1201, 0x0100));
    // The DSP writes sums over its blocks: 16 + 2 = 18 inputs is 0x0012, 8 + 2 = 10 outputs is
    // 0x000a.
    const QString xml = WriteXML(dsp);
    // The sum block takes 16 inputs and 8 outputs, the fader block 2 and 2.
    for (const char* text : {"<ChannelsIn>0x0012</ChannelsIn>", "<ChannelsOut>0x000a</ChannelsOut>", "<SubProcs>",
                             "<ProcessTypeID>0x00001014</ProcessTypeID>", "<MFact>0x00000002</MFact>",
                             "<Size>0x00000004</Size>", "<FirstBusIndex>0x0001</FirstBusIndex>",
                             "<MultiChCount>0x0000</MultiChCount>", "<ProcessTypeID>0x00001201</ProcessTypeID>"})
        EXPECT_TRUE(xml.contains(QString::fromLatin1(text))) << text;
    // The DSP writes no type of its own, and the blocks on it write no lines.
    EXPECT_EQ(xml.count(QStringLiteral("<ProcessTypeID>")), 2) << qPrintable(xml);
    // Just the sum block writes an MFact; the fader block and the DSP have none in the stream.
    EXPECT_EQ(xml.count(QStringLiteral("<MFact>")), 1) << qPrintable(xml);
    // With values only, the list of blocks is left out as a whole.
    EXPECT_FALSE(WriteXML(dsp, bffNoStreamHeader | bffValuesOnly).contains(QStringLiteral("SubProcs")));

    for (const TStreamForm& form : StreamForms) {
        SCOPED_TRACE(form.form);
        // Gets a capacity unlike the source's, so that a value taken from the stream would be seen
        // below.
        TDSP* copy = AddDSP(0x0A01, Resource({1, 1, 1, 1, 1, 0, 1, 1}));
        WriteAndReadBack(form, dsp, copy);
        // What is placed on a DSP is the result of the fitting; reading a stream does not bring it
        // back, nor does it change the capacity.
        EXPECT_EQ(copy->GetSubProcessCount(), 0);
        EXPECT_EQ(copy->GetCapacity(), Resource({1, 1, 1, 1, 1, 0, 1, 1}));
        EXPECT_EQ(dsp->GetSubProcessCount(), 2);
    }
}

TEST_F(DSPBlocks, TheClassFactoryMakesBlocksAndDSPsByTheirIDs)
{
    TQuorClassInfo* info = nullptr;
    // The object gets the list as parent but is not put into it, so the test has to own and
    // release it.
    std::unique_ptr<IQuorClass> dsp(GetQuorClassBroker()->CreateObject(&TDSP::ClassID, fitting->dsps.get(), info));
    ASSERT_NE(dynamic_cast<TDSP*>(dsp.get()), nullptr);
    EXPECT_EQ(*dsp->GetClassInfo()->GetClassID(), TDSP::ClassID);
    std::unique_ptr<IQuorClass> block(
        GetQuorClassBroker()->CreateObject(&TDSPProcessBlock::ClassID, fitting->unassigned.get(), info));
    auto* made = dynamic_cast<TDSPProcessBlock*>(block.get());
    ASSERT_NE(made, nullptr);
    // The factory must keep the two classes apart, as the lists are made with the class ID of
    // their elements.
    EXPECT_EQ(dynamic_cast<TDSP*>(block.get()), nullptr);
    EXPECT_EQ(made->GetProcessTypeID(), 0u);
    // A block fresh from the factory has MFact 0, a value SetMFact does not leave on a sum line,
    // where even 0 is raised to one step.
    EXPECT_EQ(made->GetMFact(), 0u);
}

} // namespace
