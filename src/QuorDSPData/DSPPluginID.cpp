#include "DSPPluginID.h"

#include "DSPPlugInInfo.h"

namespace Quordspinfo_ns {

using namespace Bo_ns;

TDSPPluginID::TDSPPluginID() : IQuorClass(&ClassID) {}

TDSPPluginID::TDSPPluginID(unsigned char value) : THexNum<unsigned char>(value), IQuorClass(&ClassID) {}

TDSPPluginID::TDSPPluginID(const THexNum<unsigned char>& other)
    : THexNum<unsigned char>(other.GetValue()), IQuorClass(&ClassID)
{
}

TDSPPluginID::TDSPPluginID(const TDSPPluginID& other)
    : THexNum<unsigned char>(other), IQuorClass(other), TQuorEditObject(other)
{
}

TDSPPluginID::~TDSPPluginID() = default;

IQuorClass* TDSPPluginID::Create(IBlockObject*, TQuorClassInfo*&)
{
    return new TDSPPluginID();
}

QString TDSPPluginID::GetName() const
{
    if (const TDSPPlugInInfo* info = GetDSPPlugInInfo(GetValue()))
        return QString::fromUtf16(info->Name);
    return QStringLiteral("(Unknown DSP Plugin: ID=") + QString::number(GetValue());
}

QString TDSPPluginID::GetText(bool)
{
    return GetName();
}

bool TDSPPluginID::Assign(IQuorClass* source)
{
    auto* other = dynamic_cast<THexNum<unsigned char>*>(source);
    return other ? SetValue(other->GetValue()) : false;
}

} // namespace Quordspinfo_ns
