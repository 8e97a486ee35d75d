#include "HWChangeMessage.h"

#include "HWInfoDefs.h"
#include "XMLImport.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWChangeMessage::THWChangeMessage(IBlockObject* parent) : THWValuesEntry(parent)
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("ChangeID"), ttypUInt32(), tstorLocal(),
         tacc(taccfct::Bind(this, &THWChangeMessage::GetChangeID), taccfct()), tpresDefault()},
        {QStringLiteral("Message"), ttypString4096(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Action"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Severity"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWChangeMessage::~THWChangeMessage() = default;

bool THWChangeMessage::GetChangeID(TQuorPropertyData& value, const TQuorVarParam&)
{
    value = (unsigned int)GetID();
    return true;
}

bool THWChangeMessage::ReadXML(const QDomElement& element)
{
    SetID(quint32(TXMLImport::GetAttrInt(element, QStringLiteral("Version"), HWNotSet, this)), sidNormal);
    SetPropText(QStringLiteral("Message"), element.text());
    SetPropUInt32(QStringLiteral("Action"),
                  quint32(TXMLImport::GetAttrInt(element, QStringLiteral("Action"), HWNotSet, this)));
    SetPropUInt32(
        QStringLiteral("Severity"),
        quint32(TXMLImport::GetAttrInt(element, QStringLiteral("Severity"), qint32(DefaultSeverity), this)));
    return true;
}

} // namespace Hwinfo_ns
