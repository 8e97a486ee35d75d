// The DSP plug-in parameter table: its rows and the look-up by function ID,
// the shape of every parameter field, the default words and the value texts.
#include "DSPPlugInInfo.h"

#include <gtest/gtest.h>

#include <set>

using namespace Quordspinfo_ns;

namespace {

const TDSPPlugInInfo& Info(quint32 functionID)
{
    const TDSPPlugInInfo* info = GetDSPPlugInInfo(functionID);
    EXPECT_NE(info, nullptr) << functionID;
    static const TDSPPlugInInfo none;
    return info ? *info : none;
}

// Parameter `name` of the plug-in of the function (its first in word 0 for the Steel Units).
const TDSPParamInfo& Param(quint32 functionID, const char16_t* name)
{
    for (const TDSPParamInfo& p : Info(functionID).Params) {
        if (QString::fromUtf16(p.Name) == QString::fromUtf16(name))
            return p;
    }
    ADD_FAILURE() << "no parameter " << QString::fromUtf16(name).toStdString() << " of " << functionID;
    static const TDSPParamInfo none;
    return none;
}

QString Text(quint32 functionID, const char16_t* name, qint32 value, bool withName = false,
             bool useTable = true)
{
    return FormatDSPParamValue(Param(functionID, name), value, withName, useTable);
}

} // namespace

