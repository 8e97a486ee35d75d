/*
 * Keeps unique values in a std::set and streams them through a block filter as a list of numbers.
 * DoIOObject serves both directions: writing walks the members in ascending order, reading empties
 * the set and refills it from the stream. Size, Clear, the lookups and DoIOObject lock the object
 * itself, with a read lock to look and a write lock to change. The position-based container calls
 * do nothing, since order follows from the values.
 */
#pragma once
// An ordered set of plain values stored as one block of its owner, in the
// stored form of a value vector of the same type with ascending members.

#include "BBaseContainer.h"
#include "BVBaseVector.h"
#include "BlockFilter.h"

#include <set>

namespace Bo_ns {

// T must be ordered by std::less and constructible from 0, the start value of each number read.
template <class T> class TBVSet : public TBBaseContainer, public IBBaseContainer
{
public:
    using TMembers = std::set<T>;

    TBVSet(IBlockObject* parent, quint32 id, const char16_t* elemName, quint32 options)
        : TBBaseContainer(parent, id, elemName, options)
    {
    }

    QString GetClassName() const override
    {
        return QStringLiteral("TBVSet<%1/%2>")
            .arg(TBVElementTypeName<T>::Get(),
                 m_containerElemName ? QString::fromUtf16(m_containerElemName) : QString());
    }
    const char16_t* GetElemName() const override { return m_containerElemName; }
    IBlockObject* GetBlockObject() override { return this; }
    Quorutil_ns::TQuorSyncObject* GetSyncObject() override { return this; }
    IBBaseContainer* GetBlockContainer() override { return this; }
    IBOBaseVector* GetBOBaseVector() override { return nullptr; }
    void RecalcIDs(quint32) override {}
    // A set has no positions.
    void Delete(quint32) override {}
    bool Move(quint32, quint32, quint32) override { return false; }
    void Sort(int) override {}
    void OnChildIDChanged(IBlockObject*, quint32) override {}
    void BeforeDelete() override { Clear(); }

    quint32 Size() const override
    {
        Quorutil_ns::TBAutoLock guard(const_cast<TBVSet*>(this), false, "TBVSet<T>::Size");
        return quint32(m_members.size());
    }
    void Clear() override
    {
        Quorutil_ns::TBAutoLock guard(this, true, "TBVSet<T>::Clear");
        m_members.clear();
    }
    void ClearWithoutNotify() override { Clear(); }

    std::pair<typename TMembers::iterator, bool> Insert(const T& value) { return m_members.insert(value); }
    typename TMembers::iterator GetIterator(const T& value)
    {
        Quorutil_ns::TBAutoLock guard(this, false, "TBVSet<T>::GetIterator");
        return m_members.find(value);
    }
    const T* Get(const T& value)
    {
        Quorutil_ns::TBAutoLock guard(this, false, "TBVSet<T>::Get");
        // GetIterator takes the same read lock again on this thread, so the lock has to allow
        // nesting.
        const auto it = GetIterator(value);
        // The pointer leads into the set's own node: later inserts leave it valid, but Clear,
        // Assign or a read through DoIOObject can end it.
        return it == m_members.end() ? nullptr : &*it;
    }
    const TMembers& Members() const { return m_members; }

    // Copies the members of a set of the same type; the answer is false in
    // either case, as callers of this operation have always seen it.
    bool Assign(IQuorClass* source) override
    {
        if (auto* other = dynamic_cast<TBVSet<T>*>(source); other && other != this)
            m_members = other->m_members;
        return false;
    }

    qint16 DoIOObject(TBlockFilter* filter) override
    {
        filter->BeginList();
        if (filter->GetMode() == bfmWrite) {
            Quorutil_ns::TBAutoLock guard(this, false, "TBVSet<T>::DoIOObject");
            // Each member is copied because set members are const, while DoIONumber takes a
            // variable it can also read into.
            for (T member : m_members)
                bv_detail::DoIONumber(filter, m_containerElemName, member);
            return filter->GetIOState();
        }
        Quorutil_ns::TBAutoLock guard(this, true, "TBVSet<T>::DoIOObject");
        m_members.clear();
        qint16 status = iosOk;
        // A status of iosEndOfList or above carries no member, so its value is dropped, yet only
        // iosEndOfBlock or above ends the loop. Duplicates merge: reading 5, 3, 5 leaves 3 and 5.
        while (status < iosEndOfBlock) {
            T value = 0;
            status = bv_detail::DoIONumber(filter, m_containerElemName, value);
            if (status < iosEndOfList)
                m_members.insert(value);
        }
        return status;
    }

private:
    TMembers m_members;
};

} // namespace Bo_ns
