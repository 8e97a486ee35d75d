/*
 * Decides a condition text through the string parser and keeps the result until Reset. An empty
 * text counts as met without a parser run.
 */
#include "HWFitCondition.h"

#include "IHWInfoDB.h"
#include "StringParser.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {
// The evaluator's flag: a name that is not known yet is undefined.
constexpr quint32 UnknownIsUndefined = 0x02000000;
} // namespace

THWFitCondition::THWFitCondition(IBlockObject* parent) : THWInfo(parent) {}

THWFitCondition::THWFitCondition(quint32 id, TResourceValue value, const QString& condition, void* owner)
    : THWInfo(nullptr, id), m_value(value), m_condition(condition), m_owner(owner)
{
    GetClassInfo()->SetClassID(&ClassID);
}

THWFitCondition::~THWFitCondition() = default;

QString THWFitCondition::GetLabel()
{
    return QStringLiteral("Condition Res %1").arg(GetResourceName());
}

qint16 THWFitCondition::DoIOObject(TBlockFilter* filter)
{
    return THWInfo::DoIOObject(filter);
}

int THWFitCondition::Evaluate(IQuorClass* context)
{
    if (m_result != HWUndefined)
        return 0;
    if (m_condition.isEmpty()) {
        m_result = 1;
        return 1;
    }
    // A result of HWUndefined leaves the condition open, so a later call tries again.
    m_result = TStringParser::Evaluate(context, m_condition, QString(), UnknownIsUndefined);
    return m_result != HWUndefined ? 1 : 0;
}

QString THWFitCondition::GetResourceName()
{
    IHWInfoDB* db = GetDB();
    return db ? db->GetHashText(GetID()) : HWUnknownHashText(GetID());
}

// Value and condition text survive, so the same object can be evaluated again; the owner is lost.
void THWFitCondition::Reset()
{
    m_owner = nullptr;
    m_result = HWUndefined;
}

} // namespace Hwinfo_ns
