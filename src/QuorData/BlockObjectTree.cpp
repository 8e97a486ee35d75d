// Tree operations of TBlockObject: parent link, children set, look-ups and
// change notices. Look-ups by UID path and through containers answer nothing
// until paths and containers are part of the library.
#include "BlockObject.h"

#include "IQuorApp.h"
#include "MsgTarget.h"
#include "BOBaseVector.h"
#include "InitFilter.h"
#include "ListObject.h"
#include "QuorMemoryStream.h"
#include "QuorDataTrace.h"
#include "UID.h"
#include "UIDLookupRecord.h"
#include "WideFormat.h"

#include <algorithm>
#include <map>
#include <span>
#include <typeinfo>
#include <vector>

namespace Bo_ns {

// Moves the object from the old parent's child set to the new one's and returns false when the
// parent stays the same. A detached object only records the link and enters no set.
bool TBlockObject::SetParent(IBlockObject *parent)
{
    if (parent == m_parent)
        return false;
    // Must run while m_parent still names the old parent; once the link is overwritten the old set
    // could no longer be reached.
    if (!IsDetached() && ParentIsLive())
        m_parent->RemoveChild(this);
    m_parent = parent;
    TBlockObject *blockParent = parent ? parent->AsTBlockObject() : nullptr;
    // The serial is kept beside the pointer and changes with it. It is 0 without a parent or when
    // the parent gives no TBlockObject.
    m_parentSerial = blockParent ? blockParent->GetSerial() : 0;
    if (!IsDetached() && m_parent)
        m_parent->AddChild(this);
    return true;
}

// Climbs the parent links, so an object is part of itself and of each ancestor. Null never matches
// and gives false at the root.
bool TBlockObject::IsPartOf(const IBlockObject *object) const
{
    if (object == this)
        return true;
    return m_parent ? m_parent->IsPartOf(object) : false;
}

bool TBlockObject::IsRelatedTo(const IBlockObject *object) const
{
    if (!object)
        return false;
    if (object == this)
        return true;
    if (!m_parent)
        return false;
    // Either direction counts, ancestor or descendant. Two siblings are not related, as neither is
    // on the other's way to the root.
    return IsPartOf(object) || object->IsPartOf(this);
}

IBlockObject *TBlockObject::GetRoot()
{
    return m_parent ? m_parent->GetRoot() : this;
}

void TBlockObject::AddChild(IBlockObject *child)
{
    Quorutil_ns::TBAutoLock guard(this, true, "QuorData/BlockObject(TBlockObject::AddChild)");
    ChildSet().insert(child);
}

// Skips the duplicate look-up that AddChild makes, so the child must not be in the set yet; one
// entered twice would be walked twice.
void TBlockObject::EnterNewChild(IBlockObject *child)
{
    Quorutil_ns::TBAutoLock guard(this, true, "QuorData/BlockObject(TBlockObject::AddChild)");
    ChildSet().insertNew(child);
}

// Makes the set on first use. AddChild and EnterNewChild call it under the lock taken for changes,
// which keeps two threads from making two sets.
TBlockObjectSet &TBlockObject::ChildSet()
{
    if (!m_children) {
        m_children = std::make_unique<TBlockObjectSet>();
        // Stored only after the set is built: DoAfterLoading reads this flag with acquire and
        // without the lock, and treats false as a leaf.
        m_hasChildSet.store(true, std::memory_order_release);
    }
    return *m_children;
}

void TBlockObject::RemoveChild(IBlockObject *child)
{
    Quorutil_ns::TBAutoLock guard(this, true, "QuorData/BlockObject(TBlockObject::RemoveChild)");
    if (m_children)
        m_children->erase(child);
}

bool TBlockObject::HasChilds() const
{
    Quorutil_ns::TBAutoLock guard(const_cast<TBlockObject *>(this), false, "QuorData/BlockObject(TBlockObject::HasChilds)");
    // Asks for the set, not for its content: RemoveChild leaves an emptied set in place, so the
    // answer stays true after the last child has gone.
    return m_children != nullptr;
}

// Walks the children in arrival order, so of two with the same ID the earlier one is returned. The
// cost grows with the number of children.
IBlockObject *TBlockObject::GetChildByID(quint32 id)
{
    Quorutil_ns::TBAutoLock guard(this, false, "QuorData/BlockObject(TBlockObject::GetChildByID)");
    if (m_children)
        for (IBlockObject *child : *m_children)
            if (child->GetID() == id)
                return child;
    return nullptr;
}

IBOBaseVector *TBlockObject::GetChildByElemName(const QString &name)
{
    // Both sides are turned to upper case, so the element name matches whatever its case.
    const QString wanted = name.toUpper();
    if (m_children) {
        Quorutil_ns::TBAutoLock guard(this, false, "QuorData/BlockObject(TBlockObject::GetChildByElemName)");
        for (IBlockObject *child : *m_children) {
            auto *vector = dynamic_cast<IBOBaseVector *>(child);
            const char16_t *elemName = vector ? vector->GetElemName() : nullptr;
            if (elemName && QString::fromUtf16(elemName).toUpper() == wanted)
                return vector;
        }
    }
    internal::Trace(bmWarning, platform::WideFormat::sprintf(
                                   "TBlockObject::GetChildByElemName - NO Child found with elementname: %s in class: %s",
                                   m_children ? wanted : name, GetClassName()));
    return nullptr;
}

int TBlockObject::GetIndexInParent() const
{
    // The cast gives null for a missing parent as well as for one that is no vector, and both
    // answer -1.
    auto *vector = dynamic_cast<TBOBaseVector *>(m_parent);
    return vector ? vector->GetIndexOf(this) : -1;
}

bool TBlockObject::NotifyChanging(IBlockObject *object)
{
    // Decides what is passed on: an object that fails this test is replaced by this one, so the
    // parent is handed a usable object. Without a parent to notify, the test itself is the answer.
    const bool live = IBlockObject::IsBlockObject(object);
    if (GetNotifyParent() && m_parent)
        return m_parent->NotifyChanging(live ? object : this);
    return live;
}

bool TBlockObject::NotifyChanged(IBlockObject *object)
{
    const bool live = IBlockObject::IsBlockObject(object);
    if (GetNotifyParent() && m_parent)
        return m_parent->NotifyChanged(live ? object : this);
    return live;
}

void TBlockObject::BeforeDelete()
{
    BeforeDeleteChildren();
}

void TBlockObject::BeforeDeleteChildren()
{
    // Reading through this filter takes no stream: the usual read walk visits the object, and the
    // mode tells it what to do there.
    TInitFilter filter(TInitFilter::ifmBeforeDelete);
    filter.Read(u"", this);
}

void TBlockObject::InitValues()
{
    TInitFilter filter(TInitFilter::ifmInitValues);
    filter.Read(u"", this);
}

bool TBlockObject::GetUID(TUID &uid) const
{
    uid.Clear();
    // The parent writes its part first, so the path runs from the root down: root 1, child 5 and
    // grandchild 7 give 1, 5, 7. Each level's Clear comes before anything is appended, so it loses
    // nothing.
    if (m_parent)
        m_parent->GetUID(uid);
    uid.Append(m_id);
    return true;
}

bool TBlockObject::GetUID(IUID *uid) const
{
    auto *path = dynamic_cast<TUID *>(uid);
    return path ? GetUID(*path) : false;
}

namespace {
// The child of a path step. A stored path keeps only the low 16 bits of each ID, so an element of
// a vector whose IDs are wider (an IO unit's channels) is found by those bits, when exactly one
// element has them; two such elements name no object rather than the wrong one.
IBlockObject *childByPathID(IBlockObject *parent, quint32 id)
{
    // An exact match comes first, so a child whose full ID equals the step wins over a wider ID
    // with the same low bits.
    if (IBlockObject *child = parent->GetChildByID(id))
        return child;
    auto *vector = id <= TIDsVector::MaxStoredID ? dynamic_cast<IBOBaseVector *>(parent) : nullptr;
    if (!vector)
        return nullptr;
    IBlockObject *found = nullptr;
    const quint32 n = vector->Size();
    for (quint32 i = 0; i < n; ++i) {
        IBlockObject *element = vector->GetByIndex(i);
        // IDs that fit into a stored path were already compared in full above. Of the wider ones,
        // 0x10005 matches step 5; if 0x20005 is there too, the step is ambiguous and gives null.
        if (!element || element->GetID() <= TIDsVector::MaxStoredID ||
            (element->GetID() & TIDsVector::MaxStoredID) != id)
            continue;
        if (found)
            return nullptr;
        found = element;
    }
    return found;
}
} // namespace

// The path starts with this object's own ID, so the walk begins at step 1. On an object with ID 3,
// the path 3, 8, 2 leads to child 8 and then to its child 2, and the path 3 alone gives the object
// itself.
IBlockObject *TBlockObject::GetByUID(const TUID *uid)
{
    if (!uid || uid->Count() == 0 || uid->At(0) != m_id)
        return nullptr;
    try {
        IBlockObject *current = this;
        const quint32 n = uid->Count();
        for (quint32 i = 1; i < n && current; ++i)
            current = childByPathID(current, uid->At(i));
        return current;
    } catch (...) {
    }
    internal::Trace(bmError, platform::WideFormat::sprintf("TBlockObject::GetByUID failed: Object with UID %s not found!",
                                                           uid->GetText()));
    return nullptr;
}

IBlockObject *IBlockObject::GetObjectByUID(const TUID *uid)
{
    if (!uid || uid->Count() == 0)
        return nullptr;
    Quorapp::IQuorApp *app = Quorapp::GetProcessQuorApp();
    platform::MsgTarget *window = app ? app->GetHandle() : nullptr;
    if (!window)
        return nullptr;
    // The record lives on this stack and travels as a pointer, so the receiver has to fill in
    // Result before send returns. Result is read only after a nonzero answer.
    TUIDLookupRecord record{nullptr, uid};
    if (window->send(Quorapp::WM_QUOR_GETOBJECTBYUID, quintptr(&record), 0) != 0)
        return record.Result;
    internal::Trace(bmWarning,
                    platform::WideFormat::sprintf(
                        "IBlockObject::GetObjectByUID failed: Object with UID %s not found in Application!",
                        uid->GetText()));
    return nullptr;
}

namespace {
template <class... Args>
void traceError(const char *format, const Args &...args)
{
    internal::Trace(bmError, platform::WideFormat::sprintf(format, args...));
}

// Largest sibling ID (exclusive) per binary format kind.
quint32 largestID(quint8 kind)
{
    // The kinds are those of MakeFilter. As the limit is exclusive, the highest ID that
    // AddByParent gives out is 254 for kind 0 and 65534 for kind 1.
    switch (kind) {
    case 0:
        return 0xFF;
    case 1:
        return 0xFFFF;
    default:
        return 0xFFFFFFFF;
    }
}

// True when two of the children carry one ID other than 0: only then is the report built.
// The IDs are sorted in one list kept for the thread: a check of a whole tree asks once per object.
bool hasSharedChildID(std::span<IBlockObject *const> children)
{
    if (children.size() < 2)
        return false;
    thread_local std::vector<quint32> ids;
    ids.clear();
    // ID 0 is left out, so several children may carry it without counting as duplicates.
    for (IBlockObject *child : children)
        if (const quint32 id = child->GetID())
            ids.push_back(id);
    // Sorting brings equal IDs side by side: 4, 9, 4 becomes 4, 4, 9, and one pass over neighbours
    // finds the pair.
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) != ids.end();
}
} // namespace

