// The DSP function catalogue: the shipped text, the INI rules of its reader
// (parameter words per instance, default processings by earlier names, later
// sections replacing earlier ones) and the resource counters' arithmetic.
#include "DSPFunctionsInfo.h"
#include "KRProjectManager.h"
#include "StringIniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Dspfunctions_ns;

namespace {

// Reads into a catalogue of its own and not into the shared one behind GetDSPFunctionsInfo, so
// tests using it cannot disturb each other. The length comes from qstrlen, so the text ends at its
// first zero byte.
TDSPFunctionsInfo ReadText(const char* text)
{
    TDSPFunctionsInfo catalogue;
    catalogue.Read(TStringIniFile(text, int(qstrlen(text)), false));
    return catalogue;
}

TDSPFunctionsInfo Shipped()
{
    TDSPFunctionsInfo catalogue;
    // The text needs a name of its own: the INI reader is given a bare pointer into it, which must
    // stay valid until Read returns.
    const QByteArray text = TDSPFunctionsInfo::DefaultText();
    catalogue.Read(TStringIniFile(text.constData(), int(text.size()), false));
    return catalogue;
}

} // namespace

TEST(DSPFunctionsInfo, TheShippedTextHoldsTheFunctionsOfTheCatalogue)
{
    const TDSPFunctionsInfo catalogue = Shipped();
    EXPECT_EQ(catalogue.Count(), 51); // the commented-out section is not read

    // Each row is looked up by its function ID under mask 0x04. The rows cover both ID ranges,
    // counters that are 0, a Count of 0 and an icon of -1.
    const struct
    {
        const char* name;
        quint32 id;
        quint32 plugIn;
        quint32 group;
        const char* label;
        qint32 memData;
        qint32 ticks;
        qint32 cacheMiss;
        qint32 count;
        quint32 maxPerProc;
        quint32 maxPerDSP;
        quint32 maxPerDevice;
        qint32 icon;
    } rows[] = {
        {"VmuxNet", 0x2200, 49, 0x01, "Vmux", 26, 23, 2, 1, 1, 64, 0, 0},
        {"LVNet", 41, 41, 0x01, "Level Detect", 14, 20, 0, 1, 99, 0, 0, -1},
        {"ExpNet", 16, 14, 0x0A, "Expander", 32, 37, 0, 1, 1, 0, 0, 4},
        {"Filter90Net", 40, 40, 0x06, "90\u00b0 Filter", 8, 18, 0, 1, 1, 0, 0, 7},
        {"Delay10sNet", 23, 23, 0x0E, "Delay 10s", 16, 28, 0, 1, 1, 48, 192, 16},
        {"DownmixProcNet", 0x1220, 0, 0x10, "5.1 Downmix", 0, 0, 0, 0, 0, 0, 0, 0},
        {"LoudnessNet", 0x1218, 0, 0x10, "EBUMeter", 0, 0, 0, 0, 1, 5, 10, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const TDSPFunction* f = catalogue.GetFunctionPtr(r.id, 0x04);
        // Ends the test at the first missing function, because the lines below go through the
        // pointer.
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Name, QString::fromLatin1(r.name));
        // The plug-in ID is a value of its own: ExpNet is function 16 with plug-in 14, and VmuxNet
        // is 0x2200 with plug-in 49.
        EXPECT_EQ(f->PlugInID, r.plugIn);
        EXPECT_EQ(f->GroupID, r.group);
        // The degree sign in "90° Filter" takes two bytes in UTF-8; read as Latin-1 it would
        // become two characters and the comparison would fail. The names are plain ASCII, so
        // Latin-1 is enough for them.
        EXPECT_EQ(f->Label, QString::fromUtf8(r.label));
        EXPECT_EQ(f->Resource.Get(TDSPResource::MemData), r.memData);
        EXPECT_EQ(f->Resource.Get(TDSPResource::Ticks), r.ticks);
        EXPECT_EQ(f->Resource.Get(TDSPResource::CacheMissTicks), r.cacheMiss);
        EXPECT_EQ(f->Resource.Get(TDSPResource::Count), r.count);
        EXPECT_EQ(f->MaxPerProc, r.maxPerProc);
        EXPECT_EQ(f->MaxPerDSP, r.maxPerDSP);
        EXPECT_EQ(f->MaxPerDevice, r.maxPerDevice);
        EXPECT_EQ(f->Icon, r.icon);
    }
    EXPECT_EQ(catalogue.GetFunctionPtr(0x1209, 0x04)->Resource.Get(TDSPResource::ChIn), 64);
    EXPECT_EQ(catalogue.GetFunctionPtr(23, 0x04)->Resource.Get(TDSPResource::MemPlugIn), 960002);
    EXPECT_EQ(catalogue.GetFunctionPtr(52, 0x04)->PluginGroup, "EBUMeters");

    // The EQ's word 0 per instance; the MultiCh fader processing's six default processings.
    const TDSPFunction* eq = catalogue.GetFunctionPtr(10, 0x04);
    ASSERT_NE(eq, nullptr);
    // The first index is the instance, the second the word. Four instances have a word 0 of their
    // own; the fifth has none and reads 0.
    EXPECT_EQ(eq->ParamWordTable[0][0], 0x100500FAu);
    EXPECT_EQ(eq->ParamWordTable[1][0], 0x100501F4u);
    EXPECT_EQ(eq->ParamWordTable[2][0], 0x100503E8u);
    EXPECT_EQ(eq->ParamWordTable[3][0], 0x100509C4u);
    EXPECT_EQ(eq->ParamWordTable[4][0], 0u);
    const TDSPFunction* mc = catalogue.GetFunctionPtr(0x1219, 0x04);
    ASSERT_NE(mc, nullptr);
    ASSERT_EQ(mc->DefaultProcCount, 6u);
    // Three times the function 0x2200, then three times 0x2202: the order of the default
    // processings is kept and repeats are not merged.
    const quint32 expected[] = {0x2200, 0x2200, 0x2200, 0x2202, 0x2202, 0x2202};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(mc->DefaultProcs[size_t(i)], expected[i]) << i;
    // A key without number, naming a later section, adds nothing.
    EXPECT_EQ(catalogue.GetFunctionPtr(0x1214, 0x04)->DefaultProcCount, 0u);

    EXPECT_EQ(catalogue.GetFunctionLabel(12), "Limiter");
    EXPECT_EQ(catalogue.GetFunctionLabel(0x1211), "(unknown)"); // the root's mask 0x0F is not tried
    // The name is compared without regard to case, the mask by its bits: EQNet stands under 0x04,
    // which shares no bit with 0x01, so the next line gets 0 for "not found". The root's 0x0F does
    // share bits with 0x03 and is found.
    EXPECT_EQ(catalogue.FindFunctionID(QStringLiteral("eqnet"), 0x04), 10u);
    EXPECT_EQ(catalogue.FindFunctionID(QStringLiteral("EQNet"), 0x01), 0u);
    EXPECT_EQ(catalogue.FindFunctionID(QStringLiteral("ProcRootNet"), 0x03), 0x1211u);
}

