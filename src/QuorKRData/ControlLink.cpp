/*
 * Builds a control link from two stored values, a label and a local module ID, plus a vector of
 * condition objects that it owns. The values go through the property set, while the conditions are
 * written as a separate named block after them. Each condition reaches the link again through the
 * vector's parent, which the constructor sets to this link.
 */
#include "ControlLink.h"

#include "ControlLinkCondition.h"
#include "KRObjectVec.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TControlLink::ClassID{0x81E5F9CF, 0xEA68, 0x4AF1, 0x91, 0x30, 0xE9, 0x61, 0xD1, 0xB4, 0xCA, 0x5E};

TControlLink::TControlLink(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QStringLiteral("TControlLink"), false, 0),
      m_conditions(std::make_unique<TKRObjectVec>(&TControlLinkCondition::ClassID, this, 2, u"ControlLinkCondition", 0))
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"CTL");
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault()},
        {QStringLiteral("LocalModuleID"), *ttypUInt16(), *tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    // The count is a literal, so it has to grow together with the array above.
    CreateProperties(set, 2, FIXED_PROP_GROUP);
}

TControlLink::~TControlLink()
{
    // Released in the body, while the object is still a complete TControlLink that a condition can
    // reach through its parents.
    m_conditions.reset();
}

qint16 TControlLink::DoIOObject(TBlockFilter* filter)
{
    const qint16 state = DoIOValuesBlock(filter, true);
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* conditions = m_conditions.get();
        filter->DoIONamedBO(u"&Conditions", conditions, 2);
    }
    return state;
}

void TControlLink::AssignFrom(IQuorEditObject* other)
{
    // Another class and the link itself are refused. With itself as source, the loop below would
    // append to the very vector whose size it tests and would not end.
    auto* link = dynamic_cast<TControlLink*>(other);
    if (!link || link == this)
        return;
    GetLabelValue()->AssignFrom(link->GetLabelValue());
    SetPropUInt16(QStringLiteral("LocalModuleID"), link->GetPropUInt16(QStringLiteral("LocalModuleID")));
    // The link's own conditions stay; the other's follow them as copies.
    TKRObjectVec* source = link->GetConditions();
    for (quint32 i = 0; i < source->Size(); ++i) {
        IKRObject* copy = m_conditions->InsertNewKRObject(quint32(-1));
        auto* from = dynamic_cast<TControlLinkCondition*>(source->GetKRObject(i));
        if (copy && from)
            copy->AsEditObject()->ReleaseEditObject(from);
    }
}

} // namespace Krd_ns