IBlockObject *TBlockObject::AddByUID(const TUID *uid)
{
    auto *vector = dynamic_cast<TBOBaseVector *>(GetByUID(uid));
    if (!vector) {
        traceError("TBlockObject::AddByUID failed: Object with UID %s not found or not an TBOBaseVector",
                   uid ? uid->GetText() : QStringLiteral("<NO UID>"));
        return nullptr;
    }
    return AddByParent(vector);
}

IBlockObject *TBlockObject::AddByParent(TBOBaseVector *vector)
{
    if (!vector)
        return nullptr;
    // The element is inserted before its ID is chosen, because its own binary format sets the ID
    // limit.
    IBlockObject *element = vector->InsertNew(BO_END_POS);
    if (!element)
        return nullptr;
    const quint32 largest = largestID(element->GetBinaryFormat());
    const quint32 id = vector->GetHighestUniqueID(1, largest);
    if (id < largest) {
        element->SetID(id, sidNormal);
        // Called after SetID, so the hook already sees the final ID.
        element->OnAdded();
        return element;
    }
    // No ID is left below the limit, so the element just appended is taken out again. It must
    // still be the last one here.
    vector->Delete(BO_END_POS);
    traceError("TBlockObject::AddByParent failed: Tried to insert more objects than IDs are available. (Parent ID "
               "%d, Class: %s)",
               vector->GetID(), vector->GetClassName());
    return nullptr;
}