TEST(DSPFunctionsInfo, TheReaderFollowsTheINIRules)
{
    // The blanks around the first FunctionID are deliberate, and so are the mixed number forms:
    // the reader has to trim values and take decimal as well as 0x numbers. The sections name no
    // DSPMask, which is why the look-ups below use mask 0.
    const TDSPFunctionsInfo catalogue = ReadText("[Four]\r\n"
                                                 "FunctionID =   0x0101 \r\n"
                                                 "MaxPerProc = 4\r\n"
                                                 "ParamWords = 2\r\n"
                                                 "ParamWord0 = 7\r\n"
                                                 "ParamWord0ID1 = 0x100501F4\r\n"
                                                 "HeapJ = 11\r\n"
                                                 "MemCode = 3\r\n"
                                                 "SDRAM = zz\r\n"
                                                 "\r\n"
                                                 "[One]\r\n"
                                                 "FunctionID = 0x0102\r\n"
                                                 "MaxPerProc = 1\r\n"
                                                 "ParamWords = 1\r\n"
                                                 "ParamWord0ID1 = 0x100501F4\r\n"
                                                 "\r\n"
                                                 "; [Hidden]\r\n"
                                                 "; FunctionID = 0x0105\r\n"
                                                 "[NoWords]\r\n"
                                                 "FunctionID = 0x0103\r\n"
                                                 "MaxPerProc = 0\r\n"
                                                 "ParamWords = 1\r\n"
                                                 "ParamWord0 = 9\r\n"
                                                 "Label = First\r\n"
                                                 "DefaultProc0 = four\r\n"
                                                 "DefaultProc1 = Missing\r\n"
                                                 "DefaultProc3 = ONE\r\n"
                                                 "\r\n"
                                                 "[Again]\r\n"
                                                 "FunctionID = 0x0103\r\n"
                                                 "Label = Second\r\n");
    // Four sections are read, but NoWords and Again share the ID 0x0103 and leave one entry; the
    // commented-out section adds none.
    EXPECT_EQ(catalogue.Count(), 3);
    const TDSPFunction* four = catalogue.GetFunctionPtr(0x101, 0);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->ParamWordTable[0][0], 7u);
    EXPECT_EQ(four->ParamWordTable[1][0], 0x100501F4u);
    // MaxPerProc is 4, so instance 2 exists, yet it has no key of its own. The plain ParamWord0
    // value 7 belongs to instance 0 and does not spread to the others.
    EXPECT_EQ(four->ParamWordTable[2][0], 0u);
    EXPECT_EQ(four->ParamWordTable[0][1], 0u); // no key names word 1
    EXPECT_EQ(four->Resource.Get(TDSPResource::MemCode), 11); // HeapJ replaces MemCode
    // The key SDRAM feeds the MemPlugIn counter.
    EXPECT_EQ(four->Resource.Get(TDSPResource::MemPlugIn), 0); // not a number: the default
    // Without a Count key a function counts as 1, and without a Label key it is called
    // "(unknown)".
    EXPECT_EQ(four->Resource.Get(TDSPResource::Count), 1);
    EXPECT_EQ(four->Label, "(unknown)");
    // An instance key past MaxPerProc is not read.
    EXPECT_EQ(catalogue.GetFunctionPtr(0x102, 0)->ParamWordTable[1][0], 0u);
    // The later section of the same key replaces the earlier one whole.
    const TDSPFunction* again = catalogue.GetFunctionPtr(0x103, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Name, "Again");
    EXPECT_EQ(again->Label, "Second");
    // NoWords had ParamWords = 1. The 0 here shows that nothing of the earlier section is merged
    // into the later one, not even keys the later one leaves out.
    EXPECT_EQ(again->ParamWords, 0u);
    EXPECT_EQ(again->DefaultProcCount, 0u);

    // The replaced section had found its default processings among the earlier names.
    const TDSPFunctionsInfo first = ReadText("[Four]\r\nFunctionID = 0x0101\r\n\r\n"
                                             "[One]\r\nFunctionID = 0x0102\r\n\r\n"
                                             "[NoWords]\r\nFunctionID = 0x0103\r\nMaxPerProc = 0\r\nParamWords = 1\r\n"
                                             "ParamWord0 = 9\r\nDefaultProc0 = four\r\nDefaultProc1 = Missing\r\n"
                                             "DefaultProc3 = ONE\r\n");
    const TDSPFunction* noWords = first.GetFunctionPtr(0x103, 0);
    ASSERT_NE(noWords, nullptr);
    EXPECT_EQ(noWords->ParamWordTable[0][0], 0u); // nothing is read with MaxPerProc 0
    // Of three keys two name a known section. "Missing" is dropped and the absent DefaultProc2
    // does not end the search, so DefaultProc3 is found and moves up to place 1. The names match
    // without regard to case: "four" finds [Four].
    ASSERT_EQ(noWords->DefaultProcCount, 2u);
    EXPECT_EQ(noWords->DefaultProcs[0], 0x101u);
    EXPECT_EQ(noWords->DefaultProcs[1], 0x102u);
}

