/*
 * Publishes a timer's settings as named properties and passes the stored ones through a values
 * block. The constructor builds the property table once over the object's own members, and
 * DoIOObject later looks properties up by name, so a stored name has to match in both places.
 * Three of the properties share the single word m_options.
 */
#include "MixerTimer.h"

#include "OFCondition.h"

#include "ValuePresentation.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

TMixerTimer::TMixerTimer(IBlockObject* parent) : TKRXMLObject(parent, 0, QStringLiteral("MixerTimer"), false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    IBlockObject* self = AsBO();
    auto* logicText = const_cast<tpres*>(GetPresentation(TPresentation::PresLogicID));
    // Options, TimerMode and StopAtZero are views of one word: 32 bits from bit 0, 3 bits from bit
    // 0, and 1 bit from bit 3. A word of 10 (binary 1010) therefore reads as mode 2 with
    // StopAtZero 1.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Start"), LogicReferenceType(self, QStringLiteral("Start")), *tstorLocalStored(), taccDirect(),
         logicText},
        {QStringLiteral("Stop"), LogicReferenceType(self, QStringLiteral("Stop")), *tstorLocalStored(), taccDirect(),
         logicText},
        {QStringLiteral("Reset"), LogicReferenceType(self, QStringLiteral("Reset")), *tstorLocalStored(), taccDirect(),
         logicText},
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault()},
        {QStringLiteral("Options"), *ttypUInt32(), tstor(&m_options, 0, 32), taccDirect(), tpresDefault()},
        {QStringLiteral("TimerMode"), ttyp(QStringLiteral("KR5_MIXERTIMERMODES"), self, nullptr),
         tstor(&m_options, 0, 3), taccDirect(), tpresDefault()},
        {QStringLiteral("StopAtZero"), *ttypUInt32(), tstor(&m_options, 3, 1), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, std::size(set), FIXED_PROP_GROUP);
    m_options = 0;
}

qint16 TMixerTimer::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    // TimerMode and StopAtZero are left out because the Options word already carries their bits. A
    // name without a property is skipped.
    for (const char* name : {"Start", "Stop", "Reset", "Label", "Options"})
        if (IQuorProperty* property = FindProperty(QString::fromLatin1(name), false))
            values->DoIOProperty(property);
    EndIOBlock(values);
    return state;
}

} // namespace Krd_ns
