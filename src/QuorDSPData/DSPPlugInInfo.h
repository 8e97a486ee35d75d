#pragma once
// The description of one DSP plug-in, keyed by DSP function ID: its parameter
// words and parameters. The compiled-in table of them is the one source of
// parameter knowledge: the plug-in objects, the DSP function catalogue and the
// editors all take words, fields, ranges, defaults and texts from it. Constant
// program data; any thread may read it.
#include "DSPParamInfo.h"

#include <QString>

#include <span>

namespace Quordspinfo_ns {

struct TDSPPlugInInfo
{
    const char16_t* Name = u"";
    quint32 FunctionID = 0;
    // 0 for the descriptions without a plug-in of their own.
    quint32 PlugInID = 0;
    quint32 ParamWords = 0;
    std::span<const TDSPParamInfo> Params;
    qint32 Flag = 0;
};

// Every description in table order.
std::span<const TDSPPlugInInfo> GetDSPPlugInInfos();

// The first description in table order with the function ID; null when none.
const TDSPPlugInInfo* GetDSPPlugInInfo(quint32 functionID);

// Parameter word `word` with every parameter in it at its default.
quint32 GetDefaultParamWord(const TDSPPlugInInfo& info, quint32 word);

// The value as the editors and the plug-in objects show it; with the name
// first when withName is set. useTable shows a table parameter's value as the
// table entry it indexes.
QString FormatDSPParamValue(const TDSPParamInfo& param, qint32 value, bool withName, bool useTable);

} // namespace Quordspinfo_ns