TEST(DSPPlugInInfo, TheTableHoldsThePlugInsInTheirOrder)
{
    const std::span<const TDSPPlugInInfo> infos = GetDSPPlugInInfos();
    ASSERT_EQ(infos.size(), 35u);
    size_t parameters = 0;
    for (const TDSPPlugInInfo& info : infos)
        parameters += info.Params.size();
    EXPECT_EQ(parameters, 153u);

    const struct
    {
        size_t row;
        const char16_t* name;
        quint32 function, plugIn, words;
        size_t params;
        qint32 flag;
    } rows[] = {
        {0, u"EQ", 10, 10, 1, 5, 0},
        {10, u"Pan/Bal", 32, 32, 1, 6, -1},
        {12, u"Program Bus", 3, 3, 1, 1, -1},
        {17, u"Hinz", 39, 39, 0, 0, -1},
        {20, u"Steel Unit 4", 35, 35, 4, 24, 0},
        {21, u"90\u00b0 Filter", 40, 40, 0, 0, -1},
        {28, u"Delay", 22, 0, 0, 0, -1},
        {29, u"CF In", 36, 0, 0, 0, -1},
        {32, u"Downmix", 58, 58, 1, 5, -1},
        {34, u"Automix Sum", 61, 61, 1, 6, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        const TDSPPlugInInfo& info = infos[r.row];
        EXPECT_EQ(QString::fromUtf16(info.Name), QString::fromUtf16(r.name));
        EXPECT_EQ(info.FunctionID, r.function);
        EXPECT_EQ(info.PlugInID, r.plugIn);
        EXPECT_EQ(info.ParamWords, r.words);
        EXPECT_EQ(info.Params.size(), r.params);
        EXPECT_EQ(info.Flag, r.flag);
    }
}

TEST(DSPPlugInInfo, LookUpTakesTheFirstRowOfAFunction)
{
    // Function 22 is "Delay 1s", never the later row "Delay" without parameters.
    const TDSPPlugInInfo* delay = GetDSPPlugInInfo(22);
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(QString::fromUtf16(delay->Name), QStringLiteral("Delay 1s"));
    EXPECT_EQ(delay->Params.size(), 2u);
    EXPECT_EQ(QString::fromUtf16(Info(36).Name), QStringLiteral("CF In"));
    EXPECT_EQ(GetDSPPlugInInfo(200), nullptr);
    EXPECT_EQ(GetDSPPlugInInfo(0), nullptr);
}

// What every row must satisfy for the words to stay intact; a slip in the table
// (a shifted field, a default outside its range, a word the plug-in lacks) shows here.
TEST(DSPPlugInInfo, EveryFieldLiesInItsWordWithoutOverlap)
{
    for (const TDSPPlugInInfo& info : GetDSPPlugInInfos()) {
        SCOPED_TRACE(QString::fromUtf16(info.Name).toStdString());
        std::vector<quint64> used(info.ParamWords, 0);
        for (const TDSPParamInfo& p : info.Params) {
            SCOPED_TRACE(QString::fromUtf16(p.Name).toStdString());
            ASSERT_LT(p.Word, info.ParamWords);
            ASSERT_GE(p.Width, 1u);
            ASSERT_LE(p.Shift + p.Width, 32u);
            const quint64 bits = ((quint64(1) << p.Width) - 1) << p.Shift;
            EXPECT_EQ(used[p.Word] & bits, 0u);
            used[p.Word] |= bits;
            EXPECT_NE(p.Scale, 0.0f);
            if (p.Kind != TDSPParamInfo::KindBits) {
                EXPECT_LE(p.Min, p.Max);
                EXPECT_GE(p.Default, p.Min);
                EXPECT_LE(p.Default, p.Max);
            }
            if (!p.Values.empty()) {
                EXPECT_GE(p.Min, 0);
                EXPECT_LT(p.Max, qint32(p.Values.size()));
            }
        }
    }
}

TEST(DSPPlugInInfo, FrequencyTableAndTextListsAreThoseOfTheParameters)
{
    const TDSPParamInfo& frequency = Param(10, u"Frequency");
    ASSERT_EQ(frequency.Values.size(), 69u);
    EXPECT_EQ(frequency.Values[0], 22);
    EXPECT_EQ(frequency.Values[33], 1000);
    EXPECT_EQ(frequency.Values[41], 2350);
    EXPECT_EQ(frequency.Values[60], 20000);
    // The DTMF frequencies: low group, then high group.
    EXPECT_EQ(frequency.Values[61], 697);
    EXPECT_EQ(frequency.Values[64], 941);
    EXPECT_EQ(frequency.Values[65], 1209);
    EXPECT_EQ(frequency.Values[68], 1633);

    const struct
    {
        quint32 function;
        const char16_t* param;
        size_t count;
        size_t index;
        const char16_t* text;
    } lists[] = {
        {20, u"PreEmph", 3, 1, u"50\u00b5s"},               // T1
        {10, u"Type", 4, 3, u"Shelving Low"},               // T3
        {14, u"Attack", 8, 5, u"10  ms"},                   // T6
        {13, u"Attack", 8, 7, u"200  ms"},                  // T8
        {32, u"Balance", 21, 10, u"0"},                     // T15
        {9, u"Direction", 15, 7, u"M"},                     // T17
        {17, u"Bandwidth", 6, 3, u"wide [--+----] narrow"}, // T19
        {61, u"Ratio", 4, 1, u"1.25"},                      // T20
        {61, u"Group", 3, 2, u"Group C"},                   // T21
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(QString::fromUtf16(l.param).toStdString());
        const TDSPParamInfo& p = Param(l.function, l.param);
        ASSERT_EQ(p.Texts.size(), l.count);
        EXPECT_EQ(QString::fromUtf16(p.Texts[l.index]), QString::fromUtf16(l.text));
    }
}

TEST(DSPPlugInInfo, DefaultWordsHoldEveryParameterAtItsDefault)
{
    const struct
    {
        const char* name;
        quint32 function;
        quint32 word;
        quint32 expected;
    } cases[] = {
        // Threshold -10 in bits 0-7.
        {"noise gate", 13, 0, 0x000000F6},
        // Frequency index 33 = 1000 Hz in bits 0-14, Quality 10 in 15-19, State 1 in 28.
        {"EQ", 10, 0, 0x100503E8},
        // Ratio -10 in bits 8-15.
        {"expander", 16, 0, 0x0000F600},
        // Frequency index 7 = 50 Hz.
        {"sub sonic", 11, 0, 0x00000032},
        // One 32-bit field of kind 4 with default -1.
        {"program bus", 3, 0, 0xFFFFFFFF},
        // Enabled 1, Delay 0.
        {"delay 10s", 23, 0, 0x10000000},
        // Channel = the word's index in bits 24-27.
        {"steel unit 4, word 0", 35, 0, 0x00000000},
        {"steel unit 4, word 3", 35, 3, 0x03000000},
        {"steel unit 3, word 2", 34, 2, 0x02000000},
        {"steel unit 3, no word 3", 34, 3, 0},
        // Surround 30 (22-29), LFE 501 (13-21), Center 30 (6-12).
        {"downmix", 58, 0, 30u << 22 | 501u << 13 | 30u << 6},
        // Release 16, Hold 13, Ratio 2, Max. Attenuation 12, Att. (Passive) 15, Group 0.
        {"automix sum", 61, 0, 16u | 13u << 8 | 2u << 15 | 12u << 17 | 15u << 23},
        // Threshold -60 and Level -23 in two's complement, Gain 20, Velocity 3.
        {"loudness AGC", 47, 0, 0xC4u | 0xE9u << 8 | 20u << 16 | 3u << 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetDefaultParamWord(Info(c.function), c.word), c.expected);
    }
    EXPECT_EQ(GetDefaultParamWord(Info(39), 0), 0u); // no parameters
}

TEST(DSPPlugInInfo, ValuesAreShownByTheFirstRuleThatApplies)
{
    const struct
    {
        const char* name;
        quint32 function;
        const char16_t* param;
        qint32 value;
        bool withName;
        bool useTable;
        const char16_t* expected;
    } cases[] = {
        {"scaled number without format", 10, u"Gain", 8, false, true, u"2.0 dB"},
        {"scaled negative number", 58, u"Surround", 30, false, true, u"-3.0 dB"},
        {"choice", 10, u"Type", 2, false, true, u"Shelving High"},
        {"choice at Max: the number", 10, u"Type", 4, false, true, u"4 "},
        {"text shifted by the offset", 32, u"Balance", -10, false, true, u"L 10"},
        {"text past the list: the number less the offset", 9, u"Direction", 8, false, true, u"1 "},
        {"offset into the text list", 9, u"Direction", 0, false, true, u"M"},
        {"switch on", 19, u"Freeze", 1, false, true, u"ON"},
        {"switch off", 19, u"Freeze", 0, false, true, u"OFF"},
        {"format", 14, u"Ratio", 25, false, true, u"2.5:1"},
        {"format of a negative scale", 16, u"Ratio", -20, false, true, u"1:2.0"},
        {"format with a width", 61, u"Hold", 13, false, true, u" 260 ms"},
        {"format without decimals", 31, u"Level", -800, false, true, u"-80"},
        {"scale and fractional offset", 61, u"Release", 16, false, true, u"8.5 dB/s"},
        {"plain number less the offset", 47, u"Threshold", -60, false, true, u"-37 LU"},
        {"table entry", 10, u"Frequency", 33, false, true, u"1000 Hz"},
        {"table index without the table", 10, u"Frequency", 33, false, false, u"33 Hz"},
        {"table index at Max", 10, u"Frequency", 61, false, true, u"61 Hz"},
        {"negative table index", 10, u"Frequency", -1, false, true, u"-1 Hz"},
        {"with the name", 10, u"Gain", 8, true, true, u"Gain: 2.0 dB"},
        {"with the name, a text", 61, u"Group", 1, true, true, u"Group: Group B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(c.function, c.param, c.value, c.withName, c.useTable), QString::fromUtf16(c.expected));
    }
}
