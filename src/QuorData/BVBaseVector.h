/*
 * Keeps elements of type T by value in a deque and serves them two ways: typed to callers that
 * know T, and as IBlockValue through IBVBaseVector to callers that do not. Compile-time tests on T
 * pick the branch, so a plain number gets null from the value interface and is reached as an
 * integer instead. Inserts and erases inside the queue go through InsertAt and EraseAt, which also
 * handle elements that can be copied but not assigned. StreamElements is the common read and write
 * path, with the caller supplying the element to read into. Public operations call each other
 * while holding the lock, so it has to stay re-entrant.
 */
#pragma once
// The child container of plain values (numbers, identifiers, strings, signal
// references) stored as one block of its owner: the elements lie back to back
// inside the block and their number follows from the block size.
//
// Threads: every vector has its own re-entrant lock; see each operation.

#include "BBaseContainer.h"
#include "BlockFilter.h"
#include "BlockValue.h"
#include "InitFilter.h"
#include "ListObject.h"
#include "QuorDataTrace.h"
#include "QuorEditObject.h"

#include <deque>
#include <stdexcept>
#include <type_traits>

namespace Bo_ns {

// The view of a value vector that does not depend on T. Assign copies from another vector through
// it, and IBlockValue pointers it returns point at the stored elements, not at copies.
class IBVBaseVector : public IBBaseContainer
{
public:
    virtual IBVBaseVector* GetBVBaseVector() = 0;
    virtual IBlockValue* InsertNewValue(quint32 position) = 0;
    virtual IBlockValue* InsertValue(quint32 position, IBlockValue* value) = 0;
    virtual IBlockValue* GetValueAt(quint32 index) = 0;
    virtual qint32 GetIntAt(quint32 index) = 0;
    virtual quint32 GetUIntAt(quint32 index) = 0;
    virtual IBlockValue* GetByID(quint32 id) = 0;
    virtual bool DeleteValue(IBlockValue* value) = 0;
    virtual void FillList(TObjectsList* list) = 0;

protected:
    // Protected and non-virtual, so a vector cannot be deleted through this interface.
    ~IBVBaseVector() = default;
};

// The element type's name inside the vector's class name. Value classes of
// later libraries add their own specialisation.
template <class T> struct TBVElementTypeName
{
    // Fallback for a type without a specialisation: the class name then reads "TBVVector<?/Name>".
    static QString Get() { return QStringLiteral("?"); }
};
template <> struct TBVElementTypeName<quint8>
{
    static QString Get() { return QStringLiteral("unsigned char"); }
};
template <> struct TBVElementTypeName<quint16>
{
    static QString Get() { return QStringLiteral("unsigned short"); }
};
template <> struct TBVElementTypeName<quint32>
{
    static QString Get() { return QStringLiteral("unsigned int"); }
};

namespace bv_detail {

// The switch between value classes and plain elements, tested at compile time so that the branch
// not taken need not compile for T.
template <class T> constexpr bool IsValue = std::is_base_of_v<IBlockValue, T>;

// Prefers the type's own ==, then IsEqual for value classes. A type with neither compares unequal
// even to itself, so Contains and a search by value never find it.
template <class T> bool Equal(const T& a, const T& b)
{
    if constexpr (requires { a == b; })
        return a == b;
    else if constexpr (IsValue<T>)
        return a.IsEqual(&b);
    else
        return false;
}

// The first match wins: the number itself, then GetValue, then GetInt. An element offering none of
// these counts as 0, which callers cannot tell from a stored 0.
template <class T> qint64 NumberOf(T& element)
{
    if constexpr (std::is_arithmetic_v<T>)
        return qint64(element);
    else if constexpr (requires { element.GetValue(); })
        return qint64(element.GetValue());
    else if constexpr (requires { element.GetInt(); })
        return qint64(element.GetInt());
    else
        return 0;
}

// A default element: plain numbers 0, value classes default-built (strings without an owner).
template <class T> T MakeDefault()
{
    if constexpr (std::is_arithmetic_v<T>)
        return T(0);
    else if constexpr (std::is_default_constructible_v<T>)
        return T();
    else
        return T(static_cast<IBlockObject*>(nullptr));
}

// Elements that cannot be assigned (strings bound to an owner) are moved
// around by rebuilding the queue with copies.
template <class Q> void EraseAt(Q& q, size_t index)
{
    using T = typename Q::value_type;
    // Erasing inside a deque shifts neighbours by assignment, which needs an assignable T. The
    // other branch only copy-constructs, at the cost of copying every remaining element and giving
    // each a new address.
    if constexpr (std::is_copy_assignable_v<T>) {
        q.erase(q.begin() + index);
    } else {
        Q rebuilt;
        for (size_t i = 0; i < q.size(); ++i) {
            if (i != index)
                rebuilt.push_back(q[i]);
        }
        q.swap(rebuilt);
    }
}

// Answers a pointer to the stored copy. An index at or past the end appends, so callers that want
// to refuse such a position have to check it first, as Insert does.
template <class Q> typename Q::value_type* InsertAt(Q& q, size_t index, const typename Q::value_type& value)
{
    using T = typename Q::value_type;
    if (index >= q.size()) {
        q.push_back(value);
        return &q.back();
    }
    if constexpr (std::is_copy_assignable_v<T>) {
        return &*q.insert(q.begin() + index, value);
    } else {
        // The index is below the size here, so the loop is sure to meet it: inserting v at 1 into
        // a, b, c pushes a, then v before b, then c.
        Q rebuilt;
        for (size_t i = 0; i < q.size(); ++i) {
            if (i == index)
                rebuilt.push_back(value);
            rebuilt.push_back(q[i]);
        }
        q.swap(rebuilt);
        return &q[index];
    }
}

// The number operation of a plain element's width.
inline qint16 DoIONumber(TBlockFilter* f, TBFName name, quint8& v)
{
    return f->DoIOUInt8(name, v);
}
inline qint16 DoIONumber(TBlockFilter* f, TBFName name, quint16& v)
{
    return f->DoIOUInt16(name, v);
}
inline qint16 DoIONumber(TBlockFilter* f, TBFName name, quint32& v)
{
    return f->DoIOUInt32(name, v);
}

} // namespace bv_detail

// T needs at least a copy constructor. The class stays abstract through NewValue, and a derived
// vector also supplies the streaming operation, normally by way of StreamElements.
template <class T> class TBVBaseVector : public TBBaseContainer, public IBVBaseVector
{
public:
    using TElements = std::deque<T>;
    using iterator = typename TElements::iterator;

    TBVBaseVector(IBlockObject* parent, quint32 id, const char16_t* elemName, quint32 options)
        : TBBaseContainer(parent, id, elemName, options)
    {
    }
    // Copies the elements themselves, unlike the object vector, whose copy shares element
    // pointers: later inserts or deletes in one vector do not show in the other.
    TBVBaseVector(const TBVBaseVector& other) : TBBaseContainer(other), m_elements(other.m_elements) {}
    ~TBVBaseVector() override = default;

    QString GetClassName() const override
    {
        // A quint32 vector with element name Gain reads "TBVVector<unsigned int/Gain>"; a null
        // element name leaves the part after the slash empty. Both arguments go into one arg call,
        // so a percent sign in the name is not taken for a placeholder.
        return QStringLiteral("TBVVector<%1/%2>")
            .arg(TBVElementTypeName<T>::Get(),
                 m_containerElemName ? QString::fromUtf16(m_containerElemName) : QString());
    }
    const char16_t* GetElemName() const override { return m_containerElemName; }
    IBlockObject* GetBlockObject() override { return this; }
    Quorutil_ns::TQuorSyncObject* GetSyncObject() override { return this; }
    IBBaseContainer* GetBlockContainer() override { return this; }
    IBVBaseVector* GetBVBaseVector() override { return this; }
    // Null because the elements are values, not child block objects; code handling both kinds of
    // container has to test this before using it.
    IBOBaseVector* GetBOBaseVector() override { return nullptr; }
    // Sorting, renumbering and child ID changes do nothing here: order is position alone, and no
    // ID index is kept that could go stale.
    void Sort(int) override {}
    void RecalcIDs(quint32) override {}
    void OnChildIDChanged(IBlockObject*, quint32) override {}

    quint32 Size() const override
    {
        Quorutil_ns::TBAutoLock guard(const_cast<TBVBaseVector*>(this), false, "TBVBaseVector<T>::Size");
        return quint32(m_elements.size());
    }

    // Positions up to Size insert (BO_END_POS appends); a position past the end
    // is refused with a trace instead of corrupting the queue.
    T* Insert(quint32 position, const T& value)
    {
        Quorutil_ns::TBAutoLock guard(this, true, "TBVBaseVector<T>::Insert");
        // The end marker is resolved before the range check because it is no real position. With 5
        // elements, position 5 appends and 7 is traced and answers null.
        if (position == BO_END_POS || position == m_elements.size()) {
            m_elements.push_back(value);
            return &m_elements.back();
        }
        if (position > m_elements.size()) {
            LogRange("Insert", position);
            return nullptr;
        }
        return bv_detail::InsertAt(m_elements, position, value);
    }
    T* Insert(iterator position, const T& value)
    {
        Quorutil_ns::TBAutoLock guard(this, true, "TBVBaseVector<T>::Insert");
        // The position must come from this vector, since it is turned into an index by
        // subtraction; End() gives the size and so appends.
        return bv_detail::InsertAt(m_elements, size_t(position - m_elements.begin()), value);
    }

    // The value is used only for growing: from 3 to 5 elements it is added twice, while shrinking
    // drops elements from the back and ignores it.
    virtual void Resize(quint32 count, const T& value)
    {
        Quorutil_ns::TBAutoLock guard(this, true, "TBVBaseVector<T>::Resize");
        while (m_elements.size() < count)
            m_elements.push_back(value);
        while (m_elements.size() > count)
            m_elements.pop_back();
    }

    void Delete(quint32 index) override
    {
        Quorutil_ns::TBAutoLock guard(this, true, "TBVBaseVector<T>::Delete");
        if (index == BO_END_POS)
            index = quint32(m_elements.size()) - 1;
        // On an empty vector the end marker becomes 0 - 1, which wraps to 4294967295; this check
        // catches it, so the call is traced and changes nothing.
        if (index >= m_elements.size()) {
            LogRange("Delete", index);
            return;
        }
        Delete(m_elements.begin() + index);
    }
    // Answers the position after the erased element, or End() when that was the last. A loop that
    // deletes must continue from this result and not advance it as well, or it skips an element.
    iterator Delete(iterator position)
    {
        Quorutil_ns::TBAutoLock guard(this, true, "TBVBaseVector<T>::Delete");
        if (position == m_elements.end())
            return position;
        // The index is taken before erasing because the erase invalidates iterators, and the
        // rebuilding branch replaces the whole queue; the result is then formed anew from the
        // index.
        const size_t index = size_t(position - m_elements.begin());
        bv_detail::EraseAt(m_elements, index);
        return m_elements.begin() + index;
    }

    void Clear() override
    {
        Quorutil_ns::TBAutoLock guard(this, true, "TBVBaseVector<T>::Clear");
        m_elements.clear();
    }
    void ClearWithoutNotify() override { Clear(); }
    void BeforeDelete() override { Clear(); }

    // Checked before anything moves: a move that would leave the vector
    // half-done is refused and changes nothing.
    bool Move(quint32 from, quint32 to, quint32 count) override
    {
        Quorutil_ns::TBAutoLock guard(this, true, "TBVBaseVector<T>::Move");
        if (from == to)
            return false;
        const quint64 size = m_elements.size();
        // The sums are done in 64 bits so that a large from plus count cannot wrap and pass.
        // Moving down needs the whole source range inside the vector; moving up needs both
        // positions inside it.
        if (from > to ? quint64(from) + count > size : (quint64(to) >= size || quint64(from) >= size))
            throw std::out_of_range("TBVBaseVector<T>::Move");
        // Each erase and insert shifts the rest, so the indexes differ by direction. Moving down,
        // 3 to 1 with count 2 turns a b c d e into a d b c e, then a d e b c. Moving up, 0 to 2
        // with count 2 takes index 0 twice and gives b c a d e, then c a b d e, so the block ends
        // at the target.
        for (quint32 i = 0; i < count; ++i) {
            const quint32 source = from > to ? from + i : from;
            const quint32 target = from > to ? to + i : to;
            // Copied before the erase, which destroys the stored element. The target is an index
            // in the shortened queue, so a target equal to its size appends.
            T copy = m_elements.at(source);
            bv_detail::EraseAt(m_elements, source);
            bv_detail::InsertAt(m_elements, target, copy);
        }
        return true;
    }

    // Logs an index past the end and uses element 0; an empty vector throws.
    T& operator[](quint32 index)
    {
        Quorutil_ns::TBAutoLock guard(this, false, "TBVBaseVector<T>::operator[]");
        if (index >= m_elements.size()) {
            LogIndexOutOfRange();
            return m_elements.at(0);
        }
        return m_elements[index];
    }
    // Falls back to element 0 like the non-const form, but without a log entry; on an empty vector
    // at(0) throws std::out_of_range.
    const T& operator[](quint32 index) const
    {
        return index < m_elements.size() ? m_elements[index] : m_elements.at(0);
    }

    bool Contains(const T& value) const
    {
        for (const T& e : m_elements) {
            if (bv_detail::Equal(e, value))
                return true;
        }
        return false;
    }

    // These take no lock of their own, so a walk that other threads may disturb needs the vector's
    // lock held around it. Inserting or deleting invalidates the iterators.
    iterator Begin() { return m_elements.begin(); }
    iterator End() { return m_elements.end(); }
    typename TElements::const_iterator Begin() const { return m_elements.begin(); }
    typename TElements::const_iterator End() const { return m_elements.end(); }

    // Finds the element by address, not by content: a pointer to an equal value stored elsewhere
    // answers End().
    iterator GetIterator(const T* element)
    {
        Quorutil_ns::TBAutoLock guard(this, false, "TBVBaseVector<T>::GetIterator");
        for (auto it = m_elements.begin(); it != m_elements.end(); ++it) {
            if (&*it == element)
                return it;
        }
        return m_elements.end();
    }
    // Search by content, the first of several equal elements winning. Value classes are shut out
    // and are located by address or by ID.
    iterator GetIterator(const T& value) requires(!bv_detail::IsValue<T>)
    {
        Quorutil_ns::TBAutoLock guard(this, false, "TBVBaseVector<T>::GetIterator");
        for (auto it = m_elements.begin(); it != m_elements.end(); ++it) {
            if (bv_detail::Equal(*it, value))
                return it;
        }
        return m_elements.end();
    }
    // A linear search over GetIndex in which the first match wins; element types without GetIndex
    // answer End() for every ID.
    iterator GetIteratorByID(quint32 id)
    {
        Quorutil_ns::TBAutoLock guard(this, false, "TBVBaseVector<T>::GetIteratorByID");
        if constexpr (requires(T t) { t.GetIndex(); }) {
            for (auto it = m_elements.begin(); it != m_elements.end(); ++it) {
                if (quint32(it->GetIndex()) == id)
                    return it;
            }
        }
        return m_elements.end();
    }

    IBlockValue* GetValueAt(quint32 index) override
    {
        if constexpr (bv_detail::IsValue<T>) {
            Quorutil_ns::TBAutoLock guard(this, false, "TBVBaseVector<T>::GetValueAt");
            if (m_elements.empty())
                return nullptr;
            // An index past the end answers element 0, so a non-null result does not prove that
            // the index was valid; only an empty vector gives null.
            return &m_elements[index < m_elements.size() ? index : 0];
        } else {
            return nullptr;
        }
    }
    // Unlike GetValueAt, an index past the end throws std::out_of_range. The number is cut to 32
    // bits: a stored 4294967295 reads as -1 here and unchanged through GetUIntAt.
    qint32 GetIntAt(quint32 index) override { return qint32(bv_detail::NumberOf(m_elements.at(index))); }
    quint32 GetUIntAt(quint32 index) override { return quint32(bv_detail::NumberOf(m_elements.at(index))); }

    // Supplies the element that InsertNewValue copies into the queue; for plain numbers that
    // method answers null without calling it.
    virtual T NewValue() = 0;

    IBlockValue* InsertNewValue(quint32 position) override
    {
        if constexpr (bv_detail::IsValue<T>)
            return Insert(position, NewValue());
        else
            return nullptr;
    }
    // A value of another class has nothing to copy from: refused.
    IBlockValue* InsertValue(quint32 position, IBlockValue* value) override
    {
        if constexpr (bv_detail::IsValue<T>) {
            // The cast also turns a null value into null. The argument is only copied from, so it
            // stays the caller's, and the result points at the stored copy.
            const T* typed = dynamic_cast<const T*>(value);
            return typed ? Insert(position, *typed) : nullptr;
        } else {
            return nullptr;
        }
    }
    bool DeleteValue(IBlockValue* value) override
    {
        if constexpr (bv_detail::IsValue<T>) {
            const T* typed = dynamic_cast<const T*>(value);
            if (!typed)
                return false;
            // Goes by address, so the caller has to pass a pointer obtained from this vector; an
            // equal value from elsewhere is left alone and answers false.
            const iterator it = GetIterator(typed);
            if (it == m_elements.end())
                return false;
            Delete(it);
            return true;
        } else {
            return false;
        }
    }
    IBlockValue* GetByID(quint32 id) override
    {
        if constexpr (bv_detail::IsValue<T> && requires(T t) { t.GetIndex(); }) {
            Quorutil_ns::TBAutoLock guard(this, false, "TBVBaseVector<T>::GetByID");
            const iterator it = GetIteratorByID(id);
            return it == m_elements.end() ? nullptr : &*it;
        } else {
            return nullptr;
        }
    }
    void FillList(TObjectsList* list) override
    {
        if constexpr (std::is_base_of_v<IQuorEditObject, T>) {
            if (!list)
                return;
            // Each entry is built from the address of the stored element, not from a copy; for
            // types that are not edit objects the list stays untouched.
            for (T& e : m_elements)
                list->Add(TListObject(static_cast<IQuorEditObject*>(&e)));
        }
    }

    // Any value vector as source; the elements are replaced by copies.
    bool Assign(IQuorClass* source) override
    {
        // A null source or one that is no value vector fails the cast, and false is answered
        // before any element is touched.
        auto* other = dynamic_cast<IBVBaseVector*>(source);
        if (!other)
            return false;
        // A vector assigned to itself keeps its elements.
        if (other == static_cast<IBVBaseVector*>(this))
            return true;
        if constexpr (!bv_detail::IsValue<T>) {
            // Plain numbers have no value interface: copy the numbers themselves.
            if (auto* same = dynamic_cast<TBVBaseVector<T>*>(source)) {
                Quorutil_ns::TBAutoLock guard(this, true, "TBVBaseVector<T>::Assign");
                Quorutil_ns::TBAutoLock guardSource(same, false, "TBVBaseVector<T>::Assign");
                m_elements = same->m_elements;
                return true;
            }
        }
        // The self check has to come before this: clearing would empty the source as well and
        // leave nothing to copy.
        Clear();
        for (quint32 i = 0; i < other->Size(); ++i)
            InsertValue(BO_END_POS, other->GetValueAt(i));
        return true;
    }

protected:
    void LogRange(const char* operation, quint32 index) const
    {
        internal::Trace(0x2002, QStringLiteral("TBVBaseVector<T>::%1 - position %2 outside %3 (Class: %4)")
                                    .arg(QLatin1String(operation))
                                    .arg(index)
                                    .arg(GetUniqueNamePath(), GetClassName()));
    }

    // Writing: every element in order; reading: clear, then one value per
    // step while the filter reports less than 3, stopping at 2 or more. `next`
    // gives the element to read into. The before-delete pass only empties the
    // vector.
    template <class Next> qint16 StreamElements(TBlockFilter* filter, Next next)
    {
        filter->BeginList();
        const quint32 mode = filter->GetMode();
        // Tested ahead of the rest because every mode other than writing falls through to the read
        // loop, which would ask the filter for values.
        if (mode == TInitFilter::ifmBeforeDelete) {
            Clear();
            return filter->GetIOState();
        }
        if (mode == bfmWrite) {
            Quorutil_ns::TBAutoLock guard(this, false, "(Bo_ns::TBVVector<T>::DoIOObject)");
            for (T& e : m_elements) {
                if constexpr (bv_detail::IsValue<T>)
                    filter->DoIOValue(m_containerElemName, &e);
                else
                    bv_detail::DoIONumber(filter, m_containerElemName, e);
            }
            // The results of the single writes are not looked at; the filter's own state after the
            // last element is what the caller gets.
            return filter->GetIOState();
        }
        Quorutil_ns::TBAutoLock guard(this, true, "(Bo_ns::TBVVector<T>::DoIOObject)");
        Clear();
        qint16 status = iosOk;
        while (status < iosEndOfBlock) {
            // The reference may name the same object on every step, since push_back stores a copy
            // of it.
            T& temporary = next();
            if constexpr (bv_detail::IsValue<T>)
                status = filter->DoIOValue(m_containerElemName, &temporary);
            else
                status = bv_detail::DoIONumber(filter, m_containerElemName, temporary);
            // End of block still comes with a value, end of list does not. Two ok results followed
            // by end of block store three elements; followed by end of list they store two, and
            // the last temporary is dropped.
            if (status < iosEndOfList)
                m_elements.push_back(temporary);
        }
        return status;
    }

    // In a deque, appending leaves existing elements at their addresses, so pointers to them
    // survive it; an insert or erase in the middle gives no such promise.
    TElements m_elements;
};

} // namespace Bo_ns
