/*
 * Holds block object pointers in order, next to an index from ID to element, and keeps the two in
 * step as elements come and go. RemoveAt, Remove and ForgetAt just take an element out; the Delete
 * methods also announce it through ReleaseElement and destroy it. An element is owned when this
 * vector is its parent, which both clears check before destroying. The index holds one element per
 * ID, without ID 0 and detached elements; the lookups here scan the elements instead. Methods call
 * one another under the lock, so it must allow nested takes by one thread.
 */
#include "BOBaseVector.h"
#include "AssertHandler.h"

#include "BOVSearch.h"

#include "IQuorDataObjects.h"
#include "InstanceRegistry.h"

#include "ListObject.h"
#include "ObjectIDSchema.h"
#include "QuorDataTrace.h"
#include "QuorEditObject.h"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>

namespace Bo_ns {

namespace {

bool IsOwnedBy(IBlockObject* element, const IBlockObject* vector)
{
    return element && element->GetParent() == vector;
}

// Marks the vector as the live parent of the children it destroys, for the
// scope of one clear, with what they share; an inner clear (a child's own
// vector) marks its own.
class TClearingScope
{
public:
    // SetClearing answers the mark that stood before, and the destructor puts it back, so nested
    // scopes have to end in reverse order.
    explicit TClearingScope(const IBlockObject* vector) : m_before(internal::SetClearing({vector, &m_shared})) {}
    ~TClearingScope() { internal::SetClearing(m_before); }
    TClearingScope(const TClearingScope&) = delete;
    TClearingScope& operator=(const TClearingScope&) = delete;

private:
    // Declared before m_before, whose initialiser already hands out the address of this member.
    internal::TClearingShared m_shared;
    internal::TClearing m_before;
};

} // namespace

TBOBaseVector::TBOBaseVector(IBlockObject* parent, quint32 id, const char16_t* elemName, quint32 options)
    : TBBaseContainer(parent, id, elemName, options)
{
    if (parent) {
        SetBinaryFormat(parent->GetBinaryFormat());
        SetID(id, sidNormal);
    }
}

// Copies the pointers, not the elements: their parent stays the vector they came from, so clearing
// the copy drops them without destroying them.
TBOBaseVector::TBOBaseVector(const TBOBaseVector& other)
    : TBBaseContainer(other), m_elements(other.m_elements), m_idIndex(other.m_idIndex)
{
}

TBOBaseVector::~TBOBaseVector()
{
    ClearWithoutNotify();
}

QString TBOBaseVector::GetClassName() const
{
    return QStringLiteral("%1/%2").arg(TBlockObject::GetClassName(),
                                       m_containerElemName ? QString::fromUtf16(m_containerElemName)
                                                           : QString());
}

quint32 TBOBaseVector::Size() const
{
    Quorutil_ns::TBAutoLock guard(const_cast<TBOBaseVector*>(this), false, "TBOBaseVector::Size");
    return quint32(m_elements.size());
}

// Growing appends new elements; shrinking deletes from the end and, unlike Clear, destroys an
// element whoever its parent is.
void TBOBaseVector::Resize(quint32 count)
{
    Quorutil_ns::TBAutoLock guard(this, true, "TBOBaseVector::Resize");
    while (m_elements.size() < count) {
        if (!InsertNew(BO_END_POS))
            break; // an element type without NewElement cannot grow
    }
    while (m_elements.size() > count)
        Delete(m_elements.end() - 1);
}

// The element is already in the vector when InitNew runs. InsertElem is told not to set the
// parent, so an element that does not get this vector as its parent elsewhere would be dropped by
// Clear without being destroyed.
IBlockObject* TBOBaseVector::InsertNew(quint32 position)
{
    IBlockObject* element = NewElement();
    if (!element)
        return nullptr;
    InsertElem(position, element, false);
    element->InitNew();
    return element;
}

IBlockObject* TBOBaseVector::InsertElem(quint32 position, IBlockObject* element, bool setParent)
{
    Quorutil_ns::TBAutoLock guard(this, true, "TBOBaseVector::InsertElem");
    if (setParent && element)
        element->SetParent(this);
    // A position past the end means append: 9 in a vector of 4 puts the element at index 4.
    if (position != BO_END_POS && position > m_elements.size())
        position = BO_END_POS;
    // An element entering with an ID already in the index takes the entry over from the earlier
    // one.
    IndexEnter(element);
    if (position == BO_END_POS)
        m_elements.push_back(element);
    else
        m_elements.insert(m_elements.begin() + position, element);
    return element;
}

int TBOBaseVector::Count(quint32 id, bool assignedOnly)
{
    Quorutil_ns::TBAutoLock guard(this, false, "TBOBaseVector::Count");
    return int(std::count_if(m_elements.begin(), m_elements.end(), [&](IBlockObject* e) {
        return e && e->GetID() == id && (!assignedOnly || e->HasID());
    }));
}

void TBOBaseVector::IndexErase(IBlockObject* element)
{
    if (element)
        IndexDrop(element->GetID(), element);
}

void TBOBaseVector::IndexDrop(quint32 id, IBlockObject* element)
{
    // Only the element's own entry goes: another element of the same ID keeps
    // its entry, and one that had none takes the freed entry over. A clear
    // empties the index first, so its removals never search.
    IBlockObject* const* entry = m_idIndex.find(id);
    if (!entry || *entry != element)
        return;
    m_idIndex.erase(id);
    // Counted while the element is still in m_elements: with 5 elements and 4 entries left, the 4
    // others are all indexed and the search can be spared.
    if (m_idIndex.size() + 1 >= m_elements.size())
        return; // every other element has an entry of its own
    for (IBlockObject* other : m_elements) {
        if (other && other != element && other->GetID() == id && !other->IsDetached()) {
            m_idIndex[id] = other;
            return;
        }
    }
}

void TBOBaseVector::IndexEnter(IBlockObject* element)
{
    if (element && element->GetID() != 0 && !element->IsDetached())
        m_idIndex[element->GetID()] = element;
}

// Takes the element out without destroying it. BO_END_POS means the last one; in an empty vector
// it fails the range check and throws.
void TBOBaseVector::RemoveAt(quint32 index)
{
    Quorutil_ns::TBAutoLock guard(this, true, "TBOBaseVector::RemoveAt");
    if (index == BO_END_POS && !m_elements.empty())
        index = quint32(m_elements.size() - 1);
    if (index >= m_elements.size())
        throw std::out_of_range("TBOBaseVector::RemoveAt");
    // Done before the removal, because IndexDrop counts on the element still being in m_elements.
    IndexErase(m_elements[index]);
    // A clear removes from the end: the general erase costs several times a pop.
    if (index + 1 == m_elements.size())
        m_elements.pop_back();
    else
        m_elements.erase(m_elements.begin() + index);
}

void TBOBaseVector::Remove(IBlockObject* element)
{
    Quorutil_ns::TBAutoLock guard(this, true, "TBOBaseVector::Remove");
    const auto it = std::find(m_elements.begin(), m_elements.end(), element);
    if (it == m_elements.end())
        return;
    IndexErase(element);
    m_elements.erase(it);
}

void TBOBaseVector::ForgetAt(quint32 index)
{
    Quorutil_ns::TBAutoLock guard(this, true, "TBOBaseVector::ForgetAt");
    if (index >= m_elements.size())
        throw std::out_of_range("TBOBaseVector::ForgetAt");
    IBlockObject* const gone = m_elements[index];
    m_elements.erase(m_elements.begin() + index);
    // Its ID cannot be read: its index entry is found by the pointer, and another live element
    // of that ID takes the entry over.
    std::optional<quint32> key;
    // The key is noted here and erased after the walk, so the index does not change while it is
    // being walked.
    m_idIndex.forEach([&](quint32 id, IBlockObject* element) {
        if (element == gone)
            key = id;
    });
    if (!key)
        return;
    m_idIndex.erase(*key);
    // Each candidate has to pass IsBlockObject before its ID is read.
    for (IBlockObject* other : m_elements)
        if (IBlockObject::IsBlockObject(other) && other->GetID() == *key && !other->IsDetached()) {
            m_idIndex[*key] = other;
            return;
        }
}

// The order matters: the element is announced while still in the vector, then taken out, and
// destroyed last, so that its destructor no longer finds it here.
void TBOBaseVector::Delete(quint32 index)
{
    Quorutil_ns::TBAutoLock guard(this, true, "TBOBaseVector::Delete");
    // In an empty vector this wraps to 4294967295, and the check below throws.
    if (index == BO_END_POS)
        index = quint32(m_elements.size()) - 1;
    if (index >= m_elements.size())
        throw std::out_of_range("TBOBaseVector::Delete");
    IBlockObject* element = m_elements[index];
    ReleaseElement(element);
    RemoveAt(index);
    DestroyBlockObject(element);
}

// Null is ignored. The element is destroyed even if Remove does not find it, so the caller must
// pass one that belongs to this vector.
void TBOBaseVector::Delete(IBlockObject* element)
{
    if (!element)
        return;
    ReleaseElement(element);
    Remove(element);
    DestroyBlockObject(element);
}

// Here the element is still listed while its destructor runs; afterwards its pointer is compared
// but not followed. The answer is the position behind the erased element, or the end.
TBOBaseVector::TElements::iterator TBOBaseVector::Delete(TElements::iterator position)
{
    Quorutil_ns::TBAutoLock guard(this, true, "TBOBaseVector::Delete");
    IBlockObject* element = *position;
    ReleaseElement(element);
    // Reads the ID from the element, so it has to come before the destruction.
    IndexErase(element);
    DestroyBlockObject(element);
    // The destructor may have changed the queue: find the position again.
    const auto it = std::find(m_elements.begin(), m_elements.end(), element);
    if (it == m_elements.end())
        return m_elements.end();
    return m_elements.erase(it);
}

// Scans in order, so of several elements with the same ID the first is returned; detached elements
// and ID 0 are found too.
IBlockObject* TBOBaseVector::GetByID(quint32 id)
{
    Quorutil_ns::TBAutoLock guard(this, false, "TBOBaseVector::GetByID");
    for (IBlockObject* e : m_elements) {
        if (e && e->GetID() == id)
            return e;
    }
    return nullptr;
}

// An index out of range is traced and answered with null, where RemoveAt would throw. Null can
// also be a stored null element.
IBlockObject* TBOBaseVector::GetByIndex(quint32 index)
{
    Quorutil_ns::TBAutoLock guard(this, false, "TBOBaseVector::GetByIndex");
    if (index >= m_elements.size()) {
        LogIndexOutOfRange();
        return nullptr;
    }
    return m_elements[index];
}

int TBOBaseVector::GetIndexOf(const IBlockObject* element)
{
    Quorutil_ns::TBAutoLock guard(this, false, "TBOBaseVector::GetIndexOf");
    const auto it = std::find(m_elements.begin(), m_elements.end(), element);
    return it == m_elements.end() ? -1 : int(it - m_elements.begin());
}

int TBOBaseVector::GetIndexByID(quint32 id)
{
    Quorutil_ns::TBAutoLock guard(this, false, "TBOBaseVector::GetIndexByID");
    for (size_t i = 0; i < m_elements.size(); ++i) {
        if (m_elements[i] && m_elements[i]->GetID() == id)
            return int(i);
    }
    return -1;
}

void TBOBaseVector::DeleteSubBO(quint32 id)
{
    Quorutil_ns::TBAutoLock guard(this, true, "TBOBaseVector::DeleteSubBO");
    // The exclusive lock spans search and deletion, so the index found still means the same
    // element when it is deleted.
    const int index = GetIndexByID(id);
    if (index >= 0)
        Delete(quint32(index));
}

// Works from the end. Owned elements go through Delete and are announced; the others are just
// taken out.
void TBOBaseVector::Clear()
{
    Quorutil_ns::TBAutoLock guard(this, true, "TBOBaseVector::Clear");
    m_idIndex.clear();
    while (!m_elements.empty()) {
        const quint32 last = quint32(m_elements.size() - 1);
        if (IsOwnedBy(m_elements[last], this))
            Delete(last);
        else
            RemoveAt(last);
    }
    m_idIndex.clear();
}

// Destroys the owned elements as Clear does, but without the BeforeDelete and ReleaseReferences
// calls made there, which suits the destructor.
void TBOBaseVector::ClearWithoutNotify()
{
    Quorutil_ns::TBAutoLock guard(this, true, "TBOBaseVector::ClearWithoutNotify");
    const TClearingScope clearing(this);
    m_idIndex.clear();
    for (int i = int(m_elements.size()) - 1; i >= 0; --i) {
        // An element's destructor may take others out of this vector, so the index is tested again
        // on each turn.
        if (size_t(i) >= m_elements.size())
            continue;
        IBlockObject* element = m_elements[size_t(i)];
        // A large vector's elements are long out of the cache: the next one is
        // on its way while this one goes.
        if (!internal::IsBlockObjectPrefetchingNext(element, i > 0 ? m_elements[size_t(i) - 1] : nullptr)) {
            internal::Trace(
                0x2003, QStringLiteral("TBOBaseVector::ClearWithoutNotify Element is no valid BlockObject"));
            // Not ours to destroy, and never to be used again.
            m_elements.erase(m_elements.begin() + i);
            continue;
        }
        const bool owned = IsOwnedBy(element, this);
        RemoveAt(quint32(i));
        // The element's destructor tells the data-objects provider.
        if (owned)
            DestroyBlockObject(element);
    }
    m_idIndex.clear();
}

quint32 TBOBaseVector::GetFreeIDCount(const TObjectIDSchema* schema)
{
    if (!schema)
        return 0;
    return schema->LastID - schema->FirstID - Size();
}

// Gives the highest assigned ID plus one, or the lowest gap once highest is reached: with lowest 1
// and highest 100, the IDs 3 and 7 give 8, while 3 and 100 give 1.
quint32 TBOBaseVector::GetHighestUniqueID(quint32 lowest, quint32 highest)
{
    Quorutil_ns::TBAutoLock guard(this, false, "TBOBaseVector::GetHighestUniqueID");
    quint32 h = lowest - 1;
    for (IBlockObject* e : m_elements) {
        if (e && e->HasID())
            h = std::max(h, e->GetID());
    }
    if (h < highest)
        return h + 1;
    return GetLowestUniqueID(lowest);
}

quint32 TBOBaseVector::GetLowestUniqueID(quint32 lowest)
{
    Quorutil_ns::TBAutoLock guard(this, false, "TBOBaseVector::GetLowestUniqueID");
    std::set<quint32> used;
    for (IBlockObject* e : m_elements) {
        if (e && e->HasID() && e->GetID() >= lowest)
            used.insert(e->GetID());
    }
    // The set is sorted, so the first ID above c shows that c is free: the IDs 1, 2 and 4 give 3
    // when lowest is 1.
    quint32 c = lowest;
    for (quint32 id : used) {
        if (id > c)
            break;
        c = id + 1;
    }
    return c;
}

void TBOBaseVector::RecalcIDs(quint32 first)
{
    Quorutil_ns::TBAutoLock guard(this, true, "TBOBaseVector::RecalcIDs");
    for (IBlockObject* e : m_elements) {
        // All IDs are reset before the first new one is set, so that new numbers do not meet old
        // ones still waiting their turn.
        if (e)
            e->ResetID();
    }
    // The copy fixes the order of numbering, whatever SetID may cause in m_elements.
    const TElements snapshot = m_elements;
    quint32 k = 0;
    for (IBlockObject* e : snapshot) {
        if (e)
            e->SetID(first + k, sidNormal);
        // A null element uses up a number too: with first 10, an element, a null and an element
        // end up with 10 and 12.
        ++k;
    }
}

// A kind other than 1 leaves the order alone. Nulls sort as ID 0, and elements of equal ID may
// change places. The index needs no update, as it holds pointers and not positions.
void TBOBaseVector::Sort(int kind)
{
    if (kind != 1)
        return;
    Quorutil_ns::TBAutoLock guard(this, true, "TBOBaseVector::Sort");
    std::sort(m_elements.begin(), m_elements.end(),
              [](IBlockObject* a, IBlockObject* b) { return (a ? a->GetID() : 0) < (b ? b->GetID() : 0); });
}

void TBOBaseVector::FillList(TObjectsList* list)
{
    if (!list)
        return;
    for (quint32 i = 0; i < Size(); ++i)
        AddToList(list, i);
}

void TBOBaseVector::FillListFiltered(TObjectsList* list,
                                     const std::function<bool(IBlockObject*, quint32, void*)>& predicate,
                                     void* userData)
{
    if (!list || !predicate)
        return;
    // Collected first, so that the list can reserve its room once; the set hands the indexes back
    // in ascending order. The predicate is asked about null elements as well.
    std::set<quint32> kept;
    for (quint32 i = 0; i < Size(); ++i)
        if (predicate(m_elements[i], i, userData))
            kept.insert(i);
    list->Reserve(int(kept.size()));
    for (quint32 index : kept)
        AddToList(list, index);
}

bool TBOBaseVector::AddToList(TObjectsList* list, quint32 index)
{
    if (!list || index >= Size())
        return false;
    IBlockObject* e = m_elements[index];
    // A null element is listed too, with ID 0 and an empty name.
    list->Add(TListObject(e, qint32(e ? e->GetID() : 0), e ? e->GetUniqueName() : QString()));
    return true;
}

// Moved towards the front, the block starts at the target; moved towards the end, it finishes
// there. In A B C D, moving 2 from 2 to 0 gives C D A B, and moving 2 from 0 to 2 gives C A B D.
bool TBOBaseVector::Move(quint32 from, quint32 to, quint32 count)
{
    Quorutil_ns::TBAutoLock guard(this, true, "TBOBaseVector::Move");
    if (from == to)
        return false;
    // Checked before anything moves, so a refused move leaves the order as it was.
    const quint64 size = m_elements.size();
    // The sum is formed in 64 bits, so a huge count cannot wrap around and pass the check.
    if (from > to ? quint64(from) + count > size : quint64(to) >= size)
        throw std::out_of_range("TBOBaseVector::Move");
    for (quint32 k = 0; k < count; ++k) {
        // On the way to the end, the next element slides into the source place after each removal,
        // so source and target stay fixed.
        const quint32 source = from > to ? from + k : from;
        const quint32 target = from > to ? to + k : to;
        IBlockObject* e = m_elements[source];
        RemoveAt(source);
        InsertElem(target, e, false);
    }
    return true;
}

// The predicate also gets null elements and has to cope with them, as the one in Search does.
IBlockObject* TBOBaseVector::FindFirst(const std::function<bool(IBlockObject*)>& predicate)
{
    for (IBlockObject* e : m_elements) {
        if (predicate(e))
            return e;
    }
    return nullptr;
}

IBlockObject* IBOBaseVector::Search(const TBOVSearch& search)
{
    return FindFirst([&search](IBlockObject* element) { return element && search.Match(element); });
}

// Adds new elements made by this vector and fills them with CopyFrom; the other vector keeps its
// own. A null source leaves a fresh element in its place, while null or this vector itself as the
// argument adds nothing.
void TBOBaseVector::Append(IBOBaseVector* other)
{
    if (!other || other == static_cast<IBOBaseVector*>(this))
        return;
    Quorutil_ns::TBAutoLock guard(this, true, "TBOBaseVector::Append");
    const quint32 n = other->Size();
    for (quint32 i = 0; i < n; ++i) {
        IBlockObject* source = other->GetByIndex(i);
        IBlockObject* copy = InsertNew(BO_END_POS);
        if (copy && source)
            copy->CopyFrom(source, nullptr);
    }
}

// The element hears of its end first, then the provider, if there is one. Both calls use the
// living element, so it must be destroyed afterwards.
void TBOBaseVector::ReleaseElement(IBlockObject* element)
{
    if (!element)
        return;
    element->BeforeDelete();
    if (QuorDataObjects)
        QuorDataObjects->ReleaseReferences(element);
}

} // namespace Bo_ns

namespace Bo_ns {

// The text is fixed, so the report does not tell which element type asked.
void ReportTemplateVectorClassID()
{
    // Named as the template's own place, not this helper's.
    AssertHandler("BOVector", "TBOVector<T,ID_T,Sorted>::GetClassID", 450, "1",
                  "Should NOT be used with template-vectors!", akBreak);
}

} // namespace Bo_ns
