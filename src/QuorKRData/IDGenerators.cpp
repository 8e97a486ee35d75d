/*
 * Picks new subscriber and colour-code numbers and supplies the text of an unset TFT view. Both
 * generators climb from the owner they are given to a register or an ID space and report through
 * valid whether the number found there lies in range. They look up their schema on each call and
 * not in a constructor, because the schema store asks for all three static objects while it is
 * still being built.
 */
#include "IDGenerators.h"

#include "ColorPalette.h"

#include "GlobalData.h"
#include "IDSchemes.h"
#include "IKRProject.h"
#include "IKey.h"
#include "IOUnit.h"

#include "BOBaseVector.h"
#include "IItemRegister.h"
#include "ListObject.h"
#include "ObjectIDSchema.h"

#include <algorithm>
#include <set>

namespace Krd_ns {

using namespace Bo_ns;

namespace {
constexpr quint32 SubscriberSchema = 75;
constexpr quint32 ColorCodeSchema = 34;
} // namespace

quint32 TSubscriberIDGen::Generate(IBlockObject* owner, bool& valid)
{
    const TObjectIDSchema* schema = FindIDSchema(SubscriberSchema);
    IKRObject* object = owner ? dynamic_cast<IKRObject*>(owner) : nullptr;
    IKRProject* project = object ? object->GetProject() : nullptr;
    IItemRegister* reg = project ? project->AsIR() : nullptr;
    // Without a register there is nothing to count: the schema's default, 0, goes back and valid
    // keeps the caller's value.
    if (!schema || !reg)
        return schema ? schema->DefaultID : 0;
    TObjectsList list;
    reg->GetProviderEntries(schema, list);
    std::set<quint32> used;
    for (int i = 0; i < list.Size(); ++i)
        used.insert(quint32(list[i].GetValue()));
    quint32 result = schema->FirstID;
    // With 1, 2 and 5 in use the answer is 6, not 3. With 1, 3 and 250 in use, 251 passes the last
    // number, so the search restarts at 1 and stops at 2.
    if (!used.empty()) {
        result = *used.rbegin() + 1;
        if (result > schema->LastID) {
            // The first gap from the first number on; one past the last when there is none.
            result = schema->FirstID;
            while (result <= schema->LastID && used.count(result))
                ++result;
        }
    }
    // With 1 to 250 all taken the search ends at 251, which is reported as not valid.
    valid = result >= schema->FirstID && result <= schema->LastID;
    return result;
}

TSubscriberIDGen* TSubscriberIDGen::Instance()
{
    static TSubscriberIDGen generator;
    return &generator;
}

TIDGenColors::TIDGenColors(quint32 schemaNumber, quint32 lowest, quint32 highest)
    : m_schemaNumber(schemaNumber), m_lowest(lowest), m_highest(highest)
{
}

quint32 TIDGenColors::Generate(IBlockObject* owner, bool& valid)
{
    const TObjectIDSchema* schema = FindIDSchema(m_schemaNumber);
    const quint32 first = schema ? schema->FirstID : 1;
    IBlockObject* parent = owner ? owner->GetParent() : nullptr;
    IBlockObject* grandParent = parent ? parent->GetParent() : nullptr;
    // The palette must sit exactly two levels above the owner; otherwise the first number goes
    // back and valid stays untouched.
    IColorPalette* palette = grandParent ? dynamic_cast<IColorPalette*>(grandParent) : nullptr;
    IIDSpace* space = palette ? palette->GetColorCodeIDSpace() : nullptr;
    if (!space)
        return first;
    const quint32 result = space->GetHighestUniqueID(m_lowest, m_highest);
    valid = result >= first && result <= m_highest;
    return result;
}

TIDGenColors* TIDGenColors::Instance()
{
    static TIDGenColors generator(ColorCodeSchema, 32, 63);
    return &generator;
}

TGetViewText::TGetViewText() : TGetObjectIDText(QStringLiteral("(None)")) {}

QString TGetViewText::GetText(uint32_t id, IBlockObject* context) const
{
    if (id == 0) {
        IKey* key = context ? dynamic_cast<IKey*>(context) : nullptr;
        // Only the low 16 bits are compared, so 0x1A001 counts as 0xA001.
        const quint32 function = key ? (key->GetKeyFunction() & 0xFFFF) : 0;
        if (function == 0xA001 || function == 0xA003 || function == 0xA005 || function == 0xA007)
            return QStringLiteral("(Default)");
    }
    return TGetObjectIDText::GetText(id, context);
}

TGetViewText* TGetViewText::Instance()
{
    static TGetViewText getter;
    return &getter;
}

} // namespace Krd_ns