// A parameter word written but not a number takes its default from the plug-in
// parameter table; a word no key names stays 0 whatever the table says.
TEST(DSPFunctionsInfo, AWordThatIsNoNumberTakesThePlugInTablesDefault)
{
    // Three cases: a function with a bad word for instance 0 and a good one for instance 1, one
    // with a bad word in the middle of four, and one whose ID has no parameter description.
    const TDSPFunctionsInfo catalogue = ReadText("[Gate]\r\n"
                                                 "FunctionID = 13\r\n"
                                                 "MaxPerProc = 2\r\n"
                                                 "ParamWords = 1\r\n"
                                                 "ParamWord0 = none\r\n"
                                                 "ParamWord0ID1 = 0x0000FFEC\r\n"
                                                 "\r\n"
                                                 "[Steel]\r\n"
                                                 "FunctionID = 35\r\n"
                                                 "MaxPerProc = 1\r\n"
                                                 "ParamWords = 4\r\n"
                                                 "ParamWord2 = x\r\n"
                                                 "\r\n"
                                                 "[Unknown]\r\n"
                                                 "FunctionID = 0x0150\r\n"
                                                 "MaxPerProc = 1\r\n"
                                                 "ParamWords = 1\r\n"
                                                 "ParamWord0 = x\r\n");
    const TDSPFunction* gate = catalogue.GetFunctionPtr(13, 0);
    ASSERT_NE(gate, nullptr);
    // The low byte 0xF6 is -10 as a signed byte.
    EXPECT_EQ(gate->ParamWordTable[0][0], 0x000000F6u); // the noise gate's Threshold -10
    // A word that is a number is taken as written; the table is not asked.
    EXPECT_EQ(gate->ParamWordTable[1][0], 0x0000FFECu);
    const TDSPFunction* steel = catalogue.GetFunctionPtr(35, 0);
    ASSERT_NE(steel, nullptr);
    EXPECT_EQ(steel->ParamWordTable[0][2], 0x02000000u); // word 2 carries Channel 2
    EXPECT_EQ(steel->ParamWordTable[0][3], 0u);          // no key: 0, not the table's 0x03000000
    EXPECT_EQ(catalogue.GetFunctionPtr(0x150, 0)->ParamWordTable[0][0], 0u); // no description
}