IBlockObject *TBlockObject::UpdateOrAddByUID(TUID *uid, QIODevice *stream, const TBlockFilterVersion *version)
{
    if (!uid)
        return nullptr;
    IBlockObject *object = dynamic_cast<TBlockObject *>(GetByUID(uid));
    if (!object && uid->Count() > 0) {
        const quint32 last = uid->At(uid->Count() - 1);
        // The path is shortened to look up the parent. A path of one ID becomes empty, GetByUID
        // then finds nothing and no element is added.
        uid->RemoveLast();
        if (auto *vector = dynamic_cast<TBOBaseVector *>(GetByUID(uid)))
            object = vector->InsertNew(BO_END_POS);
        // Gives the caller its path back as it was, whether or not an element was inserted.
        uid->Append(last);
    }
    if (!object)
        return nullptr;
    IBlockObject *parent = object->GetParent();
    // Settled before the read, so that loading new data into the object cannot change whether, or
    // to which parent, the second notice goes.
    const bool notify = object->GetNotifyParent() && parent;
    if (notify)
        parent->NotifyChanging(object);
    if (!object->FromBinaryStream(stream, false, version, 0))
        return nullptr;
    if (notify)
        parent->NotifyChanged(object);
    return object;
}

IBlockObject *TBlockObject::UpdateOrAddFrom(IBlockObject *source, const TBlockFilterVersion *version)
{
    if (!source)
        return nullptr;
    TUID uid;
    uid.Append(m_id);
    TQuorMemoryStream stream(8192, nullptr);
    // The source is written out before anything is looked up or added, so a source that fails to
    // write leaves this tree unchanged.
    if (!source->ToBinaryStream(&stream, version != nullptr, nullptr))
        return nullptr;
    stream.seek(0);
    const bool sameClass = source->GetID() == m_id && typeid(*source) == typeid(*this);
    const bool intoVector = dynamic_cast<TBOBaseVector *>(this) != nullptr;
    // For a vector the path goes on to the element: vector 12 and source 5 give 12, 5, which
    // updates element 5 or appends a new one. Otherwise the path names this object alone.
    if (intoVector)
        uid.Append(source->GetID());
    if (sameClass || intoVector)
        return UpdateOrAddByUID(&uid, &stream, version);
    traceError("Failed to update or add object(%s) with uid(%s) from object(%s) with id(%u)", GetClassName(),
               uid.GetText(), source->GetClassName(), source->GetID());
    return nullptr;
}

