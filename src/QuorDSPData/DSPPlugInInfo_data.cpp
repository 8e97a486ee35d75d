#include "DSPPlugInInfo.h"

#include <array>

namespace Quordspinfo_ns {

namespace {

// Index 0 to 60: the frequencies the parameters reach; 61 to 68: the DTMF
// signalling frequencies (low group, then high group).
constexpr qint32 Frequencies[] = {
    22,    25,    28,    32,    36,    40,   45,   50,   56,   63,   71,   80,   90,    100,
    112,   125,   140,   160,   180,   200,  224,  250,  280,  315,  355,  400,  450,   500,
    560,   630,   710,   800,   900,   1000, 1120, 1250, 1400, 1600, 1800, 2000, 2240,  2350,
    2500,  2800,  3150,  3550,  4000,  4500, 5000, 5600, 6300, 7100, 8000, 9000, 10000, 11200,
    12500, 14000, 16000, 18000, 20000, 697,  770,  852,  941,  1209, 1336, 1477, 1633};
static_assert(std::size(Frequencies) == 69);

constexpr const char16_t* T1[] = {u"Off", u"50\u00b5s", u"75\u00b5s"};
constexpr const char16_t* T2[] = {u"50\u00b5s", u"75\u00b5s"};
constexpr const char16_t* T3[] = {u"Bell", u"Notch", u"Shelving High", u"Shelving Low"};
constexpr const char16_t* T4[] = {u"Off", u"On"};
constexpr const char16_t* T5[] = {u"N-1", u"N"};
constexpr const char16_t* T6[] = {u"0.2 ms", u"0.5 ms", u"1.0 ms", u"2.0 ms",
                                  u"5.0 ms", u"10  ms", u"20  ms", u"50  ms"};
constexpr const char16_t* T7[] = {u"0.05 s", u"0.1 s", u"0.2 s", u"0.5 s",
                                  u"1.0 s",  u"2.0 s", u"5.0 s", u"10 s"};
constexpr const char16_t* T8[] = {u"1 ms",  u"2 ms",  u"5 ms",    u"10 ms",
                                  u"20 ms", u"50 ms", u"100  ms", u"200  ms"};
constexpr const char16_t* T9[] = {u"0.01 s", u"0.02 s", u"0.05 s", u"0.1 s",
                                  u"0.2 s",  u"0.5 s",  u"1.0 s",  u"2.0 s"};
constexpr const char16_t* T10[] = {u"fast3", u"fast2", u"fast1", u"fast",
                                   u"slow",  u"slow1", u"slow2", u"slow3"};
constexpr const char16_t* T11[] = {u"Lowpass", u"Highpass"};
constexpr const char16_t* T12[] = {u"PreSwitch", u"PreFader", u"PostFader"};
constexpr const char16_t* T13[] = {u"L>L R>R", u"L>R R>L",  u"L>L L>R", u"R>L R>R",
                                   u"Mono",    u"Mono-3dB", u"Mono-6dB"};
constexpr const char16_t* T14[] = {u"Stereo", u"Mono-3dB", u"Mono-6dB", u"L>L L>R", u"R>L R>R"};
constexpr const char16_t* T15[] = {u"L 10", u"L 9", u"L 8", u"L 7", u"L 6", u"L 5", u"L 4",
                                   u"L 3",  u"L 2", u"L 1", u"0",   u"1 R", u"2 R", u"3 R",
                                   u"4 R",  u"5 R", u"6 R", u"7 R", u"8 R", u"9 R", u"10 R"};
constexpr const char16_t* T16[] = {u"F 10", u"F 9", u"F 8", u"F 7", u"F 6", u"F 5", u"F 4",
                                   u"F 3",  u"F 2", u"F 1", u"0",   u"1 R", u"2 R", u"3 R",
                                   u"4 R",  u"5 R", u"6 R", u"7 R", u"8 R", u"9 R", u"10 R"};
constexpr const char16_t* T17[] = {u"L 7", u"L 6", u"L 5", u"L 4", u"L 3", u"L 2", u"L 1", u"M",
                                   u"1 R", u"2 R", u"3 R", u"4 R", u"5 R", u"6 R", u"7 R"};
constexpr const char16_t* T18[] = {u"1 (full)", u"1/2 (half)", u"1/3 (third)"};
constexpr const char16_t* T19[] = {u"wide [-------] narrow", u"wide [-------] narrow",
                                   u"wide [+------] narrow", u"wide [--+----] narrow",
                                   u"wide [----+--] narrow", u"wide [------+] narrow"};
constexpr const char16_t* T20[] = {u"1.0", u"1.25", u"1.5", u"1.75"};
constexpr const char16_t* T21[] = {u"Group A", u"Group B", u"Group C"};

// The column of texts, values or format of a parameter row.
struct TExtra
{
    std::span<const qint32> Values;
    std::span<const char16_t* const> Texts;
    const char16_t* Format = nullptr;
};

constexpr TExtra NoExtra{};
constexpr TExtra FrequencyTable{Frequencies, {}, nullptr};

constexpr TExtra Texts(std::span<const char16_t* const> texts)
{
    return TExtra{{}, texts, nullptr};
}

constexpr TExtra Format(const char16_t* format)
{
    return TExtra{{}, {}, format};
}

// In the order of the columns of the parameter table.
constexpr TDSPParamInfo Param(const char16_t* name, quint32 word, quint32 shift, quint32 width, quint32 kind,
                              qint32 min, qint32 max, qint32 def, const char16_t* unit, float scale,
                              float offset, qint32 step, TExtra extra, quint32 formatted)
{
    TDSPParamInfo p;
    p.Name = name;
    p.Unit = unit;
    p.Format = extra.Format;
    p.Kind = kind;
    p.Values = extra.Values;
    p.Texts = extra.Texts;
    p.Min = min;
    p.Max = max;
    p.Step = step;
    p.Offset = offset;
    p.Scale = scale;
    p.Default = def;
    p.Word = word;
    p.Shift = shift;
    p.Width = width;
    p.Formatted = formatted;
    return p;
}

constexpr TDSPParamInfo EQParams[] = {
    Param(u"State", 0, 28, 1, 2, 0, 1, 1, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Type", 0, 29, 2, 3, 0, 4, 0, u"", 1.0f, 0.0f, 1, Texts(T3), 1),
    Param(u"Frequency", 0, 0, 15, 1, 0, 61, 33, u"Hz", 1.0f, 0.0f, 1, FrequencyTable, 1),
    Param(u"Quality", 0, 15, 5, 1, 1, 30, 10, u"oct", 10.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Gain", 0, 20, 8, 1, -60, 60, 0, u"dB", 4.0f, 0.0f, 1, NoExtra, 1),
};
constexpr TDSPParamInfo SubSonicParams[] = {
    Param(u"State", 0, 28, 1, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Frequency", 0, 0, 16, 1, 3, 20, 7, u"Hz", 1.0f, 0.0f, 1, FrequencyTable, 1),
};
constexpr TDSPParamInfo LimParams[] = {
    Param(u"State", 0, 28, 1, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Threshold", 0, 0, 8, 1, -20, 20, 20, u"dB", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Release", 0, 8, 8, 1, 3, 50, 20, u"dB/s", 1.0f, 0.0f, 1, NoExtra, 1),
};
constexpr TDSPParamInfo NoiseGateParams[] = {
    Param(u"State", 0, 28, 1, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Attenuation", 0, 22, 5, 1, 0, 30, 0, u"dB", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Threshold", 0, 0, 8, 1, -50, -10, -10, u"dB", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Attack", 0, 16, 3, 1, 0, 8, 0, u"", 1.0f, 0.0f, 1, Texts(T8), 1),
    Param(u"Release", 0, 19, 3, 1, 0, 8, 0, u"", 1.0f, 0.0f, 1, Texts(T9), 1),
};
constexpr TDSPParamInfo CompressorParams[] = {
    Param(u"State", 0, 28, 1, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Gain", 0, 22, 5, 1, 0, 30, 0, u"dB", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Threshold", 0, 0, 8, 1, -50, 10, 0, u"dB", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Ratio", 0, 8, 8, 1, 10, 50, 10, u"", 10.0f, 0.0f, 1, Format(u"%3.1f:1"), 1),
    Param(u"Release", 0, 16, 3, 1, 0, 8, 0, u"", 1.0f, 0.0f, 1, Texts(T7), 1),
    Param(u"Attack", 0, 19, 3, 1, 0, 8, 0, u"", 1.0f, 0.0f, 1, Texts(T6), 1),
};
constexpr TDSPParamInfo ExpanderParams[] = {
    Param(u"State", 0, 28, 1, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Gain", 0, 22, 5, 1, 0, 30, 0, u"dB", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Threshold", 0, 0, 8, 1, -50, 10, 0, u"dB", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Ratio", 0, 8, 8, 1, -50, -10, -10, u"", -10.0f, 0.0f, 1, Format(u"1:%3.1f"), 1),
    Param(u"Release", 0, 16, 3, 1, 0, 8, 0, u"", 1.0f, 0.0f, 1, Texts(T7), 1),
    Param(u"Attack", 0, 19, 3, 1, 0, 8, 0, u"", 1.0f, 0.0f, 1, Texts(T6), 1),
};
constexpr TDSPParamInfo DeesserParams[] = {
    Param(u"State", 0, 28, 1, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Ratio", 0, 0, 8, 1, 10, 40, 10, u"", 10.0f, 0.0f, 1, Format(u"%3.1f:1"), 1),
    Param(u"Sharpness Threshold", 0, 8, 8, 1, 10, 18, 10, u"acum", 10.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Bandwidth", 0, 16, 8, 1, 2, 6, 2, u"", 10.0f, 0.0f, 1, Texts(T19), 1),
};
constexpr TDSPParamInfo Deesser2Params[] = {
    Param(u"State", 0, 28, 1, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Frequency", 0, 0, 16, 1, 33, 61, 46, u"Hz", 1.0f, 0.0f, 1, FrequencyTable, 1),
    Param(u"Threshold", 0, 16, 8, 1, -40, 10, 0, u"dB", 1.0f, 0.0f, 1, NoExtra, 1),
};
constexpr TDSPParamInfo AGCParams[] = {
    Param(u"State", 0, 28, 1, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Threshold", 0, 0, 8, 1, -60, 0, -20, u"dB", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Level", 0, 8, 8, 1, -20, 20, 20, u"dB", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Gain", 0, 16, 6, 1, 0, 30, 20, u"dB", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Velocity", 0, 22, 6, 1, 1, 60, 15, u"dB/s", 10.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Freeze", 0, 29, 1, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
};
constexpr TDSPParamInfo VarFilterParams[] = {
    Param(u"State", 0, 28, 1, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Filter Type", 0, 20, 1, 3, 0, 2, 0, u"", 1.0f, 0.0f, 1, Texts(T11), 1),
    Param(u"Frequency", 0, 0, 15, 1, 0, 61, 46, u"Hz", 1.0f, 0.0f, 1, FrequencyTable, 1),
    Param(u"Order", 0, 16, 4, 1, 1, 10, 1, u"", 1.0f, 0.0f, 1, NoExtra, 1),
};
constexpr TDSPParamInfo PanBalParams[] = {
    Param(u"LL/LR/RL/RR", 0, 0, 3, 3, 0, 7, 0, u"", 1.0f, 0.0f, 1, Texts(T13), 1),
    Param(u"Balance", 0, 3, 5, 1, -10, 11, 0, u"", 1.0f, 10.0f, 1, Texts(T15), 1),
    Param(u"Divergency", 0, 8, 4, 1, 0, 10, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"LFE Only", 0, 12, 1, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Front/Rear", 0, 13, 5, 1, 0, 21, 0, u"", 1.0f, 0.0f, 1, Texts(T16), 1),
    Param(u"LFE Send", 0, 19, 8, 1, 0, 76, 0, u"dB", 1.0f, -61.0f, 1, NoExtra, 1),
};
constexpr TDSPParamInfo GainParams[] = {
    Param(u"Gain", 0, 0, 8, 1, -20, 20, 0, u"dB", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Phase", 0, 8, 1, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Mic. Avail.", 0, 9, 1, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 0),
    Param(u"48V Phantompower", 0, 10, 1, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Analog Gain", 0, 12, 8, 1, -30, 70, 0, u"dB", 1.0f, 0.0f, 1, NoExtra, 1),
};
constexpr TDSPParamInfo ProgramBusParams[] = {
    Param(u"Bus  1-32", 0, 0, 32, 4, 0, -1, -1, u"", 1.0f, 0.0f, 1, NoExtra, 1),
};
constexpr TDSPParamInfo AuxControlParams[] = {
    Param(u"State", 0, 28, 1, 2, 0, 1, 1, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Gain", 0, 0, 8, 1, -61, 15, 0, u"dB", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Type", 0, 8, 2, 3, 0, 3, 2, u"", 1.0f, 0.0f, 1, Texts(T12), 1),
};
constexpr TDSPParamInfo SineParams[] = {
    Param(u"Frequency", 0, 0, 16, 1, 0, 61, 46, u"Hz", 1.0f, 0.0f, 1, FrequencyTable, 1),
    Param(u"Level", 0, 16, 13, 1, -800, 150, 0, u"dB", 10.0f, 0.0f, 10, Format(u"%3.0f"), 1),
};
constexpr TDSPParamInfo StereoWidthParams[] = {
    Param(u"Direction", 0, 0, 4, 1, 0, 15, 0, u"", 1.0f, 7.0f, 1, Texts(T17), 1),
    Param(u"Width", 0, 8, 5, 1, 0, 18, 0, u"", 9.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Exchange", 0, 13, 1, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"LR/MS", 0, 16, 1, 1, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
};
constexpr TDSPParamInfo TLimiterParams[] = {
    Param(u"State", 0, 28, 1, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"PreEmph", 0, 16, 8, 3, 0, 3, 0, u"", 1.0f, 0.0f, 1, Texts(T1), 1),
    Param(u"Threshold", 0, 0, 8, 1, -20, 20, 20, u"dB", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Release", 0, 8, 8, 1, 3, 50, 20, u"dB/s", 1.0f, 0.0f, 1, NoExtra, 1),
};
constexpr TDSPParamInfo StereoEnhancerParams[] = {
    Param(u"Widening", 0, 0, 8, 1, 0, 100, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"3D Effect", 0, 8, 8, 1, 0, 100, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"3D Mix", 0, 16, 8, 1, 0, 100, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Release", 0, 24, 7, 1, 0, 100, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
};
// The six fields of one Steel Unit word, for word 0; SteelParams repeats them per word.
constexpr TDSPParamInfo SteelWordParams[] = {
    Param(u"State", 0, 28, 1, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Input Gain", 0, 0, 8, 1, 0, 100, 0, u"dB", 5.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Output Gain", 0, 8, 8, 1, -100, 0, 0, u"dB", 5.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Release", 0, 16, 3, 1, 0, 8, 0, u"", 1.0f, 0.0f, 1, Texts(T10), 1),
    Param(u"Comp", 0, 20, 4, 1, 0, 15, 0, u"dB", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Channel", 0, 24, 4, 1, 0, 3, 0, u"", 1.0f, 0.0f, 1, NoExtra, 0),
};
constexpr TDSPParamInfo SoftClipperParams[] = {
    Param(u"State", 0, 28, 1, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Max. Output Level", 0, 0, 8, 1, -20, 20, 0, u"dB", 1.0f, 0.0f, 1, NoExtra, 1),
};
constexpr TDSPParamInfo AdaptivePreemphasisParams[] = {
    Param(u"Limiter", 0, 28, 1, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Timing", 0, 0, 8, 1, 0, 2, 0, u"dB", 1.0f, 0.0f, 1, Texts(T2), 1),
    Param(u"Deemphasis", 0, 8, 8, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
};
constexpr TDSPParamInfo ProfanityDelayParams[] = {
    Param(u"State", 0, 28, 1, 2, 1, 1, 1, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Dump Amount", 0, 20, 2, 3, 0, 3, 0, u"", 1.0f, 0.0f, 1, Texts(T18), 1),
    Param(u"Min. Pitch", 0, 16, 4, 1, 0, 15, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Delay", 0, 0, 15, 1, 1000, 30000, 5000, u"s", 1000.0f, 0.0f, 1000, NoExtra, 1),
};
constexpr TDSPParamInfo Delay1sParams[] = {
    Param(u"Enabled", 0, 28, 1, 2, 0, 1, 1, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Delay", 0, 0, 28, 1, 0, 1000, 0, u"ms", 1.0f, 0.0f, 1, NoExtra, 1),
};
constexpr TDSPParamInfo Delay10sParams[] = {
    Param(u"Enabled", 0, 28, 1, 2, 0, 1, 1, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Delay", 0, 0, 28, 1, 0, 10000, 0, u"ms", 1.0f, 0.0f, 1, NoExtra, 1),
};
constexpr TDSPParamInfo CFOutParams[] = {
    Param(u"Gain", 0, 0, 8, 1, -30, 10, 0, u"dB", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Src", 0, 8, 8, 0, 0, 0, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Cut", 0, 16, 1, 3, 0, 2, 0, u"", 1.0f, 0.0f, 1, Texts(T4), 1),
    Param(u"OutSel", 0, 17, 1, 3, 0, 2, 0, u"ms", 1.0f, 0.0f, 1, Texts(T4), 1),
    Param(u"Mod", 0, 18, 1, 3, 0, 2, 0, u"", 1.0f, 0.0f, 1, Texts(T5), 1),
};
constexpr TDSPParamInfo LoudnessAGCParams[] = {
    Param(u"State", 0, 28, 1, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Threshold", 0, 0, 8, 1, -83, -23, -60, u"LU", 1.0f, -23.0f, 1, NoExtra, 1),
    Param(u"Level", 0, 8, 8, 1, -43, -3, -23, u"LU", 1.0f, -23.0f, 1, NoExtra, 1),
    Param(u"Gain", 0, 16, 6, 1, 0, 30, 20, u"dB", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Velocity", 0, 22, 6, 1, 1, 60, 3, u"LU/s", 10.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Freeze", 0, 29, 1, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
};
constexpr TDSPParamInfo DownmixParams[] = {
    Param(u"TotalMix", 0, 30, 1, 1, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Surround", 0, 22, 8, 1, 0, 251, 30, u"dB", -10.0f, 0.0f, 1, NoExtra, 1),
    Param(u"LFE", 0, 13, 9, 1, 0, 501, 501, u"dB", -10.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Center", 0, 6, 7, 1, 0, 121, 30, u"dB", -10.0f, 0.0f, 1, NoExtra, 1),
    Param(u"LR", 0, 0, 6, 1, 0, 61, 0, u"dB", -10.0f, 0.0f, 1, NoExtra, 1),
};
constexpr TDSPParamInfo DGainParams[] = {
    Param(u"Phase", 0, 13, 1, 2, 0, 1, 0, u"", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Mode", 0, 10, 3, 3, 0, 5, 0, u"", 1.0f, 0.0f, 1, Texts(T14), 1),
    Param(u"Gain", 0, 0, 10, 1, -500, 500, 0, u"dB", 10.0f, 0.0f, 1, NoExtra, 1),
};
constexpr TDSPParamInfo AutomixSumParams[] = {
    Param(u"Release", 0, 0, 8, 1, 0, 120, 16, u"dB/s", 2.0f, -0.5f, 1, NoExtra, 1),
    Param(u"Hold", 0, 8, 7, 1, 0, 127, 13, u"", 0.05f, 0.0f, 1, Format(u"%4.0f ms"), 1),
    Param(u"Ratio", 0, 15, 2, 1, 0, 4, 2, u"", 1.0f, 0.0f, 1, Texts(T20), 1),
    Param(u"Max. Attenuation", 0, 17, 6, 1, 0, 63, 12, u"dB", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Att. (Passive)", 0, 23, 5, 1, 0, 31, 15, u"dB", 1.0f, 0.0f, 1, NoExtra, 1),
    Param(u"Group", 0, 29, 2, 0, 0, 3, 0, u"", 1.0f, 0.0f, 1, Texts(T21), 0),
};

// Every word of a Steel Unit holds the same six fields; the channel's default is the word's index.
template <quint32 Words> constexpr std::array<TDSPParamInfo, 6 * Words> SteelParams()
{
    std::array<TDSPParamInfo, 6 * Words> params{};
    for (quint32 word = 0; word < Words; ++word) {
        for (quint32 field = 0; field < 6; ++field) {
            TDSPParamInfo p = SteelWordParams[field];
            p.Word = word;
            if (field == 5)
                p.Default = qint32(word);
            params[6 * word + field] = p;
        }
    }
    return params;
}

constexpr auto SteelUnit3Params = SteelParams<3>();
constexpr auto SteelUnit4Params = SteelParams<4>();

constexpr TDSPPlugInInfo Info(const char16_t* name, quint32 functionID, quint32 plugInID, quint32 words,
                              std::span<const TDSPParamInfo> params, qint32 flag)
{
    return TDSPPlugInInfo{name, functionID, plugInID, words, params, flag};
}

// In table order; a look-up takes the first row with the function ID, so "Delay" (22) is never found.
constexpr TDSPPlugInInfo PlugIns[] = {
    Info(u"EQ", 10, 10, 1, EQParams, 0),
    Info(u"SubSonic", 11, 11, 1, SubSonicParams, 0),
    Info(u"Lim", 12, 12, 1, LimParams, 0),
    Info(u"NoiseGate", 13, 13, 1, NoiseGateParams, 0),
    Info(u"Compressor", 14, 14, 1, CompressorParams, 0),
    Info(u"Expander", 16, 16, 1, ExpanderParams, 0),
    Info(u"Deesser", 17, 17, 1, DeesserParams, 0),
    Info(u"Deesser2", 18, 18, 1, Deesser2Params, 0),
    Info(u"AGC", 19, 19, 1, AGCParams, 0),
    Info(u"VarFilter", 21, 21, 1, VarFilterParams, 0),
    Info(u"Pan/Bal", 32, 32, 1, PanBalParams, -1),
    Info(u"Gain", 30, 30, 1, GainParams, -1),
    Info(u"Program Bus", 3, 3, 1, ProgramBusParams, -1),
    Info(u"Aux Control", 4, 4, 1, AuxControlParams, 0),
    Info(u"Sine", 31, 31, 1, SineParams, -1),
    Info(u"Stereo Width Control", 9, 9, 1, StereoWidthParams, -1),
    Info(u"T-Limiter", 20, 20, 1, TLimiterParams, 0),
    Info(u"Hinz", 39, 39, 0, {}, -1),
    Info(u"Stereo Enhancer", 33, 33, 1, StereoEnhancerParams, -1),
    Info(u"Steel Unit 3", 34, 34, 3, SteelUnit3Params, 0),
    Info(u"Steel Unit 4", 35, 35, 4, SteelUnit4Params, 0),
    Info(u"90\u00b0 Filter", 40, 40, 0, {}, -1),
    Info(u"Soft Clipper", 42, 42, 1, SoftClipperParams, 0),
    Info(u"Adaptive Preemphasis", 43, 43, 1, AdaptivePreemphasisParams, -1),
    Info(u"Profanity Delay", 44, 44, 1, ProfanityDelayParams, -1),
    Info(u"Delay 1s", 22, 22, 1, Delay1sParams, -1),
    Info(u"Delay 10s", 23, 23, 1, Delay10sParams, -1),
    Info(u"PinkNoise", 51, 51, 0, {}, -1),
    Info(u"Delay", 22, 0, 0, {}, -1),
    Info(u"CF In", 36, 0, 0, {}, -1),
    Info(u"CF Out", 37, 37, 1, CFOutParams, -1),
    Info(u"Loudness AGC", 47, 47, 1, LoudnessAGCParams, 0),
    Info(u"Downmix", 58, 58, 1, DownmixParams, -1),
    Info(u"DGain", 60, 60, 1, DGainParams, -1),
    Info(u"Automix Sum", 61, 61, 1, AutomixSumParams, -1),
};
static_assert(std::size(PlugIns) == 35);

} // namespace

std::span<const TDSPPlugInInfo> GetDSPPlugInInfos()
{
    return PlugIns;
}

} // namespace Quordspinfo_ns
