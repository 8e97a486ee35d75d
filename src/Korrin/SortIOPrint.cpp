/*
 * Ranks IO units for printing by a list of part types read once at construction, and compares two
 * units by rank.
 */
#include "SortIOPrint.h"

#include "IHWInfoDB.h"
#include "IIOUnit.h"
#include "ListObject.h"

SortIOPrint::SortIOPrint()
{
    Bo_ns::TObjectsList terms;
    if (Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB())
        db->ListKeyTerms(QStringLiteral("SortIOPrint"), &terms, nullptr);
    for (const Bo_ns::TListObject& entry : terms)
        m_types.push_back(entry.GetValue());
}

int SortIOPrint::Position(Krd_ns::IIOUnit* unit) const
{
    // Null units rank as unlisted, and a type listed twice keeps its first place.
    return unit ? int(m_types.indexOf(qint32(unit->GetPartType()))) : -1;
}

bool SortIOPrint::operator()(Krd_ns::IIOUnit* a, Krd_ns::IIOUnit* b) const
{
    // Compared unsigned, so that the -1 of an unlisted type is the largest.
    return unsigned(Position(a)) < unsigned(Position(b));
}
