/*
 * Owns the groups and tags of a project and links them by group ID. A tag stores just IDs, so
 * questions that need both sides, such as its colours, are answered here by walking one vector and
 * asking the elements of the other. Look-ups by object or group are linear scans over the tags.
 * AddTag and RemoveTag wrap their change in an undo operation when an undo manager was given; it
 * may be null and is not owned.
 */
#include "ObjectTagManager.h"

#include "BlockFilter.h"
#include "IUndoManager.h"
#include "ListObject.h"
#include "ObjectGroup.h"
#include "ObjectTag.h"
#include "UID.h"
#include "UIDAuto.h"

#include <set>

namespace Bo_ns {

// Colours are decimal forms of 0x00BBGGRR: 8454143 is 0x0080FFFF, so red and green are 255 and
// blue is 128. The order of the rows decides the IDs.
const TObjectTagManager::TDefaultGroup TObjectTagManager::DefaultGroups[5] = {
    {"Speakers", 8454143}, {"Headphones", 16765695}, {"DJ", 9226495},
    {"Guests", 16770963},  {"Technician", 8421631},
};

TObjectTags::TObjectTags(const TQuorClassID* elementClassID, IBlockObject* parent, quint32 id,
                         const char16_t* elemName, quint32 options)
    : TBaseObjectVector<TObjectTag>(elementClassID, parent, id, elemName, options)
{
}

TObjectGroups::TObjectGroups(const TQuorClassID* elementClassID, IBlockObject* parent, quint32 id,
                             const char16_t* elemName, quint32 options)
    : TBaseObjectVector<TObjectGroup>(elementClassID, parent, id, elemName, options)
{
}

TObjectTagManager::TObjectTagManager(IBlockObject* parent, quint32 id, IUndoManager* undo)
    : TBlockObject(parent, id), m_undo(undo),
      m_groups(std::make_unique<TObjectGroups>(&TObjectGroup::ClassID, this, 2, ElemNameGroups, 0)),
      m_tags(std::make_unique<TObjectTags>(&TObjectTag::ClassID, this, 3, ElemNameTags, 0))
{
    for (const auto& row : DefaultGroups) {
        auto* group = dynamic_cast<TObjectGroup*>(m_groups->InsertNew(BO_END_POS));
        if (!group)
            continue;
        // The size is read after the insertion, so the first row gets ID 1. ID 0 would be useless,
        // since TObjectTag::HasGroup refuses it.
        group->SetID(m_groups->Size(), sidNormal);
        group->GetEditObject()->SetName(QString::fromLatin1(row.Label));
        group->SetColor(row.Color);
    }
}

// The tags go before the groups (reverse order of declaration).
TObjectTagManager::~TObjectTagManager() = default;

qint16 TObjectTagManager::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    // The manager has no values of its own, so its block is opened and closed empty.
    qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    EndIOBlock(values);
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    IBlockObject* groups = m_groups.get();
    filter->DoIONamedBO(u"&Groups", groups, 2);
    IBlockObject* tags = m_tags.get();
    filter->DoIONamedBO(u"&Tags", tags, 3);
    return state;
}

int TObjectTagManager::GetTagsOfGroup(const quint32& groupID, TObjectsList* list)
{
    if (!list)
        return 0;
    const quint32 n = m_tags->Size();
    for (quint32 i = 0; i < n; ++i) {
        auto* tag = dynamic_cast<TObjectTag*>(m_tags->GetByIndex(i));
        // The entry borrows the tag and is valid only while the tag lives. The cast fixes the
        // stored type: GetObject must be asked for IBlockObject, as asking for TObjectTag yields
        // null.
        if (tag && tag->GetGroupIDList().Contains(quint8(groupID & 0xFF)))
            list->Add(TListObject(static_cast<IBlockObject*>(tag), 0, QString(), 0));
    }
    // Entries already in the list count too: two before the call and three tags found give 5.
    return int(list->Size());
}

void TObjectTagManager::GetGroupColors(IObjectTag* tag, TGroupColors& colors)
{
    if (!tag)
        return;
    const quint32 n = m_groups->Size();
    for (quint32 i = 0; i < n; ++i) {
        auto* group = dynamic_cast<TObjectGroup*>(m_groups->GetByIndex(i));
        // Colours are appended in the order of the group vector, not in the order the tag got its
        // groups. An ID in the tag without a matching group adds nothing.
        if (group && tag->HasGroup(group->GetID()))
            colors.push_back(group->GetColor());
    }
}

