#include "HWProperty.h"

#include "XMLImport.h"

#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWProperty::THWProperty(IBlockObject* parent) : THWValuesEntry(parent)
{
    // Bits 5-9, 20 and 26 of the location word stay unused.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("DWIndex"), ttypUInt32(), tstor(&m_location, 0, 5), taccDirect(), tpresDefault()},
        {QStringLiteral("BitOfs"), ttypUInt32(), tstor(&m_location, 10, 5), taccDirect(), tpresDefault()},
        {QStringLiteral("BitSize"), ttypUInt32(), tstor(&m_location, 15, 5), taccDirect(), tpresDefault()},
        {QStringLiteral("Type"), ttypUInt32(), tstor(&m_location, 21, 5), taccDirect(), tpresDefault()},
        {QStringLiteral("DWCount"), ttypUInt32(), tstor(&m_location, 27, 5), taccDirect(), tpresDefault()},
        {QStringLiteral("PropDefault"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("DataSource"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("PropText"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("GroupName"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("GroupText"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("FctBits"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("LinkCaName"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWProperty::~THWProperty() = default;

QString THWProperty::GetLabel()
{
    return GetPropertyText(QStringLiteral("PropText"), nullptr, QString());
}

quint32 THWProperty::GetBitSize()
{
    const quint32 size = (m_location >> 15) & 0x1F;
    return size ? size : 32;
}

quint32 THWProperty::FctBitsOf(const QList<qint32>& blocks)
{
    quint32 mask = 0;
    for (qint32 block : blocks)
        mask |= 1u << (quint32(block) & 31);
    return mask ? mask : 1;
}

void THWProperty::ReadFctBits(const QDomElement& element)
{
    QList<qint32> blocks;
    TXMLImport::GetAttrIntList(element, QStringLiteral("Blocks"), blocks, u',', this);
    SetPropUInt32(QStringLiteral("FctBits"), FctBitsOf(blocks));
}

} // namespace Hwinfo_ns
