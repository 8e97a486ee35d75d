/*
 * Gives a resource six stored properties and fills in its Hash on demand. GetHash works the hash
 * out from Name once and keeps it in the property, and BeforeIO calls it before a write so that
 * the properties streamed afterwards include it.
 */
#include "HWResource.h"

#include "HWInfoDefs.h"
#include "IHWInfoDB.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWResource::THWResource(IBlockObject* parent) : THWValuesEntry(parent)
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Name"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Value"), ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Units"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Condition"), ttypString4096(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Description"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Hash"), ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWResource::~THWResource() = default;

QString THWResource::GetLabel()
{
    return GetPropertyText(QStringLiteral("Name"), nullptr, QString());
}

qint32 THWResource::GetHash()
{
    const qint32 stored = GetPropInt32(QStringLiteral("Hash"));
    // Zero stands for "not computed yet", so a name that really hashes to 0 is simply hashed again
    // on every call.
    if (stored != 0)
        return stored;
    const QString name = GetPropertyText(QStringLiteral("Name"), nullptr, QString());
    // Without a database the ID is the same CRC the database would give.
    IHWInfoDB* db = GetHWInfoDB();
    const qint32 hash = qint32(db ? db->GetStringHash(name) : HWStrToID(name));
    SetPropInt32(QStringLiteral("Hash"), hash);
    return hash;
}

void THWResource::BeforeIO(TBlockFilter* filter)
{
    // Only a write fills in the hash; for any other mode, or without a filter, the stored value is
    // left as it is.
    if (filter && filter->GetMode() == bfmWrite)
        GetHash();
}

} // namespace Hwinfo_ns