TEST(DSPFunctionsInfo, LookUpsOfAbsentFunctionsChangeNothing)
{
    const TDSPFunctionsInfo catalogue = Shipped();
    TDSPFunction record;
    // A marker text: if the failed look-up wrote to the record, even a default label, the marker
    // would be gone. Callers may therefore fill in their own defaults beforehand.
    record.Label = QStringLiteral("mine");
    EXPECT_FALSE(catalogue.GetFunction(12, 0x01, record));
    EXPECT_EQ(record.Label, "mine");
    EXPECT_EQ(catalogue.GetFunctionPtr(12, 0x01), nullptr);
    // HasFunction takes ID and mask as one number, the mask in the upper 16 bits: 12 under 0x01 is
    // 0x0001000C, under 0x04 it is 0x0004000C.
    EXPECT_FALSE(catalogue.HasFunction(12 + 0x01 * 65536));
    EXPECT_TRUE(catalogue.GetFunction(12, 0x04, record));
    EXPECT_EQ(record.Label, "Limiter");
    EXPECT_EQ(record.ParamWordTable[0][0], 0x614u);
    EXPECT_TRUE(catalogue.HasFunction(12 + 0x04 * 65536));
}

TEST(DSPFunctionsInfo, TheManagerReadsTheFileOfTheWorkingFolderOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The working folder belongs to the whole process, so it is kept here and set back at the end
    // for the tests that follow.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    {
        // The inner block closes the file, so its content is written out before the manager reads
        // it.
        QFile file(dir.filePath(QStringLiteral("DSPResource.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Only]\r\nFunctionID = 5\r\nLabel = Local\r\n");
    }
    Krd_ns::TKRProjectManager manager;
    EXPECT_FALSE(manager.AreMasterConfigsLoaded());
    manager.LoadMasterConfigs();
    EXPECT_TRUE(manager.AreMasterConfigsLoaded());
    // Loading fills the shared catalogue. The count 1 shows that the file of the working folder
    // stands in place of the built-in text and is not added to it.
    EXPECT_EQ(GetDSPFunctionsInfo().Count(), 1);
    EXPECT_EQ(GetDSPFunctionsInfo().GetFunctionLabel(5), "Local");
    // The second call reads nothing: the file's removal is not seen.
    QFile::remove(dir.filePath(QStringLiteral("DSPResource.ini")));
    manager.LoadMasterConfigs();
    EXPECT_EQ(GetDSPFunctionsInfo().Count(), 1);
    // Without the file the built-in text applies.
    Krd_ns::TKRProjectManager other;
    // Whether the data is loaded is remembered per manager, not with the shared catalogue, so a
    // second manager reads again. It also replaces what was there: 51 functions, not 52.
    other.LoadMasterConfigs();
    EXPECT_EQ(GetDSPFunctionsInfo().Count(), 51);
    // Has to happen before dir goes out of scope, as some systems refuse to remove a folder that
    // is the current one.
    QDir::setCurrent(previous);
}

TEST(DSPResource, CountersCompareAndWeighAsTheFittingNeeds)
{
    TDSPResource small;
    TDSPResource large;
    // small holds 1 to 8 in counter order and large twice that, so every ratio small / large is
    // 0.5 and a mixed-up counter shows in the sums below.
    for (int i = 0; i < TDSPResource::CounterCount; ++i) {
        small.SetAt(i, i + 1);
        large.SetAt(i, 2 * (i + 1));
    }
    EXPECT_TRUE(small < large);
    EXPECT_TRUE(small <= large);
    EXPECT_FALSE(large <= small);
    // CacheMissTicks takes no part in either comparison.
    TDSPResource cache = small;
    // 1000 is far above the 12 of large, yet the order does not change. Against small the other
    // counters are equal, which satisfies <= but not <.
    cache.Set(TDSPResource::CacheMissTicks, 1000);
    EXPECT_TRUE(cache < large);
    EXPECT_TRUE(cache <= small);
    EXPECT_FALSE(cache < small);

    EXPECT_EQ((small + small), large);
    EXPECT_EQ((large - small), small);
    // There are eight counters, 0 to 7. Reading past them gives 0 and writing past either end does
    // nothing, so counter 7 still holds 8 afterwards.
    EXPECT_EQ(small.At(8), 0);
    small.SetAt(8, 5);
    small.SetAt(-1, 5);
    EXPECT_EQ(small.At(7), 8);

    // RatioSum: 1 + the first six ratios, a zero limit counting 1.
    TDSPResource limits = large;
    limits.Set(TDSPResource::Ticks, 0);
    // Five ratios of 0.5 and the 1 for the zero Ticks limit, on top of the starting 1, make 4.5.
    // The channel counters are left out.
    EXPECT_DOUBLE_EQ(small.RatioSum(limits), 1.0 + 5 * 0.5 + 1.0);
    // WeightedExcess: (this - used) * this / limit where the limit is not 0.
    TDSPResource used;
    // Nothing is used, so each term is value * 0.5. Ticks would give 2.0 but has no limit and
    // drops out: the sum is 8.5. With true the two channel counters join in with 3.5 and 4.0,
    // giving 16.
    EXPECT_DOUBLE_EQ(small.WeightedExcess(used, limits, false), 0.5 + 1.0 + 1.5 + 2.5 + 3.0);
    EXPECT_DOUBLE_EQ(small.WeightedExcess(used, limits, true), 0.5 + 1.0 + 1.5 + 2.5 + 3.0 + 3.5 + 4.0);
    TDSPResource half = small;
    // Integer division gives 0, 1, 1, 2, 2, 3, 3, 4. Taken from 1 to 6 that leaves 1, 1, 2, 2, 3,
    // 3; the fourth is Ticks and falls out, so 10 * 0.5 = 5.
    for (int i = 0; i < TDSPResource::CounterCount; ++i)
        half.SetAt(i, (i + 1) / 2);
    // Only what the demand takes beyond the used part weighs, each share by this / limit (0.5).
    EXPECT_DOUBLE_EQ(small.WeightedExcess(half, limits, false), (1 + 1 + 2 + 3 + 3) * 0.5);
    // The text starts with Count, counter 4, and puts the cache misses in brackets behind the
    // ticks. The values 1 to 8 thus show the counter order: MemCode, MemData, MemPlugIn, Ticks,
    // Count, CacheMissTicks, ChIn, ChOut.
    EXPECT_EQ(small.ToString(), "#  5 MCPI:    1 MDPI:    2 MPlug:    3 Ticks:    4(6) CIn:  7 COut:  8");
    small.Clear();
    EXPECT_EQ(small, TDSPResource());
}
