/*
 * Holds a start and a stop point, each packed into one 32-bit word with the time in the low bits
 * and the days above it. The constructor exposes the parts as separate properties on the same two
 * words, so an edit of one part keeps the other. Copying moves the words whole.
 */
#include "ClockLogic.h"

#include "LogicProviderID.h"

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

namespace {

// The time takes bits 0 to 16 (at most 131071) and the days bits 17 to 23. Days 3 with time 100
// give 3 * 131072 + 100 = 393316.
constexpr quint16 TimeBits = 17;
constexpr quint16 DaysBits = 7;

} // namespace

TClockLogic::TClockLogic(IBlockObject* parent) : TSingleSourceLogic(parent, Kind)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"CL");
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("ClockProviderID"), ttyp(&TLogicProviderID::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(Provider())), tacc(tacc::taDirect, tacc::taNone), tpresDefault()},
        {QStringLiteral("StartTime"), *ttypUInt32(), tstor(&m_start, 0, TimeBits), taccDirect(), tpresDefault()},
        {QStringLiteral("StartDays"), *ttypUInt32(), tstor(&m_start, TimeBits, DaysBits), taccDirect(), tpresDefault()},
        {QStringLiteral("StopTime"), *ttypUInt32(), tstor(&m_stop, 0, TimeBits), taccDirect(), tpresDefault()},
        {QStringLiteral("StopDays"), *ttypUInt32(), tstor(&m_stop, TimeBits, DaysBits), taccDirect(), tpresDefault()},
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, std::size(set), FIXED_PROP_GROUP);
    m_start = 0;
    m_stop = 0;
}

qint16 TClockLogic::DoIOObject(TBlockFilter* filter)
{
    return DoIOValuesBlock(filter, true);
}

void TClockLogic::AssignFrom(IQuorEditObject* other)
{
    auto* source = dynamic_cast<TClockLogic*>(other);
    // A null source, another class or the object itself changes nothing. The clock's provider is
    // not copied, so the target keeps its own.
    if (!source || source == this)
        return;
    GetLabelValue()->SetText(source->GetLabelValue()->GetText());
    m_start = source->m_start;
    m_stop = source->m_stop;
}

bool TClockLogic::GetSearchProperties(TObjectsList& list)
{
    // These names must equal the property names in the constructor; the provider is left out.
    for (const char* name : {"Label", "StartTime", "StartDays", "StopTime", "StopDays"})
        list.Add(TListObject(QString::fromLatin1(name)));
    return true;
}

} // namespace Krd_ns
