/*
 * Keeps the tag of one object in three child objects: a reference, a list of group IDs and a
 * description. Group IDs arrive as 32-bit numbers but are stored in 8 bits, so they are
 * range-checked before they are narrowed. Colours are not known here: GetGroupColors finds the
 * manager through the parent chain, and the manager asks back through HasGroup.
 */
#include "ObjectTag.h"

#include "BVarString2.h"
#include "BlockFilter.h"
#include "UIDAuto.h"

namespace Bo_ns {

const TQuorClassID TObjectTag::ClassID(QStringLiteral("{6460D5DC-1094-4C7A-9995-30929CB81510}"));

IQuorClass* TObjectTag::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new TObjectTag(parent, 0);
}

TObjectTag::TObjectTag(IBlockObject* parent, quint32 id)
    : IQuorClass(&ClassID), TBlockObject(parent, id), m_reference(std::make_unique<TUIDAuto>(this, 2)),
      m_groupIDs(std::make_unique<TBVVector<quint8>>(this, 2, ElemNameGroupIDs, 0)),
      m_description(std::make_unique<TBVarString2>(this, MaxDescriptionLength, QString(), vsoBigSize))
{
}

// The members go in reverse order of declaration: description, group IDs, reference.
TObjectTag::~TObjectTag() = default;

qint16 TObjectTag::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOValue(u"Description", m_description.get());
    EndIOBlock(values);
    // With this flag only the description passes; the reference and the group list are left out.
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    // The reference refreshes its path from its resolved objects in BeforeIO.
    IBlockObject* reference = m_reference.get();
    filter->DoIONamedBO(u"&UID", reference, 0);
    IBlockObject* groups = m_groupIDs.get();
    filter->DoIONamedBO(u"&Groups", groups, 2);
    return state;
}

bool TObjectTag::AddGroup(quint32 groupID)
{
    // HasGroup answers false for an ID out of range, so the explicit limit is needed as well: 300
    // would otherwise be stored as 44.
    if (groupID == 0 || groupID > MaxGroupID || HasGroup(groupID))
        return false;
    m_groupIDs->Insert(BO_END_POS, quint8(groupID));
    return true;
}

bool TObjectTag::RemoveGroup(quint32 groupID)
{
    if (groupID == 0 || groupID > MaxGroupID)
        return false;
    // One deletion is enough for IDs added through AddGroup, which refuses duplicates.
    auto position = m_groupIDs->GetIterator(quint8(groupID));
    if (position == m_groupIDs->End())
        return false;
    m_groupIDs->Delete(position);
    return true;
}

bool TObjectTag::HasGroup(quint32 groupID)
{
    return groupID != 0 && groupID <= MaxGroupID && m_groupIDs->Contains(quint8(groupID));
}

void TObjectTag::SetObject(IBlockObject* object)
{
    m_reference->SetObject(object);
}

IBlockObject* TObjectTag::GetObject()
{
    return m_reference->GetObject();
}

void TObjectTag::GetGroupColors(TGroupColors& colors)
{
    // Without a manager the colours stay as they were passed in.
    if (IObjectTagManager* manager = GetManager())
        manager->GetGroupColors(this, colors);
}

IObjectTagManager* TObjectTag::GetManager()
{
    // The tag's parent is the tag vector and the vector's parent is the manager, hence two steps
    // up. A null owner passes through the cast as null.
    IBlockObject* vector = GetParent();
    IBlockObject* owner = vector ? vector->GetParent() : nullptr;
    return dynamic_cast<IObjectTagManager*>(owner);
}

bool TObjectTag::IsEmpty()
{
    // The reference does not count: a tag that points to an object but has no text and no groups
    // is empty.
    return m_description->GetTextRef().isEmpty() && m_groupIDs->Size() == 0;
}

IBVBaseVector* TObjectTag::GetGroupIDs()
{
    return m_groupIDs.get();
}

IUIDAuto* TObjectTag::GetUIDAuto()
{
    return m_reference.get();
}

} // namespace Bo_ns
