/*
 * Links a general-purpose logic port to its unit and to its hardware description. The port stores
 * no key into the hardware database: its position in the unit's GPI or GPO vector is the link, so
 * the order of those vectors has to follow the order in which the database lists the logics.
 * Labels are put together along the same chain, from port to unit to hardware element.
 */
#include "IOLogic.h"

#include "IOUnit.h"
#include "KRObjectVec.h"

#include "HWLogic.h"
#include "HWPartInfo.h"
#include "IHWInfoDB.h"

#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

TIOLogic::TIOLogic(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetElemName(u"IOLOGIC");
    taccfct get;
    get.Call = [this](TQuorPropertyData& value, const TQuorVarParam&) {
        value = TQuorPropertyData(GetLabel());
        return true;
    };
    get.Object = this;
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), *ttypString127(), *tstorLocal(), tacc(std::move(get), taccfct()), tpresDefault()},
    };
    CreateProperties(set, 1, FIXED_PROP_GROUP);
}

TIOUnit* TIOLogic::GetUnit()
{
    // The direct parent is the port vector, so the walk continues up to the nearest unit. A port
    // outside a unit yields null, which the callers here handle.
    for (IBlockObject* parent = GetParent(); parent; parent = parent->GetParent())
        if (auto* unit = dynamic_cast<TIOUnit*>(parent))
            return unit;
    return nullptr;
}

QString TIOLogic::GetFullLabel(bool withParent)
{
    TIOUnit* unit = GetUnit();
    const QString prefix = unit ? unit->GetFullLabel(withParent) : QString();
    return prefix + QLatin1Char('.') + GetLabel();
}

QString TIOLogic::GetFullHWLabel(bool withParent)
{
    Hwinfo_ns::IHWLogic* logic = GetHWLogic();
    Hwinfo_ns::IHWInfo* info = logic ? logic->GetHWInfo() : nullptr;
    QString text = QStringLiteral("?");
    if (info)
        text = info->GetLabel();
    if (!withParent)
        return text;
    TIOUnit* unit = GetUnit();
    return (unit ? unit->GetFullLabel(true) : QString()) + QLatin1Char('.') + text;
}

Hwinfo_ns::IHWLogic* TIOLogic::GetHWLogic()
{
    TIOUnit* unit = GetUnit();
    if (!unit)
        return nullptr;
    IBlockObject* container = GetParent();
    quint32 direction = 0;
    // Stays -1 for a port that sits in neither vector, and the search then ends without a match.
    qint32 index = -1;
    if (container == unit->GetGPIs()) {
        direction = 0;
        index = unit->GetGPIs()->GetIndexOf(this);
    } else if (container == unit->GetGPOs()) {
        direction = 1;
        index = unit->GetGPOs()->GetIndexOf(this);
    }
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = unit->GetPartInfo();
    if (index < 0 || !db || !part)
        return nullptr;
    TObjectsList logics;
    db->ListLogics(part, unit->GetModeBits(), &logics);
    qint32 seen = 0;
    for (const TListObject& entry : logics) {
        Hwinfo_ns::IHWLogic* logic = db->FindLogic(part, quint32(entry.GetValue()), quint32(-1));
        auto* definition = logic ? dynamic_cast<Hwinfo_ns::THWLogic*>(logic->GetHWInfo()) : nullptr;
        if (!definition || ((definition->GetLogicWord() >> 23) & 1) != direction)
            continue;
        // The rank counts elements of the port's own direction. With a database order of input,
        // output, input, the second GPI (index 1) passes over the output and gets the third
        // element.
        if (seen++ == index)
            return logic;
    }
    return nullptr;
}

} // namespace Krd_ns
