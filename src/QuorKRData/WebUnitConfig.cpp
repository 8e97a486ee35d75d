#include "WebUnitConfig.h"

#include "IBaseDevice.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

TWebUnitConfig::TWebUnitConfig(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QStringLiteral("TWebUnitConfig"), false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    IBlockObject* self = AsBO();
    auto named = [](const char16_t* type, IBlockObject* owner) {
        return ttyp(QString::fromUtf16(type), owner, TQuorVarParam());
    };
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Enabled"), named(u"ONOFF", self), tstor(&m_flags, EnabledBit, 1), taccDirect(),
         tpresDefault()},
        {QStringLiteral("ViewOnly"), named(u"ONOFF", self), tstor(&m_flags, ViewOnlyBit, 1), taccDirect(),
         tpresDefault()},
        {QStringLiteral("Caption"), named(u"KR_STREAM_SUBSCRIPTION", parent), *tstorLocalStored(), taccDirect(),
         tpresDefault()},
        {QStringLiteral("ViewWidth"), *ttypUInt16(), *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("ViewHeight"), *ttypUInt16(), *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("AuthGroup"), named(u"KR5_AUTHBITS", self), *tstorLocalStored(), taccDirect(),
         tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    m_flags = 0;
}

qint16 TWebUnitConfig::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    values->DoIOProperties(this);
    EndIOBlock(values);
    return state;
}

IIOUnit* TWebUnitConfig::GetIOUnit()
{
    IBaseDevice* device = GetDevice();
    return device ? device->GetUnit(GetID()) : nullptr;
}

} // namespace Krd_ns
