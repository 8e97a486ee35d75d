/*
 * Builds the DSP plug-in ID list from plain arguments, from a class registry's parameter list or
 * as a copy; each of these constructors also sets the class info, so the object has a class
 * identity whichever way it was made.
 */
#include "DSPPluginIDs.h"

namespace Quordspinfo_ns {

using namespace Bo_ns;

namespace {

constexpr const char16_t* DefaultElemName = u"DSPFct";

// A null info or a parameter list too short for the index gives 0, so with a single parameter the
// options come out as 0.
quint32 Param(const TQuorClassInfo* info, int index)
{
    return info && info->GetParamCount() > index ? quint32(info->GetParams()[index]) : 0;
}

} // namespace

TDSPPluginIDs::TDSPPluginIDs(IBlockObject* parent, quint32 id, const char16_t* elemName, quint32 options)
    : TBVVector<TDSPPluginID>(parent, id, elemName, options)
{
    SetClassInfo(&ClassID, TQuorVarParam());
}

TDSPPluginIDs::TDSPPluginIDs(IBlockObject* parent, TQuorClassInfo*& info)
    : TBVVector<TDSPPluginID>(parent, Param(info, 0), DefaultElemName, Param(info, 1))
{
    const QString name = info && info->GetParamCount() > 2 ? info->GetParams()[2].AsText() : QString();
    // An empty name must not reach SetOwnElemName, which would replace the default name with null.
    if (!name.isEmpty())
        SetOwnElemName(name);
    if (info)
        SetClassInfo(info->GetClassID() ? info->GetClassID() : &ClassID, info->GetParams());
    else
        SetClassInfo(&ClassID, TQuorVarParam());
}

TDSPPluginIDs::TDSPPluginIDs(const TDSPPluginIDs& other) : TBVVector<TDSPPluginID>(other)
{
    SetClassInfo(&ClassID, TQuorVarParam());
}

TDSPPluginIDs::~TDSPPluginIDs() = default;

IQuorClass* TDSPPluginIDs::Create(IBlockObject* parent, TQuorClassInfo*& info)
{
    return new TDSPPluginIDs(parent, info);
}

} // namespace Quordspinfo_ns