bool TBlockObject::DeleteByUID(TUID *uid)
{
    if (!uid || uid->Count() == 0) {
        traceError("TBlockObject::DeleteByUID failed: UID %s too short",
                   uid ? uid->GetText() : QStringLiteral("<NO UID>"));
        return false;
    }
    const quint32 last = uid->At(uid->Count() - 1);
    uid->RemoveLast();
    bool result = false;
    auto *vector = dynamic_cast<TBOBaseVector *>(GetByUID(uid));
    if (!vector) {
        traceError("TBlockObject::DeleteByUID failed: Parent of object (UID %s) not found or not a TBOBaseVector",
                   uid->GetText());
    } else if (IBlockObject *element = vector->GetByID(last)) {
        element->SpareHook();
        // Fetched before the delete, since the element cannot be asked afterwards. Both notices
        // name the parent, as the element is gone by the second.
        IBlockObject *parent = element->GetParent();
        if (parent)
            parent->NotifyChanging(parent);
        vector->Delete(element);
        // The pointer was taken before the delete, so it is tested again before it is used.
        if (parent && IBlockObject::IsBlockObject(parent))
            parent->NotifyChanged(parent);
        result = true;
    } else {
        traceError("TBlockObject::DeleteByUID failed: Object with ID %d not found in TBOBaseVector with UID %s", last,
                   uid->GetText());
    }
    // Reached by each outcome after the shortening, so the caller's path is whole again even when
    // nothing was deleted.
    uid->Append(last);
    return result;
}

