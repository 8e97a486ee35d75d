#include "DSPPlugInInfo.h"

#include "WideFormat.h"

#include <cmath>

namespace Quordspinfo_ns {

namespace {

quint64 FieldMask(quint32 width)
{
    return width >= 32 ? 0xFFFFFFFFull : (quint64(1) << width) - 1;
}

// The table entry of an index; the plain reading indexes without a check, so an
// index outside the table (a negative one from an editor) would read past it.
bool TableEntry(const TDSPParamInfo& param, qint64 index, qint32& entry)
{
    if (index < 0 || index >= qint64(param.Values.size()))
        return false;
    entry = param.Values[size_t(index)];
    return true;
}

QString NumberWithUnit(qint64 number, const char16_t* unit)
{
    return platform::WideFormat::sprintf(u"%d %s", number, unit);
}

QString ValueText(const TDSPParamInfo& param, qint32 value, bool useTable)
{
    const QString unit = QString::fromUtf16(param.Unit);
    if (!param.Values.empty()) {
        qint32 entry = 0;
        if (useTable && value < param.Max && TableEntry(param, value, entry))
            return NumberWithUnit(entry, param.Unit);
        return NumberWithUnit(value, param.Unit);
    }
    if (!param.Texts.empty() && value < param.Max) {
        const qint64 index = qint64(value) + qint64(std::trunc(param.Offset));
        if (index >= 0 && index < qint64(param.Texts.size()))
            return QString::fromUtf16(param.Texts[size_t(index)]);
    }
    if (param.Kind == TDSPParamInfo::KindSwitch)
        return value == 0 ? QStringLiteral("OFF") : QStringLiteral("ON");
    const double shown = double(value) / double(param.Scale) - double(param.Offset);
    if (param.Format)
        return platform::WideFormat::sprintf(param.Format, shown, unit);
    if (param.Scale == 1.0f)
        return NumberWithUnit(qint64(std::trunc(double(value) - double(param.Offset))), param.Unit);
    return platform::WideFormat::sprintf(u"%3.1f %s", shown, unit);
}

} // namespace

const TDSPPlugInInfo* GetDSPPlugInInfo(quint32 functionID)
{
    for (const TDSPPlugInInfo& info : GetDSPPlugInInfos()) {
        if (info.FunctionID == functionID)
            return &info;
    }
    return nullptr;
}

quint32 GetDefaultParamWord(const TDSPPlugInInfo& info, quint32 word)
{
    quint32 result = 0;
    for (const TDSPParamInfo& param : info.Params) {
        if (param.Word != word)
            continue;
        qint32 value = param.Default;
        if (!param.Values.empty() && !TableEntry(param, param.Default, value))
            value = 0;
        // The mask makes a negative default two's complement within the field.
        result |= quint32((quint64(quint32(value)) & FieldMask(param.Width)) << param.Shift);
    }
    return result;
}

QString FormatDSPParamValue(const TDSPParamInfo& param, qint32 value, bool withName, bool useTable)
{
    const QString text = ValueText(param, value, useTable);
    return withName ? QString::fromUtf16(param.Name) + QStringLiteral(": ") + text : text;
}

} // namespace Quordspinfo_ns
