#include "HWPatch.h"

#include "HWInfoDefs.h"
#include "XMLImport.h"

#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWPatch::THWPatch(IBlockObject* parent) : THWValuesEntry(parent)
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Type"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("OldValue"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("NewValue"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("FromRev"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("ToRev"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("PatchTime"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("BufferID"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWPatch::~THWPatch() = default;

QString THWPatch::GetLabel()
{
    return QString::asprintf("Patch from %08X - %08X", GetPropUInt32(QStringLiteral("FromRev")),
                             GetPropUInt32(QStringLiteral("ToRev")));
}

void THWPatch::ReadXML(const QDomElement& element)
{
    struct TField
    {
        const char* attribute;
        const char* property;
        qint32 fallback;
    };
    static const TField fields[] = {
        {"type", "Type", HWNotSet},         {"OldValue", "OldValue", HWNotSet},
        {"NewValue", "NewValue", HWNotSet}, {"FromRev", "FromRev", HWNotSet},
        {"ToRev", "ToRev", HWNotSet},       {"Time", "PatchTime", 0},
        {"BufferID", "BufferID", HWNotSet},
    };
    for (const TField& field : fields)
        SetPropUInt32(QString::fromLatin1(field.property),
                      quint32(TXMLImport::GetAttrInt(element, QString::fromLatin1(field.attribute),
                                                     field.fallback, this)));
}

} // namespace Hwinfo_ns
