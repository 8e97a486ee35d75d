#include "BaseDSPPlugin.h"

#include "BlockFilter.h"
#include "TBAutoLock.h"
#include "WideFormat.h"

#include <QStringList>

#include <algorithm>

namespace Quordspinfo_ns {

using namespace Bo_ns;
using Quorutil_ns::TBAutoLock;

namespace {

quint64 FieldMask(quint32 width)
{
    return width >= 32 ? 0xFFFFFFFFull : (quint64(1) << width) - 1;
}

// The values a field of the parameter can hold. Clamped to these as well as to
// Min and Max, a value never wraps into another one: several choices have a Max
// one past their field (the EQ's Type: Max 4 in 2 bits would store Bell).
void FieldRange(const TDSPParamInfo& param, qint64& low, qint64& high)
{
    const quint32 width = std::clamp<quint32>(param.Width, 1, 32);
    if (param.Min < 0) {
        low = -(qint64(1) << (width - 1));
        high = (qint64(1) << (width - 1)) - 1;
    } else {
        low = 0;
        high = qint64(FieldMask(width));
    }
}

} // namespace

TBaseDSPPlugin::TBaseDSPPlugin(IBlockObject* parent)
    : TBlockObject(parent, 0, false, 0), m_params(this, ParametersID, u"PARAMETERWORD", 0)
{
}

TBaseDSPPlugin::~TBaseDSPPlugin() = default;

const TDSPPlugInInfo* TBaseDSPPlugin::GetPlugInInfo() const
{
    const TDSPPlugInInfo* info = m_info.load();
    const quint16 function = GetFunctionID();
    if (info && info->FunctionID == function)
        return info;
    info = GetDSPPlugInInfo(function);
    m_info.store(info);
    return info;
}

QString TBaseDSPPlugin::GetName() const
{
    const TDSPPlugInInfo* info = GetPlugInInfo();
    if (!info)
        return QStringLiteral("(Unknown)");
    return platform::WideFormat::sprintf(u"%s %d", info->Name, int(GetInstance()));
}

bool TBaseDSPPlugin::Init(quint16 functionID, quint8 instance)
{
    bool changed = SetID(quint32(functionID) * 256u + instance, sidNormal);
    const TDSPPlugInInfo* info = GetPlugInInfo();
    if (!info)
        return changed;
    if (m_params.Size() != info->ParamWords) {
        m_params.Resize(info->ParamWords, 0u);
        changed = true;
    }
    for (int i = 0; i < int(info->Params.size()); ++i)
        changed |= SetParm(i, info->Params[size_t(i)].Default, false);
    return changed;
}

bool TBaseDSPPlugin::GetParamInfo(int index, TDSPParamInfo& param)
{
    const TDSPPlugInInfo* info = GetPlugInInfo();
    if (!info || index < 0 || size_t(index) >= info->Params.size())
        return false;
    param = info->Params[size_t(index)];
    return true;
}

quint32 TBaseDSPPlugin::GetParamLong(quint32 word)
{
    // By value: a reference into the vector would outlive the lock and a resize.
    TBAutoLock guard(&m_params, false, "TBaseDSPPlugin::GetParamLong");
    return word < m_params.Size() ? m_params[word] : 0u;
}

bool TBaseDSPPlugin::SetParamLong(quint32 word, quint32 value)
{
    TBAutoLock guard(&m_params, true, "TBaseDSPPlugin::SetParamLong");
    if (word >= m_params.Size() || m_params[word] == value)
        return false;
    m_params[word] = value;
    return true;
}

bool TBaseDSPPlugin::SetParm(int index, qint32 value, bool allWords)
{
    TBAutoLock guard(&m_params, true, "TBaseDSPPlugin::SetParm");
    TDSPParamInfo param;
    if (!GetParamInfo(index, param))
        return false;
    const quint32 width = std::clamp<quint32>(param.Width, 1, 32);
    qint64 v = value;
    if (param.Kind != TDSPParamInfo::KindBits)
        v = std::clamp<qint64>(v, param.Min, std::max(param.Min, param.Max));
    if (!param.Values.empty()) {
        // Table look-ups take indexes below Max, as the value texts do: index Max of the
        // frequency table is already the first DTMF frequency, which no parameter reaches.
        const qint64 last = std::min<qint64>(qint64(param.Max) - 1, qint64(param.Values.size()) - 1);
        v = param.Values[size_t(std::clamp<qint64>(v, 0, std::max<qint64>(last, 0)))];
    }
    if (param.Kind != TDSPParamInfo::KindBits) {
        qint64 low = 0;
        qint64 high = 0;
        FieldRange(param, low, high);
        v = std::clamp(v, low, high);
    }
    quint32 bits = quint32(v);
    if (param.Min < 0) {
        const quint32 sign = 1u << (width - 1);
        bits = (bits & ~sign) | (v < 0 ? sign : 0u);
    }
    const quint32 mask = quint32(FieldMask(width) << param.Shift);
    const quint32 field = quint32((quint64(bits) & FieldMask(width)) << param.Shift);

    const TDSPPlugInInfo* info = GetPlugInInfo();
    const quint32 first = allWords ? 0 : param.Word;
    const quint32 last = allWords ? (info ? info->ParamWords : 0) : param.Word + 1;
    bool changed = false;
    for (quint32 word = first; word < last; ++word) {
        const quint32 stored = GetParamLong(word);
        if ((stored & mask) != field)
            changed |= SetParamLong(word, (stored & ~mask) | field);
    }
    return changed;
}

qint32 TBaseDSPPlugin::GetParm(int index)
{
    TBAutoLock guard(&m_params, false, "TBaseDSPPlugin::GetParm");
    TDSPParamInfo param;
    if (!GetParamInfo(index, param))
        return 0;
    const quint32 width = std::clamp<quint32>(param.Width, 1, 32);
    quint64 field = (quint64(GetParamLong(param.Word)) >> param.Shift) & FieldMask(width);
    if (param.Min < 0 && (field >> (width - 1)) & 1)
        field |= ~FieldMask(width);
    return qint32(quint32(field));
}

QString TBaseDSPPlugin::GetParamText(int index, bool withName)
{
    const qint32 value = GetParm(index);
    TDSPParamInfo param;
    if (GetParamInfo(index, param) && param.Formatted == 1)
        return FormatDSPParamValue(param, value, withName, false);
    return QString::number(value);
}

QString TBaseDSPPlugin::GetBusMaskText(int index)
{
    const quint32 mask = quint32(GetParm(index));
    // In 16 bits, as the device counts: instance 0 starts far beyond the last bus and shows nothing.
    const quint16 base = quint16((GetInstance() - 1) * 32);
    QString text;
    for (int group = 0; group < 4; ++group) {
        const int first = base + 8 * group + 1;
        if (first > 48)
            break;
        text += platform::WideFormat::sprintf(u"Bus %d - %d: ", first, first + 7);
        for (int bit = 0; bit < 8; ++bit)
            text += (mask >> (8 * group + bit)) & 1 ? u'1' : u'0';
        text += u' ';
    }
    return text;
}

QString TBaseDSPPlugin::GetParamsText()
{
    const TDSPPlugInInfo* info = GetPlugInInfo();
    if (!info)
        return QString();
    QStringList items;
    for (int i = 0; i < int(info->Params.size()); ++i)
        items << (GetFunctionID() == ProgramBusFunction ? GetBusMaskText(i) : GetParamText(i, true));
    return items.join(QStringLiteral(", "));
}

qint16 TBaseDSPPlugin::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    EndIOBlock(values);
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    IBlockObject* words = &m_params;
    return filter->DoIONamedBO(u"&Parameters", words, ParametersID);
}

} // namespace Quordspinfo_ns