IObjectTag* TObjectTagManager::NewTag()
{
    // The element joins the vector before its ID is chosen, so each failure after the cast has to
    // take it out again.
    IBlockObject* element = m_tags->InsertNew(BO_END_POS);
    auto* tag = dynamic_cast<TObjectTag*>(element);
    if (!tag)
        return nullptr;
    const quint32 id = m_tags->GetHighestUniqueID(1, m_maxTagID);
    if (id == 0 || id > MaxTagID) {
        // Every stored tag ID is taken: a tag with a wider ID would be saved
        // under another tag's number.
        m_tags->Delete(element);
        return nullptr;
    }
    tag->SetID(id, sidNormal);
    return tag;
}

IObjectTag* TObjectTagManager::AddTag(IBlockObject* object)
{
    if (m_undo) {
        m_undo->BeginEditOperation();
        // Saved before NewTag alters the vector, so that the recorded state is the one without the
        // new tag.
        m_undo->SaveObject(m_tags.get(), QStringLiteral("Add"), QString(), QString());
    }
    IObjectTag* tag = NewTag();
    if (tag)
        tag->SetObject(object);
    // Runs even when no tag could be made, because the operation begun above must be closed.
    if (m_undo)
        m_undo->EndEditOperation(QStringLiteral("Add"));
    return tag;
}

IObjectTag* TObjectTagManager::GetTag(IBlockObject* object)
{
    // A tag whose object has died holds an empty reference; without this test a null argument
    // could match it.
    if (!object)
        return nullptr;
    const quint32 n = m_tags->Size();
    for (quint32 i = 0; i < n; ++i) {
        auto* tag = dynamic_cast<TObjectTag*>(m_tags->GetByIndex(i));
        if (tag && tag->GetObject() == object)
            return tag;
    }
    return nullptr;
}

bool TObjectTagManager::RemoveTag(IBlockObject* object)
{
    // Looked up before the undo operation begins, so a call for an untagged object records
    // nothing.
    IObjectTag* tag = GetTag(object);
    if (!tag)
        return false;
    if (m_undo) {
        m_undo->BeginEditOperation();
        m_undo->SaveObject(m_tags.get(), QStringLiteral("Delete"), QString(), QString());
    }
    // The tag pointer must not be used after this line.
    m_tags->Delete(tag->GetBlockObject());
    if (m_undo)
        m_undo->EndEditOperation(QStringLiteral("Delete"));
    return true;
}

IBOBaseVector* TObjectTagManager::GetTags()
{
    return m_tags.get();
}

IBOBaseVector* TObjectTagManager::GetGroups()
{
    return m_groups.get();
}

int TObjectTagManager::CopyTags(const TUID& source, const TUID& target)
{
    // IDs are gathered first and copies made in a second pass, because NewTag grows the vector
    // being walked. The set also makes the copies follow ascending tag IDs.
    std::set<quint32> collected;
    const quint32 n = m_tags->Size();
    for (quint32 i = 0; i < n; ++i) {
        auto* tag = dynamic_cast<TObjectTag*>(m_tags->GetByIndex(i));
        if (!tag)
            continue;
        auto* uid = dynamic_cast<TUID*>(tag->GetUIDAuto()->GetUID());
        if (uid && source.IsPrefixOf(uid))
            collected.insert(tag->GetID());
    }
    IBlockObject* root = GetRoot();
    for (quint32 id : collected) {
        auto* tag = dynamic_cast<TObjectTag*>(m_tags->GetByID(id));
        if (!tag)
            continue;
        // Works on a copy, so the source tag keeps its path. The dereference relies on the first
        // pass, which collected only tags whose path is a TUID.
        TUID path(*dynamic_cast<TUID*>(tag->GetUIDAuto()->GetUID()));
        path.SetIDsAt(0, target);
        IBlockObject* found = root ? root->GetByUID(&path) : nullptr;
        // One object never carries two tags, also when the target already
        // had one or the path could not be moved into the target subtree.
        if (!found || GetTag(found))
            continue;
        // NewTag is used instead of AddTag, so no undo operation is opened per copy.
        auto* copy = dynamic_cast<TObjectTag*>(NewTag());
        if (!copy)
            continue;
        // The copy gets its own reference and the group IDs; the description is not carried over.
        copy->SetObject(found);
        copy->GetGroupIDList().CopyFrom(&tag->GetGroupIDList());
    }
    // Counts the tags found under the source, not the copies: with three found and one target
    // already tagged, two copies are made and 3 is returned.
    return int(collected.size());
}

} // namespace Bo_ns
