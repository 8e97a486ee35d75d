#pragma once
// The catalogue record of one DSP function: its label and name, the plug-in
// that implements it, its group bits, the resources of one instance, its
// instance limits, the default processings a complex function is built from
// and the default parameter words of each instance. Copies carry every field.
#include "DSPResource.h"

#include <QString>
#include <QtGlobal>

#include <array>

namespace Dspfunctions_ns {

struct TDSPFunction
{
    static constexpr int MaxDefaultProcs = 32;
    static constexpr int MaxInstances = 256;
    static constexpr int MaxParamWords = 10;

    // The group bits.
    static constexpr quint32 GroupHidden = 0x01;
    static constexpr quint32 GroupFixedStandard = 0x02;
    static constexpr quint32 GroupFixedEnhanced = 0x04;
    static constexpr quint32 GroupChannel = 0x08;
    static constexpr quint32 GroupMacro = 0x10;

    quint32 FunctionID = 0;
    // Bit 0x1000: a complex plug-in holding others; bit 0x2000: low-level, not shown to the user.
    quint32 PlugInID = 0;
    // 0x01 hidden, 0x02 / 0x04 fixed-processing standard / enhanced, 0x08 channel processing,
    // 0x10 macro made by the fitting.
    quint32 GroupID = 0;
    QString Label;
    QString Name;
    TDSPResource Resource;
    qint32 Icon = 0;
    quint32 MaxPerProc = 0;
    quint32 MaxPerDSP = 0;
    quint32 MaxPerDevice = 0;
    quint32 ParamWords = 0;
    quint32 DefaultProcCount = 0;
    std::array<quint32, MaxDefaultProcs> DefaultProcs{};
    quint32 Reserved = 0;
    // 0x01 DSP model 729, 0x02 DSP family 537x, 0x04 KV, NH and RB cores.
    quint32 DSPMask = 0;
    QString PluginGroup;
    // [instance][word]
    std::array<std::array<quint32, MaxParamWords>, MaxInstances> ParamWordTable{};

    // Its text as an edit object.
    QString GetDisplayText() const { return Label; }
};

} // namespace Dspfunctions_ns
