/*
 * Describes a delayed impulse through properties on top of the single-source base class, which
 * supplies the provider. Times and the source reference sit in local property storage, while the
 * AND option is a bit of m_options. Copying therefore goes partly by property name and partly by
 * member.
 */
#include "LogicDelay.h"

#include "LogicProviderID.h"
#include "ValuePresentation.h"

#include "BlockFilter.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;
using PD = TQuorPropertyData;

TLogicDelay::TLogicDelay(IBlockObject* parent) : TSingleSourceLogic(parent, Kind)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"LD");
    // Both times count tenths of a second, so 10 means one second and the upper limit of 10000
    // means 1000 seconds. The delay may be 0, but the impulse length starts at 1.
    auto* tenths = const_cast<tpres*>(GetPresentation(TPresentation::PresTenthSeconds));
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault()},
        {QStringLiteral("DelayProviderID"), ttyp(&TLogicProviderID::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(Provider())), tacc(tacc::taDirect, tacc::taNone), tpresDefault()},
        {QStringLiteral("TriggerDelay"), ttyp(PD::VT_UI2, quint16(10), quint16(0), quint16(10000)),
         *tstorLocalStored(), taccDirect(), tenths},
        {QStringLiteral("ImpulseLength"), ttyp(PD::VT_UI2, quint16(10), quint16(1), quint16(10000)),
         *tstorLocalStored(), taccDirect(), tenths},
        {QStringLiteral("Source"), ttyp(QStringLiteral("KR5_LOGICID"), this, TQuorVarParam()), *tstorLocalStored(),
         taccDirect(), const_cast<tpres*>(GetPresentation(TPresentation::PresLogicID))},
        {QStringLiteral("AndWithSource"), *ttypUInt8(), tstor(&m_options, 0, 1), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, std::size(set), FIXED_PROP_GROUP);
    // A new delay starts with AndWithSource off.
    m_options = 0;
}

qint16 TLogicDelay::DoIOObject(TBlockFilter* filter)
{
    filter->DoIOProperties(this);
    return filter->GetIOState();
}

void TLogicDelay::AssignFrom(IQuorEditObject* other)
{
    auto* source = dynamic_cast<TLogicDelay*>(other);
    // Null, an object of another class or the object itself leaves this delay unchanged.
    if (!source || source == this)
        return;
    PD value;
    // If the source value can't be read, the present one stays. The provider is not copied, so
    // this delay keeps its own output address.
    if (source->GetPropertyValue(QStringLiteral("Source"), value))
        SetPropertyValue(QStringLiteral("Source"), value);
    GetLabelValue()->SetText(source->GetLabelValue()->GetText());
    m_options = source->m_options;
    SetPropUInt16(QStringLiteral("TriggerDelay"), source->GetPropUInt16(QStringLiteral("TriggerDelay")));
    SetPropUInt16(QStringLiteral("ImpulseLength"), source->GetPropUInt16(QStringLiteral("ImpulseLength")));
}

bool TLogicDelay::GetSearchProperties(TObjectsList& list)
{
    // DelayProviderID is left out of the searchable properties.
    for (const char* name : {"Label", "TriggerDelay", "ImpulseLength", "Source", "AndWithSource"})
        list.Add(TListObject(QString::fromLatin1(name)));
    return true;
}

} // namespace Krd_ns