bool TBlockObject::ValidateChildIDs()
{
    // One list for the whole check of a tree on this thread: each object's children are copied to
    // its end and stay there while they are checked, each below adding its own after them; an
    // object takes its part away again when it is done. Held by index: the list may move as it grows.
    thread_local std::vector<IBlockObject *> pending;
    const size_t first = pending.size();
    struct TDropOwn
    {
        size_t first;
        // Runs on each way out, an exception included, so the caller finds the list at the length
        // it had before.
        ~TDropOwn() { pending.resize(first); }
    } dropOwn{first};
    bool ok = true;
    {
        // The lock covers only the copying; the checks of the children below run without it.
        Quorutil_ns::TBAutoLock guard(this, false, "QuorData/BlockObject(TBlockObject::ValidateChildIDs)");
        if (m_children)
            pending.insert(pending.end(), m_children->begin(), m_children->end());
    }
    const size_t last = pending.size();
    // Read before any child is checked, while the list holds still.
    const std::span<IBlockObject *const> children(pending.data() + first, last - first);
    if (hasSharedChildID(children)) {
        std::map<quint32, std::vector<IBlockObject *>> byID;
        for (IBlockObject *child : children)
            byID[child->GetID()].push_back(child);
        QString report;
        int duplicates = 0;
        for (const auto &[id, group] : byID) {
            if (id == 0 || group.size() < 2)
                continue;
            ++duplicates;
            report += platform::WideFormat::sprintf("\nchild-id(%u) exist %u times for objects:", id,
                                                    quint32(group.size()));
            for (IBlockObject *child : group) {
                TUID uid;
                child->GetUID(uid);
                report += platform::WideFormat::sprintf("\n%s, uid%s", child->GetClassName(), uid.GetText());
            }
        }
        if (duplicates > 0) {
            ok = false;
            traceError("TBlockObject::ValidateChildIDs: Object of class %s (ID %d) contains childs(sum %u) "
                       "with *%i* none unique ids:%s",
                       GetClassName(), m_id, quint32(children.size()), duplicates, report);
        }
    }
    // Goes by index because a child's own check may grow the list and move it, which would leave
    // the span dangling. With three children at 0 to 2, the first one's children sit from 3 on and
    // are gone before the second is checked. A failure does not end the loop, so one run reports
    // the duplicates of the whole tree.
    for (size_t i = first; i < last; ++i)
        if (!pending[i]->ValidateChildIDs())
            ok = false;
    return ok;
}

int ListVectorByUniqueName(IBlockObject *object, TObjectsList *list, const QString &name)
{
    QString path = name;
    // Leading "$" signs are dropped and the rest is turned to upper case: "$$abc" is looked up as
    // "ABC". A name of nothing but "$" means the object passed in.
    while (path.startsWith(u'$'))
        path.remove(0, 1);
    path = path.toUpper();
    IBlockObject *addressed = path.isEmpty() ? object : GetBlockObjectByUniqueName(path);
    auto *vector = dynamic_cast<TBOBaseVector *>(addressed);
    if (!vector)
        return 0;
    // Without a list the call only counts the elements. With one, the result is the size of the
    // whole list after filling.
    if (!list)
        return int(vector->Size());
    vector->FillList(list);
    return list->Size();
}

} // namespace Bo_ns
