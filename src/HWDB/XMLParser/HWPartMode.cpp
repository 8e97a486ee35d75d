#include "HWPartMode.h"

#include "HWFctBlock.h"
#include "HWPartInfo.h"

#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWPartMode::THWPartMode(IBlockObject* parent) : THWValuesEntry(parent)
{
    // Only the base block is active in a new mode; every bit counts.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Name"), ttypString4096(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Description"), ttypString4096(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("ActiveFctBlockBits"), ttyp(TQuorPropertyData::VT_UI4, quint32(1), 0u, 0xFFFFFFFFu),
         tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Condition"), ttypString4096(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("BitFilter"), ttyp(TQuorPropertyData::VT_UI4, 0xFFFFFFFFu, 0u, 0xFFFFFFFFu),
         tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWPartMode::~THWPartMode() = default;

QString THWPartMode::GetLabel()
{
    return GetPropertyText(QStringLiteral("Name"), nullptr, QString());
}

quint32 THWPartMode::GetActiveFctBlockBits()
{
    return GetPropUInt32(QStringLiteral("ActiveFctBlockBits"));
}

quint32 THWPartMode::GetBitFilter()
{
    return GetPropUInt32(QStringLiteral("BitFilter"));
}

bool THWPartMode::GetAltDescription(QString& text)
{
    const quint32 mask = GetActiveFctBlockBits();
    IBlockObject* modes = GetParent();
    auto* part = dynamic_cast<THWPartInfo*>(modes ? modes->GetParent() : nullptr);
    if (!part)
        return false;
    bool found = false;
    for (quint32 n = 0; n < 32 && !found; ++n) {
        if (!(mask & (1u << n)))
            continue;
        if (THWFctBlock* block = part->FindFctBlock(n)) {
            text = block->GetAltDescription();
            found = !text.isEmpty();
        }
    }
    return found;
}

} // namespace Hwinfo_ns
